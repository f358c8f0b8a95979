#pragma once
// Outcomes of reading or writing a field and of calling a method by name.
namespace Engine::Reflection {

enum class FieldAccess { Ok, NoSuchField, TypeMismatch };
enum class CallResult { Ok, NoSuchMethod, ArgumentMismatch, Threw };

}  // namespace Engine::Reflection
