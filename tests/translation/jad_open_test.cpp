// Opening a game by its .jad: the archive its MIDlet-Jar-URL names beside it, else the one of
// its base name; never a file elsewhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/class_builder.h"
#include "tests/support/fake_window.h"
#include "tests/support/recording_message_service.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_builder.h"
#include "translation/translation_session.h"

namespace lexorin {
namespace {

namespace fs = std::filesystem;

// The text is the only string constant added to the class, so the first line shown after opening
// tells which archive was read.
std::vector<uint8_t> gameWith(const std::string& text) {
    test::ClassBuilder builder;
    builder.thisClass = static_cast<uint16_t>(builder.classRef("Menu"));
    builder.string(text);
    return test::storedZip({{"Menu.class", builder.build()}});
}

// The size of 1 fits none of the archives built here; the tests expect them to open all the same.
std::string jadNaming(const std::string& url) {
    return "MIDlet-Name: Game\r\nMIDlet-Jar-URL: " + url + "\r\nMIDlet-Jar-Size: 1\r\n";
}

class JadOpenTest : public ::testing::Test {
  protected:
    /// Opens `jad` as the open dialog would give it; the first line's text, or "" when nothing
    /// opened.
    std::string open(const fs::path& jad) {
        // When opening fails while another game is open, session.opened() stays true and the
        // earlier game's first line comes back. The second test relies on this to see that the
        // open file stays.
        window.openPaths.push_back(jad.string());
        session.open();
        return session.opened() ? session.items().text(0) : std::string();
    }

    test::TempDir dir;
    test::RecordingMessageService messages;
    test::FakeWindow window;
    // Declared after `window`, which it is built from, so it is also destroyed before it.
    TranslationSession session{window};
};

TEST_F(JadOpenTest, OpensTheArchiveItsJarUrlNamesBesideIt) {
    fs::create_directories(dir / "sub");
    test::writeFile(dir / "sub" / "Space Game.jar", gameWith("by its URL"));
    test::writeFile(dir / "sub" / "game.jar", gameWith("by the base name"));
    test::writeFile(dir / "outside.jar", gameWith("outside"));
    // In the first row the query and fragment are dropped, the last segment "Space%20Game.jar" is
    // kept and decoded, and "Space Game.jar" is found beside the .jad. An escaped slash or ".."
    // must not lead out of the folder either, so those rows fall back to game.jar.
    struct Case {
        std::string url;
        std::string opened;
    } cases[] = {
        {"http://host/dl/Space%20Game.jar?v=2#top", "by its URL"},
        {"Space Game.jar", "by its URL"},
        {"../sub/Space Game.jar", "by its URL"},  // only the last segment counts
        {"missing.jar", "by the base name"},
        {"../outside.jar", "by the base name"},  // never the file outside the folder
        {"..", "by the base name"},
        {"%2E%2E", "by the base name"},
        {"a%2F..%2Foutside.jar", "by the base name"},
        {"game.jad", "by the base name"},  // not the .jad itself
    };
    for (const Case& c : cases) {
        test::writeFile(dir / "sub" / "game.jad", jadNaming(c.url));
        EXPECT_EQ(open(dir / "sub" / "game.jad"), c.opened) << c.url;
        EXPECT_TRUE(window.boxes.empty()) << c.url;
        EXPECT_EQ(fs::path(session.fileName()).parent_path(), dir / "sub") << c.url;
        // Without closing, a failed open in the next round would return this round's text instead
        // of "", and could pass unnoticed.
        session.close();
    }
}

TEST_F(JadOpenTest, NoArchiveBesideItIsToldAndTheOpenFileStays) {
    // "sub" gets no archive at all, so both the named one and the fallback fail; outside.jar
    // exists to show that it is neither opened nor mentioned.
    fs::create_directories(dir / "sub");
    test::writeFile(dir / "outside.jar", gameWith("outside"));
    test::writeFile(dir / "open.jar", gameWith("open before"));
    ASSERT_EQ(open(dir / "open.jar"), "open before");

    for (const std::string url : {"../outside.jar", ".."}) {
        test::writeFile(dir / "sub" / "Game.JAD", jadNaming(url));
        // Cleared so that the count of 1 below stands for this attempt alone.
        window.boxes.clear();
        EXPECT_EQ(open(dir / "sub" / "Game.JAD"), "open before") << url;
        ASSERT_EQ(window.boxes.size(), 1u) << url;
        const std::string& text = window.boxes[0].text;
        EXPECT_EQ(window.boxes[0].caption, "Error");
        EXPECT_NE(text.find("Game.JAD"), std::string::npos) << text;
        // The message names the fallback it looked for, built from the .jad's base name: Game.JAD
        // gives Game.jar.
        EXPECT_NE(text.find((dir / "sub" / "Game.jar").string()), std::string::npos) << text;
        EXPECT_EQ(text.find((dir / "outside.jar").string()), std::string::npos) << text;
        if (url == "..") {
            EXPECT_NE(text.find("MIDlet-Jar-URL \"..\""), std::string::npos) << text;
        }
    }

    // A .jad that is none names only the base name's archive.
    test::writeFile(dir / "sub" / "Game.JAD", std::string("not a descriptor"));
    window.boxes.clear();
    EXPECT_EQ(open(dir / "sub" / "Game.JAD"), "open before");
    ASSERT_EQ(window.boxes.size(), 1u);
}

}  // namespace
}  // namespace lexorin
