/*
 * Implements stack counting and the identity of keys and equipment. Keys are compared by id,
 * equipment by template path, and the inventory relies on that to find equal entries. A stack that
 * runs empty takes itself out of its inventory, so removing units can end the item's life.
 */
#include "Game/City/InventoryItem.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

#include <boost/describe/enum_to_string.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Resources/Resources.h"
#include "Game/City/Inventory.h"

// These names are what ClassName returns, and so what Inventory::FindAllItemsByType matches.
ENGINE_REGISTER_TYPE(InventoryItem, void, "InventoryItem")
ENGINE_REGISTER_TYPE(ItemKey, InventoryItem, "ItemKey")
ENGINE_REGISTER_TYPE(ItemEquipment, InventoryItem, "ItemEquipment")

std::string InventoryItem::ClassName() const {
    // typeid on the dereferenced object gives its dynamic class, so a key reports "ItemKey" even
    // through a base pointer.
    const Engine::TypeInfo* type = Engine::TypeRegistry::Find(typeid(*this));
    return type ? type->name : Engine::TypeRegistry::Demangle(typeid(*this).name());
}

void InventoryItem::AddToStack(int count) {
    if (StackType() == ItemStackType::Unique) {
        Engine::Console::LogWarning("Unable to add object to stack " + ClassName() + " Is Unique");
        return;
    }
    stackCount += count;
    if (count != 0) OnItemChanged.Raise();
}

int InventoryItem::RemoveFromStack(int count) {
    if (StackType() == ItemStackType::Unique) {
        Engine::Console::LogWarning("Unable to remove objects from stack " + ClassName() + " Is Unique");
        return -1;
    }
    const int previous = stackCount;
    // Clamped at zero: taking 5 from a stack of 3 leaves 0 and returns 3.
    stackCount = std::max(0, previous - count);
    const int taken = previous - stackCount;
    // Held until its listeners have heard of the change, even once its inventory let it go.
    std::unique_ptr<InventoryItem> removed;
    // OnItemRemoved therefore comes before OnItemChanged. The item is destroyed when this function
    // returns, so a caller must not touch it after emptying a held stack.
    if (stackCount == 0 && inventory) removed = inventory->Take(*this);
    if (taken == 0) return 0;
    OnItemChanged.Raise();
    return taken;
}

std::unique_ptr<ItemKey> ItemKey::CreateItemKey(std::string keyId, KeyColor color) {
    auto key = std::make_unique<ItemKey>();
    key->keyId = std::move(keyId);
    key->keyType = color;
    return key;
}

std::string ItemKey::ItemIconId() const {
    // Gives "Key_Red" for Red, and "Key_Unknown" for a value outside the enum.
    return std::string("Key_") + boost::describe::enum_to_string(keyType, "Unknown");
}

bool ItemKey::Equals(const InventoryItem& other) const {
    const auto* key = dynamic_cast<const ItemKey*>(&other);
    return key && key->keyId == keyId;
}

std::unique_ptr<ItemEquipment> ItemEquipment::CreateItemEquipment(std::string templatePath) {
    auto item = std::make_unique<ItemEquipment>();
    item->prefabEquipment = std::move(templatePath);
    return item;
}

Engine::GameObject* ItemEquipment::PrefabEquipment() const {
    // An empty path means no template and is answered without asking the resource store.
    if (prefabEquipment.empty()) return nullptr;
    return Engine::Resources::Load<Engine::GameObject>(prefabEquipment);
}

std::string ItemEquipment::ItemId() const {
    const Engine::GameObject* equipment = PrefabEquipment();
    return equipment ? equipment->name() : "EquipNone";
}

std::string ItemEquipment::ItemIconId() const {
    const Engine::GameObject* equipment = PrefabEquipment();
    if (!equipment) return {};
    // The template's first registered behaviour is its equipment piece.
    std::vector<Engine::Behaviour*> behaviours;
    equipment->GetComponents(behaviours);
    for (const Engine::Behaviour* behaviour : behaviours)
        if (const Engine::TypeInfo* type = Engine::TypeRegistry::Find(typeid(*behaviour))) return type->name;
    return {};
}

bool ItemEquipment::Equals(const InventoryItem& other) const {
    // The exact class is required, which also makes the cast below valid. Comparing paths needs no
    // template to be loaded.
    if (typeid(other) != typeid(ItemEquipment)) return false;
    return static_cast<const ItemEquipment&>(other).prefabEquipment == prefabEquipment;
}
