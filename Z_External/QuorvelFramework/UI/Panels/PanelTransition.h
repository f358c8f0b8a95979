#pragma once
// One aspect of a panel's opening or closing (alpha, colour, position, scale, a slide, an animator).
// Started by the panel, it steps once per frame on the scaled clock until Execute says it is done.
#include <cstdint>
#include <utility>

#include <boost/describe/enum.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Z_External/QuorvelFramework/UI/TransitionUtils.h"

namespace Quorvel::UI {

class Panel;

class PanelTransition : public Engine::Behaviour {
public:
    enum class ETransitionType : int32_t { eOpen = 0, eClose = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(ETransitionType, eOpen, eClose)
    enum class ETransitionEnable : int32_t { eOpenOnly = 0, eCloseOnly = 1, eAll = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(ETransitionEnable, eOpenOnly, eCloseOnly, eAll)

    std::string transitionName = "New Transition";  // authored label
    ETransitionEnable enableTransition = ETransitionEnable::eAll;

    Panel* TargetPanel() const { return targetPanel.get(); }
    bool Executing() const { return executing; }
    bool ShouldExecute(ETransitionType type) const;
    void Initialize(ETransitionType type);
    void OnFinish(ETransitionType type) { OnFinished(type); }
    virtual float GetDuration(ETransitionType) const { return 0.f; }

    void Awake() override;
    void Update() override;

protected:
    PanelTransition() = default;

    virtual void OnFinished(ETransitionType) {}
    virtual void OnAwake() {}
    virtual void OnInitialize(ETransitionType) {}
    // Applies the state reached `time` seconds into the direction; false once it is done.
    virtual bool Execute(ETransitionType type, float time) = 0;

    // Progress of an eased transition: elapsed over duration in [0, 1]; a zero duration is done at once.
    static float Progress(float time, float duration) {
        if (duration <= 0.f) return 1.f;
        const float t = time / duration;
        return t < 0.f ? 0.f : (t > 1.f ? 1.f : t);
    }

    // The closed and opened values in the order a direction plays them: from, then to.
    template <class V>
    static std::pair<V, V> Ends(ETransitionType type, const V& closed, const V& opened) {
        return type == ETransitionType::eOpen ? std::pair<V, V>{closed, opened}
                                              : std::pair<V, V>{opened, closed};
    }
    // One eased step between the two values: applies the value reached at `time`; false once the end is
    // applied.
    template <class V, class Apply>
    static bool EaseStep(ETransitionType type, float time, float duration, const V& closed, const V& opened,
                         TransitionUtils::ELerpType lerpType, Apply&& apply) {
        const float t = Progress(time, duration);
        const auto [from, to] = Ends(type, closed, opened);
        apply(TransitionUtils::Lerp(from, to, t, lerpType));
        return t < 1.f;
    }

    float executingTime = 0.f;

private:
    Engine::Ref<Panel> targetPanel;
    bool executing = false;
    ETransitionType currentTransition = ETransitionType::eOpen;

    BOOST_DESCRIBE_CLASS(PanelTransition, (Engine::Behaviour), (transitionName, enableTransition), (), ())
};

}  // namespace Quorvel::UI
