#include "platform/output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>

#include "platform/error.h"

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

// A file descriptor with a write buffer; `ok_` turns false at the first failed write, and
// `error_` keeps why.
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
                if (ok_ && !writeAll(fd_, data, count))
                    fail(errno);
                else if (ok_)
                    wrote(count);
                return;
            }
        }
        if (buffer_.capacity() == 0)
            buffer_.reserve(kBufferSize);
        buffer_.insert(buffer_.end(), data, data + count);
    }

    bool commit() override {
        flush();
        if (!closeFile())
            fail(errno);
        return ok_;
    }

    int error() const override { return error_; }

  protected:
    void fail(int error) {
        if (ok_) {
            ok_ = false;
            error_ = error;
        }
    }

    bool closeFile() {
        if (fd_ < 0)
            return true;
        flush();
        bool closed = ::close(fd_) == 0;
        fd_ = -1;
        return closed;
    }

    void flush() {
        if (fd_ >= 0 && !buffer_.empty() && ok_) {
            if (!writeAll(fd_, buffer_.data(), buffer_.size()))
                fail(errno);
            else
                wrote(buffer_.size());
        }
        buffer_.clear();
    }

    /// Told of `count` more bytes that reached the file.
    virtual void wrote(size_t count) { (void)count; }

    int fd_;
    bool ok_ = true;
    int error_ = 0;

  private:
    std::vector<uint8_t> buffer_;
};

constexpr std::string_view kTemporaryPrefix = ".lexorin-";
constexpr std::string_view kNameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool unnamedAllowed() {
    static const bool fromEnvironment = std::getenv("LEXORIN_NAMED_TEMPORARY_FILES") == nullptr;
    return fromEnvironment;
}

// Set by allowUnnamedTemporaryFiles; -1 while the environment decides.
int unnamedSetting = -1;
bool syncedWrites = true;

// ".lexorin-<pid>-XXXXXX" with six random letters and digits.
std::string temporaryName() {
    static std::mt19937_64 random(std::random_device{}() ^ static_cast<uint64_t>(::getpid()));
    std::string name = std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-";
    for (int i = 0; i < 6; ++i)
        name += kNameCharacters[random() % kNameCharacters.size()];
    return name;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Takes the lock that tells a cleaner the file is in use. A file system without locks is written
// all the same: a cleaner that cannot lock a file leaves it alone.
bool lockForWriting(int fd) {
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR)
            continue;
        return errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP;
    }
    return true;
}

// The unnamed file (O_TMPFILE) in `folder`; -1 with errno set when there can be none, EOPNOTSUPP
// among the reasons when the file system lacks them.
int createUnnamed(const std::filesystem::path& folder, mode_t mode) {
#ifdef O_TMPFILE
    int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0)
        return -1;
    if (!lockForWriting(fd)) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
#else
    (void)folder;
    (void)mode;
    errno = EOPNOTSUPP;
    return -1;
#endif
}

// The file of a name of our pattern in `folder`, locked; -1 with errno set.
int createNamed(const std::filesystem::path& folder, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string pattern =
            (folder / (std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-XXXXXX"))
                .string();
        int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        if (!lockForWriting(fd)) {
            const int error = errno;
            ::close(fd);
            ::unlink(pattern.c_str());
            errno = error;
            return -1;
        }
        // A cleaner may have taken the file for a stale one between its making and the lock.
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) == 0 && ::lstat(pattern.c_str(), &named) == 0 &&
            sameFile(opened, named)) {
            name = std::move(pattern);
            return fd;
        }
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Gives the unnamed file a name of our pattern in `folder`, for the rename.
bool linkUnnamed(int fd, const std::filesystem::path& folder, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = (folder / temporaryName()).string();
        char procPath[64];
        std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", fd);
        int linked = ::linkat(AT_FDCWD, procPath, AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW);
        if (linked != 0 && errno == ENOENT)  // no /proc: the way that needs privilege
            linked = ::linkat(fd, "", AT_FDCWD, candidate.c_str(), AT_EMPTY_PATH);
        if (linked == 0) {
            name = candidate;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    errno = EEXIST;
    return false;
}

void syncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);  // best effort: the rename is done either way
        ::close(fd);
    }
}

class ReplacingFile final : public DescriptorFile {
  public:
    /// `temp` empty for an unnamed file.
    ReplacingFile(int fd, std::filesystem::path folder, std::string temp,
                  std::filesystem::path target)
        : DescriptorFile(fd),
          folder_(std::move(folder)),
          temp_(std::move(temp)),
          target_(std::move(target)) {}

    ~ReplacingFile() override {
        if (!committed_) {
            if (!temp_.empty())
                ::unlink(temp_.c_str());
            closeFile();
        }
    }

    // The file keeps its lock until it has its target's name, so no cleaner takes it for a
    // stale one on the way.
    bool commit() override {
        committed_ = true;
        flush();
        if (ok_ && syncedWrites && ::fsync(fd_) != 0)
            fail(errno);
        if (ok_ && temp_.empty() && !linkUnnamed(fd_, folder_, temp_))
            fail(errno);
        if (ok_ && ::rename(temp_.c_str(), target_.c_str()) != 0)
            fail(errno);
        if (!ok_ && !temp_.empty())
            ::unlink(temp_.c_str());
        if (!closeFile())
            fail(errno);
        if (ok_ && syncedWrites)
            syncFolder(folder_);
        return ok_;
    }

    // A large piece goes out in steps, each set going to the disk (wrote) before the next.
    void write(const uint8_t* data, size_t count) override {
        while (syncedWrites && count > kWritebackStep) {
            DescriptorFile::write(data, kWritebackStep);
            data += kWritebackStep;
            count -= kWritebackStep;
        }
        DescriptorFile::write(data, count);
    }

  private:
    static constexpr size_t kWritebackStep = 512 * 1024;

    // A large file's pages go to the disk as they are written, so that the sync at the commit
    // waits for the last of them only; a hint, which the sync makes good whatever becomes of it.
    void wrote(size_t count) override {
        written_ += count;
        if (!syncedWrites || written_ - started_ < kWritebackStep)
            return;
#ifdef SYNC_FILE_RANGE_WRITE
        ::sync_file_range(fd_, static_cast<off_t>(started_),
                          static_cast<off_t>(written_ - started_), SYNC_FILE_RANGE_WRITE);
#endif
        started_ = written_;
    }

    std::filesystem::path folder_;
    std::string temp_;
    std::filesystem::path target_;
    bool committed_ = false;
    /// Bytes in the file, and those whose writeback has been started.
    uint64_t written_ = 0;
    uint64_t started_ = 0;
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

// Opens a regular file, or fails for anything else without waiting: opening a FIFO waits for its
// other end and opening a terminal may make it ours, so the open never blocks and takes no
// terminal, and the type is taken from the opened descriptor, so the file checked is the file
// read. A path that is plainly no regular file is not opened at all (opening a device may act on
// it). errno says why it failed: EISDIR for a folder, kNotARegularFile for the rest.
int openRegularFile(const std::filesystem::path& path, int access, struct stat& info,
                    bool* existed = nullptr) {
    bool found = ::stat(path.c_str(), &info) == 0;
    if (found && !S_ISREG(info.st_mode)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : kNotARegularFile;
        return -1;
    }
    if (existed)
        *existed = found;
    int fd = ::open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    // F_SETFL changes only the status flags, of which we set none but O_NONBLOCK.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        const bool folder = S_ISDIR(info.st_mode);
        ::close(fd);
        errno = folder ? EISDIR : kNotARegularFile;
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

WriteDevice* currentDevice = nullptr;

bool isNameCharacter(char c) {
    return kNameCharacters.find(c) != std::string_view::npos;
}

enum class TemporaryPattern { None, Current, Earlier };

TemporaryPattern temporaryPattern(std::string_view name) {
    if (!name.starts_with(kTemporaryPrefix))
        return TemporaryPattern::None;
    name.remove_prefix(kTemporaryPrefix.size());
    auto randomPart = [](std::string_view part) {
        return part.size() == 6 &&
               std::all_of(part.begin(), part.end(), [](char c) { return isNameCharacter(c); });
    };
    if (randomPart(name))
        return TemporaryPattern::Earlier;
    const size_t dash = name.find('-');
    if (dash == 0 || dash == name.npos || dash > 10)
        return TemporaryPattern::None;
    for (size_t i = 0; i < dash; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return TemporaryPattern::None;
    }
    return randomPart(name.substr(dash + 1)) ? TemporaryPattern::Current : TemporaryPattern::None;
}

constexpr time_t kEarlierPatternAge = 24 * 60 * 60;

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
        const int error = existed && markedReadOnly(info) ? EACCES : errno;
        ::close(fd);
        errno = error;
        return nullptr;
    }
    return std::make_unique<DescriptorFile>(fd);
}

std::unique_ptr<OutputFile> createSystemReplacingFile(const std::filesystem::path& link,
                                                      bool followLinks) {
    const std::filesystem::path path = followLinks ? followLink(link) : link;
    struct stat existing {};
    mode_t mode = 0;
    if (::lstat(path.c_str(), &existing) == 0) {
        if (S_ISLNK(existing.st_mode)) {
            errno = ELOOP;
            return nullptr;
        }
        if (!S_ISREG(existing.st_mode)) {
            errno = S_ISDIR(existing.st_mode) ? EISDIR : kNotARegularFile;
            return nullptr;
        }
        if (markedReadOnly(existing)) {
            errno = EACCES;
            return nullptr;
        }
        if (::access(path.c_str(), W_OK) != 0)
            return nullptr;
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
    if (::stat(folder.c_str(), &folderInfo) != 0)
        return nullptr;
    if (!S_ISDIR(folderInfo.st_mode)) {
        errno = ENOTDIR;
        return nullptr;
    }
    if (markedReadOnly(folderInfo)) {
        errno = EACCES;
        return nullptr;
    }
    removeStaleTemporaryFiles(folder);
    std::string temp;
    int fd = -1;
    if (unnamedSetting == -1 ? unnamedAllowed() : unnamedSetting == 1) {
        fd = createUnnamed(folder, mode);
        // A file system without unnamed files takes a named one; any other failure is the
        // folder's, which a named file meets too.
        if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return nullptr;
    }
    if (fd < 0)
        fd = createNamed(folder, temp);
    if (fd < 0)
        return nullptr;
    if (::fchmod(fd, mode) != 0) {
        const int error = errno;
        ::close(fd);
        if (!temp.empty())
            ::unlink(temp.c_str());
        errno = error;
        return nullptr;
    }
    return std::make_unique<ReplacingFile>(fd, folder, std::move(temp), path);
}

std::unique_ptr<OutputFile> createReplacingFile(const std::filesystem::path& path) {
    if (currentDevice)
        return currentDevice->createReplacing(path, true);
    return createSystemReplacingFile(path, true);
}

std::unique_ptr<OutputFile> createReplacingFileNoFollow(const std::filesystem::path& path) {
    if (currentDevice)
        return currentDevice->createReplacing(path, false);
    return createSystemReplacingFile(path, false);
}

ScopedWriteDevice::ScopedWriteDevice(WriteDevice& device) : previous_(currentDevice) {
    currentDevice = &device;
}

ScopedWriteDevice::~ScopedWriteDevice() {
    currentDevice = previous_;
}

void allowUnnamedTemporaryFiles(bool allowed) {
    unnamedSetting = allowed ? 1 : 0;
}

void syncReplacingFiles(bool synced) {
    syncedWrites = synced;
}

bool isTemporaryFileName(std::string_view name) {
    return temporaryPattern(name) != TemporaryPattern::None;
}

size_t removeStaleTemporaryFiles(const std::filesystem::path& folder) {
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return 0;
    const int folderFd = ::dirfd(listing);
    const uid_t user = ::geteuid();
    const time_t now = std::time(nullptr);
    size_t removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const TemporaryPattern pattern = temporaryPattern(entry->d_name);
        if (pattern == TemporaryPattern::None)
            continue;
        int fd = ::openat(folderFd, entry->d_name,
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {};
        bool stale = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                     opened.st_uid == user && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (stale && pattern == TemporaryPattern::Earlier)
            stale = now - opened.st_mtime > kEarlierPatternAge;
        // Removed only while the name still is the file that was checked.
        struct stat named {};
        if (stale && ::fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            sameFile(opened, named) && ::unlinkat(folderFd, entry->d_name, 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(listing);
    return removed;
}

std::unique_ptr<OutputFile> createMemoryFile(std::vector<uint8_t>& sink) {
    return std::make_unique<MemoryFile>(sink);
}

namespace {

// Reads at most `count` bytes from the start of the open file; fewer when it is shorter.
// Has the pages of a large buffer made at once rather than one fault at a time, which costs
// more than reading the file; best effort, as the faults come all the same where it fails.
void prepareLargeBuffer(std::vector<uint8_t>& bytes, size_t count) {
#ifdef MADV_POPULATE_WRITE
    constexpr size_t kLarge = 256 * 1024;
    if (count < kLarge || bytes.capacity() >= count)
        return;
    bytes.reserve(count);
    const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<uintptr_t>(bytes.data()) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<uintptr_t>(bytes.data()) + count) & ~(page - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)bytes;
    (void)count;
#endif
}

void readFrom(int fd, std::vector<uint8_t>& bytes, size_t count) {
    prepareLargeBuffer(bytes, count);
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

bool readWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes, size_t limit,
                   int& error) {
    bytes.clear();
    error = 0;
    struct stat info {};
    int fd = openRegularFile(path, O_RDONLY, info);
    if (fd < 0) {
        error = errno;
        return false;
    }
    bool ok = static_cast<uint64_t>(info.st_size) <= limit;
    if (ok)
        readFrom(fd, bytes, static_cast<size_t>(info.st_size));
    else
        error = kFileTooLarge;
    ::close(fd);
    return ok;
}

int openFileToRead(const std::filesystem::path& path, size_t limit, uint64_t& size, int& error) {
    struct stat info {};
    error = 0;
    int fd = openRegularFile(path, O_RDONLY, info);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    size = static_cast<uint64_t>(info.st_size);
    if (size > limit) {
        ::close(fd);
        error = kFileTooLarge;
        return -1;
    }
    return fd;
}

bool readWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes, size_t limit) {
    int error = 0;
    return readWholeFile(path, bytes, limit, error);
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
