// The single-instance lock: a named lock that a second instance can detect.
#pragma once

#include <string>

namespace orv {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock named `name` in `directory` (created when missing). Returns false
    // when another process holds it or the lock cannot be made.
    bool acquire(const std::string& directory, const std::string& name);

private:
    int fd_ = -1;
};

}  // namespace orv
