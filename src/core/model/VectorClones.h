#pragma once

// Marks a function whose plain loops the compiler vectorises: with GCC on
// x86-64 it is built twice, for wide (AVX2) vector registers and for the
// baseline, and the processor's choice is made once, when the program starts.
// Not under ThreadSanitizer: the choosing code would run before its runtime
// is ready and crash the program at start.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
#define TH_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define TH_VECTOR_CLONES
#endif
