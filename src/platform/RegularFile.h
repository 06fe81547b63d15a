// Reading a file that must be a regular file: a FIFO or a device could block or change state
// when opened, so anything else is refused before and after it is opened.
#pragma once

#include <cstddef>
#include <string>

struct RegularFileBytes {
    bool read = false; // false: error says why
    std::string bytes; // at most the limit asked for
    std::string error; // the system's reason, or NotARegularFileReason
};

// The first `limit` bytes of path.
RegularFileBytes ReadRegularFile(const std::string& path, std::size_t limit);
