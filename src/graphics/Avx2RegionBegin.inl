// Opens the part of a file that is compiled for AVX2; Avx2RegionEnd.inl closes it.
// Include both only inside `#if defined(__x86_64__) || defined(__i386__)`.
//
// Only the functions defined between the two are compiled for AVX2. Headers included
// before the region (and any inline function they hold, which the linker may share
// with other files) stay at the base level, so the program still runs on processors
// without AVX2, where the region's routines are simply never chosen.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
#include <immintrin.h>
