// The record file: one JSON object per line for each request and each change the phone took.
#pragma once

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace phonesim {

class RecordLog {
public:
    RecordLog() = default; // records nothing
    explicit RecordLog(const std::string& path);

    bool enabled() const { return m_out.is_open(); }
    // Writes {"event": event, ...fields} and flushes, so readers see it at once.
    void write(const std::string& event, nlohmann::json fields = nlohmann::json::object());

private:
    std::ofstream m_out;
};

std::string toHex(const std::vector<std::uint8_t>& bytes);

} // namespace phonesim
