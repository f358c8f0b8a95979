#pragma once
// Draws what the rendering model and the interface hold with OpenGL ES 3, into the current framebuffer:
// the main camera's view of the meshes (vertex colours times the material colour, lit by the ambient light
// and the sun with lambert shading, fogged), line renderers and text meshes, then every root canvas on top
// (images, raw images and texts, faded by their canvas groups). No shadows and no post effects.
// Call Draw after the frame's render phase, with the window's context current. GPU copies of meshes and
// textures are kept between frames and remade when their source changes, so a steady frame allocates
// nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Gles {

class SceneRenderer {
public:
    // What the last Draw drew.
    struct Stats {
        int meshes = 0;    // mesh draws (one per drawn sub-mesh)
        int lines = 0;     // line renderers
        int texts = 0;     // text meshes
        int graphics = 0;  // interface images, raw images and texts
    };

    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Compiles the shaders and bakes the interface font from `fontPath`; false with the reason in `error`.
    bool Initialise(const std::string& fontPath, std::string& error);
    // A frame of `width` x `height` pixels.
    void Draw(int width, int height);
    const Stats& stats() const;
    // The framebuffer's pixels as RGBA, rows from the bottom.
    static void ReadPixels(int width, int height, std::vector<uint8_t>& rgba);

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace Engine::Gles
