// The off-screen indicators on an overlay canvas, seen through a camera looking straight down on the
// ground: 100 screen pixels per world unit on a 1000 x 2000 screen, so a ground point (x, 0, z) lands on
// panel point (100 x, 100 z).
#include <cmath>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Screen.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Game/Interface/OutOfViewFollower.h"
#include "Game/Interface/OutOfViewObject.h"
#include "Game/Interface/OutOfViewPanel.h"
#include "Tests/Game/Interface/CameraWorld.h"
#include "Tests/Testing/World.h"

namespace InterfaceTesting {
namespace {

using Engine::RectTransform;
using Engine::Vector2;
using Follower = OutOfViewPanel::Follower;

// SetUp fixes a camera, a canvas and two arrow templates so that positions can be worked out by
// hand. A test then makes a Panel, places markers with Mark, steps the world, and reads the arrow
// of a marker through FollowerOf. Panel settings such as offset can be changed between steps, and
// the next step uses them.
class OutOfViewPanelTest : public Engine::Testing::World {
protected:
    void SetUp() override {
        World::SetUp();
        Engine::Screen::SetResolution(1000, 2000);
        GameObject& eye = Make("Main Camera");
        eye.SetTag("MainCamera");
        // Pitched by 90 degrees the camera looks down, with world +x to the right of the screen
        // and world +z towards its top.
        eye.transform().SetPositionAndRotation({0.f, 50.f, 0.f}, Engine::Quaternion::Euler(90.f, 0.f, 0.f));
        camera = &eye.AddComponent<Engine::Camera>();
        camera->orthographic = true;
        // The size is half the height of the view: 20 units over 2000 pixels gives the 100 pixels
        // per unit. The width of 1000 pixels then shows x from -5 to 5, and the height z from -10
        // to 10.
        camera->orthographicSize = 10.f;
        hero = &Make("Hero").transform();
        GameObject& canvasObject = Make("Canvas");
        canvasObject.AddComponent<RectTransform>();
        canvas = &canvasObject.AddComponent<Engine::Canvas>();
        defaultArrow = &Arrow("Arrow", {100.f, 60.f});
        dangerArrow = &Arrow("DangerArrow", {100.f, 100.f});
    }

    // A template: the arrow's rectangle with an image, and a "Pivot" child with the pointing image.
    RectTransform& Arrow(const std::string& name, Vector2 size) {
        GameObject& go = GameObject::CreateTemplate(name);
        auto& rect = go.AddComponent<RectTransform>();
        rect.sizeDelta = size;
        go.AddComponent<Engine::Image>();
        // This child is what a follower returns as its Pivot. Its rotation gives the direction,
        // while the root rectangle gives the place and the size.
        GameObject& pivot = GameObject::Create("Pivot", &go.transform());
        pivot.AddComponent<RectTransform>();
        pivot.AddComponent<Engine::Image>();
        return rect;
    }

    // The panel covering the whole canvas.
    OutOfViewPanel& Panel(bool withDangerTemplate = true) {
        GameObject& go = Make("Panel", &canvas->transform());
        auto& rect = go.AddComponent<RectTransform>();
        // Anchors on opposite corners with no extra size stretch the panel over its parent, so its
        // points run from -500 to 500 across and from -1000 to 1000 upwards.
        rect.anchorMin = Vector2::zero();
        rect.anchorMax = Vector2::one();
        rect.sizeDelta = Vector2::zero();
        go.SetActive(false);
        // panelBounds is not set here, and the tests read it after the panel has woken. An object
        // without a RectTransform reports it missing, as the Bare one does further down.
        auto& panel = go.AddComponent<OutOfViewPanel>();
        panel.player = hero;
        panel.prefabDefaultArrow = defaultArrow;
        // Without this entry a Danger marker has no template of its own and gets the default
        // arrow, along with an error in the console.
        if (withDangerTemplate)
            panel.prefabTypedArrows.push_back({OutOfViewObject::Type::Danger, dangerArrow});
        go.SetActive(true);
        // Lays the rectangles out at once, so a test can convert points before any frame has run.
        Engine::Canvas::ForceUpdateCanvases();
        return panel;
    }

    // The marker class decides the behaviour under test: the plain one by default,
    // OutOfViewOpponent for Danger arrows tied to a character, OutOfViewTutorial for arrows that
    // ignore distance and the state of their object.
    template <class Marker = OutOfViewObject>
    Marker& Mark(const std::string& name, Vector3 position) {
        GameObject& go = Make(name);
        go.transform().SetPosition(position);
        return go.AddComponent<Marker>();
    }

    // The tests step the world between marking an object and asking for its follower. The lookup
    // goes by the marker itself, so several markers may share a name.
    static Follower& FollowerOf(OutOfViewPanel& panel, const OutOfViewObject& marker) {
        Follower* follower = panel.FindFollower(marker);
        EXPECT_NE(follower, nullptr);
        return *follower;
    }

    // Euler angles may be stored as 0 to 360. Measured from 0 they become signed, so an arrow
    // pointing right reads as -90 and not 270.
    static float PivotAngle(const Follower& follower) {
        return Engine::Mathf::DeltaAngle(0.f, follower.Pivot()->transform().localEulerAngles().z);
    }

    Engine::Camera* camera = nullptr;
    Engine::Canvas* canvas = nullptr;
    Engine::Transform* hero = nullptr;
    // Both are templates handed to Panel for copying. Their sizes differ, 100 x 60 and 100 x 100,
    // so a test can tell from sizeDelta which one an arrow came from.
    RectTransform* defaultArrow = nullptr;
    RectTransform* dangerArrow = nullptr;
};

TEST_F(OutOfViewPanelTest, ScreenPointsTurnIntoPanelPointsWithAndWithoutTheCanvasCamera) {
    OutOfViewPanel& panel = Panel();
    RectTransform& overlay = *panel.panelBounds;
    // The screen's centre is pixel (500, 1000), so (600, 1300) lies 100 to the right of it and 300
    // above.
    ExpectNear(Vector3(OutOfViewPanel::ConvertPixelToRect(overlay, canvas, {600.f, 1300.f})),
               {100.f, 300.f, 0.f});

    GameObject& eye = Make("UiCamera");
    // Away from the origin and looking along z, this camera holds its canvas around (200, 0,
    // -490). The conversion has to go through the camera to come back to (100, 300).
    eye.transform().SetPosition({200.f, 0.f, -500.f});
    auto& uiCamera = eye.AddComponent<Engine::Camera>();
    GameObject& other = Make("CameraCanvas");
    auto& otherRect = other.AddComponent<RectTransform>();
    auto& cameraCanvas = other.AddComponent<Engine::Canvas>();
    cameraCanvas.renderMode = Engine::RenderMode::ScreenSpaceCamera;
    cameraCanvas.worldCamera = &uiCamera;
    cameraCanvas.planeDistance = 10.f;
    Engine::Canvas::ForceUpdateCanvases();
    ExpectNear(Vector3(OutOfViewPanel::ConvertPixelToRect(otherRect, &cameraCanvas, {600.f, 1300.f})),
               {100.f, 300.f, 0.f}, 0.05f);
    // Read as an overlay, the same pixel misses the rectangle that sits in front of the camera.
    const Vector2 asOverlay = OutOfViewPanel::ConvertPixelToRect(otherRect, nullptr, {600.f, 1300.f});
    EXPECT_GT((asOverlay - Vector2(100.f, 300.f)).magnitude(), 1.f);
}

// The panel's half size is 500 x 1000 and the arrow's is 50 x 30, so arrow centres stay within 450
// and 970. An object at x = 8 projects to 800 and is held at 450, and one at z = 15 projects to
// 1500 and is held at 970.
TEST_F(OutOfViewPanelTest, ArrowsStayInsideThePanelShrunkByHalfTheirSizeAndPointAtTheirObject) {
    // The angle is 0 for straight up and grows anticlockwise. It is measured from the clamped
    // arrow to the object: in the diagonal case from (450, 970) to (800, 1500), a step of (350,
    // 530), which gives about -33.4 degrees.
    struct Case {
        Vector3 world;
        Vector2 placed;
        float angle;
    } cases[] = {
        {{8.f, 0.f, 0.f}, {450.f, 0.f}, -90.f},
        {{-8.f, 0.f, 0.f}, {-450.f, 0.f}, 90.f},
        {{0.f, 0.f, 15.f}, {0.f, 970.f}, 0.f},
        {{0.f, 0.f, -15.f}, {0.f, -970.f}, 180.f},
        {{8.f, 0.f, 15.f}, {450.f, 970.f}, -std::atan2(350.f, 530.f) * Engine::Mathf::Rad2Deg},
        {{5.f, 0.f, 0.f}, {450.f, 0.f}, -90.f},  // on the panel's right edge: outside, the edge is open
    };
    OutOfViewPanel& panel = Panel();
    std::vector<OutOfViewObject*> markers;
    for (const Case& c : cases) markers.push_back(&Mark("Marker", c.world));
    Step();
    for (size_t i = 0; i < markers.size(); ++i) {
        const Follower& follower = FollowerOf(panel, *markers[i]);
        ExpectNear(Vector3(follower.Display()->anchoredPosition), Vector3(cases[i].placed), 1e-3f);
        EXPECT_NEAR(PivotAngle(follower), cases[i].angle, 1e-3f) << i;
    }
}

TEST_F(OutOfViewPanelTest, AnObjectOnScreenFadesAtItsOwnSpeedAndLeavesItsArrowWhereItWas) {
    OutOfViewPanel& panel = Panel();
    OutOfViewObject& leftEdge = Mark("LeftEdge", {-5.f, 0.f, 0.f});  // on the closed edge: inside
    OutOfViewObject& away = Mark("Away", {8.f, 0.f, 0.f});
    Step(1, 0.02f);
    // Off screen the arrow blends towards its distance alpha (1 here) at 10 per second.
    const Follower& pointing = FollowerOf(panel, away);
    EXPECT_NEAR(pointing.CurrentAlpha(), 0.2f, 1e-5f);
    Step(1, 0.02f);
    // The second step adds the same 0.02 * 10 = 0.2 as the first. The alpha moves at a constant
    // rate; a blend by a fraction of the remaining gap would give 0.36.
    EXPECT_NEAR(pointing.CurrentAlpha(), 0.4f, 1e-5f);
    Step(10, 0.02f);
    // Twelve steps would add up to 2.4, so the alpha has to stop at its target.
    EXPECT_FLOAT_EQ(pointing.CurrentAlpha(), 1.f);
    Follower& shown = FollowerOf(panel, leftEdge);
    // A position that no placement would produce, so an update that still moved the arrow of a
    // visible object would be noticed.
    shown.Display()->anchoredPosition = {-123.f, 45.f};
    shown.SetAlpha(1.f);
    Step(1, 0.1f);
    // Losing 0.3 in 0.1 s is 3 per second, a separate and slower rate than the 10 per second used
    // off screen.
    EXPECT_NEAR(shown.CurrentAlpha(), 0.7f, 1e-5f);
    EXPECT_EQ(shown.Display()->anchoredPosition, Vector2(-123.f, 45.f));
    EXPECT_EQ(shown.Display()->GetComponent<Engine::Image>()->color.a, shown.CurrentAlpha());
}

// The arrow's ground point is x = 4.5 or -4.5, its clamped 450 divided by 100. The offset moves a
// circle of radius 22 away from the hero. With offset -13 its right end on the row z = 0 is x = 9,
// leaving 4.5, and 4.5 / 10 is the alpha of 0.45.
TEST_F(OutOfViewPanelTest, TheDistanceAlphaRampsAgainstTheChordOfTheCircleAroundTheHero) {
    // In the case with offset (-13, -11) the row passes 11 from the circle's centre, so half the
    // chord is 22 * sqrt(0.75), about 19.05. Taking off 13 and 4.5 leaves about 1.55, an alpha
    // near 0.155. With offset -30 the row misses the circle and the alpha is 0.
    struct Case {
        Vector2 offset;
        Vector3 world;
        float alpha;
    } cases[] = {
        {{0.f, 0.f}, {8.f, 0.f, 0.f}, 1.f},     // ground point 4.5 away, within the near distance
        {{0.f, 0.f}, {12.f, 0.f, 0.f}, 0.75f},  // 7.5 away: a quarter of the ramp past the near distance
        {{-13.f, 0.f},
         {8.f, 0.f, 0.f},
         0.45f},  // the chord's end at x = 9, 4.5 from the arrow's ground point
        {{13.f, 0.f}, {-8.f, 0.f, 0.f}, 0.45f},  // to the circle's left: its end at x = -9
        {{-13.f, -11.f}, {8.f, 0.f, 0.f}, (22.f * std::sqrt(0.75f) - 13.f - 4.5f) / 10.f},
        {{0.f, -30.f}, {8.f, 0.f, 0.f}, 0.f},  // more than the radius behind the centre
        {{0.f, 0.f}, {30.f, 0.f, 0.f}, 0.f},   // far past the ramp
    };
    OutOfViewPanel& panel = Panel();
    for (const Case& c : cases) {
        panel.offset = c.offset;
        OutOfViewObject& marker = Mark("Marker", c.world);
        Step();
        EXPECT_NEAR(panel.DistanceAlpha(FollowerOf(panel, marker)), c.alpha, 1e-4f)
            << c.offset.x << "," << c.offset.y << " " << c.world.x;
        // The marker goes at once, so the next offset is tried with a single marker on the panel.
        Engine::DestroyImmediate(marker.gameObject());
    }
    OutOfViewTutorial& tutorial = Mark<OutOfViewTutorial>("Tutorial", {30.f, 0.f, 0.f});
    // A plain marker at x = 30 got 0 above. Here 0.4 s at 10 per second is ample time to reach 1.
    Step(20, 0.02f);
    EXPECT_FLOAT_EQ(FollowerOf(panel, tutorial).CurrentAlpha(), 1.f);  // never faded by distance
}

TEST_F(OutOfViewPanelTest, AFarAwayProjectionIsReplacedByTheNearestPointOfThePanelOnTheGround) {
    OutOfViewPanel& panel = Panel();
    OutOfViewObject& far = Mark("Far", {100.f, 0.f, 30.f});
    Step();
    // Corners 0 and 2 are the lower left and upper right of the panel on the ground, the visible
    // 10 x 20 units.
    ExpectNear(panel.ProjectedPanelRect()[0], {-5.f, 0.f, -10.f}, 1e-3f);
    ExpectNear(panel.ProjectedPanelRect()[2], {5.f, 0.f, 10.f}, 1e-3f);
    const Follower& follower = FollowerOf(panel, far);
    ExpectNear(Vector3(follower.Display()->anchoredPosition), {450.f, 970.f, 0.f}, 1e-3f);
    // The object would project to (10000, 3000). The nearest panel point on the ground, (5, 0,
    // 10), takes its place and projects to (500, 1000), so the arrow at (450, 970) points along
    // (50, 30).
    EXPECT_NEAR(PivotAngle(follower), -std::atan2(50.f, 30.f) * Engine::Mathf::Rad2Deg, 1e-2f);
    panel.preventFloatOverflow = false;
    Step();
    // With the replacement off, the arrow points at the true projection: (10000 - 450, 3000 - 970)
    // is (9550, 2030). The angle goes from about -59 to about -78 degrees while the follower stays
    // the same.
    EXPECT_NEAR(PivotAngle(follower), -std::atan2(9550.f, 2030.f) * Engine::Mathf::Rad2Deg, 1e-2f);
}

TEST_F(OutOfViewPanelTest, TheNearestBorderPointTakesTheLaterEdgeOnATie) {
    // The corners are in order around the square, and the last joins the first. That closing edge,
    // along x = 0, is tested last and so wins a tie.
    const std::vector<Vector3> square{{0.f, 0.f, 0.f}, {10.f, 0.f, 0.f}, {10.f, 0.f, 10.f}, {0.f, 0.f, 10.f}};
    struct Case {
        Vector3 position, nearest;
    } cases[] = {
        {{5.f, 0.f, -3.f}, {5.f, 0.f, 0.f}},
        {{5.f, 0.f, 5.f}, {0.f, 0.f, 5.f}},  // all four edges 5 away: the closing edge wins
        {{12.f, 0.f, 12.f}, {10.f, 0.f, 10.f}},
        {{7.f, 0.f, 2.f}, {7.f, 0.f, 0.f}},
    };
    // The point (12, 0, 12) is past the ends of two edges and is held at their shared corner. The
    // point (7, 0, 2) is inside, with edges 2, 3, 8 and 7 away, so it goes to the first.
    for (const Case& c : cases)
        ExpectNear(OutOfViewPanel::GetWorldNearestScreenBorder(square, c.position), c.nearest);
    // Without corners there is no edge to measure, and the answer is the zero vector whatever the
    // position.
    EXPECT_EQ(OutOfViewPanel::GetWorldNearestScreenBorder({}, {3.f, 0.f, 3.f}), Vector3::zero());
}

// A perspective projection divides by depth, which is negative behind the camera, so both x and y
// change sign. The camera at height 10 looks along +z: a marker at z = -10 is behind it, and one
// at y = 10 is level with it.
TEST_F(OutOfViewPanelTest, ProjectionsBehindAPerspectiveCameraComeOutMirrored) {
    camera->orthographic = false;
    camera->transform().SetPositionAndRotation({0.f, 10.f, 0.f}, Engine::Quaternion::identity());
    struct Case {
        Vector3 world;
        Vector2 placed;
    } cases[] = {
        {{3.f, 10.f, 10.f}, {450.f, 0.f}},    // in front, to the right
        {{3.f, 10.f, -10.f}, {-450.f, 0.f}},  // behind, to the right: shown left
        {{-3.f, 10.f, -10.f}, {450.f, 0.f}},  // behind, to the left: shown right
        {{0.f, 16.f, -10.f}, {0.f, -970.f}},  // behind, above: shown below
    };
    OutOfViewPanel& panel = Panel();
    std::vector<OutOfViewObject*> markers;
    for (const Case& c : cases) markers.push_back(&Mark("Marker", c.world));
    Step();
    for (size_t i = 0; i < markers.size(); ++i)
        ExpectNear(Vector3(FollowerOf(panel, *markers[i]).Display()->anchoredPosition),
                   Vector3(cases[i].placed), 1e-2f);
}

TEST_F(OutOfViewPanelTest, ArrowsComeFromTheTemplateOfTheMarkerTypeAndFollowItsRequests) {
    // Leaving out the Danger template forces the wolf onto the default arrow, which the size check
    // below confirms.
    OutOfViewPanel& panel = Panel(false);
    OutOfViewObject& plain = Mark("Plain", {8.f, 0.f, 0.f});
    OutOfViewOpponent& danger = Mark<OutOfViewOpponent>("Wolf", {-8.f, 0.f, 0.f});
    Step();
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "There is no prefab for the type Danger"));
    const Follower& wolf = FollowerOf(panel, danger);
    EXPECT_EQ(wolf.Display()->gameObject().name(), "[Generated]Follow_Wolf");
    EXPECT_EQ(wolf.Display()->sizeDelta, Vector2(100.f, 60.f));  // the default template
    EXPECT_EQ(wolf.Pivot()->gameObject().name(), "Pivot");
    EXPECT_EQ(wolf.Display()->transform().parent(), &panel.transform());
    EXPECT_EQ(panel.ActiveFollowers().size(), 2u);

    // The marker already registered itself, so a second registration is refused with an error and
    // the list of followers stays at two.
    panel.AddObject(plain);
    EXPECT_TRUE(
        console().Contains(Engine::LogType::Error, "Object : Plain is already registered to the panel"));
    EXPECT_EQ(panel.Followers().size(), 2u);

    plain.Display();
    plain.Display();
    EXPECT_EQ(panel.ActiveFollowers().size(), 4u);  // listed at start, then once more per request
    // Hide switches the arrow off but takes out just one of the three entries for this marker, so
    // four become three. The two calls that follow take the rest and leave the wolf alone in the
    // list.
    plain.Hide();
    EXPECT_FALSE(FollowerOf(panel, plain).IsEnable());
    EXPECT_EQ(panel.ActiveFollowers().size(), 3u);
    plain.Hide();
    plain.Hide();
    EXPECT_EQ(panel.ActiveFollowers().size(), 1u);

    // Deactivating the object works like Hide and activating it like Display, so the wolf's single
    // entry goes and comes back.
    danger.gameObject().SetActive(false);  // hidden with its object
    EXPECT_TRUE(panel.ActiveFollowers().empty());
    danger.gameObject().SetActive(true);
    EXPECT_EQ(panel.ActiveFollowers().size(), 1u);

    // Destroying the object takes its follower out of the panel altogether, whereas hiding it only
    // empties the active list.
    Engine::DestroyImmediate(danger.gameObject());
    EXPECT_EQ(panel.FindFollower(danger), nullptr);
    EXPECT_TRUE(panel.ActiveFollowers().empty());
}

TEST_F(OutOfViewPanelTest, AnOpponentsArrowHidesWhileItIsDeadAndATutorialsIgnoresItsObject) {
    OutOfViewPanel& panel = Panel();
    GameObject& wolfObject = Make("Wolf");
    wolfObject.transform().SetPosition({8.f, 0.f, 0.f});
    // The character shares the object with the marker and is added before it, and the marker takes
    // it as its OpponentCharacter without being told.
    auto& wolf = wolfObject.AddComponent<Game::Character>();
    auto& marker = wolfObject.AddComponent<OutOfViewOpponent>();
    OutOfViewTutorial& tutorial = Mark<OutOfViewTutorial>("Quest", {0.f, 0.f, 15.f});
    Step();
    EXPECT_EQ(FollowerOf(panel, marker).Display()->sizeDelta, Vector2(100.f, 100.f));  // the danger template
    EXPECT_EQ(marker.OpponentCharacter(), &wolf);
    // The damage is far more than the wolf survives. Its death hides the arrow, so the tutorial's
    // is the one still active.
    wolf.TakeDamage(Damage(1000.f, nullptr));
    EXPECT_FALSE(FollowerOf(panel, marker).IsEnable());
    EXPECT_EQ(panel.ActiveFollowers().size(), 1u);
    wolf.Respawn();
    EXPECT_TRUE(FollowerOf(panel, marker).IsEnable());
    EXPECT_EQ(panel.ActiveFollowers().size(), 2u);

    // The tutorial's arrow stays listed although its object is inactive, where the wolf of the
    // previous test lost its arrow.
    tutorial.gameObject().SetActive(false);
    EXPECT_EQ(panel.ActiveFollowers().size(), 2u);
}

TEST_F(OutOfViewPanelTest, WithoutBoundsOrWithoutAPanelNoArrowIsMade) {
    OutOfViewObject& early = Mark("Early", {8.f, 0.f, 0.f});
    Step();  // registered with no panel in the scene: nothing
    GameObject& go = Make("Bare");
    // The object has no RectTransform, so no bounds can be found. The error is there as soon as
    // the component is added.
    go.AddComponent<OutOfViewPanel>();
    EXPECT_TRUE(console().Contains(Engine::LogType::Error,
                                   "Unable to initialize OutOfViewPanel correctly (Missing panelBounds)"));
    EXPECT_EQ(OutOfViewPanel::Instance()->FindFollower(early), nullptr);
    Step();  // and the frame goes on without placing anything
}

TEST_F(OutOfViewPanelTest, TheOlderArrowsClampThemselvesAndFadeTowardsTheHerosNarrowBand) {
    OutOfViewPanel& panel = Panel();
    GameObject& arrowTemplate = GameObject::CreateTemplate("OldArrow");
    arrowTemplate.AddComponent<RectTransform>().sizeDelta = {100.f, 100.f};
    arrowTemplate.AddComponent<Engine::RawImage>();
    auto& follower = arrowTemplate.AddComponent<OutOfViewFollower>();
    GameObject& go = Make("OldArrows");
    go.SetActive(false);
    // The older system works without the panel's followers: it copies its own template for its
    // targets and borrows the panel just for its bounds.
    auto& targets = go.AddComponent<OutOfViewFollowerTargets>();
    targets.prefabOutOfViewFollowerDanger = &follower;
    targets.outOfViewFollowerBounds = panel.panelBounds;
    OutOfViewObject& ahead = Mark("Ahead", {8.f, 0.f, 8.f});
    hero->gameObject().AddComponent<PlayerCharacter>();
    go.SetActive(true);
    Step(2);
    OutOfViewFollower* arrow = targets.FollowerOf(ahead);
    ASSERT_NE(arrow, nullptr);
    auto& rect = *arrow->gameObject().GetComponent<RectTransform>();
    // This arrow is 100 x 100, so its limits are 450 and 950. The object projects to (800, 800): x
    // is held at 450, and 800 is within reach and stays.
    ExpectNear(Vector3(rect.anchoredPosition), {450.f, 800.f, 0.f}, 1e-3f);
    // Outside: ground point (4.5, 0, 8) is 3.5 from the target (m = 0.35), and z 8 lies 0.6 of the way from
    // the hero's z + 10 to z + 5.
    EXPECT_NEAR(arrow->gameObject().GetComponent<Engine::RawImage>()->color.a, 0.4f - 0.35f, 1e-4f);
    // Hide turns the arrow's object off but keeps the target registered; OnTargetDestroyed is what
    // ends the pairing.
    ahead.Hide();
    EXPECT_FALSE(arrow->gameObject().activeSelf());

    targets.OnTargetDestroyed(ahead);
    EXPECT_EQ(targets.FollowerOf(ahead), nullptr);
    // The second removal finds no entry and reports an error without stopping.
    targets.OnTargetDestroyed(ahead);
    EXPECT_TRUE(
        console().Contains(Engine::LogType::Error, "Trying to remove a non referenced out of view follower"));
}

}  // namespace
}  // namespace InterfaceTesting
