#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace orv {

namespace {

std::string relativeRoot;

// Where a path names a file: relative paths from the root when one is set, else from the
// current directory.
std::string located(const std::string& path) {
    if (relativeRoot.empty() || path.empty() || path.front() == '/') return path;
    return relativeRoot + "/" + path;
}

std::string parentDirectory(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Creates a fresh file beside `path` that no one else can be writing. Created with
// 0666 so the umask decides its mode, as for any new file; a replaced file keeps its own.
int createTemporary(const std::string& path, std::string& temporary) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool keepModeOf(const std::string& path, int fd) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return true;
    return ::fchmod(fd, info.st_mode & 07777) == 0;
}

bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself survive a crash; a failure here does not undo the write.
void syncDirectory(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void setRelativeRoot(const std::string& directory) { relativeRoot = directory; }

bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(located(path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

int64_t fileSize(const std::string& path) {
    struct stat info {};
    if (::stat(located(path).c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return -1;
    return static_cast<int64_t>(info.st_size);
}

std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path) {
    InputFile file;
    if (!file.open(path)) return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    // Read to the end instead of trusting the size, so a file that changes length or
    // reports none (a pipe) still reads as what it holds.
    for (;;) {
        size_t n = file.read(chunk, sizeof chunk);
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

std::optional<std::vector<uint8_t>> readFileRange(const std::string& path, int64_t offset, int64_t size) {
    if (offset < 0 || !fileExists(path)) return std::nullopt;
    std::FILE* file = std::fopen(located(path).c_str(), "rb");
    if (!file) return std::nullopt;
    // The allocation is bounded by what the file really holds, never by a size taken
    // from an index that may be damaged.
    struct stat info {};
    int64_t available = 0;
    if (::fstat(::fileno(file), &info) == 0) available = std::max<int64_t>(0, info.st_size - offset);
    int64_t wanted = std::clamp<int64_t>(size, 0, available);
    std::vector<uint8_t> bytes(static_cast<size_t>(wanted));
    size_t got = 0;
    if (wanted > 0 && ::fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0)
        got = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    bytes.resize(got);
    return bytes;
}

bool writeFileAtomic(const std::string& name, const std::vector<uint8_t>& bytes) {
    if (name.empty()) return false;
    const std::string path = located(name);
    std::string directory = parentDirectory(path);
    std::string temporary;
    int fd = createTemporary(path, temporary);
    if (fd < 0) return false;
    bool ok = keepModeOf(path, fd) && writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncDirectory(directory);
    return true;
}

bool makeDirectories(const std::string& name) {
    const std::string path = located(name);
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
}

// True when the file is gone afterwards, including when it was never there.
bool removeFile(const std::string& path) {
    return ::unlink(located(path).c_str()) == 0 || errno == ENOENT;
}

bool copyFile(const std::string& from, const std::string& to) {
    auto bytes = readWholeFile(from);
    return bytes && writeFileAtomic(to, *bytes);
}

InputFile::~InputFile() { close(); }

InputFile::InputFile(InputFile&& other) noexcept : file_(other.file_) { other.file_ = nullptr; }

InputFile& InputFile::operator=(InputFile&& other) noexcept {
    if (this != &other) {
        close();
        file_ = other.file_;
        other.file_ = nullptr;
    }
    return *this;
}

bool InputFile::open(const std::string& path) {
    close();
    if (!fileExists(path)) return false;
    file_ = std::fopen(located(path).c_str(), "rb");
    return file_ != nullptr;
}

void InputFile::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

bool InputFile::seek(int64_t offset) {
    if (!file_ || offset < 0) return false;
    return ::fseeko(file_, static_cast<off_t>(offset), SEEK_SET) == 0;
}

size_t InputFile::read(void* out, size_t size) {
    if (!file_ || size == 0) return 0;
    return std::fread(out, 1, size, file_);
}

int64_t InputFile::position() const {
    if (!file_) return -1;
    return static_cast<int64_t>(::ftello(file_));
}

}  // namespace orv
