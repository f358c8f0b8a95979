#pragma once
// An authored list of animated properties: the open or close animation of an animated panel.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Object.h"
#include "Z_External/QuorvelFramework/Panel/AnimProperty.h"

namespace Quorvel::Panel {

class PanelAnimation : public Engine::Object {
public:
    std::vector<AnimProperty> properties;

    // The latest end time of its properties; 0 when it has none.
    float Duration() const;
    // Warns about every property whose component cannot be found from `root`; always true.
    bool CheckValid(Engine::GameObject& root) const;

    BOOST_DESCRIBE_CLASS(PanelAnimation, (Engine::Object), (properties), (), ())
};

}  // namespace Quorvel::Panel
