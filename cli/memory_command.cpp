/*
 * Moves translations into and out of the translation memory and searches it. run checks the
 * options, then each action checks its operands before the database is opened through
 * openProgramMemory, which prints the reason when it cannot be. Translations come in by two ways:
 * add takes them from a file and its side file, import turns PO or TMX contents into entries. An
 * import file that cannot be read is reported and the loop goes on; errors that reach the handler
 * in run end the command with exit 1.
 */
#include "cli/memory_command.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>

#include "cli/printable.h"
#include "exchange/po_file.h"
#include "memory/memory_location.h"
#include "memory/tmx_file.h"
#include "memory/translation_memory.h"
#include "platform/error.h"
#include "text/line_text.h"
#include "text/side_file.h"
#include "translation/memory_link.h"
#include "translation/translation_file.h"

namespace lexorin::cli {

namespace {

// A progress bar on stderr while an import takes more than a second, on a terminal only.
class Progress {
  public:
    // The terminal test asks about the process's standard error, whatever stream `err` is. The
    // clock starts here, so the second of silence counts from construction.
    Progress(std::ostream& err, std::string label)
        : err_(err),
          label_(std::move(label)),
          terminal_(::isatty(STDERR_FILENO) == 1),
          start_(std::chrono::steady_clock::now()) {}
    ~Progress() {
        // Carriage return and the erase-to-end-of-line sequence wipe the bar. Nothing is written
        // when no bar was shown, which keeps control codes out of redirected output.
        if (shown_)
            err_ << "\r\x1b[K" << std::flush;
    }
    // `share` has to lie between 0 and 1, since the blanks are 30 less the filled cells. At 0.75
    // the percentage is 75, and 75 * 30 / 100 gives 22 marks and 8 blanks.
    void show(double share) {
        if (!terminal_ || std::chrono::steady_clock::now() - start_ < std::chrono::seconds(1))
            return;
        const int percent = static_cast<int>(share * 100);
        // The same percentage is not drawn twice in a row, so frequent calls cost no terminal
        // output.
        if (shown_ && percent == last_)
            return;
        shown_ = true;
        last_ = percent;
        const int filled = percent * 30 / 100;
        err_ << '\r' << label_ << " [" << std::string(static_cast<size_t>(filled), '#')
             << std::string(static_cast<size_t>(30 - filled), ' ') << "] " << percent << "%"
             << std::flush;
    }

  private:
    std::ostream& err_;
    std::string label_;
    bool terminal_;
    std::chrono::steady_clock::time_point start_;
    bool shown_ = false;
    int last_ = -1;
};

// "game.jar!Menu.class:3", or "imported from x.tmx".
std::string whereOf(const MemoryEntry& entry) {
    std::string where = std::filesystem::path(entry.file).filename().string();
    if (!entry.entry.empty())
        where += '!' + entry.entry;
    // A negative position means that the entry has none.
    if (entry.position >= 0)
        where += ':' + std::to_string(entry.position);
    // The prefix goes on last, when it is known whether there is a place to name. An imported
    // entry with the file `src/Menu.java:12`, no inner entry and no position gives `imported from
    // Menu.java:12`; one with no place at all gives `imported`.
    if (entry.origin == MemoryOrigin::Imported)
        where = "imported" + (where.empty() ? std::string() : " from " + where);
    return printable(where);
}

std::string shown(const std::string& lineText) {
    return printable(looseUtf8FromLineText(lineText));
}

// Upper case ASCII letters are lowered first, so `A.PO` counts too. import reads whatever fails
// this test as TMX.
bool isPoFile(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
    return extension == ".po" || extension == ".pot";
}

// The translated messages of a PO file as imported entries.
std::vector<MemoryEntry> poEntries(const std::string& path, const MemoryLanguages& languages) {
    const PoCatalog catalog = readPoFile(path);
    std::vector<MemoryEntry> entries;
    for (const PoMessage& message : catalog.messages) {
        // A message with an empty id is the PO header, not a text to remember.
        if (message.obsolete || message.translation.empty() || message.id.empty())
            continue;
        MemoryEntry entry;
        // A text that lineTextFromUtf8 does not accept is kept as it stands instead of being
        // dropped; the same goes for the translation.
        entry.original = lineTextFromUtf8(message.id).value_or(message.id);
        entry.translation = lineTextFromUtf8(message.translation).value_or(message.translation);
        entry.languages = languages;
        entry.origin = MemoryOrigin::Imported;
        // The first reference serves as the place of the message; without one, the PO file's own
        // name does.
        entry.file = message.references.empty() ? std::filesystem::path(path).filename().string()
                                                : message.references.front();
        entry.entry = message.context.value_or("");
        // Fuzzy messages are imported as well, but marked as not reviewed.
        entry.reviewed = !message.fuzzy;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Prints tab-separated rows of score, original, translation and place. Finding nothing prints
// nothing and still returns 0.
int search(const TranslationMemory& memory, const std::string& text, int minScore, bool contains,
           std::ostream& out) {
    const std::string original = lineTextFromUtf8(text).value_or(text);
    std::set<int64_t> listed;
    for (const MemoryMatch& match : memory.lookup(original, minScore)) {
        listed.insert(match.entry.id);
        out << match.score << '\t' << shown(match.entry.original) << '\t'
            << shown(match.entry.translation) << '\t' << whereOf(match.entry) << '\n';
    }
    if (contains) {
        for (const MemoryEntry& entry : memory.entriesContaining(text)) {
            // insert tells whether the id is new, so an entry already listed with a score is not
            // repeated. The added rows show `-` where the score would be.
            if (listed.insert(entry.id).second)
                out << "-\t" << shown(entry.original) << '\t' << shown(entry.translation) << '\t'
                    << whereOf(entry) << '\n';
        }
    }
    return 0;
}

// Files are read and stored one at a time, so those before an unreadable one are already in the
// memory when it is reported. The result is then 1, though the files after it are imported too.
int import(TranslationMemory& memory, const std::vector<std::string>& files, std::ostream& out,
           std::ostream& err) {
    bool failed = false;
    for (const std::string& path : files) {
        Progress progress(
            err, "Importing " + printable(std::filesystem::path(path).filename().string()));
        std::vector<MemoryEntry> entries;
        size_t skipped = 0;
        try {
            if (isPoFile(path)) {
                entries = poEntries(path, memory.languages());
            } else {
                // Reading TMX fills the first half of the bar and storing fills the second. A PO
                // file reports nothing while it is read, so its bar begins with the storing.
                TmxContents contents = readTmx(path, memory.languages(),
                                               [&](double share) { progress.show(share * 0.5); });
                entries = std::move(contents.entries);
                skipped = contents.skipped;
            }
        } catch (const MemoryError&) {
            // A database error ends the whole import and is reported by run; the handler below is
            // for errors that concern this one file.
            throw;
        } catch (const Error& error) {
            err << printable(error.what()) << '\n';
            failed = true;
            continue;
        }
        // With 200 entries and 50 done the share is 0.5 + 0.5 * 50 / 200 = 0.625, shown as 62%.
        // The max keeps the divisor from being zero when the list is empty.
        const TranslationMemory::ImportCount count = memory.import(entries, [&](size_t done) {
            progress.show(0.5 + 0.5 * static_cast<double>(done) /
                                    static_cast<double>(std::max<size_t>(entries.size(), 1)));
        });
        out << printable(path) << ": " << count.added << " added, " << count.known
            << " already known";
        if (skipped)
            out << ", " << skipped << " without both languages";
        out << '\n';
    }
    return failed ? 1 : 0;
}

// Entries in languages other than the memory's current ones are passed over without being counted;
// `leftOut` covers just those that writeTmx could not write. The entries are gathered first
// because writeTmx takes them as one list.
int exportTmx(const TranslationMemory& memory, const std::string& path, std::ostream& out) {
    std::vector<MemoryEntry> entries;
    memory.forEachEntry([&](const MemoryEntry& entry) {
        if (entry.languages == memory.languages())
            entries.push_back(entry);
    });
    const TmxWritten written = writeTmx(path, entries, memory.languages());
    out << printable(path) << ": " << written.written << " entries written";
    if (written.leftOut)
        out << ", " << written.leftOut << " left out (characters XML cannot hold)";
    out << '\n';
    return 0;
}

int stats(const TranslationMemory& memory, std::ostream& out) {
    const TranslationMemory::Stats stats = memory.stats();
    out << "entries\t" << stats.entries << '\n';
    out << "imported\t" << stats.imported << '\n';
    out << "unreviewed\t" << stats.unreviewed << '\n';
    // This row repeats, once for each set of languages counted.
    for (const auto& [languages, count] : stats.languages)
        out << "languages\t" << printable(languages) << '\t' << count << '\n';
    out << "files\t" << stats.files << '\n';
    out << "database\t" << printable(memory.path().string()) << '\n';
    return 0;
}

}  // namespace

// A file that does not open is passed over, and `failed`, handed to openWithSideFile to be set
// there, decides the exit code at the end. The two counts printed differ when the memory already
// holds some of the translations unchanged.
int MemoryCommand::add(const std::vector<std::string>& files, std::ostream& out,
                       std::ostream& err) {
    TranslationMemory* memory = openProgramMemory(err, MemoryUse::Write);
    if (!memory)
        return 1;
    bool failed = false;
    for (const std::string& path : files) {
        std::unique_ptr<TranslationFile> file = openWithSideFile(path, err, failed);
        if (!file)
            continue;
        const std::vector<MemoryEntry> entries =
            memoryEntriesOf(*file, file->path(), memory->languages());
        const size_t stored = memory->remember(entries);
        out << printable(path) << ": " << entries.size() << " translations, " << stored
            << " new or changed in the memory\n";
    }
    return failed ? 1 : 0;
}

// `minScore` gets the fallback before anything is tested, so it holds a usable score even when the
// result is false. `problem` is written on failure alone.
bool readMinScore(const Arguments& args, int fallback, int& minScore, std::string& problem) {
    const std::vector<std::string> values = args.values("--min");
    minScore = fallback;
    if (values.empty())
        return true;
    if (values.size() > 1) {
        problem = "--min given twice";
        return false;
    }
    const std::string& value = values.front();
    int number = 0;
    // One to three characters, all of them digits, and then the range. `085` builds 0, 8, 85 and
    // passes; `101` fails the range and `1000` the length.
    bool digits = !value.empty() && value.size() <= 3;
    for (char c : value) {
        digits = digits && c >= '0' && c <= '9';
        number = number * 10 + (c - '0');
    }
    if (!digits || number < 1 || number > 100) {
        problem = "--min takes a score from 1 to 100, not '" + printable(value) + "'";
        return false;
    }
    minScore = number;
    return true;
}

// Null means that the reason is already on `err`, so callers just return 1. The memory is not
// theirs to free.
TranslationMemory* openProgramMemory(std::ostream& err, MemoryUse use) {
    std::error_code ec;
    // Reading stops here when there is no database, while write use goes on to ProgramMemory::get.
    // A memory that is turned off skips this test, so that the message further down gives the real
    // cause. Passing `ec` makes exists return false on an error instead of throwing.
    if (use == MemoryUse::Read && ProgramMemory::enabled() &&
        !std::filesystem::exists(ProgramMemory::path(), ec)) {
        err << "lexorin-cli: " << printable(ProgramMemory::path().string())
            << ": no translation memory there\n";
        return nullptr;
    }
    std::string problem;
    TranslationMemory* memory = ProgramMemory::get(problem);
    // No memory and no problem text together are taken to mean that the memory is turned off.
    if (!memory)
        err << "lexorin-cli: "
            << (problem.empty() ? std::string("the translation memory is turned off (--no-memory)")
                                : printable(problem))
            << '\n';
    return memory;
}

int MemoryCommand::run(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.operands.empty())
        return usageError(err, "no memory command given");
    const std::string& action = args.operands.front();
    const std::vector<std::string> rest(args.operands.begin() + 1, args.operands.end());
    const std::vector<std::string> outputs = args.values("-o");
    const bool contains = !args.values("--contains").empty();
    const bool minGiven = !args.values("--min").empty();
    // Options that belong to another action are refused before the action's name is checked, so an
    // unknown action with --min gets this message.
    if ((!outputs.empty() && action != "export") || ((minGiven || contains) && action != "search"))
        return usageError(err, "that option is not one of memory " + printable(action) + "'s");
    int minScore = 70;
    std::string problem;
    // After the test above, --min can be present for search alone; the other actions pass through
    // here with the default of 70.
    if (!readMinScore(args, 70, minScore, problem))
        return usageError(err, problem);
    try {
        if (action == "add") {
            if (rest.empty())
                return usageError(err, "memory add: no file given");
            return add(rest, out, err);
        }
        if (action == "search") {
            if (rest.size() != 1)
                return usageError(err, "memory search takes one text");
            TranslationMemory* memory = openProgramMemory(err, MemoryUse::Read);
            // The text is searched for only if the memory opened; otherwise the exit code is 1 and
            // openProgramMemory has said why.
            return memory ? search(*memory, rest.front(), minScore, contains, out) : 1;
        }
        if (action == "import") {
            if (rest.empty())
                return usageError(err, "memory import: no file given");
            TranslationMemory* memory = openProgramMemory(err, MemoryUse::Write);
            return memory ? import(*memory, rest, out, err) : 1;
        }
        if (action == "export") {
            if (outputs.size() != 1 || !rest.empty())
                return usageError(err, "memory export takes -o FILE.tmx alone");
            TranslationMemory* memory = openProgramMemory(err, MemoryUse::Read);
            return memory ? exportTmx(*memory, outputs.front(), out) : 1;
        }
        if (action == "stats") {
            if (!rest.empty())
                return usageError(err, "memory stats takes no argument");
            TranslationMemory* memory = openProgramMemory(err, MemoryUse::Read);
            return memory ? stats(*memory, out) : 1;
        }
    } catch (const Error& error) {
        err << "lexorin-cli: " << printable(error.what()) << '\n';
        return 1;
    }
    // Each branch above returns, so coming here means that the action matched none of them.
    return usageError(err, "unknown memory command '" + printable(action) + "'");
}

}  // namespace lexorin::cli
