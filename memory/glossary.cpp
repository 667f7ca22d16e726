/*
 * Keeps the glossary's terms in two SQLite tables and answers lookups by case-folded source within
 * one language pair. Reads go through prepare(), which makes the tables on first use, and then
 * through termId() or the join in terms(). Public writers follow one order: tables first, then a
 * Transaction, then the private helpers addOne(), eraseTerm() and storeOne(), then commit. The
 * helpers open no transaction themselves, so they rely on the caller's. An exception on the way
 * unwinds the Transaction and rolls the whole call back.
 */
#include "memory/glossary.h"

#include <sqlite3.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "memory/sqlite_statement.h"

namespace lexorin {

namespace {

// The glossary's tables. A term's `folded` source is what makes it one term whatever its case;
// its translations are kept in the order they were agreed.
constexpr const char* kGlossarySchema = R"sql(
CREATE TABLE IF NOT EXISTS glossary_terms(
    id INTEGER PRIMARY KEY,
    source TEXT NOT NULL,
    folded TEXT NOT NULL,
    source_lang TEXT NOT NULL,
    target_lang TEXT NOT NULL,
    note TEXT NOT NULL DEFAULT '',
    UNIQUE(folded, source_lang, target_lang)
);
CREATE TABLE IF NOT EXISTS glossary_translations(
    term INTEGER NOT NULL,
    target TEXT NOT NULL,
    rank INTEGER NOT NULL,
    UNIQUE(term, target)
);
)sql";

// Returns a view into the caller's text, so that text must outlive the result. Text made only of
// blanks gives an empty view.
std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A transaction that rolls back unless committed.
class Transaction {
  public:
    // IMMEDIATE takes the write lock at once, so what termId() reads inside the transaction cannot
    // be changed by another connection before the write that depends on it. After a failed BEGIN
    // open_ stays false and the destructor rolls nothing back.
    Transaction(sqlite3* db, bool& failed) : db_(db) {
        failed = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK;
        open_ = !failed;
    }
    ~Transaction() {
        if (open_)
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    bool commit() {
        open_ = false;
        return sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    }

  private:
    sqlite3* db_;
    bool open_ = false;
};

}  // namespace

// Full folding can change the length: "Straße" and "STRASSE" both fold to "strasse" and so count
// as one term. Accents are kept, so "café" and "cafe" differ.
std::string foldedText(std::string_view text) {
    icu::UnicodeString units = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    units.foldCase();
    std::string folded;
    units.toUTF8String(folded);
    return folded;
}

// Nested in Glossary so that it may name the private fail() as its template argument.
class Glossary::Statement : public SqliteStatement<Glossary, &Glossary::fail> {
  public:
    using SqliteStatement::SqliteStatement;
};

// Runs no SQL. The languages are held by reference, so they must outlive the glossary too, and
// each query binds their current values.
Glossary::Glossary(sqlite3* db, std::filesystem::path path, const MemoryLanguages& languages)
    : db_(db), path_(std::move(path)), languages_(languages) {}

// Takes its text from the connection's last error, so call it before any other SQLite call on db_.
// `doing` picks the verb: "read", "write", or else "used".
void Glossary::fail(std::string_view doing) const {
    const int code = sqlite3_errcode(db_);
    std::string why = sqlite3_errmsg(db_);
    // The low byte is the primary result code, so extended variants of these two errors match as
    // well.
    if ((code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT)
        why = "the file is damaged or is no database: " + why;
    throw MemoryError(path_.string() + ": the glossary cannot be " +
                      (doing == "read"    ? "read"
                       : doing == "write" ? "written"
                                          : "used") +
                      " (" + why + ")");
}

// The length is passed along, so `sql` needs no terminating zero.
Glossary::Statement Glossary::prepare(std::string_view sql) const {
    ensureTables();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) !=
        SQLITE_OK)
        fail("read");
    return Statement(*this, statement);
}

void Glossary::execute(std::string_view sql) const {
    const std::string text(sql);
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("write");
}

// The flag spares later calls the schema script; it is set only after the script succeeded, so a
// failure is tried again next time.
void Glossary::ensureTables() const {
    if (tablesMade_)
        return;
    // IF NOT EXISTS: another program may have made them meanwhile.
    if (sqlite3_exec(db_, kGlossarySchema, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("write");
    tablesMade_ = true;
}

// With data_version 2 and 5 changes made here, the result is 2 * 1000003 + 5 = 2000011.
int64_t Glossary::version() const {
    Statement statement = prepare("PRAGMA data_version");
    const int64_t changes = sqlite3_total_changes64(db_);
    // data_version tells other connections' writes, total_changes this one's.
    return (statement.step() ? statement.integer(0) : 0) * 1000003 + changes;
}

// Expects text already passed through trimmed() and foldedText(). The table's UNIQUE key allows at
// most one row here, so the first step decides.
std::optional<int64_t> Glossary::termId(std::string_view folded) const {
    Statement statement = prepare(
        "SELECT id FROM glossary_terms WHERE folded = ?1 AND source_lang = ?2 AND "
        "target_lang = ?3");
    statement.bind(1, folded).bind(2, languages_.source).bind(3, languages_.target);
    if (statement.step())
        return statement.integer(0);
    return std::nullopt;
}

std::vector<GlossaryTerm> Glossary::terms() const {
    std::vector<GlossaryTerm> found;
    // The inner join leaves out a term without translations. The ordering puts a term's rows side
    // by side, which the grouping below needs, and rank restores the order of adding.
    Statement rows = prepare(
        "SELECT t.id, t.source, t.note, g.target FROM glossary_terms t JOIN glossary_translations "
        "g ON g.term = t.id WHERE t.source_lang = ?1 AND t.target_lang = ?2 "
        "ORDER BY t.folded, t.id, g.rank");
    rows.bind(1, languages_.source).bind(2, languages_.target);
    while (rows.step()) {
        const int64_t id = rows.integer(0);
        // A new id starts a new term: rows (1, A), (1, B), (2, C) give two terms, the first with
        // translations A and B.
        if (found.empty() || found.back().id != id)
            found.push_back({id, rows.text(1), {}, rows.text(2)});
        found.back().translations.push_back(rows.text(3));
    }
    return found;
}

// Looks up the id, then reads the full list to fill in the translations, so the cost grows with
// the glossary. The two reads share no transaction; a term removed in between gives none.
std::optional<GlossaryTerm> Glossary::find(std::string_view source) const {
    const std::optional<int64_t> id = termId(foldedText(trimmed(source)));
    if (!id)
        return std::nullopt;
    for (GlossaryTerm& term : terms()) {
        if (term.id == *id)
            return std::move(term);
    }
    return std::nullopt;
}

// Finds or makes the term, then appends the translation. An existing term keeps its first
// spelling: adding "HERO" to "Hero" leaves "Hero".
Glossary::Added Glossary::addOne(std::string_view source, std::string_view target,
                                 const std::optional<std::string>& note) {
    source = trimmed(source);
    target = trimmed(target);
    if (source.empty() || target.empty())
        throw std::invalid_argument("a glossary term needs a source and a translation");
    const std::string folded = foldedText(source);
    Added added = Added::Known;
    std::optional<int64_t> id = termId(folded);
    if (!id) {
        Statement insert = prepare(
            "INSERT INTO glossary_terms(source, folded, source_lang, target_lang, note) "
            "VALUES (?1, ?2, ?3, ?4, ?5)");
        insert.bind(1, source).bind(2, folded).bind(3, languages_.source);
        insert.bind(4, languages_.target).bind(5, note.value_or(std::string()));
        insert.run();
        // `id` is the table's rowid, so this is the new term's number. It must be read before the
        // next insert changes it.
        id = sqlite3_last_insert_rowid(db_);
        added = Added::NewTerm;
    } else if (note) {
        Statement update = prepare("UPDATE glossary_terms SET note = ?1 WHERE id = ?2");
        update.bind(1, *note).bind(2, *id);
        update.run();
    }
    // The new rank is one above the highest, starting at 1: with ranks 1 and 3 left after a
    // removal, the next is 4. Translations are compared exactly, so "Held" and "held" are both
    // kept.
    Statement insert = prepare(
        "INSERT OR IGNORE INTO glossary_translations(term, target, rank) VALUES (?1, ?2, "
        "(SELECT coalesce(max(rank), 0) + 1 FROM glossary_translations WHERE term = ?1))");
    insert.bind(1, *id).bind(2, target);
    insert.run();
    // An ignored duplicate counts as zero changes, so the result stays Known. NewTerm is kept even
    // though a translation was inserted too.
    if (sqlite3_changes(db_) > 0 && added == Added::Known)
        added = Added::NewTranslation;
    return added;
}

Glossary::Added Glossary::add(std::string_view source, std::string_view target,
                              const std::optional<std::string>& note) {
    // Done before BEGIN: tables made inside a transaction would vanish on rollback while
    // tablesMade_ still said they exist.
    ensureTables();
    bool failed = false;
    Transaction transaction(db_, failed);
    if (failed)
        fail("write");
    const Added added = addOne(source, target, note);
    if (!transaction.commit())
        fail("write");
    return added;
}

bool Glossary::remove(std::string_view source, const std::optional<std::string>& target) {
    ensureTables();
    bool failed = false;
    Transaction transaction(db_, failed);
    if (failed)
        fail("write");
    const std::optional<int64_t> id = termId(foldedText(trimmed(source)));
    // Leaving here rolls back a transaction that has changed nothing.
    if (!id)
        return false;
    bool removed = false;
    if (target) {
        Statement erase =
            prepare("DELETE FROM glossary_translations WHERE term = ?1 AND target = ?2");
        erase.bind(1, *id).bind(2, trimmed(*target));
        erase.run();
        // Read before the next statement runs, as it counts the rows of the latest change only.
        removed = sqlite3_changes(db_) > 0;
        Statement left = prepare("SELECT count(*) FROM glossary_translations WHERE term = ?1");
        left.bind(1, *id);
        // A term must not outlive its last translation, because terms() would no longer show it.
        if (left.step() && left.integer(0) == 0) {
            Statement term = prepare("DELETE FROM glossary_terms WHERE id = ?1");
            term.bind(1, *id);
            term.run();
        }
    } else {
        Statement translations = prepare("DELETE FROM glossary_translations WHERE term = ?1");
        translations.bind(1, *id);
        translations.run();
        Statement term = prepare("DELETE FROM glossary_terms WHERE id = ?1");
        term.bind(1, *id);
        term.run();
        removed = true;
    }
    if (!transaction.commit())
        fail("write");
    return removed;
}

// The schema has no cascading delete, so both tables are cleared by hand. An id that is not there
// deletes nothing.
void Glossary::eraseTerm(int64_t id) {
    Statement translations = prepare("DELETE FROM glossary_translations WHERE term = ?1");
    translations.bind(1, id);
    translations.run();
    Statement erase = prepare("DELETE FROM glossary_terms WHERE id = ?1");
    erase.bind(1, id);
    erase.run();
}

void Glossary::storeOne(const GlossaryTerm& term) {
    const std::string folded = foldedText(trimmed(term.source));
    // Checked before anything is erased. The term's own number is allowed, so term 7 may change
    // from "Hero" to "HERO"; with id 0, any existing match is refused.
    if (const std::optional<int64_t> other = termId(folded); other && *other != term.id)
        throw std::invalid_argument("the glossary holds this term already");
    // The term is inserted afresh below, and its translations are ranked again from 1 in the order
    // given.
    if (term.id != 0)
        eraseTerm(term.id);
    bool first = true;
    for (const std::string& target : term.translations) {
        if (trimmed(target).empty() || trimmed(term.source).empty())
            continue;
        // The note goes with the first translation that is not blank; the later calls pass none,
        // which leaves it alone.
        addOne(term.source, target, first ? std::optional(term.note) : std::nullopt);
        first = false;
    }
}

void Glossary::store(const GlossaryTerm& term) {
    update({}, {term});
}

void Glossary::update(const std::vector<int64_t>& removed,
                      const std::vector<GlossaryTerm>& stored) {
    ensureTables();
    bool failed = false;
    Transaction transaction(db_, failed);
    if (failed)
        fail("write");
    // Removals come first, so a stored term may take over the source of one removed in the same
    // call.
    for (int64_t id : removed)
        eraseTerm(id);
    for (const GlossaryTerm& term : stored)
        storeOne(term);
    if (!transaction.commit())
        fail("write");
}

Glossary::ImportCount Glossary::import(const std::vector<GlossaryRow>& rows) {
    ensureTables();
    bool failed = false;
    Transaction transaction(db_, failed);
    if (failed)
        fail("write");
    ImportCount count;
    for (const GlossaryRow& row : rows) {
        if (trimmed(row.source).empty() || trimmed(row.target).empty()) {
            ++count.skipped;
            continue;
        }
        // An imported note fills a term's empty note, never replaces one.
        std::optional<std::string> note;
        // The check also sees rows added earlier in this import: of two rows for one new term with
        // notes "x" and "y", "x" stays.
        if (!row.note.empty()) {
            const std::optional<int64_t> id = termId(foldedText(trimmed(row.source)));
            bool empty = !id;
            if (id) {
                Statement held = prepare("SELECT note FROM glossary_terms WHERE id = ?1");
                held.bind(1, *id);
                empty = held.step() && held.text(0).empty();
            }
            if (empty)
                note = row.note;
        }
        // Rows hero/A, hero/B and HERO/A on an empty glossary count 1 term, 2 translations and 1
        // known.
        switch (addOne(row.source, row.target, note)) {
            case Added::NewTerm:
                ++count.terms;
                ++count.translations;
                break;
            case Added::NewTranslation:
                ++count.translations;
                break;
            case Added::Known:
                ++count.known;
                break;
        }
    }
    if (!transaction.commit())
        fail("write");
    return count;
}

}  // namespace lexorin
