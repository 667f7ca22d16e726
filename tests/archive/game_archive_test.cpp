// The archive road: a game's .jar read with its class entries, written back with translated
// classes, its .jad updated; signatures; damaged archives.
#include "archive/game_archive.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

#include "archive/jad_file.h"
#include "archive/section_names.h"
#include "classfile/class_file.h"
#include "platform/ansi_code_page.h"
#include "tests/support/class_builder.h"
#include "tests/support/game_fixture.h"
#include "tests/support/recording_message_service.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_builder.h"
#include "tests/support/zip_library_calls.h"

namespace lexorin {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// Returns a pointer to the entry the archive itself holds, so a translation set through it is what
// a later build or write sees. Entry names are compared exactly, case included. Of two entries
// with the same name the first one is returned, and a name that is not there gives null.
ArchiveClass* findClass(GameArchive& archive, std::string_view name) {
    for (ArchiveClass& entry : archive.classes()) {
        if (entry.entryName == name)
            return &entry;
    }
    return nullptr;
}

// Sets the translation of the line showing `original` (UTF-8) in the class entry `name`.
void translate(GameArchive& archive, std::string_view name, std::string_view original,
               std::string_view translation) {
    // An ASSERT ends just the function it stands in. When the entry is missing the failure is
    // recorded and translate returns, but the calling test runs on with nothing translated.
    ArchiveClass* entry = findClass(archive, name);
    ASSERT_NE(entry, nullptr) << name;
    for (size_t position = 0; position < entry->strings.count(); ++position) {
        if (entry->strings.text(position) == original) {
            // The first line with this text takes the translation and the search ends. A second
            // line with the same text in the class would keep its original.
            entry->strings.record(position).translation = translation;
            return;
        }
    }
    // Reached when no line matched. Without this failure a misspelt original would leave the
    // archive unchanged, and the test would fail later with a far less telling message.
    ADD_FAILURE() << original << " is not a line of " << name;
}

// Names in the order of the entries, duplicates kept, so comparing two of these lists checks order
// and count as well as the names.
std::vector<std::string> entryNames(const std::vector<test::StoredEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries)
        names.push_back(entry.name);
    return names;
}

// `text` in UTF-16 of either byte order.
std::string utf16(std::u16string_view text, bool littleEndian) {
    // Works on code units, so a surrogate pair would come out as two units in turn. A leading
    // U+FEFF becomes the byte-order mark of the chosen order: FF FE for little-endian, FE FF for
    // big-endian. The letter И (U+0418) becomes 18 04 or 04 18.
    std::string bytes;
    for (char16_t unit : text) {
        char low = static_cast<char>(unit & 0xFF);
        char high = static_cast<char>(unit >> 8);
        bytes += littleEndian ? low : high;
        bytes += littleEndian ? high : low;
    }
    return bytes;
}

// Reads a little-endian number of `width` bytes, at most 4 since the result has 32 bits. It starts
// with the highest byte and shifts it up: 50 4B 05 06 gives 0x06054b50. The bounds-checked at()
// turns a wrong offset into an exception instead of a stray read.
uint32_t le(const Bytes& bytes, size_t at, size_t width) {
    uint32_t value = 0;
    for (size_t i = width; i-- > 0;)
        value = value << 8 | bytes.at(at + i);
    return value;
}

// An entry as the archive's bytes hold it, read here without the zip library: its local header,
// data and data descriptor (up to the next entry or the directory), and its directory record
// with the header's offset zeroed.
struct RawEntry {
    std::string name;
    uint16_t flags = 0;
    Bytes local;
    Bytes record;
};

// Finds the end record, walks the directory records from there, then cuts the file into local
// parts at the offsets those records name. It reads the plain 16-bit count and 32-bit offsets, so
// it suits archives without ZIP64 markers, whose records are in the same order as their data.
std::vector<RawEntry> rawEntries(const Bytes& zip) {
    // An end record has 22 bytes when its comment is empty, so this is the last place it can
    // begin. The loop steps back one byte at a time past a comment until the signature fits.
    size_t end = zip.size() - 22;
    while (le(zip, end, 4) != 0x06054b50)
        --end;
    size_t at = le(zip, end + 16, 4);
    const size_t directory = at;
    std::vector<RawEntry> entries;
    std::vector<size_t> offsets;
    for (size_t i = le(zip, end + 10, 2); i > 0; --i) {
        // A directory record has 46 fixed bytes, followed by the name, the extra field and the
        // comment, whose lengths stand at 28, 30 and 32. A record with a 10-byte name and nothing
        // else is 56 bytes long, and the next record begins right after it.
        size_t length = 46 + le(zip, at + 28, 2) + le(zip, at + 30, 2) + le(zip, at + 32, 2);
        RawEntry& entry = entries.emplace_back();
        entry.name.assign(zip.begin() + static_cast<long>(at) + 46,
                          zip.begin() + static_cast<long>(at + 46 + le(zip, at + 28, 2)));
        entry.flags = static_cast<uint16_t>(le(zip, at + 8, 2));
        entry.record.assign(zip.begin() + static_cast<long>(at),
                            zip.begin() + static_cast<long>(at + length));
        // The header's offset, 4 bytes at 42, changes as soon as an earlier entry grows or
        // shrinks. With it zeroed, the records of an untouched entry can be compared byte for byte
        // before and after a write. The real offset is read from `zip` on the next line, not from
        // this copy.
        std::fill_n(entry.record.begin() + 42, 4, 0);
        offsets.push_back(le(zip, at + 42, 4));
        at += length;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        // An entry's local part runs to the next entry's header, and the last one's to the
        // directory. That takes in a data descriptor without having to know whether there is one.
        // If the offsets were not rising, the range would run backwards.
        size_t next = i + 1 < offsets.size() ? offsets[i + 1] : directory;
        entries[i].local.assign(zip.begin() + static_cast<long>(offsets[i]),
                                zip.begin() + static_cast<long>(next));
    }
    return entries;
}

// Where a reader that trusts the usual end record unless it holds markers (Java 8's) finds the
// directory: right before the end record, or, with markers, where the ZIP64 end record says.
void expectDirectoryWhereTheEndRecordSays(const Bytes& zip) {
    // Takes the last 22 bytes as the end record, so the archive must have no comment. The ASSERT
    // below stops the check if the signature is not there.
    size_t end = zip.size() - 22;
    ASSERT_EQ(le(zip, end, 4), 0x06054b50u);
    uint32_t size = le(zip, end + 12, 4);
    uint32_t offset = le(zip, end + 16, 4);
    // One field at its highest value is enough to count as a marker: either 32-bit field or the
    // 16-bit count of entries.
    if (size == 0xFFFFFFFF || offset == 0xFFFFFFFF || le(zip, end + 10, 2) == 0xFFFF) {
        ASSERT_EQ(le(zip, end - 20, 4), 0x07064b50u) << "markers, so a ZIP64 locator";
        // The locator is 20 bytes long and sits right before the end record, with the position of
        // the ZIP64 end record at its byte 8. That field has 8 bytes. The low 4 are read here,
        // which is enough for archives as small as those in these tests.
        size_t zip64End = le(zip, end - 20 + 8, 4);
        // In the ZIP64 end record the directory's size is at 40 and its offset at 48. Their sum
        // must be the place where that record starts, so that nothing lies between the directory
        // and its end.
        EXPECT_EQ(le(zip, zip64End + 40, 4) + le(zip, zip64End + 48, 4), zip64End);
    } else {
        EXPECT_EQ(static_cast<size_t>(offset) + size, end) << "no markers, so no ZIP64 records";
    }
}

class GameArchiveTest : public test::GameTest {
  protected:
    // Keeps the built .jar and .jad in memory before a test touches them. Several tests write over
    // the file they read, so what was there before can be compared from these copies alone.
    void SetUp() override {
        GameTest::SetUp();
        // A skip in the base SetUp does not leave this one. Without the check, the lines below
        // would read files the base may not have made.
        if (IsSkipped())
            return;
        original = test::readFile(jar());
        originalJad = test::readText(dir / "game.jad");
        builtSize = original.size();
    }

    fs::path jar() const { return jarPath(); }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. The caller
    // therefore has to check the result for null before using it.
    std::unique_ptr<GameArchive> openGame(const fs::path& path) {
        Problem error;
        std::unique_ptr<GameArchive> archive = GameArchive::open(path, error);
        EXPECT_NE(archive, nullptr) << error;
        return archive;
    }

    // Every entry but the translated ones stored exactly as before, in the same order.
    void expectUntranslatedKept(const std::vector<uint8_t>& written,
                                const std::vector<std::string>& translated) {
        // Compares with `original`, so a test that changes the game's archive before opening it
        // must refresh that copy first, as the signature test does. If the names or their order
        // differ, the ASSERT ends the comparison, since the loop pairs entries by index.
        std::vector<test::StoredEntry> before = test::storedEntries(original);
        std::vector<test::StoredEntry> after = test::storedEntries(written);
        ASSERT_EQ(entryNames(after), entryNames(before));
        for (size_t i = 0; i < before.size(); ++i) {
            if (std::ranges::find(translated, before[i].name) != translated.end()) {
                EXPECT_NE(after[i].compressed, before[i].compressed) << before[i].name;
                EXPECT_EQ(after[i].method, 8) << before[i].name << " is stored compressed";
            } else {
                EXPECT_EQ(after[i], before[i]) << before[i].name;
            }
        }
    }

    // The .jad as it was, with only the size's value changed.
    std::string jadWithSize(uint64_t size) const {
        // Looks for the size line with the size the game was built with. If that line is not in
        // the .jad, find gives npos and replace throws std::out_of_range, so a changed fixture
        // shows up here.
        std::string expected = originalJad;
        std::string line = "MIDlet-Jar-Size: " + std::to_string(builtSize);
        expected.replace(expected.find(line), line.size(),
                         "MIDlet-Jar-Size: " + std::to_string(size));
        return expected;
    }

    std::vector<uint8_t> original;
    std::string originalJad;
    // Kept apart from original.size() because the signature test replaces `original` with the
    // signed, larger archive, while the .jad text still states the size from before signing.
    size_t builtSize = 0;
};

TEST_F(GameArchiveTest, ReadsClassEntriesInArchiveOrderWithTheirTexts) {
    auto archive = openGame(jar());
    ASSERT_NE(archive, nullptr);
    std::vector<std::string> classes;
    for (const ArchiveClass& entry : archive->classes()) {
        classes.push_back(entry.entryName);
        EXPECT_TRUE(entry.loaded()) << entry.entryName;
    }
    // The expected list is made from the archive's own entry names, so the test does not depend on
    // the order in which the jar tool stored the classes. The fixed count of 4 below keeps two
    // empty lists from passing as equal.
    std::vector<std::string> expected;
    for (const std::string& name : archive->entryNames()) {
        if (name.ends_with(".class"))
            expected.push_back(name);
    }
    EXPECT_EQ(classes, expected);
    EXPECT_EQ(classes.size(), 4u);
    EXPECT_EQ(findClass(*archive, "com/game/Menu.class")->strings.count(), 2u);
    EXPECT_EQ(findClass(*archive, "com/game/Level.class")->strings.text(0), "The dark forest");
    EXPECT_EQ(archive->notLoadedSummary(), "");
    EXPECT_FALSE(archive->isSigned());
    // The JDK's jar tool writes data descriptors (flag bit 3) after deflated entries.
    EXPECT_TRUE(original[6] & 0x08);
}

// Translates one line in each of two classes and writes over the archive it was opened from. The
// result is then checked four ways: by running the game, by comparing entries, by the .jad, and by
// opening the file again.
TEST_F(GameArchiveTest, WritesTranslationsInTwoClassesAndKeepsEverythingElse) {
    auto archive = openGame(jar());
    ASSERT_NE(archive, nullptr);
    translate(*archive, "com/game/Menu.class", "New game", "Новая игра");
    translate(*archive, "com/game/Level.class", "The dark forest", "Тёмный лес");

    test::RecordingMessageService messages;
    ArchiveWrite result = writeGameArchive(*archive, jar(), SignatureHandling::Keep);
    ASSERT_EQ(result.status, ArchiveWrite::Status::Written) << result.message;
    EXPECT_FALSE(result.message);
    EXPECT_EQ(result.applied(), 2u);
    EXPECT_EQ(result.translatedEntries(), 2u);
    EXPECT_TRUE(messages.messages.empty());

    // The two lines without a translation, Quit and High score, must still print as they were.
    // This shows that the rewritten classes load and run, which comparing bytes could not.
    EXPECT_EQ(test::runGame(jar()), "Новая игра\nQuit\nТёмный лес\nHigh score\n");
    std::vector<uint8_t> written = test::readFile(jar());
    expectUntranslatedKept(written, {"com/game/Menu.class", "com/game/Level.class"});
    EXPECT_EQ(result.size, written.size());
    EXPECT_EQ(result.jad, dir / "game.jad");
    EXPECT_TRUE(result.jadWritten);
    EXPECT_EQ(test::readText(dir / "game.jad"), jadWithSize(written.size()));

    // Opened afresh, the translation is now the line's own text. The archive holds the new string
    // itself and no trace of the old pairing.
    auto reread = openGame(jar());
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(findClass(*reread, "com/game/Menu.class")->strings.text(0), "Новая игра");
    EXPECT_EQ(findClass(*reread, "com/game/Level.class")->strings.text(0), "Тёмный лес");
}

// Compares the raw bytes, where the test before it compared what the zip reader reports. This
// catches a changed extra field, flag or descriptor that a reader might pass over.
TEST_F(GameArchiveTest, UntranslatedEntriesAreCopiedAsTheBytesTheArchiveHeld) {
    auto archive = openGame(jar());
    ASSERT_NE(archive, nullptr);
    translate(*archive, "com/game/Menu.class", "New game", "Новая игра");
    ArchiveWrite result = writeGameArchive(*archive, jar(), SignatureHandling::Keep);
    ASSERT_EQ(result.status, ArchiveWrite::Status::Written) << result.message;

    std::vector<RawEntry> before = rawEntries(original);
    std::vector<RawEntry> after = rawEntries(test::readFile(jar()));
    expectDirectoryWhereTheEndRecordSays(test::readFile(jar()));
    ASSERT_EQ(after.size(), before.size());
    // The jar tool writes sizes after the data (a data descriptor): the flag saying so and the
    // descriptor itself are kept.
    EXPECT_TRUE(std::ranges::any_of(before, [](const RawEntry& e) { return e.flags & 8; }));
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].name, before[i].name);
        // The translated entry has new data, sizes and CRC, so its bytes cannot match. Apart from
        // the name, it is checked for flag bit 3 being clear, which means that its local header
        // already holds the sizes and no descriptor follows.
        if (before[i].name == "com/game/Menu.class") {
            EXPECT_EQ(after[i].flags & 8, 0) << "a rewritten entry states its sizes up front";
            continue;
        }
        EXPECT_EQ(after[i].local, before[i].local) << before[i].name;
        EXPECT_EQ(after[i].record, before[i].record) << before[i].name;
    }
}

// No .jad is called ru-game.jad here, so other.jad can be found solely through the last part of
// its URL. The size of 1 it starts with cannot be right for any archive, so the update is bound to
// show.
TEST_F(GameArchiveTest, WritingUnderANewNameUpdatesTheJadOfThatName) {
    fs::create_directories(dir / "ru");
    test::writeFile(dir / "ru" / "other.jad",
                    "MIDlet-Jar-URL: http://host/games/ru-game.jar\n"
                    "MIDlet-Jar-Size: 1\n");
    auto archive = openGame(jar());
    ASSERT_NE(archive, nullptr);
    translate(*archive, "com/game/Score.class", "High score", "Рекорд");
    ArchiveWrite result =
        writeGameArchive(*archive, dir / "ru" / "ru-game.jar", SignatureHandling::Keep);
    ASSERT_EQ(result.status, ArchiveWrite::Status::Written) << result.message;
    uint64_t size = fs::file_size(dir / "ru" / "ru-game.jar");
    EXPECT_EQ(test::readText(dir / "ru" / "other.jad"),
              "MIDlet-Jar-URL: http://host/games/ru-game.jar\nMIDlet-Jar-Size: " +
                  std::to_string(size) + "\n");
    // Writing to another path must leave the source archive and the .jad beside it alone, though
    // both belong to the same game.
    EXPECT_EQ(test::readFile(jar()), original);
    EXPECT_EQ(test::readText(dir / "game.jad"), originalJad);
}

// The target's folder does not exist, so the write cannot succeed. The last checks make sure that
// the writer neither creates that folder nor touches the archive it read from.
TEST_F(GameArchiveTest, AFailedWriteChangesNothingAndSaysWhy) {
    auto archive = openGame(jar());
    ASSERT_NE(archive, nullptr);
    translate(*archive, "com/game/Menu.class", "Quit", "Выход");
    fs::path target = dir / "missing" / "game.jar";
    ArchiveWrite result = writeGameArchive(*archive, target, SignatureHandling::Keep);
    EXPECT_EQ(result.status, ArchiveWrite::Status::Failed);
    EXPECT_EQ(result.message, "Unable to write to " + target.string());
    EXPECT_FALSE(fs::exists(dir / "missing"));
    EXPECT_EQ(test::readFile(jar()), original);
}

TEST_F(GameArchiveTest, AJadThatCannotBeWrittenLeavesTheArchiveSavedAndNamesTheSize) {
    // A .jad too large to be read is one that cannot be updated, whatever the user's rights.
    std::string hugeJad = originalJad + std::string(kMaxJadSize, '#');
    test::writeFile(dir / "game.jad", hugeJad);
    auto archive = openGame(jar());
    ASSERT_NE(archive, nullptr);
    translate(*archive, "com/game/Menu.class", "Quit", "Выход");
    ArchiveWrite result = writeGameArchive(*archive, jar(), SignatureHandling::Keep);
    // The status is still Written, as the archive itself was saved. A failed .jad update is told
    // through jadWritten and the message, so a caller that looks at the status alone would miss
    // it.
    ASSERT_EQ(result.status, ArchiveWrite::Status::Written);
    uint64_t size = fs::file_size(jar());
    EXPECT_FALSE(result.jadWritten);
    EXPECT_EQ(result.message, "The archive is saved, but " + (dir / "game.jad").string() +
                                  " could not be written; its MIDlet-Jar-Size should be " +
                                  std::to_string(size));
    // The .jad must be left exactly as it was, neither cut short nor emptied by the failed update.
    EXPECT_EQ(test::readText(dir / "game.jad"), hugeJad);
    EXPECT_EQ(test::runGame(jar()), "New game\nВыход\nThe dark forest\nHigh score\n");
}

// Signs the game with the JDK's own tools, then writes the same opened archive twice: first to
// kept.jar with the signature, then over the original without it. The order matters, because the
// first write must find the signed files untouched.
TEST_F(GameArchiveTest, SignatureIsDroppedOrKeptAsTheCallerChooses) {
    fs::path keytool = test::findProgram("keytool");
    fs::path jarsigner = test::findProgram("jarsigner");
    if (keytool.empty() || jarsigner.empty())
        GTEST_SKIP() << "no keytool and jarsigner";
    fs::path store = dir / "keys.p12";
    ASSERT_TRUE(test::runCommand(test::quoted(keytool) + " -genkeypair -keystore " +
                                 test::quoted(store) +
                                 " -storepass secret -keypass secret -alias game -dname CN=Game "
                                 "-keyalg RSA -validity 2 2>&1"));
    ASSERT_TRUE(test::runCommand(test::quoted(jarsigner) + " -keystore " + test::quoted(store) +
                                 " -storepass secret " + test::quoted(jar()) + " game 2>&1"));
    // Adds both kinds of signature attribute, the second with a continuation line, which begins
    // with a blank. Dropping the signature has to take that third line too, or it would be left
    // hanging on whatever line comes before it.
    test::writeFile(dir / "game.jad", originalJad +
                                          "MIDlet-Jar-RSA-SHA1: c2lnbmF0dXJl\r\n"
                                          "MIDlet-Certificate-1-1: Y2VydA==\r\n"
                                          " Y29udGludWVk\r\n");
    // From here on `original` is the signed archive, so the comparison below counts the
    // signature's entries. builtSize stays as it was, because the .jad still states the size
    // before signing.
    original = test::readFile(jar());

    auto archive = openGame(jar());
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->signatureEntries(),
              (std::vector<std::string>{"META-INF/GAME.SF", "META-INF/GAME.RSA"}));
    translate(*archive, "com/game/Menu.class", "Quit", "Выход");

    fs::path kept = dir / "kept.jar";
    ASSERT_EQ(writeGameArchive(*archive, kept, SignatureHandling::Keep).status,
              ArchiveWrite::Status::Written);
    EXPECT_EQ(entryNames(test::storedEntries(test::readFile(kept))),
              entryNames(test::storedEntries(original)));
    // The translated class no longer has the digest the signature records for it, so Java refuses
    // to run the game. This is what a caller accepts by choosing Keep.
    EXPECT_EQ(test::runGame(kept), std::nullopt) << "the kept signature no longer fits";

    // The translation is still set after the first write, so one opened archive can be written
    // again with a different choice.
    ArchiveWrite result = writeGameArchive(*archive, jar(), SignatureHandling::Drop);
    ASSERT_EQ(result.status, ArchiveWrite::Status::Written) << result.message;
    std::vector<std::string> names = entryNames(test::storedEntries(test::readFile(jar())));
    EXPECT_EQ(std::ranges::count(names, "META-INF/GAME.SF"), 0);
    EXPECT_EQ(std::ranges::count(names, "META-INF/GAME.RSA"), 0);
    EXPECT_EQ(test::runGame(jar()), "New game\nВыход\nThe dark forest\nHigh score\n");
    // Equal to the .jad from before the signature lines were added, with the new size. All three
    // added lines must be gone.
    EXPECT_EQ(test::readText(dir / "game.jad"), jadWithSize(fs::file_size(jar())));
}

TEST(ArchiveSectionNames, EscapesAndSeparatesNamesThatDifferOnlyInCase) {
    // The second path equals the first but for case, so it gets #2. The third already ends in #2
    // and has its # escaped to %23, so it cannot clash with such a suffix. Меню and МЕНЮ also
    // count as equal, so folding case must go beyond ASCII. The last path has bytes that are not
    // UTF-8.
    std::vector<std::string> paths = {
        "a.class",      "A.class",    "a.class#2",
        "b]c=d%.class", "Меню.class", "МЕНЮ.class",
        "日本.class",   " x.class",   std::string("bad\xFF\x01.class")};
    // Characters the section name cannot carry become %XX for each of their UTF-8 bytes: 日 is E6
    // 97 A5, hence %E6%97%A5. The % sign is escaped as well (%25), so an escape can be told from a
    // literal percent sign. A blank is escaped when it leads the name.
    EXPECT_EQ(
        archiveSectionNames(paths),
        (std::vector<std::string>{"a.class", "A.class#2", "a.class%232", "b%5Dc%3Dd%25.class",
                                  utf8ToAnsi("Меню.class"), utf8ToAnsi("МЕНЮ.class") + "#2",
                                  "%E6%97%A5%E6%9C%AC.class", "%20x.class", "bad%FF%01.class"}));
}

TEST(JadFile, SetsTheSizeAndKeepsEveryOtherByte) {
    struct Case {
        const char* what;
        std::string jad;
        bool dropSignature;
        std::string expected;
    };
    // The value alone is replaced, and the blanks and line ends around it stay. When no size line
    // exists one is added at the end, after first closing an unfinished last line. A file in
    // UTF-16 gets its new digits, or its new line, in its own byte order. Bytes in an 8-bit code
    // page pass through undecoded.
    std::vector<Case> cases = {
        {"CR LF", "A: 1\r\nMIDlet-Jar-Size: 10\r\nB: 2\r\n", false,
         "A: 1\r\nMIDlet-Jar-Size: 1234\r\nB: 2\r\n"},
        {"LF, blanks kept", "MIDlet-Jar-Size:\t 10  \nB: 2", false,
         "MIDlet-Jar-Size:\t 1234  \nB: 2"},
        {"no size line, no last line end", "A: 1\nB: 2", false,
         "A: 1\nB: 2\nMIDlet-Jar-Size: 1234\n"},
        {"byte-order mark", "\xEF\xBB\xBFMIDlet-Jar-Size: 10\r\n", false,
         "\xEF\xBB\xBFMIDlet-Jar-Size: 1234\r\n"},
        {"signature kept", "MIDlet-Jar-RSA-SHA1: x\nMIDlet-Jar-Size: 1\n", false,
         "MIDlet-Jar-RSA-SHA1: x\nMIDlet-Jar-Size: 1234\n"},
        {"signature dropped with its continuation",
         "A: 1\nMIDlet-Jar-RSA-SHA1: x\nMIDlet-Certificate-1-1: y\n z\nMIDlet-Jar-Size: 1\n", true,
         "A: 1\nMIDlet-Jar-Size: 1234\n"},
        {"Windows-1251 text kept", "MIDlet-Name: \xC8\xE3\xF0\xE0\r\nMIDlet-Jar-Size: 5\r\n", false,
         "MIDlet-Name: \xC8\xE3\xF0\xE0\r\nMIDlet-Jar-Size: 1234\r\n"},
        {"every size line", "MIDlet-Jar-Size: 1\nA: 1\nMIDlet-Jar-Size: 2\n", false,
         "MIDlet-Jar-Size: 1234\nA: 1\nMIDlet-Jar-Size: 1234\n"},
        {"UTF-16, little-endian",
         utf16(u"\uFEFFMIDlet-Name: Игра\r\nMIDlet-Jar-Size: 10\r\n", true), false,
         utf16(u"\uFEFFMIDlet-Name: Игра\r\nMIDlet-Jar-Size: 1234\r\n", true)},
        {"UTF-16, big-endian, a line added", utf16(u"\uFEFFMIDlet-Name: Игра\nB: 2", false), false,
         utf16(u"\uFEFFMIDlet-Name: Игра\nB: 2\nMIDlet-Jar-Size: 1234\n", false)},
        {"UTF-16, signature dropped",
         utf16(u"\uFEFFA: 1\r\nMIDlet-Jar-RSA-SHA1: x\r\nMIDlet-Jar-Size: 5\r\n", true), true,
         utf16(u"\uFEFFA: 1\r\nMIDlet-Jar-Size: 1234\r\n", true)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withJarSize(c.jad, 1234, c.dropSignature), c.expected) << c.what;
    // A certificate line is enough to count as signed, even with no signature line beside it, and
    // it is recognised in UTF-16 too.
    EXPECT_TRUE(isSignedJad("A: 1\nMIDlet-Certificate-1-1: y\n"));
    EXPECT_TRUE(isSignedJad(utf16(u"\uFEFFMIDlet-Certificate-1-1: y\n", false)));
    EXPECT_FALSE(isSignedJad("A: 1\nMIDlet-Jar-Size: 1\n"));
}

// Only a file named .jad that reads as one is an archive's .jad, and never the archive itself.
TEST(JadFile, IsFoundByItsNameOrTheArchiveItsUrlNames) {
    // The bytes of a real archive held as a string, so that the table can give them to a file
    // whose name ends in .jad.
    const std::string zip = [] {
        Bytes bytes = test::storedZip({{"a.txt", {'a'}}});
        return std::string(bytes.begin(), bytes.end());
    }();
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        std::string archive;
        std::string expected;  // the .jad found; empty for none
    };
    // A query or fragment has to be cut off before the last part of the URL is taken. In
    // game.jar?v=1&x=/y, cutting at the last slash first would give y. The length of 26 in the
    // last case (16 for the key and blank, 8 for game.jar, 1 for the line feed, 1 for the NUL)
    // keeps the NUL, where a plain literal would stop.
    std::vector<Case> cases = {
        {"the same name", {{"game.jad", "MIDlet-Name: G\n"}}, "game.jar", "game.jad"},
        {"a URL with a query",
         {{"a.jad", "MIDlet-Name: G\nMIDlet-Jar-URL: http://host/dl/game.jar?v=1&x=/y\n"}},
         "game.jar",
         "a.jad"},
        {"a URL with a fragment",
         {{"a.jad", "MIDlet-Jar-URL: game.jar#top\n"}},
         "game.jar",
         "a.jad"},
        {"a URL in UTF-16",
         {{"a.jad", utf16(u"\uFEFFMIDlet-Jar-URL: http://host/игра.jar\r\n", true)}},
         "игра.jar",
         "a.jad"},
        {"a URL naming another archive",
         {{"a.jad", "MIDlet-Jar-URL: game2.jar\n"}},
         "game.jar",
         ""},
        {"the archive written under a .jad name", {{"x.jad", zip}}, "x.jad", ""},
        {"a file of the same name that is no .jad", {{"game.jad", zip}}, "game.jar", ""},
        {"a text of the same name that is no .jad",
         {{"game.jad", "Notes: none\n"}},
         "game.jar",
         ""},
        {"a URL in a file that is no .jad",
         {{"a.jad", std::string("MIDlet-Jar-URL: game.jar\n\0", 26)}},
         "game.jar",
         ""},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that a .jad from one case cannot be found by the next.
        test::TempDir dir;
        for (const auto& [name, content] : c.files)
            test::writeFile(dir / name, content);
        fs::path found = findJad(dir / c.archive);
        EXPECT_EQ(found, c.expected.empty() ? fs::path() : dir / c.expected) << c.what;
    }
}

bool contains(const Bytes& bytes, const Bytes& part) {
    return std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) != bytes.end();
}

// Hand-made archives, each damaged or made to harm its reader in one way.
namespace hostile {

// As many end records as an archive's comment holds.
constexpr size_t kFakeEndRecords = 0xFFFF / 22;

// `entries` stored entries (Game.class first), then an end record whose comment holds `fakes`
// more, each naming the directory one byte short and each with a comment reaching to the end of
// the file, as if it were the last.
Bytes withFakeEndRecords(size_t entries, size_t fakes) {
    // At most 2,978 fakes fit: 2978 * 22 is 65,516, and a comment's length has 16 bits. In the
    // file the real end record comes first and the fakes follow it, so a reader searching from the
    // end meets the fakes before the real one.
    test::ZipBuilder zip;
    std::vector<test::ZipItem> items = {zip.addEntry("Game.class", test::classWith({"Play"}))};
    for (size_t i = 1; i < entries; ++i)
        items.push_back(zip.addEntry("res/" + std::to_string(i) + ".txt", {'x'}));
    test::ZipDirectorySpan directory = zip.addRecords(items);
    // The real record's comment is made exactly as long as the fakes that follow. With 3 fakes it
    // states 66 bytes, and the fakes then state 44, 22 and 0, so all four reach exactly to the end
    // of the file.
    zip.addEnd(directory, fakes * 22);
    test::ZipDirectorySpan shortByOne = directory;
    // A directory one byte short cuts into its last record, so a reader must try to read the whole
    // directory before it can tell that this end record is false.
    --shortByOne.size;
    for (size_t left = fakes; left-- > 0;)
        zip.addEnd(shortByOne, left * 22);
    return zip.bytes;
}

// A shell script before the archive; the archive's offsets count it or not.
Bytes behindAStub(bool offsetsCountTheStub) {
    test::ZipBuilder zip;
    zip.text("#!/bin/sh\nexec java -jar \"$0\" \"$@\"\n");
    // The number of bytes to leave out of the offsets. Zero keeps them as positions in the file,
    // while the script's length makes them count from the archive's first entry. In the second
    // form a reader has to work out the shift for itself.
    uint64_t stub = offsetsCountTheStub ? 0 : zip.bytes.size();
    std::vector<test::ZipItem> items = {zip.addEntry("Game.class", test::classWith({"Play"})),
                                        zip.addEntry("res/a.txt", {'h', 'i'})};
    zip.addDirectory(items, "comment", stub);
    return zip.bytes;
}

// Folders named only by the directory: no local headers, so the file begins with the directory.
Bytes foldersOnly() {
    // Items that never went through addEntry, so no header or data is written for them. An archive
    // like this does not begin with the signature of a local header.
    test::ZipBuilder zip;
    test::ZipItem res;
    res.name = "res/";
    test::ZipItem images;
    images.name = "res/images/";
    zip.addDirectory({res, images});
    return zip.bytes;
}

// Menu.class twice: the last end record's directory names the one saying "New game", an earlier
// directory, left between the entries, names the one saying "Bad game".
Bytes twoDirectories() {
    test::ZipBuilder zip;
    test::ZipItem menu = zip.addEntry("Menu.class", test::classWith({"New game"}));
    test::ZipItem other = zip.addEntry("Other.class", test::classWith({"Other"}));
    test::ZipItem bad = zip.addEntry("Menu.class", test::classWith({"Bad game"}));
    // This directory comes first in the file and so is not the last one. A reader that looks for
    // any directory it can find might take it and show "Bad game".
    zip.addDirectory({bad, other});
    // The directory that counts. The third entry is not named in it, so its local header lies in
    // the file unclaimed, and the archive is expected to be refused for that.
    zip.addDirectory({menu, other});
    return zip.bytes;
}

// The same, the other Menu.class before the archive where a stub would be.
Bytes anotherEntryBeforeTheArchive() {
    test::ZipBuilder zip;
    // The item that addEntry returns is dropped, so no directory names this entry.
    zip.addEntry("Menu.class", test::classWith({"Bad game"}));
    // The offsets leave out the first entry as if it were a script before the archive. What tells
    // the two apart is that these bytes start with a local header, which the expected message
    // places at byte 0.
    const uint64_t stub = zip.bytes.size();
    std::vector<test::ZipItem> items = {zip.addEntry("Menu.class", test::classWith({"New game"}))};
    zip.addDirectory(items, {}, stub);
    return zip.bytes;
}

// Game.class and res/a.txt; `damage` then changes the bytes, given where each item lies.
template <class Damage>
Bytes damaged(Damage damage) {
    // Writes a good archive first and damages it last, so that everything but the changed bytes
    // agrees. The callback gets the bytes, the items with their offsets, and the position of the
    // directory.
    test::ZipBuilder zip;
    std::vector<test::ZipItem> items = {zip.addEntry("Game.class", test::classWith({"Play"})),
                                        zip.addEntry("res/a.txt", {'h', 'i'})};
    // Taken before the directory is added, when the size so far is the place where the directory
    // will begin.
    const size_t directory = zip.bytes.size();
    zip.addDirectory(items);
    damage(zip.bytes, items, directory);
    return zip.bytes;
}

// Game.class, then `records` directory records of one deflated Big.class: 0xCAFEBABE, then zeros up
// to `size`, and a CRC that does not hold.
Bytes sharedBadClass(size_t records, size_t size) {
    // The class signature at the front matters: content that starts like a class is inflated to
    // its end, and the wrong CRC shows only there. With plain zeros the reading would stop at the
    // first bytes.
    Bytes content(size, 0);
    std::copy_n(Bytes{0xCA, 0xFE, 0xBA, 0xBE}.begin(), 4, content.begin());
    test::ZipBuilder zip;
    std::vector<test::ZipItem> items = {zip.addEntry("Game.class", test::classWith({"Play"}))};
    test::ZipItem big = zip.addEntry("Big.class", content, true);
    // The record and the local header get the same wrong CRC. If just one were changed, the two
    // would disagree and the whole archive would be refused, as another case in the table shows.
    big.crc ^= 1;
    zip.bytes[big.offset + 14] ^= 1;  // the local header says the same
    // The same item repeated, so each record names the same header and data. A small file thus
    // asks for `records` times `size` bytes of output.
    items.insert(items.end(), records, big);
    zip.addDirectory(items);
    return zip.bytes;
}

// Big.class and Big2.class, `size` zeros each, deflated.
Bytes zerosNamedAsClasses(size_t size) {
    // Deflated zeros take up very little room, and they do not begin like a class. The reader is
    // expected to give up on them early and to count just what it inflated.
    test::ZipBuilder zip;
    Bytes zeros(size, 0);
    test::ZipItem big = zip.addEntry("Big.class", zeros, true);
    test::ZipItem big2 = zip.addEntry("Big2.class", zeros, true);
    zip.addDirectory({big, big2});
    return zip.bytes;
}

// An Info-ZIP Unicode path field naming `utf8` for a stored name `stored`.
Bytes unicodePathField(const std::string& stored, const std::string& utf8) {
    test::ZipBuilder field;
    // The field's id, then the length of what follows: 1 byte of version, 4 of CRC and the name,
    // hence 5 more than the name's length.
    field.put(0x7075, 2), field.put(5 + utf8.size(), 2), field.put(1, 1);
    // The CRC of the stored name ties the field to it. If a tool renames the entry and leaves the
    // field alone, the two no longer match and a reader can tell that the field is stale.
    field.put(crc32_z(0, reinterpret_cast<const Bytef*>(stored.data()), stored.size()), 4);
    field.text(utf8);
    return field.bytes;
}

// A stale Unicode path field (its check value is of another name), then one that fits: readers
// take the first only, and so the stored name.
Bytes twoUnicodePathFields() {
    const std::string stored = "\x88\xA3\xE0\xA0.class";  // "Игра.class" in code page 866
    // The check value is that of Old.class, not of the name stored here, so this field does not
    // apply. The second one does fit, but it comes too late.
    Bytes extra = unicodePathField("Old.class", "Старая.class");
    Bytes second = unicodePathField(stored, "Игра.class");
    extra.insert(extra.end(), second.begin(), second.end());
    test::ZipBuilder zip;
    zip.addDirectory({zip.addEntry(stored, test::classWith({"Play"}), false, extra)});
    return zip.bytes;
}

// Game.class and `entries` - 1 more, with the count of 16 bits an end record without ZIP64
// records holds.
Bytes manyEntries(size_t entries) {
    // For 65,537 entries a 16-bit count wraps round to 1, so a reader that believes the count
    // would see Game.class and miss the rest. Names are plain numbers and contents are empty,
    // which keeps so large an archive quick to make.
    test::ZipBuilder zip;
    std::vector<test::ZipItem> items = {zip.addEntry("Game.class", test::classWith({"Play"}))};
    for (size_t i = 1; i < entries; ++i)
        items.push_back(zip.addEntry(std::to_string(i), {}));
    zip.addDirectory(items);
    return zip.bytes;
}

}  // namespace hostile

// Damaged and hostile archives: refused with a clear message, or read with the classes that do
// not load named, and written back as they were read, with no crash, no hang and memory bounded.
TEST(DamagedArchives, AreRefusedOrReadAndWrittenAsOneArchive) {
    Bytes goodClass = test::classWith({"Play"});
    Bytes valid = test::makeZip({{"Game.class", goodClass}, {"res/a.txt", {'h', 'i'}}});
    // The end record is at the end of the file, so half an archive has lost it along with the
    // directory.
    Bytes truncated(valid.begin(), valid.begin() + static_cast<long>(valid.size() / 2));
    Bytes badCrc = test::makeZip({{"Game.class", goodClass}}, true);
    badCrc[30 + std::string("Game.class").size() + 20] ^= 0xFF;  // a byte of the stored class
    // Big.class comes first, so that Game.class has to load after it. A class over a limit must
    // not stop the ones that follow.
    Bytes bomb =
        test::makeZip({{"Big.class", Bytes(8 * 1024 * 1024, 0)}, {"Game.class", goodClass}});
    Bytes twoDirectories = hostile::twoDirectories();
    // Where the unclaimed third header begins: two local headers of 30 bytes, two names of 10 and
    // 11 characters, and the contents of both classes, 81 bytes plus the classes. It holds because
    // those entries are stored as they are and have no descriptors.
    const size_t badMenu = 2 * 30 + std::string("Menu.classOther.class").size() +
                           test::classWith({"New game"}).size() + test::classWith({"Other"}).size();

    // With `error` set, the archive must not open. With `writeError` set, it opens but cannot be
    // written. Otherwise it is built and read again. The two fields with default values can be
    // left out of a case.
    struct Case {
        const char* what;
        Bytes bytes;
        ArchiveLimits limits;
        /// When the archive is refused, why.
        std::string error;
        /// Else each class that did not load, with its problem.
        std::vector<std::string> notLoaded = {};
        /// Why a write with translations is refused; empty when it is written.
        std::string writeError = {};
    };
    ArchiveLimits small;
    small.classBytes = 1024 * 1024;
    // 1 MiB is four times 256 KiB. In the case of ten records sharing one class, Game.class has
    // already used a little, so three copies fit and the fourth would pass the limit: three CRC
    // problems, then seven of the total.
    ArchiveLimits smallTotal;
    smallTotal.totalClassBytes = 1024 * 1024;
    // Less than the 22 bytes of the smallest end record, so a valid archive is refused for its
    // size before anything in it matters.
    ArchiveLimits tiny;
    tiny.archiveBytes = 16;
    // Room for one class of 8 MiB but not for two. If zeros were inflated in full before being
    // turned down, Big2.class would be reported as over the total and not as no class.
    ArchiveLimits nineMiB;
    nineMiB.totalClassBytes = 9 * 1024 * 1024;
    const std::string tooMany = "the archive's classes together are larger than 1048576 bytes";
    const std::string badCrcProblem = "its CRC does not match its content";
    // Empty limits stand for the defaults. The two cases with fake end records belong together:
    // behind 3 fakes the real record is still found, while behind 2,978 it lies beyond the 16 the
    // reader is willing to try. Paths that climb out are kept as names, since the archive is
    // rewritten and not unpacked.
    std::vector<Case> cases = {
        {"empty file", {}, {}, "not a readable archive (no end-of-directory record)"},
        {"text",
         {'h', 'e', 'l', 'l', 'o'},
         {},
         "not a readable archive (no end-of-directory record)"},
        {"half an archive", truncated, {}, "not a readable archive (no end-of-directory record)"},
        {"archive over the size limit", valid, tiny, "the archive is larger than 16 bytes"},
        {"valid", valid, {}, ""},
        {"class with a wrong CRC", badCrc, {}, "", {"Game.class (" + badCrcProblem + ")"}},
        {"class that is no class",
         test::makeZip({{"Text.class", {'h', 'i', '!', '!'}}}),
         {},
         "",
         {"Text.class (Not a Class File!)"}},
        {"class over the class limit",
         bomb,
         small,
         "",
         {"Big.class (it is larger than 1048576 bytes)"}},
        {"classes over the total limit", bomb, smallTotal, "", {"Big.class (" + tooMany + ")"}},
        {"paths that climb out",
         test::makeZip({{"../../evil.class", goodClass}, {"/abs.class", goodClass}}),
         {},
         ""},
        {"2,978 fake end records after the real one",
         hostile::withFakeEndRecords(5000, hostile::kFakeEndRecords),
         {},
         "not a readable archive (none of its last 16 end-of-directory records names a directory "
         "that reads whole)"},
        {"a few fake end records after the real one", hostile::withFakeEndRecords(3, 3), {}, ""},
        {"a stub before the archive", hostile::behindAStub(false), {}, ""},
        {"a stub the offsets count", hostile::behindAStub(true), {}, ""},
        {"folders named only by the directory", hostile::foldersOnly(), {}, ""},
        {"a second directory between the entries",
         twoDirectories,
         {},
         "not a readable archive (a local header at byte " + std::to_string(badMenu) +
             " is no entry of the directory)"},
        {"another Menu.class before the archive",
         hostile::anotherEntryBeforeTheArchive(),
         {},
         "not a readable archive (a local header at byte 0 is no entry of the directory)"},
        {"a local header whose CRC is not its record's",
         hostile::damaged(
             [](Bytes& bytes, auto& items, size_t) { bytes[items[0].offset + 14] ^= 1; }),
         {},
         "not a readable archive (the local header of the entry Game.class does not agree with "
         "the directory)"},
        {"a record pointing at no local header",
         hostile::damaged([](Bytes& bytes, auto& items, size_t directory) {
             // res/a.txt's record points into Game.class's data.
             size_t record = directory + 46 + items[0].name.size();
             // The offset field is at byte 42 of the record. Game.class lies at 0, with a header
             // of 30 bytes and a name of 10, so 40 is the first byte of its data. The value fits
             // in the field's lowest byte, the others being zero already.
             bytes[record + 42] = static_cast<uint8_t>(items[0].offset + 40);
         }),
         {},
         "not a readable archive (the entry res/a.txt has no local header where the directory "
         "says)"},
        // Every byte inflated counts, the CRC failing or not: Game.class and three of 256 KiB.
        {"records sharing one class of zeros with a wrong CRC",
         hostile::sharedBadClass(10, 256 * 1024),
         smallTotal,
         "",
         {"Big.class (" + badCrcProblem + ")", "Big.class (" + badCrcProblem + ")",
          "Big.class (" + badCrcProblem + ")", "Big.class (" + tooMany + ")",
          "Big.class (" + tooMany + ")", "Big.class (" + tooMany + ")",
          "Big.class (" + tooMany + ")", "Big.class (" + tooMany + ")",
          "Big.class (" + tooMany + ")", "Big.class (" + tooMany + ")"},
         "the entry Big.class does not lie whole before the next one"},
        {"zeros named as classes, stopped at their first bytes",
         hostile::zerosNamedAsClasses(8 * 1024 * 1024),
         nineMiB,
         "",
         {"Big.class (Not a Class File!)", "Big2.class (Not a Class File!)"}},
        {"a NUL in a name",
         test::storedZip({{"Game.class", goodClass}, {std::string("res/a\0b.txt", 11), {'x'}}}),
         {},
         ""},
        {"two Unicode path fields", hostile::twoUnicodePathFields(), {}, ""},
        {"65,537 entries", hostile::manyEntries(65537), {}, ""},
    };
    for (const Case& c : cases) {
        test::RecordingMessageService messages;
        // Taken before opening, so that the check below sees whether this one call used the zip
        // library, whatever the helpers did earlier.
        const size_t zipOpens = test::zipLibraryOpens();
        Problem error;
        std::unique_ptr<GameArchive> archive = GameArchive::open(c.bytes, error, c.limits);
        EXPECT_TRUE(messages.messages.empty()) << c.what << ": the model's messages are held back";
        EXPECT_EQ(test::zipLibraryOpens(), zipOpens) << c.what << ": read without the zip library";
        if (!c.error.empty()) {
            EXPECT_EQ(archive, nullptr) << c.what;
            EXPECT_EQ(error, c.error) << c.what;
            continue;
        }
        // A plain failure and `continue`, where an ASSERT would end the test and leave the
        // remaining cases untried.
        if (!archive) {
            ADD_FAILURE() << c.what << ": " << error;
            continue;
        }
        std::vector<std::string> notLoaded;
        for (const ArchiveClass& entry : archive->classes()) {
            if (!entry.loaded()) {
                notLoaded.push_back(entry.entryName + " (" + englishText(*entry.problem) + ")");
                EXPECT_NE(archive->notLoadedSummary().find(notLoaded.back()), std::string::npos);
            }
        }
        EXPECT_EQ(notLoaded, c.notLoaded) << c.what;

        // Written with every class translated: the same entries in the same order, each loading
        // as before; whatever did not load is kept byte for byte.
        const std::vector<std::string> names = archive->entryNames();
        for (ArchiveClass& entry : archive->classes()) {
            // A class that did not load has no class file and no lines to translate. The build is
            // expected to copy it as it stands, so that it fails in the same way when read again.
            if (entry.classFile)
                entry.strings.record(0).translation = "x";
        }
        GameArchive::Built built;
        if (!c.writeError.empty()) {
            EXPECT_FALSE(archive->build(false, built, error)) << c.what;
            EXPECT_EQ(error, c.writeError) << c.what;
            continue;
        }
        std::unique_ptr<GameArchive> written;
        // When the build fails, `written` stays null and `error` holds the reason, so the one
        // check below covers both a refused build and a result that cannot be opened.
        if (archive->build(false, built, error))
            written = GameArchive::open(built.bytes, error, c.limits);
        // The class counts have to agree before the loop below, which uses one index for both
        // archives.
        if (!written || written->classes().size() != archive->classes().size()) {
            ADD_FAILURE() << c.what << ": not written as read: " << error;
            continue;
        }
        EXPECT_EQ(written->entryNames(), names) << c.what;
        for (size_t i = 0; i < written->classes().size(); ++i) {
            const ArchiveClass& after = written->classes()[i];
            // Both sides must have the same problem, or both none, so this also shows that a class
            // that loaded before still loads.
            EXPECT_EQ(after.problem, archive->classes()[i].problem) << c.what;
            if (after.classFile) {
                EXPECT_EQ(after.strings.text(0), "x") << c.what;
            }
        }
        // A number above 65,535 does not fit the usual end record. The archive as read had no
        // ZIP64 records, so the writer has to add them itself.
        if (names.size() > 0xFFFF) {
            EXPECT_TRUE(contains(built.bytes, {'P', 'K', 6, 6})) << c.what << ": ZIP64 records";
        }
        // Of the archives in the table that open, this leaves out the one with 65,537 entries.
        if (names.size() < 1000) {
            // Another reader reads it too (libzip shows a zero byte in a name as a blank).
            std::vector<std::string> shown = names;
            for (std::string& name : shown)
                std::ranges::replace(name, '\0', ' ');
            EXPECT_EQ(entryNames(test::storedEntries(built.bytes)), shown) << c.what;
        }
    }
}

// A signature is a .SF file with the block that signs it: either alone is no signature, and is
// kept when signatures are left out.
TEST(DamagedArchives, ASignatureIsAnSfFileWithItsBlock) {
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> signature;
    };
    // The pair must share its name before the extension, whatever the case of the letters: GAME.SF
    // goes with game.ec but not with OTHER.DSA. Both must lie directly in META-INF, so sub/B.RSA
    // does not sign for B.SF.
    std::vector<Case> cases = {
        {{"META-INF/GAME.RSA"}, {}},
        {{"META-INF/GAME.SF"}, {}},
        {{"META-INF/GAME.SF", "META-INF/OTHER.DSA"}, {}},
        {{"META-INF/GAME.SF", "META-INF/game.ec"}, {"META-INF/GAME.SF", "META-INF/game.ec"}},
        {{"META-INF/A.RSA", "META-INF/B.SF", "META-INF/A.SF", "META-INF/sub/B.RSA"},
         {"META-INF/A.RSA", "META-INF/A.SF"}},
    };
    for (const Case& c : cases) {
        // Game.class goes first so that classes()[0] is the one translated below, and the names
        // under test follow in the order given.
        std::vector<std::pair<std::string, Bytes>> files = {
            {"Game.class", test::classWith({"Play"})}};
        for (const std::string& name : c.names)
            files.push_back({name, {'s'}});
        Problem error;
        std::unique_ptr<GameArchive> archive = GameArchive::open(test::storedZip(files), error);
        ASSERT_NE(archive, nullptr) << error;
        EXPECT_EQ(archive->signatureEntries(), c.signature) << c.names[0];
        archive->classes()[0].strings.record(0).translation = "x";
        GameArchive::Built built;
        ASSERT_TRUE(archive->build(true, built, error)) << error;
        for (const std::string& name : c.names) {
            bool dropped = std::ranges::find(c.signature, name) != c.signature.end();
            // A name is missing from the built archive exactly when it belongs to a signature.
            // That covers both directions: a real pair is dropped, and a lone .SF file or block
            // stays.
            EXPECT_EQ(std::ranges::find(built.entryNames, name) == built.entryNames.end(), dropped)
                << name;
        }
    }
}

// A name ending ".class" is a class; any other file is an archive when an end record names its
// directory, wherever the archive begins, and a damaged one when it begins as one or is named so.
TEST(DamagedArchives, TheEndRecordTellsAnArchiveFromAClass) {
    const Bytes zip = test::storedZip({{"Game.class", test::classWith({"Play"})}});
    const Bytes stubbed = hostile::behindAStub(false);
    struct Case {
        const char* name;
        Bytes content;
        bool archive;
    };
    // Game.CLASS holds a whole archive and still counts as a class, so the name decides before the
    // content, whatever its case. The first cut keeps 40 bytes, a local header and the name
    // Game.class. The other cuts keep the script's 35 bytes and 25 of a header: with no end record
    // and no header at the start, .jar against .dat decides.
    std::vector<Case> cases = {
        {"stubbed.bin", stubbed, true},
        {"folders.bin", hostile::foldersOnly(), true},
        {"Game.bin", test::classWith({"Play"}), false},
        {"Game.CLASS", zip, false},
        {"cut.bin", Bytes(zip.begin(), zip.begin() + 40), true},
        {"cut.jar", Bytes(stubbed.begin(), stubbed.begin() + 60), true},
        {"cut.dat", Bytes(stubbed.begin(), stubbed.begin() + 60), false},
    };
    test::TempDir dir;
    for (const Case& c : cases)
        EXPECT_EQ(fileFormOf(dir / c.name, &c.content) != FileForm::Class, c.archive) << c.name;
    // With no content to look at and no such file in the folder, the name is all there is to go
    // by: .jar gives a damaged archive and .class a class.
    EXPECT_EQ(fileFormOf(dir / "missing.jar", nullptr), FileForm::DamagedArchive);
    EXPECT_EQ(fileFormOf(dir / "missing.class", nullptr), FileForm::Class);
    EXPECT_EQ(fileFormOf(dir / "stubbed.bin", &stubbed), FileForm::Archive);
}

TEST(DamagedArchives, ASizeTheEntryCannotHoldIsNotBelieved) {
    Bytes content(100, 'x');
    Bytes bytes = test::makeZip({{"A.class", content}});
    // Raise the uncompressed size in the central directory to 200 MB.
    std::string name = "A.class";
    auto central = std::search(bytes.begin(), bytes.end(), std::begin("PK\x01\x02"),
                               std::begin("PK\x01\x02") + 4);
    ASSERT_NE(central, bytes.end());
    // 200 MB is 0x0C800000, written low byte first as 00 00 80 0C at byte 24 of the directory
    // record, the field for the uncompressed size.
    uint32_t claimed = 200u * 1024 * 1024;
    for (int i = 0; i < 4; ++i)
        central[24 + i] = static_cast<uint8_t>(claimed >> (8 * i));
    Problem error;
    std::unique_ptr<GameArchive> archive = GameArchive::open(bytes, error);
    ASSERT_NE(archive, nullptr) << error;
    // The archive as a whole still opens. The false size costs the one class that states it, which
    // is listed with its problem and not loaded.
    ASSERT_EQ(archive->classes().size(), 1u);
    // Deflate can expand data about a thousandfold at most, and the data of a 100-byte entry is
    // far too short for 200 MB. The claim can thus be turned down by comparing two numbers, before
    // any memory is set aside for it.
    EXPECT_EQ(archive->classes()[0].problem, "its stated size does not fit its compressed size");
}

// A stored archive written the ZIP64 way, as some tools write every archive: each directory
// record keeps its header's offset in a ZIP64 extra field, and a ZIP64 end record comes before
// the usual one. The last entry's sizes follow its data (a data descriptor).
Bytes zip64Archive(const std::vector<std::pair<std::string, Bytes>>& files) {
    test::ZipBuilder writer;
    auto put = [&](uint64_t value, int width) { writer.put(value, width); };
    auto putText = [&](const std::string& text) { writer.text(text); };
    Bytes& zip = writer.bytes;
    std::vector<uint64_t> offsets;
    std::vector<uint32_t> crcs;
    for (size_t i = 0; i < files.size(); ++i) {
        const auto& [name, content] = files[i];
        // The last file takes the descriptor, so an archive of two files holds one entry of each
        // kind.
        bool descriptor = i + 1 == files.size();
        uint32_t crc =
            static_cast<uint32_t>(crc32(0, content.data(), static_cast<uInt>(content.size())));
        offsets.push_back(zip.size());
        crcs.push_back(crc);
        // Flag 8 announces the descriptor, and the CRC and both sizes in the header are then
        // written as zero. Version 45 is the one that stands for ZIP64, and method 0 means the
        // data is stored as it is.
        put(0x04034b50, 4), put(45, 2), put(descriptor ? 8 : 0, 2), put(0, 2), put(0x5a00, 2);
        put(0x5a21, 2), put(descriptor ? 0 : crc, 4), put(descriptor ? 0 : content.size(), 4);
        put(descriptor ? 0 : content.size(), 4), put(name.size(), 2), put(0, 2), putText(name);
        zip.insert(zip.end(), content.begin(), content.end());
        // The descriptor is 16 bytes: its signature, the CRC and the two sizes, equal here because
        // nothing is compressed. The sizes have 4 bytes each, as nothing in this entry's local
        // header calls for 8.
        if (descriptor)
            put(0x08074b50, 4), put(crc, 4), put(content.size(), 4), put(content.size(), 4);
    }
    uint64_t directory = zip.size();
    for (size_t i = 0; i < files.size(); ++i) {
        const auto& [name, content] = files[i];
        // Unlike the local header, the directory record states the CRC and sizes for the last
        // entry too. A reader can find the end of that entry's data from here alone.
        put(0x02014b50, 4), put(45, 2), put(45, 2), put(i + 1 == files.size() ? 8 : 0, 2);
        put(0, 2), put(0x5a00, 2), put(0x5a21, 2), put(crcs[i], 4), put(content.size(), 4);
        put(content.size(), 4), put(name.size(), 2), put(12, 2), put(0, 2), put(0, 2), put(0, 2);
        put(0, 4), put(0xFFFFFFFF, 4), putText(name);
        // 12 bytes of extra field in all: the id 1, the length 8 and the 8-byte offset. The
        // record's usual offset field holds 0xFFFFFFFF, which sends the reader here, and the sizes
        // are left out because their own fields hold no marker.
        put(1, 2), put(8, 2), put(offsets[i], 8);  // the offset, in the ZIP64 extra field
    }
    uint64_t directorySize = zip.size() - directory;
    uint64_t zip64End = zip.size();
    // The ZIP64 end record has 56 bytes and states 44, because the signature and the length field
    // itself, 12 bytes, are not counted.
    put(0x06064b50, 4), put(44, 8), put(45, 2), put(45, 2), put(0, 4), put(0, 4);
    put(files.size(), 8), put(files.size(), 8), put(directorySize, 8), put(directory, 8);
    put(0x07064b50, 4), put(0, 4), put(zip64End, 8), put(1, 4);
    // Counts, size and offset are all markers, so a reader cannot find the directory without going
    // through the locator and the ZIP64 end record.
    put(0x06054b50, 4), put(0, 4), put(0xFFFF, 2), put(0xFFFF, 2), put(0xFFFFFFFF, 4);
    put(0xFFFFFFFF, 4), put(0, 2);
    return zip;
}

TEST(ArchiveRewrite, KeepsZip64RecordsAndPutsNewOffsetsWhereTheyAre) {
    Bytes resource = {'h', 'i', '!'};
    Bytes gameClass = test::classWith({"Play"});
    Bytes zip = zip64Archive({{"Game.class", gameClass}, {"res/a.txt", resource}});
    Problem error;
    std::unique_ptr<GameArchive> archive = GameArchive::open(zip, error);
    ASSERT_NE(archive, nullptr) << error;
    ASSERT_EQ(archive->classes().size(), 1u);
    ArchiveClass& game = archive->classes()[0];
    ASSERT_EQ(game.strings.count(), 1u);
    game.strings.record(0).translation = "Играть";

    GameArchive::Built built;
    ASSERT_TRUE(archive->build(false, built, error)) << error;
    // The resource's header, data and descriptor, as the archive held them, wherever the class's
    // new entry pushed them.
    size_t resourceAt = 30 + std::string("Game.class").size() + gameClass.size();
    // 58 bytes further on: a header of 30, a name of 9, the 3 bytes of content and the descriptor
    // of 16.
    size_t descriptorEnd = resourceAt + 30 + std::string("res/a.txt").size() + resource.size() + 16;
    Bytes local(zip.begin() + static_cast<long>(resourceAt),
                zip.begin() + static_cast<long>(descriptorEnd));
    auto found = std::search(built.bytes.begin(), built.bytes.end(), local.begin(), local.end());
    ASSERT_NE(found, built.bytes.end()) << "the resource is copied as it was, descriptor and all";
    uint64_t newLocal = static_cast<uint64_t>(found - built.bytes.begin());
    // The field's id 1 and length 8, low byte first, as zip64Archive wrote them, followed by the
    // position where the resource was found. This fails if the writer left the old offset there or
    // moved it to the usual field.
    Bytes extra = {1, 0, 8, 0};
    for (int i = 0; i < 8; ++i)
        extra.push_back(static_cast<uint8_t>(newLocal >> (8 * i)));
    EXPECT_TRUE(contains(built.bytes, extra)) << "its record holds the new offset in the field";
    EXPECT_TRUE(contains(built.bytes, {'P', 'K', 6, 6})) << "the ZIP64 end record is kept";
    expectDirectoryWhereTheEndRecordSays(built.bytes);

    std::unique_ptr<GameArchive> reread = GameArchive::open(built.bytes, error);
    ASSERT_NE(reread, nullptr) << error;
    EXPECT_EQ(reread->classes()[0].strings.text(0), "Играть");
    EXPECT_EQ(test::entryContent(built.bytes, "res/a.txt"), resource);
}

// The last record's attributes spell "PK\6\7" 20 bytes before the end record once the entries after
// it (a signature) are left out: a reader would take them for a ZIP64 locator.
TEST(ArchiveRewrite, ADirectoryEndingInALocatorsSignatureGetsARealOne) {
    Bytes zip = test::makeZip({{"Game.class", test::classWith({"Play"})},
                               {"META-INF/A.SF", {'s'}},
                               {"META-INF/A.EC", {'x'}}});
    auto record =
        std::search(zip.begin(), zip.end(), std::begin("PK\x01\x02"), std::begin("PK\x01\x02") + 4);
    ASSERT_NE(record, zip.end());
    // Placed at byte 36 of Game.class's record. The record is 46 bytes and a name of 10, so 36 is
    // 20 bytes before its end. It becomes the last record once the two META-INF entries are
    // dropped, and the end record would then follow right after it. A name of another length would
    // undo this.
    const uint8_t attributes[] = {'P', 'K', 6, 7, 0, 0};  // internal, then external
    std::copy(std::begin(attributes), std::end(attributes), record + 36);
    Problem error;
    std::unique_ptr<GameArchive> archive = GameArchive::open(zip, error);
    ASSERT_NE(archive, nullptr) << error;
    archive->classes()[0].strings.record(0).translation = "x";
    GameArchive::Built built;
    // Leaving out the signature is what makes the record the last one. With the signature kept,
    // other records would stand between it and the end record.
    ASSERT_TRUE(archive->build(true, built, error)) << error;
    std::unique_ptr<GameArchive> reread = GameArchive::open(built.bytes, error);
    ASSERT_NE(reread, nullptr) << error;
    EXPECT_EQ(reread->entryNames(), std::vector<std::string>{"Game.class"});
    EXPECT_EQ(reread->classes()[0].strings.text(0), "x");
    expectDirectoryWhereTheEndRecordSays(built.bytes);
}

TEST(ArchiveRewrite, EntriesThatShareTheirBytesAreNotWritten) {
    // Two records of a.txt, naming the same local header.
    test::ZipBuilder zip;
    test::ZipItem gameItem = zip.addEntry("Game.class", test::classWith({"Play"}));
    test::ZipItem text = zip.addEntry("a.txt", {'a', 'a', 'a'});
    zip.addDirectory({gameItem, text, text});
    Problem error;
    std::unique_ptr<GameArchive> archive = GameArchive::open(zip.bytes, error);
    // An archive whose records share an entry can still be read. The refusal comes when it is to
    // be written, because entries are copied as separate stretches of bytes.
    ASSERT_NE(archive, nullptr) << error;
    const ClassFile& game = *archive->classes()[0].classFile;
    // The class as bytes before the refused build. Comparing it again afterwards shows that the
    // build checks the entries before it changes any class, so the opened archive is still as it
    // was.
    const Bytes before = test::writeClass(game);
    archive->classes()[0].strings.record(0).translation = "x";
    GameArchive::Built built;
    EXPECT_FALSE(archive->build(false, built, error));
    EXPECT_NE(englishText(error).find("does not lie whole before the next one"), std::string::npos)
        << error;
    EXPECT_EQ(test::writeClass(game), before) << "refused before the class took its translation";
}

// An entry whose stored name is no UTF-8 (a DOS code page) and that carries its UTF-8 name in an
// Info-ZIP Unicode path field is known to the zip reader by the UTF-8 name.
TEST(ArchiveRewrite, EntriesNamedByAUnicodePathFieldAreFound) {
    const std::string stored = "\x88\xA3\xE0\xA0.class";  // "Игра.class" in code page 866
    const std::string utf8 = "Игра.class";
    Bytes content = test::classWith({"Play"});
    uint32_t crc =
        static_cast<uint32_t>(crc32(0, content.data(), static_cast<uInt>(content.size())));
    // The CRC of the stored name as its raw bytes. It must match for a reader to accept the UTF-8
    // name in the field.
    uint32_t nameCrc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(stored.data()), static_cast<uInt>(stored.size())));
    test::ZipBuilder writer;
    auto put = [&](uint64_t value, int width) { writer.put(value, width); };
    auto putText = [&](const std::string& text) { writer.text(text); };
    Bytes& zip = writer.bytes;
    // The local header has an extra length of 0. The UTF-8 name stands in the directory record
    // alone, so a reader has to take the entry's name from there.
    put(0x04034b50, 4), put(10, 2), put(0, 2), put(0, 2), put(0, 4), put(crc, 4);
    put(content.size(), 4), put(content.size(), 4), put(stored.size(), 2), put(0, 2);
    putText(stored);
    zip.insert(zip.end(), content.begin(), content.end());
    size_t directory = zip.size();
    put(0x02014b50, 4), put(10, 2), put(10, 2), put(0, 2), put(0, 2), put(0, 4), put(crc, 4);
    put(content.size(), 4), put(content.size(), 4), put(stored.size(), 2);
    // The extra field's full length: 4 bytes for its id and length, 5 for version and CRC, and the
    // name. Игра.class is 14 bytes in UTF-8 (four letters of 2 bytes and 6 of one), so this is 23,
    // and the length inside the field is 19.
    put(4 + 5 + utf8.size(), 2), put(0, 2), put(0, 2), put(0, 2), put(0, 4), put(0, 4);
    putText(stored);
    put(0x7075, 2), put(5 + utf8.size(), 2), put(1, 1), put(nameCrc, 4), putText(utf8);
    size_t size = zip.size() - directory;
    put(0x06054b50, 4), put(0, 4), put(1, 2), put(1, 2), put(size, 4), put(directory, 4);
    put(0, 2);

    Problem error;
    std::unique_ptr<GameArchive> archive = GameArchive::open(zip, error);
    ASSERT_NE(archive, nullptr) << error;
    ASSERT_EQ(archive->classes().size(), 1u);
    EXPECT_EQ(archive->classes()[0].entryName, utf8);
    archive->classes()[0].strings.record(0).translation = "x";
    GameArchive::Built built;
    ASSERT_TRUE(archive->build(false, built, error)) << error;
    std::unique_ptr<GameArchive> reread = GameArchive::open(built.bytes, error);
    ASSERT_NE(reread, nullptr) << error;
    // The rewritten entry is still known by its UTF-8 name, so the field was kept and its CRC
    // still fits the stored name. Renaming the entry or dropping the field would show here.
    EXPECT_EQ(reread->entryNames(), std::vector<std::string>{utf8});
    EXPECT_EQ(reread->classes()[0].strings.text(0), "x");
    EXPECT_TRUE(contains(built.bytes, Bytes(stored.begin(), stored.end())))
        << "the stored name stays as it was";
}

}  // namespace
}  // namespace lexorin
