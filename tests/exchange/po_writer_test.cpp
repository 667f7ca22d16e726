// A PO file written part by part as its messages come holds the bytes of one written whole.
#include <gtest/gtest.h>

#include "exchange/po_file.h"
#include "platform/error.h"
#include "tests/support/temp_dir.h"

namespace lexorin {
namespace {

// Compares PoWriter, which takes messages one at a time, with formatPo, which lays out a finished
// catalog. The sample mixes long and short ids, missing translations, a fuzzy message, a note and
// a format, and the same catalog goes through both. A writer is built with a path and a header,
// takes its messages through add and needs commit at the end; without it the existing file stays.
PoCatalog sampleCatalog() {
    PoCatalog catalog;
    catalog.header = "Project-Id-Version: game.jar\nMIME-Version: 1.0\n"
                     "Content-Type: text/plain; charset=UTF-8\nContent-Transfer-Encoding: 8bit\n";
    for (int i = 0; i < 7; ++i) {
        PoMessage message;
        message.context = "a/Menu.class:" + std::to_string(i);
        // Long Cyrillic lines wrap by characters, as the header's charset says, not by bytes.
        message.id = i % 2 ? "Start the game " + std::to_string(i)
                           : std::string(40, 'x') + " Новая игра, длинная строка меню " +
                                 std::to_string(i) + "\nsecond line";
        // Messages 0, 3 and 6 are translated, so the fuzzy one, number 3, has a translation to be
        // fuzzy about.
        message.translation = i % 3 ? "" : "Начать игру номер " + std::to_string(i) +
                                               ", и ещё несколько слов, чтобы строка вышла длинной";
        message.fuzzy = i == 3;
        message.references = {"a/Menu.class"};
        message.extractedComments = "Size in the class file: 12 bytes\n";
        message.comments = i == 4 ? "a note\n" : "";
        if (i == 5)
            message.formats = {"java-printf-format"};
        catalog.messages.push_back(std::move(message));
    }
    return catalog;
}

TEST(PoWriterTest, PartsMakeTheFileOneWriteMakes) {
    const PoCatalog catalog = sampleCatalog();
    const std::vector<uint8_t> whole = formatPo(catalog);
    test::TempDir dir;
    // The sample has 7 messages, so the sizes run from the smallest part through one equal to the
    // message count to one far above it.
    for (size_t part : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{100}}) {
        SCOPED_TRACE(part);
        const std::filesystem::path path = dir / ("part" + std::to_string(part) + ".po");
        PoWriter writer(path, catalog.header, part);
        for (const PoMessage& message : catalog.messages)
            writer.add(message);
        writer.commit();
        EXPECT_EQ(test::readText(path), std::string(whole.begin(), whole.end()));
    }
    // No messages: the header alone, as a whole write gives it.
    const std::filesystem::path empty = dir / "empty.po";
    // Leaves out the part size, which also covers the default.
    PoWriter writer(empty, catalog.header);
    writer.commit();
    const std::vector<uint8_t> header = formatPo(PoCatalog{catalog.header, {}});
    EXPECT_EQ(test::readText(empty), std::string(header.begin(), header.end()));
}

TEST(PoWriterTest, AWriterNotCommittedLeavesTheFileAsItWas) {
    test::TempDir dir;
    const std::filesystem::path path = dir / "kept.po";
    test::writeFile(path, std::string("old"));
    {
        // With parts as small as 1 and two messages added, the old text must still be there after
        // the scope has ended the writer without a commit.
        PoWriter writer(path, sampleCatalog().header, 1);
        writer.add(sampleCatalog().messages.front());
        writer.add(sampleCatalog().messages.back());
    }
    EXPECT_EQ(test::readText(path), "old");
    // A missing folder is reported by the constructor already, before any message is added.
    EXPECT_THROW(PoWriter(dir / "no" / "such" / "folder.po", ""), Error);
}

}  // namespace
}  // namespace lexorin
