#pragma once
// A list of items in order of arrival with the rules for stacking and unique entries, events for
// displays, and a save form. Items are owned by the inventory that holds their copy.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Event.h"
#include "Game/City/InventoryItem.h"

class Inventory;

// The saved form of an inventory: every item with its class and fields. Reading only ever creates the item
// classes of the game; an entry of any other class is refused with a logged error naming it.
class InventorySaveData {
public:
    std::vector<std::unique_ptr<InventoryItem>> items;

    InventorySaveData() = default;
    explicit InventorySaveData(const Inventory& inventory);
    InventorySaveData(const InventorySaveData& other);
    InventorySaveData& operator=(const InventorySaveData& other);
    InventorySaveData(InventorySaveData&&) = default;
    InventorySaveData& operator=(InventorySaveData&&) = default;

    std::vector<const InventoryItem*> Items() const;
    // Some saved item equals `check`.
    bool HaveItem(const InventoryItem& check) const;

    BOOST_DESCRIBE_CLASS(InventorySaveData, (), (items), (), ())
};

class Inventory {
public:
    Engine::Event<InventoryItem&> OnItemAdded;
    Engine::Event<InventoryItem&> OnItemRemoved;
    Engine::Event<> OnInventoryRefreshed;

    Inventory() = default;
    Inventory(const Inventory&) = delete;
    Inventory& operator=(const Inventory&) = delete;

    // Stacks onto an equal stackable entry, refuses a second equal unique entry, else appends a copy.
    void AddItem(const InventoryItem& newItem);
    // Removes the first entry equal to `remove`; nothing when there is none.
    void RemoveItem(const InventoryItem& remove);
    void Clear();
    // Only into an empty inventory: appends copies of the saved items as they are.
    void Load(const InventorySaveData& data);
    // Into an inventory that may already hold items: appends copies of the saved items that no entry
    // equals, then raises OnInventoryRefreshed.
    void LoadMissing(const InventorySaveData& data);
    InventorySaveData GenerateSaveData() const { return InventorySaveData(*this); }

    std::vector<InventoryItem*> Items() const;
    int ItemCount() const { return static_cast<int>(items.size()); }

    InventoryItem* FindItemById(const std::string& id) const;
    InventoryItem* FindItem(const std::function<bool(const InventoryItem&)>& predicate) const;
    std::vector<InventoryItem*> FindItems(const std::function<bool(const InventoryItem&)>& predicate) const;
    // The items whose exact class is registered under `typeName`.
    std::vector<InventoryItem*> FindAllItemsByType(const std::string& typeName) const;

    // Of class T or derived from it.
    template <class T>
    T* FindItem(const std::function<bool(const T&)>& predicate) const {
        for (const auto& item : items)
            if (auto* typed = dynamic_cast<T*>(item.get()); typed && predicate(*typed)) return typed;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindItems(const std::function<bool(const T&)>& predicate) const {
        std::vector<T*> found;
        for (const auto& item : items)
            if (auto* typed = dynamic_cast<T*>(item.get()); typed && predicate(*typed))
                found.push_back(typed);
        return found;
    }
    template <class T>
    std::vector<T*> FindAllItemsByType() const {
        return FindItems<T>([](const T&) { return true; });
    }

private:
    friend class InventoryItem;
    InventoryItem* FindEqual(const InventoryItem& item) const;
    // Takes `item` itself out of the list (raising OnItemRemoved) and hands it over; none when not held.
    std::unique_ptr<InventoryItem> Take(const InventoryItem& item);
    void Append(std::unique_ptr<InventoryItem> item);
    void AppendSaved(const InventorySaveData& data, bool skipHeld);

    std::vector<std::unique_ptr<InventoryItem>> items;
};
