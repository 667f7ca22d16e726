/*
 * Opens one game file, lets its lines be edited, undone and checked, and saves it together with
 * its side file, telling the window how each of these ended. An open fills file_ and reads the
 * side file. Single edits pass through setLineState, which keeps the two running counts and the
 * checks in step with the lines, while a PO import and a migration write many lines at once and
 * recount afterwards. Edits to lines also go to history_ as steps, and undo and redo replay these
 * through setLineState. A choice of encoding is no step, so encodingChanged_ remembers it until a
 * save.
 */
#include "translation/translation_session.h"

#include <algorithm>
#include <utility>

#include "archive/game_archive.h"
#include "archive/jad_file.h"
#include "classfile/class_file.h"
#include "classfile/cp_info.h"
#include "exchange/po_exchange.h"
#include "platform/error.h"
#include "platform/output_file.h"
#include "text/line_breaks.h"
#include "text/line_text.h"
#include "text/side_file.h"
#include "text/translatable_strings.h"
#include "text/translated_class.h"
#include "translation/memory_link.h"
#include "translation/review_state.h"
#include "translation/safe_save.h"

namespace lexorin {

namespace {

constexpr const char* kProgramTitle = "Lexorin";
// More line numbers than this make a message box taller than the screen.
constexpr size_t kMaxListedLines = 20;

// "Saved game.jar: 42 translations".
Problem savedText(const std::string& path, size_t count) {
    // Only the last part of the path is shown: /games/game.jar reads game.jar.
    return Problem(ProblemId::Saved, {std::filesystem::path(path).filename().string()})
        .counting(static_cast<long long>(count));
}

// Ends a list that was cut at kMaxListedLines with the number of items left out.
Problem andMore(size_t count) {
    return Problem(ProblemId::AndMore).counting(static_cast<long long>(count));
}

// One message for the class entries that did not load, with the model's reason for each.
// None when every class loaded.
std::optional<Problem> notLoadedText(const TranslationFile& file) {
    const std::vector<TranslationFile::NotLoaded> entries = file.notLoaded();
    if (entries.empty())
        return std::nullopt;
    // The heading gives both numbers, those that failed and all classes, such as 3 of 40.
    Problem text(ProblemId::ClassesNotLoaded,
                 {std::to_string(entries.size()), std::to_string(file.classCount())});
    for (size_t listed = 0; listed < entries.size(); ++listed) {
        // With 25 entries the loop names those at 0 to 19, then adds one closing detail for the 5
        // left. With exactly 20 it ends by itself and no such detail appears.
        if (listed == kMaxListedLines) {
            text.detail(andMore(entries.size() - listed));
            break;
        }
        text.detail(Problem(ProblemId::EntryWithReason, {entries[listed].entryName})
                        .with(entries[listed].problem));
    }
    return text;
}

}  // namespace

TranslationSession::TranslationSession(WindowOperations& window, OutputFactory createOutput)
    : window_(window), createOutput_(std::move(createOutput)) {}

// Defaulted here because file_ owns a TranslationFile, and deleting it needs the full type, which
// this source includes.
TranslationSession::~TranslationSession() = default;

// The unsaved translations are asked about first, then the path. Until the path is settled, with
// the archive behind a .jad found, the class open before stays as it was, so leaving at either
// dialog loses nothing. Once releaseClass has run there is no way back: an open that fails after
// it leaves no class open.
void TranslationSession::open() {
    if (opened_ && !keepTranslationsAnswered())
        return;
    std::optional<std::string> path = window_.chooseOpenFile();
    if (!path)
        return;
    if (isJadPath(*path)) {
        // A game is opened by its .jad as by the archive the .jad describes, found beside it.
        Problem looked;
        const std::filesystem::path archive = findJadArchive(*path, looked);
        if (archive.empty()) {
            window_.showMessageBox(Problem(ProblemId::NoArchiveForJad,
                                           {std::filesystem::path(*path).filename().string()})
                                       .with(std::move(looked)),
                                   Problem(ProblemId::Error), MessageIcon::Error);
            return;
        }
        path = archive.string();
    }
    // Must come before file_ and fileName_ are replaced: it resets the history and the signature
    // answer, which belong to the old file.
    if (opened_)
        releaseClass();
    fileName_ = std::move(*path);
    // Declared outside the try because the messages below tell three outcomes apart: no file with
    // a reason, no file without one, and a file that opened but holds no texts.
    std::optional<Problem> error;
    bool noTexts = false;
    try {
        file_ = TranslationFile::open(fileName_, error);
        // The glossary outlives the files, so each newly opened file is given the current one;
        // setGlossary reaches only the file open at that moment.
        if (file_)
            file_->checks().setGlossary(glossary_);
        // No texts is not a failure: the file did open, its side file is just not read, and the
        // user gets an information message instead of an error.
        noTexts = file_ && file_->lines().empty();
        if (file_ && !noTexts)
            loadTranslations();
    } catch (...) {
        // Whatever went wrong, the open ends with the one message below.
        file_.reset();
    }
    // The previous class is already released here, so both cases set the session back to nothing
    // open instead of returning to it.
    if (!file_ || noTexts) {
        if (!file_) {
            // As the class model reports a class it cannot read; the open's own message follows.
            if (error)
                showModelMessage(Problem(ProblemId::InFile, {fileName_}).with(std::move(*error)));
            window_.showMessageBox(Problem(ProblemId::ErrorWhileOpen), Problem(ProblemId::Error),
                                   MessageIcon::Error);
        } else {
            // Classes that did not load are named first, since they can be the reason why no text
            // was found.
            if (const std::optional<Problem> notLoaded = notLoadedText(*file_))
                window_.showMessageBox(*notLoaded, Problem(ProblemId::Attention),
                                       MessageIcon::Warning);
            window_.showMessageBox(Problem(ProblemId::NoStrings), Problem(ProblemId::Attention),
                                   MessageIcon::Information);
        }
        file_.reset();
        translatedCount_ = 0;
        reviewCount_ = 0;
        opened_ = false;
        return;
    }
    window_.setEditingEnabled(true);
    window_.setWindowTitle(title());
    // Set only after the file and its side file were read; the editing methods test it before they
    // touch file_.
    opened_ = true;
    midletNameWarned_ = false;
    rememberDisk();
    // This also makes the translations just read from the side file the saved state, so a fresh
    // open starts with nothing to undo.
    history_.clear();
    encodingChanged_ = false;
    closedModified_ = false;
    window_.repaintList();
    if (sideFileEncoding_ == SideFileEncoding::Utf8)
        window_.showStatus(
            Problem(ProblemId::ReadAsUtf8,
                    {std::filesystem::path(sideFilePath(fileName_)).filename().string()}));
    // Some classes can fail while others load; the file stays open with the lines of those that
    // did.
    if (const std::optional<Problem> notLoaded = notLoadedText(*file_))
        window_.showMessageBox(*notLoaded, Problem(ProblemId::Attention), MessageIcon::Warning);
    for (const Problem& note : file_->openNotes())
        window_.showMessageBox(note, Problem(ProblemId::Attention), MessageIcon::Warning);
    // Nothing is saved over a side file that is not one; the translator moves it aside.
    if (sideFileProblem_ != 0)
        window_.showMessageBox(unusableSideFileMessage(sideFilePath(fileName_), sideFileProblem_),
                               Problem(ProblemId::Attention), MessageIcon::Warning);
}

void TranslationSession::save() {
    if (opened_ && checkDisk(true))
        saveTo(fileName_);
}

void TranslationSession::saveAs() {
    if (!opened_)
        return;
    std::optional<std::string> path = window_.chooseSaveFile(fileKind());
    if (path)
        saveTo(*path);
}

// The order of the steps matters. When writeFile gives no result, the file name, the memory and
// the history stay as they were. After a write the new path is taken over first, because the
// title, the memory and the messages use fileName_, and the history is marked saved only once the
// side file is known to be written.
void TranslationSession::saveTo(const std::string& path) {
    // Only a placeholder or unwritable finding on a translated line stops a save, and it does so
    // before anything is written. Other findings are merely counted in the status text further
    // down.
    if (refusesBrokenSaves_) {
        if (const std::optional<size_t> broken = firstLineBreakingTheGame()) {
            const TranslationUnit& unit = unitAt(*broken);
            // There is such a finding to dereference because firstLineBreakingTheGame looks for
            // the same two checks; the two conditions must be changed together. findings returns a
            // reference, so the finding found here is not part of a temporary.
            const CheckFinding& finding =
                *std::ranges::find_if(findings(*broken), [](const CheckFinding& candidate) {
                    return candidate.check == TranslationCheck::Placeholders ||
                           candidate.check == TranslationCheck::Unwritable;
                });
            window_.selectLine(*broken);
            window_.showMessageBox(
                Problem(
                    ProblemId::NotSavedBreaksGame,
                    {std::to_string(*broken + 1),
                     unit.entryName.empty() ? std::filesystem::path(fileName_).filename().string()
                                            : unit.entryName,
                     std::string(checkName(finding.check))})
                    .with(finding.problem),
                Problem(ProblemId::Error), MessageIcon::Error);
            return;
        }
    }
    std::optional<FileWrite> written = writeFile(path);
    if (!written)
        return;
    const std::vector<size_t>& refused = written->refused;
    // After Save As the new path is the open file. The side file's path is worked out from
    // fileName_, so it follows along.
    if (path != fileName_) {
        fileName_ = path;
        window_.setWindowTitle(title());
    }
    window_.repaintList();
    // The translations the game now holds go into the memory, saved as they are.
    rememberSaved(*file_, fileName_, window_);
    // The side file's last step failed: the file is saved, the translations still count as
    // unsaved, and the window shows why.
    if (sideFileError_)
        throw Error(*std::exchange(sideFileError_, std::nullopt));
    history_.markSaved();
    // The encoding is not part of the history, so markSaved does not cover it and it is cleared on
    // its own.
    encodingChanged_ = false;
    rememberDisk();
    // translatedCount_ counts only lines with a translation, so only refused lines that have one
    // may be taken off. With 42 translated and 3 refused, one of them without a translation, the
    // status says 40 saved and 3 refused.
    const auto refusedTranslations = static_cast<size_t>(std::ranges::count_if(
        refused, [&](size_t line) { return !items().record(line).translation.empty(); }));
    Problem status = savedText(fileName_, translatedCount_ - refusedTranslations);
    if (!refused.empty())
        status.then(Problem(ProblemId::Refused).counting(static_cast<long long>(refused.size())));
    // Saved all the same: a check is a hint, and F8 goes to each.
    if (const size_t failing = linesFailingChecks(); failing > 0)
        status.then(Problem(ProblemId::FailChecks).counting(static_cast<long long>(failing)));
    window_.showStatus(status);
    reportRefused(refused, written->resourceRefusals);
}

// Writes the side file alone and leaves the game as it is. The write comes before the marks below,
// so an exception from it leaves the history unsaved.
void TranslationSession::saveRussianText() {
    saveTranslations();
    closedModified_ = false;
    if (!opened_)
        return;
    rememberSaved(*file_, fileName_, window_);
    history_.markSaved();
    encodingChanged_ = false;
    rememberSideFile();
    window_.showStatus(savedText(sideFilePath(fileName_), translatedCount_));
}

void TranslationSession::exportPo() {
    if (!opened_)
        return;
    std::optional<std::string> path =
        window_.choosePoFile(PoDirection::Export, poFilePath(fileName_));
    if (!path)
        return;
    // The bare name without folders; importPo builds its units with the same one.
    const std::string name = std::filesystem::path(fileName_).filename().string();
    const std::vector<PoUnit> units = file_->poUnits(name);
    PoExportSummary summary;
    PoCatalog catalog = buildPoCatalog(units, name, summary);
    writePoFile(*path, catalog);
    window_.showPoSummary(summaryLine(summary), summaryDetails(summary));
}

// Counts lines, not findings: a translation with three findings adds 1. Lines without a
// translation are passed over before their findings are asked for.
size_t TranslationSession::linesFailingChecks() const {
    size_t failing = 0;
    for (size_t position = 0; position < items().count(); ++position)
        failing += !items().record(position).translation.empty() && !findings(position).empty();
    return failing;
}

// Goes through the lines in order and stops at the first hit, so the user is led to one line at a
// time. Untranslated lines are skipped, whatever their findings.
std::optional<size_t> TranslationSession::firstLineBreakingTheGame() const {
    for (size_t position = 0; position < items().count(); ++position) {
        if (items().record(position).translation.empty())
            continue;
        for (const CheckFinding& finding : findings(position)) {
            if (finding.check == TranslationCheck::Placeholders ||
                finding.check == TranslationCheck::Unwritable)
                return position;
        }
    }
    return std::nullopt;
}

void TranslationSession::importPo() {
    if (!opened_)
        return;
    std::optional<std::string> path =
        window_.choosePoFile(PoDirection::Import, poFilePath(fileName_));
    if (!path)
        return;
    // Read before any line is touched, so a file that cannot be read and throws here leaves the
    // translations alone.
    PoCatalog catalog = readPoFile(*path);
    const std::vector<PoUnit> units =
        file_->poUnits(std::filesystem::path(fileName_).filename().string());
    // The import writes into the lines; what it changed becomes one step to undo.
    const FileLines& lines = items();
    // importPoCatalog writes the lines itself and not through setLineState, so each line's state
    // is kept beforehand and compared afterwards to find what changed.
    std::vector<LineState> before(lines.count());
    for (size_t position = 0; position < lines.count(); ++position)
        before[position] = lineStateOf(lines.record(position));
    PoImportSummary summary = importPoCatalog(catalog, units);
    TranslationStep step;
    for (size_t position = 0; position < lines.count(); ++position) {
        LineState after = lineStateOf(lines.record(position));
        if (after != before[position])
            step.push_back({position, std::move(before[position]), std::move(after)});
    }
    // An import that changed nothing gives an empty step, which record does not keep, so it adds
    // nothing to undo.
    history_.record(std::move(step));
    // setLineState would have updated the checks and counts line by line; after a write that went
    // round it, both are started afresh.
    file_->checks().forget();
    recountTranslated();
    window_.repaintList();
    window_.showPoSummary(summaryLine(summary), summaryDetails(summary));
}

// Returns none when nothing could be taken, after the message was shown, and a report otherwise,
// even if no line changed. The other file is held only for the length of this call, and its side
// file has to be read separately because opening it does not do so here.
std::optional<MigrationReport> TranslationSession::takeTranslationsFrom(const std::string& path) {
    if (!opened_)
        return std::nullopt;
    std::optional<Problem> error;
    std::unique_ptr<TranslationFile> from = TranslationFile::open(path, error);
    if (!from) {
        if (error)
            showModelMessage(Problem(ProblemId::InFile, {path}).with(std::move(*error)));
        window_.showMessageBox(Problem(ProblemId::ErrorWhileOpen), Problem(ProblemId::Error),
                               MessageIcon::Error);
        return std::nullopt;
    }
    // A side file that is no side file gives nothing to take: say so rather than take nothing.
    if (const SideFileRead read = from->readSideFile(sideFilePath(from->path()));
        read.problem != 0) {
        window_.showMessageBox(unusableSideFileMessage(sideFilePath(from->path()), read.problem),
                               Problem(ProblemId::Attention), MessageIcon::Warning);
        return std::nullopt;
    }
    // Only lines without a translation change; what changed becomes one step to undo.
    const FileLines& lines = items();
    // Which lines will change is known only from the report, so the state of every line is kept
    // first.
    std::vector<LineState> before(lines.count());
    for (size_t position = 0; position < lines.count(); ++position)
        before[position] = lineStateOf(lines.record(position));
    MigrationReport report = migrateTranslations(*from, *file_);
    TranslationStep step;
    // A line's former state is moved out of before, so a position must be listed in report.changed
    // only once.
    for (size_t position : report.changed)
        step.push_back(
            {position, std::move(before[position]), lineStateOf(lines.record(position))});
    history_.record(std::move(step));
    // The step holds lines only, so undoing it does not turn an encoding back. The or keeps a mark
    // set earlier when this migration chose UTF-8 for nothing.
    encodingChanged_ = encodingChanged_ || report.utf8Chosen > 0;
    file_->checks().forget();
    recountTranslated();
    window_.repaintList();
    return report;
}

// False only when the user cancelled; with nothing open there is nothing to ask and the close
// counts as done.
bool TranslationSession::closeClass() {
    if (!opened_)
        return true;
    if (!keepTranslationsAnswered())
        return false;
    releaseClass();
    return true;
}

// False tells the caller to stop. open and closeClass both ask before they release anything. Yes
// writes the side file only, not the game.
bool TranslationSession::keepTranslationsAnswered() {
    if (!modified())
        return true;
    switch (window_.askYesNoCancel(Problem(ProblemId::SaveRussianText),
                                   Problem(ProblemId::SaveCaption))) {
        case Answer::Cancel:
            return false;
        case Answer::Yes:
            saveTranslations();  // a failure leaves the class open
            return true;
        case Answer::No:
            return true;
    }
    // An answer outside the three cases counts as Cancel, the choice that keeps the class open.
    return false;
}

void TranslationSession::releaseClass() {
    window_.setWindowTitle(kProgramTitle);
    // Has to be read before the lines below clear the history and encodingChanged_, which hold
    // what is unsaved.
    closedModified_ = modified();
    opened_ = false;
    file_.reset();
    history_.clear();
    encodingChanged_ = false;
    // The answer about the signature was given for this file; the next one is asked about anew.
    signatureChoice_.reset();
    window_.setEditingEnabled(false);
    translatedCount_ = 0;
    reviewCount_ = 0;
}

std::vector<SharedLine> TranslationSession::sharedLines() const {
    if (!opened_)
        return {};
    std::vector<SharedLine> lines;
    for (const TranslationUnit& unit : file_->units()) {
        if (!unit.classFile())
            continue;  // a resource's texts are nothing else
        // The free function is named with its namespace because this method of the same name hides
        // it. Each line is taken as a copy, so it can be shifted and moved on.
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

// The encoding and problem found here are only stored; open shows them later, when the window has
// its title and its list.
void TranslationSession::loadTranslations() {
    const SideFileRead read = file_->readSideFile(sideFilePath(fileName_));
    sideFileEncoding_ = read.encoding;
    sideFileProblem_ = read.problem;
    recountTranslated();
}

// The first class in the order of the units, or null when the file holds resources only.
const ClassFile* TranslationSession::classFile() const {
    for (const TranslationUnit& unit : units()) {
        if (unit.classFile())
            return unit.classFile();
    }
    return nullptr;
}

// Counts from nothing, for use after lines were written in bulk. Single edits adjust the same two
// counts in setLineState.
void TranslationSession::recountTranslated() {
    translatedCount_ = 0;
    const FileLines& lines = items();
    for (size_t position = 0; position < lines.count(); ++position) {
        if (!lines.record(position).translation.empty())
            ++translatedCount_;
    }
    reviewCount_ = lexorin::needsReviewCount(lines);
}

void TranslationSession::storeTranslation(size_t position, std::string text) {
    if (!opened_ || position >= items().count())
        return;
    const data& record = items().record(position);
    // Returning here when the text is unchanged keeps the review flag as well as the history:
    // storing a line's own translation again does not count as having reviewed it.
    if (text == record.translation)
        return;
    // A translation typed anew is the translator's own: it needs no review.
    LineState after = lineStateOf(record);
    after.translation = std::move(text);
    after.needsReview = false;
    // Noted now because after is moved into the line below, while the warning that follows still
    // needs to know.
    const bool translated = !after.translation.empty();
    // The line's former state must be copied before setLineState writes over the record that this
    // reference leads to.
    TranslationStep step{{position, lineStateOf(record), after}};
    history_.record(std::move(step));
    setLineState(position, std::move(after));
    // Once a file: the phone's name of the game changes what the phone takes the game for.
    if (translated && !midletNameWarned_ && file_->midletNamePosition() == position) {
        // Reached only for a translation that is not empty, so clearing the name does not use up
        // the one warning.
        midletNameWarned_ = true;
        window_.showMessageBox(Problem(ProblemId::MidletNameTranslated),
                               Problem(ProblemId::Attention), MessageIcon::Warning);
    }
}

// The one place where a single line is written; it adds no step, so undo and redo can use it too.
void TranslationSession::setLineState(size_t position, LineState state) {
    data& record = file_->lines().record(position);
    // Compared before the write, since state is moved into the record. The mark for a deliberate
    // difference counts like a new text and has the line checked again; a changed note or review
    // flag alone does not.
    const bool translationChanged = record.translation != state.translation ||
                                    record.differsOnPurpose != state.differsOnPurpose;
    // The line's old share is taken off before the write and its new one added after. Emptying one
    // of 42 translations gives 41 and adds 0; replacing one text by another gives 41 and then 42
    // again.
    translatedCount_ -= !record.translation.empty();
    reviewCount_ -= record.needsReview && !record.translation.empty();
    lexorin::setLineState(record, std::move(state));
    translatedCount_ += !record.translation.empty();
    reviewCount_ += record.needsReview;
    if (translationChanged)
        file_->checks().lineChanged(position);
}

// For steps worked out without touching the lines. They are applied first and recorded last,
// because record takes the step over and the loop would find nothing left in it. False means that
// nothing changed.
bool TranslationSession::recordStep(TranslationStep step) {
    if (step.empty())
        return false;
    for (const TranslationChange& change : step)
        setLineState(change.position, change.after);
    history_.record(std::move(step));
    return true;
}

// The result says whether a step was made. The list is not repainted here, so that is up to the
// caller.
bool TranslationSession::setNeedsReview(size_t position, bool needsReview) {
    if (!opened_)
        return false;
    return recordStep(reviewFlagStep(items(), position, needsReview));
}

bool TranslationSession::toggleDiffersOnPurpose(size_t position) {
    if (!opened_ || position >= items().count())
        return false;
    return recordStep(
        differsOnPurposeStep(items(), position, !items().record(position).differsOnPurpose));
}

// Also kept with no file open, for the next open to hand on.
void TranslationSession::setGlossary(std::shared_ptr<const TermMatcher> glossary) {
    glossary_ = std::move(glossary);
    if (file_)
        file_->checks().setGlossary(glossary_);
}

bool TranslationSession::toggleNeedsReview(size_t position) {
    if (!opened_ || position >= items().count())
        return false;
    return setNeedsReview(position, !items().record(position).needsReview);
}

void TranslationSession::storeNote(size_t position, std::string note) {
    if (opened_)
        recordStep(noteStep(items(), position, std::move(note)));
}

// All lines become one step, so a single undo takes the whole replacement back. An empty search
// text is turned away, and positions beyond the last line are skipped. A position given twice is
// replaced twice, the second time in the text left by the first, and yields two changes in the
// step.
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
        // A copy, so a line without a match is left exactly as it is and gets no entry in the
        // step.
        std::string text = items().record(position).translation;
        const size_t count = replaceInLineText(text, find, replacement, options);
        if (count == 0)
            continue;
        replaced.occurrences += count;
        ++replaced.lines;
        // The line keeps its review flag and note.
        LineState after = lineStateOf(items().record(position));
        after.translation = std::move(text);
        step.push_back({position, lineStateOf(items().record(position)), after});
        setLineState(position, std::move(after));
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
    // The pointer leads into the history itself, so nothing may be recorded while the step is
    // applied. applyStep keeps to this, as setLineState records nothing.
    const TranslationStep* step = history_.undo();
    return step ? applyStep(*step, false) : std::vector<size_t>{};
}

std::vector<size_t> TranslationSession::redo() {
    if (!opened_)
        return {};
    const TranslationStep* step = history_.redo();
    return step ? applyStep(*step, true) : std::vector<size_t>{};
}

// Writes each change's after state going forward and its before state going back. Returns the
// positions written, in ascending order and each once, even when the step holds a line twice.
std::vector<size_t> TranslationSession::applyStep(const TranslationStep& step, bool forward) {
    std::vector<size_t> changed;
    changed.reserve(step.size());
    // Backwards in reverse order, so that a step changing one line twice ends where it began.
    for (size_t i = 0; i < step.size(); ++i) {
        // In a step of three changes, undo takes the indexes 2, 1, 0 and redo 0, 1, 2.
        const TranslationChange& change = step[forward ? i : step.size() - 1 - i];
        if (change.position >= items().count())
            continue;
        setLineState(change.position, forward ? change.after : change.before);
        changed.push_back(change.position);
    }
    // unique removes only neighbours that are equal, so the positions have to be sorted first.
    std::ranges::sort(changed);
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    window_.repaintList();
    return changed;
}

// Null for a line of a resource, which has no constant pool to look in.
const Utf8CpInfo* TranslationSession::originalEntry(size_t position) const {
    if (!opened_ || position >= items().count())
        return nullptr;
    const ClassFile* classFile = unitAt(position).classFile();
    return classFile ? classFile->pool().utf8At(items().record(position).cpIndex) : nullptr;
}

// Fills only lines that are still empty and returns how many were filled. The given line must have
// a translation and hold original text, otherwise nothing is done.
size_t TranslationSession::applyToIdenticalTexts(size_t position) {
    if (!opened_ || position >= items().count())
        return 0;
    FileLines& lines = file_->lines();
    const std::string translation = lines.record(position).translation;
    if (translation.empty() || !holdsOriginalText(position))
        return 0;
    const std::string& original = lines.text(position);
    TranslationStep step;
    // The given line needs no exception: it has a translation, so it is skipped like the other
    // translated ones.
    for (size_t line = 0; line < lines.count(); ++line) {
        if (!lines.record(line).translation.empty())
            continue;
        // A line's text is its original as the class holds it, so equal texts are equal bytes.
        if (lines.text(line) == original && holdsOriginalText(line)) {
            // Neither sets nor clears a review flag: the lines had no translation to review.
            LineState after = lineStateOf(lines.record(line));
            after.translation = translation;
            step.push_back({line, lineStateOf(lines.record(line)), after});
            setLineState(line, std::move(after));
        }
    }
    // Taken before the step is moved into the history, which leaves nothing to count.
    const size_t given = step.size();
    if (given > 0) {
        history_.record(std::move(step));
        window_.repaintList();
    }
    return given;
}

// Returns a reference, so a position out of range needs a lasting empty list to refer to, and
// noFindings_ is that list.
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

// Returns the number of findings, not of lines: two lines with 3 and 1 findings give 4, and the
// status names both numbers. The first of these lines is selected.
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
        window_.showStatus(
            Problem(ProblemId::CheckNoFindings).counting(static_cast<long long>(translatedCount_)));
        return 0;
    }
    // Selecting a line clears what the status bar says, so the count comes after.
    window_.selectLine(*first);
    window_.showStatus(Problem(ProblemId::CheckFindings,
                               {std::to_string(failedLines), std::to_string(translatedCount_)})
                           .counting(static_cast<long long>(findingCount)));
    return findingCount;
}

MemoryFill TranslationSession::fillFromMemory(const TranslationMemory& memory, int minScore,
                                              const std::vector<size_t>& positions) {
    if (!opened_)
        return {};
    // The fills are planned for all positions first and then applied as one step, so one undo
    // takes them all back. The plan is returned even when it fills nothing.
    MemoryFill fill = planMemoryFill(*file_, fileName_, memory, minScore, positions);
    TranslationStep step;
    for (const auto& [position, text] : fill.fills) {
        const data& record = items().record(position);
        step.push_back({position, lineStateOf(record), filledState(record, text)});
    }
    if (recordStep(std::move(step)))
        window_.repaintList();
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
    // A unit counts its lines from 0, so position 123 in a unit whose first is 120 is asked for as
    // 3.
    return unitAt(position).holdsOriginalText(position - unitAt(position).first);
}

// No result means the save did not happen and the caller must change nothing; the reason was
// shown, or the user cancelled.
std::optional<FileWrite> TranslationSession::writeFile(const std::string& path) {
    SignatureHandling signature = signatureChoice_.value_or(SignatureHandling::Keep);
    // Asked only when no answer is remembered and the file reports a signature for this path.
    // Otherwise the remembered answer holds, or else the signature is kept.
    const bool asked = !signatureChoice_ && file_->signedFor(path);
    if (asked) {
        switch (window_.askYesNoCancel(Problem(ProblemId::RemoveSignature),
                                       Problem(ProblemId::SaveCaption))) {
            case Answer::Cancel:
                return std::nullopt;
            case Answer::Yes:
                signature = SignatureHandling::Drop;
                break;
            case Answer::No:
                break;
        }
    }
    // The side file first, then the file, then the side file again (translation/safe_save.h).
    SafeSave saved = saveSafely(*file_, path, signature, createOutput_, SideFileNeed::Always);
    if (saved.stopped == SafeSave::Step::SideFileBefore) {
        // Nothing was written: without the side file a save would lose the English.
        window_.showMessageBox(*saved.sideFileError, Problem(ProblemId::Error), MessageIcon::Error);
        return std::nullopt;
    }
    FileWrite& result = saved.write;
    switch (result.status) {
        case FileWrite::Status::NotWritable:
            return std::nullopt;  // the model has shown "No output stream was provided."
        case FileWrite::Status::Failed:
            // The model may hold some translations already; the lines keep them all, so the
            // next save stores them again.
            window_.showMessageBox(result.message.value_or(unableToWrite(path, result.error)),
                                   Problem(ProblemId::Error), MessageIcon::Error);
            return std::nullopt;
        case FileWrite::Status::Written:
            break;
    }
    // A signature left out stays out at the next save; one kept is asked about again.
    if (asked && signature == SignatureHandling::Drop)
        signatureChoice_ = signature;
    if (result.message)  // the archive is saved, its .jad is not
        window_.showMessageBox(*result.message, Problem(ProblemId::Error), MessageIcon::Error);
    // Passed on instead of thrown here, because the game is written by now and saveTo must first
    // take over its path and fill the memory. A save without this error also clears an older one.
    sideFileError_ = saved.sideFileError;
    // result refers to a part of saved, so without the move it would be copied.
    return std::move(result);
}

// refused is taken by value because resource lines are struck from it here, while the caller's
// list stays whole.
void TranslationSession::reportRefused(std::vector<size_t> refused,
                                       const std::vector<ResourceRefusal>& resourceRefusals) {
    if (!resourceRefusals.empty()) {
        Problem text(ProblemId::ResourcesRefused);
        // At most 20 are named: of 23 refusals, 20 are listed and the detail after the loop counts
        // the other 3.
        for (size_t i = 0; i < resourceRefusals.size() && i < kMaxListedLines; ++i) {
            const ResourceRefusal& refusal = resourceRefusals[i];
            text.detail(Problem(ProblemId::EntryReason, {unitAt(refusal.position).entryName})
                            .with(refusal.reason));
        }
        if (resourceRefusals.size() > kMaxListedLines)
            text.detail(andMore(resourceRefusals.size() - kMaxListedLines));
        window_.showMessageBox(text, Problem(ProblemId::Error), MessageIcon::Error);
        // Resources were just reported with their own reasons, so their lines are left out of the
        // message about texts too long for a class.
        std::erase_if(refused, [&](size_t position) {
            return unitAt(position).kind() == UnitKind::Resource;
        });
    }
    if (refused.empty())
        return;
    // Numbers and names only: the words are the problem's.
    std::string lines;
    // Positions 4 and 8, the first in an entry Menu.class and the second in a unit without a name,
    // give "5 (Menu.class), 9".
    for (size_t i = 0; i < refused.size() && i < kMaxListedLines; ++i) {
        if (i > 0)
            lines += ", ";
        lines += std::to_string(refused[i] + 1);
        const std::string& entryName = unitAt(refused[i]).entryName;
        if (!entryName.empty())
            lines += " (" + entryName + ")";
    }
    // Two messages, so that a list shown in full does not end with a count of 0 more.
    Problem text = refused.size() > kMaxListedLines
                       ? Problem(ProblemId::TooLongForClassMore, {lines})
                             .counting(static_cast<long long>(refused.size() - kMaxListedLines))
                       : Problem(ProblemId::TooLongForClass, {lines});
    window_.showMessageBox(text, Problem(ProblemId::Error), MessageIcon::Error);
}

// The tests run in this order so that unitAt is asked only for a position in an open file. The two
// methods below start with this one and are false wherever it is.
bool TranslationSession::canWriteAsUtf8(size_t position) const {
    return opened_ && position < items().count() && unitAt(position).canWriteAsUtf8();
}

bool TranslationSession::gameReadsAsUtf8(size_t position) const {
    return canWriteAsUtf8(position) && unitAt(position).gameReadsAsUtf8();
}

bool TranslationSession::writesAsUtf8(size_t position) const {
    return canWriteAsUtf8(position) && unitAt(position).writesAsUtf8();
}

void TranslationSession::setWritesAsUtf8(size_t position, bool utf8) {
    // Choosing the encoding already in use stops here, so it does not mark the file as changed.
    if (!canWriteAsUtf8(position) || writesAsUtf8(position) == utf8)
        return;
    // The choice belongs to the unit, so it holds for all lines of the unit, not just the one at
    // position.
    file_->unitAt(position).setWritesAsUtf8(utf8);
    encodingChanged_ = true;
}

// Built from fileName_ at each call, so it must be set on the window again whenever the path
// changes. The whole path is shown, as in "[/games/game.jar] - Lexorin".
std::string TranslationSession::title() const {
    return "[" + fileName_ + "] - " + kProgramTitle;
}

}  // namespace lexorin
