#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

namespace Tovel::Engine::Detail {

// Dense ids for the types objects are looked up by (components, systems, the interfaces they
// implement): 1 and up, handed out on first use; 0 is no type. Main thread only, like the rest
// of the engine.
using TypeId = std::uint16_t;

TypeId NewTypeId();

template <typename T>
TypeId TypeIdOf() {
    static const TypeId id = NewTypeId();
    return id;
}

// `From` as `To`, for an object whose exact type has the id `exact`: the exact type itself is a
// comparison, anything else (a base class, an interface) is learnt once per pair of types with
// dynamic_cast and then read from a table. A failed dynamic_cast walks the whole class tree and
// compares type names, which is what this spares the frame.
template <typename To, typename From>
class TypeCast {
public:
    static To* Convert(From& object, TypeId exact) {
        if constexpr (std::is_same_v<std::remove_cv_t<To>, From>) {
            return &object;
        } else if constexpr (std::is_base_of_v<From, To>) {
            if (exact == TypeIdOf<std::remove_cv_t<To>>()) {
                return static_cast<To*>(&object);
            }
            if constexpr (std::is_final_v<To>) {
                if (exact != 0) {
                    return nullptr;
                }
            }
        }
        if (exact == 0) {
            return dynamic_cast<To*>(&object);
        }
        if (exact >= s_offsets.size()) {
            s_offsets.resize(std::size_t{exact} + 1, Unknown);
        }
        std::int32_t& offset = s_offsets[exact];
        if (offset == Unknown) {
            offset = Learn(object);
        }
        if (offset == None) {
            return nullptr;
        }
        return reinterpret_cast<To*>(reinterpret_cast<std::byte*>(&object) + offset);
    }

private:
    static constexpr std::int32_t Unknown = std::numeric_limits<std::int32_t>::min();
    static constexpr std::int32_t None = Unknown + 1;

    // For one exact type the converted pointer always sits at the same distance from the
    // object, so one dynamic_cast answers for every later object of that type.
    static std::int32_t Learn(From& object) {
        To* converted = dynamic_cast<To*>(&object);
        if (converted == nullptr) {
            return None;
        }
        const std::ptrdiff_t distance = reinterpret_cast<const std::byte*>(converted) -
                                        reinterpret_cast<const std::byte*>(&object);
        assert(distance > None && distance <= std::numeric_limits<std::int32_t>::max());
        return static_cast<std::int32_t>(distance);
    }

    // By exact type id.
    static inline std::vector<std::int32_t> s_offsets;
};

} // namespace Tovel::Engine::Detail
