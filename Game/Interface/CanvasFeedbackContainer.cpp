/*
 * Moves a transform under the single feedback canvas and builds that canvas first when no valid
 * instance exists.
 */
#include "Game/Interface/CanvasFeedbackContainer.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/Canvas.h"

ENGINE_REGISTER_TYPE(CanvasFeedbackContainer, Engine::Behaviour, "CanvasFeedbackContainer")

void CanvasFeedbackContainer::AddFeedback(Engine::Transform& feedback) {
    if (!IsValid()) {
        Engine::GameObject& holder = Engine::GameObject::Create(kGeneratedName);
        holder.AddComponent<Engine::Canvas>().renderMode = Engine::RenderMode::WorldSpace;
        holder.AddComponent<CanvasFeedbackContainer>();
    }
    // Asked for again after the creation above; if there is still no instance, the feedback stays
    // under its present parent.
    if (CanvasFeedbackContainer* container = InstanceAs<CanvasFeedbackContainer>())
        feedback.SetParent(&container->transform(), true);
}
