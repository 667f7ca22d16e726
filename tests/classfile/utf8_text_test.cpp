// The text of a CONSTANT_Utf8 entry: decoded on first use, and the bytes themselves after setBytes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "classfile/cp_info.h"
#include "classfile/data_input.h"
#include "tests/support/class_builder.h"

namespace lexorin {
namespace {

using test::Bytes;
using test::ByteWriter;

// Builds a whole entry (tag, two-byte length, bytes) and parses it, so the tests go through the
// real reader. The caller owns the result.
std::unique_ptr<Utf8CpInfo> readUtf8(const std::string& content) {
    Bytes bytes =
        ByteWriter().u1(kTagUtf8).u2(static_cast<uint32_t>(content.size())).bytes(content).data;
    DataInput input(bytes);
    std::unique_ptr<CpInfo> entry = createCpInfo(input);
    EXPECT_EQ(entry->tag(), kTagUtf8);
    return std::unique_ptr<Utf8CpInfo>(static_cast<Utf8CpInfo*>(entry.release()));
}

// Text comes out one byte per character: D0 90 is U+0410 and gives C0, its windows-1251 code,
// while a surrogate pair gives a single "?". A raw zero ends the text, but C0 80 yields a real
// zero character. Malformed input empties the whole text, even the good "x" before the cut.
TEST(Utf8Text, DecodesTheClassFileFormOnEveryCall) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"ascii", "abc", "abc"},
        {"empty", "", ""},
        {"zero ends the text", std::string("ab\0cd", 5), "ab"},
        {"zero first", std::string("\0ab", 3), ""},
        {"cyrillic", "\xD0\x90", "\xC0"},
        {"ascii then cyrillic", "A\xD0\x91z", "A\xC1z"},
        {"overlong zero", "\xC0\x80", std::string(1, '\0')},
        {"surrogate pair", "\xED\xA0\xBD\xED\xB8\x80", "?"},
        {"cut short", "x\xE0", ""},
        {"bad continuation", "\xD0\x41", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Utf8CpInfo> entry = readUtf8(c.bytes);
        EXPECT_EQ(entry->text(), c.text);
        EXPECT_EQ(entry->text(), c.text);  // the second call answers from what the first kept
        // Decoding must leave the raw bytes alone: "ab\0cd" reads as "ab" yet keeps all five.
        EXPECT_EQ(entry->bytes(), c.bytes);
    }
}

TEST(Utf8Text, AfterSetBytesIsTheByteStringItself) {
    for (const std::string& replacement : {std::string("plain"), std::string("\xD0\x90\xD0\x91"),
                                           std::string("a\0b", 3), std::string()}) {
        std::unique_ptr<Utf8CpInfo> entry = readUtf8("\xD0\x92");
        // Reading the text first makes the entry hold a decoded value, so the checks below would
        // catch setBytes leaving it in place.
        ASSERT_EQ(entry->text(), "\xC2");
        entry->setBytes(replacement);
        EXPECT_EQ(entry->text(), replacement);
        EXPECT_EQ(entry->bytes(), replacement);
        EXPECT_EQ(entry->length(), static_cast<int32_t>(replacement.size()));
    }
}

}  // namespace
}  // namespace lexorin
