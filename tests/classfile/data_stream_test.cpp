/*
 * Checks the byte-level reader and writer that the class model is built on, over memory and over
 * real files. Numbers go through both with the high byte first, and a reader that runs out of data
 * supplies zeros instead of failing. Opening a path that cannot be used gives an object whose
 * isOpen is false and whose calls can still be made. The file tests work in a TempDir of their
 * own, so they share no state.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "classfile/data_input.h"
#include "classfile/data_output.h"
#include "tests/support/class_builder.h"
#include "tests/support/recording_message_service.h"
#include "tests/support/temp_dir.h"

namespace lexorin {
namespace {

using test::Bytes;
using test::hex;

TEST(DataInput, ReadsBigEndianNumbers) {
    Bytes bytes = hex("FF FE 80 00 12 34 56 78 9A");
    DataInput in(bytes);
    EXPECT_EQ(in.readU2(), 65534);
    EXPECT_EQ(in.readU2(), 32768);
    EXPECT_EQ(in.readU4(), 0x12345678u);
    EXPECT_EQ(in.readU1(), 0x9A);
    EXPECT_FALSE(in.overran());
}

TEST(DataInput, MissingBytesReadAsZero) {
    Bytes three = hex("12 34 56");
    DataInput u4(three);
    // The three bytes present keep their high places and the missing low byte becomes 0.
    EXPECT_EQ(u4.readU4(), 0x12345600u);
    EXPECT_TRUE(u4.overran());
    EXPECT_EQ(u4.readU1(), 0);

    Bytes one = hex("AB");
    DataInput u2(one);
    EXPECT_EQ(u2.readU2(), 0xAB00);

    Bytes five = hex("01 02 03 04 05");
    DataInput in(five);
    uint8_t buffer[8];
    // The filler 0xEE shows that readBytes itself clears the tail: it returns 5, the count really
    // read, and still sets the last three bytes to 0.
    std::fill(std::begin(buffer), std::end(buffer), 0xEE);
    EXPECT_EQ(in.readBytes(buffer, 8), 5u);
    EXPECT_EQ(Bytes(buffer, buffer + 8), hex("01 02 03 04 05 00 00 00"));
}

TEST(DataInput, FileThatCannotBeOpenedGivesZerosSilently) {
    test::RecordingMessageService messages;
    test::TempDir dir;
    // The second path is the folder itself, which exists but cannot be read as a file.
    for (const auto& path : {dir / "missing.class", dir.path()}) {
        DataInput in(path);
        EXPECT_FALSE(in.isOpen()) << path;
        EXPECT_EQ(in.readU4(), 0u);
        uint8_t buffer[2] = {7, 7};
        EXPECT_EQ(in.readBytes(buffer, 2), 0u);
        EXPECT_EQ(buffer[0] + buffer[1], 0);
    }
    EXPECT_TRUE(messages.messages.empty());
}

TEST(DataInput, ReadsAWholeFile) {
    test::TempDir dir;
    test::writeFile(dir / "x", hex("CA FE BA BE"));
    DataInput in(dir / "x");
    ASSERT_TRUE(in.isOpen());
    EXPECT_EQ(in.readU4(), 0xCAFEBABEu);
    EXPECT_EQ(in.remaining(), 0u);
}

TEST(DataOutput, WritesBigEndianLowBits) {
    Bytes sink;
    {
        // Only the low bits are kept: 0x1FF is written as FF and 0x12345 as 23 45. The block ends
        // the output's life before the sink is compared.
        DataOutput out(sink);
        out.writeU1(0x1FF);
        out.writeU2(0x12345);
        out.writeU2(65534);
        out.writeU4(0xCAFEBABE);
        uint8_t raw[] = {1, 2};
        out.writeBytes(raw, 2);
    }
    EXPECT_EQ(sink, hex("FF 23 45 FF FE CA FE BA BE 01 02"));
}

TEST(DataOutput, EmptiesAnExistingFileAtOnce) {
    test::TempDir dir;
    test::writeFile(dir / "x", hex("01 02 03"));
    DataOutput out(dir / "x");
    EXPECT_TRUE(out.isOpen());
    // `out` is still open here, so the old contents went when it was opened, not when it finished.
    EXPECT_TRUE(test::readFile(dir / "x").empty());
}

TEST(DataOutput, ReadOnlyFileOrMissingFolderIsNotOpenAndKeepsItsContents) {
    test::TempDir dir;
    test::writeFile(dir / "ro", hex("01 02 03"));
    ::chmod((dir / "ro").c_str(), 0444);
    // The first path fails on its 0444 mode, which holds back a user without root's rights; the
    // second fails because its folder does not exist.
    for (const auto& path : {dir / "ro", dir / "no" / "such.class"}) {
        DataOutput out(path);
        EXPECT_FALSE(out.isOpen()) << path;
        out.writeU4(1);  // does nothing
        EXPECT_FALSE(out.finish());
    }
    EXPECT_EQ(test::readFile(dir / "ro"), hex("01 02 03"));
}

}  // namespace
}  // namespace lexorin
