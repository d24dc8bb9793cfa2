/*
 * Turns type information into readable text and gives a dying object's handle slot back to the
 * engine.
 */
#include "engine/core/object.h"

#include "engine/core/engine.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Tovel::Engine {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates with malloc, so the buffer must go back through std::free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

Object::~Object() {
    // Generation zero means the object never got a slot.
    if (m_handleGeneration != 0 && s_engine != nullptr) {
        s_engine->Unregister(*this);
    }
}

} // namespace Tovel::Engine
