#pragma once
// The hero's double in the cinematics: interchangeable body renderers (with or without armour), a helmet,
// and a ragdoll the sequences throw around.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Rendering/SkinnedMeshRenderer.h"
#include "Z_External/QuorvelFramework/Character/RiggedCharacter.h"

class CinematicsPlayerCharacter : public Engine::Behaviour {
public:
    enum class ArmorType { None = 0, Gold = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(ArmorType, None, Gold)

    // The push of the ragdoll thrown by a sequence: up and backwards.
    static constexpr Engine::Vector3 kRagdollImpulse{0.f, 12.5f, -30.f};

    struct BodyType {
        ArmorType type = ArmorType::None;
        Engine::Ref<Engine::SkinnedMeshRenderer> renderer;

        BOOST_DESCRIBE_STRUCT(BodyType, (), (type, renderer))
    };

    // Authored.
    std::vector<BodyType> bodyType;
    Engine::Ref<Engine::SkinnedMeshRenderer> helmetRenderer;

    Engine::SkinnedMeshRenderer* CurrentActive() const { return currentActive.get(); }

    void SetArmor(ArmorType type);
    void RemoveArmor() { SetArmor(ArmorType::None); }
    void SetHelmetEnabled(bool enabled);
    void SetRagdoll(bool ragdoll);
    // Only while in ragdoll: the hips go to `target`.
    void TeleportRagdoll(const Engine::Vector3& target);
    void TriggerRagdollWithForce();

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::SkinnedMeshRenderer> currentActive;
    Engine::Ref<Quorvel::Character::RiggedCharacter> riggedCharacter;

    BOOST_DESCRIBE_CLASS(CinematicsPlayerCharacter, (Engine::Behaviour),
                         (bodyType, helmetRenderer, RemoveArmor, TriggerRagdollWithForce), (), ())
};
