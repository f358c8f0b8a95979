/*
 * Gives the UI tests a 1080 x 1920 screen and short ways to build canvases and placed rectangles.
 * A fixture derives from UiWorld, calls its SetUp first, then uses MakeCanvas and MakeRect;
 * ExpectNear compares the resulting points.
 */
#pragma once
// A test world with a phone-sized screen and helpers that build canvases and rectangles.
#include "Engine/Rendering/Screen.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {

// The defaults give a centred 100 x 100 rectangle. Named values must keep the order of the fields.
struct Placement {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{0.0f, 0.0f};
    Vector2 size{100.0f, 100.0f};
};

class UiWorld : public World {
protected:
    void SetUp() override {
        World::SetUp();
        Screen::SetResolution(1080, 1920);
    }

    Canvas& MakeCanvas(const std::string& name = "Canvas") {
        Canvas& canvas = Make(name).AddComponent<Canvas>();
        return canvas;
    }

    RectTransform& MakeRect(const std::string& name, Component& parent, const Placement& p = {}) {
        GameObject& go = Make(name, &parent.transform());
        RectTransform& rt = go.AddComponent<RectTransform>();
        rt.anchorMin = p.anchorMin;
        rt.anchorMax = p.anchorMax;
        rt.pivot = p.pivot;
        rt.anchoredPosition = p.position;
        // Equals the real size only while both anchors coincide; between separate anchors it is
        // added to their span.
        rt.sizeDelta = p.size;
        return rt;
    }
};

// The type of the first argument picks the overload, so the expected point can be a plain braced
// list.
inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace Engine::Testing
