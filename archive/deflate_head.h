// The first bytes of a deflated entry, told from its first block without inflating it: zlib
// builds the whole decoding tables of a block before it gives out its first byte, which costs
// far more than looking at a few codes when thousands of entries are only looked at.
#pragma once

#include <cstdint>
#include <span>

namespace lexorin {

/// Whether the raw deflate stream `compressed` certainly begins with `expected` (a few bytes, as
/// a class file's magic number is): true only when its first block's header is one that zlib
/// accepts and that block's first codes are those bytes, stored or as literals.
/// False says nothing either way (another kind of start, a damaged stream, too few bytes): the
/// caller then inflates as before.
bool deflateSurelyBeginsWith(std::span<const uint8_t> compressed,
                             std::span<const uint8_t> expected);

}  // namespace lexorin
