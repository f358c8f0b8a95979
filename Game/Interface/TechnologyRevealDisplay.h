#pragma once
// The model of a newly built technology, shown by the technology reveal sequence: the site hands over the
// template before the sequence plays, and the sequence's signals put the model up and take it down.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"

class TechnologyRevealDisplay : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> revealObjectPrefab;

    Engine::GameObject* RevealObjectInstance() const { return revealObjectInstance.get(); }

    void SetRevealObjectPrefab(Engine::GameObject* revealTemplate) { revealObjectPrefab = revealTemplate; }
    void SpawnRevealDisplayPrefab();
    void DestroyRevealDisplayPrefab();

private:
    Engine::Ref<Engine::GameObject> revealObjectInstance;

    BOOST_DESCRIBE_CLASS(TechnologyRevealDisplay, (Engine::Behaviour),
                         (revealObjectPrefab, SpawnRevealDisplayPrefab, DestroyRevealDisplayPrefab), (), ())
};
