#include "translation/translation_file.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "archive/jad_file.h"
#include "archive/section_names.h"
#include "classfile/class_file.h"
#include "classfile/cp_info.h"
#include "exchange/po_exchange.h"
#include "platform/output_file.h"
#include "platform/profile_ini.h"
#include "text/line_text.h"
#include "text/side_file.h"
#include "text/translatable_strings.h"
#include "translation/mapped_letters.h"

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

TranslationFile::TranslationFile(Passkey) {
    checks_.setContexts(&contexts_);
    checks_.setFonts(&fonts_);
}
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
        file->fonts_.fonts();
        return file;
    }
    file->archive_ = GameArchive::open(path, error);
    if (!file->archive_)
        return nullptr;
    file->contexts_.setArchive(file->archive_.get());
    file->fonts_.setArchive(file->archive_.get());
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
    file->fonts_.fonts();  // found with the file: a pool look for most classes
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

SideFileEncoding TranslationFile::readSideFile(const std::string& path) {
    const SideFileEncoding encoding =
        lexorin::readSideFile(path, sectionsOf(archive_.get(), units_));
    fonts_.readSideFile(ProfileIni(path), sectionsOf(archive_.get(), units_));
    checks_.forget();  // the side file may also give lines their remembered originals
    return encoding;
}

void TranslationFile::writeSideFile(const std::string& path) const {
    lexorin::writeSideFile(path, sectionsOf(archive_.get(), units_));
}

std::vector<PoUnit> TranslationFile::poUnits(const std::string& fileName) {
    std::vector<PoUnit> units;
    for (const TranslationUnit& unit : units_) {
        // A class or resource of an archive keys its lines by its entry; a lone class by position
        // alone.
        if (unit.entryName.empty())
            units.push_back(PoUnit{fileName, {}, unit.classFile, unit.lines, {}});
        else
            units.push_back(
                PoUnit{unit.entryName, unit.entryName + ":", unit.classFile, unit.lines, {}});
        notePoFonts(fonts_, unit, units.back());
    }
    return units;
}

void TranslationFile::noteWritten(const std::vector<size_t>& applied) {
    checks_.forget();
    const MappedTranslations mapped(fonts_, lines_);  // what the write stored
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
    const MappedTranslations mapped(fonts_, lines_);  // lines drawn with a game font
    FileWrite written;
    if (!archive_) {
        TranslatedClassWrite result =
            writeTranslatedClass(*classFile_, classLines_, createOutput(target));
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
