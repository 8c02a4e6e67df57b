// Memory the program has freed, handed back to the system. The allocator keeps what a thread
// frees for that thread's later allocations; after a large job on a thread of its own (a catalog
// download's staging) that memory would stay counted to the program, unused, until the thread's
// heap is taken again. Pure; a no-op where the allocator offers no such call.
#pragma once

namespace kelu {

void releaseFreedMemory();

}  // namespace kelu
