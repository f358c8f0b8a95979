/*
 * Gives new construction records their key and answers whether two records describe the same
 * building and whether a record is usable.
 */
#include "Game/City/ConstructionData.h"

#include "Engine/Core/TypeRegistry.h"
#include "Z_External/QuorvelFramework/Utils/UniqueIdentifierGenerator.h"

ENGINE_REGISTER_TYPE(ConstructionData, void, "ConstructionData")

ConstructionData::ConstructionData() : identifier(Quorvel::Utils::UniqueIdentifierGenerator::GenerateInt()) {}

// Ignores the identifier, so records with different keys can match.
bool ConstructionData::IsSame(const ConstructionData& other) const {
    return title == other.title && prefabBuilding == other.prefabBuilding;
}

bool ConstructionData::IsValid(const ConstructionData* data) {
    return data && !data->costs.empty() && data->prefabBuilding;
}
