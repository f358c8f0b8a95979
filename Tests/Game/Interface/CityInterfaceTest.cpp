// The interface over the player's city: the ground markers (the icon of what can be built, the hologram of
// a technology, the grow-in and shrink-out), the sign post's bubble counting the buildings still needed,
// and the tint of the level-up effect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Particles/ParticleSystem.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/Texture2D.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/UIText.h"
#include "Game/Characters/PlayerController.h"
#include "Game/City/NextTierSignPost.h"
#include "Game/Interface/ConstructibleTechnologyDisplay.h"
#include "Game/Interface/LevelUpVFXColorSwitcher.h"
#include "Game/Interface/ScaleAnimation.h"
#include "Game/Interface/TechnologyRevealDisplay.h"
#include "Game/Interface/TierCompletionDisplay.h"
#include "Tests/Game/City/CityDisplayWorld.h"

namespace CityTesting {
namespace {

// Dresses the marker templates with a ground plane, a scale animation and, for technologies, a
// pivot for the hologram, then lets the city display place clones of them on the cells that can be
// built on. A test first sets its records, tiers and construction data, then calls
// MakeDisplayScene and steps frames before it looks at the result. Materials and textures are
// compared by address, so the fixture's own instances serve as the expected values. The sign post,
// level-up and reveal tests use the same city but build the object under test themselves.
class ConstructibleMarkersTest : public CityDisplayWorld {
protected:
    void SetUp() override {
        // The base set-up has to run first: the marker templates and the construction list used
        // below come from it.
        CityDisplayWorld::SetUp();
        Dress(*upgradeMarker, false);
        Dress(*technologyMarker, true);
        hologram = &GameObject::CreateTemplate("Hologram");
        // Two material slots, so the tests can tell whether every slot is treated and not just the
        // first.
        hologram->AddComponent<Engine::MeshRenderer>().sharedMaterials = {&material, &material};
        list->upgradesConstructionDatas[0].iconGroundTexture = &farmIcon;
        list->technologiesConstructionDatas[0].iconGroundTexture = &forgeIcon;
        list->technologiesConstructionDatas[0].hologramPrefab = hologram;
    }

    // A marker with a ground plane, its display and a scale animation: in over 0.5 s, out over 0.25 s.
    void Dress(GameObject& marker, bool technology) {
        // The tests look this child up by the name \"Ground\", and the pivot by \"Pivot\", so the
        // names must stay as they are.
        GameObject& ground = GameObject::CreateTemplate("Ground");
        ground.transform().SetParent(&marker.transform());
        ground.AddComponent<Engine::MeshRenderer>().sharedMaterials = {&groundMaterial, &groundMaterial};
        if (technology) {
            GameObject& pivot = GameObject::CreateTemplate("Pivot");
            pivot.transform().SetParent(&marker.transform());
            auto& display = marker.AddComponent<ConstructibleTechnologyDisplay>();
            display.groundObject = &ground;
            display.groundDisplay = &ground;
            display.hologramPivot = &pivot.transform();
            display.constructibleHologramMaterial = &hologramMaterial;
        } else {
            marker.AddComponent<ConstructibleBuildingDisplay>().groundObject = &ground;
        }
        auto& animation = marker.AddComponent<ScaleAnimation>();
        animation.scaleUpDuration = 0.5f;
        // Linear curves make the scale easy to work out: half of either duration gives a scale of
        // 0.5.
        animation.scaleUpCurve = Engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
        animation.scaleDownDuration = 0.25f;
        animation.scaleDownCurve = Engine::AnimationCurve::Linear(0.f, 1.f, 1.f, 0.f);
        animation.animatedObjects = {&marker};
    }

    // Gives null both when no display entry belongs to the cell and when its entry shows nothing
    // at the moment.
    GameObject* MarkerOn(const HexCell* cell) const {
        for (const auto& cellDisplay : display->CityCellsDisplay())
            if (cellDisplay.cell.get() == cell) return cellDisplay.displayedObject.get();
        return nullptr;
    }

    // Returns one entry per material slot, in order, with null for an empty slot, so a comparison
    // also checks the number of slots. It relies on the Ground child and renderer that Dress adds.
    static std::vector<Engine::Texture*> Icons(const GameObject& marker) {
        std::vector<Engine::Texture*> icons;
        const auto* renderer =
            marker.transform().Find("Ground")->gameObject().GetComponent<Engine::MeshRenderer>();
        for (const auto& material : renderer->sharedMaterials)
            icons.push_back(material ? material->GetTexture(ConstructibleBuildingDisplay::kIconProperty)
                                     : nullptr);
        return icons;
    }

    Engine::Material groundMaterial;
    Engine::Material hologramMaterial;
    Engine::Texture2D farmIcon;
    Engine::Texture2D forgeIcon;
    GameObject* hologram = nullptr;
};

TEST_F(ConstructibleMarkersTest, EachConstructibleCellShowsTheIconOfItsBuildingAndATechnologyItsHologram) {
    // Has to come before MakeDisplayScene, so that the forge is in the city's record when the
    // scene is built.
    SetRecord({1, 1}, 1, 1, kForge);
    MakeDisplayScene();
    Step();
    // These labels run one ahead of the cell coordinates used below on both axes: cell {1, 1}
    // reads 2,2 and cell {2, 1} reads 3,2.
    EXPECT_EQ(Markers(),
              (std::vector<std::string>{"TechnologyMarker(Clone)@2,2", "UpgradeMarker(Clone)@3,2"}))
        << "one marker per constructible cell of the unlocked tier, none elsewhere";
    struct Case {
        Vector2Int cell;
        Engine::Texture* icon;
        bool hologram;
    };
    for (const Case& c : {Case{{1, 1}, &forgeIcon, true}, Case{{2, 1}, &farmIcon, false}}) {
        SCOPED_TRACE(c.cell.x);
        const GameObject* marker = MarkerOn(At(c.cell));
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(Icons(*marker), (std::vector<Engine::Texture*>{c.icon, c.icon}));
        const Engine::Transform* pivot = marker->transform().Find("Pivot");
        // A building marker has no Pivot child at all, so the null test alone makes this false for
        // the farm.
        EXPECT_EQ(pivot && pivot->childCount() == 1, c.hologram);
        if (!c.hologram) continue;
        const auto* shown = pivot->GetChild(0)->gameObject().GetComponent<Engine::MeshRenderer>();
        EXPECT_EQ(shown->sharedMaterials[0].get(), &material) << "an unlocked hologram keeps its look";
        EXPECT_TRUE(marker->transform().Find("Ground")->gameObject().activeSelf());
    }
    // The clones start from this one material; an icon written into it would show up on other
    // markers too.
    EXPECT_EQ(groundMaterial.GetTexture(ConstructibleBuildingDisplay::kIconProperty), nullptr)
        << "the template's shared material is left alone";
}

TEST_F(ConstructibleMarkersTest, MarkersGrowInAndShrinkAwayWhenTheCellIsTaken) {
    MakeDisplayScene();
    Step();
    GameObject* marker = MarkerOn(At({2, 1}));
    ASSERT_NE(marker, nullptr);
    // Halfway through the 0.5 s growth: 0.25 / 0.5 gives a scale of 0.5.
    StepSeconds(0.25f);
    EXPECT_NEAR(marker->transform().localScale().x, 0.5f, 0.02f);
    // That makes 0.55 s in all, past the end of the growth, where the scale must be exactly one.
    StepSeconds(0.3f);
    EXPECT_EQ(marker->transform().localScale(), Engine::Vector3(1.f, 1.f, 1.f));

    const auto data = city->GetConstructionData(At({2, 1}));
    ASSERT_TRUE(data);
    ASSERT_NE(city->CreateConstructionSite(*At({2, 1}), *data, false), nullptr);
    // The cell lets go of its marker at once, so this reference is the only way left to follow it,
    // and it turns false when the object is destroyed. A plain pointer could not tell.
    const Engine::Ref<GameObject> leaving = marker;
    EXPECT_TRUE(Markers().empty()) << "the cell no longer counts the marker as its own";
    // Half of the 0.25 s shrink, so a scale of about 0.5. The next wait brings the total to 0.275
    // s, past its end.
    StepSeconds(0.125f);
    ASSERT_TRUE(leaving);
    EXPECT_NEAR(leaving->transform().localScale().x, 0.5f, 0.05f);
    StepSeconds(0.15f);
    EXPECT_FALSE(leaving) << "removed once the shrink is over";
}

TEST_F(ConstructibleMarkersTest, ALockedHologramTakesTheLockedLookAndHidesTheGround) {
    MakeDisplayScene();
    Step();
    // A clone made by hand, outside the city display, so the test itself decides whether its
    // hologram is locked.
    GameObject& marker = Engine::Instantiate(*technologyMarker);
    auto* technology = marker.GetComponent<ConstructibleTechnologyDisplay>();
    technology->SetHologramDisplay(hologram, true);
    const Engine::Transform* pivot = marker.transform().Find("Pivot");
    ASSERT_EQ(pivot->childCount(), 1);
    const auto* shown = pivot->GetChild(0)->gameObject().GetComponent<Engine::MeshRenderer>();
    EXPECT_EQ(shown->sharedMaterials[0].get(), &hologramMaterial);
    EXPECT_EQ(shown->sharedMaterials[1].get(), &hologramMaterial);
    EXPECT_FALSE(marker.transform().Find("Ground")->gameObject().activeSelf());

    // A missing prefab is reported as an error, and the hologram already shown stays in place: the
    // pivot still has its one child.
    technology->SetHologramDisplay(nullptr, true);
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "No prefab to display for technology upgrade"));
    EXPECT_EQ(pivot->childCount(), 1);
}

TEST_F(ConstructibleMarkersTest, TheSignPostBubbleCountsTheBuildingsStillNeededForTheNextTier) {
    // The 3 in the second tier's entry is the number the bubble must show, as nothing has been
    // built yet.
    tierList = {{1, 0, {}, {}}, {2, 3, {}, {}}, {3, 5, {}, {}}};
    MakeDisplayScene();
    Make("Controller").AddComponent<PlayerController>();
    GameObject& bubbleObject = Make("Tier Bubble");
    // Stays inactive while its group and label are assigned, so it wakes fully wired.
    bubbleObject.SetActive(false);
    auto& bubble = bubbleObject.AddComponent<TierCompletionDisplay>();
    auto& group = bubbleObject.AddComponent<Engine::CanvasGroup>();
    group.alpha = 0.f;
    bubble.alphaCanvasGroup = &group;
    bubble.textLabel = &Make("Label").AddComponent<Engine::UIText>();
    bubbleObject.SetActive(true);
    Step();

    auto& post = Make("Sign Post").AddComponent<NextTierSignPost>();
    // The event is raised directly, so no character has to walk up to the post. The text is
    // expected at once; only the fade needs time.
    NextTierSignPost::OnCharacterApproach.Raise(post);
    EXPECT_EQ(bubble.textLabel->text, "Build <b>3</b> more building to unlock !");
    StepSeconds(0.6f);
    // Compared exactly: the fade has to end on 1 within 0.6 s, and on 0 after the leave event.
    EXPECT_EQ(group.alpha, 1.f);

    NextTierSignPost::OnCharacterLeave.Raise(post);
    StepSeconds(0.6f);
    EXPECT_EQ(group.alpha, 0.f);
    // The sign post's events are static and outlive this scene, so the bubble must be gone before
    // another test raises them.
    Engine::DestroyImmediate(&bubbleObject);
}

TEST_F(ConstructibleMarkersTest, TheLevelUpEffectTakesALightenedTintOfTheLastBuildingOrWhiteForEquipment) {
    list->upgradesConstructionDatas[0].constructionEffectColor = {0.5f, 1.f, 0.2f, 1.f};
    MakeDisplayScene();
    Step();
    GameObject& effect = Make("Level Up");
    effect.SetActive(false);
    auto& particles = effect.AddComponent<Engine::ParticleSystem>();
    // Red is neither the farm's tint nor white, so it shows whether the effect left the colour
    // alone.
    particles.startColor = Engine::Color::red();
    effect.AddComponent<LevelUpVFXColorSwitcher>().particles = {&particles};

    struct Case {
        GameObject* building;
        Vector2Int cell;
        Engine::Color expected;
    };
    // The farm's colour is multiplied by 0.3 in every channel, alpha included: 0.5, 1, 0.2, 1
    // becomes 0.15, 0.3, 0.06, 0.3. The buildings add up from case to case, so the forge is tested
    // with the farm already standing.
    const std::vector<Case> cases = {
        {nullptr, {}, Engine::Color::red()},  // nothing built yet: left as it was
        {farm, {2, 1}, {0.15f, 0.3f, 0.06f, 0.3f}},
        {forge, {3, 1}, Engine::Color::white()},
    };
    for (const Case& c : cases) {
        if (c.building) ASSERT_NE(city->ConstructBuilding(*c.building, *At(c.cell)), nullptr);
        // Switching the object on is what picks the colour, so the loop switches it off again at
        // the end to let the next case trigger it anew.
        effect.SetActive(true);
        EXPECT_NEAR(particles.startColor.r, c.expected.r, 1e-5f);
        EXPECT_NEAR(particles.startColor.g, c.expected.g, 1e-5f);
        EXPECT_NEAR(particles.startColor.b, c.expected.b, 1e-5f);
        EXPECT_NEAR(particles.startColor.a, c.expected.a, 1e-5f);
        effect.SetActive(false);
    }
}

TEST_F(ConstructibleMarkersTest, ATechnologySiteHandsItsRevealModelOverBeforeItsSequencePlays) {
    SetRecord({1, 1}, 1, 1, kForge);
    SetRecord({2, 2}, 0, 1, kForge);
    GameObject& model = GameObject::CreateTemplate("Forge Reveal");
    list->technologiesConstructionDatas[0].technologyRevealPrefab = &model;
    list->upgradesConstructionDatas[0].technologyRevealPrefab = &model;  // a stray one, never shown
    MakeDisplayScene();
    auto& reveal = Make("Technology Reveal").AddComponent<TechnologyRevealDisplay>();
    director->technologyRevealDisplay = &reveal;
    // One sequence is built and used for upgrades; the loop below lends it to technologies as
    // well, or leaves them without one.
    Engine::PlayableDirector* upgradeSequence = director->BuildUpgradeDirector();
    Step();

    struct Case {
        Vector2Int cell;
        bool technologySequence;
        // The prefab expected on the reveal display once the site is paid: the model only for a
        // technology that has its own sequence.
        GameObject* handed;
    };
    // A stat building never hands a model over, even when one sequence plays both; a technology without a
    // sequence of its own plays the upgrade one and hands nothing over either.
    for (const Case& c :
         {Case{{2, 1}, true, nullptr}, Case{{1, 1}, false, nullptr}, Case{{2, 2}, true, &model}}) {
        SCOPED_TRACE(c.cell.x * 10 + c.cell.y);
        director->buildTechnologyDirector = c.technologySequence ? upgradeSequence : nullptr;
        // Cleared for each case, so a model handed over earlier cannot pass for a new one.
        reveal.revealObjectPrefab = nullptr;
        const auto data = city->GetConstructionData(At(c.cell));
        ASSERT_TRUE(data);
        ConstructionSite* site = city->CreateConstructionSite(*At(c.cell), *data, false);
        ASSERT_NE(site, nullptr);
        ResourcesContainer& payment = *site->PaymentContainer();
        // Pays one unit at a time until every slot is full, which completes the payment whatever
        // the building costs.
        for (ResourceValue* slot : payment.CurrentValues())
            while (!slot->IsFull()) payment.AddResource(slot->Type(), 1);
        // Read before any frame is stepped: the model has to be in place by the time the last
        // payment returns.
        EXPECT_EQ(reveal.revealObjectPrefab.get(), c.handed);
        // Gives the sequence time to run before the next case starts another site on the same
        // director.
        StepSeconds(1.5f);
    }
}

}  // namespace
}  // namespace CityTesting
