#pragma once
// One step of the tutorial: authored in the tutorial manager's list, started when it becomes the current
// step, asked each frame whether it is done, then finished. A step skipped because the saved progress is
// past it runs only the parts it forces. Steps share the hero's controller, the default gameplay camera
// (the object carrying the director) and the camera the tutorial last switched to, and they host their
// routines and look up components on the tutorial manager.
#include <string>
#include <utility>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Event.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Timeline/PlayableDirector.h"

class Director;
class PlayerController;
class TutorialManager;

class TutorialAction {
public:
    // What a skipped step still does (flags).
    enum class ForceAction : int { None = 0, Start = 1, Finish = 2, Apply = 4 };

    std::vector<Engine::Ref<Engine::GameObject>> enabledObjectsWhenBeginning;  // authored

    TutorialAction() = default;
    TutorialAction(const TutorialAction&) = default;
    TutorialAction& operator=(const TutorialAction&) = default;
    virtual ~TutorialAction() = default;

    virtual bool ShouldUpdate() const { return false; }
    virtual bool ShouldSave() const { return true; }
    virtual ForceAction ForceActionWhenSkipped() const { return ForceAction::None; }
    // Shows the objects the step begins with.
    virtual void Start();
    // Hides them again.
    virtual void Finish();
    virtual void Update() {}
    virtual bool IsDone() const = 0;
    virtual void Apply() {}
    virtual void RecieveEvent(const std::string& eventName) { static_cast<void>(eventName); }

    // The scene's hero controller, found on first use and kept while it exists.
    static PlayerController* CurrentPlayerController();
    // The object carrying the scene's director (found on first use, inactive ones included): the camera
    // the tutorial returns to.
    static Engine::GameObject* DefaultGameplayCamera();
    static Engine::GameObject* CurrentCamera() { return currentCamera.get(); }
    // Nothing for none or the current camera; otherwise the gameplay camera goes off and `newCamera` on.
    static void SwitchCamera(Engine::GameObject* newCamera);
    // Back to the gameplay camera, optionally placed where the camera the tutorial switched to stands.
    static void SwitchToDefaultCamera(bool copyCameraTransform);

    // Routines and look-ups go through the tutorial manager; without one the start gives no routine, the
    // stop does nothing and look-ups give none.
    static Engine::RoutineHandle StartManagerRoutine(Engine::Routine routine);
    static void StopManagerRoutine(Engine::RoutineHandle handle);
    template <class T>
    static T* GetManagerComponentInChildren();

protected:
    // False once the timeline has stopped or is gone.
    static bool IsPlaying(const Engine::Ref<Engine::PlayableDirector>& timeline) {
        return timeline && timeline->state() == Engine::PlayState::Playing;
    }
    // A tutorial analytics event for one stretch of the tutorial (nothing without an analytics manager).
    static void ReportStarted(const std::string& stepName);
    static void ReportCompleted(const std::string& stepName);
    // A step's handler on a scene or class-wide event lives no longer than the tutorial manager, which
    // owns the step.
    template <class E, class F>
    static Engine::EventToken Listen(E& event, F&& handler) {
        return event.Add(HandlerOwner(), std::forward<F>(handler));
    }
    template <class E>
    static void StopListening(E& event, Engine::EventToken& token) {
        if (token) event.Remove(token);
        token = {};
    }

private:
    static const Engine::Object* HandlerOwner();
    static TutorialManager* ValidManager();
    static Engine::GameObject* ManagerObject();
    static void SetObjectsActive(const std::vector<Engine::Ref<Engine::GameObject>>& objects, bool active);

    static inline Engine::Ref<PlayerController> playerController;
    static inline Engine::Ref<Director> defaultDirector;
    static inline Engine::Ref<Engine::GameObject> currentCamera;

    BOOST_DESCRIBE_CLASS(TutorialAction, (), (enabledObjectsWhenBeginning), (), ())
};
BOOST_DESCRIBE_ENUM(TutorialAction::ForceAction, None, Start, Finish, Apply)

constexpr bool HasFlag(TutorialAction::ForceAction flags, TutorialAction::ForceAction flag) {
    return (static_cast<int>(flags) & static_cast<int>(flag)) != 0;
}
constexpr TutorialAction::ForceAction operator|(TutorialAction::ForceAction a,
                                                TutorialAction::ForceAction b) {
    return static_cast<TutorialAction::ForceAction>(static_cast<int>(a) | static_cast<int>(b));
}

template <class T>
T* TutorialAction::GetManagerComponentInChildren() {
    Engine::GameObject* manager = ManagerObject();
    return manager ? manager->GetComponentInChildren<T>(true) : nullptr;
}
