#include "Game/Interface/ScaleAnimation.h"

#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(ScaleAnimation, Engine::Behaviour, "ScaleAnimation")

void ScaleAnimation::ScaleUp() {
    Play(scaleUpCurve, scaleUpDuration, false);
}

void ScaleAnimation::Despawn() {
    Play(scaleDownCurve, scaleDownDuration, true);
}

// A new animation replaces the running one, so a marker taken down while it grows shrinks from where it is
// and is not grown back by the older routine.
void ScaleAnimation::Play(const Engine::AnimationCurve& curve, float duration, bool destroy) {
    if (scaling) StopRoutine(scaling);
    scaling = {};
    if (!gameObject().activeInHierarchy()) {
        SetScale(curve.Evaluate(1.f));
        if (destroy) Engine::Destroy(&gameObject());
        return;
    }
    scaling = StartRoutine(Scale(curve, duration, destroy));
}

Engine::Routine ScaleAnimation::Scale(const Engine::AnimationCurve& curve, float duration, bool destroy) {
    SetScale(curve.Evaluate(0.f));
    for (float elapsed = 0.f; elapsed < duration;) {
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::deltaTime();
        SetScale(curve.Evaluate(elapsed / duration));
    }
    SetScale(curve.Evaluate(1.f));
    scaling = {};
    if (destroy) Engine::Destroy(&gameObject());
}

void ScaleAnimation::SetScale(float scale) {
    for (const Engine::Ref<Engine::GameObject>& object : animatedObjects)
        if (object) object->transform().SetLocalScale({scale, scale, scale});
}
