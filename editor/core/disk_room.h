// Room on the disk for a file that is about to be rewritten in place.
#pragma once

#include <cstdint>

namespace scrivelle {

// Makes sure that the open regular file fd can take `size` bytes from its
// start before any of them is written, without changing its content or its
// length. Where the file system can reserve the room it does so; where it
// cannot, its free space is checked instead, and a file system that tells
// nothing of its free space is trusted. Returns 0, or the errno value
// (ENOSPC for a disk too full) when the room is not there.
int ReserveRoom(int fd, std::uint64_t size);

} // namespace scrivelle
