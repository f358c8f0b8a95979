#pragma once
// A chest whose "content" is a group of caged minions: when it opens they cheer, and they are gone once
// its sequence ends.
#include <array>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Game/City/Chest.h"

class MinionCage : public Chest {
public:
    static constexpr std::array<const char*, 3> MinionCheerTriggers = {"Cheer1", "Cheer2", "Cheer3"};

    std::vector<Engine::Ref<Engine::GameObject>> cagedMinions;  // authored

    void Load(Quorvel::Save::PersistentData& data) override;

protected:
    void OpenTimelineFinished() override;
    void PlayOpenAnimation(bool fromLoad) override;
    void LaunchTimeline() override;

private:
    void ReleaseMinions();

    BOOST_DESCRIBE_CLASS(MinionCage, (Chest), (cagedMinions), (), ())
};
