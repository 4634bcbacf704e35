/*
 * Gives the display class name and message of any exception. The module's Exception supplies both
 * itself; any other exception falls back to its demangled type name, or the raw one if demangling
 * fails, and to its what() text read as UTF-8.
 */
#include "platform/os/Error.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace zv {

QString exceptionClassName(const std::exception& e)
{
    if (auto* own = dynamic_cast<const Exception*>(&e))
        return QString::fromLatin1(own->className());
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : typeid(e).name());
}

QString exceptionMessage(const std::exception& e)
{
    if (auto* own = dynamic_cast<const Exception*>(&e))
        return own->message();
    return QString::fromUtf8(e.what());
}

} // namespace zv
