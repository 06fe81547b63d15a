// Writes the record file line by line.
#include "record_log.h"

#include <cstdio>
#include <stdexcept>

namespace phonesim {

RecordLog::RecordLog(const std::string& path) : m_out(path, std::ios::trunc) {
    if (!m_out) {
        throw std::runtime_error("cannot write record file " + path);
    }
}

void RecordLog::write(const std::string& event, nlohmann::json fields) {
    if (!enabled()) {
        return;
    }
    fields["event"] = event;
    m_out << fields.dump() << '\n';
    m_out.flush();
}

std::string toHex(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    char digits[4];
    for (const std::uint8_t b : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", b);
        if (!out.empty()) {
            out.push_back(' ');
        }
        out += digits;
    }
    return out;
}

} // namespace phonesim
