// The single-instance lock: a named lock that a second instance can detect.
#pragma once

#include <string>

namespace orv {

enum class LockResult {
    Taken,          // this process holds the lock now
    HeldElsewhere,  // another running copy holds it
    Failed,         // the lock file could not be made or locked
};

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock named `name` in `directory` (created when missing). When it fails,
    // `problem` (if given) says why in words for the player: the file and the system's
    // reason.
    LockResult acquire(const std::string& directory, const std::string& name, std::string* problem = nullptr);

private:
    int fd_ = -1;
};

}  // namespace orv
