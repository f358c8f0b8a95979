/*
 * Follows a colour from palette to painted object: ColorSettingsComponent registers its ColorSetup
 * entries with the static ColorSetupManager, a selection picks an index and publishes a shader
 * global, and ColorSelector components fetch a colour by palette name and put it on images or
 * materials. The registry is shared by the whole process, so the fixture empties it around each
 * test. Expected colours are predicted by replaying the random source with the same seed, which
 * makes the number and order of draws part of the behaviour under test.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Random.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/Shader.h"
#include "Engine/UI/Image.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Colors/ColorSelector.h"
#include "Z_External/QuorvelFramework/Colors/ColorSettingsComponent.h"
#include "Z_External/QuorvelFramework/Colors/ColorSetupManager.h"
#include "Z_External/QuorvelFramework/Editor/Attributes/AuthoringAttributes.h"

namespace Engine::Testing {
namespace {

using namespace Quorvel::Colors;

// The five colours differ from one another, so a painted colour identifies the index that was
// drawn. The range of 5 passed to Draws has to match this size.
const std::vector<Color> kFive{Color::red(), Color::green(), Color::blue(), Color::white(), Color::black()};

class ColorThemesTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        // The registry is static and does not belong to the world, so palettes left by an earlier
        // test would make a new one of the same name be refused as a duplicate.
        ColorSetupManager::Clear();
    }
    void TearDown() override {
        World::TearDown();
        // Clearing comes after the world's teardown, so whatever that teardown still changes in
        // the registry is wiped as well.
        ColorSetupManager::Clear();
    }

    // Builds the component on an inactive object so that its fields are filled before it wakes.
    // Activating the object registers the palettes at once, and tests can query the manager
    // without stepping a frame.
    ColorSettingsComponent& Settings(std::vector<ColorSetup> palettes, bool selectOnStart = true,
                                     bool removeOnDestroy = true) {
        GameObject& host = Make("Theme");
        host.SetActive(false);
        auto& settings = host.AddComponent<ColorSettingsComponent>();
        settings.colors = std::move(palettes);
        settings.selectColorOnStart = selectOnStart;
        settings.removeColorsWhenComponentDestroyed = removeOnDestroy;
        host.SetActive(true);
        return settings;
    }

    // A selector on an object with an image; it paints when it starts, on the next frame.
    ColorSelector& Selector(const std::string& palette, bool forceRandom = false) {
        // The object is active from the beginning, yet the fields can still be set after
        // AddComponent because the selector reads them when it starts. Callers must step a frame
        // before looking at the painted colour.
        GameObject& host = Make("Painted");
        host.AddComponent<Image>();
        auto& selector = host.AddComponent<ColorSelector>();
        selector.colorName = palette;
        selector.forceSelectRandomColor = forceRandom;
        return selector;
    }
    static Color Painted(const ColorSelector& selector) {
        return selector.gameObject().GetComponent<Image>()->color;
    }

    // The next draws of the shared random source for `seed`.
    static std::vector<int> Draws(int seed, int count, int range) {
        // This reseeds and advances the same generator that the code under test uses, so callers
        // must seed again afterwards or the predicted draws will already be spent. The upper bound
        // is exclusive: a range of 5 gives 0 to 4.
        Random::InitState(seed);
        std::vector<int> draws;
        for (int i = 0; i < count; ++i) draws.push_back(Random::Range(0, range));
        return draws;
    }
};

TEST_F(ColorThemesTest, SelectorsShareThePaletteSelectionUnlessForcedToDrawAgain) {
    for (int seed : {1, 7, 42}) {
        // The settings object of the previous seed is not destroyed in this loop, so its palette
        // must be cleared or the next "Theme" would be rejected as already existing.
        ColorSetupManager::Clear();
        const std::vector<int> draws = Draws(seed, 2, 5);
        SetSeed(seed);
        Settings({ColorSetup("Theme", kFive, true)});
        ColorSelector& a = Selector("Theme");
        ColorSelector& b = Selector("Theme");
        ColorSelector& c = Selector("Theme", true);
        Step();
        // Registration spends the first draw, and a and b reuse that index. Only c is forced to
        // draw again, which takes the second value and leaves the shared selection and the shader
        // global as they were.
        EXPECT_EQ(ColorSetupManager::FindColorByName("Theme")->selectedColor, draws[0]) << seed;
        EXPECT_EQ(Painted(a), kFive[size_t(draws[0])]) << seed;
        EXPECT_EQ(Painted(b), Painted(a)) << seed;
        EXPECT_EQ(Painted(c), kFive[size_t(draws[1])]) << seed;
        EXPECT_EQ(Shader::GetGlobalColor("Theme"), kFive[size_t(draws[0])]) << seed;
        // Selectors of this round are removed so that they take no part in the draws and painting
        // of the next seed.
        for (ColorSelector* s : {&a, &b, &c}) Destroy(&s->gameObject());
        Step();
    }
}

TEST_F(ColorThemesTest, APaletteNotSharedDrawsForEveryRequestAndForItsGlobalColour) {
    const int seed = 11;
    const std::vector<int> draws = Draws(seed, 4, 5);
    SetSeed(seed);
    Settings({ColorSetup("Sky", kFive, false)});
    ColorSelector& a = Selector("Sky");
    ColorSelector& b = Selector("Sky");
    Step();
    // Registration selects and publishes (two draws), then each selector draws in start order.
    EXPECT_EQ(ColorSetupManager::FindColorByName("Sky")->selectedColor, draws[0]);
    // For an unshared palette the published global comes from a draw of its own, so it can differ
    // from the colour that selectedColor points at.
    EXPECT_EQ(Shader::GetGlobalColor("Sky"), kFive[size_t(draws[1])]);
    EXPECT_EQ(Painted(a), kFive[size_t(draws[2])]);
    EXPECT_EQ(Painted(b), kFive[size_t(draws[3])]);
}

TEST_F(ColorThemesTest, SelectionOnRequestAndPalettesWithoutAColourToGive) {
    // With selection on start turned off, the palettes are registered but no index is chosen yet.
    Settings({ColorSetup("Late", {Color::red(), Color::blue()}, true), ColorSetup("Empty", {}, true)}, false);
    ColorSetup* late = ColorSetupManager::FindColorByName("Late");
    ASSERT_NE(late, nullptr);
    EXPECT_FALSE(late->ColorSelected());
    ColorSelector& waiting = Selector("Late");
    ColorSelector& empty = Selector("Empty");
    // Both selectors start before a colour is available: each request logs an error and leaves the
    // image at its white default.
    Step();
    EXPECT_TRUE(
        console().Contains(LogType::Error, "<ColorSetupManager>The color \"Late\" has no color to give"));
    EXPECT_TRUE(
        console().Contains(LogType::Error, "<ColorSetupManager>The color \"Empty\" has no color to give"));
    EXPECT_EQ(Painted(waiting), Color::white()) << "left unchanged";

    SetSeed(3);
    const int expected = Draws(3, 1, 2)[0];
    // Draws has advanced the generator, so it is set back to let the selection receive the value
    // just predicted.
    SetSeed(3);
    // No frame is stepped before the checks, so this call both selects and repaints the selectors
    // already registered. The palette without colours stays unselected and its image stays white.
    ColorSetupManager::TriggerColorSelection(true);
    EXPECT_EQ(late->selectedColor, expected);
    EXPECT_EQ(Painted(waiting), late->colors[size_t(expected)]);
    EXPECT_FALSE(ColorSetupManager::FindColorByName("Empty")->ColorSelected());
    EXPECT_EQ(Painted(empty), Color::white());

    // The update changes the registered entry in place, which is why the late pointer is still
    // usable. Both new colours are green, so the expected result does not depend on the index
    // drawn earlier.
    ColorSetupManager::UpdateColor(ColorSetup("Late", {Color::green(), Color::green()}, true));
    ColorSetupManager::ApplyColors();
    EXPECT_EQ(late->selectedColor, expected) << "an update keeps the selection";
    EXPECT_EQ(Painted(waiting), Color::green());
}

TEST_F(ColorThemesTest, RegistryErrorsAndPalettesFollowTheirComponents) {
    auto& first = Settings({ColorSetup("Theme", {Color::red()}, true)});
    Settings({ColorSetup("Theme", {Color::blue()}, true)});
    EXPECT_TRUE(
        console().Contains(LogType::Error, "<ColorSetupManager>Unable to add color : Theme [AlreadyExist]"));
    EXPECT_EQ(ColorSetupManager::Palettes().size(), 1u);
    EXPECT_EQ(ColorSetupManager::FindColorByName("Theme")->colors[0], Color::red()) << "the first one stays";
    // Palette names are compared case-sensitively.
    EXPECT_EQ(ColorSetupManager::FindColorByName("theme"), nullptr);

    ColorSelector& lost = Selector("Nope");
    Step();
    EXPECT_TRUE(console().Contains(LogType::Error, "<ColorSetupManager>Unable to find the color \"Nope\""));
    EXPECT_EQ(Painted(lost), Color::white());

    // Registering a selector again lists it twice.
    ColorSetupManager::RegisterSelector(lost, false);
    // One listing comes from the selector's own start and one from the explicit call.
    EXPECT_EQ(ColorSetupManager::Selectors().size(), 2u);
    Destroy(&lost.gameObject());
    Step();
    EXPECT_EQ(ColorSetupManager::Selectors().size(), 1u) << "destroying unregisters one listing";

    Destroy(&first.gameObject());
    Step();
    // The host of the refused blue palette is still alive, yet nothing is found: a refused palette
    // is not kept waiting to take the place of the first.
    EXPECT_EQ(ColorSetupManager::FindColorByName("Theme"), nullptr);
    Settings({ColorSetup("Theme", {Color::blue()}, true)});
    EXPECT_TRUE(ColorSetupManager::FindColorByName("Theme")->ColorSelected())
        << "the next scene selects afresh";

    // The last argument switches off removal on destruction, so the palette outlives its
    // component.
    auto& kept = Settings({ColorSetup("Kept", {Color::red()}, true)}, true, false);
    Destroy(&kept.gameObject());
    Step();
    EXPECT_NE(ColorSetupManager::FindColorByName("Kept"), nullptr);
}

TEST_F(ColorThemesTest, MaterialsArePaintedByPropertyWhereTheyHaveIt) {
    Settings({ColorSetup("Glow", {Color::cyan()}, true)});
    Material standard(Shader::Find("Standard"));
    Material diffuse(Shader::Find("Diffuse"));
    struct Case {
        std::vector<std::string> parameters;
        bool all;
        Color standardEmission, standardMain, diffuseMain;
    };
    // An emission colour that was never painted reads as clear here, while an unpainted main
    // colour reads as white.
    const Color white = Color::white(), unset = Color::clear();
    // An empty parameter list means the main colour, and without the all flag just the first
    // material is touched. Naming properties replaces the main colour instead of adding to it: in
    // the third row _EmissionColor alone leaves both main colours white, and the diffuse material,
    // which lacks that property, is skipped.
    const Case cases[] = {
        {{}, false, unset, Color::cyan(), white},
        {{}, true, unset, Color::cyan(), Color::cyan()},
        {{"_EmissionColor"}, true, Color::cyan(), white, white},
        {{"_EmissionColor", "_Color"}, false, Color::cyan(), Color::cyan(), white},
    };
    for (const Case& c : cases) {
        GameObject& object = Make("Lamp");
        auto& renderer = object.AddComponent<MeshRenderer>();
        // The same two materials serve each row. The third row expects white main colours after
        // earlier rows painted cyan, so painting must reach the renderer's own copies and not
        // these shared ones.
        renderer.sharedMaterials = {&standard, &diffuse};
        object.AddComponent<Image>();
        auto& selector = object.AddComponent<ColorSelector>();
        selector.colorName = "Glow";
        selector.materialParameters = c.parameters;
        selector.applyOnAllMaterials = c.all;
        Step();
        auto materials = renderer.materials();
        ASSERT_EQ(materials.size(), 2u);
        EXPECT_EQ(materials[0]->GetColor("_EmissionColor"), c.standardEmission)
            << c.parameters.size() << c.all;
        EXPECT_EQ(materials[0]->color(), c.standardMain) << c.parameters.size() << c.all;
        EXPECT_EQ(materials[1]->color(), c.diffuseMain) << c.parameters.size() << c.all;
        EXPECT_EQ(object.GetComponent<Image>()->color, Color::cyan()) << "the graphic is painted too";
    }
    // A target elsewhere is painted instead of the selector's own object.
    GameObject& sign = Make("Sign");
    sign.AddComponent<Image>();
    // The host has no image of its own, so the colour can show up on the sign alone.
    GameObject& host = Make("Host");
    host.SetActive(false);
    auto& remote = host.AddComponent<ColorSelector>();
    remote.colorName = "Glow";
    remote.targettedObject = sign;
    host.SetActive(true);
    Step();
    EXPECT_EQ(sign.GetComponent<Image>()->color, Color::cyan());
}

TEST_F(ColorThemesTest, NamedColoursCodesAndTheTargetAnnotation) {
    struct Case {
        Color color;
        std::string hash;
    };
    // The result has six digits, no leading # and no alpha. Components are clamped and rounded:
    // 0.5 gives 127.5 and so 80 hex, 2 becomes FF, -1 becomes 00, and 0.25 gives 63.75 and so 40
    // hex.
    for (const Case& c : {Case{Color::red(), "FF0000"}, Case{Color(0, 0.5f, 1, 0), "0080FF"},
                          Case{Colors::BlueViolet, "7040BD"}, Case{Color(2, -1, 0.25f, 1), "FF0040"}})
        EXPECT_EQ(Colors::HashColor(c.color), c.hash);
    // The code string is separate text from the hash of the colour constant, 703CBC against
    // 7040BD, so one cannot stand in for the other.
    EXPECT_EQ(std::string(Colors::CodeBlueViolet), "#703CBC");
    const ColorSetup defaults;
    EXPECT_EQ(defaults.name, "ColorName");
    EXPECT_EQ(defaults.colors, (std::vector<Color>{Color::green(), Color::red(), Color::blue()}));
    // An index of -1 means that no colour has been selected yet.
    EXPECT_EQ(defaults.selectedColor, -1);

    const auto* colored =
        AttributesOf<ColorSelector>().Find<Quorvel::Editor::ColoredAttribute>("targettedObject");
    ASSERT_NE(colored, nullptr);
    EXPECT_EQ(colored->attributeColor, Color::red());
}

}  // namespace
}  // namespace Engine::Testing
