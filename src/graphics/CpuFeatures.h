// The processor probe and the choice of the pixel-routine level. The probe asks the
// processor itself (cpuid through the compiler's builtins), never the system.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vx {

struct CpuFeatures {
  bool mmx = false, sse = false, sse2 = false, sse3 = false, ssse3 = false;
  bool sse41 = false, sse42 = false, avx = false, avx2 = false;
};

enum class SimdLevel : uint8_t { Plain, Sse2, Avx2 };
constexpr int kSimdLevelCount = 3;

CpuFeatures probeCpu();
std::string_view simdLevelName(SimdLevel level);
bool cpuSupports(const CpuFeatures& cpu, SimdLevel level);

// The user switches of the engine settings: the second processor-extension level
// allows SSE2 routines, the third allows AVX2; each only when the processor has it.
SimdLevel chooseSimdLevel(const CpuFeatures& cpu, bool allowSecondLevel, bool allowThirdLevel);

// A routine set for every level: level 0 is `plain`; each level above starts from the
// one below and adds its own routines, but only on a processor that has the level
// (even filling a set may use that level's instructions). A set that names its level
// gets its index.
template <class Set>
std::array<Set, kSimdLevelCount> setsPerLevel(const Set& plain, void (*addSse2)(Set&),
                                              void (*addAvx2)(Set&)) {
  const CpuFeatures cpu = probeCpu();
  std::array<Set, kSimdLevelCount> sets{plain, plain, plain};
  if (cpu.sse2) addSse2(sets[1]);
  sets[2] = sets[1];
  if (cpu.avx2) addAvx2(sets[2]);
  if constexpr (requires(Set s) { s.level = SimdLevel::Plain; })
    for (int level = 0; level < kSimdLevelCount; ++level)
      sets[static_cast<size_t>(level)].level = static_cast<SimdLevel>(level);
  return sets;
}

}  // namespace vx
