// The archive road: a game's .jar read with its class entries, written back with translated
// classes, its .jad updated; signatures; damaged archives.
#include "app/game_archive.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/archive_side_file.h"
#include "app/jad_file.h"
#include "app/side_file.h"
#include "classfile/class_file.h"
#include "platform/ansi_code_page.h"
#include "tests/support/class_builder.h"
#include "tests/support/game_fixture.h"
#include "tests/support/recording_message_service.h"
#include "tests/support/temp_dir.h"

namespace lexorin {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// Names match exactly, case included. The result points into the archive's own class list, so a
// change made through it is what a later write or build sees. It is null when no entry has the
// name.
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
    ArchiveClass* entry = findClass(archive, name);
    // A failed ASSERT leaves only this helper, not the test that called it. The test is marked
    // failed but runs on, so later checks may fail as a consequence.
    ASSERT_NE(entry, nullptr) << name;
    for (size_t position = 0; position < entry->strings.count(); ++position) {
        // Class texts are held in the ANSI code page while the test's literals are UTF-8, so both
        // sides of a translation are converted first. Only the first matching line is set.
        if (entry->strings.text(position) == utf8ToAnsi(original)) {
            entry->strings.record(position).translation = utf8ToAnsi(translation);
            return;
        }
    }
    ADD_FAILURE() << original << " is not a line of " << name;
}

// Archive order is kept, so comparing two of these lists checks the order of the entries as well
// as their names.
std::vector<std::string> entryNames(const std::vector<test::StoredEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries)
        names.push_back(entry.name);
    return names;
}

// Compiling the game is done once for the suite, and each test then works on its own copies of the
// .jar and .jad. A test may therefore overwrite, sign or damage them without affecting the next
// one.
class GameArchiveTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Without the Java tools `built_` stays null, which is the sign SetUp uses to skip each
        // test.
        if (!test::haveJavaTools())
            return;
        built_ = std::make_unique<test::TempDir>();
        test::buildGame(built_->path());
    }
    static void TearDownTestSuite() { built_.reset(); }

    void SetUp() override {
        // The skip returns from SetUp before the copies are made, and GoogleTest then does not run
        // the test body.
        if (!built_)
            GTEST_SKIP() << "no javac, jar and java; install openjdk-17-jdk-headless";
        for (const char* name : {"game.jar", "game.jad"})
            fs::copy_file(built_->path() / name, dir / name);
        original = test::readFile(jar());
        originalJad = test::readText(dir / "game.jad");
        // Kept apart from `original` because the signature test replaces `original` with the
        // signed jar, while the .jad text still states the size of the jar as first built.
        builtSize = original.size();
    }

    fs::path jar() const { return dir / "game.jar"; }

    std::unique_ptr<GameArchive> openGame(const fs::path& path) {
        std::string error;
        std::unique_ptr<GameArchive> archive = GameArchive::open(path, error);
        // Only an EXPECT, since a function that returns a value cannot use ASSERT. Callers check
        // the pointer again before they use it.
        EXPECT_NE(archive, nullptr) << error;
        return archive;
    }

    // Every entry but the translated ones stored exactly as before, in the same order.
    void expectUntranslatedKept(const std::vector<uint8_t>& written,
                                const std::vector<std::string>& translated) {
        std::vector<test::StoredEntry> before = test::storedEntries(original);
        std::vector<test::StoredEntry> after = test::storedEntries(written);
        // Equal name lists also mean equal lengths, so `after[i]` below is in range for every `i`.
        // The ASSERT stops the helper before the loop when they differ.
        ASSERT_EQ(entryNames(after), entryNames(before));
        for (size_t i = 0; i < before.size(); ++i) {
            if (std::ranges::find(translated, before[i].name) != translated.end()) {
                EXPECT_NE(after[i].compressed, before[i].compressed) << before[i].name;
                // Method 8 is deflate in the zip format, so a rewritten class must be compressed
                // again and not merely stored.
                EXPECT_EQ(after[i].method, 8) << before[i].name << " is stored compressed";
            } else {
                // Compares the whole stored entry, compressed form included, so unpacking and
                // repacking an untouched entry with other results would fail here.
                EXPECT_EQ(after[i], before[i]) << before[i].name;
            }
        }
    }

    // The .jad as it was, with only the size's value changed.
    std::string jadWithSize(uint64_t size) const {
        // Replaces the text from the attribute name through its digits and leaves the line end
        // alone. With a built size of 1000, "MIDlet-Jar-Size: 1000" becomes "MIDlet-Jar-Size:
        // 1200" for a size of 1200. If the line were absent, `replace` would throw
        // std::out_of_range and fail the test.
        std::string expected = originalJad;
        std::string line = "MIDlet-Jar-Size: " + std::to_string(builtSize);
        expected.replace(expected.find(line), line.size(),
                         "MIDlet-Jar-Size: " + std::to_string(size));
        return expected;
    }

    // Shared by all tests of the suite and set only in SetUpTestSuite; tests read from it and
    // never write to it.
    static inline std::unique_ptr<test::TempDir> built_;
    test::TempDir dir;
    std::vector<uint8_t> original;
    std::string originalJad;
    size_t builtSize = 0;
};

TEST_F(GameArchiveTest, ReadsClassEntriesInArchiveOrderWithTheirTexts) {
    auto archive = openGame(jar());
    ASSERT_NE(archive, nullptr);
    std::vector<std::string> classes;
    for (const ArchiveClass& entry : archive->classes()) {
        classes.push_back(entry.entryName);
        EXPECT_NE(entry.classFile, nullptr) << entry.entryName;
    }
    // The expected list comes from the archive's full entry list, filtered by suffix. The test
    // thus follows whatever order the jar tool chose and still proves that classes() keeps it.
    std::vector<std::string> expected;
    for (const std::string& name : archive->entryNames()) {
        if (name.ends_with(".class"))
            expected.push_back(name);
    }
    EXPECT_EQ(classes, expected);
    EXPECT_EQ(classes.size(), 4u);
    EXPECT_EQ(findClass(*archive, "com/game/Menu.class")->strings.count(), 2u);
    // The text is plain ASCII, the same in UTF-8 and in the ANSI code page, so it needs no
    // conversion here.
    EXPECT_EQ(findClass(*archive, "com/game/Level.class")->strings.text(0), "The dark forest");
    EXPECT_EQ(archive->notLoadedSummary(), "");
    EXPECT_FALSE(archive->isSigned());
    // The JDK's jar tool writes data descriptors (flag bit 3) after deflated entries.
    EXPECT_TRUE(original[6] & 0x08);
}

TEST_F(GameArchiveTest, WritesTranslationsInTwoClassesAndKeepsEverythingElse) {
    auto archive = openGame(jar());
    ASSERT_NE(archive, nullptr);
    translate(*archive, "com/game/Menu.class", "New game", "Новая игра");
    translate(*archive, "com/game/Level.class", "The dark forest", "Тёмный лес");

    test::RecordingMessageService messages;
    ArchiveWrite result = writeGameArchive(*archive, jar(), SignatureHandling::Keep);
    ASSERT_EQ(result.status, ArchiveWrite::Status::Written) << result.message;
    EXPECT_EQ(result.message, "");
    // One line is translated in each of two classes, so the count of lines and the count of
    // classes are both 2.
    EXPECT_EQ(result.applied, 2u);
    EXPECT_EQ(result.translatedClasses, 2u);
    EXPECT_TRUE(messages.messages.empty());

    // Running the written jar proves that the rewritten classes still load. "Quit" shares a class
    // with a translated line and must come through unchanged.
    EXPECT_EQ(test::runGame(jar()), "Новая игра\nQuit\nТёмный лес\nHigh score\n");
    std::vector<uint8_t> written = test::readFile(jar());
    expectUntranslatedKept(written, {"com/game/Menu.class", "com/game/Level.class"});
    EXPECT_EQ(result.size, written.size());
    EXPECT_EQ(result.jad, dir / "game.jad");
    EXPECT_TRUE(result.jadWritten);
    // The .jad has to state the size of the new archive, so it can only be right if it is updated
    // after the final size is known.
    EXPECT_EQ(test::readText(dir / "game.jad"), jadWithSize(written.size()));

    // Opening the file afresh reads the texts from disk, not from the archive object that still
    // holds the translations.
    auto reread = openGame(jar());
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(findClass(*reread, "com/game/Menu.class")->strings.text(0), utf8ToAnsi("Новая игра"));
    EXPECT_EQ(findClass(*reread, "com/game/Level.class")->strings.text(0),
              utf8ToAnsi("Тёмный лес"));
}

TEST_F(GameArchiveTest, WritingUnderANewNameUpdatesTheJadOfThatName) {
    fs::create_directories(dir / "ru");
    // The .jad is deliberately not named after the jar. Only the last part of its MIDlet-Jar-URL,
    // "ru-game.jar", ties the two together, and the size of 1 is wrong so that an update shows.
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
    // Saving under another name must leave the source pair alone, both the jar that was opened and
    // the .jad beside it.
    EXPECT_EQ(test::readFile(jar()), original);
    EXPECT_EQ(test::readText(dir / "game.jad"), originalJad);
}

TEST_F(GameArchiveTest, AFailedWriteChangesNothingAndSaysWhy) {
    auto archive = openGame(jar());
    ASSERT_NE(archive, nullptr);
    translate(*archive, "com/game/Menu.class", "Quit", "Выход");
    // The parent directory does not exist, so the output file cannot be created. The check below
    // also shows that the write does not create the directory itself.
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
    // The jar counts as written even though its .jad could not follow. The failure is told through
    // `jadWritten` and the message, which gives the size for the user to enter by hand.
    ASSERT_EQ(result.status, ArchiveWrite::Status::Written);
    uint64_t size = fs::file_size(jar());
    EXPECT_FALSE(result.jadWritten);
    EXPECT_EQ(result.message, "The archive is saved, but " + (dir / "game.jad").string() +
                                  " could not be written; its MIDlet-Jar-Size should be " +
                                  std::to_string(size));
    EXPECT_EQ(test::readText(dir / "game.jad"), hugeJad);
    EXPECT_EQ(test::runGame(jar()), "New game\nВыход\nThe dark forest\nHigh score\n");
}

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
    // The last line starts with a blank, which makes it a continuation of the certificate line
    // above. Dropping the signature has to take it out as well.
    test::writeFile(dir / "game.jad", originalJad +
                                          "MIDlet-Jar-RSA-SHA1: c2lnbmF0dXJl\r\n"
                                          "MIDlet-Certificate-1-1: Y2VydA==\r\n"
                                          " Y29udGludWVk\r\n");
    // The signed jar is now the reference for the entry list. `originalJad` stays without the
    // signature lines, as that is what the .jad should return to once they are dropped.
    original = test::readFile(jar());

    auto archive = openGame(jar());
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->signatureEntries(),
              (std::vector<std::string>{"META-INF/GAME.SF", "META-INF/GAME.RSA"}));
    translate(*archive, "com/game/Menu.class", "Quit", "Выход");

    // The first write goes to a separate file, so the signed jar stays in place for the second.
    // Both writes use the same archive object, which must keep its translations after the first.
    fs::path kept = dir / "kept.jar";
    ASSERT_EQ(writeGameArchive(*archive, kept, SignatureHandling::Keep).status,
              ArchiveWrite::Status::Written);
    EXPECT_EQ(entryNames(test::storedEntries(test::readFile(kept))),
              entryNames(test::storedEntries(original)));
    // The signature covers a digest of each class, and Menu.class has changed since signing, so
    // Java refuses it and the run yields no output.
    EXPECT_EQ(test::runGame(kept), std::nullopt) << "the kept signature no longer fits";

    ArchiveWrite result = writeGameArchive(*archive, jar(), SignatureHandling::Drop);
    ASSERT_EQ(result.status, ArchiveWrite::Status::Written) << result.message;
    std::vector<std::string> names = entryNames(test::storedEntries(test::readFile(jar())));
    EXPECT_EQ(std::ranges::count(names, "META-INF/GAME.SF"), 0);
    EXPECT_EQ(std::ranges::count(names, "META-INF/GAME.RSA"), 0);
    EXPECT_EQ(test::runGame(jar()), "New game\nВыход\nThe dark forest\nHigh score\n");
    EXPECT_EQ(test::readText(dir / "game.jad"), jadWithSize(fs::file_size(jar())));
}

TEST_F(GameArchiveTest, SideFileHoldsOneSectionPerClassAndKeepsOthers) {
    std::string side = (dir / "game.rus").string();
    // Neither section belongs to a class of this jar. They stand for data that a write must carry
    // over unchanged and in place.
    test::writeFile(side, "[data]\r\n0=old\r\n[gone/Old.class]\r\n0=kept\r\n");
    auto archive = openGame(jar());
    ASSERT_NE(archive, nullptr);
    translate(*archive, "com/game/Menu.class", "Quit", "Выход");
    writeArchiveSideFile(side, *archive);

    std::string written = test::readText(side);
    EXPECT_NE(written.find("[data]\r\n0=old\r\n[gone/Old.class]\r\n0=kept\r\n"), written.npos);
    // Menu.class has two lines. "New game" has no translation and is written as an empty "0=", so
    // the number of each key stays the position of its line.
    EXPECT_NE(written.find("[com/game/Menu.class]\r\n0=\r\n1=" + utf8ToAnsi("Выход") + "\r\n"),
              written.npos);

    // A newly opened archive has no translations, so the one found below can only have come from
    // the side file.
    auto reread = openGame(jar());
    ASSERT_NE(reread, nullptr);
    readArchiveSideFile(side, *reread);
    EXPECT_EQ(findClass(*reread, "com/game/Menu.class")->strings.record(1).translation,
              utf8ToAnsi("Выход"));
}

TEST(ArchiveSectionNames, EscapesAndSeparatesNamesThatDifferOnlyInCase) {
    std::vector<std::string> paths = {
        "a.class",      "A.class",    "a.class#2",
        "b]c=d%.class", "Меню.class", "МЕНЮ.class",
        "日本.class",   " x.class",   std::string("bad\xFF\x01.class")};
    // "A.class" equals "a.class" once case is ignored, so it gets "#2"; a real "#" becomes "%23"
    // so that it cannot clash with such a suffix. Russian letters go to the ANSI code page and
    // clash by case too. Characters outside that page are escaped as their UTF-8 bytes, as are
    // "]", "=", "%", a leading blank and bytes that are not valid UTF-8.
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
    // Every case sets the size to 1234. Blanks around the old number, the line ends and a byte
    // order mark must survive. Where there is no size line, one is added at the end, after first
    // ending a last line that had no line end.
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
    };
    for (const Case& c : cases)
        EXPECT_EQ(withJarSize(c.jad, 1234, c.dropSignature), c.expected) << c.what;
    // A certificate line alone is enough to count as signed, even without the RSA-SHA1 line.
    EXPECT_TRUE(isSignedJad("A: 1\nMIDlet-Certificate-1-1: y\n"));
    EXPECT_FALSE(isSignedJad("A: 1\nMIDlet-Jar-Size: 1\n"));
}

// Damaged and hostile archives: a clear message or a class reported as not loaded, no crash.
TEST(DamagedArchives, AreRefusedOrReportedClassByClass) {
    Bytes goodClass = [] {
        test::ClassBuilder builder;
        builder.thisClass = static_cast<uint16_t>(builder.classRef("Game"));
        builder.stringAt(builder.newUtf8("Play"));
        return builder.build();
    }();
    Bytes valid = test::makeZip({{"Game.class", goodClass}, {"res/a.txt", {'h', 'i'}}});
    // A zip archive is found through the directory record at its end, so cutting off the second
    // half leaves nothing to open it by.
    Bytes truncated(valid.begin(), valid.begin() + static_cast<long>(valid.size() / 2));
    Bytes badCrc = test::makeZip({{"Game.class", goodClass}}, true);
    // A local file header has 30 fixed bytes, then the name. "Game.class" takes 10, so the class
    // data starts at 40 and byte 60 is flipped. The stored CRC no longer matches, while the
    // archive's structure stays intact.
    badCrc[30 + std::string("Game.class").size() + 20] ^= 0xFF;  // a byte of the stored class
    // Eight megabytes of zeros compress to very little, so only the unpacked size shows that the
    // entry is large. It stands before the good class on purpose.
    Bytes bomb =
        test::makeZip({{"Big.class", Bytes(8 * 1024 * 1024, 0)}, {"Game.class", goodClass}});

    struct Case {
        const char* what;
        Bytes bytes;
        ArchiveLimits limits;
        std::string error;                        // when the archive is refused
        std::vector<std::string> notLoaded = {};  // else the classes that did not load
    };
    ArchiveLimits small;
    small.classBytes = 1024 * 1024;
    ArchiveLimits smallTotal;
    // Big.class comes first and exceeds this total by itself, yet Game.class is expected to load.
    // A refused class must therefore not use up the allowance of those after it.
    smallTotal.totalClassBytes = 1024 * 1024;
    ArchiveLimits tiny;
    tiny.archiveBytes = 16;
    // An empty `error` means that the archive must open; `notLoaded` then lists the classes
    // expected to fail. The paths that climb out load like any other, as entry names are only
    // names here and nothing is unpacked to disk.
    std::vector<Case> cases = {
        {"empty file", {}, {}, "not a readable archive (Not a zip archive)"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, {}, "not a readable archive (Not a zip archive)"},
        {"half an archive", truncated, {}, "not a readable archive (Not a zip archive)"},
        {"archive over the size limit", valid, tiny, "the archive is larger than 16 bytes"},
        {"valid", valid, {}, ""},
        {"class with a wrong CRC", badCrc, {}, "", {"Game.class"}},
        {"class that is no class",
         test::makeZip({{"Text.class", {'h', 'i'}}}),
         {},
         "",
         {"Text.class"}},
        {"class over the class limit", bomb, small, "", {"Big.class"}},
        {"classes over the total limit", bomb, smallTotal, "", {"Big.class"}},
        {"paths that climb out",
         test::makeZip({{"../../evil.class", goodClass}, {"/abs.class", goodClass}}),
         {},
         ""},
    };
    for (const Case& c : cases) {
        test::RecordingMessageService messages;
        std::string error;
        std::unique_ptr<GameArchive> archive = GameArchive::open(c.bytes, error, c.limits);
        EXPECT_TRUE(messages.messages.empty()) << c.what << ": the model's messages are held back";
        if (!c.error.empty()) {
            EXPECT_EQ(archive, nullptr) << c.what;
            EXPECT_EQ(error, c.error) << c.what;
            // A refused archive is null, so there is nothing to list or build.
            continue;
        }
        ASSERT_NE(archive, nullptr) << c.what << ": " << error;
        std::vector<std::string> notLoaded;
        for (const ArchiveClass& entry : archive->classes()) {
            if (!entry.classFile) {
                notLoaded.push_back(entry.entryName);
                EXPECT_NE(archive->notLoadedSummary().find(entry.entryName), std::string::npos);
            }
        }
        EXPECT_EQ(notLoaded, c.notLoaded) << c.what;
        // Written back, whatever did not load is kept byte for byte.
        GameArchive::Built built;
        ASSERT_TRUE(archive->build(false, built, error)) << c.what << ": " << error;
        // Entries are compared, not whole files, so the archive's other bytes may differ. This
        // covers the damaged classes too: a wrong CRC must be written back as it was found.
        EXPECT_EQ(test::storedEntries(built.bytes), test::storedEntries(c.bytes)) << c.what;
    }
}

TEST(DamagedArchives, ASizeTheEntryCannotHoldIsNotBelieved) {
    Bytes content(100, 'x');
    Bytes bytes = test::makeZip({{"A.class", content}});
    // Raise the uncompressed size in the central directory to 200 MB.
    std::string name = "A.class";
    auto central = std::search(bytes.begin(), bytes.end(), std::begin("PK\x01\x02"),
                               std::begin("PK\x01\x02") + 4);
    ASSERT_NE(central, bytes.end());
    uint32_t claimed = 200u * 1024 * 1024;
    // The uncompressed size is a little-endian field 24 bytes into the central directory record.
    // 200 MB is 0x0C800000, so the bytes written are 00, 00, 80, 0C.
    for (int i = 0; i < 4; ++i)
        central[24 + i] = static_cast<uint8_t>(claimed >> (8 * i));
    std::string error;
    std::unique_ptr<GameArchive> archive = GameArchive::open(bytes, error);
    // One entry with an impossible size must not cost the user the whole archive: it still opens,
    // and the problem is recorded on that class. Deflate expands data by about 1032 times at most,
    // so an entry made from 100 bytes cannot yield 200 MB.
    ASSERT_NE(archive, nullptr) << error;
    ASSERT_EQ(archive->classes().size(), 1u);
    EXPECT_EQ(archive->classes()[0].problem, "its stated size does not fit its compressed size");
}

}  // namespace
}  // namespace lexorin
