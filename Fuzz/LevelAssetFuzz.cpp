// A level asset file, read as the level boot and the generator read it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Data/DataFileReader.h"
#include "Fuzz/FuzzSupport.h"
#include "Game/World/LevelGenerationData.h"

namespace {

// Reads every cell of a level the size of the authored ones; larger claims are read along their edges only.
void ReadLevel(const LevelGenerationData& level) {
    // A level that fails either check is not walked at all.
    if (!level.IsValid() || level.HasMalformedCells()) return;
    const Engine::Vector2Int size = level.LevelSize();
    // Caps the walk for huge claimed sizes: a 1000 by 10 level is walked as 64 by 10.
    const int width = std::min(size.x, 64), height = std::min(size.y, 64);
    // Both loops run from -1 up to and including the size, to query cells just outside the level
    // as well: a 4 by 3 level gets 6 times 5, or 30, coordinates.
    for (int y = -1; y <= height; ++y)
        for (int x = -1; x <= width; ++x) {
            const Engine::Vector2Int c{x, y};
            const LevelGenerationData::CellData cell = level.GetCellData(c);
            (void)level.GetBiomeData(cell);
            (void)cell.ToString();
            // Includes one layer index past the last sublevel.
            for (int layer = 0; layer <= static_cast<int>(level.subLevels.size()); ++layer)
                (void)level.GetCellData(c, layer);
            // The round trip from cell to index and back is tried only for cells inside the level.
            if (level.IsInside(c)) (void)level.GetCoordinate(level.GetIndex(c));
        }
    std::map<int, std::vector<Engine::Vector2Int>> cities;
    level.RetrieveCities(cities);
    for (int i = 0; i < static_cast<int>(level.subLevels.size()); ++i) {
        (void)level.GetSubLevelCells(i, true);
        (void)level.RetrieveSubLevelIndex(level.subLevels[static_cast<std::size_t>(i)].name);
    }
    (void)level.AllCellData();
    (void)level.NeedMaterialGeneration();
    (void)level.CreateCopy();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Start();
    {
        // The inner scope destroys the result, and the asset it owns, before the engine is reset
        // below.
        Engine::DataFileResult result =
            Engine::DataFileReader::Read(Fuzz::Text(data, size), "Levels/Fuzz.json", "Fuzz");
        // The text may hold another kind of asset or none; the cast then gives null and nothing is
        // walked.
        if (const auto* level = dynamic_cast<const LevelGenerationData*>(result.asset.get()))
            ReadLevel(*level);
    }
    Engine::Application::Reset();
    return 0;
}
