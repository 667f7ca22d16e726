#include "archive/game_archive.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <list>

#include "archive/jad_file.h"
#include "archive/zip_rewrite.h"
#include "classfile/class_file.h"
#include "classfile/data_input.h"
#include "platform/ansi_code_page.h"
#include "platform/message_service.h"
#include "platform/output_file.h"
#include "text/translatable_strings.h"
#include "text/translated_class.h"

namespace lexorin {

namespace {

// Deflate cannot make more than about 1032 bytes of one; an entry claiming more is damaged, and
// its claim must not size an allocation.
constexpr uint64_t kMaxDeflateRatio = 1032;

// Holds the model's messages while class entries load: one summary names them all instead.
class HeldMessages final : public MessageService {
  public:
    HeldMessages() : scope_(*this) {}
    void show(const Message& message) override {
        if (text.empty())
            text = message.text;
    }
    std::string text;

  private:
    ScopedMessageService scope_;
};

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

std::string zipErrorText(zip_error_t* error) {
    std::string text = zip_error_strerror(error);
    zip_error_fini(error);
    return text;
}

// Opens the zip directory of `bytes`, which must outlive the result.
ZipPtr openZip(const std::vector<uint8_t>& bytes, std::string& error) {
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* buffer = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zipError);
    if (!buffer) {
        error = zipErrorText(&zipError);
        return nullptr;
    }
    zip_t* archive = zip_open_from_source(buffer, ZIP_RDONLY, &zipError);
    if (!archive) {
        zip_source_free(buffer);  // still ours when the open failed
        error = zipErrorText(&zipError);
        return nullptr;
    }
    zip_error_fini(&zipError);
    return ZipPtr(archive);
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 0x20 : c);
    return out;
}

bool isSignatureEntry(std::string_view name) {
    std::string folded = upper(name);
    if (!folded.starts_with("META-INF/") || folded.find('/', 9) != folded.npos)
        return false;
    return endsWith(folded, ".SF") || endsWith(folded, ".RSA") || endsWith(folded, ".DSA") ||
           endsWith(folded, ".EC");
}

// Inflates one entry into `bytes`; the problem when it cannot be.
std::string inflateEntry(zip_t* archive, uint64_t index, const zip_stat_t& stat,
                         std::vector<uint8_t>& bytes) {
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive, index, 0));
    if (!file)
        return zip_strerror(archive);
    bytes.resize(stat.size);
    size_t done = 0;
    while (done < bytes.size()) {
        zip_int64_t n = zip_fread(file.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0)
            return zip_file_strerror(file.get());
        if (n == 0)
            return "the entry is shorter than its stated size";
        done += static_cast<size_t>(n);
    }
    // Reading to the end makes the zip reader check the CRC.
    uint8_t extra;
    zip_int64_t n = zip_fread(file.get(), &extra, 1);
    if (n < 0)
        return zip_file_strerror(file.get());
    if (n > 0)
        return "the entry is longer than its stated size";
    return {};
}

}  // namespace

struct ZipReader {
    ZipPtr zip;
};

ArchiveLimits::ArchiveLimits() : classBytes(kMaxClassFileSize) {}

ArchiveClass::ArchiveClass() = default;
ArchiveClass::ArchiveClass(ArchiveClass&&) noexcept = default;
ArchiveClass& ArchiveClass::operator=(ArchiveClass&&) noexcept = default;
ArchiveClass::~ArchiveClass() = default;

GameArchive::GameArchive() = default;
GameArchive::~GameArchive() = default;

std::unique_ptr<GameArchive> GameArchive::open(const std::filesystem::path& path,
                                               std::string& error, const ArchiveLimits& limits,
                                               KeptModels kept) {
    std::vector<uint8_t> bytes;
    std::error_code ec;
    if (!readWholeFile(path, bytes, limits.archiveBytes)) {
        if (std::filesystem::is_regular_file(path, ec) &&
            std::filesystem::file_size(path, ec) > limits.archiveBytes) {
            error = "the archive is larger than " + std::to_string(limits.archiveBytes) + " bytes";
        } else {
            error = "cannot be opened";
        }
        return nullptr;
    }
    return open(std::move(bytes), error, limits, kept);
}

std::unique_ptr<GameArchive> GameArchive::open(std::vector<uint8_t> bytes, std::string& error,
                                               const ArchiveLimits& limits, KeptModels kept) {
    if (bytes.size() > limits.archiveBytes) {
        error = "the archive is larger than " + std::to_string(limits.archiveBytes) + " bytes";
        return nullptr;
    }
    std::unique_ptr<GameArchive> archive(new GameArchive);
    archive->bytes_ = std::move(bytes);
    if (!archive->read(limits, kept, error))
        return nullptr;
    return archive;
}

bool GameArchive::read(const ArchiveLimits& limits, KeptModels kept, std::string& error) {
    // The smallest archive is its end-of-directory record; the zip reader would take less as a
    // new, empty archive.
    constexpr size_t kEndRecordSize = 22;
    if (bytes_.size() < kEndRecordSize) {
        error = "not a readable archive (Not a zip archive)";
        return false;
    }
    std::string zipError;
    if (!reader(zipError)) {
        error = "not a readable archive (" + zipError + ")";
        return false;
    }
    zip_t* zip = reader_->zip.get();
    zip_int64_t count = zip_get_num_entries(zip, 0);
    if (count < 0) {
        error = "not a readable archive";
        return false;
    }
    size_t inflated = 0;
    std::vector<uint8_t> classBytes;
    for (uint64_t index = 0; index < static_cast<uint64_t>(count); ++index) {
        const char* rawName = zip_get_name(zip, index, ZIP_FL_ENC_RAW);
        if (!rawName) {
            error = "not a readable archive (" + std::string(zip_strerror(zip)) + ")";
            return false;
        }
        std::string name = rawName;
        entryNames_.push_back(name);
        if (isSignatureEntry(name))
            signatureEntries_.push_back(name);
        if (!endsWith(name, ".class"))
            continue;
        ArchiveClass entry;
        entry.entryName = name;
        entry.entryIndex = index;
        zip_stat_t stat;
        zip_stat_init(&stat);
        constexpr zip_uint64_t kNeeded = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD;
        if (zip_stat_index(zip, index, 0, &stat) != 0 || (stat.valid & kNeeded) != kNeeded) {
            entry.problem = "its size is unknown";
        } else if (stat.size > limits.classBytes) {
            entry.problem = "it is larger than " + std::to_string(limits.classBytes) + " bytes";
        } else if (stat.size >
                   limits.totalClassBytes - std::min(inflated, limits.totalClassBytes)) {
            entry.problem = "the archive's classes together are larger than " +
                            std::to_string(limits.totalClassBytes) + " bytes";
        } else if ((stat.comp_method == ZIP_CM_STORE && stat.size != stat.comp_size) ||
                   stat.size / kMaxDeflateRatio > stat.comp_size) {
            entry.problem = "its stated size does not fit its compressed size";
        } else {
            entry.problem = inflateEntry(zip, index, stat, classBytes);
            if (entry.problem.empty()) {
                inflated += classBytes.size();
                HeldMessages held;
                entry.classFile = load(std::span<const uint8_t>(classBytes));
                if (entry.classFile) {
                    collectStrings(*entry.classFile, entry.strings);
                    if (entry.strings.empty() && kept == KeptModels::WithTexts)
                        entry.classFile.reset();
                } else {
                    entry.problem =
                        held.text.empty() ? "it is no class file the model reads" : held.text;
                }
            }
        }
        classes_.push_back(std::move(entry));
    }
    std::vector<ZipEntrySums> sums(entryNames_.size());
    for (uint64_t index = 0; index < sums.size(); ++index) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(zip, index, 0, &stat) == 0)
            sums[index] = {stat.crc, stat.comp_size};
    }
    rewriteProblem_ = rewriteProblem(bytes_, entryNames_, sums);
    return true;
}

ZipReader* GameArchive::reader(std::string& error) {
    if (!reader_) {
        auto reader = std::make_unique<ZipReader>();
        reader->zip = openZip(bytes_, error);
        if (!reader->zip)
            return nullptr;
        reader_ = std::move(reader);
    }
    return reader_.get();
}

bool GameArchive::entryBytes(const ArchiveClass& entry, std::vector<uint8_t>& bytes,
                             std::string& error) {
    if (!reader(error))
        return false;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(reader_->zip.get(), entry.entryIndex, 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE) || stat.size > kMaxClassFileSize) {
        error = "its size is unknown";
        return false;
    }
    error = inflateEntry(reader_->zip.get(), entry.entryIndex, stat, bytes);
    return error.empty();
}

size_t GameArchive::notLoadedCount() const {
    return static_cast<size_t>(
        std::ranges::count_if(classes_, [](const ArchiveClass& entry) { return !entry.loaded(); }));
}

std::string GameArchive::notLoadedSummary() const {
    size_t count = notLoadedCount();
    if (count == 0)
        return {};
    std::string text = std::to_string(count) + " of " + std::to_string(classes_.size()) +
                       " classes did not load and are kept unchanged:";
    for (const ArchiveClass& entry : classes_) {
        if (!entry.loaded())
            text += "\n" + entry.entryName + " (" + entry.problem + ")";
    }
    return text;
}

bool GameArchive::build(bool dropSignature, Built& built, std::string& error) {
    built = Built{};
    std::vector<ZipEntryEdit> edits(entryNames_.size());
    bool changed = false;
    for (size_t index = 0; index < entryNames_.size(); ++index) {
        edits[index].drop = dropSignature && isSignatureEntry(entryNames_[index]);
        changed = changed || edits[index].drop;
        if (!edits[index].drop)
            built.entryNames.push_back(entryNames_[index]);
    }
    std::vector<size_t> translated;
    for (size_t classIndex = 0; classIndex < classes_.size(); ++classIndex) {
        const ArchiveClass& entry = classes_[classIndex];
        const bool any = entry.classFile && holdsTextToStore(*entry.classFile, entry.strings);
        if (any)
            translated.push_back(classIndex);
    }
    if (!changed && translated.empty()) {
        built.bytes = bytes_;
        return true;
    }
    // Said before any class takes its translations, so that a refused write changes nothing.
    if (!rewriteProblem_.empty()) {
        error = utf8ToAnsi(rewriteProblem_);
        return false;
    }
    // The new classes' bytes, which the edits point to.
    std::list<std::vector<uint8_t>> classBytes;
    for (size_t classIndex : translated) {
        ArchiveClass& entry = classes_[classIndex];
        std::vector<uint8_t>& bytes = classBytes.emplace_back();
        TranslatedClassWrite result =
            writeTranslatedClass(*entry.classFile, entry.strings, createMemoryFile(bytes));
        for (size_t position : result.refused)
            built.refused.push_back(entry.entryName + ": translation " + std::to_string(position));
        if (result.status != TranslatedClassWrite::Status::Written) {
            error = utf8ToAnsi(entry.entryName) + " could not be written";
            return false;
        }
        built.applied += result.applied.size();
        if (!result.applied.empty())
            ++built.translatedClasses;
        built.classesWritten.push_back({classIndex, std::move(result.applied),
                                        std::move(result.refused), std::move(result.moved)});
        edits[entry.entryIndex].content = &bytes;
    }
    if (!rewriteZip(bytes_, entryNames_, edits, built.bytes, error)) {
        error = utf8ToAnsi(error);
        return false;
    }
    return true;
}

ArchiveWrite writeGameArchive(GameArchive& archive, const std::filesystem::path& target,
                              SignatureHandling signature) {
    ArchiveWrite result;
    bool dropSignature = signature == SignatureHandling::Drop;
    GameArchive::Built built;
    std::string error;
    const std::string targetName = utf8ToAnsi(target.string());
    if (!archive.build(dropSignature, built, error)) {
        result.message = "Unable to write to " + targetName + ": " + error;
        return result;
    }
    result.applied = built.applied;
    result.translatedClasses = built.translatedClasses;
    result.refused = std::move(built.refused);
    result.classesWritten = std::move(built.classesWritten);
    std::unique_ptr<OutputFile> file = createReplacingFile(target);
    if (!file) {
        result.message = "Unable to write to " + targetName;
        return result;
    }
    file->write(built.bytes.data(), built.bytes.size());
    if (!file->commit()) {
        result.message = "Unable to write to " + targetName;
        return result;
    }
    result.status = ArchiveWrite::Status::Written;
    result.size = built.bytes.size();
    result.jad = findJad(target);
    if (!result.jad.empty()) {
        result.jadWritten = updateJadFile(result.jad, result.size, dropSignature);
        if (!result.jadWritten) {
            result.message = "The archive is saved, but " + utf8ToAnsi(result.jad.string()) +
                             " could not be written; its MIDlet-Jar-Size should be " +
                             std::to_string(result.size);
        }
    }
    return result;
}

bool looksLikeArchive(const std::filesystem::path& path) {
    std::vector<uint8_t> magic;
    if (readFileStart(path, magic, 4) && magic.size() == 4) {
        return std::memcmp(magic.data(), "PK\x03\x04", 4) == 0 ||
               std::memcmp(magic.data(), "PK\x05\x06", 4) == 0;
    }
    std::string extension = upper(path.extension().string());
    return extension == ".JAR" || extension == ".ZIP";
}

}  // namespace lexorin
