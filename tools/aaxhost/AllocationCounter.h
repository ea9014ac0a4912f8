#pragma once

#include <string>
#include <vector>

/** Counts the heap allocations that the calling thread makes between start() and stop(), in the
    whole process (the plug-in's library included). Only where the process's allocator can be
    wrapped: builds without a sanitizer, which brings an allocator of its own. On Linux the
    counter takes the C library's allocator's place; on Windows it goes into the import tables of
    every module that is not the system's own.
*/
namespace AllocationCounter
{
bool available();
void start();
/** The allocations counted since start(). */
long stop();
/** The files (names only) of the modules whose code made the first of those allocations, each
    once, to tell the plug-in's allocations from the host's.
*/
std::vector<std::string> callers();
} // namespace AllocationCounter
