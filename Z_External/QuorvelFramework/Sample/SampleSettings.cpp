/*
 * Shows two ways of reading a settings object, by field name and by typed accessor, and guards a
 * reference that accepts only components with a given interface.
 */
#include "Z_External/QuorvelFramework/Sample/SampleSettings.h"

#include <sstream>

#include "Engine/Core/TypeRegistry.h"
#include "Z_External/QuorvelFramework/Log.h"

ENGINE_REGISTER_TYPE(Quorvel::Sample::SampleGameSettings, Engine::Object, "Quorvel.Sample.SampleGameSettings")
ENGINE_REGISTER_TYPE(Quorvel::Sample::SampleSettingsRetriever, Engine::Behaviour,
                     "Quorvel.Sample.SampleSettingsRetriever")
ENGINE_REGISTER_TYPE(Quorvel::Sample::BaseComponent, Engine::Behaviour, "Quorvel.Sample.BaseComponent")
ENGINE_REGISTER_TYPE(Quorvel::Sample::NotBaseComponent, Engine::Behaviour, "Quorvel.Sample.NotBaseComponent")
ENGINE_REGISTER_TYPE(Quorvel::Sample::InterfaceContainer, Engine::Behaviour,
                     "Quorvel.Sample.InterfaceContainer")

namespace Quorvel::Sample {

namespace {
constexpr const char* kTag = "SampleSettingsRetrieve";

template <class V>
std::string Text(V value) {
    // Streaming gives the short form of a number: 2.f becomes "2", where std::to_string would give
    // "2.000000".
    std::ostringstream out;
    out << value;
    return out.str();
}
}  // namespace

void SampleSettingsRetriever::Start() {
    // The field is named by a string, so renaming jumpHeight in the settings class would still
    // compile here. The life points go through a method, which the compiler checks.
    characterJumpHeight = SampleGameSettings::GetProperty<float>("jumpHeight", 1.f);
    characterLifePoint = SampleGameSettings::Instance().DefaultLifePoints();
    Log::LogMsg(Log::MsgType::Msg, kTag, "characterJumpHeight = " + Text(characterJumpHeight), this);
    Log::LogMsg(Log::MsgType::Msg, kTag, "characterLifePoint = " + Text(characterLifePoint), this);
}

bool InterfaceContainer::SetInterface(Engine::Component* component) {
    // Null passes the test, so it can be used to clear the reference. A BaseComponent is stored; a
    // NotBaseComponent returns false.
    if (!Accepts(component)) return false;
    Interface = component;
    return true;
}

}  // namespace Quorvel::Sample
