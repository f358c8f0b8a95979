#pragma once
// Display names of the building upgrade types, for the construction card.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Object.h"
#include "Engine/Core/Ref.h"

struct UpgradeData {
    std::string upgrade;  // an upgrade class's type name
    std::string displayName;

    const std::string& Upgrade() const { return upgrade; }
    const std::string& DisplayName() const { return displayName; }
};
BOOST_DESCRIBE_STRUCT(UpgradeData, (), (upgrade, displayName))

class UpgradeDataList : public Engine::Object {
public:
    std::vector<UpgradeData> upgradeList;

    // The first list under the resource path "Quorvel", cached; none when there is none.
    static UpgradeDataList* Instance();

    const std::vector<UpgradeData>& UpgradeList() const { return upgradeList; }
    // None, with an error naming the type, when no entry has that type name.
    std::optional<std::string> GetUpgradeDisplayNameFromTypeName(std::string_view typeName) const;

private:
    static inline Engine::Ref<UpgradeDataList> instance;

    BOOST_DESCRIBE_CLASS(UpgradeDataList, (Engine::Object), (upgradeList), (), ())
};
