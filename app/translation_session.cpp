/*
 * Runs the life of one open class: loading it, collecting its strings into items_, taking
 * translations from the user, the side file or a PO file, and writing them back into the class.
 * Most commands do nothing unless opened_ is set, and open() sets it only after the model and the
 * lines are both in place. modified_ decides whether closing asks first, and translatedCount_ has
 * to follow each change of a translation. A saved translation becomes its line's original text, so
 * the line counts as untranslated again.
 */
#include "app/translation_session.h"

#include <utility>

#include "app/po_exchange.h"
#include "app/side_file.h"
#include "app/translatable_strings.h"
#include "app/translated_class.h"
#include "classfile/class_file.h"
#include "classfile/cp_info.h"
#include "platform/ansi_code_page.h"

namespace lexorin {

namespace {

constexpr const char* kProgramTitle = "Lexorin";
// More line numbers than this make a message box taller than the screen.
constexpr size_t kMaxListedLines = 20;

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
    // The old class goes only after a path has been chosen, so cancelling the dialog leaves it
    // open and untouched.
    if (opened_)
        releaseClass();
    fileName_ = std::move(*path);
    try {
        classFile_ = load(fileName_);
        if (classFile_) {
            items_.clear();
            collectStrings(*classFile_, items_);
            if (items_.empty()) {
                window_.showMessageBox("Where is no strings in file", "Attention",
                                       MessageIcon::Information);
                // opened_ is already false here, either from releaseClass() or because nothing was
                // open, so dropping the model is enough.
                classFile_.reset();
                return;
            }
            // Has to follow collectStrings(): the side file is read by position, for as many lines
            // as items_ holds. It also needs the new fileName_, from which the side file's path is
            // made.
            loadTranslations();
            window_.setEditingEnabled(true);
            window_.setWindowTitle(title());
            opened_ = true;
            modified_ = false;
            // Comes after opened_ is set, because the list shows no lines while the session is not
            // open.
            window_.repaintList();
            return;
        }
    } catch (...) {
        // Whatever went wrong, the open ends with the one message below.
    }
    // Reached both by an exception and by load() giving no class; the session ends up closed with
    // no lines either way.
    classFile_.reset();
    items_.clear();
    translatedCount_ = 0;
    opened_ = false;
    window_.showMessageBox("Error while open file", "Error", MessageIcon::Error);
}

void TranslationSession::save() {
    if (!opened_)
        return;
    std::optional<std::vector<size_t>> refused = writeClass(fileName_);
    if (!refused)
        return;
    // Refused translations are still only in the lines, so the class stays modified until they are
    // shortened and saved; with none refused there is nothing left to keep.
    modified_ = !refused->empty();
    window_.repaintList();
    reportRefused(*refused);
}

void TranslationSession::saveAs() {
    if (!opened_)
        return;
    std::optional<std::string> path = window_.chooseSaveFile();
    if (!path)
        return;
    std::optional<std::vector<size_t>> refused = writeClass(*path);
    if (!refused)
        return;
    // The session moves to the new path only after the write succeeded. From here on the title,
    // the next save and the side file's path follow the new name.
    fileName_ = std::move(*path);
    window_.setWindowTitle(title());
    window_.repaintList();
    modified_ = !refused->empty();
    reportRefused(*refused);
}

void TranslationSession::saveRussianText() {
    saveTranslations();
    // Not reached when writing the side file throws, so the changes still count as unsaved then.
    modified_ = false;
}

void TranslationSession::exportPo() {
    if (!opened_)
        return;
    std::optional<std::string> path =
        window_.choosePoFile(PoDirection::Export, poFilePath(fileName_));
    if (!path)
        return;
    const PoUnit unit = classUnit();
    PoExportSummary summary;
    PoCatalog catalog = buildPoCatalog({&unit, 1}, unit.name, summary);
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
    const PoUnit unit = classUnit();
    PoImportSummary summary = importPoCatalog(catalog, {&unit, 1});
    if (summary.imported > 0)
        modified_ = true;
    // The unit points straight at items_, so an import goes round the counting in
    // storeTranslation(); the count is taken afresh from the lines.
    recountTranslated();
    window_.repaintList();
    window_.showPoSummary(summaryLine(summary), utf8ToAnsi(summaryDetails(summary)));
}

PoUnit TranslationSession::classUnit() {
    // The unit carries pointers to the session's model and lines, so it must not be used after the
    // class is released.
    return PoUnit{
        std::filesystem::path(fileName_).filename().string(), {}, classFile_.get(), &items_};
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
    // True means the caller may go on and release the class: nothing had changed, the side file
    // was written, or the user chose to drop the changes.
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

// fileName_ and modified_ keep their old values. That is harmless to the prompts, since open() and
// closeClass() test opened_ before they look at modified_.
void TranslationSession::releaseClass() {
    window_.setWindowTitle(kProgramTitle);
    opened_ = false;
    classFile_.reset();
    window_.setEditingEnabled(false);
    items_.clear();
    translatedCount_ = 0;
}

void TranslationSession::applyTranslations(const std::vector<size_t>& applied,
                                           const std::vector<MovedLine>& moved) {
    for (size_t position : applied) {
        data& record = items_.record(position);
        // An empty translation was never counted, so lowering translatedCount_ for it would make
        // the count wrong.
        if (record.translation.empty())
            continue;
        items_.setText(position, std::move(record.translation));
        // A moved-from string has no guaranteed content, and emptiness is what marks a line as
        // untranslated, so it is cleared explicitly.
        record.translation.clear();
        --translatedCount_;
    }
    // These lines' translations went into entries of their own; without the new index a later save
    // would look up the old entry.
    for (const MovedLine& line : moved)
        items_.record(line.position).cpIndex = line.cpIndex;
}

std::vector<SharedLine> TranslationSession::sharedLines() const {
    if (!opened_ || !classFile_)
        return {};
    return lexorin::sharedLines(*classFile_, items_);
}

void TranslationSession::saveTranslations() {
    if (!opened_)
        return;
    writeSideFile(sideFilePath(fileName_), items_);
}

void TranslationSession::loadTranslations() {
    readSideFile(sideFilePath(fileName_), items_);
    recountTranslated();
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
    // Adds one for a new text and takes one off for an old one: empty to "a" gives +1, "a" to "b"
    // gives 0, "a" to empty gives -1. Both tests must run before the move below replaces the old
    // translation.
    translatedCount_ += !text.empty();
    translatedCount_ -= !record.translation.empty();
    record.translation = std::move(text);
}

size_t TranslationSession::applyToIdenticalTexts(size_t position) {
    if (!opened_ || position >= items_.count() || !classFile_)
        return 0;
    const std::string translation = items_.record(position).translation;
    const Utf8CpInfo* entry = classFile_->pool().utf8At(items_.record(position).cpIndex);
    if (translation.empty() || !entry)
        return 0;
    // Compares the bytes of the pool entries, not the lines' ANSI texts, so originals that differ
    // only in characters the code page cannot show are not taken for the same text.
    const std::string_view original = entry->bytes();
    size_t given = 0;
    for (size_t line = 0; line < items_.count(); ++line) {
        data& record = items_.record(line);
        // Existing translations are kept. This also passes over the line at position itself, so
        // the result counts only the other lines filled.
        if (!record.translation.empty())
            continue;
        const Utf8CpInfo* other = classFile_->pool().utf8At(record.cpIndex);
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
    const Utf8CpInfo* entry =
        classFile_ ? classFile_->pool().utf8At(items_.record(position).cpIndex) : nullptr;
    if (entry) {
        // As the line's text is made: up to the first zero byte.
        const std::string_view bytes = entry->bytes();
        std::u16string text;
        // The class's own bytes can hold characters that the ANSI text has lost, so they are
        // preferred. They are used only if converting them gives exactly the line's text;
        // otherwise the ANSI text is converted instead. With no zero byte, find() gives npos and
        // substr() takes everything.
        if (decodeModifiedUtf8(bytes.substr(0, bytes.find('\0')), text) &&
            utf16ToAnsi(text) == items_.text(position))
            return text;
    }
    return ansiToUtf16(items_.text(position));
}

TranslationLength TranslationSession::measureTranslation(size_t position,
                                                         std::string_view translation) const {
    // The position must be one of the list's lines; unlike in originalText(), it is not checked
    // here.
    const std::string& original = items_.text(position);
    const Utf8CpInfo* entry =
        classFile_ ? classFile_->pool().utf8At(items_.record(position).cpIndex) : nullptr;
    // Without a pool entry, the length is worked out by encoding the line's text as a class would
    // hold it.
    const size_t originalBytes =
        entry ? static_cast<size_t>(entry->length()) : encodeClassUtf8(original).size();
    return lexorin::measureTranslation(original, originalBytes, translation);
}

std::optional<std::vector<size_t>> TranslationSession::writeClass(const std::string& path) {
    // Callers check opened_ first, as the model is dereferenced here. An empty optional means
    // nothing was written and the user has been told; an empty vector means every translation went
    // in.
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

void TranslationSession::reportRefused(const std::vector<size_t>& refused) {
    if (refused.empty())
        return;
    std::string text =
        "These translations are too long for a class file and were not saved, lines: ";
    for (size_t i = 0; i < refused.size() && i < kMaxListedLines; ++i) {
        if (i > 0)
            text += ", ";
        text += std::to_string(refused[i] + 1);
    }
    // With 25 refused lines, the first 20 are listed and " and 5 more" follows.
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
