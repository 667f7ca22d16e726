/*
 * Finds agreed terms in an original line and checks that its translation uses one of the agreed
 * renderings. Texts are cut into case-folded words by wordsOf, and sameWord decides whether two
 * words count as one. The matcher prepares the words of its terms once, when it is built, and
 * indexes each term by keys of its first source word. A lookup takes candidates from that index
 * and confirms them word by word, so the keys may be too generous but must not miss a pair that
 * sameWord accepts.
 */
#include "text/glossary_terms.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>

#include "text/line_text.h"

namespace lexorin {

namespace {

// Combining marks count, so a letter written as a base and a separate accent does not split its
// word. Hyphens and apostrophes do split: "don't" is "don" and "t".
bool wordCharacter(UChar32 c) {
    return u_isalnum(c) || (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0;
}

// How many code points `text` (UTF-8) holds.
size_t codePoints(std::string_view text) {
    size_t count = 0;
    for (char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// How many code points `a` and `b` (UTF-8) share from their start.
size_t commonPrefix(std::string_view a, std::string_view b) {
    const auto* x = reinterpret_cast<const uint8_t*>(a.data());
    const auto* y = reinterpret_cast<const uint8_t*>(b.data());
    int32_t i = 0;
    int32_t j = 0;
    size_t shared = 0;
    while (i < static_cast<int32_t>(a.size()) && j < static_cast<int32_t>(b.size())) {
        UChar32 p = 0;
        UChar32 q = 0;
        U8_NEXT(x, i, static_cast<int32_t>(a.size()), p);
        U8_NEXT(y, j, static_cast<int32_t>(b.size()), q);
        // U8_NEXT gives a negative value for ill-formed bytes. Without the second test two broken
        // sequences would compare equal and lengthen the prefix.
        if (p != q || p < 0)
            break;
        ++shared;
    }
    return shared;
}

// The shortest prefix two inflected forms share.
constexpr size_t kShortestPrefix = 4;
// How many letters at a word's end an inflection may change.
constexpr size_t kInflectedEnd = 2;

std::vector<std::string> foldedWords(std::string_view utf8) {
    std::vector<std::string> words;
    // Text that lineTextFromUtf8 cannot convert is used as it stands, so a term is not dropped for
    // it.
    const std::u16string units =
        utf16FromLineText(lineTextFromUtf8(utf8).value_or(std::string(utf8)));
    for (TextWord& word : wordsOf(units))
        words.push_back(std::move(word.folded));
    return words;
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

}  // namespace

std::vector<TextWord> wordsOf(std::u16string_view text) {
    std::vector<TextWord> words;
    const auto* units = reinterpret_cast<const UChar*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < length) {
        const int32_t start = i;
        UChar32 c = 0;
        U16_NEXT(units, i, length, c);
        if (!wordCharacter(c))
            continue;
        // `end` moves only past characters known to belong to the word, while `next` reads ahead.
        // In "Меч, дракона" the words lie at 0 to 3 and 5 to 12, the end being exclusive.
        int32_t end = i;
        while (end < length) {
            int32_t next = end;
            U16_NEXT(units, next, length, c);
            if (!wordCharacter(c))
                break;
            end = next;
        }
        const std::u16string_view word =
            text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
        words.push_back({static_cast<size_t>(start), static_cast<size_t>(end),
                         utf8FromLineText(foldCase(lineTextFromUtf16(word)))});
        i = end;
    }
    return words;
}

bool sameWord(std::string_view a, std::string_view b, const WordStemmer* stemmer) {
    if (a == b)
        return true;
    if (stemmer) {
        const std::vector<std::string> first = stemmer->stems(a);
        const std::vector<std::string> second = stemmer->stems(b);
        // Where the dictionary knows both words, it alone tells; a name it lacks goes by the
        // prefix.
        if (!first.empty() && !second.empty()) {
            // binary_search needs the second list sorted, so this relies on stems() returning its
            // stems in order.
            return std::ranges::any_of(first, [&](const std::string& stem) {
                return std::ranges::binary_search(second, stem);
            });
        }
    }
    // "дракон" and "дракона" share 6 code points, and 6 + 2 covers both 6 and 7, so they match.
    // "меч" and "меча" share only 3, below the minimum. "драконоборец" has 12, too many for the 6
    // it shares with "дракон".
    const size_t shared = commonPrefix(a, b);
    return shared >= kShortestPrefix && shared + kInflectedEnd >= codePoints(a) &&
           shared + kInflectedEnd >= codePoints(b);
}

TermMatcher::TermMatcher(std::vector<AgreedTerm> terms,
                         std::shared_ptr<const WordStemmer> sourceStems,
                         std::shared_ptr<const WordStemmer> targetStems)
    : terms_(std::move(terms)),
      sourceStems_(std::move(sourceStems)),
      targetStems_(std::move(targetStems)) {
    prepared_.reserve(terms_.size());
    for (const AgreedTerm& term : terms_) {
        Prepared prepared;
        prepared.sourceWords = foldedWords(term.source);
        for (const std::string& translation : term.translations) {
            prepared.translationWords.push_back(foldedWords(translation));
            prepared.foldedTranslations.push_back(foldCase(translation));
        }
        // prepared_.size() is the index this term is about to get, so the push_back must stay
        // after the indexing; prepared_ and terms_ run in parallel. A source without words gets no
        // key and is never found by termsIn.
        if (!prepared.sourceWords.empty()) {
            for (std::string& key : wordKeys(prepared.sourceWords.front(), sourceStems_.get()))
                byFirstWord_[std::move(key)].push_back(prepared_.size());
        }
        prepared_.push_back(std::move(prepared));
    }
}

std::vector<std::string> TermMatcher::wordKeys(const std::string& word,
                                               const WordStemmer* stemmer) {
    // The first kShortestPrefix code points: equal words, and words sharing the prefix the rule
    // asks, share them.
    auto key = [](const std::string& text) {
        // Counts lead bytes and stops at the fifth, so the cut never falls inside a character:
        // "дракона" gives "драк", and "меч" stays whole. A key longer than kShortestPrefix would
        // separate words that sameWord still joins.
        size_t end = 0;
        size_t points = 0;
        while (end < text.size() && points <= kShortestPrefix) {
            if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 &&
                ++points > kShortestPrefix)
                break;
            ++end;
        }
        return text.substr(0, end);
    };
    std::vector<std::string> keys{key(word)};
    if (stemmer) {
        for (const std::string& stem : stemmer->stems(word))
            keys.push_back(key(stem));
    }
    // The word and its stems often begin alike; duplicates are removed so that the constructor
    // lists a term once under each key.
    std::ranges::sort(keys);
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

bool TermMatcher::matchesAt(const std::vector<TextWord>& words, size_t at,
                            const std::vector<std::string>& phrase, const WordStemmer* stemmer) {
    // The bounds test keeps words[at + k] valid. Only words are compared, so punctuation between
    // them does not prevent a match.
    if (phrase.empty() || at + phrase.size() > words.size())
        return false;
    for (size_t k = 0; k < phrase.size(); ++k) {
        if (!sameWord(words[at + k].folded, phrase[k], stemmer))
            return false;
    }
    return true;
}

std::vector<TermMatcher::Occurrence> TermMatcher::termsIn(std::u16string_view original) const {
    const std::vector<TextWord> words = wordsOf(original);
    std::vector<Occurrence> found;
    for (size_t at = 0; at < words.size();) {
        // The longest term starting at this word.
        std::optional<Occurrence> best;
        size_t bestWords = 0;
        std::vector<size_t> candidates;
        for (const std::string& key : wordKeys(words[at].folded, sourceStems_.get())) {
            if (auto found = byFirstWord_.find(key); found != byFirstWord_.end())
                candidates.insert(candidates.end(), found->second.begin(), found->second.end());
        }
        // In the glossary's order, so that of two terms as long the first counts.
        std::ranges::sort(candidates);
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        for (size_t term : candidates) {
            const std::vector<std::string>& phrase = prepared_[term].sourceWords;
            // The strict comparison keeps the earlier term on a tie. With the terms "fire" and
            // "fire sword", the text "fire sword" gives the second alone.
            if (phrase.size() > bestWords && matchesAt(words, at, phrase, sourceStems_.get())) {
                best = Occurrence{term, words[at].begin, words[at + phrase.size() - 1].end};
                bestWords = phrase.size();
            }
        }
        if (best) {
            found.push_back(*best);
            // Matching goes on after the words just taken, so occurrences never overlap; a term
            // that begins inside an earlier match is not considered.
            at += bestWords;
        } else {
            ++at;
        }
    }
    return found;
}

bool TermMatcher::holdsTranslation(std::u16string_view translation, size_t term) const {
    if (term >= prepared_.size())
        return false;
    const Prepared& prepared = prepared_[term];
    const std::vector<TextWord> words = wordsOf(translation);
    const std::string folded = foldCase(lineTextFromUtf16(translation));
    for (size_t i = 0; i < prepared.translationWords.size(); ++i) {
        const std::vector<std::string>& phrase = prepared.translationWords[i];
        if (phrase.empty()) {
            // A translation of no words ("—", "+"): found as it stands.
            if (!prepared.foldedTranslations[i].empty() &&
                folded.find(prepared.foldedTranslations[i]) != std::string::npos)
                return true;
            continue;
        }
        for (size_t at = 0; at + phrase.size() <= words.size(); ++at) {
            if (matchesAt(words, at, phrase, targetStems_.get()))
                return true;
        }
    }
    return false;
}

std::vector<CheckFinding> TermMatcher::check(std::string_view original,
                                             std::string_view translation) const {
    std::vector<CheckFinding> findings;
    if (translation.empty() || terms_.empty())
        return findings;
    const std::u16string translated = utf16FromLineText(translation);
    std::vector<size_t> told;
    for (const Occurrence& found : termsIn(utf16FromLineText(original))) {
        // Each term is judged once a line, however often the original repeats it; it is noted
        // before the test, so a term that passed is not searched for again either.
        if (std::ranges::find(told, found.term) != told.end())
            continue;
        told.push_back(found.term);
        if (holdsTranslation(translated, found.term))
            continue;
        const AgreedTerm& term = terms_[found.term];
        std::string agreed;
        // Lists the choices for the message, each in quotes: two translations become "Меч" |
        // "Клинок".
        for (const std::string& text : term.translations)
            agreed += (agreed.empty() ? "" : " | ") + quoted(text);
        findings.emplace_back(TranslationCheck::Glossary,
                              Problem(ProblemId::GlossaryTermMissing, {term.source, agreed}));
    }
    return findings;
}

}  // namespace lexorin
