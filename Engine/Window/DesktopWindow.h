#pragma once
// A desktop window with an OpenGL ES 3 context that shows the engine's frames and feeds the engine its input.
// Its size is the engine's Screen. Opening needs a display (an X or Wayland server); without one Open fails
// and says so.
#include <memory>
#include <string>

#include "Engine/Rendering/GL/SceneRenderer.h"
#include "Engine/Window/WindowInput.h"

struct SDL_Window;

namespace Engine {

class DesktopWindow {
public:
    DesktopWindow();
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Opens a `width` x `height` window titled `title` and readies its renderer; false, with the reason in
    // error(), when there is no display or no OpenGL ES 3.
    bool Open(const std::string& title, int width, int height);
    void Close();
    bool isOpen() const { return window != nullptr; }
    const std::string& error() const { return failure; }

    // Hands the pending window events to the engine's input; false once the window was asked to close.
    bool PumpEvents();
    // Draws the engine's current frame (call after Application::Tick) and shows it.
    void Present();
    // Draws the current frame without showing it (screenshots read it back with ReadPixels).
    void Draw();
    int width() const { return pixelWidth; }
    int height() const { return pixelHeight; }
    Gles::SceneRenderer& renderer() { return *sceneRenderer; }
    WindowInput& input() { return windowInput; }

private:
    SDL_Window* window = nullptr;
    void* context = nullptr;
    std::unique_ptr<Gles::SceneRenderer> sceneRenderer;
    WindowInput windowInput;
    std::string failure;
    int pixelWidth = 0;
    int pixelHeight = 0;
};

}  // namespace Engine
