// The session's answer to files changed on disk by another program while they are open: the
// game rebuilt, the side file written by `lexorin-cli import-po`. Nothing another program wrote
// is overwritten without the user's say.
#include <deque>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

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

// Each line's translation, review flag and note, by position.
std::vector<LineState> lineStatesOf(const FileLines& lines) {
    std::vector<LineState> states(lines.count());
    for (size_t position = 0; position < states.size(); ++position)
        states[position] = lineStateOf(lines.record(position));
    return states;
}

// The lines of `fresh` that the same unit of `old` has too, matched by original in order (a
// line that moved is found, and of equal originals the first with the first): for each, its
// position in `fresh` and the state it has in `old`.
std::vector<std::pair<size_t, LineState>> carriedStates(const TranslationFile& old,
                                                        const TranslationFile& fresh) {
    std::vector<std::pair<size_t, LineState>> carried;
    for (const TranslationUnit& unit : fresh.units()) {
        for (const TranslationUnit& before : old.units()) {
            if (before.entryName != unit.entryName || before.kind() != unit.kind())
                continue;
            std::unordered_map<std::string, std::deque<size_t>> byOriginal;
            for (size_t line = 0; line < before.count; ++line)
                byOriginal[before.lines->text(line)].push_back(line);
            for (size_t line = 0; line < unit.count; ++line) {
                auto same = byOriginal.find(unit.lines->text(line));
                if (same == byOriginal.end() || same->second.empty())
                    continue;
                carried.emplace_back(unit.first + line,
                                     lineStateOf(before.lines->record(same->second.front())));
                same->second.pop_front();
            }
        }
    }
    return carried;
}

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
    sideStates_ = lineStatesOf(items());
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
    // The side file's states are the base a later change is told against; then each line whose
    // unit and original are still there gets this window's translation, flag and note. The
    // positions are another file's now, so the history starts again, with one step from the side
    // file to what was carried: unsaved work stays a change to save, and undoing it gives the
    // side file's.
    std::vector<LineState> fromSideFile = lineStatesOf(fresh->lines());
    TranslationStep carried;
    for (auto& [position, state] : carriedStates(*file_, *fresh)) {
        if (state == fromSideFile[position])
            continue;
        lexorin::setLineState(fresh->lines().record(position), state);
        carried.push_back({position, fromSideFile[position], std::move(state)});
    }
    history_.clear();
    history_.record(std::move(carried));
    file_ = std::move(fresh);
    file_->checks().setGlossary(glossary_);
    sideFileEncoding_ = read.encoding;
    sideFileProblem_ = read.problem;
    recountTranslated();
    fileStamp_ = diskStampOf(fileName_);
    fileChangeDeferred_ = false;
    sideStamp_ = diskStampOf(sideFilePath(fileName_));
    sideStates_ = std::move(fromSideFile);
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
    // A line is compared by all the side file keeps of it: its translation, flag and note.
    for (size_t position = 0; position < items().count(); ++position) {
        const LineState base = position < sideStates_.size() ? sideStates_[position] : LineState{};
        const LineState mine = lineStateOf(items().record(position));
        const LineState other = lineStateOf(theirs->lines().record(position));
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
    sideStates_ = lineStatesOf(theirs->lines());
    if (taken > 0) {
        window_.repaintList();
        window_.showStatus(Problem(ProblemId::TookTranslations, {fileNameOf(sidePath)})
                               .counting(static_cast<long long>(taken)));
    }
    (void)saving;
    return true;
}

}  // namespace lexorin
