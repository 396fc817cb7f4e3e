#pragma once
// Every heap allocation of the benchmark program is counted, so that a
// benchmark can show that its timed loop allocates nothing: read the count
// before and after, and report the difference as the counter "allocs".
long heapAllocations();
