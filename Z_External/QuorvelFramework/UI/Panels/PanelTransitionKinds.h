/*
 * Each kind fills in the same three hooks of the base class. OnInitialize applies the starting
 * value at once, Execute eases towards the other end frame by frame, and OnFinished sets the
 * opened value. The panel finishes all its transitions together, so a kind that took no part in a
 * direction still has its opened value applied.
 */
#pragma once
// The eased transition kinds: each moves one aspect of the panel between its closed and opened value and
// leaves the opened value behind when the panel's transitions end, whatever the direction.
#include <vector>

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Z_External/QuorvelFramework/UI/Panels/PanelTransition.h"
#include "Z_External/QuorvelFramework/UI/TransitionUtils.h"

namespace Quorvel::UI {

using ELerpType = TransitionUtils::ELerpType;

// The alpha of each image, keeping its red, green and blue.
class PanelTransitionAlphaBlending : public PanelTransition {
public:
    // In seconds, the same for both directions; zero or less applies the end value on the first
    // step.
    float animationDuration = 1.f;
    // Empty entries are skipped.
    std::vector<Engine::Ref<Engine::Image>> images;
    ELerpType lerpType = ELerpType::eLinear;
    float closedAlpha = 0.f;
    float opennedAlpha = 1.f;

    // The direction is ignored, so Panel::GetTransitionTime counts this duration even for a
    // direction that enableTransition leaves out.
    float GetDuration(ETransitionType) const override { return animationDuration; }

protected:
    // Runs after a close too, just before Internal_Close switches the object off if
    // disableWhenClosed is set, so the images already hold the opened alpha when the object is
    // next activated.
    void OnFinished(ETransitionType) override { Apply(opennedAlpha); }
    // Applied before the first step, so no value from an earlier run shows through: closedAlpha
    // when opening, opennedAlpha when closing.
    void OnInitialize(ETransitionType type) override { Apply(Ends(type, closedAlpha, opennedAlpha).first); }
    bool Execute(ETransitionType type, float time) override;

private:
    void Apply(float alpha);

    BOOST_DESCRIBE_CLASS(PanelTransitionAlphaBlending, (PanelTransition),
                         (animationDuration, images, lerpType, closedAlpha, opennedAlpha), (), ())
};

// The whole colour of each image.
class PanelTransitionColor : public PanelTransition {
public:
    float animationDuration = 1.f;
    std::vector<Engine::Ref<Engine::Image>> images;
    ELerpType lerpType = ELerpType::eLinear;
    // With both colours left at white the images turn white and stay so throughout; at least one
    // has to be authored for a visible change.
    Engine::Color closedColor = Engine::Color::white();
    Engine::Color opennedColor = Engine::Color::white();

    float GetDuration(ETransitionType) const override { return animationDuration; }

protected:
    void OnFinished(ETransitionType) override { Apply(opennedColor); }
    void OnInitialize(ETransitionType type) override { Apply(Ends(type, closedColor, opennedColor).first); }
    bool Execute(ETransitionType type, float time) override;

private:
    void Apply(const Engine::Color& color);

    BOOST_DESCRIBE_CLASS(PanelTransitionColor, (PanelTransition),
                         (animationDuration, images, lerpType, closedColor, opennedColor), (), ())
};

// Base of the kinds that move a rect transform: the object's own unless one is authored.
class PanelTransitionRect : public PanelTransition {
public:
    // Left empty, it is filled with the object's own rect transform on first use.
    Engine::Ref<Engine::RectTransform> basedAffectedTransform;
    Engine::RectTransform* BasedAffectedTransform();

protected:
    // Execute is still pure virtual at this level, so the class can serve only as a base.
    PanelTransitionRect() = default;
    void SetPosition(Engine::Vector2 position);

    BOOST_DESCRIBE_CLASS(PanelTransitionRect, (PanelTransition), (basedAffectedTransform), (), ())
};

// Travels one straight line between two anchored positions, from closedPos to openPos when opening
// and back along it when closing.
class PanelTransitionPosition : public PanelTransitionRect {
public:
    float animationDuration = 1.f;
    ELerpType lerpType = ELerpType::eLinear;
    Engine::Vector2 openPos{0.f, 0.f};
    // Equal to openPos by default, which gives no movement until one of them is authored.
    Engine::Vector2 closedPos{0.f, 0.f};

    float GetDuration(ETransitionType) const override { return animationDuration; }

protected:
    void OnFinished(ETransitionType) override { SetPosition(openPos); }
    // A close that interrupts an opening begins at openPos, not at the point the opening had
    // reached.
    void OnInitialize(ETransitionType type) override { SetPosition(Ends(type, closedPos, openPos).first); }
    bool Execute(ETransitionType type, float time) override;

private:
    BOOST_DESCRIBE_CLASS(PanelTransitionPosition, (PanelTransitionRect),
                         (animationDuration, lerpType, openPos, closedPos), (), ())
};

// The local scale as (x, y, 0).
class PanelTransitionScale : public PanelTransitionRect {
public:
    float animationDuration = 1.f;
    ELerpType lerpType = ELerpType::eLinear;
    Engine::Vector2 closeScale{0.f, 0.f};
    // The finished scale in both directions; left at zero, the object stays scaled to nothing even
    // when opened.
    Engine::Vector2 openScale{0.f, 0.f};

    float GetDuration(ETransitionType) const override { return animationDuration; }

protected:
    void OnFinished(ETransitionType) override { SetScale(openScale); }
    // Applied at once, so an opening starts from closeScale whatever scale the object had before.
    void OnInitialize(ETransitionType type) override { SetScale(Ends(type, closeScale, openScale).first); }
    bool Execute(ETransitionType type, float time) override;

private:
    void SetScale(Engine::Vector2 scale);

    BOOST_DESCRIBE_CLASS(PanelTransitionScale, (PanelTransitionRect),
                         (animationDuration, lerpType, closeScale, openScale), (), ())
};

// Slides in from startPos to openPos, and out from openPos to endPos.
class PanelTransitionThreePosition : public PanelTransitionRect {
public:
    float animationOpenDuration = 1.f;
    float animationCloseDuration = 1.f;
    ELerpType openLerpType = ELerpType::eLinear;
    ELerpType closeLerpType = ELerpType::eLinear;
    // Used by the opening only.
    Engine::Vector2 startPos{0.f, 0.f};
    Engine::Vector2 openPos{0.f, 0.f};
    // Held only until the panel ends its closing phase, which may wait for longer transitions;
    // OnFinished then moves the object to openPos.
    Engine::Vector2 endPos{0.f, 0.f};

    // Execute divides by this same value, so the time reported to the panel matches the time the
    // slide takes.
    float GetDuration(ETransitionType type) const override {
        return type == ETransitionType::eOpen ? animationOpenDuration : animationCloseDuration;
    }

protected:
    void OnFinished(ETransitionType) override { SetPosition(openPos); }
    void OnInitialize(ETransitionType type) override {
        // Closing begins where opening ended, so both directions meet at openPos without a jump
        // once an opening has completed.
        SetPosition(type == ETransitionType::eOpen ? startPos : openPos);
    }
    bool Execute(ETransitionType type, float time) override;

    BOOST_DESCRIBE_CLASS(PanelTransitionThreePosition, (PanelTransitionRect),
                         (animationOpenDuration, animationCloseDuration, openLerpType, closeLerpType,
                          startPos, openPos, endPos),
                         (), ())
};

}  // namespace Quorvel::UI
