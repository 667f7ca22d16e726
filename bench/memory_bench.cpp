// The translation memory at 200,000 entries: a TMX of that size imported as `memory import`
// does it, the database's size, and the lookup of the window's suggestions pane (minimum 70) per
// line, median and worst, against the goal of one frame (16 ms).
//
// Usage: memory_bench [ENTRIES] [LOOKUPS]. The memory is made in a temporary folder
// (LEXORIN_MEMORY and XDG_DATA_HOME point there) and removed afterwards.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "memory/memory_score.h"
#include "memory/tmx_file.h"
#include "memory/translation_memory.h"
#include "text/line_text.h"

namespace fs = std::filesystem;
using namespace lexorin;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kFrameMs = 16.0;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The thread's processor time, steadier than the real time on a busy machine.
double cpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Game texts: one to nine words of a vocabulary of common words and made-up names, a number
// now and then, a question or an exclamation.
class Texts {
  public:
    explicit Texts(unsigned seed) : random_(seed) {
        const char* common[] = {"the",   "to",    "start", "press", "game",   "new",    "level",
                                "sound", "on",    "off",   "back",  "menu",   "score",  "you",
                                "are",   "sure",  "exit",  "play",  "again",  "best",   "time",
                                "lives", "bonus", "next",  "of",    "and",    "your",   "help",
                                "save",  "load",  "music", "high",  "scores", "select", "key"};
        for (const char* word : common)
            words_.emplace_back(word);
        // The words of the English spelling dictionary where it is installed (Debian's
        // hunspell-en-us); made-up words of a few syllables otherwise, whose trigrams repeat far
        // more than a language's do.
        std::ifstream dictionary("/usr/share/hunspell/en_US.dic");
        std::string line;
        std::getline(dictionary, line);  // the count
        while (std::getline(dictionary, line)) {
            const std::string word = line.substr(0, line.find('/'));
            if (word.size() >= 2 && std::isalpha(static_cast<unsigned char>(word[0])))
                words_.push_back(word);
        }
        source_ = words_.size() > 1000 ? "words of /usr/share/hunspell/en_US.dic" : "made-up words";
        const char* syllables[] = {"ka",  "ro",  "mi", "ten", "zu",  "lo",  "vor", "an", "el",
                                   "dra", "gon", "is", "ur",  "bel", "qua", "sh",  "ix", "om"};
        for (int i = 0; words_.size() < 1000 && i < 3000; ++i) {
            std::string word;
            const int parts = 1 + static_cast<int>(random_() % 3);
            for (int p = 0; p < parts; ++p)
                word += syllables[random_() % std::size(syllables)];
            words_.push_back(word);
        }
    }
    const std::string& source() const { return source_; }
    std::string next() {
        const int count = 1 + static_cast<int>(random_() % 9);
        std::string text;
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                text += ' ';
            // Common words half the time.
            text += random_() % 2 ? words_[random_() % 35] : words_[random_() % words_.size()];
            if (random_() % 10 == 0)
                text += " " + std::to_string(random_() % 100);
        }
        text[0] = static_cast<char>(text[0] >= 'a' && text[0] <= 'z' ? text[0] - 32 : text[0]);
        switch (random_() % 4) {
            case 0:
                text += '?';
                break;
            case 1:
                text += '!';
                break;
            default:
                break;
        }
        return text;
    }
    // `text` with a few letters changed, as the next build of a game words it.
    std::string varied(std::string text) {
        const int edits = 1 + static_cast<int>(random_() % 3);
        for (int e = 0; e < edits && !text.empty(); ++e)
            text[random_() % text.size()] = static_cast<char>('a' + random_() % 26);
        return text;
    }
    std::mt19937& random() { return random_; }

  private:
    std::mt19937 random_;
    std::vector<std::string> words_;
    std::string source_;
};

uintmax_t sizeOf(const fs::path& path) {
    std::error_code error;
    const uintmax_t size = fs::file_size(path, error);
    return error ? 0 : size;
}

}  // namespace

int main(int argc, char** argv) {
    const size_t entryCount = argc > 1 ? std::stoul(argv[1]) : 200000;
    const size_t lookups = argc > 2 ? std::stoul(argv[2]) : 2000;
    char folderTemplate[] = "/tmp/lexorin-memory-bench-XXXXXX";
    if (!::mkdtemp(folderTemplate)) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path folder = folderTemplate;
    const fs::path database = folder / "memory.db";
    ::setenv("LEXORIN_MEMORY", database.c_str(), 1);
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);

    Texts texts(20261231);
    std::vector<MemoryEntry> entries;
    entries.reserve(entryCount);
    for (size_t i = 0; i < entryCount; ++i) {
        MemoryEntry entry;
        entry.original = texts.next();
        entry.translation = "Перевод " + std::to_string(i) + ": " + entry.original;
        entry.file = "game" + std::to_string(i / 500) + ".jar";
        entry.entry = "Menu.class";
        entry.position = static_cast<int64_t>(i % 500);
        entries.push_back(std::move(entry));
    }
    std::printf("texts: one to nine words, half of them common ones, the others %s\n",
                texts.source().c_str());
    const fs::path tmx = folder / "memory.tmx";
    writeTmx(tmx, entries, MemoryLanguages{});

    auto start = Clock::now();
    const TmxContents contents = readTmx(tmx, MemoryLanguages{});
    const double readMs = millisecondsSince(start);
    auto memory = TranslationMemory::open(database);
    const auto imported = memory->import(contents.entries);
    const double importMs = millisecondsSince(start);
    std::printf("TMX import: %zu entries (%.1f MiB of TMX) in %.2f s (%.2f s reading the XML)\n",
                imported.added, static_cast<double>(sizeOf(tmx)) / (1 << 20), importMs / 1000,
                readMs / 1000);
    memory.reset();
    memory = TranslationMemory::open(database);  // the WAL is folded in at the last close
    std::printf("database: %.1f MiB (%.0f bytes an entry), WAL %.1f MiB\n",
                static_cast<double>(sizeOf(database)) / (1 << 20),
                static_cast<double>(sizeOf(database)) / static_cast<double>(entryCount),
                static_cast<double>(sizeOf(fs::path(database.string() + "-wal"))) / (1 << 20));

    // A third of the lines as the memory holds them, a third a little changed, a third new.
    std::vector<std::string> queries;
    for (size_t i = 0; i < lookups; ++i) {
        const std::string& stored = entries[texts.random()() % entries.size()].original;
        queries.push_back(i % 3 == 0 ? stored : i % 3 == 1 ? texts.varied(stored) : texts.next());
    }
    queries.push_back("OK");
    // The first fuzzy lookup of a connection reads the trigram index: timed on its own.
    start = Clock::now();
    memory->lookup("Warming up the index", 70);
    std::printf("trigram index read at the first lookup: %.0f ms\n", millisecondsSince(start));
    std::vector<double> times;
    std::vector<double> cpuTimes;
    size_t suggestions = 0;
    for (const std::string& query : queries) {
        start = Clock::now();
        const double cpuStart = cpuMilliseconds();
        suggestions += memory->lookup(query, 70, {}, 9).size();
        cpuTimes.push_back(cpuMilliseconds() - cpuStart);
        times.push_back(millisecondsSince(start));
    }
    for (auto* measured : {&times, &cpuTimes}) {
        std::ranges::sort(*measured);
        const double median = (*measured)[measured->size() / 2];
        const double p99 = (*measured)[measured->size() * 99 / 100];
        const double worst = measured->back();
        std::printf(
            "lookup, %s (minimum 70, %zu lines, %.2f suggestions a line): median %.3f ms, "
            "99th percentile %.3f ms, worst %.3f ms; goal %.0f ms: %s\n",
            measured == &times ? "real time" : "processor time", queries.size(),
            static_cast<double>(suggestions) / static_cast<double>(queries.size()), median, p99,
            worst, kFrameMs, worst <= kFrameMs ? "met" : "NOT met");
    }

    start = Clock::now();
    const size_t found = memory->entriesContaining("press start").size();
    std::printf("concordance \"press start\": %zu entries in %.1f ms\n", found,
                millisecondsSince(start));

    memory.reset();
    fs::remove_all(folder);
    return 0;
}
