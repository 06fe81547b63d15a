// Field access of the options block.
#include "settings/ProgramOptions.h"

#include <cstring>

namespace {
std::string FieldText(const char* field, std::size_t size) {
    return std::string(field, strnlen(field, size));
}

template <std::size_t N> bool SetField(char (&field)[N], const std::string& value) {
    if (value.size() >= N || value.find('\0') != std::string::npos)
        return false;
    std::memset(field, 0, N);
    std::memcpy(field, value.data(), value.size());
    return true;
}
} // namespace

std::string ProgramOptions::Port() const {
    return m_longPort.empty() ? FieldText(port, sizeof port) : m_longPort;
}
std::string ProgramOptions::Connection() const {
    return FieldText(connection, sizeof connection);
}
bool ProgramOptions::SetPort(const std::string& value) {
    if (value.find('\0') != std::string::npos)
        return false;
    const bool fits = value.size() <= kPortFieldLength;
    SetField(port, fits ? value : value.substr(0, kPortFieldLength));
    m_longPort = fits ? std::string() : value;
    return true;
}
bool ProgramOptions::SetConnection(const std::string& value) {
    return SetField(connection, value);
}
void ProgramOptions::SetBlock(const OptionsBlock& block) {
    static_cast<OptionsBlock&>(*this) = block;
    m_longPort.clear();
}
