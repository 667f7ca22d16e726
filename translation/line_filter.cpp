#include "translation/line_filter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/line_text.h"

namespace lexorin {

namespace {

// Texts are read eight bytes at a time: a game's texts are many and short.
constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHighs = 0x8080808080808080ULL;
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

uint64_t eightBytes(const char* at) {
    uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// The high bit of each zero byte of `word`, and maybe of bytes after the first one.
uint64_t zeroBytes(uint64_t word) {
    return (word - kOnes) & ~word & kHighs;
}

// A text of ASCII alone (no zero byte: a line text writes U+0000 in two bytes) folds by its
// letters A to Z.
bool isAscii(std::string_view text) {
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        const uint64_t word = eightBytes(text.data() + i);
        if ((word & kHighs) != 0 || zeroBytes(word) != 0)
            return false;
    }
    for (; i < text.size(); ++i) {
        if (static_cast<uint8_t>(text[i]) - 1u >= 0x7Fu)
            return false;
    }
    return true;
}

uint8_t lowerAscii(char c) {
    const auto byte = static_cast<uint8_t>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<uint8_t>(byte | 0x20) : byte;
}

// The first position from `from` below `end` whose byte, with the bits of `mask` set, is `c`;
// `end` when there is none. Setting bit 5 lowers a letter and only a letter's other case
// becomes it: 'A' | 0x20 == 'a'.
size_t findMasked(const char* text, size_t from, size_t end, uint8_t mask, uint8_t c) {
    size_t i = from;
#if defined(__SSE2__)
    const __m128i masks = _mm_set1_epi8(static_cast<char>(mask));
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(c));
    for (; i + 16 <= end; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const int found = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(bytes, masks), wanted));
        if (found != 0)
            return i + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(found)));
    }
#endif
    if constexpr (kLittleEndian) {
        for (; i + 8 <= end; i += 8) {
            const uint64_t differ = (eightBytes(text + i) | (kOnes * mask)) ^ (kOnes * c);
            // The lowest byte found is a true one; those above it may not be.
            if (const uint64_t found = zeroBytes(differ); found != 0)
                return i + static_cast<size_t>(std::countr_zero(found)) / 8;
        }
    }
    for (; i < end; ++i) {
        if ((static_cast<uint8_t>(text[i]) | mask) == c)
            return i;
    }
    return end;
}

// Whether `text` (ASCII), its letters in any case, holds `folded` (folded: in lower case).
bool holdsInAnyCase(std::string_view text, std::string_view folded) {
    if (folded.empty())
        return true;
    if (folded.size() > text.size())
        return false;
    const auto first = static_cast<uint8_t>(folded[0]);
    const uint8_t mask = first >= 'a' && first <= 'z' ? 0x20 : 0x00;
    const size_t starts = text.size() - folded.size() + 1;
    const auto holdsFrom = [&](size_t at) {
        size_t k = 1;
        while (k < folded.size() && lowerAscii(text[at + k]) == static_cast<uint8_t>(folded[k]))
            ++k;
        return k == folded.size();
    };
    size_t from = 0;
#if defined(__SSE2__)
    // Sixteen starts at once, each kept only when both its first and its last character fit,
    // which leaves few to compare.
    const auto lastChar = static_cast<uint8_t>(folded.back());
    const uint8_t lastMask = lastChar >= 'a' && lastChar <= 'z' ? 0x20 : 0x00;
    const __m128i firstMasks = _mm_set1_epi8(static_cast<char>(mask));
    const __m128i firsts = _mm_set1_epi8(static_cast<char>(first));
    const __m128i lastMasks = _mm_set1_epi8(static_cast<char>(lastMask));
    const __m128i lasts = _mm_set1_epi8(static_cast<char>(lastChar));
    for (; from + 16 <= starts; from += 16) {
        const char* block = text.data() + from;
        const __m128i atFirst = _mm_cmpeq_epi8(
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block)), firstMasks),
            firsts);
        const __m128i atLast = _mm_cmpeq_epi8(
            _mm_or_si128(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + folded.size() - 1)),
                lastMasks),
            lasts);
        for (auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(atFirst, atLast)));
             found != 0; found &= found - 1) {
            if (holdsFrom(from + static_cast<size_t>(std::countr_zero(found))))
                return true;
        }
    }
#endif
    for (size_t at = findMasked(text.data(), from, starts, mask, first); at < starts;
         at = findMasked(text.data(), at + 1, starts, mask, first)) {
        if (holdsFrom(at))
            return true;
    }
    return false;
}

}  // namespace

void LineFilter::setText(std::string_view text) {
    matchesPlaces_ = text.starts_with('@') && !text.starts_with("@@");
    matchesNotes_ = text.starts_with('#') && !text.starts_with("##");
    if (text.starts_with('@') || text.starts_with('#'))
        text.remove_prefix(1);
    foldedText_ = foldCase(text);
    foldedPlain_ = isAscii(foldedText_);
    poolFrom_ = 0;  // the lines this text reads may be others
}

bool LineFilter::holds(const std::string& text, uint32_t& how,
                       std::vector<std::string>& folded) const {
    if (how == kUnread) {
        if (isAscii(text)) {
            how = kAsIs;
        } else if (&folded == &foldedOriginals_) {
            how = foldedOriginal(text);
        } else if (!freeOthers_.empty()) {
            how = freeOthers_.back();
            freeOthers_.pop_back();
            folded[how] = foldCase(text);
        } else {
            how = static_cast<uint32_t>(folded.size());
            folded.push_back(foldCase(text));
        }
    }
    if (how == kAsIs)
        return foldedPlain_ && holdsInAnyCase(text, foldedText_);
    return folded[how].find(foldedText_) != std::string::npos;
}

bool LineFilter::keepsLine(size_t position, size_t lineCount, const std::string& original,
                           const data& record) const {
    const std::string& translation = record.translation;
    const bool untranslated = translation.empty();
    const bool toReview = record.needsReview && !untranslated;
    if (untranslatedOnly_ && needsReviewOnly_) {
        if (!untranslated && !toReview)
            return false;
    } else if ((untranslatedOnly_ && !untranslated) || (needsReviewOnly_ && !toReview)) {
        return false;
    }
    if (foldedText_.empty() && !matchesPlaces_ && !matchesNotes_)
        return true;

    if (lines_.size() != lineCount) {
        clearFolded();
        lines_.assign(lineCount, LineTexts{});
        // Room for a game's short texts at once, so that the copies are never moved; memory is
        // taken only as they are written.
        pooled_.reserve(std::min(kPoolLimit, lineCount * 64));
    }
    if (matchesPlaces_) {
        if (places_.size() != lineCount) {
            places_.assign(lineCount, std::string());
            placesFolded_.assign(lineCount, 0);
        }
        if (!placesFolded_[position]) {
            places_[position] = placesOf_ ? foldCase(placesOf_(position)) : std::string();
            placesFolded_[position] = 1;
        }
        const std::string& places = places_[position];
        return !places.empty() && places.find(foldedText_) != std::string::npos;
    }
    LineTexts& line = lines_[position];
    if (matchesNotes_)
        return !record.note.empty() && holds(record.note, line.note, foldedOthers_);
    return originalHolds(original, line) ||
           (!untranslated && holds(translation, line.translation, foldedOthers_));
}

void LineFilter::pool(const std::string& original, LineTexts& line) const {
    if (recent_.empty())
        recent_.resize(kRecentCopies);
    PooledText& copy =
        recent_[(reinterpret_cast<uintptr_t>(&original) >> 4) * 0x9E3779B97F4A7C15ULL >>
                (64 - std::countr_zero(kRecentCopies))];
    if (copy.text != &original && pooled_.size() + original.size() <= kPoolLimit) {
        copy = {&original, static_cast<uint32_t>(pooled_.size()),
                static_cast<uint32_t>(original.size())};
        pooled_.append(original);
        for (char& c : std::span(pooled_).subspan(copy.at))
            c = static_cast<char>(lowerAscii(c));
    }
    if (copy.text == &original) {
        line.original = kPooled;
        line.at = copy.at;
        line.size = copy.size;
    }
}

bool LineFilter::originalHolds(const std::string& original, LineTexts& line) const {
    if (line.original == kPooled) {
        return foldedPlain_ &&
               std::string_view(pooled_).substr(line.at, line.size).find(foldedText_) !=
                   std::string_view::npos;
    }
    return holds(original, line.original, foldedOriginals_);
}

uint32_t LineFilter::foldedOriginal(const std::string& original) const {
    const auto [found, added] =
        originals_.try_emplace(&original, static_cast<uint32_t>(foldedOriginals_.size()));
    if (added)
        foldedOriginals_.push_back(foldCase(original));
    return found->second;
}

void LineFilter::release(uint32_t& how) {
    if (how != kUnread && how != kAsIs)
        freeOthers_.push_back(how);
    how = kUnread;
}

void LineFilter::forgetLines() {
    clearFolded();
}

void LineFilter::clearFolded() const {
    lines_.clear();
    foldedOriginals_.clear();
    std::string().swap(pooled_);  // the room kept for a long list goes with it
    recent_.clear();
    poolFrom_ = 0;
    originals_.clear();
    foldedOthers_.clear();
    freeOthers_.clear();
    places_.clear();
    placesFolded_.clear();
}

void LineFilter::linesChanged(size_t first, size_t last) {
    for (size_t position = first; position <= last && position < lines_.size(); ++position) {
        LineTexts& line = lines_[position];
        line.original = kUnread;
        release(line.translation);
        release(line.note);
    }
    // A changed text may sit where another was; the folded copies other lines name stay.
    originals_.clear();
    recent_.clear();
    poolFrom_ = std::min(poolFrom_, first);
}

}  // namespace lexorin
