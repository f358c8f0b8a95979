/*
 * Builds analytics records and their text forms. Each factory packs its arguments into the detail
 * record of its kind, derives the event name and ends in GenerateEvent, which adds the play time.
 * Enum values enter names and texts through reflection, so renaming an enumerator changes what is
 * reported.
 */
#include "Z_External/QuorvelFramework/Analytics/AnalyticsEvents.h"

#include "Engine/Core/Text.h"
#include "Engine/Reflection/Reflection.h"
#include "Z_External/QuorvelFramework/Manager/Analytics/GameAnalyticsManager.h"

namespace Quorvel::Analytics {

using Events = AnalyticsEvents;
using Engine::Reflection::EnumToName;

std::string Events::ProgressionData::ToString() const {
    return "status:" + EnumToName(status) + ", score:" + std::to_string(score);
}

std::string Events::ResourceData::ToString() const {
    return "flowType:" + EnumToName(flowType) + ", currency:" + currency +
           ", amount:" + Engine::Text::General(amount) + ", itemType:" + itemType + ", itemId:" + itemId;
}

std::string Events::DesignData::ToString() const {
    // Fixed to two decimals, so 1.5 is written as 1.50.
    return "value:" + Engine::Text::Format(value, "F2");
}

std::string Events::TutorialData::ToString() const {
    return "name:" + name + ", status:" + EnumToName(status);
}

std::string Events::ErrorData::ToString() const {
    return "severity:" + EnumToName(severity) + ", message:" + message;
}

std::string Events::GameEventData::ToString() const {
    return "type:" + EnumToName(type);
}

Events::Event Events::ProgressionEvent(ProgressionStatus status, std::string name, int32_t score) {
    return GenerateEvent(EventType::Progression, std::move(name), ProgressionData{status, score});
}

Events::Event Events::ResourceEvent(ResourceFlowType flow, std::string resourceName, float amount,
                                    std::string itemType, std::string itemId) {
    // The resource name serves twice, as the currency and as the event name. It is copied here and
    // moved only on the next line; moving it here would leave the event name unspecified.
    ResourceData data{flow, resourceName, amount, std::move(itemType), std::move(itemId)};
    return GenerateEvent(EventType::Resource, std::move(resourceName), std::move(data));
}

Events::Event Events::DesignEvent(std::string name, float eventValue) {
    return GenerateEvent(EventType::Design, std::move(name), DesignData{eventValue});
}

Events::Event Events::TutorialEvent(TutorialStatus status, std::string name) {
    // Built before name is moved into the detail record. Start with "Intro" gives "Start-Intro";
    // an empty name leaves "Start-".
    std::string eventName = EnumToName(status) + "-" + name;
    return GenerateEvent(EventType::Tutorial, std::move(eventName), TutorialData{std::move(name), status});
}

Events::Event Events::ErrorEvent(ErrorSeverity severity, std::string message) {
    // Only the severity goes into the name, as in "Error:Warning", so errors of one severity share
    // a name and the message stays in the detail.
    return GenerateEvent(EventType::Error, "Error:" + EnumToName(severity),
                         ErrorData{severity, std::move(message)});
}

Events::Event Events::GameEvent(GameEventType eventType) {
    return GenerateEvent(EventType::Game, EnumToName(eventType), GameEventData{eventType});
}

Events::Event Events::GenerateEvent(EventType type, std::string name, Data data) {
    // Taken now: a record held back until the service is ready keeps the play time of its making.
    const float seconds = Manager::Analytics::GameAnalyticsManager::GetTotalGameplaySeconds();
    // The cast cuts the fraction off towards zero: 12.9 seconds is stored as 12, and -1 stays -1.
    return Event{type, std::move(name), static_cast<int32_t>(seconds), std::move(data)};
}

}  // namespace Quorvel::Analytics
