// Spawns and stops telvane-phonesim for tests.
#include "phonesim_process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace phonesim_test {

namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr auto kExitGrace = std::chrono::seconds(5);

std::string readFirstLine(int fd) {
    std::string line;
    while (true) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, kStartTimeoutMs) <= 0) {
            throw std::runtime_error("telvane-phonesim printed no slave path");
        }
        char c = 0;
        const ssize_t n = read(fd, &c, 1);
        if (n <= 0) {
            throw std::runtime_error("telvane-phonesim exited before printing its slave path");
        }
        if (c == '\n') {
            return line;
        }
        line.push_back(c);
    }
}

} // namespace

std::filesystem::path phonesimBinary() {
    return TELVANE_PHONESIM_BINARY;
}

std::filesystem::path shippedPhone(const std::string& name) {
    return std::filesystem::path(TELVANE_PHONESIM_PHONES_DIR) / name;
}

PhonesimProcess::PhonesimProcess(const PhonesimOptions& options)
    : m_recordFile(options.recordFile) {
    int in[2];
    int out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe2 failed");
    }
    std::vector<std::string> args{phonesimBinary().string(), "--phone", options.phoneFile.string(),
                                  "--protocol", options.protocol};
    if (!options.recordFile.empty()) {
        args.insert(args.end(), {"--record", options.recordFile.string()});
    }
    if (!options.replayFile.empty()) {
        args.insert(args.end(),
                    {"--replay", options.replayFile.string(), "--capture", options.captureId});
    }
    if (!options.lineEnds.empty()) {
        args.insert(args.end(), {"--line-ends", options.lineEnds});
    }
    if (!options.link.empty()) {
        args.insert(args.end(), {"--link", options.link.string()});
    }
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    m_pid = fork();
    if (m_pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (m_pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    m_stdin = in[1];
    try {
        m_slavePath = readFirstLine(out[0]);
    } catch (...) {
        close(out[0]);
        stop();
        throw;
    }
    close(out[0]);
}

PhonesimProcess::~PhonesimProcess() {
    stop();
}

void PhonesimProcess::stop() {
    if (m_stdin >= 0) {
        close(m_stdin);
        m_stdin = -1;
    }
    if (m_pid <= 0) {
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + kExitGrace;
    while (waitpid(m_pid, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_pid = -1;
}

std::vector<nlohmann::json> PhonesimProcess::records() const {
    std::vector<nlohmann::json> lines;
    if (m_recordFile.empty()) {
        return lines;
    }
    std::ifstream in(m_recordFile);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "phonesimXXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path writePhoneVariant(const std::filesystem::path& dir, const std::string& base,
                                        const nlohmann::json& patch) {
    std::ifstream in(shippedPhone(base));
    nlohmann::json phone = nlohmann::json::parse(in, nullptr, true, true); // comments allowed
    phone.merge_patch(patch);
    const std::filesystem::path file = dir / ("variant-" + base);
    std::ofstream(file) << phone.dump(2);
    return file;
}

} // namespace phonesim_test
