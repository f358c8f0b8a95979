/*
 * Registers the signal asset type with Object as its base.
 */
#include "Engine/Timeline/SignalAsset.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::SignalAsset, Engine::Object, "Engine.SignalAsset")
