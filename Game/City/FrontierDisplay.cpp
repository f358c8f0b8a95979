/*
 * Follows one city's territory and redraws its border on each change. SetTerritory subscribes
 * RefreshDisplay to the territory's change event and draws at once. A refresh collects the outer
 * edges with AddFrontiers, then calls Chain until no edge is left, giving each resulting polyline
 * its own pooled renderer. The edges, front and points vectors are shared by these steps, and
 * Chain empties edges as it goes, so a refresh must run to its end before another starts.
 */
#include "Game/City/FrontierDisplay.h"

#include <cmath>
#include <string>

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/Shader.h"
#include "Engine/Resources/Resources.h"
#include "Game/City/City.h"
#include "Game/City/Territory.h"

ENGINE_REGISTER_TYPE(FrontierDisplay, Engine::Behaviour, "FrontierDisplay")

using Engine::Vector3;
using Quorvel::HexMap::HexCell;

namespace {

constexpr float kLoopTolerance = 0.005f;

// Compares each axis on its own with a strict limit, so the accepted region is a box and not a
// sphere.
bool Within(const Vector3& a, const Vector3& b, float tolerance) {
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance &&
           std::fabs(a.z - b.z) < tolerance;
}

}  // namespace

void FrontierDisplay::Start() {
    if (City* owner = GetComponent<City>()) SetTerritory(owner);
}

// Without this the territory's event would still hold a handler on a destroyed display. A city
// that is already gone needs no removal.
void FrontierDisplay::OnDestroy() {
    if (City* owner = territoryOwner.get())
        owner->Territory().OnTerritoryChange.Remove(this, &FrontierDisplay::RefreshDisplay);
}

const Territory* FrontierDisplay::DisplayedTerritory() const {
    const City* owner = territoryOwner.get();
    return owner ? &owner->Territory() : nullptr;
}

void FrontierDisplay::SetTerritory(City* owner) {
    // Unsubscribing first keeps a single handler even when the same city is set twice.
    if (City* previous = territoryOwner.get())
        previous->Territory().OnTerritoryChange.Remove(this, &FrontierDisplay::RefreshDisplay);
    territoryOwner = owner;
    if (owner) owner->Territory().OnTerritoryChange.Add(this, &FrontierDisplay::RefreshDisplay);
    RefreshDisplay();
}

void FrontierDisplay::AddFrontiers(const HexCell& cell, std::vector<HexCell::Frontier>& list) const {
    const Territory* territory = DisplayedTerritory();
    const auto neighbours = cell.OrientedNeighbors();
    for (int d = 0; d < 6; ++d) {
        const HexCell* neighbour = neighbours[d];
        // An edge shared by two owned cells lies inside the territory and is skipped. A missing
        // neighbour, as at the rim of the map, counts as outside, so that edge is drawn.
        if (neighbour && territory && territory->IsPossessed(neighbour)) continue;
        // The negative offset moves the edge inwards: with width 0.5 it is -0.25, which keeps the
        // line's thickness within the cell.
        list.push_back(
            cell.GetFrontier(static_cast<Quorvel::HexMap::HexGrid::HexDirection>(d), -width * 0.5f));
    }
}

void FrontierDisplay::RefreshDisplay() {
    const Territory* territory = DisplayedTerritory();
    if (!territory || territory->Count() == 0) return;
    edges.clear();
    for (const HexCell* cell : territory->Possessed())
        if (cell) AddFrontiers(*cell, edges);
    // Everything is hidden first and only the renderers used below are shown again, so lines left
    // from a larger border disappear.
    ClearCurrentRenderers();
    int open = 0;
    // Chain takes at least one edge out on every pass, which guarantees that this loop ends.
    for (size_t line = 0; !edges.empty(); ++line) {
        Chain(points);
        for (Vector3& point : points) {
            // Flattening drops the terrain height before the offset is added: a point at y 2 with
            // displayHeight 0.5 ends at 0.5, or at 2.5 without flattening.
            if (flattenFrontiers) point.y = 0.f;
            point.y += displayHeight;
        }
        Engine::LineRenderer* renderer = GetLineRenderer(line);
        if (!renderer) break;
        // A lone edge has two points and must not become a loop, however short it is.
        const bool closes = points.size() > 2 && Within(points.front(), points.back(), kLoopTolerance);
        // The renderer joins the last point to the first itself, so the repeated corner is
        // removed.
        if (closes) points.pop_back();
        open += !closes;
        renderer->loop = closes;
        renderer->gameObject().SetActive(true);
        renderer->SetPositions(points);
    }
    // A border that does not close (a territory touching itself at one corner) is drawn open, not searched
    // for further.
    if (open > 0)
        Engine::Console::LogWarning("FrontierDisplay: " + std::to_string(open) +
                                        " territory border line(s) do not close and are drawn open",
                                    this);
}

// One polyline from the remaining edges: the first edge, then backwards from its start and forwards from
// its end, each link taken out of the remaining edges.
void FrontierDisplay::Chain(std::vector<Vector3>& out) {
    // Links may have gaps because the edges are inset: with width 0.5 the limits are 0.551
    // backwards and 0.5501 forwards on each axis. Closing a loop uses the much tighter
    // kLoopTolerance.
    const float endTolerance = width + 0.05f + 0.001f;
    const float startTolerance = width + 0.05f + 0.0001f;
    const HexCell::Frontier first = edges.front();
    edges.erase(edges.begin());
    front.clear();
    out.clear();
    Vector3 head = first.start;
    // Every link found moves head, so the search restarts over all remaining edges. Where several
    // edges fit, the lowest index wins.
    for (bool found = true; found;) {
        found = false;
        for (size_t i = 0; i < edges.size(); ++i)
            if (Within(edges[i].end, head, endTolerance)) {
                head = edges[i].start;
                front.push_back(head);
                edges.erase(edges.begin() + static_cast<std::ptrdiff_t>(i));
                found = true;
                break;
            }
    }
    // The backward walk stored its points from nearest to farthest, so they are reversed here. For
    // one lone cell whose six edges meet exactly, it takes five edges; with the first edge's two
    // ends that makes seven points, the last equal to the first.
    out.assign(front.rbegin(), front.rend());
    out.push_back(first.start);
    out.push_back(first.end);
    for (bool found = true; found;) {
        found = false;
        for (size_t i = 0; i < edges.size(); ++i)
            if (Within(edges[i].start, out.back(), startTolerance)) {
                out.push_back(edges[i].end);
                edges.erase(edges.begin() + static_cast<std::ptrdiff_t>(i));
                found = true;
                break;
            }
    }
}

Engine::LineRenderer* FrontierDisplay::GetLineRenderer(size_t index) {
    // An index equal to the size is allowed and adds one renderer; callers must count up without
    // gaps.
    if (index > renderers.size()) {
        Engine::Console::LogError("LineRenderer overflow, trying to retrieve a renderer outside the list",
                                  this);
        return nullptr;
    }
    if (index == renderers.size()) renderers.emplace_back(GenerateLineRenderer());
    return renderers[index].get();
}

Engine::LineRenderer* FrontierDisplay::GenerateLineRenderer() {
    Engine::LineRenderer* renderer = nullptr;
    // A prefab keeps its own width, caps, shadows and material; only the colours are overridden
    // below. The authored fields apply just to a renderer built from scratch.
    if (const Engine::LineRenderer* prefab = prefabLineRenderer.get()) {
        renderer = &Engine::Instantiate(*prefab, &transform());
    } else {
        Engine::GameObject& made = Engine::GameObject::Create("Generated_LineRenderer", &transform());
        renderer = &made.AddComponent<Engine::LineRenderer>();
        renderer->numCornerVertices = cornerVertices;
        renderer->numCapVertices = endCapVertices;
        renderer->loop = false;
        renderer->widthCurve = Engine::AnimationCurve();
        // A single key gives the line the same width along its whole length.
        renderer->widthCurve.AddKey(0.f, width);
        renderer->shadowCastingMode =
            castShadows ? Engine::ShadowCastingMode::On : Engine::ShadowCastingMode::Off;
        auto& material = Engine::Resources::CreateInstance<Engine::Material>();
        material.SetShader(Engine::Shader::Find("Legacy Shaders/Particles/Alpha Blended Premultiply"));
        renderer->sharedMaterials = {&material};
    }
    renderer->startColor = color;
    renderer->endColor = color;
    return renderer;
}

void FrontierDisplay::ClearCurrentRenderers() {
    for (const auto& renderer : renderers)
        if (Engine::LineRenderer* line = renderer.get()) line->gameObject().SetActive(false);
}

std::vector<Engine::LineRenderer*> FrontierDisplay::Renderers() const {
    std::vector<Engine::LineRenderer*> out;
    for (const auto& renderer : renderers)
        if (Engine::LineRenderer* line = renderer.get()) out.push_back(line);
    return out;
}
