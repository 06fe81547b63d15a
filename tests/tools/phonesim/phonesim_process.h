// Test support: runs telvane-phonesim as a child process and gives its pseudo-terminal path.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/types.h>
#include <vector>

namespace phonesim_test {

struct PhonesimOptions {
    std::filesystem::path phoneFile;
    std::string protocol = "fbus";      // fbus, dlr3, mbus or at
    std::filesystem::path recordFile;   // empty: no record file
    std::filesystem::path replayFile{}; // a capture file (--replay); empty: none
    std::string captureId{};            // --capture
    std::string lineEnds{};             // --line-ends stored|wire; empty: the simulator's default
    // --link: a symbolic link that always names the simulator's terminal, also after a pulled
    // cable where the simulator may not hang its terminal up and opens another (without
    // CAP_SYS_ADMIN). A client that reconnects by the old /dev/pts name would open whichever
    // terminal another program got under it since. Empty: none.
    std::filesystem::path link{};
};

// Starts the simulator with its stdin on a pipe and waits for the slave path line. The
// destructor closes the pipe, which makes the simulator exit, and reaps it.
class PhonesimProcess {
public:
    explicit PhonesimProcess(const PhonesimOptions& options); // throws std::runtime_error
    ~PhonesimProcess();
    PhonesimProcess(const PhonesimProcess&) = delete;
    PhonesimProcess& operator=(const PhonesimProcess&) = delete;

    const std::string& slavePath() const { return m_slavePath; }
    // The record file's lines, parsed; empty when none was asked for.
    std::vector<nlohmann::json> records() const;

private:
    void stop();

    pid_t m_pid = -1;
    int m_stdin = -1;
    std::string m_slavePath;
    std::filesystem::path m_recordFile;
};

// Path of the built simulator and of the shipped phone files.
std::filesystem::path phonesimBinary();
std::filesystem::path shippedPhone(const std::string& name); // e.g. "demo.json"

// A fresh temporary directory, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Writes `base` (a shipped phone file) with `patch` merged over it (JSON merge patch) into
// `dir` and returns the new file's path.
std::filesystem::path writePhoneVariant(const std::filesystem::path& dir, const std::string& base,
                                        const nlohmann::json& patch);

} // namespace phonesim_test
