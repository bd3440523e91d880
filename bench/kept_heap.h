// The heap a piece of code keeps: every block allocated through operator new (all its forms)
// between Start and Stop and not freed by Stop, counted at the size the allocator gave it
// (malloc_usable_size, so large blocks the allocator maps for themselves count in full). Blocks
// that were allocated before Start and freed inside the window are not counted at all, so the
// figure never goes below zero however much older memory the code releases.
//
// A program that links kept_heap.cpp has its global operator new and delete replaced by counting
// ones; outside a window they only forward to malloc and free.
#pragma once

#include <cstddef>

namespace tavl::bench {

class KeptHeap {
public:
    KeptHeap() = default;
    ~KeptHeap();
    KeptHeap(const KeptHeap&) = delete;
    KeptHeap& operator=(const KeptHeap&) = delete;

    // Starts recording the blocks allocated from now on (one window at a time in a process).
    void Start();
    // Ends the window: the bytes of the blocks allocated in it and still allocated.
    size_t Stop();
};

}  // namespace tavl::bench
