#pragma once
// The text an error log shows for a caught exception.
#include <exception>
#include <string>

namespace Engine {

// what() of the exception, `unknown` for one that is not a std::exception, "" for none.
std::string ExceptionMessage(const std::exception_ptr& error, const char* unknown = "unknown exception");

}  // namespace Engine
