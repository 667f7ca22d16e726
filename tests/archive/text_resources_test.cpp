// Text resources: which entries are taken for texts (and which near misses are not), and how a
// translated one is written back in its own form.
#include "archive/text_resources.h"

#include <gtest/gtest.h>

#include <map>

#include "archive/game_archive.h"
#include "tests/support/game_fixture.h"
#include "tests/support/zip_builder.h"

namespace lexorin {
namespace {

using Bytes = std::vector<uint8_t>;

// A string_view carries its length, so a std::string with NUL bytes inside, such as the UTF-16
// case below, arrives whole.
Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Records as writeUTF writes them (`texts` already in modified UTF-8), after a count of
// `countBytes` bytes holding `count`.
Bytes table(const std::vector<std::string>& texts, size_t countBytes = 0, size_t count = SIZE_MAX) {
    // SIZE_MAX stands for "the true number of texts"; any other count is written as given, which
    // lets a case build a table whose count is wrong.
    Bytes bytes;
    if (count == SIZE_MAX)
        count = texts.size();
    // High byte first: 3 texts with a 2-byte count give 00 03. With countBytes 0 nothing is
    // written. The decrement sits in the condition because an unsigned i cannot go below zero.
    for (size_t i = countBytes; i-- > 0;)
        bytes.push_back(static_cast<uint8_t>(count >> (8 * i)));
    for (const std::string& text : texts) {
        // The length counts bytes, not letters: the six letters of "Привет" give 00 0C. Only the
        // low 16 bits are kept, so a text passed here must not exceed 65535 bytes.
        bytes.push_back(static_cast<uint8_t>(text.size() >> 8));
        bytes.push_back(static_cast<uint8_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    return bytes;
}

// The texts are taken as the resource gives them, so the expected strings are UTF-8 even where the
// file is Windows-1251 or ISO-8859-1.
std::vector<std::string> textsOf(const TextResource& resource) {
    std::vector<std::string> texts;
    for (size_t i = 0; i < resource.textCount(); ++i)
        texts.push_back(resource.text(i));
    return texts;
}

// The entry's name is part of the input: the same kind of line is a property in a .properties file
// and a whole text in a .cfg file. `what` only labels a failure.
struct Recognised {
    const char* what;
    std::string name;
    Bytes bytes;
    ResourceKind kind;
    std::vector<std::string> texts;
};

TEST(TextResourceTest, RecognisesEachFormWithItsTexts) {
    const std::string privet = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";  // Привет
    const std::vector<Recognised> cases = {
        {"table",
         "text.dat",
         table({"New game", "", "Quit"}),
         ResourceKind::Table,
         {"New game", "Quit"}},
        {"table with a 2-byte count",
         "t.bin",
         table({"Level one", privet}, 2),
         ResourceKind::Table,
         {"Level one", privet}},
        {"table with a 4-byte count",
         "t",
         table({"Hello", "World"}, 4),
         ResourceKind::Table,
         {"Hello", "World"}},
        {"properties",
         "lang/en.properties",
         bytesOf("# menu\n! also a comment\ntitle=Hello\\u0020World\n  menu.start : Start game\n"
                 "empty=\nmulti = first \\\n    second\nlatin=caf\xE9\n"),
         ResourceKind::Properties,
         {"Hello World", "Start game", "first second", "caf\xC3\xA9"}},
        {"ASCII lines",
         "lang/en.txt",
         bytesOf("New game\r\n\r\nHigh scores\r\n   \r\nQuit"),
         ResourceKind::Lines,
         {"New game", "High scores", "Quit"}},
        {"UTF-8 lines with a byte-order mark",
         "ru.txt",
         bytesOf("\xEF\xBB\xBF" + privet + "\n" + privet + " 2\n"),
         ResourceKind::Lines,
         {privet, privet + " 2"}},
        {"Windows-1251 lines",
         "ru.lng",
         bytesOf("\xCF\xF0\xE8\xE2\xE5\xF2\n\xCD\xEE\xE2\xE0\xFF "
                 "\xE8\xE3\xF0\xE0\n"),
         ResourceKind::Lines,
         {privet, "\xD0\x9D\xD0\xBE\xD0\xB2\xD0\xB0\xD1\x8F \xD0\xB8\xD0\xB3\xD1\x80\xD0\xB0"}},
        {"properties whose last line ends in a lone backslash, which Properties.load drops",
         "en.properties",
         bytesOf("title=Hello\nquit=Quit game\\"),
         ResourceKind::Properties,
         {"Hello", "Quit game"}},
        {"properties named otherwise are lines",
         "en.cfg",
         bytesOf("title=Hello World\n"),
         ResourceKind::Lines,
         {"title=Hello World"}},
    };
    for (const Recognised& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<TextResource> resource = TextResource::recognise(c.name, c.bytes);
        // A failure here ends the test, as the checks below dereference the optional.
        ASSERT_TRUE(resource);
        EXPECT_EQ(resource->kind(), c.kind);
        EXPECT_EQ(textsOf(*resource), c.texts);
    }
}

TEST(TextResourceTest, TakesNoNearMiss) {
    // The PNG signature and the start of its IHDR chunk, then 200 bytes that are all different,
    // since 37 is odd and the values wrap at 256.
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (int i = 0; i < 200; ++i)
        png.push_back(static_cast<uint8_t>(i * 37));
    // A level map whose first bytes read as a record of printable text.
    Bytes level = table({"ABCDEFGH"});
    // Read as records, these bytes soon fail: 00 01 is a length of 1 for the byte 02, then 03 04
    // asks for 772 bytes where 59 are left.
    for (int i = 0; i < 64; ++i)
        level.push_back(static_cast<uint8_t>(i % 5));
    // A good table but for one length one byte too long.
    Bytes stray = table({"New game", "Options", "Quit"});
    // "New game" takes bytes 0 to 9, so byte 11 is the low length byte of "Options" and goes from
    // 7 to 8. That record then swallows the 00 of the next length, which reads as 04 'Q', 1105
    // bytes, with three left.
    stray[11] += 1;
    // Records that end right but hold no text.
    Bytes binaryRecords = table({std::string("\x01\x02\x03\x04\x05\x06", 6), "\x10\x11\x12\x13"});
    // A single fault rejects the whole entry: a count of 3 before two records, a G among the hex
    // digits of an escape, a byte FF after a UTF-8 mark, or C3 at a record's end with nothing to
    // continue it. The UTF-16 text gives its length, 12, because the literal would otherwise end
    // at its first NUL.
    const std::map<std::string, std::pair<std::string, Bytes>> cases = {
        {"a PNG", {"res/logo.png", png}},
        {"a level map starting like a table", {"level1.dat", level}},
        {"a table with one stray length", {"text.dat", stray}},
        {"records of control bytes", {"map.bin", binaryRecords}},
        {"a count that is not the records'", {"t.dat", table({"Hello", "World"}, 2, 3)}},
        {"UTF-16 text", {"en.txt", bytesOf(std::string("H\0e\0l\0l\0o\0\n\0", 12))}},
        {"high bytes that are no Cyrillic letters",
         {"x.txt", bytesOf("\x80\x81\x82\x83\x84\x85 \x86\x87\x88\x89\x8A\x8B\n")}},
        {"digits of a map", {"map.txt", bytesOf("1\n2\n3\n4\n5\n6\n")}},
        {"zeros", {"blank.dat", Bytes(64, 0)}},
        {"the manifest", {"META-INF/MANIFEST.MF", bytesOf("Manifest-Version: 1.0\n")}},
        {"a malformed escape in properties",
         {"en.properties", bytesOf("title=Hello \\u00G1 World\n")}},
        {"a stray byte in UTF-8 with a byte-order mark",
         {"ru.txt", bytesOf("\xEF\xBB\xBFok \xFF no\n")}},
        {"a record that is no modified UTF-8", {"t.dat", table({"ab\xC3", "Hello"})}},
    };
    for (const auto& [what, entry] : cases) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(TextResource::recognise(entry.first, entry.second));
    }
}

// Translations and refusals are keyed by a text's position among the offered texts, so blank lines
// and empty records are not counted. `expected` is the whole entry, which also checks the bytes
// around the translated texts.
struct Rewritten {
    const char* what;
    std::string name;
    Bytes bytes;
    std::map<size_t, std::string> translations;
    bool asUtf8;
    Bytes expected;
    std::vector<size_t> refused;
};

TEST(TextResourceTest, WritesTranslationsInTheResourcesOwnForm) {
    const std::string privet = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";  // Привет
    // The same six letters in Windows-1251, one byte each, against twelve bytes in UTF-8.
    const std::string ansiPrivet = "\xCF\xF0\xE8\xE2\xE5\xF2";
    const std::string kanji = "\xE6\x97\xA5";  // 日
    // A refused text keeps its old bytes while the others are still written: 65536 bytes is one
    // more than a 16-bit length can say, yet "Earth" goes in beside it. In the properties case a
    // leading space is escaped because loading would strip it, "é" stays the single byte E9, and
    // the value continued over two lines becomes one. With UTF-8 chosen, the untranslated
    // Windows-1251 lines are converted too, so that the file has one encoding.
    const std::vector<Rewritten> cases = {
        {"a table record gets its new length, the count stays",
         "t.dat",
         table({"Hello", "", "Quit"}, 2),
         {{0, privet}},
         false,
         table({privet, "", "Quit"}, 2),
         {}},
        {"a supplementary character goes into a table as two surrogates",
         "t.dat",
         table({"Hello", "World"}),
         {{1, "\xF0\x9F\x98\x80"}},
         false,
         table({"Hello", "\xED\xA0\xBD\xED\xB8\x80"}),
         {}},
        {"a table record longer than its length field can say is refused",
         "t.dat",
         table({"Hello", "World"}),
         {{0, std::string(65536, 'a')}, {1, "Earth"}},
         false,
         table({"Hello", "Earth"}),
         {0}},
        {"properties: escapes for what ISO-8859-1 lacks, every other byte as it was",
         "en.properties",
         bytesOf("# c\r\na = Hello\r\nb=multi \\\r\n  line\r\nc=caf\xE9\r\n"),
         {{0, privet + " caf\xC3\xA9"}, {1, " x\\y\r\nz"}},
         false,
         bytesOf("# c\r\na = \\u041F\\u0440\\u0438\\u0432\\u0435\\u0442 caf\xE9\r\n"
                 "b=\\ x\\\\y\\r\\nz\r\nc=caf\xE9\r\n"),
         {}},
        {"Windows-1251 lines keep their encoding and line ends",
         "ru.txt",
         bytesOf(ansiPrivet + "\r\nTwo\r\nThree"),
         {{1, privet}},
         false,
         bytesOf(ansiPrivet + "\r\n" + ansiPrivet + "\r\nThree"),
         {}},
        {"a character Windows-1251 lacks is refused",
         "ru.txt",
         bytesOf(ansiPrivet + "\n\nTwo lines\n"),
         {{0, "Hi"}, {1, kanji}},
         false,
         bytesOf("Hi\n\nTwo lines\n"),
         {1}},
        {"chosen UTF-8, a Windows-1251 file is written whole in UTF-8",
         "ru.txt",
         bytesOf(ansiPrivet + "\n\nTwo lines\n"),
         {{1, kanji}},
         true,
         bytesOf(privet + "\n\n" + kanji + "\n"),
         {}},
        {"plain ASCII cannot carry Cyrillic",
         "en.txt",
         bytesOf("One line\nTwo\n"),
         {{0, privet}},
         false,
         bytesOf("One line\nTwo\n"),
         {0}},
        {"chosen UTF-8, an ASCII file takes it",
         "en.txt",
         bytesOf("One line\nTwo\n"),
         {{0, privet}},
         true,
         bytesOf(privet + "\nTwo\n"),
         {}},
        {"UTF-8 keeps its byte-order mark; a line break cannot go into a line",
         "ru.txt",
         bytesOf("\xEF\xBB\xBF" + privet + "\nTwo lines\n"),
         {{0, "A"}, {1, "B\r\nC"}},
         false,
         bytesOf("\xEF\xBB\xBF"
                 "A\nTwo lines\n"),
         {1}},
    };
    for (const Rewritten& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<TextResource> resource = TextResource::recognise(c.name, c.bytes);
        ASSERT_TRUE(resource);
        ResourceRewrite result = resource->rewrite(
            [&](size_t position) -> std::optional<std::string> {
                // A position without a translation returns nullopt, which leaves that text as it
                // is. An empty string would be a translation instead.
                auto found = c.translations.find(position);
                if (found == c.translations.end())
                    return std::nullopt;
                return found->second;
            },
            c.asUtf8);
        // Compared as strings so that a mismatch is printed as text rather than as a list of
        // numbers.
        EXPECT_EQ(std::string(result.bytes.begin(), result.bytes.end()),
                  std::string(c.expected.begin(), c.expected.end()));
        std::vector<size_t> refused;
        for (const ResourceRefusal& refusal : result.refused) {
            refused.push_back(refusal.position);
            // The wording is free here, but each refusal must carry a reason to show.
            EXPECT_FALSE(englishText(refusal.reason).empty());
        }
        EXPECT_EQ(refused, c.refused);
        // What was written reads back with the translations in place.
        std::optional<TextResource> reread = TextResource::recognise(c.name, result.bytes);
        // The result must still be recognised under the same name, even where "Hi" replaced the
        // only Cyrillic line and left plain ASCII.
        ASSERT_TRUE(reread);
        // Positions hold across the rewrite because no translation here is empty, so no text drops
        // out of the count.
        for (size_t position : result.applied) {
            std::string expected = c.translations.at(position);
            // A table holds U+1F600 as the surrogates D83D DE00, three bytes each, and text()
            // gives them back in that form rather than as the four bytes of the translation.
            if (c.name == "t.dat" && expected == "\xF0\x9F\x98\x80")
                expected = "\xED\xA0\xBD\xED\xB8\x80";
            EXPECT_EQ(reread->text(position), expected);
        }
    }
}

TEST(TextResourceTest, RefusalNamesTheLineOfTheFile) {
    std::optional<TextResource> resource =
        TextResource::recognise("ru.txt", bytesOf("\xCF\xF0\xE8\xE2\xE5\xF2\r\n\r\nSecond\r\n"));
    ASSERT_TRUE(resource);
    // Position 1 is "Second", the third line of the file: the blank line has no position but
    // counts in the line number of the reason. The character has no place in Windows-1251, so the
    // text is refused.
    ResourceRewrite result = resource->rewrite([](size_t position) -> std::optional<std::string> {
        return position == 1 ? std::optional<std::string>("\xE6\x97\xA5") : std::nullopt;
    });
    ASSERT_EQ(result.refused.size(), 1u);
    EXPECT_EQ(englishText(result.refused[0].reason).substr(0, 7), "line 3:");
}

// An archive's resources: found among its entries, written back with the untouched entries'
// compressed bytes kept, and inflated within the archive's budget.
TEST(ArchiveResourcesTest, ListsAndRewritesResourcesAmongTheEntries) {
    test::ZipBuilder zip;
    std::vector<test::ZipItem> items;
    // This manifest has no MIDlet attribute to offer, so it is looked at but does not become a
    // resource.
    items.push_back(zip.addEntry("META-INF/MANIFEST.MF", bytesOf("Manifest-Version: 1.0\n"), true));
    items.push_back(zip.addEntry("lang/en.txt", bytesOf("New game\nQuit\n"), true));
    items.push_back(zip.addEntry("logo.png", Bytes{0x89, 'P', 'N', 'G', 0, 1, 2, 3}, true));
    items.push_back(zip.addEntry("text.dat", table({"Hello", "World"}, 2), false));
    // Comes after all the entries, since it is built from the items they returned.
    zip.addDirectory(items);

    Problem error;
    auto archive = GameArchive::open(zip.bytes, error);
    ASSERT_NE(archive, nullptr) << error;
    // Guards the indexing below. The manifest and the picture are left out, and the other two keep
    // the order of the archive.
    ASSERT_EQ(archive->resources().size(), 2u);
    EXPECT_EQ(archive->resources()[0].entryName, "lang/en.txt");
    EXPECT_EQ(archive->resources()[1].entryName, "text.dat");
    EXPECT_EQ(archive->resources()[1].strings.text(1), "World");
    EXPECT_EQ(archive->sectionNames(), (std::vector<std::string>{"lang/en.txt", "text.dat"}));

    // The translation is set on the record itself; build then picks it up from the archive.
    archive->resources()[1].strings.record(1).translation = "Earth";
    GameArchive::Built built;
    ASSERT_TRUE(archive->build(false, built, error)) << error;
    EXPECT_EQ(built.applied(), 1u);
    EXPECT_EQ(built.translatedEntries(), 1u);
    // "Earth" is as long as "Hello" is, so the 2-byte count and both lengths stay the same and
    // only the second text differs.
    EXPECT_EQ(test::entryContent(built.bytes, "text.dat"), table({"Hello", "Earth"}, 2));
    const std::vector<test::StoredEntry> before = test::storedEntries(zip.bytes);
    const std::vector<test::StoredEntry> after = test::storedEntries(built.bytes);
    // The loop indexes both lists by i, so their sizes must agree first. Comparing by index also
    // checks that the entries keep their order.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i].name != "text.dat") {
            EXPECT_EQ(after[i], before[i]) << before[i].name;
        }
    }

    // Inflating to look counts toward the archive's budget: past it, nothing more is looked at.
    // The manifest (22 bytes, looked at for the phone's texts) and lang/en.txt (14) fit.
    ArchiveLimits limits;
    // The first two use 22 + 14 = 36 of the 40 bytes. The picture's 8 would make 44 and the
    // table's 16 would make 52, so neither fits any more.
    limits.totalClassBytes = 40;
    archive = GameArchive::open(zip.bytes, error, limits);
    // Reaching the budget is no error: the archive still opens, only with fewer resources, here
    // lang/en.txt alone.
    ASSERT_NE(archive, nullptr) << error;
    EXPECT_EQ(archive->resources().size(), 1u);
    EXPECT_LE(archive->inflatedBytes(), 40u);
}

}  // namespace
}  // namespace lexorin
