// Who has a device open or locked, as /proc tells it.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct ProcessRef {
    int pid = 0;
    std::string command; // the process's command name (/proc/PID/comm)
};

// The processes other than this one that have the file at path open, by PID. Processes whose
// descriptors this user may not read are not seen.
std::vector<ProcessRef> ProcessesHolding(const std::string& path);

// The process that holds an flock on the file at path, from /proc/locks; nullopt when there is
// none or it is not visible from here.
std::optional<ProcessRef> FlockHolder(const std::string& path);

// This process's descriptors that are open on the file at path.
std::vector<int> OwnDescriptorsOn(const std::string& path);
