// Equipping into sockets, the switcher's picks, and projectiles meeting characters and walls on fixed steps.
#include <memory>
#include <string>
#include <vector>

#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Game/Characters/ArmorPainter.h"
#include "Game/Characters/EquipVolume.h"
#include "Game/Characters/Projectile.h"
#include "Tests/Game/Characters/CharacterWorld.h"

namespace CharacterTesting {
namespace {

// The hero with his equipment manager and two more sockets, "Head" and "Body". Items are made
// loose in the scene and reach him through the manager, the switcher or an equip volume.
class EquipmentTest : public CharacterWorld {
protected:
    void SetUp() override {
        CharacterWorld::SetUp();
        hero = &MakeHero();
        // The controller can decide to fight or harvest and so change what is in hand; switched
        // off, it leaves the equipment to the calls of the test.
        hero->Controller()->SetEnabled(false);
        manager = hero->EquipmentManager();
        GameObject& head = Make("Head", &hero->transform());
        GameObject& body = Make("Body", &hero->transform());
        // Appended behind the sockets MakeHero has set up, so index 0 stays the hand socket that
        // the first test looks at.
        manager->equipmentSockets.push_back({"Head", &head.transform()});
        manager->equipmentSockets.push_back({"Body", &body.transform()});
        Step();
    }

    // Makes an item on its own object without equipping it. The socket name is what the manager
    // looks up later, so a name without a socket shows only at Equip.
    template <class T>
    T& Item(const std::string& name, const std::string& socket) {
        GameObject& go = Make(name);
        auto& item = go.AddComponent<T>();
        item.socketName = socket;
        return item;
    }

    PlayerCharacter* hero = nullptr;
    EquipmentManager* manager = nullptr;
};

TEST_F(EquipmentTest, HeldItemsReplaceEachOtherWhileArmourPiecesStack) {
    // The sword is in hand before the listeners are added, so its own equipping is missing from
    // the events.
    MeleeWeapon& sword = GiveSword(*hero);
    std::vector<std::string> events;
    manager->OnUnequipped.Add([&](Equipment& e) { events.push_back("off " + e.gameObject().name()); });
    manager->OnEquipped.Add([&](Equipment& e) { events.push_back("on " + e.gameObject().name()); });
    auto& axe = Item<HarvestTool>("Axe", "Hand");
    manager->Equip(&axe);
    // The order matters as well: the old item is announced as off before the new one is on.
    EXPECT_EQ(events, (std::vector<std::string>{"off Sword", "on Axe"}));
    // An item taken off is not destroyed; its object is only put to sleep.
    EXPECT_FALSE(sword.gameObject().activeSelf());
    EXPECT_EQ(axe.transform().parent(), &manager->equipmentSockets[0].socket->transform());

    auto& helmet = Item<Armor>("Helmet", "Head");
    helmet.armorPiece = Armor::ArmorPiece::Helmet;
    helmet.defenseValue = 0.1f;
    auto& armor = Item<Armor>("Armor", "Body");
    armor.defenseValue = 0.2f;
    manager->Equip(&armor);
    manager->Equip(&helmet);
    // The two pieces sit in different sockets, so neither pushes the other off and their defence
    // adds up: 0.1 + 0.2 = 0.3.
    EXPECT_EQ(manager->GetAllEquipments<Armor>().size(), 2u);
    EXPECT_FLOAT_EQ(hero->DamageReduction(), 0.3f);
    // Armour leaves the held item alone: the axe is still in hand after both pieces.
    EXPECT_EQ(manager->CurrentHeld(), &axe);
}

// The hero has no "Finger" socket, so the ring is refused with two messages, one naming the item
// and one naming the socket too.
TEST_F(EquipmentTest, AMissingSocketLeavesTheItemOffWithBothErrors) {
    auto& ring = Item<Armor>("Ring", "Finger");
    manager->Equip(&ring);
    EXPECT_TRUE(console().Contains("There is no socket for the current equipment Ring"));
    EXPECT_TRUE(console().Contains("There is no socket Finger for the equipment Ring"));
    EXPECT_FALSE(manager->IsEquipped(ring));
}

TEST_F(EquipmentTest, TemplatesAreEquippedThroughOneKeptCopy) {
    // A template is no object of the scene, so the manager has to equip a copy. The copy keeps the
    // plain name "Shield".
    GameObject& templ = GameObject::CreateTemplate("Shield");
    templ.AddComponent<Armor>().socketName = "Body";
    manager->Equip(templ.GetComponent<Armor>());
    Armor* first = manager->GetEquipment<Armor>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "Shield");
    manager->Unequip(*first);
    manager->Equip(templ.GetComponent<Armor>());
    // The same address after taking it off and equipping the template again: the copy is kept and
    // reused, not made anew each time.
    EXPECT_EQ(manager->GetEquipment<Armor>(), first);
}

TEST_F(EquipmentTest, TheSwitcherMakesTheLastAddedWeaponTheFavouriteWithoutDuplicates) {
    EquipmentSwitcher& switcher = *hero->EquipmentSwitcher();
    MeleeWeapon& sword = GiveSword(*hero);
    auto& bow = Item<RangeWeapon>("Bow", "Hand");
    switcher.AddEquipment(&bow);
    // The sword is added after the bow and so becomes the favourite; with two weapons in the list,
    // neither is entered twice.
    switcher.AddEquipment(&sword);
    EXPECT_EQ(switcher.Weapons().size(), 2u);
    EXPECT_EQ(switcher.FavoriteWeapon(), &sword);
    int harvestTools = 0;
    switcher.OnHarvestToolAdded.Add([&](HarvestTool&) { ++harvestTools; });
    auto& axe = Item<HarvestTool>("Axe", "Hand");
    switcher.AddEquipment(&axe);
    switcher.AddEquipment(&axe);
    EXPECT_EQ(switcher.HarvestTools().size(), 1u);
    // The list takes the axe once but the event is raised for both adds, so a listener must cope
    // with being told of a tool it already knows.
    EXPECT_EQ(harvestTools, 2) << "raised for every add";
}

// Equip volumes hand their item to whoever walks in with an equipment manager, on every entry.
TEST_F(EquipmentTest, AnEquipVolumeHandsItsItemToEveryoneWhoWalksInWithAManager) {
    auto& axe = Item<HarvestTool>("Axe", "Hand");
    // The axe starts asleep, so its object being active later is a sign that somebody was given
    // it.
    axe.gameObject().SetActive(false);
    GameObject& volumeObject = Make("AxeVolume");
    volumeObject.transform().SetPosition({6.f, 0.f, 0.f});
    volumeObject.AddComponent<Engine::SphereCollider>().isTrigger = true;
    auto& volume = volumeObject.AddComponent<EquipVolume>();
    volume.InitializeEquipVolume(&axe);
    GameObject& crate = Make("Crate");  // no equipment manager: ignored
    crate.transform().SetPosition({6.f, 0.f, 0.4f});
    // The crate has a body and a collider and lies 0.4 from the volume's centre, so it does meet
    // the trigger; what it lacks is the manager.
    crate.AddComponent<Engine::Rigidbody>().isKinematic = true;
    crate.AddComponent<Engine::BoxCollider>();
    // Two frames hold one fixed step, which the new colliders need to join the physics world.
    Step(2);
    EXPECT_FALSE(axe.gameObject().activeSelf());

    hero->Teleport({6.f, 0.f, 0.f});
    Step(2);
    EXPECT_EQ(manager->CurrentHeld(), &axe);
    EXPECT_EQ(hero->EquipmentSwitcher()->HarvestTools(), (std::vector<HarvestTool*>{&axe}))
        << "the hero comes to own it too";

    // The hand is emptied first, so the axe can only be back through a second entry. The steps
    // after the teleport away let physics see him leave; without them he would never have been
    // outside.
    manager->UnequipCurrentHeld();
    hero->Teleport({0.f, 0.f, 0.f});
    Step(2);
    hero->Teleport({6.f, 0.f, 0.f});
    Step(2);
    EXPECT_EQ(manager->CurrentHeld(), &axe) << "the volume stays and acts on the next entry";
    // Being handed the axe a second time adds no second entry to the switcher.
    EXPECT_EQ(hero->EquipmentSwitcher()->HarvestTools().size(), 1u);
}

// The dummy gets a manager and a socket by hand but no switcher, so the volume must not rely on
// one. Here the volume is moved onto the character, not the character into the volume.
TEST_F(EquipmentTest, AnEquipVolumeDressesACharacterWithoutASwitcher) {
    GameObject& dummy = MakeCharacter("Dummy", {-6.f, 0.f, 0.f}).gameObject();
    GameObject& body = Make("Body", &dummy.transform());
    auto& dummyManager = dummy.AddComponent<EquipmentManager>();
    dummyManager.equipmentSockets.push_back({"Body", &body.transform()});
    auto& armor = Item<Armor>("Armor", "Body");
    GameObject& volumeObject = Make("ArmorVolume");
    volumeObject.AddComponent<Engine::SphereCollider>().isTrigger = true;
    volumeObject.AddComponent<EquipVolume>().InitializeEquipVolume(&armor);
    Step();
    volumeObject.transform().SetPosition({-6.f, 0.f, 0.f});
    Step(2);
    EXPECT_TRUE(dummyManager.IsEquipped(armor));
    // The hero has a "Body" socket too; the parent shows that the armour went to the dummy's.
    EXPECT_EQ(armor.transform().parent(), &body.transform());
}

// The armour painter: named material sets, the waking materials behind "Default", an error for an unknown
// name that leaves the mesh as it was.
class ArmorPainterTest : public CharacterWorld {
protected:
    // The fixture owns the materials. Each lives in its own allocation, so the returned pointer
    // stays valid while the vector grows.
    Engine::Material* NewMaterial(const std::string& name) {
        auto& material = *materials.emplace_back(std::make_unique<Engine::Material>());
        material.SetName(name);
        return &material;
    }
    // Lists the materials in slot order, with "-" for an empty slot, so a comparison checks their
    // number and order as well as their names.
    std::vector<std::string> Names(const Engine::Renderer& renderer) const {
        std::vector<std::string> names;
        for (const auto& material : renderer.sharedMaterials)
            names.push_back(material ? material->name() : "-");
        return names;
    }

    void SetUp() override {
        CharacterWorld::SetUp();
        GameObject& object = Make("Knight");
        // Built asleep so that the painter wakes only at the end, with its renderers and paints
        // filled in. Were the object active, the painter would wake on being added, before there
        // was anything to remember.
        object.SetActive(false);
        armorMesh = &Make("ArmorMesh", &object.transform()).AddComponent<Engine::MeshRenderer>();
        armorMesh->sharedMaterials = {NewMaterial("Iron"), NewMaterial("Leather")};
        helmetMesh = &Make("HelmetMesh", &object.transform()).AddComponent<Engine::MeshRenderer>();
        helmetMesh->sharedMaterials = {NewMaterial("Steel")};
        painter = &object.AddComponent<ArmorPainter>();
        painter->renderers = {{armorMesh, ArmorPainter::RendererIdentifier::Armor, {}},
                              {helmetMesh, ArmorPainter::RendererIdentifier::Helmet, {}}};
        // The sets differ in length, two materials against one, so painting can also change how
        // many materials a mesh has.
        painter->painters = {{"Gold", {NewMaterial("Gold"), NewMaterial("Silk")}},
                             {"Rust", {NewMaterial("Rust")}}};
        // Waking happens here: Iron and Leather on the armour and Steel on the helmet are what a
        // reset brings back.
        object.SetActive(true);
    }

    std::vector<std::unique_ptr<Engine::Material>> materials;
    Engine::MeshRenderer* armorMesh = nullptr;
    Engine::MeshRenderer* helmetMesh = nullptr;
    ArmorPainter* painter = nullptr;
};

TEST_F(ArmorPainterTest, PaintsByNameAndRestoresTheMaterialsItWokeWith) {
    using Id = ArmorPainter::RendererIdentifier;
    painter->PaintMesh(Id::Armor, "Gold");
    painter->PaintMesh(Id::Helmet, "Rust");
    EXPECT_EQ(Names(*armorMesh), (std::vector<std::string>{"Gold", "Silk"}));
    EXPECT_EQ(Names(*helmetMesh), (std::vector<std::string>{"Rust"}));
    painter->ResetMesh(Id::Armor);
    EXPECT_EQ(Names(*armorMesh), (std::vector<std::string>{"Iron", "Leather"}));
    EXPECT_EQ(Names(*helmetMesh), (std::vector<std::string>{"Rust"})) << "only the piece asked for";
    // Painted again after a reset, the armour still returns to Iron and Leather: neither painting
    // nor resetting replaces what was remembered on waking.
    painter->PaintMesh(Id::Armor, "Rust");
    painter->ResetAll();
    EXPECT_EQ(Names(*armorMesh), (std::vector<std::string>{"Iron", "Leather"}));
    EXPECT_EQ(Names(*helmetMesh), (std::vector<std::string>{"Steel"}));
    EXPECT_FALSE(console().Contains(Engine::LogType::Error, ""));
}

TEST_F(ArmorPainterTest, AnUnknownPaintOrPieceLeavesTheMeshAsItWas) {
    using Id = ArmorPainter::RendererIdentifier;
    // The helmet wears Gold before the unknown name is tried, so that "left as it was" can be told
    // from "reset", which would show Steel.
    painter->PaintMesh(Id::Helmet, "Gold");
    painter->PaintMesh(Id::Helmet, "Velvet");
    EXPECT_TRUE(console().Contains("Unable to paint the armor : Helmet with : Velvet"));
    EXPECT_EQ(Names(*helmetMesh), (std::vector<std::string>{"Gold", "Silk"}));

    // SetUp lists the helmet last, so this removes its entry and leaves the armour's.
    painter->renderers.pop_back();  // no helmet renderer any more: nothing to paint, nothing to say
    // The error about Velvet from above is still in the log and would fail the check below.
    console().Clear();
    painter->PaintMesh(Id::Helmet, "Velvet");
    EXPECT_FALSE(console().Contains(Engine::LogType::Error, ""));
}

// Projectiles.

class ProjectileTest : public CharacterWorld {
protected:
    // Sends a shot from the given point along the direction, which must not be zero since the
    // rotation is built from it. Gravity is off, so its path stays straight, and the values are
    // set before the first frame runs.
    Projectile& Shoot(Vector3 from, Vector3 direction, bool plant) {
        GameObject& go = Make("Arrow");
        go.transform().SetPositionAndRotation(from, Engine::Quaternion::LookRotation(direction));
        go.AddComponent<Engine::SphereCollider>().radius = 0.1f;
        auto& body = go.AddComponent<Engine::Rigidbody>();
        body.SetUseGravity(false);
        auto& projectile = go.AddComponent<Projectile>();
        projectile.speed = 20.f;
        projectile.plantProjectile = plant;
        projectile.SetProjectileDamage(4.f);
        return projectile;
    }

    void SetUp() override {
        CharacterWorld::SetUp();
        // The event belongs to the class, not to one shot, so this hears every projectile. The
        // health is read inside the callback, which shows whether the damage came before the
        // announcement; -1 means the test has no target.
        token = Projectile::OnProjectileCollide.Add([this](const Projectile::ProjectileResolution& r) {
            outcomes.push_back(r.collisionType);
            healthAtOutcome.push_back(target ? target->CurrentHealth() : -1.f);
        });
    }
    void TearDown() override {
        // The event outlives the fixture and the listener holds its address, so it has to go
        // before the fixture does, or the next test's shot would call into a dead object.
        Projectile::OnProjectileCollide.Remove(token);
        CharacterWorld::TearDown();
    }

    Game::Character* target = nullptr;
    std::vector<Projectile::CollisionType> outcomes;
    std::vector<float> healthAtOutcome;
    Engine::EventToken token;
};

TEST_F(ProjectileTest, AHitDamagesOnceBeforeTheOutcomeAndAnUnplantedShotIsGone) {
    target = &MakeCharacter("Target", {0.f, 0.f, 5.f});
    // A Ref turns false once its object is destroyed, so it can be asked after the shot is gone; a
    // plain pointer could not.
    Engine::Ref<Projectile> shot = Shoot({0.f, 1.f, 0.f}, {0.f, 0.f, 1.f}, false);
    // At speed 20 the shot could cover 12 units in this time, well past the target at 5.
    StepSeconds(0.6f);
    // A plain character is neither the hero nor an opponent walking the navigation mesh.
    EXPECT_EQ(outcomes, (std::vector<Projectile::CollisionType>{Projectile::CollisionType::Environment}));
    // One hit of 4 takes the character from 25 to 21; a second would leave 17.
    EXPECT_EQ(target->CurrentHealth(), 21.f);
    EXPECT_EQ(healthAtOutcome, (std::vector<float>{21.f}));
    EXPECT_FALSE(shot);
}

TEST_F(ProjectileTest, APlantedShotStaysKinematicOnWhatItHitThenGoesAfterTwoSeconds) {
    GameObject& wall = Make("Wall");
    wall.transform().SetPosition({0.f, 1.f, 4.f});
    wall.AddComponent<Engine::BoxCollider>();
    Engine::Ref<Projectile> shot = Shoot({0.f, 1.f, 0.f}, {0.f, 0.f, 1.f}, true);
    // The wall at z = 4 is reached within about 0.2 s, so the shot has been stuck for a moment
    // when it is checked.
    StepSeconds(0.4f);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(shot->Planted());
    // As a child of the wall, the shot moves along with whatever it hit.
    EXPECT_EQ(shot->transform().parent(), &wall.transform());
    EXPECT_TRUE(shot->GetComponent<Engine::Rigidbody>()->isKinematic);
    EXPECT_EQ(outcomes, (std::vector<Projectile::CollisionType>{Projectile::CollisionType::Environment}));
    const Vector3 stuck = shot->transform().position();
    // The two waits bracket the two seconds: at 1.9 s after the shot, some 1.7 s after the impact,
    // it is still there, and at 2.5 s it is gone.
    StepSeconds(1.5f);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(shot->transform().position() == stuck);
    StepSeconds(0.6f);
    EXPECT_FALSE(shot);
}

// The flight runs along the world's x axis on purpose. Turning about the world's right axis would
// leave the forward (1, 0, 0) unchanged, while the shot's own right axis lies along z and lowers
// the nose. Starting at height 50 leaves nothing to hit on the way.
TEST_F(ProjectileTest, TheNoseDipsAboutTheShotsOwnRightAxis) {
    Projectile& shot = Shoot({0.f, 50.f, 0.f}, {1.f, 0.f, 0.f}, false);
    shot.angularAcceleration = 10.f;
    StepSeconds(1.f);
    const Vector3 forward = shot.transform().forward();
    EXPECT_NEAR(forward.z, 0.f, 1e-4f) << "the turn stays in the vertical plane of the flight";
    // A forward y of -0.1 is a dip of almost 6 degrees, so a mere rounding error cannot pass.
    EXPECT_LT(forward.y, -0.1f);
}

}  // namespace
}  // namespace CharacterTesting
