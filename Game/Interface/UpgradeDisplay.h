#pragma once
// The upgrade badge of a construction site: the upgrade's icon and the level the site would build, and the
// older list button of a construction with its costs and upgrade text.
#include <string>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Color.h"
#include "Engine/Rendering/Sprite.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/UIText.h"
#include "Game/City/ConstructionData.h"

class UpgradeDisplay : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> statIcon;
    Engine::Ref<Engine::UIText> levelValueText;
    float techIconScale = 1.f;
    bool isTech = false;

    void Initalize(Engine::Sprite* icon, bool technology, int level, const Engine::Color& color);
    void RefreshUpgrade(int level);

private:
    BOOST_DESCRIBE_CLASS(UpgradeDisplay, (Engine::Behaviour),
                         (statIcon, levelValueText, techIconScale, isTech), (), ())
};

class BuildingButton : public Engine::Behaviour {
public:
    Engine::Event<const ConstructionData&> OnButtonClick;

    Engine::Ref<Engine::UIText> title;
    Engine::Ref<Engine::UIText> resources;
    Engine::Ref<Engine::UIText> upgrade;
    Engine::Ref<Engine::Button> button;

    void Initialize(const ConstructionData* construction);
    const ConstructionData& Data() const { return data; }

private:
    ConstructionData data;

    BOOST_DESCRIBE_CLASS(BuildingButton, (Engine::Behaviour), (title, resources, upgrade, button), (), ())
};
