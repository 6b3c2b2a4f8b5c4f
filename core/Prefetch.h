#pragma once

// Asking the processor to start loading objects a walk will reach a few
// steps later. The walks over a floor's rooms, walls and mesh edges on every
// frame go from one separately allocated object to the next; once the floor
// no longer fits in the caches each step waits for memory, unless the
// objects a few steps ahead are already on their way. A prefetch never
// faults and changes nothing but timing (a null or stale address is fine).

#include <cstddef>
#include <memory>
#include <vector>

namespace Tarvex {

inline void PrefetchForRead(const void* address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address, 0, 3);
#else
    (void)address;
#endif
}

// The object at the index of the list, or null past its end.
template <typename T>
const T* ListedOrNull(const std::vector<std::shared_ptr<T>>& list, std::size_t index)
{
    return index < list.size() ? list[index].get() : nullptr;
}

// For a walk over the list at the index: the object s_prefetchSteps ahead.
inline constexpr std::size_t s_prefetchSteps = 8;

template <typename T>
void PrefetchListedAhead(const std::vector<std::shared_ptr<T>>& list, std::size_t index)
{
    PrefetchForRead(ListedOrNull(list, index + s_prefetchSteps));
}

} // namespace Tarvex
