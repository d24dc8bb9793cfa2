#pragma once

#include <cassert>
#include <cstdint>
#include <string>
#include <typeinfo>

namespace Tovel::Engine {

class Engine;

// The readable name of a type ("Tovel::Plant"), for logs and for naming created objects.
std::string TypeName(const std::type_info& type);

// What scene objects and components share: the engine they live in, a slot in the engine's
// handle table, and the destroy state. Never copied or moved, so handles and the owner's
// unique_ptr always agree on the address.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // The live engine (there is exactly one while objects exist).
    Engine& GetEngine() const {
        assert(s_engine != nullptr);
        return *s_engine;
    }
    // Destroy was asked for (for a component: of it or of its object; for an object: of it or
    // an ancestor). It still works until the end of the frame.
    virtual bool IsDestroying() const { return m_destroyRequested || m_destroyed; }
    // The engine is taking it apart: every handle to it reads null. Only its own OnDisable and
    // OnDestroy still see it.
    bool IsDestroyed() const { return m_destroyed; }

protected:
    Object() = default;

private:
    friend class Engine;
    template <typename>
    friend class Handle;

    static inline Engine* s_engine = nullptr;

    std::uint32_t m_handleIndex = 0;
    std::uint32_t m_handleGeneration = 0;
    bool m_destroyRequested = false;
    bool m_destroyed = false;
};

} // namespace Tovel::Engine
