#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> heapAllocationCount{0};
}  // namespace

long heapAllocations() { return heapAllocationCount.load(std::memory_order_relaxed); }

// The program's replacement of the global allocation functions.
void* operator new(std::size_t size) {
    heapAllocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
