#pragma once
// Screenshots of the window compared with stored reference images (PNG, under the test's fixtures). A pixel
// differs when one of its channels is off by more than `channelTolerance`; the shot matches while at most
// `maxDifferingShare` of its pixels differ, which absorbs the small rounding differences between software
// renderers. With VANDREL_UPDATE_SCREENSHOTS=1 in the environment the shot is stored as the new reference;
// a shot that does not match is written next to the test's build folder for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Engine/Math/Color.h"
#include "Engine/Rendering/Texture2D.h"

namespace Engine::Testing {

struct Shot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows from the bottom

    Color32 At(int x, int y) const {
        const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

inline std::vector<uint8_t> EncodeShot(const Shot& shot) {
    Texture2D texture(shot.width, shot.height, TextureFormat::RGBA32, false);
    std::vector<Color32> pixels(size_t(shot.width) * shot.height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = {shot.rgba[i * 4], shot.rgba[i * 4 + 1], shot.rgba[i * 4 + 2], 255};
    texture.SetPixels32(pixels);
    return texture.EncodeToPNG();
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The share of pixels whose channels (alpha aside) differ by more than `channelTolerance`.
inline double DifferingShare(const Shot& shot, const std::vector<Color32>& reference, int channelTolerance) {
    size_t differing = 0;
    for (size_t i = 0; i < reference.size(); ++i) {
        const uint8_t* p = &shot.rgba[i * 4];
        const Color32 r = reference[i];
        const int worst = std::max({std::abs(p[0] - r.r), std::abs(p[1] - r.g), std::abs(p[2] - r.b)});
        differing += worst > channelTolerance;
    }
    return reference.empty() ? 1.0 : static_cast<double>(differing) / static_cast<double>(reference.size());
}

inline void ExpectMatchesReference(const Shot& shot, const std::filesystem::path& reference,
                                   int channelTolerance = 16, double maxDifferingShare = 0.01) {
    const char* update = std::getenv("VANDREL_UPDATE_SCREENSHOTS");
    if (update && std::string(update) == "1") {
        WriteFile(reference, EncodeShot(shot));
        GTEST_SKIP() << "stored " << reference.string() << " as the new reference";
    }
    std::ifstream in(reference, std::ios::binary);
    ASSERT_TRUE(in) << "no reference image " << reference.string();
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Texture2D stored;
    ASSERT_TRUE(stored.LoadImage(bytes)) << reference.string() << " is not a PNG";
    ASSERT_EQ(stored.width(), shot.width) << reference.string();
    ASSERT_EQ(stored.height(), shot.height) << reference.string();
    const double share = DifferingShare(shot, stored.GetPixels32(), channelTolerance);
    if (share > maxDifferingShare) {
        const std::filesystem::path actual = std::filesystem::current_path() / reference.filename();
        WriteFile(actual, EncodeShot(shot));
        ADD_FAILURE() << share * 100 << " % of the pixels differ from " << reference.string()
                      << " by more than " << channelTolerance << " (at most " << maxDifferingShare * 100
                      << " % may); the shot is " << actual.string();
    }
}

}  // namespace Engine::Testing
