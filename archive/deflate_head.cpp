#include "archive/deflate_head.h"

#include <array>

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
    explicit BitReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint32_t peek(int count) {
        if (held_ < count)
            refill();
        return static_cast<uint32_t>(buffer_ & ((uint64_t{1} << count) - 1));
    }
    void skip(int count) {
        buffer_ >>= count;
        held_ -= count;
        taken_ += static_cast<uint64_t>(count);
    }
    uint32_t bits(int count) {
        const uint32_t value = peek(count);
        skip(count);
        return value;
    }
    /// Drops the rest of the byte being read, as a stored block's header begins on a byte.
    void toByte() { skip(held_ % 8); }
    bool overran() const { return taken_ > uint64_t{8} * bytes_.size(); }

  private:
    // Fills the buffer to at least 56 bits: whole bytes, zeros past the end.
    void refill() {
        while (held_ <= 56) {
            const uint64_t byte = next_ < bytes_.size() ? bytes_[next_] : 0;
            ++next_;
            buffer_ |= byte << held_;
            held_ += 8;
        }
    }

    std::span<const uint8_t> bytes_;
    size_t next_ = 0;
    uint64_t buffer_ = 0;
    int held_ = 0;
    uint64_t taken_ = 0;
};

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
    std::array<uint8_t, 1 << kMaxLengthBits> symbolOf{};
    std::array<uint8_t, 1 << kMaxLengthBits> bitsOf{};
    LengthCounts next = firstCodes(lengthCounts);
    for (size_t symbol = 0; symbol < lengthLengths.size(); ++symbol) {
        const int length = lengthLengths[symbol];
        if (length == 0)
            continue;
        const uint32_t code = next[static_cast<size_t>(length)]++;
        uint32_t reversed = 0;
        for (int bit = 0; bit < length; ++bit)
            reversed |= ((code >> bit) & 1) << (length - 1 - bit);
        for (uint32_t entry = reversed; entry < symbolOf.size(); entry += 1u << length) {
            symbolOf[entry] = static_cast<uint8_t>(symbol);
            bitsOf[entry] = static_cast<uint8_t>(length);
        }
    }
    const size_t total = literalCount + distanceCount;
    size_t have = 0;
    while (have < total) {
        const uint32_t peeked = in.peek(kMaxLengthBits);
        const uint8_t symbol = symbolOf[peeked];
        in.skip(bitsOf[peeked]);
        if (in.overran())
            return false;
        if (symbol < 16) {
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
        for (; copies > 0; --copies)
            lengths[have++] = repeated;
    }
    literalCounts = countsOf(std::span<const uint8_t>(lengths.data(), literalCount));
    return lengths[kEndOfBlock] != 0 && takenByZlib(literalCounts, CodeKind::Literals) &&
           takenByZlib(
               countsOf(std::span<const uint8_t>(lengths.data() + literalCount, distanceCount)),
               CodeKind::Distances);
}

// Whether the block's next codes are the literals `expected`, by the
// literal and length code of `lengths`.
bool literalsFollow(BitReader& in, std::span<const uint8_t> lengths, const LengthCounts& counts,
                    std::span<const uint8_t> expected) {
    // A symbol's code is the first of its length plus the number of lower symbols of that
    // length: one pass over the literals gives every expected one its code.
    std::array<uint32_t, 256> codeOf;
    std::array<bool, 256> wanted{};
    for (uint8_t byte : expected)
        wanted[byte] = true;
    LengthCounts next = firstCodes(counts);
    for (size_t symbol = 0; symbol < 256; ++symbol) {
        if (wanted[symbol])
            codeOf[symbol] = next[lengths[symbol]];
        ++next[lengths[symbol]];
    }
    for (uint8_t byte : expected) {
        const uint8_t length = lengths[byte];
        if (length == 0)
            return false;
        // A code goes into the stream from its highest bit on.
        uint32_t read = 0;
        for (int bit = 0; bit < length; ++bit)
            read = read << 1 | in.bits(1);
        if (read != codeOf[byte] || in.overran())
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
