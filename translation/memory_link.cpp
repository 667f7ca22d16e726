/*
 * Turns a file's translated lines into memory entries, and memory matches into proposed fills.
 * Storing goes through storeSaved, which takes memoryLock() itself; the two rememberSaved
 * overloads differ only in where they report a problem. planMemoryFill changes no line and takes
 * no lock: it works on the memory its caller passes, so that caller holds memoryLock() while a
 * window runs.
 */
#include "translation/memory_link.h"

#include <filesystem>
#include <mutex>
#include <set>

#include "memory/memory_location.h"
#include "text/line_context.h"
#include "translation/memory_lookups.h"
#include "translation/review_state.h"
#include "translation/translation_file.h"
#include "translation/translation_session.h"

namespace lexorin {

namespace {

// Stores the file's entries; the problem, when there is one, in `problem`.
bool storeSaved(const TranslationFile& file, const std::string& path, std::string& problem) {
    const std::lock_guard<std::mutex> guard(memoryLock());
    TranslationMemory* memory = ProgramMemory::get(problem);
    // No memory and no problem text means the memory is not in use, which counts as success; only
    // a problem text makes this a failure.
    if (!memory)
        return problem.empty();
    try {
        memory->remember(memoryEntriesOf(file, path, memory->languages()));
        // Reached only when remember() did not throw, so a failed store does not move the count
        // that panes watch.
        countMemorySave();
        return true;
    } catch (const std::exception& error) {
        problem = error.what();
        return false;
    }
}

}  // namespace

// Resolves dots by the path's text alone, without following links: "/games/./old/../a.jar" becomes
// "/games/a.jar". When the absolute path cannot be had, the path as given is normalized instead.
std::string memoryFileName(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return (error ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

MemoryPlace memoryPlaceOf(const TranslationFile& file, const std::string& path, size_t position) {
    const TranslationUnit& unit = file.unitAt(position);
    return {memoryFileName(path), unit.entryName, static_cast<int64_t>(position - unit.first)};
}

std::vector<MemoryEntry> memoryEntriesOf(const TranslationFile& file, const std::string& path,
                                         const MemoryLanguages& languages) {
    std::vector<MemoryEntry> entries;
    const std::string name = memoryFileName(path);
    const FileLines& lines = file.lines();
    for (size_t position = 0; position < lines.count(); ++position) {
        const std::string& translation = lines.record(position).translation;
        if (translation.empty() || translation == lines.text(position))
            continue;
        const TranslationUnit& unit = file.unitAt(position);
        MemoryEntry entry;
        entry.original = lines.text(position);
        entry.translation = translation;
        entry.languages = languages;
        entry.file = name;
        entry.entry = unit.entryName;
        entry.position = static_cast<int64_t>(position - unit.first);
        entry.places = joinedPlaces(file.contexts().of(position));
        entry.reviewed = !lineNeedsReview(file, position);
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool rememberSaved(const TranslationFile& file, const std::string& path, WindowOperations& window) {
    std::string problem;
    if (storeSaved(file, path, problem))
        return true;
    // Both overloads share this flag, so a second failure in the run is silent but still returns
    // false. storeSaved has released memoryLock() by now, so an open message box does not hold up
    // the lookups' thread.
    if (!ProgramMemory::problemSaid()) {
        ProgramMemory::problemSaid() = true;
        window.showMessageBox(Problem(ProblemId::NoMemory, {problem}),
                              Problem(ProblemId::MemoryCaption), MessageIcon::Warning);
    }
    return false;
}

bool rememberSaved(const TranslationFile& file, const std::string& path, std::ostream& err) {
    std::string problem;
    if (storeSaved(file, path, problem))
        return true;
    if (!ProgramMemory::problemSaid()) {
        ProgramMemory::problemSaid() = true;
        err << problem << "; going on without a translation memory\n";
    }
    return false;
}

bool lineNeedsReview(const TranslationFile& file, size_t position) {
    return file.lines().record(position).needsReview;
}

LineState filledState(const data& record, std::string translation) {
    LineState state = lineStateOf(record);
    state.translation = std::move(translation);
    state.needsReview = true;
    return state;
}

MemoryFill planMemoryFill(const TranslationFile& file, const std::string& path,
                          const TranslationMemory& memory, int minScore,
                          const std::vector<size_t>& positions) {
    MemoryFill fill;
    const FileLines& lines = file.lines();
    for (size_t position : positions) {
        // Positions past the end are skipped, as are lines that already have a translation, so a
        // fill never replaces one.
        if (position >= lines.count() || !lines.record(position).translation.empty())
            continue;
        const std::vector<MemoryMatch> matches =
            memory.lookup(lines.text(position), minScore, memoryPlaceOf(file, path, position));
        if (matches.empty())
            continue;
        std::set<std::string> translations;
        for (const MemoryMatch& match : matches) {
            // Takes the first match's score as the best. With scores 95, 95, 80, only the two at
            // 95 are compared: if they agree the line is filled and counted as fuzzy, if they
            // differ it is counted in `left`, whatever the one at 80 says.
            if (match.score == matches.front().score)
                translations.insert(match.entry.translation);
        }
        if (translations.size() > 1) {
            ++fill.left;
            continue;
        }
        fill.fills.emplace_back(position, matches.front().entry.translation);
        fill.fuzzy += matches.front().score < 100;
    }
    return fill;
}

}  // namespace lexorin
