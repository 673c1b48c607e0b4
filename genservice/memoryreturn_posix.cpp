#include "genservice/memoryreturn.h"

// Any C library header says which library it is; only then is __GLIBC__ known.
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace zr::genservice {

void keepLargeBlocksApart()
{
#ifdef __GLIBC__
    // Setting the threshold fixes it: glibc otherwise raises it to the largest block freed,
    // after which a 1 MB body stays in the heap once freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
#endif
}

void returnFreeMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace zr::genservice
