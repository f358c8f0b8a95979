#pragma once
// State of one JSON read or write: where we are (for messages), the first error, and how references are
// treated. Save records skip references; data files hand them to a resolver that runs once every object
// of the file exists.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "Engine/Serialization/Json.h"

namespace Engine {

class Object;

// A reference field waiting for its target: `assign` checks the target's type and stores it.
struct RefSlot {
    void* ref = nullptr;                     // the Ref<T> to fill
    const std::type_info* target = nullptr;  // T
    bool (*assign)(void* ref, Object* object) = nullptr;
};

class JsonContext {
public:
    // Strict (data files): unknown members, wrong kinds and skipped list entries are errors.
    // Lenient (save records): unknown members are ignored, skipped list entries are logged.
    bool strict = false;
    // Called for every reference value read; when empty, references are left unset.
    std::function<void(const Json& value, const RefSlot& slot, const std::string& where)> readReference;

    bool failed() const { return !firstError.empty(); }
    // "field 'items[2].keyId': expected a string, got an integer"
    std::string error() const;
    const std::string& errorField() const { return firstErrorField; }  // empty at the top level
    const std::string& errorMessage() const { return firstError; }
    // Records an error at the current place; only the first one is kept.
    void Fail(std::string_view message);
    // An entry that cannot be created (unregistered type): an error in strict mode, a log line otherwise.
    void Skip(std::string_view message);
    // "items[2].keyId": the member path of the current value.
    std::string where() const;

    // Place tracking while walking members and array cells.
    void PushMember(const char* name) { stack.push_back({name, -1}); }
    void PushIndex(int index) { stack.push_back({nullptr, index}); }
    void Pop() { stack.pop_back(); }

private:
    struct Step {
        const char* name;
        int index;
    };
    std::vector<Step> stack;
    std::string firstError;
    std::string firstErrorField;
};

}  // namespace Engine
