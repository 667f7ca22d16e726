// The head of a deflated entry told from its first codes: it says "begins" for what zlib makes of
// classes, whatever the compression, and never where zlib, inflating, finds another start or a
// damaged stream; and many entries looked at on threads are told as one by one.
#include "archive/deflate_head.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "archive/zip_reader.h"
#include "tests/support/class_builder.h"
#include "tests/support/zip_builder.h"

namespace lexorin {
namespace {

using test::Bytes;

constexpr uint8_t kMagic[] = {0xCA, 0xFE, 0xBA, 0xBE};

// A raw deflate stream of `data`, as zip entries hold them.
Bytes deflated(const Bytes& data, int level, int strategy) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, strategy), Z_OK);
    Bytes out(deflateBound(&stream, static_cast<uLong>(data.size())) + 16);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Whether zlib, inflating only as far as the magic number, finds it: what the archive reader did
// for every entry it only looks at.
bool zlibBeginsWithMagic(const Bytes& compressed) {
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    uint8_t head[4] = {};
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = head;
    stream.avail_out = sizeof head;
    while (stream.avail_out > 0 && inflate(&stream, Z_NO_FLUSH) == Z_OK) {
    }
    const bool begins = stream.avail_out == 0 && std::equal(head, head + 4, kMagic);
    inflateEnd(&stream);
    return begins;
}

bool fastBeginsWithMagic(const Bytes& compressed) {
    return deflateSurelyBeginsWith(compressed, kMagic);
}

struct Content {
    const char* name;
    Bytes bytes;
};

std::vector<Content> contents() {
    std::mt19937 random(7);
    Bytes noise(3000);
    for (uint8_t& byte : noise)
        byte = static_cast<uint8_t>(random());
    Bytes magicThenNoise = noise;
    std::copy(std::begin(kMagic), std::end(kMagic), magicThenNoise.begin());
    std::vector<std::string> texts;
    for (int i = 0; i < 200; ++i)
        texts.push_back("Text number " + std::to_string(i) + " of the menu screen");
    return {
        {"small class", test::classWith({"Play", "Quit"})},
        {"large class", test::classWith(texts)},
        {"magic, then noise", magicThenNoise},
        {"magic alone", {0xCA, 0xFE, 0xBA, 0xBE}},
        {"three bytes of it", {0xCA, 0xFE, 0xBA}},
        {"magic twice", {0xCA, 0xFE, 0xBA, 0xBE, 0xCA, 0xFE, 0xBA, 0xBE, 0xCA, 0xFE, 0xBA, 0xBE}},
        {"text", Bytes{'M', 'a', 'n', 'i', 'f', 'e', 's', 't', '-', 'V', 'e', 'r', 's'}},
        {"noise", noise},
        {"nothing", {}},
    };
}

struct Compression {
    int level;
    int strategy;
};

constexpr Compression kCompressions[] = {
    {0, Z_DEFAULT_STRATEGY},
    {1, Z_DEFAULT_STRATEGY},
    {6, Z_DEFAULT_STRATEGY},
    {9, Z_DEFAULT_STRATEGY},
    {6, Z_FILTERED},
    {6, Z_HUFFMAN_ONLY},
    {6, Z_RLE},
    {6, Z_FIXED},
};

// Calls `check` with each content deflated at each compression, the case named in a trace.
template <typename Check>
void forEachDeflated(Check check) {
    for (const Content& content : contents()) {
        for (const Compression& compression : kCompressions) {
            SCOPED_TRACE(std::string(content.name) + ", level " +
                         std::to_string(compression.level) + ", strategy " +
                         std::to_string(compression.strategy));
            check(deflated(content.bytes, compression.level, compression.strategy));
        }
    }
}

TEST(DeflateHeadTest, AgreesWithZlibOnWhatZlibWrites) {
    forEachDeflated([](const Bytes& compressed) {
        EXPECT_EQ(fastBeginsWithMagic(compressed), zlibBeginsWithMagic(compressed));
    });
}

// Damaged streams (bits flipped near the start, where the block's header and first codes lie,
// and every cut) are never taken for a class where zlib does not take them for one.
TEST(DeflateHeadTest, NeverSaysBeginsWhereZlibDoesNot) {
    std::mt19937 random(12345);
    size_t agreedBegins = 0;
    forEachDeflated([&](const Bytes& compressed) {
        std::vector<Bytes> damaged;
        for (size_t size = 0; size < std::min<size_t>(compressed.size(), 80); ++size)
            damaged.emplace_back(compressed.begin(), compressed.begin() + size);
        const size_t reach = std::min<size_t>(compressed.size(), 64);
        for (int flip = 0; flip < 150 && reach > 0; ++flip) {
            Bytes copy = compressed;
            for (int bit = 0; bit <= flip % 3; ++bit) {
                const size_t at = random() % reach;
                copy[at] = static_cast<uint8_t>(copy[at] ^ (1u << (random() % 8)));
            }
            damaged.push_back(std::move(copy));
        }
        for (const Bytes& stream : damaged) {
            const bool zlib = zlibBeginsWithMagic(stream);
            if (fastBeginsWithMagic(stream)) {
                ASSERT_TRUE(zlib) << "taken for a class: " << ::testing::PrintToString(stream);
                ++agreedBegins;
            }
        }
    });
    // Some damage leaves the head readable: those are told apart too, not all given up.
    EXPECT_GT(agreedBegins, 0u);
}

// An archive of many entries is looked at on threads: each entry's answer is the one a single
// look gives, in its place.
TEST(ClassHeadsTest, ManyEntriesAreToldAsOneByOne) {
    test::ZipBuilder zip;
    std::vector<test::ZipItem> items;
    for (int i = 0; i < 1500; ++i) {
        const std::string name = "game/C" + std::to_string(i) + ".class";
        if (i % 7 == 3)
            items.push_back(
                zip.addEntry(name, Bytes{'n', 'o', ' ', 'c', 'l', 'a', 's', 's'}, true));
        else
            items.push_back(
                zip.addEntry(name, test::classWith({"Text " + std::to_string(i)}), i % 11 != 5));
    }
    zip.addDirectory(items);
    Problem error;
    const std::optional<ZipDirectory> directory = readZipDirectory(zip.bytes, error);
    ASSERT_TRUE(directory);
    std::vector<const ZipRecord*> records;
    for (const ZipRecord& record : directory->records)
        records.push_back(&record);
    const std::vector<uint8_t> heads = classHeadsOf(zip.bytes, records);
    ASSERT_EQ(heads.size(), records.size());
    ZipClassHeads one;
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(heads[i] != 0, one.beginsAsClass(zip.bytes, *records[i])) << i;
        EXPECT_EQ(heads[i] != 0, i % 7 != 3) << i;
    }
}

}  // namespace
}  // namespace lexorin
