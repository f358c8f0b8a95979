/*
 * On waking, copies the authored threshold to the image on the same object, and does nothing when
 * there is no image there.
 */
#include "Game/Interface/PreciseRaycastImage.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/Image.h"

ENGINE_REGISTER_TYPE(PreciseRaycastImage, Engine::Behaviour, "PreciseRaycastImage")

void PreciseRaycastImage::Awake() {
    if (Engine::Image* image = gameObject().GetComponent<Engine::Image>())
        image->alphaHitTestMinimumThreshold = alphaThreshold;
}
