#include "exchange/po_file.h"

#include <fcntl.h>
#include <gettext-po.h>
#include <iconv.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdlib>
#include <memory>
#include <optional>

#include "exchange/po_charset.h"
#include "exchange/po_layout.h"
#include "exchange/po_library.h"
#include "exchange/po_reader.h"
#include "platform/error.h"
#include "platform/output_file.h"

namespace lexorin {

namespace {

// Calls `transfer(done)`, a pread or pwrite of what is left from `done` on, until all `size`
// bytes have moved; false on an error or an early end.
template <class Transfer>
bool transferAll(size_t size, Transfer transfer) {
    // A short transfer is normal: if 4096 of 10000 bytes move, the next call starts at offset
    // 4096. A result of 0 counts as a failure, or the loop could spin for ever; size 0 succeeds
    // without a call.
    size_t done = 0;
    while (done < size) {
        ssize_t n = transfer(done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// libgettextpo reads and writes only files it opens by name. The PO bytes pass through a file
// held in memory, so that the real file is read the way every file of the program is (no wait
// on a FIFO, a size limit) and written through a replacing file. A temporary file on disk stands
// in where memory files are not available.
class ScratchFile {
  public:
    ScratchFile() {
        fd_ = ::memfd_create("lexorin-po", MFD_CLOEXEC);
        if (fd_ >= 0) {
            path_ = "/proc/self/fd/" + std::to_string(fd_);
            // The descriptor's path works only where /proc is mounted; if it cannot be reached by
            // name, the disk file below is used.
            if (::access(path_.c_str(), R_OK | W_OK) == 0)
                return;
            ::close(fd_);
        }
        std::error_code error;
        std::string pattern =
            (std::filesystem::temp_directory_path(error) / "lexorin-po-XXXXXX").string();
        // mkstemp replaces the X's in `pattern` with the name it chose, so path_ is taken from
        // `pattern` only after the call.
        fd_ = error ? -1 : ::mkstemp(pattern.data());
        path_ = fd_ >= 0 ? pattern : std::string();
        onDisk_ = fd_ >= 0;
    }
    ~ScratchFile() {
        if (fd_ >= 0)
            ::close(fd_);
        if (onDisk_)
            ::unlink(path_.c_str());
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    const char* path() const { return path_.c_str(); }

    bool fill(std::span<const uint8_t> bytes) {
        return transferAll(bytes.size(), [&](size_t done) {
            return ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                            static_cast<off_t>(done));
        });
    }

    // Reads through fd_ what the library wrote under path(), which works as long as both lead to
    // the same file. The size is asked anew, since the writer has changed it.
    bool contents(std::vector<uint8_t>& bytes) const {
        struct stat info {};
        if (::fstat(fd_, &info) != 0)
            return false;
        bytes.resize(static_cast<size_t>(info.st_size));
        return transferAll(bytes.size(), [&](size_t done) {
            return ::pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        });
    }

  private:
    int fd_ = -1;
    std::string path_;
    bool onDisk_ = false;
};

// The library reports problems through plain function pointers, without a context argument:
// the operation in progress keeps its findings here.
struct Problems {
    std::string displayName;
    std::string first;
    bool failed = false;
};
Problems* activeProblems = nullptr;
// Where a fatal problem while writing goes: the library must not continue after one.
std::jmp_buf* activeWriteAbort = nullptr;

void record(int severity, size_t lineno, const char* text) {
    if (!activeProblems || severity == PO_SEVERITY_WARNING)
        return;
    if (!activeProblems->failed) {
        std::string where = activeProblems->displayName;
        if (lineno != static_cast<size_t>(-1) && lineno != 0)
            where += ":" + std::to_string(lineno);
        std::string message = text ? text : "";
        while (!message.empty() && message.back() == '\n')
            message.pop_back();
        activeProblems->first = where + ": " + message;
    }
    activeProblems->failed = true;
}

// Called by the library for a problem at one place. longjmp runs no destructors, so this function
// must not hold an object that needs one; the strings in record are already destroyed, since it
// has returned before the jump.
void onProblem(int severity, po_message_t, const char*, size_t lineno, size_t, int,
               const char* text) {
    record(severity, lineno, text);
    if (severity == PO_SEVERITY_FATAL_ERROR && activeWriteAbort)
        std::longjmp(*activeWriteAbort, 1);
}

// Called for a problem that concerns two messages; only the first line number and text are kept.
void onTwoProblems(int severity, po_message_t, const char*, size_t lineno1, size_t, int,
                   const char* text1, po_message_t, const char*, size_t, size_t, int, const char*) {
    record(severity, lineno1, text1);
    if (severity == PO_SEVERITY_FATAL_ERROR && activeWriteAbort)
        std::longjmp(*activeWriteAbort, 1);
}

const po_xerror_handler kHandler = {onProblem, onTwoProblems};

// Installs `problems` for one call into the library.
class ProblemScope {
  public:
    // Scopes must not nest: the destructor sets the pointer to null and does not bring back an
    // outer one.
    explicit ProblemScope(Problems& problems) { activeProblems = &problems; }
    ~ProblemScope() { activeProblems = nullptr; }
    ProblemScope(const ProblemScope&) = delete;
    ProblemScope& operator=(const ProblemScope&) = delete;
};

struct PoFileDeleter {
    void operator()(po_file_t file) const { po_file_free(file); }
};
using PoFilePtr = std::unique_ptr<std::remove_pointer_t<po_file_t>, PoFileDeleter>;

struct IteratorDeleter {
    void operator()(po_message_iterator_t iterator) const { po_message_iterator_free(iterator); }
};
using IteratorPtr = std::unique_ptr<std::remove_pointer_t<po_message_iterator_t>, IteratorDeleter>;

// Converts the texts of one file to UTF-8; every text is checked, also a UTF-8 one.
class ToUtf8 {
  public:
    explicit ToUtf8(const std::string& charset)
        : descriptor_(::iconv_open("UTF-8", charset.c_str())) {}
    ~ToUtf8() {
        if (isOpen())
            ::iconv_close(descriptor_);
    }
    ToUtf8(const ToUtf8&) = delete;
    ToUtf8& operator=(const ToUtf8&) = delete;

    bool isOpen() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }

    std::optional<std::string> operator()(const char* text) {
        in_ = text ? text : "";
        // Converted into one buffer kept for every text: each text then takes only its size.
        if (buffer_.size() < in_.size() * 4 + 16)
            buffer_.resize(in_.size() * 4 + 16);
        char* inPtr = in_.data();
        size_t inLeft = in_.size();
        char* outPtr = buffer_.data();
        size_t outLeft = buffer_.size();
        ::iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
        if (::iconv(descriptor_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) ||
            ::iconv(descriptor_, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
            return std::nullopt;
        }
        return std::string(buffer_.data(), buffer_.size() - outLeft);
    }

  private:
    iconv_t descriptor_;
    std::string in_;
    std::string buffer_;
};

// A message with a context, or an obsolete one, is no header even when its msgid is empty.
bool isHeader(po_message_t message) {
    return po_message_msgctxt(message) == nullptr && *po_message_msgid(message) == '\0' &&
           !po_message_is_obsolete(message);
}

}  // namespace

namespace {

// A file in UTF-16 after its byte order mark, converted to UTF-8 (the mark left out); none for
// any other file.
std::optional<std::vector<uint8_t>> utf8OfUtf16(std::span<const uint8_t> bytes,
                                                const std::string& displayName) {
    const bool little = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
    const bool big = bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF;
    if (!little && !big)
        return std::nullopt;
    iconv_t descriptor = ::iconv_open("UTF-8", little ? "UTF-16LE" : "UTF-16BE");
    if (descriptor == reinterpret_cast<iconv_t>(-1))
        throw Error(Problem(ProblemId::PoNotUtf16, {displayName}));
    std::string in(bytes.begin() + 2, bytes.end());
    std::vector<uint8_t> out(in.size() * 2 + 16);
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = reinterpret_cast<char*>(out.data());
    size_t outLeft = out.size();
    const bool converted =
        ::iconv(descriptor, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1);
    ::iconv_close(descriptor);
    if (!converted)
        throw Error(Problem(ProblemId::PoNotUtf16, {displayName}));
    out.resize(out.size() - outLeft);
    return out;
}

bool startsWithUtf16Mark(std::span<const uint8_t> bytes) {
    return bytes.size() >= 2 &&
           ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF));
}

bool namesUtf16Or32(std::string charset) {
    for (char& c : charset)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 0x20 : c);
    return charset.starts_with("UTF-16") || charset.starts_with("UTF-32") ||
           charset.starts_with("UCS-2") || charset.starts_with("UCS-4");
}

}  // namespace

namespace {

// Parses the PO file the scratch file holds, `fromUtf16` when it was converted from UTF-16.
PoCatalog parseScratch(const ScratchFile& scratch, const std::string& displayName, bool fromUtf16);

// The bytes in a scratch file for the library to read, converted to UTF-8 from UTF-16:
// gettext reads byte charsets only, so a UTF-16 file (with its byte order mark) is read as the
// UTF-8 it converts to, whatever its header says.
bool fillScratch(ScratchFile& scratch, std::span<const uint8_t> bytes,
                 const std::string& displayName, bool& fromUtf16) {
    const std::optional<std::vector<uint8_t>> converted = utf8OfUtf16(bytes, displayName);
    fromUtf16 = converted.has_value();
    if (converted)
        bytes = *converted;
    return scratch.isOpen() && scratch.fill(bytes);
}

}  // namespace

PoCatalog parsePoWithLibrary(std::span<const uint8_t> bytes, const std::string& displayName) {
    ScratchFile scratch;
    bool fromUtf16 = false;
    if (!fillScratch(scratch, bytes, displayName, fromUtf16))
        throw Error(Problem(ProblemId::UnableToRead, {displayName}));
    return parseScratch(scratch, displayName, fromUtf16);
}

namespace {

PoCatalog parseScratch(const ScratchFile& scratch, const std::string& displayName, bool fromUtf16) {
    Problems problems{displayName, {}, false};
    PoFilePtr file;
    {
        ProblemScope scope(problems);
        file.reset(po_file_read(scratch.path(), &kHandler));
    }
    if (!file)
        throw Error(Problem(ProblemId::UnableToRead, {displayName}));
    if (problems.failed)
        throw Error(Problem::plain(problems.first));

    PoCatalog catalog;
    const char* header = po_file_domain_header(file.get(), nullptr);
    std::string charset = poDeclaredCharset(header ? header : "");
    if (fromUtf16)
        charset = "UTF-8";
    else if (namesUtf16Or32(charset))
        throw Error(Problem(ProblemId::PoUtf16NotGiven, {displayName, charset}));
    ToUtf8 toUtf8(charset);
    if (!toUtf8.isOpen())
        throw Error(Problem(ProblemId::PoUnknownCharset, {displayName, charset}));
    const auto text = [&](const char* value) {
        std::optional<std::string> converted = toUtf8(value);
        if (!converted) {
            throw Error(Problem(ProblemId::PoInvalidInCharset, {displayName, charset}));
        }
        return std::move(*converted);
    };

    // Counted first, so that the messages take no more room than they need.
    size_t count = 0;
    for (const char* const* domain = po_file_domains(file.get()); domain && *domain; ++domain) {
        IteratorPtr iterator(po_message_iterator(file.get(), *domain));
        while (po_next_message(iterator.get()))
            ++count;
    }
    catalog.messages.reserve(count);
    for (const char* const* domain = po_file_domains(file.get()); domain && *domain; ++domain) {
        IteratorPtr iterator(po_message_iterator(file.get(), *domain));
        while (po_message_t message = po_next_message(iterator.get())) {
            if (isHeader(message)) {
                if (catalog.header.empty())
                    catalog.header = text(po_message_msgstr(message));
                continue;
            }
            PoMessage entry;
            if (const char* context = po_message_msgctxt(message))
                entry.context = text(context);
            entry.id = text(po_message_msgid(message));
            entry.translation = text(po_message_msgstr(message));
            entry.fuzzy = po_message_is_fuzzy(message) != 0;
            entry.obsolete = po_message_is_obsolete(message) != 0;
            entry.plural = po_message_msgid_plural(message) != nullptr;
            for (int i = 0; po_filepos_t position = po_message_filepos(message, i); ++i)
                entry.references.push_back(text(po_filepos_file(position)));
            entry.extractedComments = text(po_message_extracted_comments(message));
            entry.comments = text(po_message_comments(message));
            for (const char* format : {"java-printf-format", "java-format"}) {
                if (po_message_is_format(message, format))
                    entry.formats.emplace_back(format);
            }
            catalog.messages.push_back(std::move(entry));
        }
    }
    return catalog;
}

}  // namespace

namespace {

// Runs the library's writer; false after a problem. A fatal one leaves the writer at once.
bool writeCatalog(po_file_t file, const char* path, Problems& problems) {
    std::jmp_buf fatal;
    ProblemScope scope(problems);
    activeWriteAbort = &fatal;
    // setjmp returns 0 at first and 1 when a callback jumps back here. The buffer is valid only
    // while this function runs, so the pointer is cleared before it returns. The findings live in
    // the caller's object and are intact after the jump.
    if (setjmp(fatal) == 0)
        po_file_write(file, path, &kHandler);
    activeWriteAbort = nullptr;
    return !problems.failed;
}

}  // namespace

namespace {

// The messages in the library's own layout, after the header entry when there is one.
std::vector<uint8_t> formatWithLibrary(const std::string* header,
                                       std::span<const PoMessage> messages) {
    PoFilePtr file(po_file_create());
    {
        IteratorPtr iterator(po_message_iterator(file.get(), nullptr));
        if (header) {
            po_message_t entry = po_message_create();
            po_message_set_msgid(entry, "");
            po_message_set_msgstr(entry, header->c_str());
            po_message_insert(iterator.get(), entry);
        }
        for (const PoMessage& entry : messages) {
            po_message_t message = po_message_create();
            po_message_set_msgctxt(message, entry.context ? entry.context->c_str() : nullptr);
            po_message_set_msgid(message, entry.id.c_str());
            po_message_set_msgstr(message, entry.translation.c_str());
            po_message_set_fuzzy(message, entry.fuzzy);
            po_message_set_obsolete(message, entry.obsolete);
            for (const std::string& format : entry.formats)
                po_message_set_format(message, format.c_str(), 1);
            if (!entry.extractedComments.empty())
                po_message_set_extracted_comments(message, entry.extractedComments.c_str());
            if (!entry.comments.empty())
                po_message_set_comments(message, entry.comments.c_str());
            for (const std::string& reference : entry.references)
                po_message_add_filepos(message, reference.c_str(), static_cast<size_t>(-1));
            po_message_insert(iterator.get(), message);
        }
    }
    ScratchFile scratch;
    Problems problems{"PO file", {}, false};
    std::vector<uint8_t> bytes;
    if (!scratch.isOpen() || !writeCatalog(file.get(), scratch.path(), problems) ||
        !scratch.contents(bytes)) {
        throw Error(problems.failed ? Problem::plain(problems.first)
                                    : Problem(ProblemId::PoWriteFailed));
    }
    return bytes;
}

}  // namespace

namespace {

// The messages in the library's own layout after the header entry, laid out by PoLayout; those
// only the library lays out exactly are given to it together and their entries taken from what it
// writes. Obsolete messages come last, as the library writes them.
std::vector<uint8_t> formatMessages(const std::string* header,
                                    std::span<const PoMessage> messages) {
    if (!header || !poLayoutTakes(*header))
        return formatWithLibrary(header, messages);
    std::vector<const PoMessage*> ordered;
    ordered.reserve(messages.size());
    for (const PoMessage& message : messages) {
        if (!message.obsolete)
            ordered.push_back(&message);
    }
    for (const PoMessage& message : messages) {
        if (message.obsolete)
            ordered.push_back(&message);
    }
    PoLayout layout;
    std::string text;
    layout.header(*header, text);
    // Where each entry the library lays out goes: its place in `pieces`.
    std::vector<std::string> pieces(1);
    std::vector<PoMessage> left;
    std::vector<size_t> leftAt;
    for (const PoMessage* message : ordered) {
        if (layout.message(*message, pieces.back()))
            continue;
        left.push_back(*message);
        leftAt.push_back(pieces.size());
        pieces.emplace_back();
        pieces.emplace_back();
    }
    if (!left.empty()) {
        const std::vector<uint8_t> library = formatWithLibrary(header, left);
        std::string_view rest(reinterpret_cast<const char*>(library.data()), library.size());
        // Entries are apart by one blank line, and no line of an entry is empty.
        size_t at = rest.find("\n\n");
        for (size_t i = 0; i < left.size(); ++i) {
            if (at == std::string_view::npos)
                throw Error(Problem(ProblemId::PoWriteFailed));
            rest.remove_prefix(at + 1);
            at = rest.find("\n\n");
            pieces[leftAt[i]] = rest.substr(0, at == std::string_view::npos ? rest.size() : at + 1);
        }
    }
    size_t size = text.size();
    for (const std::string& piece : pieces)
        size += piece.size();
    std::vector<uint8_t> bytes;
    bytes.reserve(size);
    bytes.insert(bytes.end(), text.begin(), text.end());
    for (const std::string& piece : pieces)
        bytes.insert(bytes.end(), piece.begin(), piece.end());
    return bytes;
}

}  // namespace

std::vector<uint8_t> formatPo(const PoCatalog& catalog) {
    return formatMessages(&catalog.header, catalog.messages);
}

std::vector<uint8_t> formatPoWithLibrary(const PoCatalog& catalog) {
    return formatWithLibrary(&catalog.header, catalog.messages);
}

PoCatalog parsePo(std::span<const uint8_t> bytes, const std::string& displayName) {
    if (!startsWithUtf16Mark(bytes)) {
        if (std::optional<PoCatalog> catalog = readPoQuickly(bytes))
            return std::move(*catalog);
    }
    return parsePoWithLibrary(bytes, displayName);
}

PoWriter::PoWriter(std::filesystem::path path, std::string header, size_t partMessages)
    : path_(std::move(path)),
      header_(std::move(header)),
      partMessages_(std::max<size_t>(partMessages, 1)) {
    file_ = createReplacingFile(path_);
    if (!file_)
        throw Error(unableToWrite(path_.string(), errno));
    part_.reserve(std::min<size_t>(partMessages_, 4096));
}

PoWriter::~PoWriter() = default;

void PoWriter::add(PoMessage message) {
    part_.push_back(std::move(message));
    if (part_.size() >= partMessages_)
        writePart();
}

void PoWriter::writePart() {
    if (headerWritten_ && part_.empty())
        return;
    // Every part is laid out after the header, whose charset decides where long lines wrap;
    // after the first part the header's own bytes are left out.
    const std::vector<uint8_t> bytes = formatMessages(&header_, part_);
    size_t from = 0;
    if (headerWritten_) {
        if (!headerBytes_)
            headerBytes_ = formatMessages(&header_, {}).size();
        from = std::min(*headerBytes_, bytes.size());
    }
    file_->write(bytes.data() + from, bytes.size() - from);
    headerWritten_ = true;
    part_.clear();
}

void PoWriter::commit() {
    writePart();
    if (!file_->commit())
        throw Error(unableToWrite(path_.string(), file_->error()));
}

PoCatalog readPoFile(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    int error = 0;
    if (!readWholeFile(path, bytes, kMaxPoFileSize, error))
        throw Error(
            Problem(ProblemId::UnableToReadBecause).with(path.string()).with(reasonProblem(error)));
    if (!startsWithUtf16Mark(bytes)) {
        if (std::optional<PoCatalog> catalog = readPoQuickly(bytes)) {
            if (catalog->messages.empty())
                throw Error(Problem(ProblemId::PoNoMessages, {path.string()}));
            return std::move(*catalog);
        }
    }
    // The file's bytes go once the library has its copy: they and the catalog are not held
    // together.
    ScratchFile scratch;
    bool fromUtf16 = false;
    if (!fillScratch(scratch, bytes, path.string(), fromUtf16))
        throw Error(Problem(ProblemId::UnableToRead, {path.string()}));
    std::vector<uint8_t>().swap(bytes);
    PoCatalog catalog = parseScratch(scratch, path.string(), fromUtf16);
    // An empty file, or one of a header alone, would import as a side file of empty sections.
    if (catalog.messages.empty())
        throw Error(Problem(ProblemId::PoNoMessages, {path.string()}));
    return catalog;
}

void writePoFile(const std::filesystem::path& path, const PoCatalog& catalog) {
    std::vector<uint8_t> bytes = formatPo(catalog);
    std::unique_ptr<OutputFile> file = createReplacingFile(path);
    if (!file)
        throw Error(unableToWrite(path.string(), errno));
    file->write(bytes.data(), bytes.size());
    if (!file->commit())
        throw Error(unableToWrite(path.string(), file->error()));
}

}  // namespace lexorin
