// With the Russian interface, what the session says on its fault paths is Russian: no English
// word is left outside the names and paths a message carries.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <set>
#include <string>
#include <vector>

#include "gui/interface_language.h"
#include "gui/problem_texts.h"
#include "platform/ansi_code_page.h"
#include "tests/support/class_builder.h"
#include "tests/support/fake_window.h"
#include "tests/support/game_fixture.h"
#include "tests/support/recording_message_service.h"
#include "tests/support/temp_dir.h"
#include "translation/translation_session.h"

namespace lexorin::test {
namespace {

// The problem with each name, path and number it carries left out: what is left is the words.
Problem withoutNames(const Problem& problem) {
    Problem words(problem.id);
    words.count = problem.count;
    for (const ProblemArgument& argument : problem.arguments) {
        if (argument.problem)
            words.with(withoutNames(*argument.problem));
        else
            words.with("·");
    }
    for (const Problem& part : problem.tail)
        words.then(withoutNames(part));
    for (const Problem& line : problem.details)
        words.detail(withoutNames(line));
    return words;
}

// Latin words the Russian texts keep: formats, names of keys and tools.
const std::set<QString> kKeptWords = {"UTF", "Windows", "PO",  "ZIP64", "CRC",      "MIDlet", "Jar",
                                      "URL", "Size",    "jad", "F8",    "toString", "ASCII",  "s"};

QStringList englishWords(const Problem& problem) {
    static const QRegularExpression word(QStringLiteral("[A-Za-z][A-Za-z0-9]*"));
    QStringList found;
    const QString text = problemText(withoutNames(problem));
    for (auto match = word.globalMatch(text); match.hasNext();) {
        const QString w = match.next().captured();
        if (!kKeptWords.contains(w))
            found << w;
    }
    return found;
}

class RussianMessagesTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(language.translated()); }

    // Opens `path` in a new session and keeps everything it said.
    std::unique_ptr<TranslationSession> open(const std::filesystem::path& path) {
        auto session = std::make_unique<TranslationSession>(window);
        window.openPaths.push_back(path.string());
        session->open();
        return session;
    }
    void expectRussian() {
        std::vector<Problem> said = window.statusProblems;
        for (const Message& box : window.boxes)
            said.push_back(box.problem);
        for (const Message& message : messages.messages)
            said.push_back(message.problem);
        said.insert(said.end(), window.poProblems.begin(), window.poProblems.end());
        ASSERT_FALSE(said.empty());
        for (const Problem& problem : said) {
            EXPECT_TRUE(englishWords(problem).isEmpty())
                << problemText(problem).toStdString() << " keeps "
                << englishWords(problem).join(u' ').toStdString();
        }
    }

    const InterfaceLanguage language{QLocale(QStringLiteral("ru_RU.UTF-8"))};
    TempDir dir;
    FakeWindow window;
    RecordingMessageService messages;
};

TEST_F(RussianMessagesTest, FailedOpens) {
    writeFile(dir / "bogus.class", std::string("plain text, not a class"));
    open(dir / "bogus.class");
    writeFile(dir / "broken.jar", std::string("PK\x03\x04 and nothing more"));
    open(dir / "broken.jar");
    writeFile(dir / "Lost.jad", std::string("MIDlet-Jar-URL: http://h/x/missing.jar\r\n"));
    open(dir / "Lost.jad");
    writeFile(dir / "half.jar", makeZip({{"Good.class", classWith({"Play"})},
                                         {"Bad.class", std::vector<uint8_t>{'x', 'y', 'z'}}}));
    open(dir / "half.jar");
    writeFile(dir / "Empty.class", classWith({}));
    open(dir / "Empty.class");
    expectRussian();
}

TEST_F(RussianMessagesTest, RefusedSavesChecksAndExchange) {
    const std::vector<uint8_t> lines = {'S', 't', 'a', 'r', 't', ' ', 'g', 'a', 'm', 'e', '\n'};
    writeFile(dir / "game.jar",
              makeZip({{"lines.txt", lines},
                       {"Menu.class", classWith({"Score: %d", " Level ", "Done.", "Play"})}}));
    std::unique_ptr<TranslationSession> session = open(dir / "game.jar");
    ASSERT_TRUE(session->opened());
    session->storeTranslation(0, "Начать игру");  // a file of ASCII cannot carry it
    session->storeTranslation(1, "Очки");         // placeholder lost
    session->storeTranslation(2, "Уровень\r\n");  // blanks and a line break
    session->storeTranslation(3, "Готово!");      // punctuation
    std::string tooLong;
    for (int i = 0; i < 35000; ++i)
        tooLong += "Ж";
    session->storeTranslation(4, tooLong);
    session->checkTranslations();
    for (size_t position = 0; position < 5; ++position) {
        for (const CheckFinding& finding : session->findings(position))
            window.statusProblems.push_back(finding.problem);
    }
    session->save();
    window.poPaths.push_back((dir / "game.po").string());
    session->exportPo();
    // A side file that cannot be written: its path is a folder.
    std::filesystem::create_directory(dir / "game.rus.tmp");
    window.savePaths.push_back((dir / "no-such-folder" / "game.jar").string());
    session->saveAs();
    expectRussian();
}

}  // namespace
}  // namespace lexorin::test
