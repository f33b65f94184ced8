// SUUJIMIKKE_ASAN is defined in a build with the address sanitizer (GCC or clang),
// which holds freed memory back and needs far more address space: tests that
// measure memory or limit it ask.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define SUUJIMIKKE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SUUJIMIKKE_ASAN 1
#endif
#endif
