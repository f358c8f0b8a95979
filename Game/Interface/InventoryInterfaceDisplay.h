#pragma once
// A list display of an inventory: one widget per shown item, optionally filtered by item class and sorted
// by class or id, kept up to date by the inventory's events as its refresh mode says.
#include <string>
#include <unordered_map>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Engine/UI/UIText.h"
#include "Game/City/Inventory.h"
#include "Game/City/InventoryItem.h"

class InventoryItemDisplay : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UIText> count;

    static InventoryItemDisplay& CreateInstance(const InventoryItemDisplay& prefab, Engine::Transform& parent,
                                                InventoryItem& item);
    void Initialize(InventoryItem& item);
    void Refresh();
    // The item left the inventory: the widget stays as it was and no longer follows it.
    void Unlink();
    InventoryItem* LinkedItem() const { return linkedItem; }
    void OnDestroy() override;

private:
    InventoryItem* linkedItem = nullptr;
    Engine::EventToken changed;

    BOOST_DESCRIBE_CLASS(InventoryItemDisplay, (Engine::Behaviour), (count), (), ())
};

class InventoryInterfaceDisplay : public Engine::Behaviour {
public:
    enum class OrderBy { None = 0, Type = 1, Id = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(OrderBy, None, Type, Id)
    enum RefreshMode : int32_t { Manual = 0, OnRemove = 1, OnAdd = 2, OnRefresh = 4, Auto = 2147483647 };

    Engine::Ref<Engine::GameObject> inventoryParent;
    bool filterItemType = true;
    std::string displayType = "All";
    Engine::Ref<InventoryItemDisplay> prefabInventoryItem;
    OrderBy displayOrderBy = OrderBy::None;
    int32_t refreshMode = Auto;

    void OnDestroy() override;

    void DisplayInventory(Inventory* shown);
    // `typeName` is an item class name; "InventoryItem" shows every item.
    void SetItemFilter(const std::string& typeName);
    void SetDisplayOrder(OrderBy order, bool refresh);
    void RefreshDisplay(bool addNew, bool removeOld, bool sort);
    void ClearAndRefreshAll();
    void AddItem(InventoryItem& item);
    void RemoveDisplayItem(const InventoryItem& item);
    void ClearAll();
    // The shown items still in the inventory, and every widget on show (those of items that left it stay
    // until a refresh removes them, in the refresh modes that do not follow removals).
    std::vector<InventoryItem*> DisplayedItems() const;
    std::vector<InventoryItemDisplay*> DisplayedWidgets() const;
    std::vector<InventoryItem*> RetrieveDisplayItems() const;
    bool ShouldDisplay(const InventoryItem& item) const;
    void SortDisplayedItems();
    InventoryItemDisplay* WidgetOf(const InventoryItem& item) const;

private:
    void Detach();
    void ItemAdded(InventoryItem& item);
    void ItemRemoved(InventoryItem& item);
    void InventoryRefreshed();
    void Unlink(InventoryItem& item);

    Inventory* inventory = nullptr;
    std::vector<Engine::EventToken> tokens;
    // The item is null once it has left the inventory (it may be freed, and its address taken by another).
    std::vector<std::pair<InventoryItem*, Engine::Ref<InventoryItemDisplay>>> itemsDisplay;

    BOOST_DESCRIBE_CLASS(InventoryInterfaceDisplay, (Engine::Behaviour),
                         (inventoryParent, filterItemType, displayType, prefabInventoryItem, displayOrderBy,
                          refreshMode),
                         (), ())
};
