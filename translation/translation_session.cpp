#include "translation/translation_session.h"

#include <algorithm>
#include <utility>

#include "archive/archive_side_file.h"
#include "archive/game_archive.h"
#include "archive/jad_file.h"
#include "exchange/po_exchange.h"
#include "text/side_file.h"
#include "text/translatable_strings.h"
#include "text/translated_class.h"
#include "classfile/class_file.h"
#include "classfile/cp_info.h"
#include "platform/ansi_code_page.h"
#include "platform/output_file.h"

namespace lexorin {

namespace {

constexpr const char* kProgramTitle = "Lexorin";
// More line numbers than this make a message box taller than the screen.
constexpr size_t kMaxListedLines = 20;

constexpr const char* kSignatureQuestion =
    "This archive is signed. Translated classes break its signature, and phones refuse a game "
    "whose signature fails. Remove the signature?";

// Whether the archive or the .jad that goes with `target` carries a signature.
bool signedFor(const GameArchive& archive, const std::string& target) {
    if (archive.isSigned())
        return true;
    std::filesystem::path jad = findJad(target);
    std::vector<uint8_t> bytes;
    return !jad.empty() && readWholeFile(jad, bytes, kMaxJadSize) &&
           isSignedJad({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

// A file named as a class is always read as one, whatever its first bytes; any other file is an
// archive when it looks like one.
bool opensAsArchive(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::ranges::transform(extension, extension.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 0x20) : c; });
    return extension != ".class" && looksLikeArchive(path);
}

// One message for the class entries that did not load, with the model's reason for each.
std::string notLoadedText(const GameArchive& archive) {
    std::string text = std::to_string(archive.notLoadedCount()) + " of " +
                       std::to_string(archive.classes().size()) +
                       " classes did not load; they are not in the list and are saved unchanged:";
    size_t listed = 0;
    for (const ArchiveClass& entry : archive.classes()) {
        if (entry.loaded())
            continue;
        if (listed == kMaxListedLines) {
            text += "\nand " + std::to_string(archive.notLoadedCount() - listed) + " more";
            break;
        }
        text += "\n" + utf8ToAnsi(entry.entryName) + " (" + entry.problem + ")";
        ++listed;
    }
    return text;
}

}  // namespace

TranslationSession::TranslationSession(WindowOperations& window, OutputFactory createOutput)
    : window_(window), createOutput_(std::move(createOutput)) {}

TranslationSession::~TranslationSession() = default;

void TranslationSession::open() {
    if (opened_ && !keepTranslationsAnswered())
        return;
    std::optional<std::string> path = window_.chooseOpenFile();
    if (!path)
        return;
    if (opened_)
        releaseClass();
    fileName_ = std::move(*path);
    OpenResult result = OpenResult::Failed;
    try {
        result = opensAsArchive(fileName_) ? openArchive() : openClass();
    } catch (...) {
        // Whatever went wrong, the open ends with the one message below.
    }
    if (result == OpenResult::Opened) {
        window_.setEditingEnabled(true);
        window_.setWindowTitle(title());
        opened_ = true;
        modified_ = false;
        window_.repaintList();
        if (archive_ && archive_->notLoadedCount() > 0)
            window_.showMessageBox(notLoadedText(*archive_), "Attention", MessageIcon::Warning);
        return;
    }
    classFile_.reset();
    archive_.reset();
    units_.clear();
    items_.clear();
    translatedCount_ = 0;
    opened_ = false;
    if (result == OpenResult::Failed)
        window_.showMessageBox("Error while open file", "Error", MessageIcon::Error);
}

TranslationSession::OpenResult TranslationSession::openClass() {
    classFile_ = load(fileName_);
    if (!classFile_)
        return OpenResult::Failed;
    items_.clear();
    collectStrings(*classFile_, items_);
    if (items_.empty()) {
        window_.showMessageBox("Where is no strings in file", "Attention",
                               MessageIcon::Information);
        return OpenResult::NoTexts;
    }
    units_.push_back({{}, 0, classFile_.get(), 0, items_.count()});
    loadTranslations();
    return OpenResult::Opened;
}

TranslationSession::OpenResult TranslationSession::openArchive() {
    std::string error;
    archive_ = GameArchive::open(fileName_, error);
    if (!archive_) {
        // As the class model reports a class it cannot read; the open's own message follows.
        showModelMessage(utf8ToAnsi(fileName_) + ": " + error);
        return OpenResult::Failed;
    }
    items_.clear();
    const std::vector<ArchiveClass>& classes = archive_->classes();
    for (size_t index = 0; index < classes.size(); ++index) {
        const ArchiveClass& entry = classes[index];
        if (!entry.classFile || entry.strings.empty())
            continue;
        units_.push_back(
            {entry.entryName, index, entry.classFile.get(), items_.count(), entry.strings.count()});
        for (size_t position = 0; position < entry.strings.count(); ++position)
            items_.add(entry.strings.text(position), entry.strings.record(position));
    }
    if (items_.empty()) {
        if (archive_->notLoadedCount() > 0)
            window_.showMessageBox(notLoadedText(*archive_), "Attention", MessageIcon::Warning);
        window_.showMessageBox("Where is no strings in file", "Attention",
                               MessageIcon::Information);
        return OpenResult::NoTexts;
    }
    loadTranslations();
    return OpenResult::Opened;
}

void TranslationSession::save() {
    if (!opened_)
        return;
    std::optional<std::vector<size_t>> refused = writeFile(fileName_);
    if (!refused)
        return;
    modified_ = !refused->empty();
    window_.repaintList();
    reportRefused(*refused);
}

void TranslationSession::saveAs() {
    if (!opened_)
        return;
    std::optional<std::string> path = window_.chooseSaveFile(fileKind());
    if (!path)
        return;
    std::optional<std::vector<size_t>> refused = writeFile(*path);
    if (!refused)
        return;
    fileName_ = std::move(*path);
    window_.setWindowTitle(title());
    window_.repaintList();
    modified_ = !refused->empty();
    reportRefused(*refused);
}

void TranslationSession::saveRussianText() {
    saveTranslations();
    modified_ = false;
}

void TranslationSession::exportPo() {
    if (!opened_)
        return;
    std::optional<std::string> path =
        window_.choosePoFile(PoDirection::Export, poFilePath(fileName_));
    if (!path)
        return;
    const std::vector<PoUnit> units = poUnits();
    PoExportSummary summary;
    PoCatalog catalog =
        buildPoCatalog(units, std::filesystem::path(fileName_).filename().string(), summary);
    writePoFile(*path, catalog);
    window_.showPoSummary(summaryLine(summary), utf8ToAnsi(summaryDetails(summary)));
}

void TranslationSession::importPo() {
    if (!opened_)
        return;
    std::optional<std::string> path =
        window_.choosePoFile(PoDirection::Import, poFilePath(fileName_));
    if (!path)
        return;
    PoCatalog catalog = readPoFile(*path);
    const std::vector<PoUnit> units = poUnits();
    PoImportSummary summary = importPoCatalog(catalog, units);
    if (archive_)
        copyTranslationsFromArchive();
    if (summary.imported > 0)
        modified_ = true;
    recountTranslated();
    window_.repaintList();
    window_.showPoSummary(summaryLine(summary), utf8ToAnsi(summaryDetails(summary)));
}

std::vector<PoUnit> TranslationSession::poUnits() {
    if (!archive_) {
        return {PoUnit{
            std::filesystem::path(fileName_).filename().string(), {}, classFile_.get(), &items_}};
    }
    // Each class of the archive with its own lines, keys prefixed by its entry.
    copyTranslationsToArchive();
    std::vector<PoUnit> units;
    for (const SessionUnit& unit : units_) {
        units.push_back(PoUnit{unit.entryName, unit.entryName + ":", unit.classFile,
                               &archive_->classes()[unit.archiveIndex].strings});
    }
    return units;
}

bool TranslationSession::closeClass() {
    if (!opened_)
        return true;
    if (!keepTranslationsAnswered())
        return false;
    releaseClass();
    return true;
}

bool TranslationSession::keepTranslationsAnswered() {
    if (!modified_)
        return true;
    switch (window_.askYesNoCancel("Save Russian Text?", "Save")) {
        case Answer::Cancel:
            return false;
        case Answer::Yes:
            saveTranslations();  // a failure leaves the class open
            return true;
        case Answer::No:
            return true;
    }
    return false;
}

void TranslationSession::releaseClass() {
    window_.setWindowTitle(kProgramTitle);
    opened_ = false;
    classFile_.reset();
    archive_.reset();
    units_.clear();
    window_.setEditingEnabled(false);
    items_.clear();
    translatedCount_ = 0;
}

void TranslationSession::applyTranslations(const std::vector<size_t>& applied,
                                           const std::vector<MovedLine>& moved) {
    for (size_t position : applied) {
        data& record = items_.record(position);
        if (record.translation.empty())
            continue;
        items_.setText(position, std::move(record.translation));
        record.translation.clear();
        --translatedCount_;
    }
    for (const MovedLine& line : moved)
        items_.record(line.position).cpIndex = line.cpIndex;
}

std::vector<SharedLine> TranslationSession::sharedLines() const {
    if (!opened_)
        return {};
    if (!archive_)
        return lexorin::sharedLines(*classFile_, items_);
    std::vector<SharedLine> lines;
    for (const SessionUnit& unit : units_) {
        StringList list;
        for (size_t position = 0; position < unit.count; ++position)
            list.add(items_.text(unit.first + position), items_.record(unit.first + position));
        for (SharedLine line : lexorin::sharedLines(*unit.classFile, list)) {
            line.position += unit.first;
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

void TranslationSession::saveTranslations() {
    if (!opened_)
        return;
    if (archive_) {
        copyTranslationsToArchive();
        writeArchiveSideFile(sideFilePath(fileName_), *archive_);
        return;
    }
    writeSideFile(sideFilePath(fileName_), items_);
}

void TranslationSession::loadTranslations() {
    if (archive_) {
        copyTranslationsToArchive();
        readArchiveSideFile(sideFilePath(fileName_), *archive_);
        copyTranslationsFromArchive();
    } else {
        readSideFile(sideFilePath(fileName_), items_);
    }
    recountTranslated();
}

void TranslationSession::copyTranslationsFromArchive() {
    for (const SessionUnit& unit : units_) {
        const StringList& list = archive_->classes()[unit.archiveIndex].strings;
        for (size_t position = 0; position < unit.count; ++position)
            items_.record(unit.first + position).translation = list.record(position).translation;
    }
}

void TranslationSession::copyTranslationsToArchive() {
    for (const SessionUnit& unit : units_) {
        StringList& list = archive_->classes()[unit.archiveIndex].strings;
        for (size_t position = 0; position < unit.count; ++position) {
            list.setText(position, items_.text(unit.first + position));
            list.record(position) = items_.record(unit.first + position);
        }
    }
}

const ClassFile* TranslationSession::classFile() const {
    return units_.empty() ? nullptr : units_.front().classFile;
}

const SessionUnit& TranslationSession::unitAt(size_t position) const {
    auto after = std::upper_bound(
        units_.begin(), units_.end(), position,
        [](size_t wanted, const SessionUnit& unit) { return wanted < unit.first; });
    return *std::prev(after);
}

void TranslationSession::recountTranslated() {
    translatedCount_ = 0;
    for (size_t position = 0; position < items_.count(); ++position) {
        if (!items_.record(position).translation.empty())
            ++translatedCount_;
    }
}

void TranslationSession::storeTranslation(size_t position, std::string text) {
    if (!opened_ || position >= items_.count())
        return;
    data& record = items_.record(position);
    if (text != record.translation)
        modified_ = true;
    translatedCount_ += !text.empty();
    translatedCount_ -= !record.translation.empty();
    record.translation = std::move(text);
}

const Utf8CpInfo* TranslationSession::originalEntry(size_t position) const {
    if (!opened_ || position >= items_.count() || units_.empty())
        return nullptr;
    const ClassFile* classFile = unitAt(position).classFile;
    return classFile ? classFile->pool().utf8At(items_.record(position).cpIndex) : nullptr;
}

size_t TranslationSession::applyToIdenticalTexts(size_t position) {
    if (!opened_ || position >= items_.count())
        return 0;
    const std::string translation = items_.record(position).translation;
    const Utf8CpInfo* entry = originalEntry(position);
    if (translation.empty() || !entry)
        return 0;
    const std::string_view original = entry->bytes();
    size_t given = 0;
    for (size_t line = 0; line < items_.count(); ++line) {
        data& record = items_.record(line);
        if (!record.translation.empty())
            continue;
        const Utf8CpInfo* other = originalEntry(line);
        if (other && other->bytes() == original) {
            record.translation = translation;
            ++given;
        }
    }
    if (given > 0) {
        modified_ = true;
        translatedCount_ += given;
        window_.repaintList();
    }
    return given;
}

std::u16string TranslationSession::originalText(size_t position) const {
    if (position >= items_.count())
        return {};
    if (const Utf8CpInfo* entry = originalEntry(position)) {
        // As the line's text is made: up to the first zero byte.
        const std::string_view bytes = entry->bytes();
        std::u16string text;
        if (decodeModifiedUtf8(bytes.substr(0, bytes.find('\0')), text) &&
            utf16ToAnsi(text) == items_.text(position))
            return text;
    }
    return ansiToUtf16(items_.text(position));
}

TranslationLength TranslationSession::measureTranslation(size_t position,
                                                         std::string_view translation) const {
    const std::string& original = items_.text(position);
    const Utf8CpInfo* entry = originalEntry(position);
    const size_t originalBytes =
        entry ? static_cast<size_t>(entry->length()) : encodeClassUtf8(original).size();
    return lexorin::measureTranslation(original, originalBytes, translation);
}

std::optional<std::vector<size_t>> TranslationSession::writeClass(const std::string& path) {
    TranslatedClassWrite result = writeTranslatedClass(*classFile_, items_, createOutput_(path));
    switch (result.status) {
        case TranslatedClassWrite::Status::NotWritable:
            return std::nullopt;  // the model has shown "No output stream was provided."
        case TranslatedClassWrite::Status::Failed:
            // The model may hold some translations already; the lines keep them all, so the
            // next save stores them again.
            window_.showMessageBox("Unable to write to " + utf8ToAnsi(path), "Error",
                                   MessageIcon::Error);
            return std::nullopt;
        case TranslatedClassWrite::Status::Written:
            break;
    }
    applyTranslations(result.applied, result.moved);
    return std::move(result.refused);
}

std::optional<std::vector<size_t>> TranslationSession::writeFile(const std::string& path) {
    return archive_ ? writeArchive(path) : writeClass(path);
}

std::optional<std::vector<size_t>> TranslationSession::writeArchive(const std::string& path) {
    SignatureHandling signature = SignatureHandling::Keep;
    if (signedFor(*archive_, path)) {
        switch (window_.askYesNoCancel(kSignatureQuestion, "Save")) {
            case Answer::Cancel:
                return std::nullopt;
            case Answer::Yes:
                signature = SignatureHandling::Drop;
                break;
            case Answer::No:
                break;
        }
    }
    copyTranslationsToArchive();
    ArchiveWrite result = writeGameArchive(*archive_, path, signature);
    if (result.status != ArchiveWrite::Status::Written) {
        // As for a class, the lines keep every translation for the next save.
        window_.showMessageBox(result.message, "Error", MessageIcon::Error);
        return std::nullopt;
    }
    std::vector<size_t> applied;
    std::vector<size_t> refused;
    std::vector<MovedLine> moved;
    for (const ClassWritten& written : result.classesWritten) {
        auto unit = std::ranges::find(units_, written.classIndex, &SessionUnit::archiveIndex);
        if (unit == units_.end())
            continue;
        for (size_t position : written.applied)
            applied.push_back(unit->first + position);
        for (size_t position : written.refused)
            refused.push_back(unit->first + position);
        for (const MovedLine& line : written.moved)
            moved.push_back({unit->first + line.position, line.cpIndex});
    }
    applyTranslations(applied, moved);
    if (!result.message.empty())  // the archive is saved, its .jad is not
        window_.showMessageBox(result.message, "Error", MessageIcon::Error);
    return refused;
}

void TranslationSession::reportRefused(const std::vector<size_t>& refused) {
    if (refused.empty())
        return;
    std::string text =
        "These translations are too long for a class file and were not saved, lines: ";
    for (size_t i = 0; i < refused.size() && i < kMaxListedLines; ++i) {
        if (i > 0)
            text += ", ";
        text += std::to_string(refused[i] + 1);
        if (archive_)
            text += " (" + utf8ToAnsi(unitAt(refused[i]).entryName) + ")";
    }
    if (refused.size() > kMaxListedLines) {
        text += " and " + std::to_string(refused.size() - kMaxListedLines) + " more";
    }
    text += ". Shorten them and save again.";
    window_.showMessageBox(text, "Error", MessageIcon::Error);
}

std::string TranslationSession::title() const {
    return "[" + utf8ToAnsi(fileName_) + "] - " + kProgramTitle;
}

}  // namespace lexorin
