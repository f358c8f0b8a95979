/*
 * Supplies the one definition of each event constant that the register, unregister and dispatch
 * calls take; giving both events numbered 1025 the same name would make them one event to the bus.
 */
#include "Game/World/LevelEvents.h"

namespace Vandrel {

const Events::GlobalEventStruct Events::LevelInitializationStart{1024, "Vandrel_LevelInitializationStart"};
const Events::GlobalEventStruct Events::LevelInitializationPreEnd{1025, "Vandrel_LevelInitializationPreEnd"};
const Events::GlobalEventStruct Events::LevelInitializationEnd{1026, "Vandrel_LevelInitializationEnd"};
const Events::GlobalEventStruct Events::LevelInitializationPostEnd{1025,
                                                                   "Vandrel_LevelInitializationPostEnd"};
const Events::GlobalEventStruct Events::LevelEnd{1027, "Vandrel_LevelEnd"};

}  // namespace Vandrel
