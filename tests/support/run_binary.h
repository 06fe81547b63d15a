// Runs the built telvane-cli as a child process with its own settings folder and working folder.
#pragma once

#include "support/DummyPhone.h"

#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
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

// A program started as a child process, its stdout and stderr going to files.
struct ChildRun {
    pid_t pid = -1;
    std::string outPath;
    std::string errPath;
};

// Starts command in workDir with env set on top of this process's environment; its output goes
// to outName and errName in workDir.
inline ChildRun StartProgram(std::vector<std::string> command, const std::string& workDir,
                             const std::vector<std::pair<std::string, std::string>>& env,
                             const std::string& outName = ".stdout",
                             const std::string& errName = ".stderr") {
    ChildRun run{-1, workDir + "/" + outName, workDir + "/" + errName};
    run.pid = fork();
    if (run.pid == 0) {
        std::vector<char*> argv;
        for (auto& arg : command)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        const int out = open(run.outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(run.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
            dup2(in, 0) < 0 || chdir(workDir.c_str()) != 0)
            _exit(127);
        for (const auto& [name, value] : env)
            if (setenv(name.c_str(), value.c_str(), 1) != 0)
                _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return run;
}

// Waits for the program; its exit status and output.
inline CliResult FinishProgram(const ChildRun& run) {
    CliResult result;
    int status = 0;
    if (run.pid > 0 && waitpid(run.pid, &status, 0) == run.pid && WIFEXITED(status))
        result.code = WEXITSTATUS(status);
    result.out = ReadFileBytes(run.outPath);
    result.err = ReadFileBytes(run.errPath);
    return result;
}

inline CliResult RunProgram(const std::vector<std::string>& command, const std::string& workDir,
                            const std::vector<std::pair<std::string, std::string>>& env = {}) {
    return FinishProgram(StartProgram(command, workDir, env));
}

// The command line of telvane-cli with args, as run by RunBinary.
inline std::vector<std::string> CliCommandLine(const std::vector<std::string>& args,
                                               const CliRunOptions& options = {}) {
    std::vector<std::string> command;
    if (options.asNobody && geteuid() == 0)
        command = {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"};
    command.push_back(TELVANE_BIN_DIR "/telvane-cli");
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

// XDG_CONFIG_HOME is configHome, so the user's settings stay untouched; the C locale; the
// library's debug log lands in workDir/telvane/log.txt (XDG_STATE_HOME is workDir).
inline CliResult RunBinary(const std::vector<std::string>& args, const TempDir& configHome,
                           const TempDir& workDir, const CliRunOptions& options = {}) {
    return RunProgram(CliCommandLine(args, options), workDir.Path(),
                      {{"XDG_CONFIG_HOME", configHome.Path()},
                       {"XDG_STATE_HOME", workDir.Path()},
                       {"LC_ALL", "C"}});
}
