#pragma once
// Gives the memory that finished requests freed back to the system. The allocator keeps freed
// memory for reuse, spread over one pool per thread that allocated it; after a burst of large
// requests that is hundreds of MB the service would hold for as long as it runs.

namespace zr::genservice {

// Set once at start: large blocks (request bodies, read buffers) are mapped on their own,
// so that freeing one returns it at once.
void keepLargeBlocksApart();

// Returns what is free in every pool; called when no request is being worked on.
void returnFreeMemory();

} // namespace zr::genservice
