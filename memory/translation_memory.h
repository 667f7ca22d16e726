// The translation memory: every translation saved, one SQLite database per user, offered again
// for every new text in every game. Texts are line texts (text/line_text.h) and kept exactly;
// whatever the database cannot hold as UTF-8 text is kept beside it as bytes.
//
// The database runs in WAL mode with a busy timeout, so that the window and several commands can
// use it at once. Every statement takes its texts as SQL parameters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/error.h"

namespace lexorin {
/// How many code units an n-gram of the lookup's index holds.
inline constexpr size_t kGramLength = 3;
}  // namespace lexorin

struct sqlite3;

namespace lexorin {

class Glossary;

/// A memory that cannot be opened, read or written: one message naming the database and why.
class MemoryError : public Error {
  public:
    explicit MemoryError(const std::string& text) : Error(Problem::plain(text)) {}
};

/// The languages of the originals and of the translations, by their primary subtags.
struct MemoryLanguages {
    std::string source = "en";
    std::string target = "ru";
    friend bool operator==(const MemoryLanguages&, const MemoryLanguages&) = default;
};

/// Where an entry came from.
enum class MemoryOrigin {
    /// Saved from a game (a save in the window, `apply`, `memory add`).
    Game,
    /// Read from a TMX or PO file.
    Imported,
};

/// One remembered translation.
struct MemoryEntry {
    /// The database's own number; 0 before the entry is stored.
    int64_t id = 0;
    /// Line texts, exactly.
    std::string original;
    std::string translation;
    MemoryLanguages languages;
    MemoryOrigin origin = MemoryOrigin::Game;
    /// The file it was saved from (its full path), or for an imported entry the file name its
    /// exchange file named (or the exchange file's own name).
    std::string file;
    /// The archive entry of its line; empty for a lone class.
    std::string entry;
    /// The line's position in its entry (its key in the side file); -1 when unknown.
    int64_t position = -1;
    /// The places that load it (text/line_context.h, joinedPlaces); may be empty.
    std::string places;
    /// When it was saved: seconds since 1970 (UTC).
    int64_t saved = 0;
    /// False while its line needs review.
    bool reviewed = true;
};

/// An entry found for an original, with how close its original is (memory/memory_score.h).
struct MemoryMatch {
    MemoryEntry entry;
    int score = 0;
};

/// The line a lookup is for, so that entries from the same game and place rank first.
struct MemoryPlace {
    std::string file;
    std::string entry;
    int64_t position = -1;
};

class TranslationMemory {
  public:
    /// Opens the database at `path`, creating it (mode 0600, and its folder) when there is none.
    /// Throws MemoryError when it cannot be opened or is no translation memory.
    static std::unique_ptr<TranslationMemory> open(const std::filesystem::path& path);
    ~TranslationMemory();
    TranslationMemory(const TranslationMemory&) = delete;
    TranslationMemory& operator=(const TranslationMemory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    /// The languages that lookups, searches and new entries use; English and Russian unless set.
    const MemoryLanguages& languages() const { return languages_; }
    void setLanguages(MemoryLanguages languages) { languages_ = std::move(languages); }

    /// Stores entries saved from a game, in one transaction: each replaces the entry of the same
    /// file, entry, position and languages (an entry that says the same is left as it was).
    /// Entries with an empty translation, or one equal to the original, are left out. Returns
    /// how many were stored. Throws MemoryError.
    size_t remember(const std::vector<MemoryEntry>& entries);

    struct ImportCount {
        /// New entries of origin Imported.
        size_t added = 0;
        /// Pairs the memory already held (any origin), left as they were.
        size_t known = 0;
    };
    /// Adds imported entries, a few thousand a transaction (so that other programs wait for one
    /// batch at most); never replaces an entry. `progress` (may be
    /// empty) is told how many of the entries were done. Throws MemoryError.
    ImportCount import(const std::vector<MemoryEntry>& entries,
                       const std::function<void(size_t done)>& progress = {});

    /// The entries (of the memory's languages) whose original scores at least `minScore` (1 to
    /// 100) against `original`, best first: by score, then those of the same file and place as
    /// `place`, then those of the same file, then the most recent. At most `limit` when not 0.
    /// Candidates come from indexes alone: the database's index of the originals' texts, and an
    /// index of their trigrams that the connection keeps in memory (read from the database at
    /// the first fuzzy lookup, and again once another connection changed it). Only originals
    /// that share enough trigrams to score `minScore` are measured, so every entry scoring at
    /// least that is found. Throws MemoryError.
    std::vector<MemoryMatch> lookup(std::string_view original, int minScore,
                                    const MemoryPlace& place = {}, size_t limit = 0) const;

    /// The entries (of the memory's languages) whose original or translation holds `text`
    /// (standard UTF-8), case folded, the most recent first. At most `limit` when not 0.
    /// Throws MemoryError.
    std::vector<MemoryEntry> entriesContaining(std::string_view text, size_t limit = 0) const;

    /// Every entry, in the order stored. Throws MemoryError.
    void forEachEntry(const std::function<void(const MemoryEntry&)>& visit) const;

    struct Stats {
        size_t entries = 0;
        size_t imported = 0;
        size_t unreviewed = 0;
        /// "en-ru" with the number of entries, most first.
        std::vector<std::pair<std::string, size_t>> languages;
        /// How many different files the entries came from.
        size_t files = 0;
    };
    Stats stats() const;

    /// The glossary kept in the same database (memory/glossary.h), in the memory's languages.
    Glossary& glossary();

    /// Made only by open().
    struct Passkey {
        explicit Passkey() = default;
    };
    TranslationMemory(Passkey, std::filesystem::path path, sqlite3* db);

  private:
    class Statement;
    struct GramIndex;
    Statement prepare(std::string_view sql) const;
    /// A statement prepared once for the connection.
    Statement& cached(const char* sql) const;
    void execute(std::string_view sql) const;
    [[noreturn]] void fail(std::string_view doing) const;
    void createSchema();
    /// Inserts `entry`, and into the trigram index when it is read.
    void insert(const MemoryEntry& entry);
    void erase(int64_t id);
    /// The trigram index, read again when another connection changed the database.
    GramIndex& gramIndex() const;
    MemoryEntry readEntry(Statement& row) const;
    /// The entries of `ids` (in the memory's languages), fetched one by one.
    void visitIds(const std::vector<int64_t>& ids,
                  const std::function<void(const MemoryEntry&)>& visit) const;

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    MemoryLanguages languages_;
    mutable std::vector<std::pair<const char*, std::unique_ptr<Statement>>> statements_;
    mutable std::unique_ptr<GramIndex> index_;
    /// PRAGMA data_version when the index was read.
    mutable int64_t indexVersion_ = 0;
    std::unique_ptr<Glossary> glossary_;
};

/// The trigrams of `units` padded with two marks at either end, each as a 31-bit hash (a
/// collision only adds a candidate): every trigram of a text, with repeats (a text of L units has
/// L + 2). Two texts whose longer one is L units long and whose edit distance is d share at least
/// L + 2 - 3d of them counted with repeats (the q-gram lemma): the count filter of the lookup.
std::vector<uint32_t> paddedGrams(std::u16string_view units);

}  // namespace lexorin
