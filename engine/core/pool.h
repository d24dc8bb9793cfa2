#pragma once

#include <cstddef>
#include <new>

namespace Tovel::Engine::Detail {

// Size-class free lists for the engine's many small objects (components, routine tasks). Objects
// made one after another sit next to each other, so the per-frame passes over them walk memory
// in order instead of hopping between scene objects; freed blocks are reused by the next object
// of the same size class. Main thread only, like the rest of the engine. Sanitizer builds use
// the global heap so that use-after-free stays detectable.
void* PoolAllocate(std::size_t size);
void PoolFree(void* block, std::size_t size) noexcept;
// The same for a class aligned beyond the default (to start on a cache line, say).
void* PoolAllocate(std::size_t size, std::align_val_t alignment);
void PoolFree(void* block, std::size_t size, std::align_val_t alignment) noexcept;

// Base for a class whose objects come from the pool.
struct Pooled {
    static void* operator new(std::size_t size) { return PoolAllocate(size); }
    static void* operator new(std::size_t size, std::align_val_t alignment) {
        return PoolAllocate(size, alignment);
    }
    static void operator delete(void* block, std::size_t size) noexcept { PoolFree(block, size); }
    static void operator delete(void* block, std::size_t size,
                                std::align_val_t alignment) noexcept {
        PoolFree(block, size, alignment);
    }
};

} // namespace Tovel::Engine::Detail
