#pragma once
// What the hero carries besides his resources: keys that open biome doors and, in principle, pieces of
// equipment. Items are plain copyable records; an inventory keeps its own copy of each item it is given.
#include <memory>
#include <string>

#include <boost/describe.hpp>

#include "Engine/Core/Event.h"

class Inventory;
namespace Engine {
class GameObject;
}

class InventoryItem {
public:
    enum class ItemStackType { Unique = 0, Stackable = 1 };

    // Raised when the stack count changes.
    Engine::Event<> OnItemChanged;

    int stackCount = 1;

    virtual ~InventoryItem() = default;

    // A copy of the item's data; the copy belongs to no inventory and has no listeners.
    virtual std::unique_ptr<InventoryItem> Clone() const = 0;
    virtual bool UniqueEntry() const { return true; }
    virtual ItemStackType StackType() const = 0;
    virtual std::string ItemId() const { return "None"; }
    virtual std::string ItemIconId() const { return "None"; }
    virtual int Count() const { return StackType() == ItemStackType::Stackable ? stackCount : 1; }
    virtual bool Equals(const InventoryItem& other) const { return ItemId() == other.ItemId(); }

    // The inventory keeps at most one entry of items equal to this one.
    bool IsUnique() const { return StackType() == ItemStackType::Stackable || UniqueEntry(); }
    void AddToStack(int count);
    // The units taken; -1 on a unique item. A stack emptied inside an inventory leaves it.
    int RemoveFromStack(int count);
    std::unique_ptr<InventoryItem> CloneItem() const { return Clone(); }
    void LinkToInventory(Inventory* owner) { inventory = owner; }
    Inventory* GetInventory() const { return inventory; }
    // The item's registered class name ("ItemKey").
    std::string ClassName() const;

protected:
    InventoryItem() = default;
    // Data only: the holder and the listeners stay with the original.
    InventoryItem(const InventoryItem& other) : stackCount(other.stackCount) {}
    InventoryItem& operator=(const InventoryItem&) = delete;

private:
    Inventory* inventory = nullptr;

    BOOST_DESCRIBE_CLASS(InventoryItem, (), (stackCount), (), ())
};

// A biome key: it opens the door whose unlock name equals its id. Keys of one id are equal whatever their
// colour.
class ItemKey : public InventoryItem {
public:
    enum class KeyColor { Red = 0, Purple = 1, Green = 2, Yellow = 3, Blue = 4 };

    std::string keyId = "None";
    KeyColor keyType = KeyColor::Red;

    ItemKey() = default;
    ItemKey(const ItemKey&) = default;

    static std::unique_ptr<ItemKey> CreateItemKey(std::string keyId, KeyColor color);

    std::unique_ptr<InventoryItem> Clone() const override { return std::make_unique<ItemKey>(*this); }
    bool UniqueEntry() const override { return false; }
    ItemStackType StackType() const override { return ItemStackType::Unique; }
    std::string ItemId() const override { return keyId; }
    std::string ItemIconId() const override;
    bool Equals(const InventoryItem& other) const override;

    const std::string& KeyId() const { return keyId; }
    KeyColor KeyType() const { return keyType; }

    BOOST_DESCRIBE_CLASS(ItemKey, (InventoryItem), (keyId, keyType), (), ())
};
BOOST_DESCRIBE_ENUM(ItemKey::KeyColor, Red, Purple, Green, Yellow, Blue)

// A piece of equipment, kept as the resource path of its template so that a saved item still names the
// same template after a restart.
class ItemEquipment : public InventoryItem {
public:
    std::string prefabEquipment;  // the template's resource path; empty: none

    ItemEquipment() = default;
    ItemEquipment(const ItemEquipment&) = default;

    static std::unique_ptr<ItemEquipment> CreateItemEquipment(std::string templatePath);

    std::unique_ptr<InventoryItem> Clone() const override { return std::make_unique<ItemEquipment>(*this); }
    ItemStackType StackType() const override { return ItemStackType::Unique; }
    // The template's object name, "EquipNone" without template.
    std::string ItemId() const override;
    // Empty without template, else the class of the template's equipment component.
    std::string ItemIconId() const override;
    bool Equals(const InventoryItem& other) const override;

    // The template the path names; none when it does not resolve.
    Engine::GameObject* PrefabEquipment() const;

    BOOST_DESCRIBE_CLASS(ItemEquipment, (InventoryItem), (prefabEquipment), (), ())
};
