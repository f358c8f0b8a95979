/*
 * Start builds the whole chain once: it makes a texture, hands it to the raw image, then has a
 * camera on a new child object draw into it. The camera's pose and its kind of projection come
 * from the main camera or from the authored fields.
 */
#include "Game/Interface/RenderObjectToUI.h"

#include <algorithm>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(RenderObjectToUI, Engine::Behaviour, "RenderObjectToUI")

namespace {
// Width and height are clamped separately between 1 and this, so 0 becomes 1 and 5000 becomes
// 4096.
constexpr int kMaxTextureSize = 4096;
}  // namespace

void RenderObjectToUI::Start() {
    // An authored size stays within what a texture can hold.
    const int width = std::clamp(renderTextureSize.x, 1, kMaxTextureSize);
    const int height = std::clamp(renderTextureSize.y, 1, kMaxTextureSize);
    texture = std::make_unique<Engine::RenderTexture>(width, height, 1);
    if (Engine::RawImage* image = imageTarget.get()) image->texture = texture.get();
    Engine::GameObject& holder = Engine::GameObject::Create("Generated_Camera", &transform());
    Engine::Camera& view = holder.AddComponent<Engine::Camera>();
    view.targetTexture = texture.get();
    generatedCamera = &view;
    // When there is no main camera, the authored pose is used even if the main camera's was asked
    // for.
    if (const Engine::Camera* main = useMainCameraProperties ? Engine::Camera::main() : nullptr) {
        holder.transform().SetPosition(main->transform().position());
        holder.transform().SetRotation(main->transform().rotation());
        view.orthographic = main->orthographic;
        return;
    }
    holder.transform().SetPosition(cameraOffset);
    holder.transform().SetRotation(cameraRotation);
    view.orthographic = orthographicCamera;
}
