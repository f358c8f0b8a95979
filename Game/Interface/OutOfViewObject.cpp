/*
 * Ties a marker's lifetime to the panel: it registers on start, asks for its arrow to be shown or
 * hidden as it is enabled or disabled, and unregisters on destruction. The lifecycle methods are
 * final, so subclasses act through the hooks called at the end of each.
 */
#include "Game/Interface/OutOfViewObject.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/Interface/OutOfViewPanel.h"

ENGINE_REGISTER_TYPE(OutOfViewObject, Engine::Behaviour, "OutOfViewObject")
ENGINE_REGISTER_TYPE(OutOfViewOpponent, OutOfViewObject, "OutOfViewOpponent")
ENGINE_REGISTER_TYPE(OutOfViewTutorial, OutOfViewObject, "OutOfViewTutorial")

Engine::Vector3 OutOfViewObject::WorldPosition() const {
    return transform().position() + targetOffset;
}

void OutOfViewObject::Start() {
    OutOfViewPanel::RegisterObject(*this);
    OnStart();
}

void OutOfViewObject::OnEnable() {
    if (AutoHideShowWhenDisable()) OnRequestDisplay.Raise(*this);
    OnSetEnabled(true);
}

void OutOfViewObject::OnDisable() {
    if (AutoHideShowWhenDisable()) OnRequestHide.Raise(*this);
    OnSetEnabled(false);
}

void OutOfViewObject::OnDestroy() {
    OutOfViewPanel::UnregisterObject(*this);
    Destroyed();
}

void OutOfViewOpponent::OnStart() {
    opponentCharacter = gameObject().GetComponent<Game::Character>();
    // Without a character on the same object nothing is subscribed, and Destroyed makes the same
    // test before removing the handlers.
    if (!opponentCharacter) return;
    opponentCharacter->OnDeath.Add(this, &OutOfViewOpponent::ShouldHide);
    opponentCharacter->OnRespawn.Add(this, &OutOfViewOpponent::ShouldDisplay);
}

void OutOfViewOpponent::Destroyed() {
    if (!opponentCharacter) return;
    opponentCharacter->OnDeath.Remove(this, &OutOfViewOpponent::ShouldHide);
    opponentCharacter->OnRespawn.Remove(this, &OutOfViewOpponent::ShouldDisplay);
}
