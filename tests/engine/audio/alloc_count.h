// Counts heap allocations of this test program between begin() and end().
#pragma once

namespace allocCount {
void begin();
long long end();  // allocations since begin()
}  // namespace allocCount
