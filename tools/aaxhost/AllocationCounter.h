#pragma once

/** Counts the heap allocations that the calling thread makes between start() and stop(), in the
    whole process (the plug-in's library included). Only where the process's allocator can be
    wrapped: Linux builds without a sanitizer, which brings an allocator of its own.
*/
namespace AllocationCounter
{
bool available();
void start();
/** The allocations counted since start(). */
long stop();
} // namespace AllocationCounter
