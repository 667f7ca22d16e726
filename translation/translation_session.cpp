#include "translation/translation_session.h"

#include <algorithm>
#include <utility>

#include "archive/game_archive.h"
#include "archive/jad_file.h"
#include "classfile/class_file.h"
#include "classfile/cp_info.h"
#include "exchange/po_exchange.h"
#include "platform/output_file.h"
#include "text/line_breaks.h"
#include "text/line_text.h"
#include "text/side_file.h"
#include "text/translatable_strings.h"
#include "text/translated_class.h"
#include "translation/memory_link.h"

namespace lexorin {

namespace {

constexpr const char* kProgramTitle = "Lexorin";
// More line numbers than this make a message box taller than the screen.
constexpr size_t kMaxListedLines = 20;

constexpr const char* kSignatureQuestion =
    "This archive is signed. Translated classes break its signature, and phones refuse a game "
    "whose signature fails. Remove the signature?";

// "1 translation", "2 translations".
std::string translationsText(size_t count) {
    return std::to_string(count) + (count == 1 ? " translation" : " translations");
}

// One message for the class entries that did not load, with the model's reason for each.
// None when every class loaded.
std::string notLoadedText(const TranslationFile& file) {
    const std::vector<TranslationFile::NotLoaded> entries = file.notLoaded();
    if (entries.empty())
        return {};
    std::string text = std::to_string(entries.size()) + " of " + std::to_string(file.classCount()) +
                       " classes did not load; they are not in the list and are saved unchanged:";
    for (size_t listed = 0; listed < entries.size(); ++listed) {
        if (listed == kMaxListedLines) {
            text += "\nand " + std::to_string(entries.size() - listed) + " more";
            break;
        }
        text += "\n" + entries[listed].entryName + " (" + entries[listed].problem + ")";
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
    if (isJadPath(*path)) {
        // A game is opened by its .jad as by the archive the .jad describes, found beside it.
        std::string looked;
        const std::filesystem::path archive = findJadArchive(*path, looked);
        if (archive.empty()) {
            window_.showMessageBox("No archive found for " +
                                       std::filesystem::path(*path).filename().string() + ": " +
                                       looked + ".",
                                   "Error", MessageIcon::Error);
            return;
        }
        path = archive.string();
    }
    if (opened_)
        releaseClass();
    fileName_ = std::move(*path);
    std::string error;
    bool noTexts = false;
    try {
        file_ = TranslationFile::open(fileName_, error);
        noTexts = file_ && file_->lines().empty();
        if (file_ && !noTexts)
            loadTranslations();
    } catch (...) {
        // Whatever went wrong, the open ends with the one message below.
        file_.reset();
    }
    if (!file_ || noTexts) {
        if (!file_) {
            // As the class model reports a class it cannot read; the open's own message follows.
            if (!error.empty())
                showModelMessage(fileName_ + ": " + error);
            window_.showMessageBox("Error while open file", "Error", MessageIcon::Error);
        } else {
            const std::string notLoaded = notLoadedText(*file_);
            if (!notLoaded.empty())
                window_.showMessageBox(notLoaded, "Attention", MessageIcon::Warning);
            window_.showMessageBox("Where is no strings in file", "Attention",
                                   MessageIcon::Information);
        }
        file_.reset();
        translatedCount_ = 0;
        opened_ = false;
        return;
    }
    window_.setEditingEnabled(true);
    window_.setWindowTitle(title());
    opened_ = true;
    history_.clear();
    encodingChanged_ = false;
    closedModified_ = false;
    window_.repaintList();
    if (sideFileEncoding_ == SideFileEncoding::Utf8)
        window_.showStatus(std::filesystem::path(sideFilePath(fileName_)).filename().string() +
                           " was read as UTF-8; saving it writes Windows-1251");
    const std::string notLoaded = notLoadedText(*file_);
    if (!notLoaded.empty())
        window_.showMessageBox(notLoaded, "Attention", MessageIcon::Warning);
}

void TranslationSession::save() {
    if (opened_)
        saveTo(fileName_);
}

void TranslationSession::saveAs() {
    if (!opened_)
        return;
    std::optional<std::string> path = window_.chooseSaveFile(fileKind());
    if (path)
        saveTo(*path);
}

void TranslationSession::saveTo(const std::string& path) {
    std::optional<FileWrite> written = writeFile(path);
    if (!written)
        return;
    const std::vector<size_t>& refused = written->refused;
    if (path != fileName_) {
        fileName_ = path;
        window_.setWindowTitle(title());
    }
    window_.repaintList();
    // The side file beside the written file remembers what it now holds.
    file_->writeSideFile(sideFilePath(fileName_));
    rememberSaved(*file_, fileName_, window_);
    history_.markSaved();
    encodingChanged_ = false;
    const auto refusedTranslations = static_cast<size_t>(std::ranges::count_if(
        refused, [&](size_t line) { return !items().record(line).translation.empty(); }));
    std::string status = "Saved " + std::filesystem::path(fileName_).filename().string() + ": " +
                         translationsText(translatedCount_ - refusedTranslations);
    if (!refused.empty())
        status += ", " + std::to_string(refused.size()) + " refused";
    window_.showStatus(status);
    reportRefused(refused, written->resourceRefusals);
}

void TranslationSession::saveRussianText() {
    saveTranslations();
    closedModified_ = false;
    if (!opened_)
        return;
    rememberSaved(*file_, fileName_, window_);
    history_.markSaved();
    encodingChanged_ = false;
    window_.showStatus("Saved " +
                       std::filesystem::path(sideFilePath(fileName_)).filename().string() + ": " +
                       translationsText(translatedCount_));
}

void TranslationSession::exportPo() {
    if (!opened_)
        return;
    std::optional<std::string> path =
        window_.choosePoFile(PoDirection::Export, poFilePath(fileName_));
    if (!path)
        return;
    const std::string name = std::filesystem::path(fileName_).filename().string();
    const std::vector<PoUnit> units = file_->poUnits(name);
    PoExportSummary summary;
    PoCatalog catalog = buildPoCatalog(units, name, summary);
    writePoFile(*path, catalog);
    window_.showPoSummary(summaryLine(summary), summaryDetails(summary));
}

void TranslationSession::importPo() {
    if (!opened_)
        return;
    std::optional<std::string> path =
        window_.choosePoFile(PoDirection::Import, poFilePath(fileName_));
    if (!path)
        return;
    PoCatalog catalog = readPoFile(*path);
    const std::vector<PoUnit> units =
        file_->poUnits(std::filesystem::path(fileName_).filename().string());
    // The import writes into the lines; what it changed becomes one step to undo.
    const FileLines& lines = items();
    std::vector<std::string> before(lines.count());
    for (size_t position = 0; position < lines.count(); ++position)
        before[position] = lines.record(position).translation;
    PoImportSummary summary = importPoCatalog(catalog, units);
    TranslationStep step;
    for (size_t position = 0; position < lines.count(); ++position) {
        if (lines.record(position).translation != before[position])
            step.push_back(
                {position, std::move(before[position]), lines.record(position).translation});
    }
    history_.record(std::move(step));
    file_->checks().forget();
    recountTranslated();
    window_.repaintList();
    window_.showPoSummary(summaryLine(summary), summaryDetails(summary));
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
    if (!modified())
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
    closedModified_ = modified();
    opened_ = false;
    file_.reset();
    history_.clear();
    encodingChanged_ = false;
    signatureChoice_.reset();
    window_.setEditingEnabled(false);
    translatedCount_ = 0;
}

std::vector<SharedLine> TranslationSession::sharedLines() const {
    if (!opened_)
        return {};
    std::vector<SharedLine> lines;
    for (const TranslationUnit& unit : file_->units()) {
        if (!unit.classFile())
            continue;  // a resource's texts are nothing else
        for (SharedLine line : lexorin::sharedLines(*unit.classFile(), *unit.lines)) {
            line.position += unit.first;
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

void TranslationSession::saveTranslations() {
    if (!opened_)
        return;
    file_->writeSideFile(sideFilePath(fileName_));
}

void TranslationSession::loadTranslations() {
    sideFileEncoding_ = file_->readSideFile(sideFilePath(fileName_));
    recountTranslated();
}

const ClassFile* TranslationSession::classFile() const {
    for (const TranslationUnit& unit : units()) {
        if (unit.classFile())
            return unit.classFile();
    }
    return nullptr;
}

void TranslationSession::recountTranslated() {
    translatedCount_ = 0;
    const FileLines& lines = items();
    for (size_t position = 0; position < lines.count(); ++position) {
        if (!lines.record(position).translation.empty())
            ++translatedCount_;
    }
}

void TranslationSession::storeTranslation(size_t position, std::string text) {
    if (!opened_ || position >= items().count())
        return;
    const std::string& translation = items().record(position).translation;
    if (text == translation)
        return;
    history_.record({{position, translation, text}});
    setTranslation(position, std::move(text));
}

void TranslationSession::setTranslation(size_t position, std::string text) {
    data& record = file_->lines().record(position);
    translatedCount_ += !text.empty();
    translatedCount_ -= !record.translation.empty();
    record.translation = std::move(text);
    file_->checks().lineChanged(position);
}

TranslationSession::Replaced TranslationSession::replaceInTranslations(
    const std::vector<size_t>& positions, std::string_view find, std::string_view replacement,
    ReplaceOptions options) {
    Replaced replaced;
    if (!opened_ || find.empty())
        return replaced;
    TranslationStep step;
    for (size_t position : positions) {
        if (position >= items().count())
            continue;
        std::string text = items().record(position).translation;
        const size_t count = replaceInLineText(text, find, replacement, options);
        if (count == 0)
            continue;
        replaced.occurrences += count;
        ++replaced.lines;
        step.push_back({position, items().record(position).translation, text});
        setTranslation(position, std::move(text));
    }
    if (!step.empty()) {
        history_.record(std::move(step));
        window_.repaintList();
    }
    return replaced;
}

std::vector<size_t> TranslationSession::undo() {
    if (!opened_)
        return {};
    const TranslationStep* step = history_.undo();
    return step ? applyStep(*step, false) : std::vector<size_t>{};
}

std::vector<size_t> TranslationSession::redo() {
    if (!opened_)
        return {};
    const TranslationStep* step = history_.redo();
    return step ? applyStep(*step, true) : std::vector<size_t>{};
}

std::vector<size_t> TranslationSession::applyStep(const TranslationStep& step, bool forward) {
    std::vector<size_t> changed;
    changed.reserve(step.size());
    // Backwards in reverse order, so that a step changing one line twice ends where it began.
    for (size_t i = 0; i < step.size(); ++i) {
        const TranslationChange& change = step[forward ? i : step.size() - 1 - i];
        if (change.position >= items().count())
            continue;
        setTranslation(change.position, forward ? change.after : change.before);
        changed.push_back(change.position);
    }
    std::ranges::sort(changed);
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    window_.repaintList();
    return changed;
}

const Utf8CpInfo* TranslationSession::originalEntry(size_t position) const {
    if (!opened_ || position >= items().count())
        return nullptr;
    const ClassFile* classFile = unitAt(position).classFile();
    return classFile ? classFile->pool().utf8At(items().record(position).cpIndex) : nullptr;
}

size_t TranslationSession::applyToIdenticalTexts(size_t position) {
    if (!opened_ || position >= items().count())
        return 0;
    FileLines& lines = file_->lines();
    const std::string translation = lines.record(position).translation;
    if (translation.empty() || !holdsOriginalText(position))
        return 0;
    const std::string& original = lines.text(position);
    TranslationStep step;
    for (size_t line = 0; line < lines.count(); ++line) {
        if (!lines.record(line).translation.empty())
            continue;
        // A line's text is its original as the class holds it, so equal texts are equal bytes.
        if (lines.text(line) == original && holdsOriginalText(line)) {
            step.push_back({line, {}, translation});
            setTranslation(line, translation);
        }
    }
    const size_t given = step.size();
    if (given > 0) {
        history_.record(std::move(step));
        window_.repaintList();
    }
    return given;
}

const std::vector<CheckFinding>& TranslationSession::findings(size_t position) const {
    if (!opened_ || position >= items().count())
        return noFindings_;
    return file_->checks().of(position);
}

std::vector<CheckFinding> TranslationSession::checkTranslation(size_t position,
                                                               std::string_view translation) const {
    if (!opened_ || position >= items().count())
        return {};
    return file_->checks().check(position, translation);
}

size_t TranslationSession::checkTranslations() {
    if (!opened_)
        return 0;
    size_t findingCount = 0;
    size_t failedLines = 0;
    std::optional<size_t> first;
    for (size_t position = 0; position < items().count(); ++position) {
        const size_t count = findings(position).size();
        if (count == 0)
            continue;
        findingCount += count;
        ++failedLines;
        if (!first)
            first = position;
    }
    if (!first) {
        window_.showStatus("Check Translations: no findings in " +
                           std::to_string(translatedCount_) + " translated lines");
        return 0;
    }
    // Selecting a line clears what the status bar says, so the count comes after.
    window_.selectLine(*first);
    window_.showStatus("Check Translations: " + std::to_string(findingCount) +
                       (findingCount == 1 ? " finding in " : " findings in ") +
                       std::to_string(failedLines) + " of " + std::to_string(translatedCount_) +
                       " translated lines");
    return findingCount;
}

MemoryFill TranslationSession::fillFromMemory(const TranslationMemory& memory, int minScore,
                                              const std::vector<size_t>& positions) {
    if (!opened_)
        return {};
    MemoryFill fill = planMemoryFill(*file_, fileName_, memory, minScore, positions);
    TranslationStep step;
    for (const auto& [position, text] : fill.fills) {
        step.push_back({position, items().record(position).translation, text});
        setTranslation(position, text);
        markFilledForReview(*file_, position);
    }
    if (!step.empty()) {
        history_.record(std::move(step));
        window_.repaintList();
    }
    return fill;
}

std::u16string TranslationSession::originalText(size_t position) const {
    if (position >= items().count())
        return {};
    return utf16FromLineText(items().text(position));
}

TranslationLength TranslationSession::measureTranslation(size_t position,
                                                         std::string_view translation) const {
    const std::string& original = items().text(position);
    // Measured as a save will store it.
    return lexorin::measureTranslation(original, withLineBreaksOf(translation, original));
}

bool TranslationSession::holdsOriginalText(size_t position) const {
    return unitAt(position).holdsOriginalText(position - unitAt(position).first);
}

std::optional<FileWrite> TranslationSession::writeFile(const std::string& path) {
    SignatureHandling signature = signatureChoice_.value_or(SignatureHandling::Keep);
    const bool asked = !signatureChoice_ && file_->signedFor(path);
    if (asked) {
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
    FileWrite result = file_->write(path, signature, createOutput_);
    switch (result.status) {
        case FileWrite::Status::NotWritable:
            return std::nullopt;  // the model has shown "No output stream was provided."
        case FileWrite::Status::Failed:
            // The model may hold some translations already; the lines keep them all, so the
            // next save stores them again.
            window_.showMessageBox(
                result.message.empty() ? "Unable to write to " + path : result.message, "Error",
                MessageIcon::Error);
            return std::nullopt;
        case FileWrite::Status::Written:
            break;
    }
    // A signature left out stays out at the next save; one kept is asked about again.
    if (asked && signature == SignatureHandling::Drop)
        signatureChoice_ = signature;
    file_->noteWritten(result.applied);
    if (!result.message.empty())  // the archive is saved, its .jad is not
        window_.showMessageBox(result.message, "Error", MessageIcon::Error);
    return result;
}

void TranslationSession::reportRefused(std::vector<size_t> refused,
                                       const std::vector<ResourceRefusal>& resourceRefusals) {
    if (!resourceRefusals.empty()) {
        std::string text = "These translations could not be written into their resources:";
        for (size_t i = 0; i < resourceRefusals.size() && i < kMaxListedLines; ++i) {
            const ResourceRefusal& refusal = resourceRefusals[i];
            text += "\n" + unitAt(refusal.position).entryName + ": " + refusal.reason;
        }
        if (resourceRefusals.size() > kMaxListedLines)
            text += "\nand " + std::to_string(resourceRefusals.size() - kMaxListedLines) + " more";
        window_.showMessageBox(text, "Error", MessageIcon::Error);
        std::erase_if(refused, [&](size_t position) {
            return unitAt(position).kind() == UnitKind::Resource;
        });
    }
    if (refused.empty())
        return;
    std::string text =
        "These translations are too long for a class file and were not saved, lines: ";
    for (size_t i = 0; i < refused.size() && i < kMaxListedLines; ++i) {
        if (i > 0)
            text += ", ";
        text += std::to_string(refused[i] + 1);
        const std::string& entryName = unitAt(refused[i]).entryName;
        if (!entryName.empty())
            text += " (" + entryName + ")";
    }
    if (refused.size() > kMaxListedLines) {
        text += " and " + std::to_string(refused.size() - kMaxListedLines) + " more";
    }
    text += ". Shorten them and save again.";
    window_.showMessageBox(text, "Error", MessageIcon::Error);
}

bool TranslationSession::canWriteAsUtf8(size_t position) const {
    return opened_ && position < items().count() && unitAt(position).canWriteAsUtf8();
}

bool TranslationSession::writesAsUtf8(size_t position) const {
    return canWriteAsUtf8(position) && unitAt(position).writesAsUtf8();
}

void TranslationSession::setWritesAsUtf8(size_t position, bool utf8) {
    if (!canWriteAsUtf8(position) || writesAsUtf8(position) == utf8)
        return;
    file_->unitAt(position).setWritesAsUtf8(utf8);
    encodingChanged_ = true;
}

std::string TranslationSession::title() const {
    return "[" + fileName_ + "] - " + kProgramTitle;
}

}  // namespace lexorin
