/*
 * Keeps a list of item and widget pairs in step with one inventory. DisplayInventory subscribes to
 * three inventory events and rebuilds the list; after that each event either changes the widgets
 * or, if refreshMode leaves it out, merely cuts the link to items that are gone. Items are matched
 * by address, so a pair whose item has left must have its pointer nulled before that address can
 * be reused. Each widget also follows its own item's changes to keep the count current.
 */
#include "Game/Interface/InventoryInterfaceDisplay.h"

#include <algorithm>

#include "Engine/Core/Console.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(InventoryItemDisplay, Engine::Behaviour, "InventoryItemDisplay")
ENGINE_REGISTER_TYPE(InventoryInterfaceDisplay, Engine::Behaviour, "InventoryInterfaceDisplay")

// Item widget.

InventoryItemDisplay& InventoryItemDisplay::CreateInstance(const InventoryItemDisplay& prefab,
                                                           Engine::Transform& parent, InventoryItem& item) {
    InventoryItemDisplay& widget = Engine::Instantiate(prefab, &parent);
    // The object name carries class and id, so an item of class Wood with id 7 becomes
    // "Item_Wood_7".
    widget.gameObject().SetName("Item_" + item.ClassName() + "_" + item.ItemId());
    widget.Initialize(item);
    return widget;
}

void InventoryItemDisplay::Initialize(InventoryItem& item) {
    if (Engine::UIText* text = count.get()) {
        if (item.StackType() == InventoryItem::ItemStackType::Stackable)
            text->text = std::to_string(item.Count());
        else
            text->SetEnabled(false);
    }
    // The token is kept because Unlink removes the subscription by it.
    changed = item.OnItemChanged.Add(this, [this] { Refresh(); });
    linkedItem = &item;
}

void InventoryItemDisplay::Refresh() {
    // Does nothing once unlinked, which leaves the last count on the widget.
    if (linkedItem && linkedItem->StackType() == InventoryItem::ItemStackType::Stackable)
        if (Engine::UIText* text = count.get()) text->text = std::to_string(linkedItem->Count());
}

void InventoryItemDisplay::Unlink() {
    if (linkedItem) linkedItem->OnItemChanged.Remove(changed);
    linkedItem = nullptr;
}

void InventoryItemDisplay::OnDestroy() {
    linkedItem = nullptr;
}

// List display.

void InventoryInterfaceDisplay::OnDestroy() {
    Detach();
}

void InventoryInterfaceDisplay::Detach() {
    if (inventory) {
        // The indices follow the order of the push_back calls in DisplayInventory. The inventory
        // pointer is set only after all three, so a non-null inventory means three tokens.
        inventory->OnItemAdded.Remove(tokens[0]);
        inventory->OnItemRemoved.Remove(tokens[1]);
        inventory->OnInventoryRefreshed.Remove(tokens[2]);
    }
    tokens.clear();
    inventory = nullptr;
}

void InventoryInterfaceDisplay::DisplayInventory(Inventory* shown) {
    // Comes first so that showing another inventory, or the same one again, never leaves two sets
    // of subscriptions. A null argument just detaches and empties the list.
    Detach();
    if (shown) {
        tokens.push_back(shown->OnItemAdded.Add(this, [this](InventoryItem& item) { ItemAdded(item); }));
        tokens.push_back(shown->OnItemRemoved.Add(this, [this](InventoryItem& item) { ItemRemoved(item); }));
        tokens.push_back(shown->OnInventoryRefreshed.Add(this, [this] { InventoryRefreshed(); }));
        inventory = shown;
    }
    ClearAndRefreshAll();
}

void InventoryInterfaceDisplay::ItemAdded(InventoryItem& item) {
    // refreshMode is a set of bits: 3 follows additions (2) and removals (1) but not refreshes
    // (4), and Auto has all of these bits set.
    if (refreshMode & OnAdd) AddItem(item);
}
void InventoryInterfaceDisplay::ItemRemoved(InventoryItem& item) {
    if (refreshMode & OnRemove)
        RemoveDisplayItem(item);
    else
        Unlink(item);
}
void InventoryInterfaceDisplay::InventoryRefreshed() {
    if (refreshMode & OnRefresh) {
        ClearAndRefreshAll();
        return;
    }
    // A cleared inventory drops its items once this event has been raised.
    const std::vector<InventoryItem*> held = inventory ? inventory->Items() : std::vector<InventoryItem*>{};
    // DisplayedItems returns a copy, so Unlink can null entries of itemsDisplay during the loop.
    for (InventoryItem* shown : DisplayedItems())
        if (std::find(held.begin(), held.end(), shown) == held.end()) Unlink(*shown);
}

void InventoryInterfaceDisplay::Unlink(InventoryItem& item) {
    for (auto& [shown, widget] : itemsDisplay) {
        if (shown != &item) continue;
        // The widget drops its subscription while the item reference is still valid; the entry
        // stays, with a null item, until a refresh or clear removes it.
        if (InventoryItemDisplay* display = widget.get()) display->Unlink();
        shown = nullptr;
    }
}

void InventoryInterfaceDisplay::SetItemFilter(const std::string& typeName) {
    // Changes only the filter. Widgets already on show stay until RefreshDisplay or
    // ClearAndRefreshAll is called.
    filterItemType = typeName != "InventoryItem";
    if (filterItemType) displayType = typeName;
}

std::vector<InventoryItem*> InventoryInterfaceDisplay::RetrieveDisplayItems() const {
    if (!inventory) return {};
    return filterItemType ? inventory->FindAllItemsByType(displayType) : inventory->Items();
}

bool InventoryInterfaceDisplay::ShouldDisplay(const InventoryItem& item) const {
    // Compares the exact class name, so an item of a derived class with another name does not
    // pass.
    return !filterItemType || item.ClassName() == displayType;
}

InventoryItemDisplay* InventoryInterfaceDisplay::WidgetOf(const InventoryItem& item) const {
    for (const auto& [shown, widget] : itemsDisplay)
        if (shown == &item) return widget.get();
    return nullptr;
}

void InventoryInterfaceDisplay::AddItem(InventoryItem& item) {
    const InventoryItemDisplay* prefab = prefabInventoryItem.get();
    // The WidgetOf test keeps one widget per item, so adding an item that is already shown does
    // nothing.
    if (!prefab || !ShouldDisplay(item) || WidgetOf(item)) return;
    Engine::Transform& parent = inventoryParent ? inventoryParent->transform() : transform();
    itemsDisplay.emplace_back(&item, &InventoryItemDisplay::CreateInstance(*prefab, parent, item));
    SortDisplayedItems();
}

void InventoryInterfaceDisplay::RemoveDisplayItem(const InventoryItem& item) {
    auto found = std::find_if(itemsDisplay.begin(), itemsDisplay.end(),
                              [&](const auto& entry) { return entry.first == &item; });
    if (found == itemsDisplay.end()) return;
    // The widget is destroyed before the erase, since the entry holds the reference used to reach
    // it.
    if (InventoryItemDisplay* widget = found->second.get()) Engine::Destroy(widget->gameObject());
    itemsDisplay.erase(found);
}

void InventoryInterfaceDisplay::ClearAll() {
    for (auto& [item, widget] : itemsDisplay)
        if (InventoryItemDisplay* shown = widget.get()) Engine::Destroy(shown->gameObject());
    itemsDisplay.clear();
}

void InventoryInterfaceDisplay::ClearAndRefreshAll() {
    // Without a prefab nothing could be rebuilt, so the present widgets are left alone instead of
    // being cleared.
    if (!prefabInventoryItem) return;
    ClearAll();
    for (InventoryItem* item : RetrieveDisplayItems()) AddItem(*item);
    SortDisplayedItems();
}

void InventoryInterfaceDisplay::RefreshDisplay(bool addNew, bool removeOld, bool sort) {
    // Taken with the current filter, so removeOld also drops items still in the inventory that no
    // longer pass it. Widgets that remain are kept as they are, not created again as in
    // ClearAndRefreshAll.
    const std::vector<InventoryItem*> source = RetrieveDisplayItems();
    if (removeOld) {
        for (InventoryItem* shown : DisplayedItems())
            if (std::find(source.begin(), source.end(), shown) == source.end()) RemoveDisplayItem(*shown);
        // Entries with a null item are skipped by DisplayedItems, so the loop above can't reach
        // them and they are removed here.
        std::erase_if(itemsDisplay, [](auto& entry) {
            if (entry.first) return false;
            if (InventoryItemDisplay* widget = entry.second.get()) Engine::Destroy(widget->gameObject());
            return true;
        });
    }
    if (addNew)
        for (InventoryItem* item : source)
            if (!WidgetOf(*item)) AddItem(*item);
    if (sort) SortDisplayedItems();
}

void InventoryInterfaceDisplay::SetDisplayOrder(OrderBy order, bool refresh) {
    // An unchanged order returns before the sort, even when refresh is true.
    if (order == displayOrderBy) return;
    displayOrderBy = order;
    if (refresh) SortDisplayedItems();
}

std::vector<InventoryItem*> InventoryInterfaceDisplay::DisplayedItems() const {
    std::vector<InventoryItem*> shown;
    shown.reserve(itemsDisplay.size());
    for (const auto& entry : itemsDisplay)
        if (entry.first) shown.push_back(entry.first);
    return shown;
}

std::vector<InventoryItemDisplay*> InventoryInterfaceDisplay::DisplayedWidgets() const {
    std::vector<InventoryItemDisplay*> shown;
    shown.reserve(itemsDisplay.size());
    for (const auto& entry : itemsDisplay)
        if (InventoryItemDisplay* widget = entry.second.get()) shown.push_back(widget);
    return shown;
}

void InventoryInterfaceDisplay::SortDisplayedItems() {
    if (displayOrderBy == OrderBy::None) return;
    // Alphabetical first, letter case deciding only between otherwise equal texts.
    auto key = [this](const InventoryItem& item) {
        return displayOrderBy == OrderBy::Type ? item.ClassName() : item.ItemId();
    };
    auto lower = [](std::string text) {
        // The cast to unsigned char is needed because tolower is undefined for negative char
        // values other than EOF.
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    // Widgets of items that left the inventory keep their order after the others.
    std::stable_sort(itemsDisplay.begin(), itemsDisplay.end(), [&](const auto& a, const auto& b) {
        // Two null entries compare as equal, which the sort's ordering rules require; a null
        // against an item goes last.
        if (!a.first || !b.first) return a.first && !b.first;
        const std::string ka = key(*a.first), kb = key(*b.first);
        const std::string la = lower(ka), lb = lower(kb);
        // On a tie in lower case the greater raw text goes first: "wood" precedes "Wood" because
        // 'w' (119) is above 'W' (87). Identical texts keep their order through the stable sort.
        return la != lb ? la < lb : ka > kb;
    });
    int rank = 0;
    // Ranks are given only to widgets that still exist, so the sibling indices run from 0 without
    // gaps.
    for (auto& [item, widget] : itemsDisplay)
        if (InventoryItemDisplay* shown = widget.get()) shown->transform().SetSiblingIndex(rank++);
}
