/*
 * Drives equipment, inventory and construction code by hand from authored data. DebugAttachScript
 * runs a routine that picks the next tester, attaches a copy of its equipment to a socket, waits,
 * destroys the copy and repeats. InventoryDebug owns an inventory, hands it to the displays found
 * in Start, and changes it on key presses. ConstructionSiteDebug passes its data to the site on
 * the same object.
 */
#include "Game/Debug/Testers.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Input/Input.h"
#include "Engine/Math/Vector3.h"
#include "Game/City/ConstructionSite.h"
#include "Game/Interface/InventoryInterfaceDisplay.h"

ENGINE_REGISTER_TYPE(DebugAttachScript, Engine::Behaviour, "DebugAttachScript")
ENGINE_REGISTER_TYPE(DebugAttachScript::EquipmentTester, void, "DebugAttachScript.EquipmentTester")
ENGINE_REGISTER_TYPE(DebugAttachScript::Socket, void, "DebugAttachScript.Socket")
ENGINE_REGISTER_TYPE(InventoryDebug, Engine::Behaviour, "InventoryDebug")
ENGINE_REGISTER_TYPE(Dev::ConstructionSiteDebug, Engine::Behaviour, "Dev.ConstructionSiteDebug")

// ---- Equipment on sockets --------------------------------------------------------------------------------

int DebugAttachScript::NextIndex(const std::vector<EquipmentTester>& testers, int current) {
    const int count = static_cast<int>(testers.size());
    if (count == 0) return -1;
    // An index outside the list counts as 0, so the search then begins at 1.
    if (current < 0 || current >= count) current = 0;
    for (int step = 1; step <= count; ++step) {
        const int index = (current + step) % count;
        // With three testers, only index 0 enabled and current 1, step 1 tries 2 and step 2
        // returns 0. The last step always lands back on current, which is accepted even when
        // disabled.
        if (index == current || testers[index].enabled) return index;
    }
    return current;
}

void DebugAttachScript::Start() {
    StartRoutine(Cycle());
}

void DebugAttachScript::Attach(const Equipment& equipment) {
    Engine::Transform* socket = nullptr;
    for (const Socket& candidate : socketsAttachment)
        if (candidate.name == equipment.SocketName()) {
            socket = candidate.transform.get();
            break;
        }
    // Without a matching socket nothing is created and shown stays empty, but Cycle still waits
    // out the turn.
    if (!socket) return;
    Equipment& instance = Engine::Instantiate(equipment);
    Engine::Transform& piece = instance.transform();
    // These defaults put a piece without a handle at the socket's origin, unrotated.
    Engine::Vector3 handlePosition = Engine::Vector3::zero();
    Engine::Quaternion handleRotation = Engine::Quaternion::identity();
    if (const Engine::Transform* handle = instance.HandleSlot()) {
        handlePosition = handle->localPosition();
        handleRotation = handle->localRotation();
    }
    // Parenting comes first because the local position, rotation and scale set below are relative
    // to the parent.
    piece.SetParent(socket, true);
    piece.SetLocalPosition(socket->InverseTransformVector(handlePosition));
    piece.SetLocalRotation(handleRotation);
    piece.SetLocalScale(Engine::Vector3::one());
    shown = &instance.gameObject();
}

Engine::Routine DebugAttachScript::Cycle() {
    while (true) {
        // The search starts after currentIndex, so an authored 0 shows tester 1 first if it is
        // enabled. Only an empty list gives a negative result, and that ends the routine for good.
        const int next = NextIndex(prefabEquipments, currentIndex);
        if (next < 0) co_return;
        currentIndex = next;
        if (const Equipment* equipment = prefabEquipments[next].equipment.get()) Attach(*equipment);
        // The wait hands control back to the engine; without it this endless loop would never
        // yield.
        co_await Engine::Seconds{waitDuration};
        // The reference is empty when nothing was attached or the piece has already been destroyed
        // elsewhere.
        if (Engine::GameObject* piece = shown.get()) Engine::Destroy(piece);
        shown = nullptr;
    }
}

// ---- Inventory -------------------------------------------------------------------------------------------

void InventoryDebug::Start() {
    for (InventoryInterfaceDisplay* display : Engine::FindObjectsOfType<InventoryInterfaceDisplay>())
        display->DisplayInventory(&inventory);
}

void InventoryDebug::AddRandomItem() {
    if (items.empty()) return;
    // The upper bound is left out of the range, so three templates give index 0, 1 or 2. Picking
    // an empty slot makes the key press do nothing.
    const InventoryItem* item = items[Engine::Random::Range(0, static_cast<int>(items.size()))].get();
    if (!item) return;
    Engine::Console::Log("Adding item:" + item->ItemId(), this);
    inventory.AddItem(*item);
}

void InventoryDebug::ConsumeRandomItem() {
    const std::vector<InventoryItem*> held = inventory.Items();
    if (held.empty()) return;
    InventoryItem* item = held[Engine::Random::Range(0, static_cast<int>(held.size()))];
    // The id is logged before the removal, while the pointer still refers to a held item.
    Engine::Console::Log("Consuming item:" + item->ItemId(), this);
    if (item->StackType() == InventoryItem::ItemStackType::Stackable)
        item->RemoveFromStack(1);
    else
        inventory.RemoveItem(*item);
}

// The keys are tested independently and in this order, so pressing all three in one frame still
// ends with an empty inventory.
void InventoryDebug::Update() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::A)) AddRandomItem();
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Z)) ConsumeRandomItem();
    if (Engine::Input::GetKeyDown(Engine::KeyCode::C)) inventory.Clear();
}

// ---- Construction site -----------------------------------------------------------------------------------

namespace Dev {

void ConstructionSiteDebug::Start() {
    if (ConstructionSite* site = gameObject().GetComponent<ConstructionSite>()) site->Initialize(data);
}

}  // namespace Dev
