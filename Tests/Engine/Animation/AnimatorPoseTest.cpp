/*
 * Checks the pose an animator writes to bone transforms: the tests work out what curves, layer
 * weights, masks and blends should give at chosen times and compare that with the bones. The first
 * fixture builds a rig, three clips and a two-layer controller in code, and its tests either hand
 * the animator its time through EvaluateTo or let world frames run it. Weights, masks and triggers
 * are changed first and time is advanced afterwards, because the bones move when the animator
 * evaluates. The second fixture writes similar assets as JSON, loads them through Resources and
 * also checks what is reported about curves that cannot be used.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AvatarMask.h"
#include "Engine/Resources/Resources.h"
#include "Tests/Testing/World.h"

namespace Engine {
namespace {

// Bone paths start below the animator's own object, so "Stickman" is not part of them. SetUp must
// build the same chain of names, or the curves find no bone.
constexpr const char* kHips = "Armature/Hips";
constexpr const char* kHead = "Armature/Hips/Spine/Head";
constexpr const char* kArm = "Armature/Hips/Spine/LeftUpperArm";

// Takes both values first and the length last, while Linear wants time and value in pairs. Line(1,
// 1.2, 2) runs from 1 at 0 s to 1.2 at 2 s.
AnimationCurve Line(float from, float to, float length) {
    return AnimationCurve::Linear(0.f, from, length, to);
}

// A single key makes the curve constant, so the expected value is the same at whatever time the
// clip is sampled.
AnimationCurve Hold(float value) {
    return AnimationCurve({Keyframe(0.f, value)});
}

// Time within the current loop, for times from 0 up: 3.75 s in a 2 s clip gives 1.75.
float Frac(float t, float length) {
    return std::fmod(t, length);
}

// A stick figure whose animator maps hips, head and left arm as humanoid bones. Walk (2 s, looping) moves
// the hips up and turns them, and nods the head; Wave (1 s, looping) lowers the hips, tilts the head back
// and raises the left arm; Stand (1 s) holds the hips low and animates nothing else.
class AnimatorPoseTest : public Testing::World {
protected:
    void SetUp() override {
        World::SetUp();
        walk = Clip("Walk", 2.f);
        // Over 2 s these rise by 0.1 units, 45 degrees and 20 degrees per second, the factors the
        // tests multiply Walk's time by.
        walk->CurvesOf(kHips).positionY = Line(1.f, 1.2f, 2.f);
        walk->CurvesOf(kHips).rotationY = Line(0.f, 90.f, 2.f);
        walk->CurvesOf(kHead).rotationX = Line(0.f, 40.f, 2.f);
        wave = Clip("Wave", 1.f);
        wave->CurvesOf(kHips).positionY = Hold(0.5f);
        wave->CurvesOf(kHead).rotationX = Hold(80.f);
        wave->CurvesOf(kArm).rotationZ = Line(0.f, -90.f, 1.f);
        stand = Clip("Stand", 1.f);
        stand->CurvesOf(kHips).positionY = Hold(0.9f);

        controller = std::make_unique<AnimatorController>("Stickman");
        controller->AddParameter("Stop", AnimatorControllerParameterType::Trigger);
        auto& base = controller->AddLayer("Base Layer");
        base.states = {StateOf("Walk", walk), StateOf("Stand", stand)};
        AnimatorStateTransition stop;
        stop.destinationState = "Stand";
        stop.conditions.push_back({AnimatorConditionMode::If, "Stop", 0.f});
        stop.duration = 0.5f;
        base.states[0].transitions.push_back(stop);
        // At weight 0.5 a bone ends halfway between the base layer's result and Wave's, which is
        // where the divisions by two in the tests come from.
        controller->AddLayer("Upper Body Override", 0.5f).states = {StateOf("Wave", wave)};

        GameObject& rig = Make("Stickman");
        GameObject& armature = Make("Armature", &rig.transform());
        hips = &Make("Hips", &armature.transform()).transform();
        hips->SetLocalPosition({0, 1, 0});
        spine = &Make("Spine", hips).transform();
        spine->SetLocalPosition({0, 0.3f, 0});
        // A rest rotation other than identity, so that an animator resetting bones no clip
        // animates would be noticed on the spine.
        spine->SetLocalRotation(Quaternion::Euler(5, 0, 0));
        head = &Make("Head", spine).transform();
        head->SetLocalPosition({0, 0.3f, 0});
        arm = &Make("LeftUpperArm", spine).transform();
        arm->SetLocalPosition({-0.25f, 0.15f, 0});
        animator = &rig.AddComponent<Animator>();
        animator->humanBones = {{"Hips", 0}, {"Head", 10}, {"LeftUpperArm", 13}};
        animator->controller = controller.get();
    }

    // The fixture owns the clip and hands out a plain pointer. It stays valid as more clips are
    // added, because the vector moves the unique_ptrs and not the clips.
    AnimationClip* Clip(std::string name, float length) {
        clips.push_back(std::make_unique<AnimationClip>(std::move(name), length, true));
        return clips.back().get();
    }
    static AnimatorState StateOf(std::string name, AnimationClip* clip) {
        AnimatorState s;
        s.name = std::move(name);
        s.clip = clip;
        s.loop = true;
        return s;
    }
    // Makes a fresh mask on every call and keeps the earlier ones alive, so a layer can point at
    // its mask until the test ends.
    AvatarMask& Mask() {
        masks.push_back(std::make_unique<AvatarMask>("Mask"));
        return *masks.back();
    }
    // Runs the animator by hand to `seconds` of its time.
    void EvaluateTo(float seconds) {
        // Evaluate takes a time step, not a position, so the time already spent is subtracted:
        // going to 0.25 and then 0.5 evaluates 0.25 twice. Times must not go backwards within one
        // run.
        animator->Evaluate(seconds - evaluated);
        evaluated = seconds;
    }

    // Judges by the angle between the two rotations, since different Euler triples can describe
    // the same rotation. The Euler angles serve the failure message alone.
    static void ExpectRotation(const Transform& bone, const Quaternion& expected, const std::string& what) {
        EXPECT_LT(Quaternion::Angle(bone.localRotation(), expected), 0.05f)
            << what << ": " << bone.localEulerAngles().x << " " << bone.localEulerAngles().y << " "
            << bone.localEulerAngles().z;
    }
    static void ExpectPosition(const Transform& bone, const Vector3& expected, const std::string& what) {
        EXPECT_LT(Vector3::Distance(bone.localPosition(), expected), 1e-4f)
            << what << ": y " << bone.localPosition().y << " against " << expected.y;
    }

    // Clips and masks are declared before the controller, so they are destroyed after it and its
    // pointers to them never outlive their targets.
    std::vector<std::unique_ptr<AnimationClip>> clips;
    std::vector<std::unique_ptr<AvatarMask>> masks;
    std::unique_ptr<AnimatorController> controller;
    AnimationClip* walk = nullptr;
    AnimationClip* wave = nullptr;
    AnimationClip* stand = nullptr;
    Transform* hips = nullptr;
    Transform* spine = nullptr;
    Transform* head = nullptr;
    Transform* arm = nullptr;
    Animator* animator = nullptr;
    // Animator time reached through EvaluateTo. It must go back to 0 whenever the animator is
    // rebound, and frames run by Step do not count into it.
    float evaluated = 0.f;
};

TEST_F(AnimatorPoseTest, TwoLayersPoseTheBonesAtGivenTimesWithinTheOverrideMask) {
    AvatarMask& upperBody = Mask();
    // The hips belong to the Body region, while the head and the left arm have regions of their
    // own and stay under the override.
    upperBody.SetHumanoidBodyPartActive(AvatarMaskBodyPart::Body, false);
    controller->layers[1].avatarMask = &upperBody;
    // The times cover the first pass and later loops of both clips. At 1 s Wave has just wrapped
    // to its start, so the arm is expected back at its rest rotation.
    for (float t : {0.25f, 0.5f, 1.f, 1.5f, 2.5f, 3.75f}) {
        EvaluateTo(t);
        const std::string what = "at " + std::to_string(t) + " s";
        // The two clips wrap separately: at 3.75 s Walk is at 1.75 s and Wave at 0.75 s.
        const float w = Frac(t, 2.f);  // Walk's time
        const float v = Frac(t, 1.f);  // Wave's time
        // Hips: Body is masked out of the override, so Walk alone.
        ExpectPosition(*hips, {0, 1.f + 0.1f * w, 0}, what + " hips");
        ExpectRotation(*hips, Quaternion::Euler(0, 45.f * w, 0), what + " hips");
        // Head: halfway from Walk's nod to Wave's tilt.
        ExpectRotation(*head, Quaternion::Euler((20.f * w + 80.f) / 2.f, 0, 0), what + " head");
        ExpectPosition(*head, {0, 0.3f, 0}, what + " head keeps its position: no clip moves it");
        // Arm: only Wave moves it, so halfway from its rest pose.
        ExpectRotation(*arm, Quaternion::Euler(0, 0, -45.f * v), what + " arm");
    }
    ExpectRotation(*spine, Quaternion::Euler(5, 0, 0), "spine: no clip animates it");

    // With full weight Wave's 80 degrees replace Walk's nod entirely, but the mask still holds for
    // the hips. At 4.25 s Walk is 0.25 s into its third pass, giving 1 + 0.1 * 0.25 = 1.025.
    animator->SetLayerWeight(1, 1.f);
    EvaluateTo(4.25f);
    ExpectRotation(*head, Quaternion::Euler(80, 0, 0), "head under a full override");
    ExpectPosition(*hips, {0, 1.025f, 0}, "hips still Walk's under a full override");
}

TEST_F(AnimatorPoseTest, MasksChooseTheBonesAnOverrideLayerMoves) {
    // The flags say which bones should follow Wave. A bone whose flag is false must show what it
    // has without the override: Walk's value, or the rest pose for the arm.
    struct Case {
        const char* what;
        std::vector<AvatarMaskBodyPart> partsOff;
        std::vector<std::pair<std::string, bool>> paths;
        bool hipsOverridden, headOverridden, armOverridden;
    };
    // The rows spell out the mask rules. Without listed paths the body regions decide alone; once
    // a path is listed, unlisted bones are out; and a bone must pass both tests, so an active path
    // cannot bring back a region that is off.
    const std::vector<Case> cases = {
        {"no mask", {}, {}, true, true, true},
        {"body off", {AvatarMaskBodyPart::Body}, {}, false, true, true},
        {"head and left arm off",
         {AvatarMaskBodyPart::Head, AvatarMaskBodyPart::LeftArm},
         {},
         true,
         false,
         false},
        {"the right arm off touches none of them", {AvatarMaskBodyPart::RightArm}, {}, true, true, true},
        {"listed paths: the head in, the hips out, the arm unlisted",
         {},
         {{kHead, true}, {kHips, false}},
         false,
         true,
         false},
        {"a listed path inside a region that is off",
         {AvatarMaskBodyPart::Head},
         {{kHead, true}},
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        // The row with neither regions nor paths leaves the pointer null, which stands for a layer
        // that moves everything its clips animate.
        AvatarMask* mask = nullptr;
        if (!c.partsOff.empty() || !c.paths.empty()) {
            mask = &Mask();
            for (AvatarMaskBodyPart part : c.partsOff) mask->SetHumanoidBodyPartActive(part, false);
            for (const auto& [path, active] : c.paths) mask->AddTransformPath(path, active);
        }
        controller->layers[1].avatarMask = mask;
        // Full weight makes the outcome either one layer or the other, with no mixture to work
        // out. The default is set before the rebind because that is when it becomes the layer's
        // weight.
        controller->layers[1].defaultWeight = 1.f;
        animator->SetRuntimeAnimatorController(controller.get());  // binds the edited controller
        // Rebinding starts the states over. Without this reset the second row would evaluate 0.5 -
        // 0.5 = 0 seconds and compare the pose at time 0.
        evaluated = 0.f;
        EvaluateTo(0.5f);
        // At 0.5 s Walk has the hips at 1 + 0.1 * 0.5 = 1.05 and the head at 10 degrees, while
        // Wave holds 0.5 and 80.
        ExpectPosition(*hips, {0, c.hipsOverridden ? 0.5f : 1.05f, 0}, std::string(c.what) + ": hips");
        ExpectRotation(*head, Quaternion::Euler(c.headOverridden ? 80.f : 10.f, 0, 0),
                       std::string(c.what) + ": head");
        // The second row leaves the arm at -45 degrees, yet the third expects identity. So a
        // rebind must not take the last pose for the rest pose.
        ExpectRotation(*arm, c.armOverridden ? Quaternion::Euler(0, 0, -45.f) : Quaternion::identity(),
                       std::string(c.what) + ": arm");
    }
}

TEST_F(AnimatorPoseTest, ATransitionMixesItsStatesAndARestPoseFillsInWhatOneLeavesOut) {
    // Silences Wave, so that the base layer's blend is seen by itself.
    animator->SetLayerWeight(1, 0.f);
    EvaluateTo(0.5f);
    animator->SetTrigger("Stop");
    // The blend starts at 0.5 s and lasts 0.5 s, so its share is (at - 0.5) / 0.5: 0.625 s gives
    // 0.25.
    struct Step {
        float at;  // animator time
        float blend;
    };
    for (Step s :
         {Step{0.625f, 0.25f}, Step{0.75f, 0.5f}, Step{0.875f, 0.75f}, Step{1.f, 1.f}, Step{1.5f, 1.f}}) {
        EvaluateTo(s.at);
        const std::string what = "at " + std::to_string(s.at) + " s";
        // Walk keeps playing while it fades. At 0.75 s it has the hips at 1.075, and half of that
        // plus half of Stand's 0.9 makes 0.9875.
        const float walkAt = std::min(s.at, 1.f);  // Walk stops with the blend's end
        ExpectPosition(*hips, {0, (1.f + 0.1f * walkAt) * (1.f - s.blend) + 0.9f * s.blend, 0},
                       what + " hips");
        // Stand leaves the head and the hips' turn to the rest pose.
        ExpectRotation(
            *head, Quaternion::Slerp(Quaternion::Euler(20.f * walkAt, 0, 0), Quaternion::identity(), s.blend),
            what + " head");
        // At 0.75 s Walk's turn is 33.75 degrees, and halfway to the rest pose leaves 16.875.
        ExpectRotation(
            *hips, Quaternion::Slerp(Quaternion::Euler(0, 45.f * walkAt, 0), Quaternion::identity(), s.blend),
            what + " hips");
        EXPECT_EQ(animator->IsInTransition(0), s.blend < 1.f) << what;
    }
}

TEST_F(AnimatorPoseTest, ADisabledAnimatorLeavesTheBonesAlone) {
    animator->SetLayerWeight(1, 0.f);
    // Frames drive the animator here instead of Evaluate, because being disabled matters to the
    // frame update.
    Step(30, 1.f / 60.f);  // half a second of frames
    ExpectPosition(*hips, {0, 1.05f, 0}, "posed by the frames");
    ExpectRotation(*head, Quaternion::Euler(10, 0, 0), "head");

    animator->SetEnabled(false);
    // Values no clip produces, so that a single write by the disabled animator would show.
    hips->SetLocalPosition({3, 3, 3});
    head->SetLocalRotation(Quaternion::Euler(0, 0, 33));
    Step(30, 1.f / 60.f);
    EXPECT_EQ(hips->localPosition(), (Vector3{3, 3, 3}));
    ExpectRotation(*head, Quaternion::Euler(0, 0, 33), "head held by the disabled animator");

    animator->SetEnabled(true);
    Step(1, 1.f / 60.f);
    // The time stood at 0.5 s while disabled, so one frame later the hips are at about 1.0517. Had
    // the disabled half second counted, they would be near 1.1017.
    ExpectPosition(*hips, {0, 1.f + 0.1f * (0.5f + 1.f / 60.f), 0}, "posed again, from where its time stood");
    ExpectRotation(*spine, Quaternion::Euler(5, 0, 0), "spine: never written");
}

// Gives each test an assets folder of its own to write JSON into and load from.
class AnimatorPoseDataTest : public Testing::World {
protected:
    void SetUp() override {
        World::SetUp();
        root = dataFolder() / "assets";
        Resources::SetAssetsRoot(root);
    }
    // Resources is reached through static calls, so loaded assets and the root would carry over
    // into the next test. The world goes last, mirroring SetUp.
    void TearDown() override {
        Resources::UnloadAll();
        Resources::SetAssetsRoot({});
        World::TearDown();
    }
    // Takes the same path that Load is given: "Animations/Nod" becomes
    // Resources/Animations/Nod.json under the root. The stream is a temporary, so the file is
    // closed and complete when the statement ends.
    void Write(const std::string& path, const std::string& text) {
        auto file = root / "Resources" / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    std::filesystem::path root;
};

TEST_F(AnimatorPoseDataTest, ClipsAuthoredInDataPoseTheBonesAndBrokenCurvesAreReported) {
    // The head's tangents equal the slope of 30 per second, which makes its curve a straight line.
    // The neck's keys are out of time order, and no bone called Tail exists in the figure built
    // below.
    Write("Animations/Nod", R"({"type": "Engine.AnimationClip", "name": "Nod", "fields": {
        "length": 1, "loop": true,
        "boneCurves": [
          {"path": "Neck/Head",
           "rotationX": {"keys": [{"time": 0, "value": 0, "inTangent": 30, "outTangent": 30},
                                  {"time": 1, "value": 30, "inTangent": 30, "outTangent": 30}]},
           "positionY": {"keys": [{"time": 0, "value": 0.25}]}},
          {"path": "Neck",
           "positionX": {"keys": [{"time": 1, "value": 2}, {"time": 0, "value": 1}]}},
          {"path": "Tail", "rotationZ": {"keys": [{"time": 0, "value": 10}]}}
        ]}})");
    Write("Animations/Mask", R"({"type": "Engine.AvatarMask", "name": "Mask", "fields": {
        "humanoidBodyParts": [true, true, true, true, true, true, true, true, true, true, true, true, true],
        "transforms": [{"path": "Neck/Head", "active": true}]}})");
    Write("Animations/Nodding", R"({"type": "Engine.AnimatorController", "name": "Nodding", "fields": {
        "layers": [{"name": "Base Layer", "states": [{"name": "Nod", "loop": true, "clip": {"asset": "Animations/Nod"}}],
                    "avatarMask": {"asset": "Animations/Mask"}}]}})");
    auto* nodding = Resources::Load<AnimatorController>("Animations/Nodding");
    ASSERT_NE(nodding, nullptr);
    ASSERT_EQ(nodding->animationClips().size(), 1u);
    // Loading keeps the three sets of curves, the disordered one included. That the neck's set is
    // left out shows later, in the pose and the console.
    EXPECT_EQ(nodding->animationClips()[0]->boneCurves.size(), 3u);
    ASSERT_NE(nodding->layers[0].avatarMask.get(), nullptr);

    GameObject& figure = Make("Figure");
    Transform& neck = Make("Neck", &figure.transform()).transform();
    // Neither key of the neck's curve has the value 7, so any write from it would show.
    neck.SetLocalPosition({7, 0, 0});
    Transform& head = Make("Head", &neck).transform();
    Animator& animator = figure.AddComponent<Animator>();
    animator.SetRuntimeAnimatorController(nodding);
    // A quarter second at 30 degrees per second puts the head at 7.5 degrees.
    Step(1, 0.25f);
    EXPECT_LT(Quaternion::Angle(head.localRotation(), Quaternion::Euler(7.5f, 0, 0)), 0.05f);
    EXPECT_FLOAT_EQ(head.localPosition().y, 0.25f);
    EXPECT_EQ(neck.localPosition(), (Vector3{7, 0, 0})) << "its curves are left out";
    EXPECT_TRUE(console().Contains(LogType::Error, "'Nod'"));
    EXPECT_TRUE(console().Contains(LogType::Error, "'Neck'"));
    EXPECT_TRUE(console().Contains(LogType::Warning, "'Tail'")) << "no such bone below the animator";
    const int reports = console().Count(LogType::Error) + console().Count(LogType::Warning);
    // Ten more steps reach 2.75 s, which is 0.75 s into the third loop, hence 22.5 degrees. The
    // count taken before them shows that reports do not repeat with each frame.
    Step(10, 0.25f);
    EXPECT_EQ(console().Count(LogType::Error) + console().Count(LogType::Warning), reports)
        << "reported once";
    EXPECT_LT(Quaternion::Angle(head.localRotation(), Quaternion::Euler(22.5f, 0, 0)), 0.05f) << "looped";
}

}  // namespace
}  // namespace Engine
