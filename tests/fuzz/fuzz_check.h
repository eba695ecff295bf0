// fuzz_check.h - what the fuzz targets share.
//
// FUZZ_CHECK(condition, what) ends the run with a report when a property of
// the code under test does not hold, so libFuzzer keeps the input that
// broke it, as it does for a crash or a sanitizer report.
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, what)                                                                       \
    do {                                                                                                  \
        if (!(condition)) {                                                                               \
            std::fprintf(stderr, "%s:%d: %s (%s does not hold)\n", __FILE__, __LINE__, what, #condition); \
            std::abort();                                                                                 \
        }                                                                                                 \
    } while (false)
