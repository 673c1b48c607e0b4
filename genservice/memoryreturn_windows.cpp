#include "genservice/memoryreturn.h"

#include <malloc.h>

namespace zr::genservice {

// The Windows heap maps large blocks apart by itself.
void keepLargeBlocksApart()
{
}

void returnFreeMemory()
{
    _heapmin();
}

} // namespace zr::genservice
