#pragma once
// The benchmark program replaces the global operator new to count every heap
// allocation; a benchmark reads the count before and after what it measures.
long heapAllocations();
