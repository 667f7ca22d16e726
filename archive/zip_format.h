// The zip format's record signatures, sizes and field values that both our reader and our
// rewriter of archives know.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lexorin::zip {

inline constexpr uint32_t kLocalSignature = 0x04034b50;
inline constexpr uint32_t kCentralSignature = 0x02014b50;
inline constexpr uint32_t kEndSignature = 0x06054b50;
inline constexpr uint32_t kZip64EndSignature = 0x06064b50;
inline constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
inline constexpr uint32_t kDescriptorSignature = 0x08074b50;
inline constexpr size_t kLocalHeaderSize = 30;
inline constexpr size_t kCentralHeaderSize = 46;
inline constexpr size_t kEndSize = 22;
inline constexpr size_t kZip64EndSize = 56;
inline constexpr size_t kZip64LocatorSize = 20;
inline constexpr uint16_t kZip64ExtraId = 1;
inline constexpr uint16_t kStored = 0;
inline constexpr uint16_t kDeflated = 8;
/// A 32- or 16-bit field holding this says the value is in the ZIP64 record.
inline constexpr uint32_t kNo32 = 0xFFFFFFFF;
inline constexpr uint16_t kNo16 = 0xFFFF;

}  // namespace lexorin::zip
