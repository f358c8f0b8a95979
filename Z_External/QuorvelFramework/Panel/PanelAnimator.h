#pragma once
// Holds the open and close animations of an animated panel. Playing them is not built: the operations
// that would play are empty and nothing raises the events.
#include <cstdint>
#include <functional>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Z_External/QuorvelFramework/Panel/PanelAnimation.h"

namespace Quorvel::Panel {

class PanelAnimator : public Engine::Behaviour {
public:
    enum class State : int32_t { Open = 0, Close = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(State, Open, Close)
    using AnimatorEvent = Engine::Event<>;

    AnimatorEvent OnStartOpen;
    AnimatorEvent OnStartClose;
    AnimatorEvent OnEndClose;
    AnimatorEvent OnEndOpen;

    // Authored. With one animation for both ways the close plays the open animation backwards.
    bool sameAnimationForOpenAndClose = true;
    Engine::Ref<PanelAnimation> openAnimation;
    Engine::Ref<PanelAnimation> closeAnimation;

    void SetAt(State, float) {}
    void Play(State) {}
    bool PlayInReverse(State state) const { return state == State::Close && sameAnimationForOpenAndClose; }
    PanelAnimation* GetAnimation(State state) const {
        return !sameAnimationForOpenAndClose && state == State::Close ? closeAnimation.get()
                                                                      : openAnimation.get();
    }
    // Waits one frame, then calls back.
    static Engine::Routine Coroutine_PlayAnimation(PanelAnimation* anim, bool reversed,
                                                   std::function<void()> Callback);

    BOOST_DESCRIBE_CLASS(PanelAnimator, (Engine::Behaviour),
                         (sameAnimationForOpenAndClose, openAnimation, closeAnimation), (), ())
};

}  // namespace Quorvel::Panel
