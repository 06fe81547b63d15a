// Replies captured from real devices (a JSON array of captures, as in tests/data/captures/), read
// for the AT phone to play back.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace phonesim {

struct CapturedExchange {
    std::string command; // the command line as the device received it, without its CR
    std::string reply;   // every byte the device sent back as stored, echo included
    bool echo = false;   // the reply starts with the device's echo of the command
    bool lfOnly = false; // stored with bare LF: the CR bytes the device sent were lost
};

struct Capture {
    std::string id;
    std::vector<CapturedExchange> exchanges;
};

// The capture `id` of a capture file. Throws std::runtime_error naming the file and the problem
// when the file is not in the format or holds no such capture.
Capture loadCapture(const std::filesystem::path& file, const std::string& id);
Capture parseCapture(const std::string& jsonText, const std::string& id);

// The reply of an `lf-only` exchange in the layout the byte-exact captures show: the echo ended
// by CR, CR LF, each line of the answer ended by CR LF, one more CR LF, the result code and
// CR LF. Empty stored lines are left out. Any other exchange's reply as stored.
std::string rebuiltReply(const CapturedExchange& exchange);

} // namespace phonesim
