#include "Engine/Window/DesktopWindow.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "Engine/Rendering/Screen.h"

namespace Engine {

namespace {

// Drivers that show nothing (offscreen, dummy) do not count as a display.
bool ShowsOnScreen(const char* driver) {
    return driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
}

}  // namespace

DesktopWindow::DesktopWindow() = default;

DesktopWindow::~DesktopWindow() {
    Close();
}

bool DesktopWindow::Open(const std::string& title, int width, int height) {
    Close();
    failure.clear();
    // Only drivers that show something on a screen; the video system starts once and stays for the
    // process, as the X client libraries it loads do not come back cleanly after it stops.
    static bool videoStarted = false;
    if (!videoStarted) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            failure = std::string("no display to open a window on (") + SDL_GetError() + ")";
            return false;
        }
        if (!ShowsOnScreen(SDL_GetCurrentVideoDriver())) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            failure = "no display to open a window on (no X or Wayland server)";
            return false;
        }
        videoStarted = true;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window) {
        failure = std::string("cannot open a window: ") + SDL_GetError();
        Close();
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        failure = std::string("no OpenGL ES 3 context: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_SetSwapInterval(0);
    sceneRenderer = std::make_unique<Gles::SceneRenderer>();
    std::string why;
    if (!sceneRenderer->Initialise(VANDREL_UI_FONT, why)) {
        failure = "the renderer cannot start: " + why;
        Close();
        return false;
    }
    SDL_GL_GetDrawableSize(window, &pixelWidth, &pixelHeight);
    Screen::SetResolution(pixelWidth, pixelHeight, false);
    return true;
}

void DesktopWindow::Close() {
    if (window) windowInput.ReleaseAll();
    sceneRenderer.reset();  // its GPU objects go while the context is current
    if (context) SDL_GL_DeleteContext(context);
    context = nullptr;
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
}

bool DesktopWindow::PumpEvents() {
    if (!window) return false;
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            open = false;
            continue;
        }
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            SDL_GL_GetDrawableSize(window, &pixelWidth, &pixelHeight);
        windowInput.Handle(event);
    }
    return open;
}

void DesktopWindow::Draw() {
    if (window) sceneRenderer->Draw(pixelWidth, pixelHeight);
}

void DesktopWindow::Present() {
    if (!window) return;
    Draw();
    SDL_GL_SwapWindow(window);
}

}  // namespace Engine

// What the X client libraries, SDL and Mesa keep until the process ends is theirs, not the game's: the
// leak checker of the sanitizer builds leaves it out (it asks for this list; other builds never call it).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libX11.so\nleak:libxcb.so\nleak:libGLX_mesa.so\nleak:libEGL_mesa.so\nleak:libGLdispatch.so\n"
           "leak:libSDL2\nleak:swrast_dri.so\nleak:libLLVM\nleak:libgallium\nleak:libdbus\nleak:libglapi.so\n"
           "leak:libGLX.so\nleak:libEGL.so\nleak:libGLESv2.so\n";
}
