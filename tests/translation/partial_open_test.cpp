// An archive opened to be written reads only what its side file holds something for, and the
// write is byte for byte the one a whole read gives.
#include <gtest/gtest.h>

#include <set>

#include "platform/ansi_code_page.h"
#include "platform/output_file.h"
#include "tests/support/class_builder.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_dir.h"
#include "translation/translation_file.h"

namespace lexorin {
namespace {

using Files = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

std::vector<uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// Two classes with texts, one that begins as a class but does not load, one that is plainly no
// class, a text resource, and what else a phone game holds when `phoneGame`.
Files archiveFiles(bool phoneGame) {
    // The class file magic and version 50, then a constant pool count of 0xFFFF with no pool after
    // it. The start passes for a class, and reading fails once the pool is wanted.
    std::vector<uint8_t> broken = {0xCA, 0xFE, 0xBA, 0xBE, 0, 0, 0, 50, 0xFF, 0xFF};
    Files files = {
        {"a/One.class", test::classWith({"Hello", "World"})},
        {"a/Two.class", test::classWith({"Other"})},
        {"a/Draws.class", test::classWith({"Draw", "javax/microedition/lcdui/Graphics"})},
        {"b/Bad.class", broken},
        {"c/No.class", bytesOf("no")},
        {"lang/en.properties", bytesOf("title=Hello\n")},
    };
    // The manifest goes in front of the classes, and its MIDlet-Name marks the archive as a phone
    // game.
    if (phoneGame)
        files.insert(files.begin(), {"META-INF/MANIFEST.MF",
                                     bytesOf("Manifest-Version: 1.0\nMIDlet-Name: Game\n")});
    return files;
}

struct Opened {
    std::set<std::string> units;
    std::set<std::string> notLoaded;
    std::vector<uint8_t> written;
};

// Both ways of opening go through the same steps, so a difference in the result comes from the
// opening. A gtest ASSERT cannot be used in a function that returns a value, so a failed open is
// recorded with ADD_FAILURE and gives an empty result.
Opened openAndWrite(const std::filesystem::path& jar, const std::filesystem::path& out,
                    bool toWrite) {
    std::optional<Problem> error;
    std::unique_ptr<TranslationFile> file = toWrite
                                                ? TranslationFile::openToWrite(jar.string(), error)
                                                : TranslationFile::open(jar.string(), error);
    Opened opened;
    if (!file) {
        ADD_FAILURE() << (error ? englishText(*error) : "not opened");
        return opened;
    }
    // Has to come before the write, which puts in the translations this loads.
    file->readSideFile(sideFilePath(jar.string()));
    for (const TranslationUnit& unit : file->units())
        opened.units.insert(unit.entryName);
    for (const TranslationFile::NotLoaded& entry : file->notLoaded())
        opened.notLoaded.insert(entry.entryName);
    const FileWrite written =
        file->write(out.string(), SignatureHandling::Keep,
                    [](const std::filesystem::path& path) { return createReplacingFile(path); });
    EXPECT_EQ(written.status, FileWrite::Status::Written);
    opened.written = test::readFile(out);
    return opened;
}

TEST(PartialOpenTest, ReadsWhatTheSideFileHoldsAndWritesAsAWholeRead) {
    // Translates a single line of one class. The value goes through the ANSI code page, the
    // encoding these side files are written in.
    const std::string one = "[a/One.class]\r\n1=" + utf8ToAnsi("Мир") + "\r\n";
    struct Case {
        const char* what;
        bool phoneGame;
        std::string sideFile;
        std::set<std::string> units;
    };
    // The entries that can be loaded. The broken class and the one that is no class never become
    // units.
    const std::set<std::string> all = {"a/One.class", "a/Two.class", "a/Draws.class",
                                       "lang/en.properties"};
    // `units` is what the partial open should load. An empty value asks for nothing, while a note
    // alone is enough to have its class read. a/Draws.class is added in the phone game but not for
    // the same side file in a plain archive.
    const Case cases[] = {
        {"no side file", false, "", {}},
        {"one class translated", false, one, {"a/One.class"}},
        {"a section of empty keys gives nothing",
         false,
         one + "[a/Two.class]\r\n0=\r\n",
         {"a/One.class"}},
        {"any value of a section counts",
         false,
         "[a/Two.class]\r\n0=\r\n0.n=note\r\n",
         {"a/Two.class"}},
        {"a class that may draw a game's font is read in a phone game",
         true,
         one,
         {"a/One.class", "a/Draws.class"}},
        {"the font section needs every class", false, one + "[#font]\r\nalphabet.1=abc\r\n", all},
        {"a translated resource needs the classes that open it", false,
         "[lang/en.properties]\r\n0=" + utf8ToAnsi("Привет") + "\r\n", all},
    };
    // Each case gets its own folder, so no side file is left over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::filesystem::path jar = dir / "game.jar";
        test::writeFile(jar, test::makeZip(archiveFiles(c.phoneGame)));
        // The first case has no side file on disk at all, which is not the same as an empty one.
        if (!c.sideFile.empty())
            test::writeFile(dir / "game.rus", test::kSideHeader + c.sideFile);
        // Both results go to new names, so the second open reads the same untouched archive as the
        // first.
        const Opened whole = openAndWrite(jar, dir / "whole.jar", false);
        const Opened partly = openAndWrite(jar, dir / "partly.jar", true);
        EXPECT_EQ(partly.units, c.units);
        // Compared inside EXPECT_TRUE so that a failure does not print two whole archives.
        EXPECT_TRUE(partly.written == whole.written);
        // Plainly no class is named either way; one that fails further in only when read.
        EXPECT_EQ(whole.notLoaded, (std::set<std::string>{"b/Bad.class", "c/No.class"}));
        EXPECT_EQ(partly.notLoaded.count("c/No.class"), 1u);
        // The last two cases read all classes, so they come upon the broken one. The others leave
        // it unread and cannot know.
        EXPECT_EQ(partly.notLoaded.count("b/Bad.class"), c.units == all ? 1u : 0u);
    }
}

}  // namespace
}  // namespace lexorin
