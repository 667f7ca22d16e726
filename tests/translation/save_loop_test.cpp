// The translator's loop: translate, save the game, try it, come back, fix, save again. Nothing
// of the English or of a translation may be lost on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "classfile/class_file.h"
#include "platform/ansi_code_page.h"
#include "platform/output_file.h"
#include "tests/support/class_builder.h"
#include "tests/support/cli_run.h"
#include "tests/support/fake_window.h"
#include "tests/support/game_fixture.h"
#include "tests/support/recording_message_service.h"
#include "tests/support/temp_dir.h"
#include "text/translatable_strings.h"
#include "translation/translation_session.h"

namespace lexorin {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::classWith;
using test::FakeWindow;

std::string lineText(std::string_view utf8) {
    return std::string(utf8);
}

// Bytes of a side file, which keeps Windows-1251.
std::string ansi(std::string_view utf8) {
    return utf8ToAnsi(utf8);
}

// The texts of a class file as the class holds them (UTF-8 for what Windows-1251 carries).
std::vector<std::string> classTexts(const fs::path& path) {
    test::RecordingMessageService messages;
    std::unique_ptr<ClassFile> classFile = load(path.string());
    StringList list;
    if (classFile)
        collectStrings(*classFile, list);
    std::vector<std::string> texts;
    for (size_t i = 0; i < list.count(); ++i)
        texts.push_back(list.text(i));
    return texts;
}

class SaveLoop {
  public:
    explicit SaveLoop(TranslationSession::OutputFactory factory = createReplacingFile)
        : session(window, std::move(factory)) {}

    void open(const fs::path& path) {
        window.openPaths.push_back(path.string());
        session.open();
        ASSERT_TRUE(session.opened()) << path;
    }
    std::vector<std::string> originals() const {
        std::vector<std::string> texts;
        for (size_t i = 0; i < session.items().count(); ++i)
            texts.push_back(session.items().text(i));
        return texts;
    }
    std::vector<std::string> translations() const {
        std::vector<std::string> texts;
        for (size_t i = 0; i < session.items().count(); ++i)
            texts.push_back(session.items().record(i).translation);
        return texts;
    }

    test::RecordingMessageService messages;
    FakeWindow window;
    TranslationSession session;
};

class GameLoopTest : public test::GameTest {};

TEST_F(GameLoopTest, TranslateSaveComeBackAndFixKeepsTheEnglishAndEveryTranslation) {
    SaveLoop loop;
    loop.open(jarPath());
    const std::vector<std::string> english = loop.originals();
    auto positionOf = [&](std::string_view text) {
        const auto found = std::find(english.begin(), english.end(), text);
        EXPECT_NE(found, english.end()) << text;
        return static_cast<size_t>(found - english.begin());
    };
    const size_t newGame = positionOf("New game");
    const size_t quit = positionOf("Quit");
    const size_t forest = positionOf("The dark forest");
    const size_t score = positionOf("High score");
    std::vector<std::string> wanted(english.size());
    wanted[newGame] = "Да";
    wanted[quit] = "Нет";
    wanted[forest] = "Вы уверены?";
    for (size_t i : {newGame, quit, forest})
        loop.session.storeTranslation(i, lineText(wanted[i]));

    loop.session.saveRussianText();
    loop.session.save();
    EXPECT_TRUE(loop.window.boxes.empty());
    EXPECT_EQ(loop.originals(), english);
    EXPECT_EQ(loop.translations(), wanted);
    EXPECT_EQ(loop.session.translatedCount(), 3u);
    EXPECT_FALSE(loop.session.modified());
    EXPECT_EQ(test::runGame(jarPath()), "Да\nНет\nВы уверены?\nHigh score\n");

    // A second save writes the same archive again.
    const Bytes saved = test::readFile(jarPath());
    loop.session.save();
    EXPECT_EQ(test::readFile(jarPath()), saved);

    // One more line, then close and keep it.
    wanted[score] = "Ещё";
    loop.session.storeTranslation(score, lineText(wanted[score]));
    loop.window.answers.push_back(Answer::Yes);
    loop.session.close();

    SaveLoop back;
    back.open(jarPath());
    EXPECT_EQ(back.originals(), english) << "the English shows again";
    EXPECT_EQ(back.translations(), wanted);
    EXPECT_EQ(back.session.translatedCount(), 4u);

    // A PO export offers the English as msgids.
    const std::string po = (dir / "game.po").string();
    back.window.poPaths.push_back(po);
    back.session.exportPo();
    const std::string exported = test::readText(po);
    EXPECT_NE(exported.find("msgid \"New game\"\nmsgstr \"Да\""), std::string::npos) << exported;

    // A fix, saved: the game holds it, and an emptied translation gives the English back.
    back.session.storeTranslation(quit, lineText("Нет уж"));
    back.session.storeTranslation(newGame, "");
    back.session.save();
    EXPECT_EQ(test::runGame(jarPath()), "New game\nНет уж\nВы уверены?\nЕщё\n");
    EXPECT_EQ(back.originals(), english);
}

TEST(ClassLoopTest, ALoneClassAndApplyInPlaceComeBackInEnglish) {
    test::TempDir dir;
    const fs::path path = dir / "Menu.class";
    test::writeFile(path, classWith({"Play", "Quit", "Help"}));
    {
        SaveLoop loop;
        loop.open(path);
        loop.session.storeTranslation(0, lineText("Играть"));
        loop.session.storeTranslation(2, lineText("Помощь"));
        loop.session.save();
        loop.session.close();
    }
    EXPECT_EQ(classTexts(path), (std::vector<std::string>{"Играть", "Quit", "Помощь"}));
    {
        SaveLoop back;
        back.open(path);
        EXPECT_EQ(back.originals(), (std::vector<std::string>{"Play", "Quit", "Help"}));
        EXPECT_EQ(back.translations(), (std::vector<std::string>{"Играть", "", "Помощь"}));
        EXPECT_EQ(back.session.translatedCount(), 2u);
    }

    // The same through lexorin-cli apply, which writes over its input.
    const fs::path applied = dir / "Game.class";
    test::writeFile(applied, classWith({"Play", "Quit"}));
    test::writeFile(dir / "Game.rus", ansi("[data]\r\n1=Выход\r\n"));
    ASSERT_EQ(test::runCli({"apply", applied.string()}).code, 0);
    EXPECT_EQ(classTexts(applied), (std::vector<std::string>{"Play", "Выход"}));
    SaveLoop back;
    back.open(applied);
    EXPECT_EQ(back.originals(), (std::vector<std::string>{"Play", "Quit"}));
    EXPECT_EQ(back.translations(), (std::vector<std::string>{"", "Выход"}));
}

// Fails the first write it is asked for, as a folder not yet writable does.
class FailingOnce final : public OutputFile {
  public:
    void write(const uint8_t*, size_t) override {}
    bool commit() override { return false; }
};

TEST(ClassLoopTest, ASaveAfterAFailedOneBehavesAsTheFirst) {
    test::TempDir dir;
    const fs::path path = dir / "Menu.class";
    // "run" is also the name of a method: its translation needs an entry of its own.
    test::ClassBuilder builder;
    builder.thisClass = static_cast<uint16_t>(builder.classRef("Game"));
    builder.stringAt(builder.newUtf8("Play"));
    builder.string("run");
    builder.addMethod("run", "()V");
    const Bytes original = builder.build();
    test::writeFile(path, original);
    bool failNext = true;
    SaveLoop loop([&](const fs::path& target) -> std::unique_ptr<OutputFile> {
        if (failNext) {
            failNext = false;
            return std::make_unique<FailingOnce>();
        }
        return createReplacingFile(target);
    });
    loop.open(path);
    loop.session.storeTranslation(0, lineText("Играть"));
    loop.session.storeTranslation(1, lineText("бег"));

    loop.session.save();
    ASSERT_EQ(loop.window.boxes.size(), 1u);
    EXPECT_EQ(loop.window.boxes[0].text, "Unable to write to " + path.string());
    EXPECT_TRUE(loop.session.modified());
    EXPECT_EQ(test::readFile(path), original);

    loop.window.boxes.clear();
    loop.session.save();
    EXPECT_TRUE(loop.window.boxes.empty()) << loop.window.boxes[0].text;
    EXPECT_FALSE(loop.session.modified());
    EXPECT_EQ(loop.window.statuses.back(), "Saved Menu.class: 2 translations");
    const Bytes saved = test::readFile(path);
    EXPECT_EQ(classTexts(path), (std::vector<std::string>{"Играть", "бег"}));
    loop.session.save();
    EXPECT_TRUE(loop.window.boxes.empty());
    EXPECT_EQ(test::readFile(path), saved);
}

// A typed line break is CR LF in the box and the side file; the class gets the break its
// original uses. Ctrl+B gives the original back, which a save stores as it was.
TEST(ClassLoopTest, LineBreaksGoInAsTheOriginalHasThem) {
    const struct {
        const char* what;
        std::string original;
        std::string stored;
    } cases[] = {
        {"LF", "A\nB", "X\nY"},
        {"CR LF", "A\r\nB", "X\r\nY"},
        {"no break", "AB", "X\nY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const fs::path path = dir / "Menu.class";
        test::writeFile(path, classWith({c.original, c.original}));
        SaveLoop loop;
        loop.open(path);
        loop.session.storeTranslation(0, "X\r\nY");  // as the box stores a typed break
        EXPECT_EQ(loop.session.measureTranslation(0, "X\r\nY").translationBytes, c.stored.size());
        // Ctrl+B on the second line: the box shows its original and stores breaks as CR LF.
        std::string copied = c.original;
        if (copied.find("\r\n") == std::string::npos) {
            for (size_t at = copied.find('\n'); at != std::string::npos;
                 at = copied.find('\n', at + 2))
                copied.replace(at, 1, "\r\n");
        }
        loop.session.storeTranslation(1, copied);

        loop.session.save();
        EXPECT_EQ(classTexts(path), (std::vector<std::string>{c.stored, c.original}));
        const std::string side = test::readText(dir / "Menu.rus");
        EXPECT_NE(side.find("0=X~\xB9Y\r\n"), std::string::npos) << side;

        // A side file written by the described window, through lexorin-cli apply.
        test::writeFile(path, classWith({c.original, "Copied"}));
        test::writeFile(dir / "Menu.rus", std::string("[data]\r\n0=X~\xB9Y\r\n"));
        EXPECT_EQ(test::runCli({"apply", path.string()}).code, 0);
        EXPECT_EQ(classTexts(path), (std::vector<std::string>{c.stored, "Copied"}));
    }
}

}  // namespace
}  // namespace lexorin
