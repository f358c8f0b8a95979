/*
 * Keeps items in order of arrival, each entry a clone that the inventory owns and that points back
 * to it, and converts the list to and from its saved form. New entries pass through Append, which
 * sets the back link; single removals pass through Take, which clears it. Adding or removing one
 * item raises that item's own event, while clearing and loading raise only OnInventoryRefreshed.
 * The finders hand out borrowed pointers that last only as long as the entry stays held.
 */
#include "Game/City/Inventory.h"

#include <algorithm>
#include <string>

#include "Engine/Core/Console.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(InventorySaveData, void, "InventorySaveData")

// ---- Save form -----------------------------------------------------------------------------------------

InventorySaveData::InventorySaveData(const Inventory& inventory) {
    // Cloned, so later changes to the live stacks don't reach the save data.
    for (const InventoryItem* item : inventory.Items()) items.push_back(item->Clone());
}

InventorySaveData::InventorySaveData(const InventorySaveData& other) {
    // Empty entries are dropped here, so a copy can be shorter than its source.
    for (const auto& item : other.items)
        if (item) items.push_back(item->Clone());
}

InventorySaveData& InventorySaveData::operator=(const InventorySaveData& other) {
    // The temporary selects the defaulted move assignment, so this doesn't call itself. The copy
    // is complete before the old items are released.
    if (this != &other) *this = InventorySaveData(other);
    return *this;
}

std::vector<const InventoryItem*> InventorySaveData::Items() const {
    std::vector<const InventoryItem*> out;
    for (const auto& item : items)
        if (item) out.push_back(item.get());
    return out;
}

bool InventorySaveData::HaveItem(const InventoryItem& check) const {
    return std::any_of(items.begin(), items.end(),
                       [&](const auto& item) { return item && item->Equals(check); });
}

// ---- Inventory -----------------------------------------------------------------------------------------

InventoryItem* Inventory::FindEqual(const InventoryItem& item) const {
    for (const auto& entry : items)
        if (entry->Equals(item)) return entry.get();
    return nullptr;
}

void Inventory::Append(std::unique_ptr<InventoryItem> item) {
    // Applies no uniqueness rule: callers decide beforehand whether an equal entry matters.
    item->LinkToInventory(this);
    items.push_back(std::move(item));
}

void Inventory::AddItem(const InventoryItem& newItem) {
    // A stackable entry holding 3 that is given an equal item with a count of 2 becomes 5, and
    // announces it through its own OnItemChanged instead of OnItemAdded. Keys are not unique
    // entries, so two keys of one id become two entries.
    if (newItem.IsUnique()) {
        if (InventoryItem* entry = FindEqual(newItem)) {
            if (entry->StackType() == InventoryItem::ItemStackType::Stackable)
                entry->AddToStack(newItem.Count());
            else
                Engine::Console::LogWarning("Cannot add item : " + newItem.ItemId() +
                                            " already have one unique with same id");
            return;
        }
    }
    Append(newItem.Clone());
    // Listeners get the stored clone, not the caller's item.
    OnItemAdded.Raise(*items.back());
}

std::unique_ptr<InventoryItem> Inventory::Take(const InventoryItem& item) {
    // Matched by address instead of Equals, so among several equal keys exactly the given one
    // leaves.
    auto it =
        std::find_if(items.begin(), items.end(), [&](const auto& entry) { return entry.get() == &item; });
    if (it == items.end()) return nullptr;
    // Raised while the entry is still in the list and still linked, so listeners can read it in
    // place.
    OnItemRemoved.Raise(**it);
    // A listener may have changed the list: look again.
    it = std::find_if(items.begin(), items.end(), [&](const auto& entry) { return entry.get() == &item; });
    if (it == items.end()) return nullptr;
    std::unique_ptr<InventoryItem> taken = std::move(*it);
    items.erase(it);
    taken->LinkToInventory(nullptr);
    return taken;
}

void Inventory::RemoveItem(const InventoryItem& remove) {
    // The returned owner is discarded, which destroys the entry here.
    if (InventoryItem* entry = FindEqual(remove)) Take(*entry);
}

void Inventory::Clear() {
    // The items move to a local first: refresh listeners then see an empty list, and the old items
    // are destroyed only after the event, when the local goes out of scope.
    std::vector<std::unique_ptr<InventoryItem>> dropped = std::move(items);
    items.clear();
    for (auto& item : dropped) item->LinkToInventory(nullptr);
    OnInventoryRefreshed.Raise();
}

void Inventory::Load(const InventorySaveData& data) {
    if (!items.empty()) {
        Engine::Console::LogWarning("Trying to load an already loaded inventory");
        return;
    }
    // Equal items are kept here: two saved keys of one id come back as two.
    AppendSaved(data, false);
}

void Inventory::LoadMissing(const InventorySaveData& data) {
    AppendSaved(data, true);
}

void Inventory::AppendSaved(const InventorySaveData& data, bool skipHeld) {
    for (const InventoryItem* saved : data.Items()) {
        // Equipment is kept by its template's path; a template that is gone leaves nothing to hold.
        if (const auto* equipment = dynamic_cast<const ItemEquipment*>(saved);
            equipment && !equipment->PrefabEquipment()) {
            Engine::Console::LogError("Saved equipment \"" + equipment->prefabEquipment +
                                      "\" names no equipment template; item skipped");
            continue;
        }
        // A saved number can lie outside the enum. Red to Blue is 0 to 4, so -1 or 5 is skipped.
        if (const auto* key = dynamic_cast<const ItemKey*>(saved);
            key && (static_cast<int>(key->keyType) < static_cast<int>(ItemKey::KeyColor::Red) ||
                    static_cast<int>(key->keyType) > static_cast<int>(ItemKey::KeyColor::Blue))) {
            Engine::Console::LogError("Saved key \"" + key->keyId + "\" has no colour " +
                                      std::to_string(static_cast<int>(key->keyType)) + "; item skipped");
            continue;
        }
        // FindEqual also sees entries appended earlier in this loop, so of two equal saved keys
        // only the first is added. A match is skipped whole: the held entry keeps its own stack
        // count.
        if (skipHeld && FindEqual(*saved)) continue;
        Append(saved->Clone());
    }
    // Raised once after the whole batch, even when every item was skipped.
    OnInventoryRefreshed.Raise();
}

std::vector<InventoryItem*> Inventory::Items() const {
    std::vector<InventoryItem*> out;
    out.reserve(items.size());
    for (const auto& item : items) out.push_back(item.get());
    return out;
}

InventoryItem* Inventory::FindItemById(const std::string& id) const {
    return FindItem([&](const InventoryItem& item) { return item.ItemId() == id; });
}

InventoryItem* Inventory::FindItem(const std::function<bool(const InventoryItem&)>& predicate) const {
    for (const auto& item : items)
        if (predicate(*item)) return item.get();
    return nullptr;
}

std::vector<InventoryItem*> Inventory::FindItems(
    const std::function<bool(const InventoryItem&)>& predicate) const {
    std::vector<InventoryItem*> found;
    for (const auto& item : items)
        if (predicate(*item)) found.push_back(item.get());
    return found;
}

std::vector<InventoryItem*> Inventory::FindAllItemsByType(const std::string& typeName) const {
    return FindItems([&](const InventoryItem& item) { return item.ClassName() == typeName; });
}
