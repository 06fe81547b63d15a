// A file output that takes what the disk has room for, then fails as a full disk does.
#pragma once

#include "platform/ReplacingFileWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>

class FullDisk : public IFileOutput {
public:
    explicit FullDisk(std::size_t room) : m_room(room) {}
    ssize_t Write(int fd, const char* data, std::size_t size) override {
        if (m_room == 0) {
            errno = ENOSPC;
            return -1;
        }
        const std::size_t n = std::min(size, m_room);
        m_room -= n;
        return SystemFileOutput().Write(fd, data, n);
    }

private:
    std::size_t m_room;
};
