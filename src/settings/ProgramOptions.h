// The program options: one 50-byte block, stored byte for byte.
#pragma once

#include <cstddef>
#include <string>

struct ProgramOptions {
    char listSeparator = ',';
    char reserved = 0;
    char port[16] = "com1:";
    char connection[32] = "fbus";

    std::string Port() const;
    std::string Connection() const;
    // Replaces a text field with value, zero-filled; false when value does not fit with its
    // terminator (the field is then left unchanged).
    bool SetPort(const std::string& value);
    bool SetConnection(const std::string& value);
};

static_assert(sizeof(ProgramOptions) == 50,
              "ProgramOptions must be exactly the 50-byte stored block");
static_assert(offsetof(ProgramOptions, port) == 2 && offsetof(ProgramOptions, connection) == 18);

constexpr std::size_t kProgramOptionsSize = sizeof(ProgramOptions);
