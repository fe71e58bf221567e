#pragma once
// Test programs built with COUNT_ALLOCATIONS count the heap allocations made through operator new,
// so a test can check that a hot path (a frame, a fixed step, a crowd update) allocates nothing.
// Libraries that allocate with malloc directly (Bullet, Detour) are not counted.

namespace platform::test {

/// Allocations through operator new so far in this process.
long allocationCount();

} // namespace platform::test
