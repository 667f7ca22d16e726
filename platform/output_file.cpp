#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace lexorin {

namespace {

constexpr size_t kBufferSize = 64 * 1024;

bool writeAll(int fd, const uint8_t* data, size_t count) {
    while (count > 0) {
        ssize_t n = ::write(fd, data, count);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

// A file descriptor with a write buffer; `ok_` turns false at the first failed write.
class DescriptorFile : public OutputFile {
  public:
    explicit DescriptorFile(int fd) : fd_(fd) {}
    ~DescriptorFile() override { closeFile(); }

    // Pieces are gathered up to the buffer's size, so that a class or a side file goes out in
    // one write (a call costs more than the copy); one larger than the buffer goes straight to
    // the file, without another copy.
    void write(const uint8_t* data, size_t count) override {
        if (buffer_.size() + count > kBufferSize) {
            flush();
            if (count >= kBufferSize) {
                ok_ = ok_ && writeAll(fd_, data, count);
                return;
            }
        }
        if (buffer_.capacity() == 0)
            buffer_.reserve(kBufferSize);
        buffer_.insert(buffer_.end(), data, data + count);
    }

    bool commit() override {
        flush();
        return closeFile() && ok_;
    }

  protected:
    bool syncFile() { return ::fsync(fd_) == 0; }

    bool closeFile() {
        if (fd_ < 0)
            return true;
        flush();
        bool closed = ::close(fd_) == 0;
        fd_ = -1;
        return closed;
    }

    void flush() {
        if (fd_ >= 0 && !buffer_.empty())
            ok_ = ok_ && writeAll(fd_, buffer_.data(), buffer_.size());
        buffer_.clear();
    }

    int fd_;
    bool ok_ = true;

  private:
    std::vector<uint8_t> buffer_;
};

class ReplacingFile final : public DescriptorFile {
  public:
    ReplacingFile(int fd, std::filesystem::path temp, std::filesystem::path target)
        : DescriptorFile(fd), temp_(std::move(temp)), target_(std::move(target)) {}

    ~ReplacingFile() override {
        if (!committed_) {
            closeFile();
            ::unlink(temp_.c_str());
        }
    }

    bool commit() override {
        flush();
        bool written = ok_ && syncFile();
        if (!closeFile() || !written || ::rename(temp_.c_str(), target_.c_str()) != 0) {
            ::unlink(temp_.c_str());
            committed_ = true;
            return false;
        }
        committed_ = true;
        return true;
    }

  private:
    std::filesystem::path temp_;
    std::filesystem::path target_;
    bool committed_ = false;
};

class MemoryFile final : public OutputFile {
  public:
    explicit MemoryFile(std::vector<uint8_t>& sink) : sink_(sink) {}
    void write(const uint8_t* data, size_t count) override {
        sink_.insert(sink_.end(), data, data + count);
    }
    bool commit() override { return true; }

  private:
    std::vector<uint8_t>& sink_;
};

constexpr const char* kTemporaryName = ".lexorin-XXXXXX";

// Opens a regular file, or fails for anything else without waiting: opening a FIFO waits for its
// other end and opening a terminal may make it ours, so the open never blocks and takes no
// terminal, and the type is taken from the opened descriptor, so the file checked is the file
// read. A path that is plainly no regular file is not opened at all (opening a device may act on
// it).
int openRegularFile(const std::filesystem::path& path, int access, struct stat& info,
                    bool* existed = nullptr) {
    bool found = ::stat(path.c_str(), &info) == 0;
    if (found && !S_ISREG(info.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    if (existed)
        *existed = found;
    int fd = ::open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    // F_SETFL changes only the status flags, of which we set none but O_NONBLOCK.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// The mode bits count even for a superuser, whom access() lets write anything: a file or folder
// marked read-only stays as it is.
bool markedReadOnly(const struct stat& info) {
    return (info.st_mode & 0222) == 0;
}

// A link is kept when its file is replaced: the file it points to is the one replaced.
std::filesystem::path followLink(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error))
        return path;
    std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
    return error || target.empty() ? path : target;
}

}  // namespace

std::unique_ptr<OutputFile> createTruncatingFile(const std::filesystem::path& path) {
    // Not truncated before fstat has shown a regular file: the path may have changed since.
    struct stat info {};
    bool existed = false;
    int fd = openRegularFile(path, O_WRONLY | O_CREAT, info, &existed);
    if (fd < 0)
        return nullptr;
    // An empty file is not truncated: ext4 takes a truncation to nothing for a file being
    // replaced in place and pushes it to the disk when it is closed. A file made just now is
    // ours to write whatever the umask made of its mode.
    if ((existed && markedReadOnly(info)) || (info.st_size > 0 && ::ftruncate(fd, 0) != 0)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<DescriptorFile>(fd);
}

std::unique_ptr<OutputFile> createReplacingFile(const std::filesystem::path& link) {
    const std::filesystem::path path = followLink(link);
    struct stat existing {};
    mode_t mode = 0;
    if (::stat(path.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode) || markedReadOnly(existing) ||
            ::access(path.c_str(), W_OK) != 0) {
            return nullptr;
        }
        mode = existing.st_mode & 07777;
    } else if (errno != ENOENT) {
        return nullptr;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    struct stat folderInfo {};
    if (::stat(folder.c_str(), &folderInfo) != 0 || markedReadOnly(folderInfo))
        return nullptr;
    // A short name of our own: the target's name plus a suffix may exceed the name limit.
    std::string pattern = (folder / kTemporaryName).string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return nullptr;
    if (::fchmod(fd, mode) != 0) {
        ::close(fd);
        ::unlink(pattern.c_str());
        return nullptr;
    }
    return std::make_unique<ReplacingFile>(fd, pattern, path);
}

std::unique_ptr<OutputFile> createMemoryFile(std::vector<uint8_t>& sink) {
    return std::make_unique<MemoryFile>(sink);
}

namespace {

// Reads at most `count` bytes from the start of the open file; fewer when it is shorter.
void readFrom(int fd, std::vector<uint8_t>& bytes, size_t count) {
    bytes.resize(count);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;  // the file shrank under us: keep what was read
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
}

}  // namespace

bool readWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes, size_t limit) {
    bytes.clear();
    struct stat info {};
    int fd = openRegularFile(path, O_RDONLY, info);
    if (fd < 0)
        return false;
    bool ok = static_cast<uint64_t>(info.st_size) <= limit;
    if (ok)
        readFrom(fd, bytes, static_cast<size_t>(info.st_size));
    ::close(fd);
    return ok;
}

bool readFileStart(const std::filesystem::path& path, std::vector<uint8_t>& bytes, size_t count) {
    bytes.clear();
    struct stat info {};
    int fd = openRegularFile(path, O_RDONLY, info);
    if (fd < 0)
        return false;
    readFrom(fd, bytes, count);
    ::close(fd);
    return true;
}

}  // namespace lexorin
