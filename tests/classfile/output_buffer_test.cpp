// DataOutput buffers what it writes: every byte must reach the sink in order, whatever the mix
// of item sizes around the buffer's boundary.
#include <gtest/gtest.h>

#include <vector>

#include "classfile/data_output.h"
#include "tests/support/class_builder.h"
#include "tests/support/temp_dir.h"

namespace lexorin {
namespace {

using test::Bytes;
using test::ByteWriter;

// Writes the same items to `output` and to the expected bytes.
void writeMix(DataOutput& output, ByteWriter& expected, size_t blockSize, int rounds) {
    Bytes block(blockSize);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(i * 7 + blockSize);
    for (int round = 0; round < rounds; ++round) {
        output.writeU1(0x100u + static_cast<uint32_t>(round));  // only the low byte goes out
        expected.u1(static_cast<uint32_t>(round));
        output.writeU2(0xABCD);
        expected.u2(0xABCD);
        output.writeBytes(block.data(), block.size());
        expected.bytes(block);
        output.writeU4(0x01020304u * static_cast<uint32_t>(round + 1));
        expected.u4(0x01020304u * static_cast<uint32_t>(round + 1));
    }
}

TEST(OutputBuffer, EveryByteArrivesInOrderInMemoryAndInAFile) {
    test::TempDir dir;
    for (size_t blockSize :
         {size_t{0}, size_t{1}, size_t{8185}, size_t{8192}, size_t{8193}, size_t{70000}}) {
        SCOPED_TRACE(blockSize);
        ByteWriter expected;
        std::vector<uint8_t> memory;
        {
            DataOutput output(memory);
            writeMix(output, expected, blockSize, 5);
            EXPECT_TRUE(output.finish());
        }
        EXPECT_EQ(memory, expected.data);

        ByteWriter expectedInFile;
        {
            DataOutput output(dir / "out.bin");
            writeMix(output, expectedInFile, blockSize, 5);
        }  // closing flushes what is left
        EXPECT_EQ(test::readFile(dir / "out.bin"), expectedInFile.data);
    }
}

}  // namespace
}  // namespace lexorin
