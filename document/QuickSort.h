// The one sorting routine of the program: the unit indexes, the containment
// pairs and the pending assignments are all sorted with it, so the order it
// gives records that compare equal is part of the program's behaviour.
#pragma once

#include <cstddef>

// Sorts count records of size bytes at base in place, ascending by compare.
// An iterative quicksort on the middle record; compare always receives
// copies of the records, never addresses inside the array. Not stable.
void QuickSort(void* base, size_t count, size_t size, int (*compare)(const void*, const void*));
