/*
 * Reads a PO file through one descriptor, opened once, and hands its messages to a sink as lines
 * are parsed. A whole pass records its message count, which later passes must match. When a pass
 * is declined, the catalog from readPoFile is kept instead and serves the reads after that.
 */
#include "exchange/po_file_stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "exchange/po_reader.h"
#include "platform/error.h"
#include "platform/output_file.h"

namespace lexorin {

namespace {

constexpr size_t kPartBytes = 1u << 20;

}  // namespace

PoFileStream::PoFileStream(std::filesystem::path path) : path_(std::move(path)) {
    int error = 0;
    fd_ = openFileToRead(path_, kMaxPoFileSize, size_, error);
    if (fd_ < 0)
        throw Error(Problem(ProblemId::UnableToReadBecause)
                        .with(path_.string())
                        .with(reasonProblem(error)));
}

PoFileStream::~PoFileStream() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool PoFileStream::stream(const std::function<void(const PoMessage&)>& sink) {
    PoReader reader(PoReadParts{false, false}, [&](PoMessage&& message) { sink(message); });
    std::vector<char> buffer(kPartBytes);
    // The start of a line the part before ended in.
    std::string carried;
    // pread with an own offset leaves the descriptor's position alone, so the next pass starts at
    // byte 0 without a seek.
    uint64_t offset = 0;
    bool first = true;
    while (true) {
        const ssize_t n = ::pread(fd_, buffer.data(), buffer.size(), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw Error(Problem(ProblemId::UnableToReadBecause)
                            .with(path_.string())
                            .with(reasonProblem(errno)));
        if (n == 0)
            break;
        offset += static_cast<uint64_t>(n);
        std::string_view part(buffer.data(), static_cast<size_t>(n));
        // A file in UTF-16 is the library's road.
        if (first && part.size() >= 2 &&
            ((part[0] == '\xFF' && part[1] == '\xFE') || (part[0] == '\xFE' && part[1] == '\xFF')))
            return false;
        first = false;
        while (true) {
            const size_t end = part.find('\n');
            if (end == std::string_view::npos) {
                // A line can straddle parts: with `msgid "a` at the end of one and `b"` at the
                // start of the next, the reader gets `msgid "ab"` once the newline is found.
                carried.append(part);
                break;
            }
            bool taken = false;
            if (!carried.empty()) {
                carried.append(part.substr(0, end));
                taken = reader.line(carried);
                carried.clear();
            } else {
                taken = reader.line(part.substr(0, end));
            }
            if (!taken)
                return false;
            part.remove_prefix(end + 1);
        }
        if (offset > size_ || carried.size() > kMaxPoFileSize)
            break;
    }
    // A last line without a newline is still in `carried`, and must reach the reader before
    // finish().
    if ((!carried.empty() && !reader.line(carried)) || !reader.finish())
        return false;
    struct stat info {};
    // A file cut short or grown since it was opened fails here, as does one whose message count
    // differs from the earlier pass.
    if (offset != size_ || ::fstat(fd_, &info) != 0 ||
        static_cast<uint64_t>(info.st_size) != size_ ||
        (messages_ && *messages_ != reader.messages()))
        throw Error(Problem(ProblemId::UnableToRead, {path_.string()}));
    if (reader.messages() == 0)
        throw Error(Problem(ProblemId::PoNoMessages, {path_.string()}));
    messages_ = reader.messages();
    return true;
}

bool PoFileStream::read(const std::function<void(const PoMessage&)>& sink) {
    if (!catalog_) {
        if (stream(sink))
            return true;
        // An earlier pass took the whole file, so a decline now means that its content changed.
        if (messages_)
            throw Error(Problem(ProblemId::UnableToRead, {path_.string()}));
        catalog_ = readPoFile(path_);
        // The sink may already hold some messages, so the caller must start over; the next read
        // gives all from the catalog.
        return false;
    }
    for (const PoMessage& message : catalog_->messages)
        sink(message);
    return true;
}

}  // namespace lexorin
