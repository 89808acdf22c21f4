#pragma once

// Makes blocks of a megabyte or more go back to the system when they are
// freed. By default the C library raises the size from which it maps blocks
// of their own to the largest block freed so far, and then keeps what a burst
// freed in its heap: a chat flood's receive buffers, a megabyte or more each,
// stayed resident for the rest of the run, as much again as the log itself.
void ReturnLargeBlocksWhenFreed();

// Gives the pages of the heap's free blocks back to the system. By itself the
// C library returns only free space at the heap's top, so a structure of
// thousands of small blocks (a SoundFont's presets) stays resident after it
// is freed.
void ReturnFreedHeap();
