// Closes the AVX2 region that Avx2RegionBegin.inl opened.
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
