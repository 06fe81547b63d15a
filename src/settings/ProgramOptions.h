// The program options: one 50-byte block, stored byte for byte, and a port too long for it.
#pragma once

#include <cstddef>
#include <string>

// The stored block.
struct OptionsBlock {
    char listSeparator = ',';
    char reserved = 0;
    char port[16] = "com1:";
    char connection[32] = "fbus";
};

static_assert(sizeof(OptionsBlock) == 50, "OptionsBlock must be exactly the 50-byte stored block");
static_assert(offsetof(OptionsBlock, port) == 2 && offsetof(OptionsBlock, connection) == 18);

constexpr std::size_t kProgramOptionsSize = sizeof(OptionsBlock);
constexpr std::size_t kPortFieldLength = sizeof(OptionsBlock::port) - 1;

// The options in memory. A port longer than the block's field keeps its first 15 characters in
// the field and the whole text beside it.
class ProgramOptions : public OptionsBlock {
public:
    // The whole port.
    std::string Port() const;
    std::string Connection() const;
    // Replaces the port, the field zero-filled; false (nothing changed) when value holds a NUL.
    bool SetPort(const std::string& value);
    // Replaces the connection, zero-filled; false (nothing changed) when value does not fit with
    // its terminator.
    bool SetConnection(const std::string& value);
    // The whole port when it is longer than the field, else empty.
    const std::string& LongPort() const { return m_longPort; }

    const OptionsBlock& Block() const { return *this; }
    // Replaces the block; the port is then the field's text.
    void SetBlock(const OptionsBlock& block);

private:
    std::string m_longPort;
};
