/*
 * Reads single constant-pool entries from raw bytes with createCpInfo, then checks the entry and
 * the bytes it writes back. Most tests follow one path: hex text becomes bytes, a DataInput reads
 * them, and writeEntry gives the bytes to compare. No pool stands behind these entries, so the
 * indexes in their bodies need not lead anywhere. The Utf8CpInfo tests cast the entry to that
 * type, which is valid because their bytes start with tag 1. Tests that expect messages, or none,
 * create the recorder before the calls it has to observe.
 */
#include "classfile/cp_info.h"

#include <gtest/gtest.h>

#include "classfile/class_file.h"
#include "classfile/data_input.h"
#include "classfile/data_output.h"
#include "tests/support/class_builder.h"
#include "tests/support/recording_message_service.h"

namespace lexorin {
namespace {

using test::Bytes;
using test::ClassBuilder;
using test::hex;

// Every kind, read from its bytes and written back, gives exactly those bytes.
TEST(CpInfo, EveryKindRoundTrips) {
    // The first byte of each row is the tag and the rest is the body. For example, `0F 06 00 08`
    // is tag 15, a one-byte reference kind and the two-byte index 8.
    const char* entries[] = {
        "01 00 03 61 62 63",           // Utf8
        "01 00 00",                    // empty Utf8
        "03 80 00 00 01",              // Integer
        "04 7F C0 00 01",              // Float, a NaN bit pattern
        "05 00 00 00 01 FF FF FF FF",  // Long
        "06 FF F8 00 00 00 00 00 01",  // Double, a NaN
        "07 80 00",                    // Class, index >= 0x8000
        "08 FF FF",                    // String
        "09 00 01 00 02",              // Fieldref
        "0A 00 03 80 04",              // Methodref
        "0B 00 05 00 06",              // InterfaceMethodref
        "0C 00 07 00 07",              // NameAndType
        "0F 06 00 08",                 // MethodHandle
        "10 00 09",                    // MethodType
        "11 00 00 00 0A",              // Dynamic
        "12 00 01 00 0B",              // InvokeDynamic
        "13 00 0C",                    // Module
        "14 00 0D",                    // Package
    };
    for (const char* text : entries) {
        Bytes bytes = hex(text);
        DataInput in(bytes);
        std::unique_ptr<CpInfo> entry = createCpInfo(in);
        ASSERT_TRUE(entry) << text;
        EXPECT_EQ(entry->tag(), bytes[0]);
        // An entry has to take exactly its own bytes: in a pool the next tag follows at once, so
        // one byte too many or too few would misread every later entry.
        EXPECT_EQ(in.remaining(), 0u) << text;
        EXPECT_EQ(test::writeEntry(*entry), bytes) << text;
    }
}

TEST(CpInfo, TagsThatNameNoKindGiveNoEntryAndNoMessage) {
    test::RecordingMessageService messages;
    // The values 2, 13 and 14 are gaps between the tags in use, 21 comes just after the highest
    // one (20), and 0 and 255 are the ends of the byte range.
    for (int tag : {0, 2, 13, 14, 21, 255}) {
        Bytes bytes = {static_cast<uint8_t>(tag), 0, 0, 0, 0};
        DataInput in(bytes);
        EXPECT_FALSE(createCpInfo(in)) << tag;
        // Only the tag is consumed; the four zeros after it are left unread.
        EXPECT_EQ(in.position(), 1u);

        // The same tag inside a pool makes the whole load fail, again without a message.
        ClassBuilder builder;
        builder.entry(static_cast<uint8_t>(tag), {});
        EXPECT_FALSE(load(builder.build())) << tag;
    }
    EXPECT_TRUE(messages.messages.empty());
}

TEST(CpInfo, ClosedInputGivesNoEntryWithAMessage) {
    test::RecordingMessageService messages;
    DataInput in(std::filesystem::path("/nonexistent/lexorin"));
    EXPECT_FALSE(createCpInfo(in));
    EXPECT_EQ(messages.messages, std::vector{test::modelMessage("No input stream was provided.")});
}

// Lines show an entry's content as the class holds it, whatever it holds, so nothing is lost
// on the way to the window and back.
TEST(Utf8CpInfo, TextIsTheContentExactly) {
    // Besides plain text, these are the two-byte form of zero, a sequence cut off after its lead
    // byte, a raw zero byte, half of a surrogate pair and an overlong form. A decoding step would
    // change or reject some of them.
    for (const char* content :
         {"61 62 63", "D0 90", "C0 80", "61 E0", "61 00 62", "ED A0 B4", "C1 81"}) {
        const Bytes body = hex(content);
        Bytes bytes = test::ByteWriter().u1(1).u2(body.size()).bytes(body).data;
        DataInput in(bytes);
        auto entry = createCpInfo(in);
        const std::string_view text = static_cast<Utf8CpInfo&>(*entry).text();
        EXPECT_EQ(Bytes(text.begin(), text.end()), body) << content;
    }
}

TEST(Utf8CpInfo, LongContentIsReadAndWrittenWhole) {
    // Both lengths are above 32767, so they would turn negative in a signed 16-bit number; 65535
    // is the most that the u2 length field can hold.
    for (size_t length : {40000u, 65535u}) {
        std::string content(length, 'x');
        content[length / 2] = '\xD0';  // an invalid sequence: text empty, bytes kept
        Bytes bytes = test::ByteWriter().u1(1).u2(length).bytes(content).data;
        DataInput in(bytes);
        auto entry = createCpInfo(in);
        EXPECT_EQ(static_cast<Utf8CpInfo&>(*entry).length(), static_cast<int32_t>(length));
        EXPECT_EQ(test::writeEntry(*entry), bytes);
    }
}

TEST(Utf8CpInfo, CutShortEntryKeepsItsLengthWithZeros) {
    Bytes bytes = hex("01 00 05 61 62");
    DataInput in(bytes);
    auto entry = createCpInfo(in);
    auto& utf8 = static_cast<Utf8CpInfo&>(*entry);
    // The explicit length 5 is needed: without it the view would end at the first zero, after
    // "ab".
    EXPECT_EQ(utf8.text(), std::string_view("ab\0\0\0", 5));
    EXPECT_EQ(test::writeEntry(utf8), hex("01 00 05 61 62 00 00 00"));
}

TEST(Utf8CpInfo, SetBytesReplacesTheContent) {
    Bytes bytes = hex("01 00 03 61 62 63");
    DataInput in(bytes);
    auto entry = createCpInfo(in);
    auto& utf8 = static_cast<Utf8CpInfo&>(*entry);
    // Three two-byte characters replace three one-byte ones, so the written length goes from 3 to
    // 6: it counts bytes, not characters.
    utf8.setBytes("\xD0\x9C\xD0\xB8\xD1\x80");
    EXPECT_EQ(test::writeEntry(utf8), hex("01 00 06 D0 9C D0 B8 D1 80"));
    EXPECT_EQ(utf8.text(), "\xD0\x9C\xD0\xB8\xD1\x80") << "the text is the bytes, undecoded";
    utf8.setBytes(std::string("a\0b", 3));
    EXPECT_EQ(utf8.text(), std::string("a\0b", 3));
    utf8.setBytes("");
    EXPECT_EQ(test::writeEntry(utf8), hex("01 00 00"));
    EXPECT_EQ(utf8.text(), "");
}

TEST(CpInfo, ClosedOutputWritesNothingWithAMessage) {
    test::RecordingMessageService messages;
    Bytes bytes = hex("07 00 01");
    DataInput in(bytes);
    auto entry = createCpInfo(in);
    DataOutput out(std::filesystem::path("/nonexistent/lexorin/out"));
    entry->write(out);
    EXPECT_EQ(messages.messages, std::vector{test::modelMessage("No output stream was provided.")});
}

}  // namespace
}  // namespace lexorin
