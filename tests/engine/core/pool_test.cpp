#include "engine/core/pool.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace Tovel::Engine::Detail {
namespace {

// One that fits a size class and one too large for any, both meant to start on a cache line.
struct alignas(64) LineObject : Pooled {
    unsigned char bytes[192] = {};
};
struct alignas(64) LargeLineObject : Pooled {
    unsigned char bytes[4096] = {};
};

template <typename T>
void ExpectEveryObjectOnALine() {
    std::vector<std::unique_ptr<T>> made;
    // Enough to span chunks, with blocks freed and taken again in between.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 400; ++i) {
            made.push_back(std::make_unique<T>());
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(made.back().get()) % 64, 0u);
        }
        made.erase(made.begin(), made.begin() + 200);
    }
}

TEST(PooledObjects, OverAlignedObjectsStartOnTheirAlignment) {
    ExpectEveryObjectOnALine<LineObject>();
    ExpectEveryObjectOnALine<LargeLineObject>();
}

} // namespace
} // namespace Tovel::Engine::Detail
