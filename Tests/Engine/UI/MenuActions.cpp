/*
 * Registers the call-recording behaviour by name, with its base class.
 */
#include "Tests/Engine/UI/MenuActions.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(UITests::MenuActions, Engine::Behaviour, "Tests.UI.MenuActions")
