#pragma once
// The bubble over the hero that shows the tool building he must build to harvest the node he stands at.
// A change of node waits a short buffer before the picture follows, so walking past mixed nodes does not
// flicker; fights hide the bubble until they are over.
#include <boost/describe.hpp>

#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Rendering/Sprite.h"
#include "Engine/UI/Image.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/City/Harvestable.h"
#include "Game/City/Harvester.h"
#include "Game/City/Resource.h"
#include "Game/Interface/BubbleDisplay.h"

class MissingToolDisplay : public BubbleDisplay {
public:
    Engine::Ref<::Harvester> harvester;
    Engine::Ref<Engine::Image> missingToolImage;
    float iconChangeBuffer = 0.25f;

    void Start() override;
    void Update() override;

    Resource::ResourceType CurrentMissingToolResourceType() const { return currentMissingToolResourceType; }
    Resource::ResourceType NextMissingToolResourceType() const { return nextMissingToolResourceType; }
    bool Displayed() const { return displayed; }

    // The building image of the technology that grants the tool harvesting `node`, or none.
    static Engine::Sprite* GetToolPicture(const Harvestable* node);

private:
    void UpdateFight(const PlayerCharacter& hero);
    void UpdateTool(const ::Harvester& reach);
    Harvestable* ClosestInvalidHarvestable() const;
    void ShowToolOf(const Harvestable* node);
    void StopBuffer();
    Engine::Routine IconChangeBuffer();

    Engine::RoutineHandle bufferCoroutine;
    bool displayed = false;
    bool fightDetected = false;
    Resource::ResourceType currentMissingToolResourceType = Resource::InvalidResource;
    Resource::ResourceType nextMissingToolResourceType = Resource::InvalidResource;
    Engine::Ref<PlayerCharacter> playerCharacter;

    BOOST_DESCRIBE_CLASS(MissingToolDisplay, (BubbleDisplay), (harvester, missingToolImage, iconChangeBuffer),
                         (), ())
};
