#pragma once
// Replaces the global allocation functions of the executable it is linked
// into (one per suite: no other suite may share it) with ones that count.

// Every operator new of the process so far.
long AllocationCount();
// While set, the nothrow forms fail, as they would without memory.
void RefuseNothrowAllocations(bool refuse);
