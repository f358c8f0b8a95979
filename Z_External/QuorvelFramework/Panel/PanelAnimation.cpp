/*
 * Measures an authored animation and reports the properties whose component cannot be found.
 */
#include "Z_External/QuorvelFramework/Panel/PanelAnimation.h"

#include "Engine/Core/TypeRegistry.h"
#include "Z_External/QuorvelFramework/Log.h"

ENGINE_REGISTER_TYPE(Quorvel::Panel::PanelAnimation, Engine::Object, "Quorvel.Panel.PanelAnimation")

namespace Quorvel::Panel {

// Starting from 0 means negative end times count as 0; ends of 0.5, 2 and 1.5 give 2.
float PanelAnimation::Duration() const {
    float longest = 0.f;
    for (const AnimProperty& property : properties)
        if (property.EndTime() > longest) longest = property.EndTime();
    return longest;
}

// Goes on after a miss, so one call reports them all.
bool PanelAnimation::CheckValid(Engine::GameObject& root) const {
    for (const AnimProperty& property : properties)
        if (!property.Find(root))
            Log::LogMsg(Log::MsgType::Warning, "PanelAnimation",
                        "Unable to find property : " + property.Property());
    return true;
}

}  // namespace Quorvel::Panel
