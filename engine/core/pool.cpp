#include "engine/core/pool.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TOVEL_POOL_USES_HEAP 1
#endif

namespace Tovel::Engine::Detail {

#if defined(TOVEL_POOL_USES_HEAP)

void* PoolAllocate(std::size_t size) {
    return ::operator new(size);
}

void PoolFree(void* block, std::size_t /*size*/) noexcept {
    ::operator delete(block);
}

void* PoolAllocate(std::size_t size, std::align_val_t alignment) {
    return ::operator new(size, alignment);
}

void PoolFree(void* block, std::size_t /*size*/, std::align_val_t alignment) noexcept {
    ::operator delete(block, alignment);
}

#else

namespace {

constexpr std::size_t Granularity = 16;
constexpr std::size_t LargestPooled = 1024;
constexpr std::size_t ChunkBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    std::byte* cursor = nullptr;
    std::byte* end = nullptr;
};

// Chunks start on a cache line, so a block whose size is a multiple of 32 never straddles more
// lines than it must.
constexpr std::align_val_t ChunkAlignment{64};

struct ChunkDelete {
    void operator()(std::byte* chunk) const noexcept { ::operator delete(chunk, ChunkAlignment); }
};

struct Pools {
    std::array<SizeClass, LargestPooled / Granularity> classes;
    // Chunks live as long as the program, so blocks can be reused by later engines.
    std::vector<std::unique_ptr<std::byte, ChunkDelete>> chunks;
};

Pools& GetPools() {
    static Pools pools;
    return pools;
}

// A size class's blocks lie at multiples of its size from the start of a chunk, which is on a
// cache line: a size that is a multiple of the alignment keeps every block aligned.
bool PoolKeepsAligned(std::size_t size, std::align_val_t alignment) {
    const auto align = static_cast<std::size_t>(alignment);
    return size != 0 && size <= LargestPooled && size % Granularity == 0 &&
           align <= static_cast<std::size_t>(ChunkAlignment) && size % align == 0;
}

} // namespace

void* PoolAllocate(std::size_t size) {
    if (size == 0 || size > LargestPooled) {
        return ::operator new(size);
    }
    const std::size_t rounded = (size + Granularity - 1) / Granularity * Granularity;
    Pools& pools = GetPools();
    SizeClass& sizeClass = pools.classes[rounded / Granularity - 1];
    if (FreeBlock* block = sizeClass.free) {
        sizeClass.free = block->next;
        return block;
    }
    if (sizeClass.cursor == nullptr || sizeClass.cursor + rounded > sizeClass.end) {
        std::unique_ptr<std::byte, ChunkDelete> chunk(
            static_cast<std::byte*>(::operator new(ChunkBytes, ChunkAlignment)));
        pools.chunks.push_back(std::move(chunk));
        sizeClass.cursor = pools.chunks.back().get();
        sizeClass.end = sizeClass.cursor + ChunkBytes;
    }
    void* block = sizeClass.cursor;
    sizeClass.cursor += rounded;
    return block;
}

void PoolFree(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return;
    }
    if (size == 0 || size > LargestPooled) {
        ::operator delete(block);
        return;
    }
    const std::size_t rounded = (size + Granularity - 1) / Granularity * Granularity;
    SizeClass& sizeClass = GetPools().classes[rounded / Granularity - 1];
    sizeClass.free = ::new (block) FreeBlock{sizeClass.free};
}

void* PoolAllocate(std::size_t size, std::align_val_t alignment) {
    return PoolKeepsAligned(size, alignment) ? PoolAllocate(size) : ::operator new(size, alignment);
}

void PoolFree(void* block, std::size_t size, std::align_val_t alignment) noexcept {
    if (PoolKeepsAligned(size, alignment)) {
        PoolFree(block, size);
    } else {
        ::operator delete(block, alignment);
    }
}

#endif

} // namespace Tovel::Engine::Detail
