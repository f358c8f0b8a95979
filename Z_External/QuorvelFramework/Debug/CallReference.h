#pragma once
// Who made a call: the object, its type and method, and the source location, for debugging records.
#include <source_location>
#include <string>

#include "Engine/Core/Object.h"
#include "Engine/Core/Ref.h"

namespace Quorvel::Debug {

// One frame of the calling code. `line` 0 means the frame gave no line.
struct StackFrame {
    std::string declaringType;
    std::string method;
    std::string fileName;
    int line = 0;

    // The frame of the code that calls this, named with the type it belongs to.
    static StackFrame Here(std::string declaringType,
                           std::source_location where = std::source_location::current()) {
        return {std::move(declaringType), where.function_name(), where.file_name(), int(where.line())};
    }
};

class CallReference {
public:
    Engine::Ref<Engine::Object> objectRef;
    std::string objectName = "None";
    std::string sourceFile = "None";
    int souceLine = -1;

    CallReference() = default;
    // Without a frame the name, file and line keep their defaults.
    CallReference(const Engine::Object* object, const StackFrame* frame)
        : objectRef(const_cast<Engine::Object*>(object)) {
        if (!frame) return;
        objectName = frame->declaringType + ":" + frame->method + "()";
        sourceFile = frame->fileName;
        souceLine = frame->line == 0 ? -1 : frame->line;
    }
    CallReference(const Engine::Object* object, std::string name)
        : objectRef(const_cast<Engine::Object*>(object)), objectName(std::move(name)) {}
};

// A debugging record stamped with its caller; the time is left to whoever fills it.
class Event {
public:
    virtual ~Event() = default;
    double timestamp = 0;
    CallReference caller;
};

}  // namespace Quorvel::Debug
