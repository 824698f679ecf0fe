/*
 * Holds a named lock as an exclusive flock on a file, kept for as long as the descriptor stays
 * open.
 */
#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace orv {

InstanceLock::~InstanceLock() {
    // Closing the descriptor releases the lock; the file itself stays, so its existence alone does
    // not mean a running copy.
    if (fd_ >= 0) close(fd_);
}

LockResult InstanceLock::acquire(const std::string& directory, const std::string& name, std::string* problem) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    std::string path = directory + "/" + name + ".lock";
    auto failed = [&](const char* what) {
        if (problem) *problem = std::string("cannot ") + what + " the lock file " + path + ": " + std::strerror(errno);
        return LockResult::Failed;
    };
    // Close-on-exec keeps a program started from this process from inheriting the descriptor and
    // the lock with it.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return failed("create");
    // The kernel drops the lock when the process ends, however it ends.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read errno before close, which may overwrite it.
        const bool held = errno == EWOULDBLOCK;
        LockResult result = held ? LockResult::HeldElsewhere : failed("lock");
        close(fd);
        return result;
    }
    fd_ = fd;
    return LockResult::Taken;
}

}  // namespace orv
