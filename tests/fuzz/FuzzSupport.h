// What every fuzz target shares: a check that stops the run.
#pragma once

inline void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}
