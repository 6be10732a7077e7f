/*
 * Probes which instruction sets the processor has (only on x86 builds; elsewhere the features keep
 * their defaults), names the three processor levels, and picks the highest level that both the
 * processor and the caller's switches allow.
 */
#include "graphics/CpuFeatures.h"

namespace vx {

CpuFeatures probeCpu() {
  CpuFeatures f;
#if defined(__x86_64__) || defined(__i386__)
  // Fills the processor data that the supports checks below read, so it must come first.
  __builtin_cpu_init();
  f.mmx = __builtin_cpu_supports("mmx");
  f.sse = __builtin_cpu_supports("sse");
  f.sse2 = __builtin_cpu_supports("sse2");
  f.sse3 = __builtin_cpu_supports("sse3");
  f.ssse3 = __builtin_cpu_supports("ssse3");
  f.sse41 = __builtin_cpu_supports("sse4.1");
  f.sse42 = __builtin_cpu_supports("sse4.2");
  f.avx = __builtin_cpu_supports("avx");
  f.avx2 = __builtin_cpu_supports("avx2");
#endif
  return f;
}

std::string_view simdLevelName(SimdLevel level) {
  switch (level) {
    case SimdLevel::Plain:
      return "plain";
    case SimdLevel::Sse2:
      return "sse2";
    case SimdLevel::Avx2:
      return "avx2";
  }
  return "?";
}

bool cpuSupports(const CpuFeatures& cpu, SimdLevel level) {
  switch (level) {
    case SimdLevel::Plain:
      return true;
    case SimdLevel::Sse2:
      return cpu.sse2;
    case SimdLevel::Avx2:
      return cpu.avx2;
  }
  return false;
}

// Each switch stands alone: with the third allowed and the second not, a processor without avx2
// gets Plain even if it has sse2.
SimdLevel chooseSimdLevel(const CpuFeatures& cpu, bool allowSecondLevel, bool allowThirdLevel) {
  if (allowThirdLevel && cpu.avx2) return SimdLevel::Avx2;
  if (allowSecondLevel && cpu.sse2) return SimdLevel::Sse2;
  return SimdLevel::Plain;
}

}  // namespace vx
