/*
 * Turns a stored exception into text by rethrowing it, since an exception_ptr gives no direct
 * access to its exception.
 */
#include "Engine/Core/ExceptionMessage.h"

namespace Engine {

std::string ExceptionMessage(const std::exception_ptr& error, const char* unknown) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return unknown;
    }
}

}  // namespace Engine
