/*
 * Reads a regular file whole through one descriptor, checking its type and size before allocating
 * the buffer.
 */
#include "memory/exchange_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/error.h"

namespace lexorin {

namespace {

Error readError(std::string text) {
    return Error(Problem::plain(std::move(text)));
}

}  // namespace

std::string readExchangeFile(const std::filesystem::path& path, uint64_t most) {
    const std::string name = path.string();
    // O_NONBLOCK makes opening a FIFO return at once instead of waiting for a writer; the fstat()
    // check then rejects it.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw readError("Unable to read " + name);
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        throw readError("Unable to read " + name + ": not a regular file");
    }
    if (static_cast<uint64_t>(status.st_size) > most) {
        ::close(fd);
        throw readError(name + ": larger than 256 MiB, not read");
    }
    std::string bytes(static_cast<size_t>(status.st_size), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        // Zero here means the file ended before the size fstat() reported, so a file that shrank
        // is refused rather than returned padded with zero bytes.
        if (got <= 0) {
            ::close(fd);
            throw readError("Unable to read " + name);
        }
        done += static_cast<size_t>(got);
    }
    ::close(fd);
    return bytes;
}

}  // namespace lexorin
