#include "memory/translation_memory.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <ctime>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "memory/glossary.h"
#include "memory/memory_score.h"
#include "memory/sqlite_statement.h"
#include "text/line_text.h"

namespace lexorin {

namespace {

// "LXM1": what PRAGMA application_id holds in a memory, so that another SQLite file is known.
constexpr int32_t kApplicationId = 0x4C584D31;
constexpr int kSchemaVersion = 1;
// How long a statement waits for another connection's write before it gives up.
constexpr int kBusyTimeoutMs = 10000;
// How much longer than the shortest a list of trigram's slots must be for the lookup to search
// it for the slots counted from the others rather than walk it.
constexpr size_t kSkipFactor = 2;
// How many slots ahead a loop over candidates fetches their character bags.
constexpr size_t kFetchAhead = 8;

// Asks for the memory of `value` ahead of its use.
template <class T>
void fetch(const T& value) {
    __builtin_prefetch(&value);
}

// How many entries an import adds in one transaction.
constexpr size_t kImportBatch = 5000;
// The mark before and after a text in its trigrams: no code unit has it.
constexpr uint32_t kPad = 0x10000;

constexpr const char* kSchema = R"sql(
CREATE TABLE entries(
    id INTEGER PRIMARY KEY,
    source TEXT NOT NULL,
    source_raw BLOB,
    target TEXT NOT NULL,
    target_raw BLOB,
    source_lang TEXT NOT NULL,
    target_lang TEXT NOT NULL,
    length INTEGER NOT NULL,
    origin INTEGER NOT NULL,
    file TEXT NOT NULL,
    entry TEXT NOT NULL,
    position INTEGER NOT NULL,
    places TEXT NOT NULL,
    saved INTEGER NOT NULL,
    reviewed INTEGER NOT NULL
);
CREATE INDEX entries_source ON entries(source);
CREATE INDEX entries_length ON entries(length);
CREATE INDEX entries_place ON entries(file, entry, position) WHERE origin = 0;
CREATE VIRTUAL TABLE entries_text USING fts5(
    source, target, content='entries', content_rowid='id', tokenize='trigram');
CREATE TRIGGER entries_added AFTER INSERT ON entries BEGIN
    INSERT INTO entries_text(rowid, source, target) VALUES (new.id, new.source, new.target);
END;
CREATE TRIGGER entries_removed AFTER DELETE ON entries BEGIN
    INSERT INTO entries_text(entries_text, rowid, source, target)
        VALUES ('delete', old.id, old.source, old.target);
END;
)sql";

constexpr const char* kEntryColumns =
    "id, source, source_raw, target, target_raw, source_lang, target_lang, origin, file, entry, "
    "position, places, saved, reviewed, length";

// The standard UTF-8 a line text is kept as, and the line text itself when that UTF-8 does not
// give it back exactly (a lone surrogate, a malformed byte).
struct StoredText {
    std::string utf8;
    std::optional<std::string> raw;
};

StoredText storedText(const std::string& lineText) {
    StoredText stored{utf8FromLineText(lineText), std::nullopt};
    if (lineTextFromUtf8(stored.utf8) != lineText)
        stored.raw = lineText;
    return stored;
}

uint32_t gramHash(std::span<const uint32_t> units) {
    uint64_t h = 1469598103934665603ull;
    for (uint32_t unit : units) {
        h ^= unit;
        h *= 1099511628211ull;
    }
    return static_cast<uint32_t>((h ^ (h >> 31)) & 0x7fffffffu);
}

std::vector<uint32_t> distinct(std::vector<uint32_t> grams) {
    std::ranges::sort(grams);
    grams.erase(std::unique(grams.begin(), grams.end()), grams.end());
    return grams;
}

int64_t now() {
    return static_cast<int64_t>(std::time(nullptr));
}

}  // namespace

std::vector<uint32_t> paddedGrams(std::u16string_view units) {
    std::vector<uint32_t> padded(kGramLength - 1, kPad);
    padded.reserve(units.size() + 2 * (kGramLength - 1));
    for (char16_t unit : units)
        padded.push_back(unit);
    padded.insert(padded.end(), kGramLength - 1, kPad);
    std::vector<uint32_t> grams;
    grams.reserve(units.size() + kGramLength - 1);
    for (size_t i = 0; i + kGramLength <= padded.size(); ++i)
        grams.push_back(gramHash(std::span(padded).subspan(i, kGramLength)));
    return grams;
}

class TranslationMemory::Statement
    : public SqliteStatement<TranslationMemory, &TranslationMemory::fail> {
  public:
    using SqliteStatement::SqliteStatement;
};

std::unique_ptr<TranslationMemory> TranslationMemory::open(const std::filesystem::path& path) {
    const std::string name = path.string();
    std::error_code error;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), error);
        if (error)
            throw MemoryError(name + ": the translation memory cannot be created (" +
                              error.message() + ")");
    }
    // Created here first, so that it gets mode 0600 whatever the umask; SQLite gives its WAL
    // and shared-memory files the database's own mode.
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throw MemoryError(name + ": the translation memory cannot be opened (" +
                          std::generic_category().message(errno) + ")");
    struct stat status {};
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    ::close(fd);
    if (!regular)
        throw MemoryError(name + ": the translation memory is not a regular file");
    sqlite3* db = nullptr;
    const int result =
        sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (result != SQLITE_OK) {
        const std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(result);
        sqlite3_close(db);
        throw MemoryError(name + ": the translation memory cannot be opened (" + why + ")");
    }
    auto memory = std::make_unique<TranslationMemory>(Passkey(), path, db);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);
    memory->execute("PRAGMA journal_mode = WAL");
    memory->execute("PRAGMA synchronous = NORMAL");
    memory->createSchema();
    return memory;
}

TranslationMemory::TranslationMemory(Passkey, std::filesystem::path path, sqlite3* db)
    : path_(std::move(path)), db_(db) {}

TranslationMemory::~TranslationMemory() {
    glossary_.reset();
    sqlite3_close_v2(db_);
}

Glossary& TranslationMemory::glossary() {
    if (!glossary_)
        glossary_ = std::make_unique<Glossary>(db_, path_, languages_);
    return *glossary_;
}

void TranslationMemory::fail(std::string_view doing) const {
    const int code = sqlite3_errcode(db_);
    std::string why = sqlite3_errmsg(db_);
    if ((code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT)
        why = "the file is damaged or is no database: " + why;
    throw MemoryError(path_.string() + ": the translation memory cannot be " +
                      (doing == "read"    ? "read"
                       : doing == "write" ? "written"
                                          : "used") +
                      " (" + why + ")");
}

TranslationMemory::Statement TranslationMemory::prepare(std::string_view sql) const {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) !=
        SQLITE_OK)
        fail("read");
    return Statement(*this, statement);
}

void TranslationMemory::execute(std::string_view sql) const {
    char* message = nullptr;
    const std::string text(sql);
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        sqlite3_free(message);
        fail("read");
    }
}

namespace {

// A transaction that rolls back unless committed.
class Transaction {
  public:
    explicit Transaction(sqlite3* db, const std::function<void()>& fail) : db_(db) {
        if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            fail();
    }
    ~Transaction() {
        if (!committed_)
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit(const std::function<void()>& fail) {
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            fail();
        committed_ = true;
    }

  private:
    sqlite3* db_;
    bool committed_ = false;
};

}  // namespace

void TranslationMemory::createSchema() {
    auto version = [this] {
        Statement statement = prepare("PRAGMA user_version");
        return statement.step() ? statement.integer(0) : 0;
    };
    auto applicationId = [this] {
        Statement statement = prepare("PRAGMA application_id");
        return statement.step() ? statement.integer(0) : 0;
    };
    if (version() == kSchemaVersion && applicationId() == kApplicationId)
        return;
    Transaction transaction(db_, [this] { fail("write"); });
    // Another process may have made it meanwhile.
    if (version() == 0 && applicationId() == 0) {
        Statement tables = prepare("SELECT count(*) FROM sqlite_master");
        if (tables.step() && tables.integer(0) != 0)
            throw MemoryError(path_.string() + ": this is a database, but no translation memory");
        execute(kSchema);
        execute("PRAGMA user_version = " + std::to_string(kSchemaVersion));
        execute("PRAGMA application_id = " + std::to_string(kApplicationId));
    } else if (applicationId() != kApplicationId) {
        throw MemoryError(path_.string() + ": this is a database, but no translation memory");
    } else if (version() != kSchemaVersion) {
        throw MemoryError(path_.string() + ": the translation memory is of a newer version (" +
                          std::to_string(version()) + ") than this program reads");
    }
    transaction.commit([this] { fail("write"); });
}

// The trigrams of every original, by the slot each original has in it, with the originals
// themselves: what the count filter and the edit distance read.
struct TranslationMemory::GramIndex {
    std::vector<int64_t> ids;
    /// The originals one after the other, each from its slot's offset, `lengths` units long.
    std::u16string pool;
    std::vector<size_t> offsets;
    std::vector<uint32_t> lengths;
    /// Each original's character bag, the first check of a candidate: far cheaper than its edit
    /// distance, and most candidates of a long original fail it.
    std::vector<CharacterBag> bags;
    std::vector<uint8_t> alive;
    std::unordered_map<int64_t, uint32_t> slots;
    /// The slots holding each trigram, once each, by trigram and length (key()): a lookup walks
    /// only the lengths that can score.
    std::unordered_map<uint64_t, std::vector<uint32_t>> postings;
    static uint64_t key(uint32_t gram, size_t length) {
        return (uint64_t{gram} << 16) | std::min<size_t>(length, 0xffff);
    }
    /// The slots of each length, for lengths at which the count filter keeps every original.
    std::map<size_t, std::vector<uint32_t>> byLength;
    /// How many of a lookup's trigrams each slot holds, and the slots counted.
    std::vector<uint16_t> counts;
    std::vector<uint32_t> touched;
    /// A lookup's candidates, a bit a slot.
    std::vector<uint64_t> candidates;

    std::u16string_view text(uint32_t slot) const {
        return std::u16string_view(pool).substr(offsets[slot], lengths[slot]);
    }
    void add(int64_t id, const std::u16string& text) {
        const auto slot = static_cast<uint32_t>(ids.size());
        for (uint32_t gram : distinct(paddedGrams(text)))
            postings[key(gram, text.size())].push_back(slot);
        byLength[text.size()].push_back(slot);
        lengths.push_back(static_cast<uint32_t>(text.size()));
        bags.push_back(characterBag(text));
        ids.push_back(id);
        offsets.push_back(pool.size());
        pool += text;
        alive.push_back(1);
        counts.push_back(0);
        slots[id] = slot;
    }
    void remove(int64_t id) {
        auto found = slots.find(id);
        if (found == slots.end())
            return;
        alive[found->second] = 0;
        slots.erase(found);
    }
};

TranslationMemory::Statement& TranslationMemory::cached(const char* sql) const {
    for (auto& [text, statement] : statements_) {
        if (text == sql)
            return *statement;
    }
    statements_.emplace_back(sql, std::make_unique<Statement>(prepare(sql)));
    return *statements_.back().second;
}

void TranslationMemory::insert(const MemoryEntry& entry) {
    const StoredText source = storedText(entry.original);
    const StoredText target = storedText(entry.translation);
    std::u16string units = utf16FromLineText(entry.original);
    Statement& statement = cached(
        "INSERT INTO entries(source, source_raw, target, target_raw, source_lang, target_lang, "
        "length, origin, file, entry, position, places, saved, reviewed) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
    statement.bind(1, source.utf8).bindBlob(2, source.raw);
    statement.bind(3, target.utf8).bindBlob(4, target.raw);
    statement.bind(5, entry.languages.source).bind(6, entry.languages.target);
    statement.bind(7, static_cast<int64_t>(units.size()));
    statement.bind(8, static_cast<int64_t>(entry.origin == MemoryOrigin::Game ? 0 : 1));
    statement.bind(9, entry.file).bind(10, entry.entry).bind(11, entry.position);
    statement.bind(12, entry.places).bind(13, entry.saved ? entry.saved : now());
    statement.bind(14, static_cast<int64_t>(entry.reviewed));
    statement.run();
    if (index_)
        index_->add(sqlite3_last_insert_rowid(db_), std::move(units));
}

void TranslationMemory::erase(int64_t id) {
    Statement& remove = cached("DELETE FROM entries WHERE id = ?1");
    remove.bind(1, id);
    remove.run();
    if (index_)
        index_->remove(id);
}

TranslationMemory::GramIndex& TranslationMemory::gramIndex() const {
    Statement& version = cached("PRAGMA data_version");
    const int64_t current = version.step() ? version.integer(0) : 0;
    version.reset();
    if (index_ && current == indexVersion_)
        return *index_;
    auto index = std::make_unique<GramIndex>();
    Statement all = prepare("SELECT id, source, source_raw FROM entries ORDER BY id");
    while (all.step()) {
        const std::string original =
            all.isNull(2) ? lineTextFromUtf8(all.text(1)).value_or(all.text(1)) : all.text(2);
        index->add(all.integer(0), utf16FromLineText(original));
    }
    index_ = std::move(index);
    indexVersion_ = current;
    return *index_;
}

size_t TranslationMemory::remember(const std::vector<MemoryEntry>& entries) {
    // A write that fails leaves the trigram index to be read again.
    struct DropIndexUnlessDone {
        std::unique_ptr<GramIndex>& index;
        bool done = false;
        ~DropIndexUnlessDone() {
            if (!done)
                index.reset();
        }
    } guard{index_};
    Transaction transaction(db_, [this] { fail("write"); });
    Statement& existing = cached(
        "SELECT id, source, source_raw, target, target_raw, source_lang, target_lang, origin, "
        "file, entry, position, places, saved, reviewed, length FROM entries WHERE origin = 0 AND "
        "file = ?1 AND entry = ?2 AND position = ?3 AND source_lang = ?4 AND target_lang = ?5");
    size_t stored = 0;
    for (const MemoryEntry& entry : entries) {
        if (entry.translation.empty() || entry.translation == entry.original)
            continue;
        existing.bind(1, entry.file).bind(2, entry.entry).bind(3, entry.position);
        existing.bind(4, entry.languages.source).bind(5, entry.languages.target);
        std::vector<int64_t> replaced;
        bool same = false;
        while (existing.step()) {
            const MemoryEntry old = readEntry(existing);
            if (!same && old.original == entry.original && old.translation == entry.translation &&
                old.reviewed == entry.reviewed && old.places == entry.places)
                same = true;
            else
                replaced.push_back(old.id);
        }
        existing.reset();
        for (int64_t id : replaced)
            erase(id);
        if (same)
            continue;
        MemoryEntry game = entry;
        game.origin = MemoryOrigin::Game;
        insert(game);
        ++stored;
    }
    transaction.commit([this] { fail("write"); });
    guard.done = true;
    return stored;
}

TranslationMemory::ImportCount TranslationMemory::import(
    const std::vector<MemoryEntry>& entries, const std::function<void(size_t)>& progress) {
    // The trigram index is read again after an import rather than grown by it.
    index_.reset();
    // A transaction a batch, so that a save in the window waits for one batch, not the import.
    auto transaction = std::make_unique<Transaction>(db_, [this] { fail("write"); });
    Statement& known = cached(
        "SELECT source_raw, target_raw FROM entries WHERE source = ?1 AND target = ?2 AND "
        "source_lang = ?3 AND target_lang = ?4");
    ImportCount count;
    for (size_t i = 0; i < entries.size(); ++i) {
        const MemoryEntry& entry = entries[i];
        if (progress && i % 1024 == 0)
            progress(i);
        if (entry.original.empty() || entry.translation.empty())
            continue;
        const StoredText source = storedText(entry.original);
        const StoredText target = storedText(entry.translation);
        known.bind(1, source.utf8).bind(2, target.utf8);
        known.bind(3, entry.languages.source).bind(4, entry.languages.target);
        bool held = false;
        while (!held && known.step()) {
            held = (known.isNull(0) ? std::nullopt : std::optional(known.text(0))) == source.raw &&
                   (known.isNull(1) ? std::nullopt : std::optional(known.text(1))) == target.raw;
        }
        known.reset();
        if (held) {
            ++count.known;
            continue;
        }
        MemoryEntry imported = entry;
        imported.origin = MemoryOrigin::Imported;
        insert(imported);
        ++count.added;
        if (count.added % kImportBatch == 0) {
            transaction->commit([this] { fail("write"); });
            transaction = std::make_unique<Transaction>(db_, [this] { fail("write"); });
        }
    }
    transaction->commit([this] { fail("write"); });
    if (progress)
        progress(entries.size());
    return count;
}

MemoryEntry TranslationMemory::readEntry(Statement& row) const {
    MemoryEntry entry;
    entry.id = row.integer(0);
    entry.original =
        row.isNull(2) ? lineTextFromUtf8(row.text(1)).value_or(row.text(1)) : row.text(2);
    entry.translation =
        row.isNull(4) ? lineTextFromUtf8(row.text(3)).value_or(row.text(3)) : row.text(4);
    entry.languages = {row.text(5), row.text(6)};
    entry.origin = row.integer(7) == 0 ? MemoryOrigin::Game : MemoryOrigin::Imported;
    entry.file = row.text(8);
    entry.entry = row.text(9);
    entry.position = row.integer(10);
    entry.places = row.text(11);
    entry.saved = row.integer(12);
    entry.reviewed = row.integer(13) != 0;
    return entry;
}

void TranslationMemory::visitIds(const std::vector<int64_t>& ids,
                                 const std::function<void(const MemoryEntry&)>& visit) const {
    Statement& row = cached(
        "SELECT id, source, source_raw, target, target_raw, source_lang, target_lang, origin, "
        "file, entry, position, places, saved, reviewed, length FROM entries WHERE id = ?1 AND "
        "source_lang = ?2 AND target_lang = ?3");
    for (int64_t id : ids) {
        row.bind(1, id).bind(2, languages_.source).bind(3, languages_.target);
        if (row.step())
            visit(readEntry(row));
        row.reset();
    }
}

std::vector<MemoryMatch> TranslationMemory::lookup(std::string_view original, int minScore,
                                                   const MemoryPlace& place, size_t limit) const {
    minScore = std::clamp(minScore, 1, 100);
    const std::u16string units = utf16FromLineText(original);
    const size_t length = units.size();
    std::vector<MemoryMatch> matches;
    std::unordered_set<int64_t> seen;

    // Exact matches through the index of the originals' texts.
    {
        const StoredText source = storedText(std::string(original));
        Statement exact = prepare(std::string("SELECT ") + kEntryColumns +
                                  " FROM entries WHERE source = ?1 AND source_lang = ?2 AND "
                                  "target_lang = ?3");
        exact.bind(1, source.utf8).bind(2, languages_.source).bind(3, languages_.target);
        while (exact.step()) {
            MemoryEntry entry = readEntry(exact);
            seen.insert(entry.id);
            const int score = entry.original == original
                                  ? 100
                                  : matchScore(units, utf16FromLineText(entry.original));
            if (score >= minScore)
                matches.push_back({std::move(entry), score});
        }
    }

    if (minScore < 100) {
        // The lengths an entry may have and still score minScore: |la - lb| <= the distance
        // allowed for the longer one.
        const size_t low = length - std::min(length, maxDistanceFor(length, minScore));
        size_t high = length;
        while (high + 1 - length <= maxDistanceFor(high + 1, minScore))
            ++high;
        // For each length, how many of the query's different trigrams a candidate must hold
        // (the count filter); where that is none, every original of that length is a candidate.
        const std::vector<uint32_t> grams = paddedGrams(units);
        const std::vector<uint32_t> different = distinct(grams);
        // The lemma counts repeats; a trigram held is counted once here.
        const auto repeats = static_cast<int64_t>(grams.size() - different.size());
        std::vector<int64_t> needed(high - low + 1);
        bool counting = false;
        for (size_t other = low; other <= high; ++other) {
            const size_t longer = std::max(length, other);
            needed[other - low] = static_cast<int64_t>(longer + kGramLength - 1) -
                                  static_cast<int64_t>(kGramLength) *
                                      static_cast<int64_t>(maxDistanceFor(longer, minScore)) -
                                  repeats;
            counting = counting || needed[other - low] >= 1;
        }
        GramIndex& index = gramIndex();
        const CharacterBag bag = characterBag(units);
        // The candidates, one bit a slot: read in slot order without sorting them.
        std::vector<uint64_t>& candidates = index.candidates;
        candidates.assign((index.ids.size() + 63) / 64, 0);
        auto propose = [&candidates](uint32_t slot) {
            candidates[slot / 64] |= uint64_t{1} << (slot % 64);
        };
        // The longest lists of slots are not walked: a candidate needs at least `fewest` of the
        // trigrams, so it holds one of all but the (fewest - 1) most common, and the common ones
        // are then looked up for that candidate alone.
        std::vector<const std::vector<uint32_t>*> lists;
        int64_t fewest = 0;
        for (int64_t need : needed) {
            if (need >= 1)
                fewest = fewest == 0 ? need : std::min(fewest, need);
        }
        if (fewest >= 1) {
            // Each trigram's lists over the lengths that can score, the most common last.
            struct GramLists {
                size_t size = 0;
                std::vector<const std::vector<uint32_t>*> byLength;  // from `low` on
            };
            std::vector<GramLists> grams;
            const size_t lastLength = std::min<size_t>(high, 0xffff);
            for (uint32_t gram : different) {
                GramLists lists;
                lists.byLength.assign(lastLength - low + 1, nullptr);
                for (size_t other = low; other <= lastLength; ++other) {
                    auto found = index.postings.find(GramIndex::key(gram, other));
                    if (found == index.postings.end())
                        continue;
                    lists.byLength[other - low] = &found->second;
                    lists.size += found->second.size();
                }
                if (lists.size > 0)
                    grams.push_back(std::move(lists));
            }
            // Length by length, so that a slot's length is the one walked.
            std::vector<const std::vector<uint32_t>*> lists;
            std::vector<std::pair<uint32_t, int64_t>> pending;
            for (size_t other = low; other <= lastLength; ++other) {
                const int64_t need = needed[other - low];
                if (need < 1)
                    continue;
                lists.clear();
                for (const GramLists& gram : grams) {
                    if (gram.byLength[other - low])
                        lists.push_back(gram.byLength[other - low]);
                }
                if (static_cast<int64_t>(lists.size()) < need)
                    continue;
                std::ranges::sort(lists, {}, &std::vector<uint32_t>::size);
                // Skipping a list costs a search of it for each slot counted that passes the
                // character bags: worth it for all but the shortest.
                size_t skipped = 0;
                while (skipped + 1 < static_cast<size_t>(need) &&
                       lists[lists.size() - 1 - skipped]->size() >
                           kSkipFactor * lists.front()->size())
                    ++skipped;
                const size_t allowedHere = maxDistanceFor(std::max(length, other), minScore);
                const size_t walked = lists.size() - skipped;
                // Held in a local, so that growing `touched` does not make the loop load it again.
                uint16_t* const counts = index.counts.data();
                for (size_t i = 0; i < walked; ++i) {
                    for (uint32_t slot : *lists[i]) {
                        if (counts[slot]++ == 0)
                            index.touched.push_back(slot);
                    }
                }
                pending.clear();
                for (uint32_t slot : index.touched) {
                    const int64_t held = index.counts[slot];
                    index.counts[slot] = 0;
                    if (held >= need)
                        propose(slot);
                    else if (held + static_cast<int64_t>(skipped) >= need)
                        pending.emplace_back(slot, held);
                }
                index.touched.clear();
                // Only slots whose bags pass are searched for; a bag is a cache miss, so the
                // next ones are fetched ahead.
                size_t kept = 0;
                for (size_t i = 0; i < pending.size(); ++i) {
                    if (i + kFetchAhead < pending.size())
                        fetch(index.bags[pending[i + kFetchAhead].first]);
                    if (bagDistance(bag, index.bags[pending[i].first]) <= allowedHere)
                        pending[kept++] = pending[i];
                }
                pending.resize(kept);
                // The skipped lists are searched in slot order, each from where the last slot
                // was found, by doubling steps.
                std::ranges::sort(pending);
                for (size_t i = walked; i < lists.size() && !pending.empty(); ++i) {
                    const std::vector<uint32_t>& list = *lists[i];
                    size_t at = 0;
                    for (auto& [slot, held] : pending) {
                        if (held >= need)
                            continue;
                        size_t step = 1;
                        while (at + step < list.size() && list[at + step] < slot)
                            step *= 2;
                        const auto end = list.begin() + static_cast<std::ptrdiff_t>(
                                                            std::min(at + step + 1, list.size()));
                        at = static_cast<size_t>(
                            std::lower_bound(list.begin() + static_cast<std::ptrdiff_t>(at), end,
                                             slot) -
                            list.begin());
                        held += at < list.size() && list[at] == slot;
                    }
                }
                for (const auto& [slot, held] : pending) {
                    if (held >= need)
                        propose(slot);
                }
            }
        }
        for (auto at = index.byLength.lower_bound(low);
             at != index.byLength.end() && at->first <= high; ++at) {
            if (needed[at->first - low] < 1)
                std::ranges::for_each(at->second, propose);
        }
        // Each candidate measured against the original as the index holds it; only those that
        // score are read from the database.
        DistanceMeasure measure(units);
        std::vector<int64_t> scoring;
        std::unordered_map<int64_t, int> scores;
        auto measureSlot = [&](uint32_t slot) {
            // The character bags first: they rule out most candidates at a fraction of the cost
            // of the distance.
            const size_t longer = std::max<size_t>(length, index.lengths[slot]);
            const size_t allowed = maxDistanceFor(longer, minScore);
            if (bagDistance(bag, index.bags[slot]) > allowed || !index.alive[slot] ||
                (!seen.empty() && seen.contains(index.ids[slot])))
                return;
            const size_t distance = measure.within(index.text(slot), allowed);
            if (distance > allowed)
                return;
            const int score =
                std::min(99, static_cast<int>((200 * (longer - distance) + longer) / (2 * longer)));
            if (score >= minScore) {
                scoring.push_back(index.ids[slot]);
                scores[index.ids[slot]] = score;
            }
        };
        std::vector<uint32_t>& proposed = index.touched;
        for (size_t word = 0; word < candidates.size(); ++word) {
            for (uint64_t bits = candidates[word]; bits != 0; bits &= bits - 1)
                proposed.push_back(static_cast<uint32_t>(word * 64 + std::countr_zero(bits)));
        }
        for (size_t i = 0; i < proposed.size(); ++i) {
            if (i + kFetchAhead < proposed.size())
                fetch(index.bags[proposed[i + kFetchAhead]]);
            measureSlot(proposed[i]);
        }
        proposed.clear();
        std::ranges::sort(scoring);
        visitIds(scoring, [&](const MemoryEntry& entry) {
            matches.push_back({entry, scores[entry.id]});
        });
    }

    auto samePlace = [&](const MemoryEntry& entry) {
        return !place.file.empty() && entry.file == place.file && entry.entry == place.entry &&
               entry.position == place.position;
    };
    auto sameFile = [&](const MemoryEntry& entry) {
        return !place.file.empty() && entry.file == place.file;
    };
    std::ranges::sort(matches, [&](const MemoryMatch& a, const MemoryMatch& b) {
        if (a.score != b.score)
            return a.score > b.score;
        if (samePlace(a.entry) != samePlace(b.entry))
            return samePlace(a.entry);
        if (sameFile(a.entry) != sameFile(b.entry))
            return sameFile(a.entry);
        if (a.entry.saved != b.entry.saved)
            return a.entry.saved > b.entry.saved;
        return a.entry.id > b.entry.id;
    });
    if (limit != 0 && matches.size() > limit)
        matches.resize(limit);
    return matches;
}

std::vector<MemoryEntry> TranslationMemory::entriesContaining(std::string_view text,
                                                              size_t limit) const {
    const std::string needle = foldCase(lineTextFromUtf8(text).value_or(std::string(text)));
    std::vector<MemoryEntry> found;
    if (needle.empty())
        return found;
    auto holds = [&](const MemoryEntry& entry) {
        return foldCase(entry.original).find(needle) != std::string::npos ||
               foldCase(entry.translation).find(needle) != std::string::npos;
    };
    const std::u16string units = utf16FromLineText(needle);
    if (units.size() >= 3) {
        // Three characters or more: the trigram index of the texts finds the rows, which are
        // then checked with the full case folding.
        std::string phrase = "\"";
        for (char c : std::string(text)) {
            phrase += c;
            if (c == '"')
                phrase += '"';
        }
        phrase += '"';
        Statement search = prepare(
            "SELECT rowid FROM entries_text WHERE entries_text MATCH ?1 ORDER BY rowid DESC");
        search.bind(1, phrase);
        std::vector<int64_t> ids;
        while (search.step())
            ids.push_back(search.integer(0));
        visitIds(ids, [&](const MemoryEntry& entry) {
            if (holds(entry))
                found.push_back(entry);
        });
    } else {
        Statement all = prepare(std::string("SELECT ") + kEntryColumns +
                                " FROM entries WHERE source_lang = ?1 AND target_lang = ?2 "
                                "ORDER BY id DESC");
        all.bind(1, languages_.source).bind(2, languages_.target);
        while (all.step()) {
            MemoryEntry entry = readEntry(all);
            if (holds(entry))
                found.push_back(std::move(entry));
        }
    }
    std::ranges::stable_sort(
        found, [](const MemoryEntry& a, const MemoryEntry& b) { return a.saved > b.saved; });
    if (limit != 0 && found.size() > limit)
        found.resize(limit);
    return found;
}

void TranslationMemory::forEachEntry(const std::function<void(const MemoryEntry&)>& visit) const {
    Statement all = prepare(std::string("SELECT ") + kEntryColumns + " FROM entries ORDER BY id");
    while (all.step())
        visit(readEntry(all));
}

TranslationMemory::Stats TranslationMemory::stats() const {
    Stats stats;
    Statement totals = prepare(
        "SELECT count(*), coalesce(sum(origin = 1), 0), coalesce(sum(reviewed = 0), 0), "
        "count(DISTINCT CASE WHEN file <> '' THEN file END) FROM entries");
    if (totals.step()) {
        stats.entries = static_cast<size_t>(totals.integer(0));
        stats.imported = static_cast<size_t>(totals.integer(1));
        stats.unreviewed = static_cast<size_t>(totals.integer(2));
        stats.files = static_cast<size_t>(totals.integer(3));
    }
    Statement languages = prepare(
        "SELECT source_lang, target_lang, count(*) FROM entries GROUP BY 1, 2 ORDER BY 3 DESC, 1, "
        "2");
    while (languages.step())
        stats.languages.emplace_back(languages.text(0) + "-" + languages.text(1),
                                     static_cast<size_t>(languages.integer(2)));
    return stats;
}

}  // namespace lexorin
