/*
 * Defines one event shape for every kind of report: a type, a name and a play time in common, plus
 * one detail record held in a variant. The static factories take plain arguments and choose the
 * matching type and detail, so callers need not pair them by hand. The type tells a reader which
 * alternative the variant holds.
 */
#pragma once
// Analytics event records and their factories. Every record carries the player's total play time, in whole
// seconds, as it was when the record was made (-1 without a duration tracker).
#include <cstdint>
#include <string>
#include <variant>

#include <boost/describe/enum.hpp>

namespace Quorvel::Analytics {

class AnalyticsEvents {
public:
    // The numbers equal the alternatives' positions in Data: Game is 7 and GameEventData sits at
    // index 7. A new kind must take the same place in both lists.
    enum class EventType {
        Progression = 0,
        Resource = 1,
        Design = 2,
        Tutorial = 3,
        Error = 4,
        Ad = 5,
        IAP = 6,
        Game = 7
    };
    enum class ProgressionStatus { Start = 0, Complete = 1, Fail = 2 };
    enum class TutorialStatus { Start = 0, Complete = 1, Fail = 2 };
    enum class ResourceFlowType { Source = 0, Sink = 1 };
    enum class ErrorSeverity { Debug = 0, Info = 1, Warning = 2, Error = 3, Critical = 4 };
    enum class GameEventType { GameStarted = 0, MainMenuLoaded = 1 };
    // Reflection reads names from these lists, not from the enum definitions, so a new enumerator
    // has to be added here as well to get a name.
    BOOST_DESCRIBE_NESTED_ENUM(EventType, Progression, Resource, Design, Tutorial, Error, Ad, IAP, Game)
    BOOST_DESCRIBE_NESTED_ENUM(ProgressionStatus, Start, Complete, Fail)
    BOOST_DESCRIBE_NESTED_ENUM(TutorialStatus, Start, Complete, Fail)
    BOOST_DESCRIBE_NESTED_ENUM(ResourceFlowType, Source, Sink)
    BOOST_DESCRIBE_NESTED_ENUM(ErrorSeverity, Debug, Info, Warning, Error, Critical)
    BOOST_DESCRIBE_NESTED_ENUM(GameEventType, GameStarted, MainMenuLoaded)

    // The detail records; ToString gives the text form written into the handlers' log lines.
    struct ProgressionData {
        ProgressionStatus status = ProgressionStatus::Start;
        int32_t score = 0;
        std::string ToString() const;
    };
    struct ResourceData {
        ResourceFlowType flowType = ResourceFlowType::Source;
        std::string currency;
        // Stored as given; the direction of the flow is told by flowType, and the factory does not
        // adjust the sign.
        float amount = 0.f;
        std::string itemType;
        std::string itemId;
        std::string ToString() const;
    };
    struct DesignData {
        float value = 0.f;
        std::string ToString() const;
    };
    struct TutorialData {
        // The bare step name; the event's own name carries the status in front of it.
        std::string name;
        TutorialStatus status = TutorialStatus::Start;
        std::string ToString() const;
    };
    struct ErrorData {
        ErrorSeverity severity = ErrorSeverity::Debug;
        std::string message;
        std::string ToString() const;
    };
    struct GameEventData {
        GameEventType type = GameEventType::GameStarted;
        std::string ToString() const;
    };
    // Has no fields, so its text is a constant.
    struct AdData {
        std::string ToString() const { return "AdData"; }
    };
    struct InAppPurchaseData {
        std::string ToString() const { return "InAppPurchaseData"; }
    };
    // In the order of EventType.
    using Data = std::variant<ProgressionData, ResourceData, DesignData, TutorialData, ErrorData, AdData,
                              InAppPurchaseData, GameEventData>;

    // A default event is consistent: the type is Progression and the variant starts with its first
    // alternative, ProgressionData.
    struct Event {
        EventType type = EventType::Progression;
        std::string name;
        int32_t gameplayDuration = -1;
        Data data;
    };

    static Event ProgressionEvent(ProgressionStatus status, std::string name, int32_t score = 0);
    static Event ResourceEvent(ResourceFlowType flow, std::string resourceName, float amount,
                               std::string itemType, std::string itemId);
    static Event DesignEvent(std::string name, float eventValue = 0.f);
    // Named status + "-" + step, so each step's start and end are told apart.
    static Event TutorialEvent(TutorialStatus status, std::string name = {});
    static Event ErrorEvent(ErrorSeverity severity, std::string message);
    static Event GameEvent(GameEventType eventType);

private:
    // Nothing checks that type and data belong together, so each factory must pass a matching
    // pair.
    static Event GenerateEvent(EventType type, std::string name, Data data);
};

}  // namespace Quorvel::Analytics
