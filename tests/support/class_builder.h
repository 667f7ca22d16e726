// Builds class-file bytes for tests.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lexorin {
class ClassFile;
class CpInfo;
}  // namespace lexorin

namespace lexorin::test {

using Bytes = std::vector<uint8_t>;

/// Appends big-endian items to a byte vector.
class ByteWriter {
  public:
    ByteWriter& u1(uint32_t v) {
        data.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    ByteWriter& u2(uint32_t v) { return u1(v >> 8).u1(v); }
    ByteWriter& u4(uint32_t v) { return u2(v >> 16).u2(v); }
    ByteWriter& bytes(std::string_view s) {
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    ByteWriter& bytes(const Bytes& b) {
        data.insert(data.end(), b.begin(), b.end());
        return *this;
    }

    Bytes data;
};

/// A class file under construction. Pool entries get their indexes in the order they are added.
class ClassBuilder {
  public:
    /// A CONSTANT_Utf8 entry holding exactly `bytes`; equal texts share one entry.
    int32_t utf8(std::string_view bytes);
    /// A CONSTANT_Utf8 entry that is never shared.
    int32_t newUtf8(std::string_view bytes);
    /// A CONSTANT_String entry naming a (shared) CONSTANT_Utf8 entry holding `bytes`.
    int32_t string(std::string_view bytes) { return stringAt(utf8(bytes)); }
    int32_t stringAt(int32_t utf8Index) { return entry(8, ByteWriter().u2(utf8Index).data); }
    int32_t classRef(std::string_view name) { return entry(7, ByteWriter().u2(utf8(name)).data); }
    /// Any entry: its tag and body; Long and Double entries take two slots.
    int32_t entry(uint8_t tag, const Bytes& body);

    /// An attribute: name index, stored length (the body's size unless given), body.
    Bytes attribute(std::string_view name, const Bytes& body, int64_t storedLength = -1);
    /// A Code attribute with the given code bytes and nested attributes, no exception rows.
    Bytes code(const Bytes& code, const std::vector<Bytes>& nested = {}, int64_t storedLength = -1);

    void addField(std::string_view name, std::string_view descriptor,
                  const std::vector<Bytes>& attributes = {}, uint16_t access = 0);
    void addMethod(std::string_view name, std::string_view descriptor,
                   const std::vector<Bytes>& attributes = {}, uint16_t access = 0);
    void addAttribute(const Bytes& attribute) { classAttributes_.push_back(attribute); }

    Bytes build() const;
    int32_t poolCount() const { return nextIndex_; }

    uint32_t magic = 0xCAFEBABE;
    uint16_t minor = 0;
    uint16_t major = 49;
    uint16_t accessFlags = 0x21;
    uint16_t thisClass = 0;
    uint16_t superClass = 0;
    std::vector<uint16_t> interfaces;
    /// When set, written in place of the real constant_pool_count.
    int32_t poolCountOverride = -1;

  private:
    static Bytes member(uint16_t access, int32_t name, int32_t descriptor,
                        const std::vector<Bytes>& attributes);

    ByteWriter pool_;
    int32_t nextIndex_ = 1;
    std::map<std::string, int32_t, std::less<>> utf8Indexes_;
    std::vector<Bytes> fields_;
    std::vector<Bytes> methods_;
    std::vector<Bytes> classAttributes_;
};

/// What the model writes for a whole class (the same before and after its parts are made, which
/// it checks), or for one constant-pool entry.
Bytes writeClass(const ClassFile& classFile);
Bytes writeEntry(const CpInfo& entry);

/// A class "Game" whose string constants hold `texts` (as the class holds them), in pool order,
/// with one method; the smallest class a translator's list shows those lines of.
Bytes classWith(const std::vector<std::string>& texts);

/// Bytes from a string of hex digits, blanks ignored: "CA FE" -> {0xCA, 0xFE}.
Bytes hex(std::string_view digits);

}  // namespace lexorin::test
