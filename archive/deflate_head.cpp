#include "archive/deflate_head.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace lexorin {

namespace {

constexpr int kMaxBits = 15;
constexpr int kMaxLengthBits = 7;  // of the code that codes the code lengths
constexpr size_t kMaxLiteralCodes = 286;
constexpr size_t kMaxDistanceCodes = 30;
constexpr size_t kEndOfBlock = 256;

// The stream's bits, first bit of the first byte first. Bits past the end read as zeros, and a
// read that took any of them makes the whole answer void (overran).
class BitReader {
  public:
    explicit BitReader(std::span<const uint8_t> bytes)
        : bytes_(bytes), limit_(uint64_t{8} * bytes.size()) {}

    uint32_t peek(int count) {
        if (held_ < count)
            refill();
        return static_cast<uint32_t>(buffer_ & ((uint64_t{1} << count) - 1));
    }
    void skip(int count) {
        buffer_ >>= count;
        held_ -= count;
    }
    uint32_t bits(int count) {
        const uint32_t value = peek(count);
        skip(count);
        return value;
    }
    /// Drops the rest of the byte being read, as a stored block's header begins on a byte.
    void toByte() { skip(held_ % 8); }
    bool overran() const { return uint64_t{8} * next_ - static_cast<uint64_t>(held_) > limit_; }

  private:
    // Fills the buffer to at least 56 bits: whole bytes, zeros past the end. Eight bytes are
    // taken at once where there are eight: the bits above those held are the next byte's, which
    // the next refill puts in the same places again.
    void refill() {
        if (next_ + 8 <= bytes_.size()) {
            uint64_t word = 0;
            for (int i = 7; i >= 0; --i)
                word = word << 8 | bytes_[next_ + static_cast<size_t>(i)];
            buffer_ |= word << held_;
            const int whole = (63 - held_) / 8;
            next_ += static_cast<size_t>(whole);
            held_ += 8 * whole;
            return;
        }
        while (held_ <= 56) {
            const uint64_t byte = next_ < bytes_.size() ? bytes_[next_] : 0;
            ++next_;
            buffer_ |= byte << held_;
            held_ += 8;
        }
    }

    std::span<const uint8_t> bytes_;
    uint64_t limit_;
    size_t next_ = 0;
    uint64_t buffer_ = 0;
    int held_ = 0;
};

// Each seven-bit value with its bits in the opposite order.
constexpr std::array<uint8_t, 1 << kMaxLengthBits> kReversed = [] {
    std::array<uint8_t, 1 << kMaxLengthBits> reversed{};
    for (uint32_t value = 0; value < reversed.size(); ++value) {
        for (int bit = 0; bit < kMaxLengthBits; ++bit)
            reversed[value] |=
                static_cast<uint8_t>(((value >> bit) & 1) << (kMaxLengthBits - 1 - bit));
    }
    return reversed;
}();

enum class CodeKind { Lengths, Literals, Distances };

/// How many symbols of a code have each length (index 0: those without a code).
using LengthCounts = std::array<uint32_t, kMaxBits + 1>;

LengthCounts countsOf(std::span<const uint8_t> lengths) {
    LengthCounts count{};
    for (uint8_t length : lengths)
        ++count[length];
    return count;
}

// Whether zlib's inflate_table takes a code of these length counts: none over-subscribed, and
// the set complete unless it is a single code of one bit (not allowed for the code lengths'
// code). A code lengths' code without any code is refused here, though zlib builds one, to keep
// to what plainly reads.
bool takenByZlib(const LengthCounts& count, CodeKind kind) {
    int longest = kMaxBits;
    while (longest >= 1 && count[static_cast<size_t>(longest)] == 0)
        --longest;
    if (longest == 0)
        return kind == CodeKind::Distances;
    int64_t left = 1;
    for (size_t length = 1; length <= kMaxBits; ++length) {
        left = (left << 1) - count[length];
        if (left < 0)
            return false;
    }
    return left == 0 || (kind != CodeKind::Lengths && longest == 1);
}

// The canonical code (RFC 1951, 3.2.2) of the lowest symbol of each length.
LengthCounts firstCodes(const LengthCounts& count) {
    LengthCounts first{};
    uint32_t code = 0;
    for (size_t length = 1; length <= kMaxBits; ++length) {
        code = (code + (length > 1 ? count[length - 1] : 0)) << 1;
        first[length] = code;
    }
    return first;
}

// The code lengths of the literal and length codes and of the distance codes of a dynamic
// block, read as zlib reads them; false where zlib would refuse them, or where this reader does
// not follow (a code lengths' code without codes).
bool readDynamicLengths(BitReader& in, std::array<uint8_t, kMaxLiteralCodes + 32>& lengths,
                        size_t& literalCount, LengthCounts& literalCounts) {
    literalCount = in.bits(5) + 257;
    const size_t distanceCount = in.bits(5) + 1;
    const size_t lengthCodes = in.bits(4) + 4;
    if (literalCount > kMaxLiteralCodes || distanceCount > kMaxDistanceCodes)
        return false;
    static constexpr uint8_t kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                           11, 4,  12, 3, 13, 2, 14, 1, 15};
    std::array<uint8_t, 19> lengthLengths{};
    for (size_t i = 0; i < lengthCodes; ++i)
        lengthLengths[kOrder[i]] = static_cast<uint8_t>(in.bits(3));
    const LengthCounts lengthCounts = countsOf(lengthLengths);
    if (!takenByZlib(lengthCounts, CodeKind::Lengths))
        return false;
    // A table of the next seven bits (first bit lowest) to the code length symbol they begin
    // with and its bit count; the code is complete, so every entry is filled.
    std::array<uint16_t, 1 << kMaxLengthBits> codeAt{};  // the symbol, and its bit count above
    LengthCounts next = firstCodes(lengthCounts);
    for (size_t symbol = 0; symbol < lengthLengths.size(); ++symbol) {
        const int length = lengthLengths[symbol];
        if (length == 0)
            continue;
        const uint32_t code = next[static_cast<size_t>(length)]++;
        const uint32_t reversed = kReversed[code << (kMaxLengthBits - length)];
        for (uint32_t entry = reversed; entry < codeAt.size(); entry += 1u << length)
            codeAt[entry] = static_cast<uint16_t>(symbol | static_cast<size_t>(length) << 8);
    }
    // Each code's length counts are kept as the lengths come.
    const size_t total = literalCount + distanceCount;
    LengthCounts distanceCounts{};
    literalCounts = {};
    size_t have = 0;
    while (have < total) {
        const uint16_t code = codeAt[in.peek(kMaxLengthBits)];
        const auto symbol = static_cast<uint8_t>(code);
        in.skip(code >> 8);
        if (symbol < 16) {
            ++(have < literalCount ? literalCounts : distanceCounts)[symbol];
            lengths[have++] = symbol;
            continue;
        }
        uint8_t repeated = 0;
        size_t copies = 0;
        if (symbol == 16) {
            if (have == 0)
                return false;
            repeated = lengths[have - 1];
            copies = 3 + in.bits(2);
        } else if (symbol == 17) {
            copies = 3 + in.bits(3);
        } else {
            copies = 11 + in.bits(7);
        }
        if (have + copies > total)
            return false;
        const size_t toLiterals = have < literalCount ? std::min(copies, literalCount - have) : 0;
        literalCounts[repeated] += static_cast<uint32_t>(toLiterals);
        distanceCounts[repeated] += static_cast<uint32_t>(copies - toLiterals);
        std::fill_n(lengths.begin() + static_cast<ptrdiff_t>(have), copies, repeated);
        have += copies;
    }
    // Lengths read from past the end are no lengths: one look, as overrunning cannot be undone.
    return !in.overran() && lengths[kEndOfBlock] != 0 &&
           takenByZlib(literalCounts, CodeKind::Literals) &&
           takenByZlib(distanceCounts, CodeKind::Distances);
}

// How many of `lengths` (fewer than 256) equal `length`, eight at a time.
uint32_t countEqual(std::span<const uint8_t> lengths, uint8_t length) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    const uint64_t pattern = 0x0101010101010101ull * length;
    // A count per byte lane, which fewer than 256 bytes cannot overflow, nor their sum.
    uint64_t lanes = 0;
    size_t at = 0;
    for (; at + 8 <= lengths.size(); at += 8) {
        uint64_t word = 0;
        std::memcpy(&word, lengths.data() + at, 8);
        const uint64_t differ = word ^ pattern;
        // The high bit of each byte that differs; exact, as no sum carries into the next byte.
        const uint64_t nonzero = ((differ & kLow7) + kLow7) | differ;
        lanes += (~nonzero & kHigh) >> 7;
    }
    auto count = static_cast<uint32_t>((lanes * 0x0101010101010101ull) >> 56);
    for (; at < lengths.size(); ++at)
        count += lengths[at] == length;
    return count;
}

// Whether the block's next codes are the literals `expected`, by the literal and length code of
// `lengths` (whose length counts are `counts`).
bool literalsFollow(BitReader& in, std::span<const uint8_t> lengths, const LengthCounts& counts,
                    std::span<const uint8_t> expected) {
    const LengthCounts first = firstCodes(counts);
    for (uint8_t byte : expected) {
        const uint8_t length = lengths[byte];
        if (length == 0)
            return false;
        // A symbol's code is the first of its length plus the number of lower symbols of that
        // length.
        const uint32_t code = first[length] + countEqual(lengths.first(byte), length);
        // A code goes into the stream from its highest bit on.
        uint32_t read = 0;
        for (int bit = 0; bit < length; ++bit)
            read = read << 1 | in.bits(1);
        if (read != code || in.overran())
            return false;
    }
    return true;
}

}  // namespace

bool deflateSurelyBeginsWith(std::span<const uint8_t> compressed,
                             std::span<const uint8_t> expected) {
    BitReader in(compressed);
    in.bits(1);  // whether it is the last block: the expected bytes are to lie in this one
    const uint32_t type = in.bits(2);
    if (type == 0) {
        in.toByte();
        const uint32_t length = in.bits(16);
        const uint32_t complement = in.bits(16);
        if (length != (~complement & 0xFFFF) || length < expected.size())
            return false;
        for (uint8_t byte : expected) {
            if (in.bits(8) != byte)
                return false;
        }
        return !in.overran();
    }
    std::array<uint8_t, kMaxLiteralCodes + 32> lengths;
    size_t literalCount = 288;
    LengthCounts counts{};
    if (type == 1) {
        // The fixed code of RFC 1951, 3.2.6.
        for (size_t symbol = 0; symbol < 288; ++symbol)
            lengths[symbol] = symbol < 144 ? 8 : symbol < 256 ? 9 : symbol < 280 ? 7 : 8;
        counts = countsOf(std::span<const uint8_t>(lengths.data(), literalCount));
    } else if (type != 2 || !readDynamicLengths(in, lengths, literalCount, counts)) {
        return false;
    }
    return literalsFollow(in, std::span<const uint8_t>(lengths.data(), literalCount), counts,
                          expected);
}

}  // namespace lexorin
