/*
 * Hands out type ids from a counter that starts at 1, asserting before it could wrap to 0.
 */
#include "engine/core/type_id.h"

namespace Tovel::Engine::Detail {

TypeId NewTypeId() {
    static TypeId last = 0;
    assert(last < std::numeric_limits<TypeId>::max() && "more looked-up types than ids");
    return ++last;
}

} // namespace Tovel::Engine::Detail
