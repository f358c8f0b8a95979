/*
 * Registers both test types under the names data files use.
 */
#include "Tests/Engine/Data/DataTypes.h"

ENGINE_REGISTER_TYPE(DataTests::GameSettings, Engine::Object, "Tests.Data.GameSettings")
ENGINE_REGISTER_TYPE(DataTests::Door, Engine::Behaviour, "Tests.Data.Door")
