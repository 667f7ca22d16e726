// The glossary: the terms a translator has agreed on (a source word or phrase, one or more
// translations, a note), kept in the translation memory's own database, so that a hero keeps one
// name in every game. Texts are standard UTF-8, as typed; a term is found again whatever its case.
//
// Its tables live beside the memory's and are made on the first use of the glossary, so that a
// database written by a program without a glossary reads on as before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "memory/translation_memory.h"

struct sqlite3;

namespace lexorin {

/// One agreed term.
struct GlossaryTerm {
    /// The database's own number; 0 before the term is stored.
    int64_t id = 0;
    /// The source word or phrase, as typed.
    std::string source;
    /// The agreed translations, in the order they were added; never empty once stored.
    std::vector<std::string> translations;
    std::string note;

    friend bool operator==(const GlossaryTerm&, const GlossaryTerm&) = default;
};

/// One row of an exchange file: a source with one translation (and perhaps a note).
struct GlossaryRow {
    std::string source;
    std::string target;
    std::string note;
};

/// `text` case folded (ICU's full folding of UTF-8), as terms are compared.
std::string foldedText(std::string_view text);

class Glossary {
  public:
    /// The glossary of the memory's database behind `db` (which must outlive it), for the
    /// languages `languages` (which the memory keeps). Made by TranslationMemory::glossary().
    Glossary(sqlite3* db, std::filesystem::path path, const MemoryLanguages& languages);
    Glossary(const Glossary&) = delete;
    Glossary& operator=(const Glossary&) = delete;

    /// Every term, by its folded source. Throws MemoryError.
    std::vector<GlossaryTerm> terms() const;
    /// The term whose source is `source` (case folded); none when there is none.
    std::optional<GlossaryTerm> find(std::string_view source) const;

    enum class Added {
        /// A new term with this translation.
        NewTerm,
        /// The term was there; the translation was added to it.
        NewTranslation,
        /// The term held the translation already (its note may have changed).
        Known,
    };
    /// Adds `target` to the term `source` (made when there is none). A note given replaces the
    /// term's; none keeps it. Blanks at either end are dropped; an empty source or target is
    /// refused with std::invalid_argument. Throws MemoryError.
    Added add(std::string_view source, std::string_view target,
              const std::optional<std::string>& note = std::nullopt);

    /// Removes the term `source`, or only its translation `target` (the term goes with its last
    /// translation). False when there was nothing to remove. Throws MemoryError.
    bool remove(std::string_view source, const std::optional<std::string>& target = std::nullopt);

    /// Puts `term` in place of the term numbered `term.id` (its source, translations and note),
    /// or adds it when its id is 0. A term without translations is removed. Throws MemoryError,
    /// and std::invalid_argument when another term has the same source.
    void store(const GlossaryTerm& term);

    /// What the Glossary table's OK does, as one transaction: removes the terms numbered
    /// `removed`, then stores each of `stored` as store() does. Nothing changes when one fails
    /// (std::invalid_argument for two terms of one source; MemoryError).
    void update(const std::vector<int64_t>& removed, const std::vector<GlossaryTerm>& stored);

    struct ImportCount {
        size_t terms = 0;
        size_t translations = 0;
        /// Rows the glossary held already.
        size_t known = 0;
        /// Rows without a source or a target.
        size_t skipped = 0;
    };
    /// Adds every row, in one transaction. Throws MemoryError.
    ImportCount import(const std::vector<GlossaryRow>& rows);

    /// A number that changes whenever any connection changed the database: a cached copy of the
    /// terms is read again once it differs.
    int64_t version() const;

    /// What a layer above made of the terms (the checks' matcher), with the version() it was
    /// made at: kept with this connection, so that a new connection never meets an old copy.
    struct Derived {
        int64_t version = -1;
        std::shared_ptr<const void> value;
    };
    Derived& derived() const { return derived_; }

  private:
    class Statement;
    Statement prepare(std::string_view sql) const;
    void execute(std::string_view sql) const;
    [[noreturn]] void fail(std::string_view doing) const;
    /// Makes the tables when they are missing.
    void ensureTables() const;
    std::optional<int64_t> termId(std::string_view folded) const;
    Added addOne(std::string_view source, std::string_view target,
                 const std::optional<std::string>& note);
    void eraseTerm(int64_t id);
    void storeOne(const GlossaryTerm& term);

    sqlite3* db_;
    std::filesystem::path path_;
    const MemoryLanguages& languages_;
    mutable bool tablesMade_ = false;
    mutable Derived derived_;
};

}  // namespace lexorin
