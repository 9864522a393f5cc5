#pragma once
// Replaces the global allocation functions of the executable it is linked
// into (one per suite: no other suite may share it) with ones that count.

// Every operator new of the process so far.
long AllocationCount();
// While set, the nothrow forms fail, as they would without memory.
void RefuseNothrowAllocations(bool refuse);
// Makes the allocation n allocations from now (0: the next one) fail once,
// as it would without memory: the throwing forms throw std::bad_alloc, the
// nothrow forms give null. A negative n disarms it.
void FailOneAllocationAfter(long n);
// Whether the failure armed last has happened.
bool ArmedAllocationFailed();
