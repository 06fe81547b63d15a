// Runs the built telvane-cli as a child process with its own settings folder and working folder.
#pragma once

#include "support/DummyPhone.h"

#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct CliResult {
    int code = -1; // the exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;
};

struct CliRunOptions {
    // When this process is root, run the program as the user "nobody" through setpriv (the
    // folders it works in must then be open to everybody).
    bool asNobody = false;
};

// XDG_CONFIG_HOME is configHome, so the user's settings stay untouched; the C locale; the
// library's log.txt lands in workDir.
inline CliResult RunBinary(const std::vector<std::string>& args, const TempDir& configHome,
                           const TempDir& workDir, const CliRunOptions& options = {}) {
    const std::string outPath = workDir.File(".stdout");
    const std::string errPath = workDir.File(".stderr");
    std::vector<std::string> command;
    if (options.asNobody && geteuid() == 0)
        command = {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"};
    command.push_back(TELVANE_BIN_DIR "/telvane-cli");
    command.insert(command.end(), args.begin(), args.end());
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (auto& arg : command)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
            chdir(workDir.Path().c_str()) != 0 ||
            setenv("XDG_CONFIG_HOME", configHome.Path().c_str(), 1) != 0 ||
            setenv("LC_ALL", "C", 1) != 0)
            _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    CliResult result;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.code = WEXITSTATUS(status);
    result.out = ReadFileBytes(outPath);
    result.err = ReadFileBytes(errPath);
    return result;
}
