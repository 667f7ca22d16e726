// The glossary's terms found in a line: whole words, case-insensitive, inflected forms counted on
// both sides. Two words are one when they are equal case folded, or when Hunspell gives them a
// common stem (where a dictionary of their language is installed and knows both), or else when
// they share a prefix of all but the last two letters of each, never shorter than four letters
// ("дракона" is "Дракон"; "Меч" matches only itself). A term of several words matches the same
// number of words in a row.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/translation_checks.h"
#include "text/word_stems.h"

namespace lexorin {

/// One term as the check reads it (memory/glossary.h keeps them): standard UTF-8.
struct AgreedTerm {
    std::string source;
    std::vector<std::string> translations;
    std::string note;
};

/// A word of a text: where it lies (UTF-16 code units) and its case-folded UTF-8.
struct TextWord {
    size_t begin = 0;
    size_t end = 0;
    std::string folded;
};

/// The words of `text` (UTF-16): runs of letters, digits and combining marks.
std::vector<TextWord> wordsOf(std::u16string_view text);

/// Whether the case-folded words `a` and `b` are one word, by the rule above; `stemmer` may be
/// none.
bool sameWord(std::string_view a, std::string_view b, const WordStemmer* stemmer);

class TermMatcher {
  public:
    /// `sourceStems` and `targetStems` may be none (no dictionary of that language).
    TermMatcher(std::vector<AgreedTerm> terms, std::shared_ptr<const WordStemmer> sourceStems,
                std::shared_ptr<const WordStemmer> targetStems);

    const std::vector<AgreedTerm>& terms() const { return terms_; }
    bool empty() const { return terms_.empty(); }

    /// One term found in a text: its index in terms() and where it lies (UTF-16 code units).
    struct Occurrence {
        size_t term = 0;
        size_t begin = 0;
        size_t end = 0;
        friend bool operator==(const Occurrence&, const Occurrence&) = default;
    };
    /// The terms the original (UTF-16) holds, in text order; where two overlap, the longer.
    std::vector<Occurrence> termsIn(std::u16string_view original) const;
    /// Whether `translation` (UTF-16) holds one of term `term`'s agreed translations.
    bool holdsTranslation(std::u16string_view translation, size_t term) const;

    /// The glossary check of a line (line texts): one finding for each term of the original
    /// whose translation holds none of its agreed translations. An empty translation passes.
    std::vector<CheckFinding> check(std::string_view original, std::string_view translation) const;

  private:
    struct Prepared {
        std::vector<std::string> sourceWords;
        /// Each translation's words; a translation without words is matched as folded text.
        std::vector<std::vector<std::string>> translationWords;
        std::vector<std::string> foldedTranslations;
    };
    /// Whether `phrase` matches the words of `words` from `at` on.
    /// The keys of a word: its first four letters, and those of each of its stems. Two words
    /// that sameWord takes for one share a key.
    static std::vector<std::string> wordKeys(const std::string& word, const WordStemmer* stemmer);
    static bool matchesAt(const std::vector<TextWord>& words, size_t at,
                          const std::vector<std::string>& phrase, const WordStemmer* stemmer);

    std::vector<AgreedTerm> terms_;
    std::vector<Prepared> prepared_;
    /// The keys a word can match by (wordKeys), each with the terms whose first word has it: a
    /// line is matched against the few terms that can begin at each of its words, not all.
    std::map<std::string, std::vector<size_t>, std::less<>> byFirstWord_;
    std::shared_ptr<const WordStemmer> sourceStems_;
    std::shared_ptr<const WordStemmer> targetStems_;
};

}  // namespace lexorin
