// Counts the allocations of the process's main thread, for the benchmarks' "allocations per
// frame": every call of malloc, calloc, realloc and the aligned forms, so C libraries (SDL,
// SDL_ttf, FreeType, HarfBuzz) are seen as well as operator new, which calls malloc. Calls made
// straight from the GL driver or the X libraries (the window's present) are counted apart once
// CountDriverApart() has found them, and so are other threads' calls (the driver's rasterizer,
// audio). Include in exactly one file of a benchmark program: it replaces the C allocator's
// entry points (glibc).
#pragma once

#include <link.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
}

inline std::atomic<long long> g_allocations{0};
inline std::atomic<long long> g_otherThreadAllocations{0};
inline std::atomic<long long> g_driverAllocations{0};
// Called on every counted allocation when set (a benchmark that traces where they come from).
inline void (*g_onAllocation)() = nullptr;

namespace alloc_count {
inline pthread_t g_mainThread{};
inline bool g_mainKnown = false;
struct Range {
  uintptr_t begin, end;
};
inline Range g_driver[64];
inline int g_driverCount = 0;
inline bool IsDriver(uintptr_t caller) {
  for (int i = 0; i < g_driverCount; ++i)
    if (caller >= g_driver[i].begin && caller < g_driver[i].end) return true;
  return false;
}
__attribute__((constructor(101))) inline void NoteMainThread() {
  g_mainThread = pthread_self();
  g_mainKnown = true;
}
inline void Count(const void* caller) {
  if (!g_mainKnown || pthread_equal(pthread_self(), g_mainThread)) {
    if (g_driverCount && IsDriver(reinterpret_cast<uintptr_t>(caller))) {
      g_driverAllocations.fetch_add(1, std::memory_order_relaxed);
      return;
    }
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_onAllocation) g_onAllocation();
  } else {
    g_otherThreadAllocations.fetch_add(1, std::memory_order_relaxed);
  }
}

// The code of the GL driver and the X libraries loaded now (call once the window is open).
inline void CountDriverApart() {
  g_driverCount = 0;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name ? info->dlpi_name : "";
        const char* kinds[] = {"_dri.so", "libGL", "libglapi", "libLLVM", "libX", "libxcb", "libgallium", "libdrm"};
        bool driver = false;
        for (const char* k : kinds) driver = driver || std::strstr(name, k);
        if (!driver) return 0;
        for (int i = 0; i < info->dlpi_phnum && g_driverCount < 64; ++i) {
          const auto& ph = info->dlpi_phdr[i];
          if (ph.p_type == PT_LOAD && (ph.p_flags & PF_X))
            g_driver[g_driverCount++] = {info->dlpi_addr + ph.p_vaddr, info->dlpi_addr + ph.p_vaddr + ph.p_memsz};
        }
        return 0;
      },
      nullptr);
}
}  // namespace alloc_count

extern "C" {
void* malloc(std::size_t n) {
  alloc_count::Count(__builtin_return_address(0));
  return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t n) {
  alloc_count::Count(__builtin_return_address(0));
  return __libc_calloc(count, n);
}
// A realloc that shrinks or frees is no new allocation.
void* realloc(void* p, std::size_t n) {
  if (n != 0) alloc_count::Count(__builtin_return_address(0));
  return __libc_realloc(p, n);
}
void* memalign(std::size_t align, std::size_t n) {
  alloc_count::Count(__builtin_return_address(0));
  return __libc_memalign(align, n);
}
void* aligned_alloc(std::size_t align, std::size_t n) {
  alloc_count::Count(__builtin_return_address(0));
  return __libc_memalign(align, n);
}
int posix_memalign(void** out, std::size_t align, std::size_t n) {
  if (align % sizeof(void*) != 0 || (align & (align - 1)) != 0) return EINVAL;
  alloc_count::Count(__builtin_return_address(0));
  void* p = __libc_memalign(align, n);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}
