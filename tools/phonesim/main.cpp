// telvane-phonesim: a simulated Nokia DCT3 phone, or an AT phone, on a pseudo-terminal.
#include "at_session.h"
#include "bus_session.h"
#include "capture_file.h"
#include "phone_description.h"
#include "pseudo_terminal.h"
#include "record_log.h"
#include "simulated_phone.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

using namespace phonesim;

constexpr auto kPollStep = std::chrono::milliseconds(100);

volatile std::sig_atomic_t g_stopRequested = 0;

void requestStop(int) {
    g_stopRequested = 1;
}

struct Options {
    std::string phoneFile;
    Protocol protocol = Protocol::Fbus;
    bool at = false; // --protocol at
    std::string link;
    std::string recordFile;
    std::string replayFile;      // --replay: a capture file
    std::string captureId;       // --capture: the capture in it
    bool rebuildLineEnds = true; // --line-ends wire (default); stored: false
    bool watchStdin = true;
    std::optional<int> replyDelayMs; // --reply-delay: stands in for the description's
};

void printUsage(std::ostream& out) {
    out << "usage: telvane-phonesim --phone FILE [--protocol fbus|dlr3|mbus|at] [--link PATH]\n"
           "                        [--record FILE] [--ignore-stdin] [--reply-delay MS]\n"
           "                        [--replay CAPTURES --capture ID [--line-ends wire|stored]]\n"
           "Prints the pseudo-terminal's slave path as its first line and serves until it is\n"
           "stopped or its standard input closes (unless --ignore-stdin).\n";
}

std::optional<Options> parseArguments(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) {
                std::cerr << "telvane-phonesim: " << arg << " needs a value\n";
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        std::optional<std::string> v;
        if (arg == "--phone" && (v = value())) {
            options.phoneFile = *v;
        } else if (arg == "--protocol" && (v = value())) {
            if (*v == "fbus") {
                options.protocol = Protocol::Fbus;
            } else if (*v == "dlr3") {
                options.protocol = Protocol::Dlr3;
            } else if (*v == "mbus") {
                options.protocol = Protocol::Mbus;
            } else if (*v == "at") {
                options.at = true;
            } else {
                std::cerr << "telvane-phonesim: unknown protocol " << *v << '\n';
                return std::nullopt;
            }
        } else if (arg == "--link" && (v = value())) {
            options.link = *v;
        } else if (arg == "--record" && (v = value())) {
            options.recordFile = *v;
        } else if (arg == "--replay" && (v = value())) {
            options.replayFile = *v;
        } else if (arg == "--capture" && (v = value())) {
            options.captureId = *v;
        } else if (arg == "--line-ends" && (v = value())) {
            if (*v != "stored" && *v != "wire") {
                std::cerr << "telvane-phonesim: --line-ends is stored or wire, not " << *v << '\n';
                return std::nullopt;
            }
            options.rebuildLineEnds = *v == "wire";
        } else if (arg == "--reply-delay" && (v = value())) {
            const bool digits = !v->empty() && v->size() < 7 &&
                                v->find_first_not_of("0123456789") == std::string::npos;
            if (!digits) {
                std::cerr << "telvane-phonesim: --reply-delay is a number of milliseconds, not "
                          << *v << '\n';
                return std::nullopt;
            }
            options.replyDelayMs = std::stoi(*v);
        } else if (arg == "--ignore-stdin") {
            options.watchStdin = false;
        } else if (arg == "--help") {
            printUsage(std::cout);
            std::exit(0);
        } else {
            if (!v) {
                std::cerr << "telvane-phonesim: bad argument " << arg << '\n';
            }
            printUsage(std::cerr);
            return std::nullopt;
        }
    }
    if (options.phoneFile.empty()) {
        printUsage(std::cerr);
        return std::nullopt;
    }
    if (options.replayFile.empty() != options.captureId.empty()) {
        std::cerr << "telvane-phonesim: --replay and --capture go together\n";
        return std::nullopt;
    }
    if (!options.replayFile.empty() && !options.at) {
        std::cerr << "telvane-phonesim: --replay needs --protocol at\n";
        return std::nullopt;
    }
    return options;
}

void writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            // Nobody reads the line and its buffer is full: what a real phone sends then is lost.
            return;
        }
    }
}

void pointLink(const Options& options, const PseudoTerminal& pty) {
    if (!options.link.empty()) {
        // Renamed over the old link: a client never finds the name missing.
        const std::filesystem::path fresh = options.link + ".new";
        std::error_code ignored;
        std::filesystem::remove(fresh, ignored);
        std::filesystem::create_symlink(pty.slavePath(), fresh);
        std::filesystem::rename(fresh, options.link);
    }
}

int serve(const Options& options) {
    RecordLog record = options.recordFile.empty() ? RecordLog() : RecordLog(options.recordFile);
    std::unique_ptr<SimulatedPhone> busPhone;
    std::unique_ptr<AtPhone> atPhone;
    std::unique_ptr<LinkSession> link;
    if (options.at) {
        PhoneDescription description = loadPhoneDescription(options.phoneFile);
        if (options.replyDelayMs) {
            description.replyDelayMs = *options.replyDelayMs;
        }
        atPhone = std::make_unique<AtPhone>(std::move(description), record);
        if (!options.replayFile.empty()) {
            for (const CapturedExchange& exchange :
                 loadCapture(options.replayFile, options.captureId).exchanges) {
                atPhone->setCannedReply(exchange.command, options.rebuildLineEnds
                                                              ? rebuiltReply(exchange)
                                                              : exchange.reply);
            }
        }
        link = std::make_unique<AtSession>(*atPhone, record);
    } else {
        busPhone =
            std::make_unique<SimulatedPhone>(loadPhoneDescription(options.phoneFile), record);
        link = std::make_unique<BusSession>(options.protocol, *busPhone, record);
    }
    LinkSession& session = *link;
    PseudoTerminal pty;

    pointLink(options, pty);
    std::cout << pty.slavePath() << std::endl;

    std::vector<std::uint8_t> buffer(4096);
    while (!g_stopRequested) {
        const auto now = std::chrono::steady_clock::now();
        auto wait = kPollStep;
        if (const auto due = session.nextDue()) {
            wait = std::clamp(std::chrono::ceil<std::chrono::milliseconds>(*due - now),
                              std::chrono::milliseconds(0), kPollStep);
        }
        pollfd fds[2] = {{pty.masterFd(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        const int count = poll(fds, options.watchStdin ? 2 : 1, static_cast<int>(wait.count()));
        if (count < 0 && errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "poll");
        }
        if (options.watchStdin && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            char sink[256];
            if (read(STDIN_FILENO, sink, sizeof sink) <= 0) {
                break;
            }
        }
        if (fds[0].revents & POLLIN) {
            const ssize_t n = read(pty.masterFd(), buffer.data(), buffer.size());
            if (n > 0) {
                session.receive({buffer.data(), static_cast<std::size_t>(n)},
                                std::chrono::steady_clock::now());
            }
        }
        if (session.takeUnplug()) {
            const std::string before = pty.slavePath();
            pty.hangUp();
            if (pty.slavePath() != before) {
                // Plugged back in under another name: a new line on stdout says which.
                pointLink(options, pty);
                std::cout << pty.slavePath() << std::endl;
            }
        }
        writeAll(pty.masterFd(), session.takeDue(std::chrono::steady_clock::now()));
        pty.clearExclusive();
    }
    if (!options.link.empty()) {
        std::error_code ignored;
        std::filesystem::remove(options.link, ignored);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = parseArguments(argc, argv);
    if (!options) {
        return 2;
    }
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    std::signal(SIGPIPE, SIG_IGN);
    try {
        return serve(*options);
    } catch (const std::exception& e) {
        std::cerr << "telvane-phonesim: " << e.what() << '\n';
        return 1;
    }
}
