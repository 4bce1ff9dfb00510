// The outer end of the machine stack for the collector's scan in unit
// tests: near the top of this thread's stack, above every frame a test
// runs in, and even, as the collector requires.
#pragma once

#include <pthread.h>

#include <cstddef>

namespace testing_stack {

inline const void* stackTop() {
    pthread_attr_t attr;
    pthread_getattr_np(pthread_self(), &attr);
    void* low = nullptr;
    size_t size = 0;
    pthread_attr_getstack(&attr, &low, &size);
    pthread_attr_destroy(&attr);
    constexpr size_t MARGIN = 64;
    return static_cast<char*>(low) + size - MARGIN;
}

}  // namespace testing_stack
