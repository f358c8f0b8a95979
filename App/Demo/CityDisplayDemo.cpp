/*
 * Reports what the city's display components show: fences and signs, walkers, overlays and fog.
 * ReportCityDisplay first runs frames until a pending tier reveal has settled and, once per
 * program run, fogs the land outside the territory; only then do the print functions count, so
 * they see a settled picture. The counts come from the displayed objects and meshes where possible
 * and not from the city's own figures, which lets the two be compared.
 */
#include "App/Demo/CityDisplayDemo.h"

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "App/Demo/DemoText.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Rendering/LineRenderer.h"
#include "Engine/Rendering/MeshFilter.h"
#include "Engine/UI/UIText.h"
#include "Game/City/CityDisplay.h"
#include "Game/City/FogDisplay.h"
#include "Game/City/FrontierDisplay.h"
#include "Game/City/MinionCityWalker.h"
#include "Game/City/PlayerCity.h"
#include "Game/City/TerritoryDisplay.h"
#include "Game/World/HexMap/HexGrid.h"

namespace Demo {
namespace {

using Quorvel::HexMap::HexCell;
using FrontierType = CityDisplay::FrontierType;

// A piece that is missing or carries no text gives a dash, so callers need no check of their own.
std::string NumberOn(const Engine::GameObject* piece) {
    const auto* text = piece ? piece->GetComponentInChildren<Engine::UIText>(true) : nullptr;
    return text ? text->text : "-";
}

// Empty slots of the grid are dropped, so callers may use each pointer unchecked. Without a grid
// the list is empty.
std::vector<HexCell*> GridCells() {
    std::vector<HexCell*> cells;
    if (const auto* grid = Engine::FindObjectOfType<Quorvel::HexMap::HexGrid>())
        for (const auto& held : grid->Cells())
            if (HexCell* cell = held.get()) cells.push_back(cell);
    return cells;
}

// Prints each tier reveal as it starts and ends, from the first report on.
void FollowReveals(CityDisplay& display) {
    // Set for the whole program run. Without it, each further report would add the handlers again
    // and print every reveal several times.
    static bool following = false;
    if (following) return;
    following = true;
    display.OnTierRevealStart.Add(
        &display, [] { std::printf("  [frame %d] tier reveal starts\n", Engine::Time::frameCount()); });
    display.OnTierRevealEnd.Add(
        &display, [] { std::printf("  [frame %d] tier reveal ends\n", Engine::Time::frameCount()); });
}

// Runs frames while a tier waits for its reveal or the reveal plays.
void SettleReveal(const CityDisplay& display, float frameTime) {
    // The limit of 600 frames ends the wait even if the tier stays unlocked, and the report then
    // describes a reveal still under way.
    for (int frames = 0; display.TierUnlocked() && frames < 600; ++frames)
        Engine::Application::RunFrames(1, frameTime);
}

// Fogs every cell outside the territory, and runs the fade to its end.
void FogOutside(const PlayerCity& city, FogDisplay& fog, float frameTime) {
    fog.RefreshGrid();
    std::vector<HexCell*> outside;
    for (HexCell* cell : GridCells())
        if (!city.Territory().IsPossessed(cell)) outside.push_back(cell);
    fog.TerritoryLoseVisibles(outside);
    // The division rounds down, so three frames are added to get past the end of the fade: a
    // duration of 1 at a frame time of 0.25 runs 4 + 3 = 7 frames.
    Engine::Application::RunFrames(static_cast<int>(fog.animationDuration / frameTime) + 3, frameTime);
}

// Looks for fog in the vertex colors of the cell's mesh: one vertex with an alpha of at least
// withFog is enough. A cell without a mesh counts as clear. The const_cast is needed because
// mesh() cannot be called on a const filter, and nothing is changed through it.
bool Fogged(const HexCell& cell, float withFog) {
    const auto* filter = cell.GetComponent<Engine::MeshFilter>();
    const Engine::Mesh* mesh = filter ? const_cast<Engine::MeshFilter*>(filter)->mesh() : nullptr;
    if (!mesh) return false;
    for (const Engine::Color& color : mesh->colors())
        if (color.a >= withFog) return true;
    return false;
}

// Sums up the displayed frontier entries by type. Building entries count as fences; next-tier
// signs are grouped by object name, with the numbers they show.
void PrintFrontiers(const CityDisplay& display) {
    int fences = 0, signCount = 0;
    std::map<std::string, int> signs;
    std::set<std::string> numbers;
    for (const auto& entry : display.DisplayedFrontiers()) {
        fences += entry.type == FrontierType::Building;
        // Entries of other types, and locked-tier entries that have built nothing yet, are left
        // out of the sign count.
        if (entry.type != FrontierType::LockedTier || entry.builtInstances.empty()) continue;
        ++signCount;
        // Only the first built instance of an entry is read, as its sign, so an entry with several
        // instances still counts once.
        const Engine::GameObject* sign = entry.builtInstances.front().get();
        ++signs[sign ? sign->name() : "none"];
        numbers.insert(NumberOn(sign));
    }
    std::string signText;
    for (const auto& [name, count] : signs)
        signText += (signText.empty() ? "" : ", ") + name + " " + std::to_string(count);
    std::string numberText;
    // The set keeps each number once and sorts it as text, so signs showing 9, 10 and 9 print as
    // 10/9.
    for (const std::string& number : numbers) numberText += (numberText.empty() ? "" : "/") + number;
    std::printf("  city display: %d fence pieces, %d next-tier signs (%s) showing %s\n", fences, signCount,
                signText.empty() ? "none" : signText.c_str(), numberText.empty() ? "-" : numberText.c_str());
    const Engine::GameObject* lock = display.LockedIconInstance();
    const HexCell* lockCell = nullptr;
    // The lock does not say which cell it marks, so the cell is found from its position in the
    // world.
    if (lock)
        if (const auto* grid = Engine::FindObjectOfType<Quorvel::HexMap::HexGrid>())
            lockCell = grid->GetCellWithWorldPos(lock->transform().position());
    if (lock)
        std::printf("  lock on %s showing %s\n", At(lockCell).c_str(), NumberOn(lock).c_str());
    else
        std::printf("  no lock shown\n");
}

void PrintWalkers(const CityDisplay& display) {
    int markers = 0;
    // Counts the city cells that currently have a marker object; the others hold an empty
    // reference and add 0.
    for (const auto& cellDisplay : display.CityCellsDisplay())
        markers += static_cast<bool>(cellDisplay.displayedObject);
    // Each crossroads lists its neighbours, so a link is counted from both ends and the sum is
    // halved for printing. Three crossroads in a row give 1 + 2 + 1 = 4, which is 2 links.
    int links = 0;
    for (const auto& pathway : display.CurrentPathways())
        links += static_cast<int>(pathway->connectedPathways.size());
    const auto minions = display.CurrentMinions();
    int walking = 0, onMesh = 0;
    for (const MinionCityWalker* minion : minions) {
        walking += minion->CurrentState() == MinionCityWalker::MinionState::Roaming;
        const auto* agent = minion->GetComponent<Engine::NavMeshAgent>();
        // A minion without an agent counts as off the mesh.
        onMesh += agent && agent->isOnNavMesh();
    }
    std::printf(
        "  %d constructible markers; %d crossroads with %d links; %d minions, %d walking, %d on the "
        "navigation mesh\n",
        markers, static_cast<int>(display.CurrentPathways().size()), links / 2,
        static_cast<int>(minions.size()), walking, onMesh);
}

// Both overlays are optional components of the city, and one that is absent prints nothing.
void PrintOverlays(const PlayerCity& city) {
    if (const auto* surfaces = city.GetComponent<TerritoryDisplay>())
        std::printf("  overlays: %d constructible surfaces around the territory\n",
                    static_cast<int>(surfaces->Instances().size()));
    if (const auto* frontiers = city.GetComponent<FrontierDisplay>())
        for (const Engine::LineRenderer* line : frontiers->Renderers())
            if (line->gameObject().activeSelf())
                std::printf("  border line of %d points, %s\n", line->positionCount(),
                            line->loop ? "closed" : "open");
}

// Takes two separate readings per cell: the visibility that the fog display keeps, and the fog
// found in the cell's mesh. A gap between hidden and painted cells shows where the two differ.
void PrintFog(const FogDisplay* fog) {
    if (!fog) return;
    int visible = 0, hidden = 0, fogged = 0;
    for (const HexCell* cell : GridCells()) {
        (fog->IsVisible(cell) ? visible : hidden) += 1;
        fogged += Fogged(*cell, fog->withFog);
    }
    std::printf("  fog: %d cells visible, %d hidden; fog painted over %d cells outside the territory\n",
                visible, hidden, fogged);
}

}  // namespace

// The frames for the reveal and the fog fade have to run before the first count, because both
// change what is displayed.
void ReportCityDisplay(PlayerCity& city, float frameTime) {
    CityDisplay* display = city.GetComponent<CityDisplay>();
    if (!display) {
        std::printf("  no city display on the city\n");
        return;
    }
    FollowReveals(*display);
    SettleReveal(*display, frameTime);
    // The fog is laid in the first report that finds a fog display; later reports only read what
    // it shows by then.
    static bool fogged = false;
    FogDisplay* fog = Engine::FindObjectOfType<FogDisplay>();
    if (fog && !fogged) {
        fogged = true;
        FogOutside(city, *fog, frameTime);
    }
    PrintFrontiers(*display);
    PrintWalkers(*display);
    PrintOverlays(city);
    PrintFog(fog);
}

}  // namespace Demo
