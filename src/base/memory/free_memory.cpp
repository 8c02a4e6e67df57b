#include "base/memory/free_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kelu {

void releaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);  // every heap's free pages, not only the top of the main one
#endif
}

}  // namespace kelu
