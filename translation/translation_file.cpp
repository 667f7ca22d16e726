#include "translation/translation_file.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <utility>

#include "archive/jad_file.h"
#include "archive/phone_texts.h"
#include "archive/resource_context.h"
#include "archive/section_names.h"
#include "classfile/class_file.h"
#include "classfile/cp_info.h"
#include "classfile/data_input.h"
#include "exchange/po_exchange.h"
#include "platform/ascii_case.h"
#include "platform/output_file.h"
#include "platform/profile_ini.h"
#include "text/line_text.h"
#include "text/side_file.h"
#include "text/translatable_strings.h"
#include "translation/mapped_letters.h"
#include "translation/partial_open.h"

namespace lexorin {

namespace {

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
    return units_.empty() ? 0 : units_.back()->first + units_.back()->count;
}

size_t FileLines::unitIndexAt(size_t position) const {
    auto after = std::upper_bound(units_.begin(), units_.end(), position,
                                  [](size_t wanted, const std::unique_ptr<TranslationUnit>& unit) {
                                      return wanted < unit->first;
                                  });
    return static_cast<size_t>(std::distance(units_.begin(), after)) - 1;
}

const std::string& FileLines::text(size_t position) const {
    const TranslationUnit& unit = *units_[unitIndexAt(position)];
    return unit.lines->text(position - unit.first);
}

const data& FileLines::record(size_t position) const {
    const TranslationUnit& unit = *units_[unitIndexAt(position)];
    return unit.lines->record(position - unit.first);
}

data& FileLines::record(size_t position) {
    const TranslationUnit& unit = *units_[unitIndexAt(position)];
    return unit.lines->record(position - unit.first);
}

TranslationFile::TranslationFile(Passkey) {
    checks_.setContexts(&contexts_);
    checks_.setFonts(&fonts_);
}
TranslationFile::~TranslationFile() = default;

std::unique_ptr<TranslationFile> TranslationFile::open(const std::string& path,
                                                       std::optional<Problem>& error,
                                                       KeptModels kept) {
    return openRead(path, error, kept, false);
}

std::unique_ptr<TranslationFile> TranslationFile::openToWrite(const std::string& path,
                                                              std::optional<Problem>& error) {
    return openRead(path, error, KeptModels::WithTexts, true);
}

std::unique_ptr<TranslationFile> TranslationFile::openRead(const std::string& path,
                                                           std::optional<Problem>& error,
                                                           KeptModels kept, bool toWrite) {
    error.reset();
    auto file = std::make_unique<TranslationFile>(Passkey{});
    file->path_ = path;
    std::vector<std::string> names{path};
    if (isJadPath(path)) {
        // A game is opened by its .jad as by the archive the .jad describes, found beside it.
        Problem looked;
        const std::filesystem::path archive = findJadArchive(path, looked);
        if (archive.empty()) {
            error = Problem(ProblemId::NoArchiveForJad,
                            {std::filesystem::path(path).filename().string()})
                        .with(std::move(looked));
            return nullptr;
        }
        file->path_ = archive.string();
        names.insert(names.begin(), file->path_);
    } else if (const std::filesystem::path jad = findJad(path); !jad.empty()) {
        // The .jad a write updates is the game's as much as the archive is: its name may tell
        // the screen's size too.
        names.push_back(jad.string());
    }
    file->fonts_.setFileNames(std::move(names));
    // Read once: the bytes tell what the file is and are what it is read from.
    std::vector<uint8_t> bytes;
    const bool readable = readWholeFile(file->path_, bytes, kMaxArchiveSize);
    const FileForm form = fileFormOf(file->path_, readable ? &bytes : nullptr);
    if (form == FileForm::Class) {
        // A class that cannot be read, or is larger than a class may be, is read by its path,
        // so that the model reports why.
        const bool fits = readable && bytes.size() <= kMaxClassFileSize;
        // Read where they are: the file keeps them, moved (a moved vector keeps its buffer).
        file->classFile_ =
            fits ? load(std::span<const uint8_t>(bytes), LentBytes::Kept) : load(file->path_);
        if (!file->classFile_)
            return nullptr;
        file->classBytes_ = std::move(bytes);
        collectStrings(*file->classFile_, file->classLines_);
        file->addUnit(std::make_unique<ClassUnit>(file->classFile_.get()), {}, kClassSection, 0,
                      file->classLines_);
        file->fonts_.fonts();
        return file;
    }
    Problem archiveError;
    const EntryChoice choice = toWrite ? entriesToWrite(sideFilePath(file->path_)) : EntryChoice();
    file->archive_ = readable ? GameArchive::open(std::move(bytes), archiveError, {}, kept, choice)
                              : GameArchive::open(file->path_, archiveError, {}, kept);
    if (!file->archive_) {
        error = std::move(archiveError);
        return nullptr;
    }
    // A renderer of the game's fonts decides how the lines read are drawn, translated or not.
    if (toWrite && mayHoldGameFonts(*file->archive_, file->path_))
        file->archive_->readSkippedClasses(mayDrawBitmapFontBytes);
    file->contexts_.setArchive(file->archive_.get());
    file->fonts_.setArchive(file->archive_.get());
    // The charsets the game reads its files of lines with decide how they are written; the
    // phone's texts of a .jad that disagree with the manifest's are said now.
    noteCodeCharsets(*file->archive_);
    if (std::ranges::any_of(file->archive_->resources(), [](const ArchiveResource& entry) {
            return entry.resource.kind() == ResourceKind::PhoneTexts;
        }))
        file->openNotes_ = jadDisagreements(*file->archive_, findJad(file->path_));
    // Classes and resources in archive order, as the entries lie. Their sections are named when
    // the side file is first read or written (nameSections): listing needs no names.
    std::vector<ArchiveClass>& classes = file->archive_->classes();
    std::vector<ArchiveResource>& resources = file->archive_->resources();
    size_t resourceIndex = 0;
    auto addResourcesBefore = [&](uint64_t entryIndex) {
        for (; resourceIndex < resources.size() && resources[resourceIndex].entryIndex < entryIndex;
             ++resourceIndex) {
            ArchiveResource& entry = resources[resourceIndex];
            if (entry.resource.kind() == ResourceKind::PhoneTexts)
                continue;  // last, below
            file->addUnit(std::make_unique<ResourceUnit>(entry), entry.entryName, {},
                          entry.entryIndex, entry.strings);
        }
    };
    for (size_t index = 0; index < classes.size(); ++index) {
        ArchiveClass& entry = classes[index];
        addResourcesBefore(entry.entryIndex);
        // Only a class that loaded has lines; its model may be gone (KeptModels::None).
        if (!entry.strings.empty())
            file->addUnit(std::make_unique<ClassUnit>(entry.classFile.get()), entry.entryName, {},
                          entry.entryIndex, entry.strings);
    }
    addResourcesBefore(UINT64_MAX);
    // The phone's texts come after every class and resource, so that their lines keep their
    // places in the list.
    for (ArchiveResource& entry : resources) {
        if (entry.resource.kind() == ResourceKind::PhoneTexts)
            file->addUnit(std::make_unique<ResourceUnit>(entry), entry.entryName, {},
                          entry.entryIndex, entry.strings);
    }
    file->fonts_.fonts();  // found with the file: a pool look for most classes
    return file;
}

void TranslationFile::addUnit(std::unique_ptr<TranslationUnit> unit, std::string entryName,
                              std::string sectionName, uint64_t entryIndex, StringList& lines) {
    unit->entryName = std::move(entryName);
    unit->sectionName = std::move(sectionName);
    unit->entryIndex = entryIndex;
    unit->lines = &lines;
    unit->first = lines_.count();
    unit->count = lines.count();
    units_.push_back(std::move(unit));
}

TranslationUnit* TranslationFile::unitOfEntry(uint64_t entryIndex) {
    // Units lie in archive order, so their entry indexes rise; only the phone's texts come last.
    auto inOrder = units_.end();
    if (!units_.empty() && units_.back()->drawnByPhone()) {
        if (units_.back()->entryIndex == entryIndex)
            return units_.back().get();
        inOrder = std::prev(units_.end());
    }
    auto unit = std::lower_bound(units_.begin(), inOrder, entryIndex,
                                 [](const std::unique_ptr<TranslationUnit>& candidate,
                                    uint64_t wanted) { return candidate->entryIndex < wanted; });
    return unit != inOrder && (*unit)->entryIndex == entryIndex ? unit->get() : nullptr;
}

std::vector<TranslationFile::NotLoaded> TranslationFile::notLoaded() const {
    std::vector<NotLoaded> entries;
    if (!archive_)
        return entries;
    for (const ArchiveClass& entry : archive_->classes()) {
        if (!entry.loaded())
            entries.push_back({entry.entryName, *entry.problem});
    }
    return entries;
}

std::optional<size_t> TranslationFile::midletNamePosition() const {
    if (!archive_)
        return std::nullopt;
    for (const ArchiveResource& entry : archive_->resources()) {
        if (entry.resource.kind() != ResourceKind::PhoneTexts || entry.resource.textCount() == 0 ||
            !equalsIgnoringAsciiCase(entry.resource.attributeOf(0), "MIDlet-Name"))
            continue;
        for (const TranslationUnit& unit : units()) {
            if (unit.entryIndex == entry.entryIndex && unit.drawnByPhone())
                return unit.first;
        }
    }
    return std::nullopt;
}

// Counts an archive's classes whether or not they loaded or have a unit.
size_t TranslationFile::classCount() const {
    return archive_ ? archive_->classes().size() : 1;
}

namespace {

// Each unit's section of the side file, by unit.
std::vector<SideFileSection> sectionsOf(const UnitList& units) {
    std::vector<SideFileSection> sections;
    sections.reserve(units.size());
    for (const auto& unit : units)
        sections.push_back(unit->section());
    return sections;
}

}  // namespace

bool TranslationFile::holdsTranslations() const {
    for (size_t position = 0; position < lines_.count(); ++position) {
        const data& record = lines_.record(position);
        // `written` counts too: a line whose translation was emptied since may still have one in
        // the saved file.
        if (!record.translation.empty() || !record.written.empty())
            return true;
    }
    return false;
}

SideFileRead TranslationFile::readSideFile(const std::string& path) {
    nameSections();
    const SideFileRead read = lexorin::readSideFile(path, sectionsOf(units_));
    // A side file that cannot be used is not read for its fonts either.
    if (read.problem == 0)
        fonts_.readSideFile(ProfileIni(path), sectionsOf(units_));
    checks_.forget();  // the side file may also give lines their remembered originals
    return read;
}

void TranslationFile::nameSections() const {
    if (!archive_ || sectionsNamed_)
        return;
    // Named over every class and resource entry (archiveSectionNames), found by entry index.
    const std::vector<std::string> names = archive_->sectionNames();
    std::vector<std::pair<uint64_t, const std::string*>> byEntry;
    byEntry.reserve(names.size());
    const std::vector<ArchiveClass>& classes = archive_->classes();
    const std::vector<ArchiveResource>& resources = archive_->resources();
    for (size_t index = 0; index < classes.size(); ++index)
        byEntry.emplace_back(classes[index].entryIndex, &names[index]);
    for (size_t index = 0; index < resources.size(); ++index)
        byEntry.emplace_back(resources[index].entryIndex, &names[classes.size() + index]);
    std::ranges::sort(byEntry);
    for (const auto& unit : units_) {
        auto named = std::ranges::lower_bound(byEntry, unit->entryIndex, {},
                                              &std::pair<uint64_t, const std::string*>::first);
        unit->sectionName = *named->second;
    }
    sectionsNamed_ = true;
}

void TranslationFile::carryFontSettings(FontSettings settings) {
    fonts_.setSettings(settings);
    carriedFonts_ = std::move(settings);
    checks_.forget();
}

void TranslationFile::chooseFont(size_t position, size_t font) {
    fonts_.chooseFont(position, font);
    writesFontChoices_ = true;
    checks_.forget();
}

void TranslationFile::writeSideFile(const std::string& path, bool beforeWrite) {
    nameSections();
    std::vector<SideFileSection> sections = sectionsOf(units_);
    // Each unit's part of the pending texts, which the sections point to.
    std::vector<std::vector<std::string>> pending;
    if (beforeWrite) {
        pending = pendingTextsByUnit();
        for (size_t index = 0; index < sections.size(); ++index)
            sections[index].pending = &pending[index];
    }
    lexorin::writeSideFile(path, sections);
    if (carriedFonts_ || writesFontChoices_) {
        ProfileIni ini(path, kSideFileHeader);
        if (carriedFonts_)
            writeFontSettings(ini, *carriedFonts_);
        if (writesFontChoices_)
            fonts_.writeChoices(ini, sections);
        ini.flush();
    }
}

std::vector<std::string> TranslationFile::pendingTexts() {
    std::vector<std::string> texts;
    texts.reserve(lines_.count());
    for (std::vector<std::string>& unit : pendingTextsByUnit())
        std::ranges::move(unit, std::back_inserter(texts));
    return texts;
}

std::vector<std::vector<std::string>> TranslationFile::pendingTextsByUnit() {
    // What the write will store: a line drawn with a game font gets its mapped letters.
    const MappedTranslations mapped(fonts_, lines_);
    std::vector<std::vector<std::string>> texts(units_.size());
    for (size_t index = 0; index < units_.size(); ++index) {
        const TranslationUnit& unit = *units_[index];
        texts[index].resize(unit.count);
        for (size_t line = 0; line < unit.count; ++line) {
            if (unit.lines->record(line).translation.empty())
                continue;  // the file will hold the original
            // As noteWritten will record it once the file holds it.
            std::string text = unit.textToStore(line).value_or("");
            if (unit.kind() == UnitKind::Resource)
                text = lineTextFromUtf16(utf16FromLineText(text));
            texts[index][line] = std::move(text);
        }
    }
    return texts;
}

std::vector<PoUnit> TranslationFile::poUnits(const std::string& fileName) {
    std::vector<PoUnit> units;
    for (const TranslationUnit& unit : this->units()) {
        // A class or resource of an archive keys its lines by its entry; a lone class by position
        // alone.
        if (unit.entryName.empty())
            units.push_back(PoUnit{fileName, {}, unit.classFile(), unit.lines, {}});
        else
            units.push_back(
                PoUnit{unit.entryName, unit.entryName + ":", unit.classFile(), unit.lines, {}});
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
    for (const auto& unit : units_) {
        for (size_t line = 0; line < unit->count; ++line)
            unit->noteWritten(line, stored[unit->first + line]);
    }
}

bool TranslationFile::signedFor(const std::string& target) const {
    if (!archive_)
        return false;
    if (archive_->isSigned())
        return true;
    // The JAD is looked up from the target, not from the opened file, so two targets can get
    // different answers. One not found or not read counts as unsigned.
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
        written.translatedEntries = result.applied.empty() ? 0 : 1;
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
    written.translatedEntries = result.translatedEntries();
    // Each entry's results go to the unit of that entry, class or resource alike.
    for (const EntryWritten& entry : result.entries) {
        const TranslationUnit* unit = unitOfEntry(entry.entryIndex);
        if (!unit)
            continue;
        for (size_t position : entry.applied)
            written.applied.push_back(unit->first + position);
        for (const ResourceRefusal& refusal : entry.refused) {
            written.refused.push_back(unit->first + refusal.position);
            if (unit->kind() == UnitKind::Resource)
                written.resourceRefusals.push_back(
                    {unit->first + refusal.position, refusal.reason});
        }
        for (const MovedLine& line : entry.moved)
            written.moved.push_back({unit->first + line.position, line.cpIndex});
    }
    std::ranges::sort(written.applied);
    std::ranges::sort(written.refused);
    return written;
}

}  // namespace lexorin
