#include "translation/translation_file.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <utility>

#include "archive/jad_file.h"
#include "archive/section_names.h"
#include "classfile/class_file.h"
#include "classfile/cp_info.h"
#include "exchange/po_exchange.h"
#include "platform/output_file.h"
#include "text/line_text.h"
#include "text/side_file.h"
#include "text/translatable_strings.h"

namespace lexorin {

namespace {

// A file named as a class is always read as one, whatever its first bytes; any other file is an
// archive when it looks like one.
bool opensAsArchive(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::ranges::transform(extension, extension.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 0x20) : c; });
    return extension != ".class" && looksLikeArchive(path);
}

// The section of a lone class's side file.
constexpr const char* kClassSection = "data";

// Passes every call on to the file it wraps, and keeps why the file failed for after it is gone.
class ErrorKeepingFile final : public OutputFile {
  public:
    ErrorKeepingFile(std::unique_ptr<OutputFile> file, int& error)
        : file_(std::move(file)), error_(error) {}
    void write(const uint8_t* data, size_t count) override { file_->write(data, count); }
    bool commit() override {
        const bool committed = file_->commit();
        if (!committed)
            error_ = file_->error();
        return committed;
    }
    int error() const override { return file_->error(); }

  private:
    std::unique_ptr<OutputFile> file_;
    int& error_;
};

}  // namespace

size_t FileLines::count() const {
    return units_.empty() ? 0 : units_.back().first + units_.back().count;
}

size_t FileLines::unitIndexAt(size_t position) const {
    auto after = std::upper_bound(
        units_.begin(), units_.end(), position,
        [](size_t wanted, const TranslationUnit& unit) { return wanted < unit.first; });
    return static_cast<size_t>(std::distance(units_.begin(), after)) - 1;
}

const std::string& FileLines::text(size_t position) const {
    const TranslationUnit& unit = units_[unitIndexAt(position)];
    return unit.lines->text(position - unit.first);
}

const data& FileLines::record(size_t position) const {
    const TranslationUnit& unit = units_[unitIndexAt(position)];
    return unit.lines->record(position - unit.first);
}

data& FileLines::record(size_t position) {
    const TranslationUnit& unit = units_[unitIndexAt(position)];
    return unit.lines->record(position - unit.first);
}

TranslationFile::TranslationFile(Passkey) {}
TranslationFile::~TranslationFile() = default;

std::unique_ptr<TranslationFile> TranslationFile::open(const std::string& path,
                                                       std::string& error) {
    error.clear();
    auto file = std::make_unique<TranslationFile>(Passkey{});
    if (!opensAsArchive(path)) {
        file->classFile_ = load(path);
        if (!file->classFile_)
            return nullptr;
        collectStrings(*file->classFile_, file->classLines_);
        file->addUnit({}, 0, file->classFile_.get(), &file->classLines_);
        return file;
    }
    file->archive_ = GameArchive::open(path, error);
    if (!file->archive_)
        return nullptr;
    // Classes and resources in archive order, as the entries lie.
    std::vector<ArchiveClass>& classes = file->archive_->classes();
    std::vector<ArchiveResource>& resources = file->archive_->resources();
    size_t resourceIndex = 0;
    auto addResourcesBefore = [&](uint64_t entryIndex) {
        for (; resourceIndex < resources.size() && resources[resourceIndex].entryIndex < entryIndex;
             ++resourceIndex) {
            ArchiveResource& entry = resources[resourceIndex];
            file->addUnit(entry.entryName, resourceIndex, nullptr, &entry.strings, &entry);
        }
    };
    for (size_t index = 0; index < classes.size(); ++index) {
        ArchiveClass& entry = classes[index];
        addResourcesBefore(entry.entryIndex);
        if (entry.classFile && !entry.strings.empty())
            file->addUnit(entry.entryName, index, entry.classFile.get(), &entry.strings);
    }
    addResourcesBefore(UINT64_MAX);
    return file;
}

void TranslationFile::addUnit(std::string entryName, size_t archiveIndex, ClassFile* classFile,
                              StringList* lines, ArchiveResource* resource) {
    const size_t first = lines_.count();
    units_.push_back(
        {std::move(entryName), archiveIndex, classFile, resource, lines, first, lines->count()});
}

std::vector<TranslationFile::NotLoaded> TranslationFile::notLoaded() const {
    std::vector<NotLoaded> entries;
    if (!archive_)
        return entries;
    for (const ArchiveClass& entry : archive_->classes()) {
        if (!entry.loaded())
            entries.push_back({entry.entryName, entry.problem});
    }
    return entries;
}

size_t TranslationFile::classCount() const {
    return archive_ ? archive_->classes().size() : 1;
}

namespace {

// Each unit's section of the side file, by unit.
std::vector<SideFileSection> sectionsOf(const GameArchive* archive,
                                        const std::vector<TranslationUnit>& units) {
    const std::vector<std::string> names =
        archive ? archive->sectionNames() : std::vector<std::string>();
    std::vector<SideFileSection> sections;
    for (const TranslationUnit& unit : units) {
        if (unit.resource) {
            sections.push_back({names[archive->classes().size() + unit.archiveIndex], unit.lines,
                                &unit.resource->encoding});
        } else {
            sections.push_back({archive ? names[unit.archiveIndex] : kClassSection, unit.lines});
        }
    }
    return sections;
}

}  // namespace

bool TranslationFile::holdsTranslations() const {
    for (size_t position = 0; position < lines_.count(); ++position) {
        const data& record = lines_.record(position);
        if (!record.translation.empty() || !record.written.empty())
            return true;
    }
    return false;
}

SideFileRead TranslationFile::readSideFile(const std::string& path) {
    const SideFileRead read = lexorin::readSideFile(path, sectionsOf(archive_.get(), units_));
    checks_.forget();  // the side file may also give lines their remembered originals
    return read;
}

void TranslationFile::writeSideFile(const std::string& path, bool beforeWrite) const {
    std::vector<SideFileSection> sections = sectionsOf(archive_.get(), units_);
    // Each unit's part of the pending texts, which the sections point to.
    std::vector<std::vector<std::string>> pending;
    if (beforeWrite) {
        std::vector<std::string> all = pendingTexts();
        pending.reserve(units_.size());
        for (const TranslationUnit& unit : units_) {
            pending.emplace_back(std::make_move_iterator(all.begin() + unit.first),
                                 std::make_move_iterator(all.begin() + unit.first + unit.count));
        }
        for (size_t index = 0; index < sections.size(); ++index)
            sections[index].pending = &pending[index];
    }
    lexorin::writeSideFile(path, sections);
}

std::vector<std::string> TranslationFile::pendingTexts() const {
    std::vector<std::string> texts(lines_.count());
    for (const TranslationUnit& unit : units_) {
        for (size_t line = 0; line < unit.count; ++line) {
            if (unit.lines->record(line).translation.empty())
                continue;  // the file will hold the original
            if (unit.resource) {
                texts[unit.first + line] = lineTextFromUtf16(
                    utf16FromLineText(resourceTextToStore(*unit.resource, line).value_or("")));
            } else {
                texts[unit.first + line] =
                    textToStore(*unit.classFile, *unit.lines, line).value_or("");
            }
        }
    }
    return texts;
}

std::vector<PoUnit> TranslationFile::poUnits(const std::string& fileName) {
    std::vector<PoUnit> units;
    for (const TranslationUnit& unit : units_) {
        // A class or resource of an archive keys its lines by its entry; a lone class by position
        // alone.
        if (unit.entryName.empty())
            units.push_back(PoUnit{fileName, {}, unit.classFile, unit.lines});
        else
            units.push_back(
                PoUnit{unit.entryName, unit.entryName + ":", unit.classFile, unit.lines});
    }
    return units;
}

void TranslationFile::noteWritten(const std::vector<size_t>& applied) {
    checks_.forget();
    std::vector<bool> stored(lines_.count(), false);
    for (size_t position : applied)
        stored[position] = true;
    for (const TranslationUnit& unit : units_) {
        if (unit.resource) {
            for (size_t line = 0; line < unit.count; ++line) {
                data& record = unit.lines->record(line);
                if (stored[unit.first + line] && !record.translation.empty()) {
                    // As the entry now holds it: the class's own form of the translation.
                    record.written = lineTextFromUtf16(
                        utf16FromLineText(resourceTextToStore(*unit.resource, line).value_or("")));
                } else if (unit.resource->resource.text(line) == unit.lines->text(line)) {
                    record.written.clear();
                }
            }
            continue;
        }
        for (size_t line = 0; line < unit.count; ++line) {
            data& record = unit.lines->record(line);
            Utf8CpInfo* entry = unit.classFile->pool().utf8At(record.cpIndex);
            if (stored[unit.first + line] && !record.translation.empty()) {
                // The model holds what the file held before, so this is the text just stored.
                record.written = textToStore(*unit.classFile, *unit.lines, line).value_or("");
            } else if (!entry || entry->text() == unit.lines->text(line)) {
                // The file holds the original: its own, or one put back.
                record.written.clear();
            }
            // Otherwise a refused line keeps what an earlier save wrote there.
        }
    }
}

bool TranslationFile::signedFor(const std::string& target) const {
    if (!archive_)
        return false;
    if (archive_->isSigned())
        return true;
    std::filesystem::path jad = findJad(target);
    std::vector<uint8_t> bytes;
    return !jad.empty() && readWholeFile(jad, bytes, kMaxJadSize) &&
           isSignedJad({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

FileWrite TranslationFile::write(const std::string& target, SignatureHandling signature,
                                 const OutputFactory& createOutput) {
    FileWrite written;
    if (!archive_) {
        errno = 0;
        std::unique_ptr<OutputFile> output = createOutput(target);
        if (output)
            output = std::make_unique<ErrorKeepingFile>(std::move(output), written.error);
        else
            written.error = errno;
        TranslatedClassWrite result =
            writeTranslatedClass(*classFile_, classLines_, std::move(output));
        switch (result.status) {
            case TranslatedClassWrite::Status::NotWritable:
                written.status = FileWrite::Status::NotWritable;
                return written;
            case TranslatedClassWrite::Status::Failed:
                written.status = FileWrite::Status::Failed;
                return written;
            case TranslatedClassWrite::Status::Written:
                break;
        }
        written.status = FileWrite::Status::Written;
        written.translatedClasses = result.applied.empty() ? 0 : 1;
        written.applied = std::move(result.applied);
        written.refused = std::move(result.refused);
        written.moved = std::move(result.moved);
        return written;
    }
    ArchiveWrite result = writeGameArchive(*archive_, target, signature);
    written.message = std::move(result.message);
    if (result.status != ArchiveWrite::Status::Written) {
        written.status = FileWrite::Status::Failed;
        return written;
    }
    written.status = FileWrite::Status::Written;
    written.translatedClasses = result.translatedClasses;
    for (const ClassWritten& classWritten : result.classesWritten) {
        auto unit =
            std::ranges::find(units_, classWritten.classIndex, &TranslationUnit::archiveIndex);
        if (unit == units_.end())
            continue;
        for (size_t position : classWritten.applied)
            written.applied.push_back(unit->first + position);
        for (size_t position : classWritten.refused)
            written.refused.push_back(unit->first + position);
        for (const MovedLine& line : classWritten.moved)
            written.moved.push_back({unit->first + line.position, line.cpIndex});
    }
    for (const ResourceWritten& resourceWritten : result.resourcesWritten) {
        auto unit = std::ranges::find_if(units_, [&](const TranslationUnit& unit) {
            return unit.resource && unit.archiveIndex == resourceWritten.resourceIndex;
        });
        if (unit == units_.end())
            continue;
        for (size_t position : resourceWritten.applied)
            written.applied.push_back(unit->first + position);
        for (const ResourceRefusal& refusal : resourceWritten.refused) {
            written.refused.push_back(unit->first + refusal.position);
            written.resourceRefusals.push_back({unit->first + refusal.position, refusal.reason});
        }
    }
    std::ranges::sort(written.applied);
    std::ranges::sort(written.refused);
    return written;
}

}  // namespace lexorin
