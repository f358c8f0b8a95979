#pragma once
// A render target. Headless, nothing draws into it; its texels are what code wrote (SetPixel, Clear,
// copies), so read-backs and copies can be checked.
#include "Engine/Rendering/Texture.h"

namespace Engine {

enum class RenderTextureFormat { ARGB32 = 0, Depth = 1, ARGBHalf = 2, Default = 7, ARGBFloat = 11, R8 = 16 };
BOOST_DESCRIBE_ENUM(RenderTextureFormat, ARGB32, Depth, ARGBHalf, Default, ARGBFloat, R8)

class RenderTexture : public Texture {
public:
    RenderTexture() : RenderTexture(256, 256, 24) {}
    RenderTexture(int width, int height, int depth,
                  RenderTextureFormat format = RenderTextureFormat::Default);

    int depth() const { return depthBits; }
    RenderTextureFormat format() const { return targetFormat; }
    bool Create();
    void Release();
    bool IsCreated() const { return created; }

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    void Clear(Color color);

    // The target that reads (Texture2D::ReadPixels) and immediate drawing go to; null is the screen.
    static RenderTexture* active();
    static void SetActive(RenderTexture* target);

private:
    int depthBits;
    RenderTextureFormat targetFormat;
    bool created = false;
};

}  // namespace Engine
