/*
 * Replaces the global operator new and delete so that each request made through new adds one to a
 * shared atomic counter and then takes its memory from the C allocator. The throwing forms go
 * through AllocateOrThrow, the nothrow forms call Allocate directly, and Count reads the running
 * total, which is never reset.
 */
#include "engine/core/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
// Constant-initialized, so it is ready even when another file's static constructor calls operator
// new first.
std::atomic<long long> allocations{0};

void* Allocate(std::size_t size, std::size_t align = 0) {
  // Relaxed order is enough because no other data is published through the counter; requests that
  // then fail are counted too.
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which AllocateOrThrow would report as out of memory.
  if (size == 0) size = 1;
  // The size is rounded up to a multiple of the alignment for aligned_alloc: 100 bytes at 64
  // become 128.
  if (align > alignof(std::max_align_t)) return std::aligned_alloc(align, (size + align - 1) / align * align);
  return std::malloc(size);
}
void* AllocateOrThrow(std::size_t size, std::size_t align = 0) {
  if (void* p = Allocate(size, align)) return p;
  throw std::bad_alloc();
}
}  // namespace

namespace Korvane::AllocationCounter {
long long Count() { return allocations.load(std::memory_order_relaxed); }
}  // namespace Korvane::AllocationCounter

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return AllocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(a));
}
// free takes memory from both malloc and aligned_alloc, and ignores null, so every delete form can
// drop its size and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
