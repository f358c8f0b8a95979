/*
 * Keeps the clock of a single transition. The panel calls Initialize to reset the time and raise
 * the executing flag; Update then adds each frame's time and lets Execute decide whether to go on.
 * The panel polls that flag to learn when its phase is over.
 */
#include "Z_External/QuorvelFramework/UI/Panels/PanelTransition.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Z_External/QuorvelFramework/Log.h"
#include "Z_External/QuorvelFramework/UI/Panels/Panel.h"

ENGINE_REGISTER_TYPE(Quorvel::UI::PanelTransition, Engine::Behaviour, "Quorvel.UI.PanelTransition")

namespace Quorvel::UI {

void PanelTransition::Awake() {
    targetPanel = gameObject().GetComponent<Panel>();
    if (!targetPanel) {
        Log::LogMsg(
            Log::MsgType::Error, "PanelTransition",
            "Unable to link the panel action to a panel (PanelTransition components need a Panel to be "
            "executed",
            &gameObject());
        return;
    }
    OnAwake();
}

bool PanelTransition::ShouldExecute(ETransitionType type) const {
    switch (enableTransition) {
        case ETransitionEnable::eAll:
            return true;
        case ETransitionEnable::eCloseOnly:
            return type == ETransitionType::eClose;
        case ETransitionEnable::eOpenOnly:
            return type == ETransitionType::eOpen;
    }
    return false;
}

void PanelTransition::Initialize(ETransitionType type) {
    // Clearing the flag also stops a run in the other direction, such as an opening cut short by a
    // close.
    if (!ShouldExecute(type)) {
        executing = false;
        return;
    }
    executingTime = 0.f;
    currentTransition = type;
    executing = true;
    OnInitialize(type);
}

void PanelTransition::Update() {
    if (!executing) return;
    // Added before Execute, so the first step already shows one frame of progress.
    executingTime += Engine::Time::deltaTime();
    executing = Execute(currentTransition, executingTime);
}

}  // namespace Quorvel::UI
