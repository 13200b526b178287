#pragma once
// Counts heap allocations made through the global operator new, for tests and benchmarks
// that hold a steady frame to allocating nothing.
//
// Include this header in exactly one source file of a test or benchmark program: it
// replaces every form of the global operator new and delete in that program (the
// replacements pair malloc with free, so whatever a library allocates is freed the same
// way).
#include <cstddef>
#include <cstdlib>
#include <new>

namespace slant::testing {

// Allocations since the program started (every one, counting or not).
inline long long gAllocationsTotal = 0;

inline long long AllocationCount() { return gAllocationsTotal; }

// Allocations made while it lives.
class AllocationWindow {
 public:
  AllocationWindow() : start_(gAllocationsTotal) {}
  long long count() const { return gAllocationsTotal - start_; }

 private:
  long long start_;
};

namespace detail {
inline void* CountedAlloc(std::size_t n) noexcept {
  ++gAllocationsTotal;
  return std::malloc(n ? n : 1);
}
inline void* CountedAlignedAlloc(std::size_t n, std::align_val_t a) noexcept {
  ++gAllocationsTotal;
  const std::size_t align = static_cast<std::size_t>(a);
  return std::aligned_alloc(align, (n + align - 1) / align * align);
}
}  // namespace detail

}  // namespace slant::testing

// The compiler sees new paired with free once it inlines these; that is what they are.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  if (void* p = slant::testing::detail::CountedAlloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return slant::testing::detail::CountedAlloc(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return slant::testing::detail::CountedAlloc(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  if (void* p = slant::testing::detail::CountedAlignedAlloc(n, a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
