// The session's answer to files changed on disk by another program while they are open: the
// game rebuilt, the side file written by `lexorin-cli import-po`. Nothing another program wrote
// is overwritten without the user's say.
#include <filesystem>

#include "text/side_file.h"
#include "translation/review_state.h"
#include "translation/translation_session.h"

namespace lexorin {

namespace {

std::string fileNameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// More line numbers than this make a message box taller than the screen.
constexpr size_t kMaxListedLines = 20;

}  // namespace

void TranslationSession::rememberDisk() {
    fileStamp_ = diskStampOf(fileName_);
    fileChangeDeferred_ = false;
    rememberSideFile();
}

void TranslationSession::rememberSideFile() {
    if (!opened_)
        return;
    sideStamp_ = diskStampOf(sideFilePath(fileName_));
    sideTranslations_.assign(items().count(), {});
    for (size_t position = 0; position < items().count(); ++position)
        sideTranslations_[position] = items().record(position).translation;
}

bool TranslationSession::checkDisk(bool saving) {
    if (!opened_)
        return true;
    const std::string name = fileNameOf(fileName_);
    if (changedOnDisk(fileStamp_, fileName_) && (saving || !fileChangeDeferred_)) {
        if (!std::filesystem::exists(fileName_)) {
            if (saving)
                window_.showMessageBox(Problem(ProblemId::FileDeletedOnDisk, {name}),
                                       Problem(ProblemId::Attention), MessageIcon::Information);
        } else {
            switch (window_.askYesNoCancel(Problem(ProblemId::FileChangedOnDisk, {name}),
                                           Problem(ProblemId::ChangedOnDisk))) {
                case Answer::Yes:
                    reloadFromDisk();
                    return false;  // the translator sees the game as it is now before saving
                case Answer::No:
                    fileStamp_ = diskStampOf(fileName_);
                    break;
                case Answer::Cancel:
                    fileChangeDeferred_ = true;
                    return false;
            }
        }
    }
    if (changedOnDisk(sideStamp_, sideFilePath(fileName_)))
        return mergeSideFile(saving);
    return true;
}

void TranslationSession::reloadFromDisk() {
    std::optional<Problem> error;
    std::unique_ptr<TranslationFile> fresh;
    try {
        fresh = TranslationFile::open(fileName_, error);
    } catch (...) {
        fresh.reset();
    }
    if (!fresh || fresh->lines().empty()) {
        window_.showMessageBox(Problem(ProblemId::ErrorWhileOpen), Problem(ProblemId::Error),
                               MessageIcon::Error);
        return;
    }
    const SideFileRead read = fresh->readSideFile(sideFilePath(fileName_));
    // The side file's translations are the base a later change is told against; then each line
    // whose unit and original are still there gets this window's translation.
    std::vector<std::string> fromSideFile(fresh->lines().count());
    for (size_t position = 0; position < fromSideFile.size(); ++position)
        fromSideFile[position] = fresh->lines().record(position).translation;
    for (const TranslationUnit& unit : fresh->units()) {
        for (const TranslationUnit& old : file_->units()) {
            if (old.entryName != unit.entryName || old.kind() != unit.kind())
                continue;
            for (size_t line = 0; line < unit.count && line < old.count; ++line) {
                if (old.lines->text(line) == unit.lines->text(line))
                    unit.lines->record(line).translation = old.lines->record(line).translation;
            }
        }
    }
    file_ = std::move(fresh);
    file_->checks().setGlossary(glossary_);
    sideFileEncoding_ = read.encoding;
    sideFileProblem_ = read.problem;
    recountTranslated();
    fileStamp_ = diskStampOf(fileName_);
    fileChangeDeferred_ = false;
    sideStamp_ = diskStampOf(sideFilePath(fileName_));
    sideTranslations_ = std::move(fromSideFile);
    window_.repaintList();
    window_.showStatus(Problem(ProblemId::Reloaded, {fileNameOf(fileName_)})
                           .counting(static_cast<long long>(translatedCount_)));
}

bool TranslationSession::mergeSideFile(bool saving) {
    const std::string sidePath = sideFilePath(fileName_);
    std::optional<Problem> error;
    std::unique_ptr<TranslationFile> theirs;
    try {
        theirs = TranslationFile::open(fileName_, error);
    } catch (...) {
        theirs.reset();
    }
    if (!theirs || theirs->lines().count() != items().count())
        return true;  // the game itself is another now: its own question has been asked
    if (theirs->readSideFile(sidePath).problem != 0)
        return true;  // the save reports it
    TranslationStep step;
    std::vector<size_t> conflicts;
    for (size_t position = 0; position < items().count(); ++position) {
        const std::string& base =
            position < sideTranslations_.size() ? sideTranslations_[position] : std::string();
        const std::string& mine = items().record(position).translation;
        const std::string& other = theirs->lines().record(position).translation;
        if (other == base || other == mine)
            continue;
        if (mine == base)
            step.push_back({position, lineStateOf(items().record(position)),
                            lineStateOf(theirs->lines().record(position))});
        else
            conflicts.push_back(position);
    }
    if (!conflicts.empty()) {
        std::string lines;
        for (size_t i = 0; i < conflicts.size() && i < kMaxListedLines; ++i)
            lines += (i > 0 ? ", " : "") + std::to_string(conflicts[i] + 1);
        if (conflicts.size() > kMaxListedLines)
            lines += " and " + std::to_string(conflicts.size() - kMaxListedLines) + " more";
        switch (window_.askYesNoCancel(
            Problem(ProblemId::SideFileConflict, {fileNameOf(sidePath), lines}),
            Problem(ProblemId::ChangedOnDisk))) {
            case Answer::Yes:
                break;
            case Answer::No:
                for (size_t position : conflicts)
                    step.push_back({position, lineStateOf(items().record(position)),
                                    lineStateOf(theirs->lines().record(position))});
                break;
            case Answer::Cancel:
                return false;
        }
    }
    for (const TranslationChange& change : step)
        setLineState(change.position, change.after);
    const size_t taken = step.size();
    if (!step.empty())
        history_.record(std::move(step));
    // What the other program wrote is the side file's state now.
    sideStamp_ = diskStampOf(sidePath);
    sideTranslations_.assign(items().count(), {});
    for (size_t position = 0; position < items().count(); ++position)
        sideTranslations_[position] = theirs->lines().record(position).translation;
    if (taken > 0) {
        window_.repaintList();
        window_.showStatus(Problem(ProblemId::TookTranslations, {fileNameOf(sidePath)})
                               .counting(static_cast<long long>(taken)));
    }
    (void)saving;
    return true;
}

}  // namespace lexorin
