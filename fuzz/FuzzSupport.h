// What the file-reading fuzz targets share: one scratch file for the whole run, and a check that
// aborts, which libFuzzer reports as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace fuzz_support {

// The scratch file's name, kept in static storage, which outlives the exit handlers (a string
// registered after the handler would be gone before it runs).
inline char g_scratch[64];

// A file made under /tmp at the first call (its name starting "telvane-<target>-fuzz-"), removed
// at exit.
inline const std::string& ScratchPath(const char* target) {
    static const std::string path = [target] {
        std::snprintf(g_scratch, sizeof g_scratch, "/tmp/telvane-%s-fuzz-XXXXXX", target);
        const int fd = mkstemp(g_scratch);
        if (fd < 0)
            std::abort();
        close(fd);
        std::atexit([] { unlink(g_scratch); });
        return std::string(g_scratch);
    }();
    return path;
}

inline void Check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace fuzz_support
