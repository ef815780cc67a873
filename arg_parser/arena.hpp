// Memory for definitions that are built, used and dropped together, such as the grammar of one
// parse: taking memory moves a pointer forward, and nothing is handed back before the arena
// goes. What does not fit comes from the heap and is freed as usual.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>

namespace arg_parser {

class DefinitionArena {
public:
    explicit DefinitionArena(std::span<std::byte> room)
        : next_(address_of(room.data())), begin_(next_), end_(next_ + room.size()) {}
    DefinitionArena(const DefinitionArena&) = delete;
    DefinitionArena& operator=(const DefinitionArena&) = delete;

    // Null when the room left is too small. `alignment` is a power of two.
    void* allocate(std::size_t bytes, std::size_t alignment) {
        const std::uintptr_t start = (next_ + alignment - 1) & ~(alignment - 1);
        if (start < next_ || start > end_ || bytes > end_ - start) return nullptr;
        next_ = start + bytes;
        return reinterpret_cast<void*>(start);
    }

    bool owns(const void* memory) const {
        const std::uintptr_t address = address_of(memory);
        return address >= begin_ && address < end_;
    }

private:
    static std::uintptr_t address_of(const void* memory) { return reinterpret_cast<std::uintptr_t>(memory); }

    std::uintptr_t next_;
    std::uintptr_t begin_;
    std::uintptr_t end_;
};

// The allocator of a definition's lists: from its arena, or from the heap when it has none (or
// the arena is full). A copy of a list lives on the heap, so a copied definition stays whole
// after the arena of the original is gone.
template <class T>
class ArenaAllocator {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    ArenaAllocator() = default;
    explicit ArenaAllocator(DefinitionArena* arena) : arena_(arena) {}
    template <class U>
    ArenaAllocator(const ArenaAllocator<U>& other) : arena_(other.arena()) {}

    T* allocate(std::size_t count) {
        if (arena_) {
            if (void* memory = arena_->allocate(count * sizeof(T), alignof(T)))
                return static_cast<T*>(memory);
        }
        return std::allocator<T>().allocate(count);
    }
    void deallocate(T* memory, std::size_t count) {
        if (arena_ && arena_->owns(memory)) return;
        std::allocator<T>().deallocate(memory, count);
    }

    ArenaAllocator select_on_container_copy_construction() const { return ArenaAllocator(); }
    DefinitionArena* arena() const { return arena_; }

    template <class U>
    bool operator==(const ArenaAllocator<U>& other) const {
        return arena_ == other.arena();
    }

private:
    DefinitionArena* arena_ = nullptr;
};

}  // namespace arg_parser
