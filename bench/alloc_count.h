// Counts every allocation of the process, for the benchmarks' "allocations per frame". Include
// in exactly one file of a benchmark program: it replaces the global operator new.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

// The replacements pair malloc with free throughout; GCC's check cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

inline std::atomic<long long> g_allocations{0};
// Called on every counted allocation when set (a benchmark that traces where they come from).
inline void (*g_onAllocation)() = nullptr;

void* operator new(std::size_t n) {
  ++g_allocations;
  if (g_onAllocation) g_onAllocation();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  ++g_allocations;
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
