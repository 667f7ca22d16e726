// The session driven through a recording window, with real class and side files.
#include "translation/translation_session.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <set>
#include <span>

#include "classfile/class_file.h"
#include "classfile/utf8_uses.h"
#include "platform/ansi_code_page.h"
#include "platform/error.h"
#include "tests/support/class_builder.h"
#include "tests/support/fake_window.h"
#include "tests/support/fifo_guard.h"
#include "tests/support/game_fixture.h"
#include "tests/support/java_tools.h"
#include "tests/support/recording_message_service.h"
#include "tests/support/temp_dir.h"
#include "text/shared_lines.h"
#include "text/side_file.h"
#include "text/translatable_strings.h"

namespace lexorin {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::classWith;

using test::FakeWindow;

// Returns the text unchanged: the session takes and holds translations in UTF-8. Compare ansi()
// below, which the expected bytes of a side file have to pass through.
std::string lineText(std::string_view utf8) {
    return std::string(utf8);
}

// `count` Cyrillic letters: two bytes each in a class.
std::string cyrillic(size_t count) {
    // The byte length is exactly twice the count. The tests on the class limit rely on that, since
    // kMaxUtf8Bytes / 2 letters just fit and one letter more does not.
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += "я";
    return text;
}

// Bytes of a side file, which keeps Windows-1251.
std::string ansi(std::string_view utf8) {
    return utf8ToAnsi(utf8);
}

/// A side file as the program writes one: translations in Windows-1251, escaped.
std::string sideFileText(const std::vector<std::string>& utf8Values) {
    // An empty value still yields its "0=" entry, so the number before the sign equals the index
    // in the vector. Values go in as they are, so callers pass texts without line breaks.
    std::string text = "[data]\r\n";
    for (size_t i = 0; i < utf8Values.size(); ++i) {
        text += std::to_string(i) + "=" + ansi(utf8Values[i]) + "\r\n";
    }
    return text;
}

/// The translations a side file gives to a list of `count` lines, back in UTF-8.
std::vector<std::string> sideTranslations(const fs::path& path, size_t count) {
    // Reading fills lines that already exist, matched by position, so the list first gets `count`
    // placeholder lines. Their text plays no part in what is returned; a line the side file does
    // not mention comes back empty.
    StringList list;
    for (size_t i = 0; i < count; ++i)
        list.add("line", data{});
    readSideFile(path.string(), list);
    std::vector<std::string> values;
    for (size_t i = 0; i < count; ++i)
        values.push_back(list.record(i).translation);
    return values;
}

mode_t modeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    // Drops the file type bits and keeps the permission bits, so that the result can be compared
    // with an octal mode such as 0640.
    return info.st_mode & 07777;
}

// Shared ground for the session tests: a temporary folder, a window that records calls and hands
// out queued answers, and the session under test. Tests queue what a dialog or question will
// return before they call a command, then compare window.log, the session's state and the files on
// disk. What the class model reports is read from `messages`, apart from the window's own boxes.
class TranslationSessionTest : public ::testing::Test {
  protected:
    std::string pathOf(const std::string& name) const { return (dir / name).string(); }

    std::string writeClass(const std::string& name, const std::vector<std::string>& texts) {
        test::writeFile(dir / name, classWith(texts));
        return pathOf(name);
    }

    /// Opens a class that has texts, with no question expected, and forgets the calls it made.
    void openClass(const std::string& path) {
        // The queued path is what the open dialog will return, so it has to be there before open()
        // runs.
        window.openPaths.push_back(path);
        session.open();
        // A fatal failure leaves this helper but not the test that called it.
        ASSERT_TRUE(session.opened()) << path;
        // Clears the log alone: boxes and statuses that the open produced stay in the window, and
        // some tests read them afterwards.
        window.log.clear();
    }

    /// The display texts of the lines, in UTF-8.
    std::vector<std::string> lineTexts() const {
        std::vector<std::string> texts;
        for (size_t i = 0; i < session.items().count(); ++i) {
            texts.push_back(session.items().text(i));
        }
        return texts;
    }
    std::vector<std::string> translations() const {
        std::vector<std::string> values;
        for (size_t i = 0; i < session.items().count(); ++i) {
            values.push_back(session.items().record(i).translation);
        }
        return values;
    }
    std::string title(const std::string& path) const { return "[" + path + "] - Lexorin"; }

    test::TempDir dir;
    test::RecordingMessageService messages;
    FakeWindow window;
    // Declared last so that it is built after the window it refers to and destroyed before it.
    TranslationSession session{window};
};

TEST_F(TranslationSessionTest, ClosedSessionDoesNothingButOpen) {
    EXPECT_EQ(session.fileName(), "");
    EXPECT_FALSE(session.opened());
    EXPECT_FALSE(session.modified());
    EXPECT_EQ(session.classFile(), nullptr);

    // No path or answer is queued for any of these calls. The empty log below shows that none of
    // them opened a dialog or asked a question, and the empty folder that none wrote a file.
    session.save();
    session.saveAs();
    session.close();
    session.saveRussianText();
    session.storeTranslation(0, "text");
    EXPECT_TRUE(session.canClose());

    EXPECT_TRUE(window.log.empty());
    EXPECT_TRUE(fs::is_empty(dir.path()));
    EXPECT_FALSE(session.modified());
}

TEST_F(TranslationSessionTest, OpenListsTextsReadsSideFileAndEnablesEditing) {
    // The empty constant does not become a line, so the positions are Play 0, Quit 1, Play 2. The
    // side file counts the same way: its entry 1 belongs to "Quit", not to the empty text, and its
    // entry 3 has no line and is ignored.
    std::string path = writeClass("Menu.class", {"Play", "", "Quit", "Play"});
    test::writeFile(dir / "Menu.rus", sideFileText({"", "Выход", "Играть", "beyond the list"}));
    window.openPaths.push_back(path);

    session.open();

    // The exact order matters here: editing is enabled and the title set before the one repaint
    // that shows the lines. No "editing off" appears, because no class was open before.
    EXPECT_EQ(window.log, (std::vector<std::string>{"open dialog", "editing on",
                                                    "title " + title(path), "repaint"}));
    EXPECT_TRUE(session.opened());
    EXPECT_FALSE(session.modified());
    EXPECT_NE(session.classFile(), nullptr);
    EXPECT_EQ(session.fileName(), path);
    EXPECT_EQ(lineTexts(), (std::vector<std::string>{"Play", "Quit", "Play"}));
    EXPECT_EQ(translations(), (std::vector<std::string>{"", "Выход", "Играть"}));
    // A side file with more entries than the class has lines is no reason for a message.
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(TranslationSessionTest, TitleShowsThePathInUtf8) {
    // The Cyrillic folder makes the path differ between UTF-8 and Windows-1251, so a title
    // converted to the code page of the side file would not match.
    fs::create_directory(dir / "Игры");
    std::string path = writeClass("Игры/Menu.class", {"Play"});
    window.openPaths.push_back(path);

    session.open();

    EXPECT_EQ(window.title, "[" + path + "] - Lexorin");
}

TEST_F(TranslationSessionTest, OpenWithCancelledDialogChangesNothing) {
    // An empty optional stands for a cancelled dialog.
    window.openPaths.push_back(std::nullopt);

    session.open();

    EXPECT_EQ(window.log, std::vector<std::string>{"open dialog"});
    EXPECT_FALSE(session.opened());
    EXPECT_EQ(session.fileName(), "");
}

TEST_F(TranslationSessionTest, ClassWithoutTextsIsNotOpened) {
    struct Case {
        const char* name;
        std::vector<std::string> texts;
    };
    // Both cases end with no lines at all: the first has no constants to list, the second has two
    // that are skipped for being empty.
    const Case cases[] = {{"no string constants", {}}, {"only empty texts", {"", ""}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These two hide the fixture's window and session, so each case starts with an empty log
        // and a session that has opened nothing.
        FakeWindow window;
        TranslationSession session(window);
        std::string path = writeClass("Empty.class", c.texts);
        window.openPaths.push_back(path);

        session.open();

        EXPECT_EQ(window.log, (std::vector<std::string>{
                                  "open dialog", "box Attention: Where is no strings in file"}));
        EXPECT_EQ(window.boxes.at(0).icon, MessageIcon::Information);
        // The class itself loaded without trouble, but with nothing to translate the session lets
        // go of it and stays closed.
        EXPECT_FALSE(session.opened());
        EXPECT_EQ(session.classFile(), nullptr);
        // The chosen path is remembered even though nothing is open. A maintainer must not read a
        // non-empty file name as a sign of an open class; opened() tells that.
        EXPECT_EQ(session.fileName(), path);
    }
}

TEST_F(TranslationSessionTest, FailedOpenReportsAndLeavesNothingOpen) {
    // Bytes with a proper class header and a constant pool whose one entry carries tag 99, which
    // the class-file format does not define. It passes the check of the magic number that stops
    // the junk and the empty file, and fails later, inside the pool.
    Bytes badTag = test::ByteWriter().u4(0xCAFEBABE).u2(0).u2(49).u2(2).u1(99).u4(0).data;
    struct Case {
        const char* name;
        std::optional<Bytes> bytes;  // none: no file at all
        bool directory;
        std::optional<std::string> modelMessage;  // none: the loader says nothing
    };
    // The first four cases make the model report a message of its own before the session's box.
    // The unknown tag produces no model message, so the box is then the sole report.
    const Case cases[] = {
        {"not a class", test::hex("50 4B 03 04 14 00 00 00"), false, "Not a Class File!"},
        {"empty file", Bytes{}, false, "Not a Class File!"},
        {"missing file", std::nullopt, false, "No input stream was provided."},
        {"a folder", std::nullopt, true, "No input stream was provided."},
        {"unknown pool tag", badTag, false, std::nullopt},
    };
    std::string good = writeClass("Good.class", {"Play"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.messages.clear();
        // The title reset and "editing off" in the expected log come from closing this class;
        // without it those two calls would be absent.
        openClass(good);  // a class open before must be closed and released
        std::string bad = pathOf(std::string(c.name) + ".class");
        if (c.bytes)
            test::writeFile(bad, *c.bytes);
        if (c.directory)
            fs::create_directory(bad);
        window.openPaths.push_back(bad);

        session.open();

        // The old class is closed before the result of loading is known, which is why a failed
        // open leaves the window empty instead of returning to the earlier class.
        EXPECT_EQ(window.log,
                  (std::vector<std::string>{"open dialog", "title Lexorin", "editing off",
                                            "box Error: Error while open file"}));
        EXPECT_EQ(window.boxes.back().icon, MessageIcon::Error);
        std::vector<Message> expected;
        if (c.modelMessage)
            expected.push_back(test::modelMessage(*c.modelMessage));
        EXPECT_EQ(messages.messages, expected);
        EXPECT_FALSE(session.opened());
        EXPECT_EQ(session.classFile(), nullptr);
        EXPECT_TRUE(session.items().empty());
        // As with a class without texts, the name is that of the file last chosen, although it did
        // not open.
        EXPECT_EQ(session.fileName(), bad);
    }
}

TEST_F(TranslationSessionTest, StoringATranslationMarksModifiedOnlyWhenItChanges) {
    openClass(writeClass("Menu.class", {"Play", "Quit"}));

    session.storeTranslation(0, "");
    EXPECT_FALSE(session.modified()) << "an unchanged empty text";
    // The class has two lines, so position 7 is outside the list: the call is ignored and neither
    // stores nor marks anything.
    session.storeTranslation(7, "beyond the list");
    EXPECT_FALSE(session.modified());

    // The typed CR LF is kept as it is in the session's line. It is converted when the class is
    // written, not when the translation is stored.
    session.storeTranslation(0, lineText("Играть\r\nсейчас"));
    EXPECT_TRUE(session.modified());
    EXPECT_EQ(translations(), (std::vector<std::string>{"Играть\r\nсейчас", ""}));

    // Saving the side file resets the flag, so the next expectations measure changes against the
    // saved text.
    session.saveRussianText();
    EXPECT_FALSE(session.modified());
    session.storeTranslation(0, lineText("Играть\r\nсейчас"));
    EXPECT_FALSE(session.modified()) << "the same text again";
    session.storeTranslation(0, "");
    EXPECT_TRUE(session.modified()) << "an emptied translation is a change";
    EXPECT_EQ(translations(), (std::vector<std::string>{"", ""}));
    // Neither storing nor saving the Russian text called the window: no repaint, no question, no
    // box.
    EXPECT_TRUE(window.log.empty());
}

// Close and the window's close close the class through the same prompt (Open: see below).
enum class Closing { Close, Window };

struct CloseCase {
    Closing command;
    // Decides both whether the test modifies the session and which reply it queues, so "no answer"
    // also means that no question may be asked.
    std::optional<Answer> answer;  // none: nothing modified, so no question
};

std::string closeCaseName(const ::testing::TestParamInfo<CloseCase>& info) {
    // The enum values serve as indexes, so both arrays must keep the order in which the
    // enumerators are declared. A reordered enum would still compile and would give the cases
    // wrong names.
    const char* commands[] = {"Close", "Window"};
    const char* answers[] = {"Yes", "No", "Cancel"};
    std::string answer =
        info.param.answer ? answers[static_cast<int>(*info.param.answer)] : "Unmodified";
    // Gives names such as CloseYes or WindowUnmodified. googletest requires parameter names to be
    // unique and free of spaces and punctuation.
    return std::string(commands[static_cast<int>(info.param.command)]) + answer;
}

class ClosePromptTest : public TranslationSessionTest,
                        public ::testing::WithParamInterface<CloseCase> {
  protected:
    // Brings both commands to one result, whether the class was closed. close() is followed by a
    // look at opened(), while canClose() returns the answer itself and closes the class on the
    // way.
    bool runCommand() {
        switch (GetParam().command) {
            case Closing::Close:
                session.close();
                return !session.opened();
            case Closing::Window:
                return session.canClose();
        }
        return false;
    }
};

TEST_P(ClosePromptTest, ClosesAfterTheAnswer) {
    const CloseCase& c = GetParam();
    std::string path = writeClass("Menu.class", {"Play", "Quit"});
    openClass(path);
    // Without an answer the session is left unmodified and the queue empty, so a question asked by
    // mistake would show up in the log.
    if (c.answer) {
        session.storeTranslation(1, lineText("Выход"));
        window.answers.push_back(*c.answer);
    }

    bool closed = runCommand();

    std::vector<std::string> expected;
    if (c.answer)
        expected.push_back("ask Save: Save Russian Text?");
    // Cancel has to leave everything as it was: class, translation, modified flag and title, with
    // no side file written. The return keeps this case away from the expectations for a closed
    // class below.
    if (c.answer == Answer::Cancel) {
        EXPECT_FALSE(closed);
        EXPECT_EQ(window.log, expected) << "no file dialog after Cancel";
        EXPECT_TRUE(session.opened());
        EXPECT_TRUE(session.modified());
        EXPECT_NE(session.classFile(), nullptr);
        EXPECT_EQ(translations(), (std::vector<std::string>{"", "Выход"}));
        EXPECT_EQ(window.title, title(path));
        EXPECT_FALSE(fs::exists(dir / "Menu.rus"));
        return;
    }
    // After Yes, after No and for an unmodified class the window sees the same two calls; the
    // answers differ solely in the side file checked at the end.
    expected.insert(expected.end(), {"title Lexorin", "editing off"});
    EXPECT_TRUE(closed);
    EXPECT_EQ(window.log, expected);
    EXPECT_FALSE(session.opened());
    EXPECT_EQ(session.classFile(), nullptr);
    EXPECT_TRUE(session.items().empty());
    EXPECT_EQ(window.title, "Lexorin");
    EXPECT_FALSE(window.editing);
    if (c.answer == Answer::Yes) {
        // Yes wrote the side file before the lines were released. Reading it back into a fresh
        // list shows the typed text at position 1 and nothing at 0.
        EXPECT_EQ(sideTranslations(dir / "Menu.rus", 2), (std::vector<std::string>{"", "Выход"}));
    } else {
        EXPECT_FALSE(fs::exists(dir / "Menu.rus"));
    }
}

// Two commands, each unmodified and with three answers, give eight cases.
std::vector<CloseCase> allCloseCases() {
    std::vector<CloseCase> cases;
    for (Closing command : {Closing::Close, Closing::Window}) {
        cases.push_back({command, std::nullopt});
        for (Answer answer : {Answer::Yes, Answer::No, Answer::Cancel}) {
            cases.push_back({command, answer});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AllCommands, ClosePromptTest, ::testing::ValuesIn(allCloseCases()),
                         closeCaseName);

// Open asks about unsaved translations first, as closing does, but closes the class only once
// another file was chosen: cancelling the open dialog keeps the class as it was.
TEST_F(TranslationSessionTest, OpenClosesTheClassOnlyForAChosenFile) {
    struct Case {
        const char* name;
        std::optional<Answer> answer;  // none: nothing modified, so no question
        bool chooseOther;              // false: the open dialog is cancelled
    };
    const Case cases[] = {
        {"unmodified, dialog cancelled", std::nullopt, false},
        {"Yes, dialog cancelled", Answer::Yes, false},
        {"No, dialog cancelled", Answer::No, false},
        {"Cancel", Answer::Cancel, false},
        {"unmodified, other class", std::nullopt, true},
        {"Yes, other class", Answer::Yes, true},
        {"No, other class", Answer::No, true},
    };
    const std::string path = writeClass("Menu.class", {"Play", "Quit"});
    const std::string other = writeClass("Other.class", {"Start"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A "Yes" case leaves a side file behind. If it stayed, the next open would read the
        // translation from it, storing the same text would change nothing, and the question would
        // not be asked.
        fs::remove(dir / "Menu.rus");
        openClass(path);
        if (c.answer) {
            session.storeTranslation(1, lineText("Выход"));
            window.answers.push_back(*c.answer);
        }
        // For the "Cancel" case this entry is not consumed, since the dialog is not reached. The
        // cleanup at the end of the loop removes it.
        window.openPaths.push_back(c.chooseOther ? std::optional(other) : std::nullopt);

        session.open();

        std::vector<std::string> expected;
        if (c.answer)
            expected.push_back("ask Save: Save Russian Text?");
        // The question comes before the dialog, and Cancel ends the command there.
        if (c.answer != Answer::Cancel)
            expected.push_back("open dialog");
        if (c.chooseOther) {
            // The old class is closed after the dialog has returned a path, then the new one is
            // announced in the same order as a first open.
            expected.insert(expected.end(), {"title Lexorin", "editing off", "editing on",
                                             "title " + title(other), "repaint"});
            EXPECT_EQ(session.fileName(), other);
            EXPECT_EQ(lineTexts(), std::vector<std::string>{"Start"});
            EXPECT_FALSE(session.modified());
        } else {
            EXPECT_EQ(session.fileName(), path);
            EXPECT_EQ(window.title, title(path));
            EXPECT_TRUE(window.editing);
            EXPECT_EQ(translations(), (std::vector<std::string>{"", c.answer ? "Выход" : ""}));
            // This holds for Yes too: the side file has been written by then, yet with the dialog
            // cancelled the session still counts as modified.
            EXPECT_EQ(session.modified(), c.answer.has_value()) << "kept as it was";
        }
        EXPECT_EQ(window.log, expected);
        EXPECT_TRUE(session.opened());
        EXPECT_EQ(fs::exists(dir / "Menu.rus"), c.answer == Answer::Yes);
        if (c.answer == Answer::Yes) {
            EXPECT_EQ(sideTranslations(dir / "Menu.rus", 2),
                      (std::vector<std::string>{"", "Выход"}));
        }

        // Some cases end modified and others do not. The queued No serves the former, and clearing
        // both queues keeps an unused reply from reaching the next case.
        window.answers.assign({Answer::No});
        session.close();
        window.answers.clear();
        window.openPaths.clear();
    }
}

TEST_F(TranslationSessionTest, TranslatedCountFollowsEveryChange) {
    std::string path = writeClass("Menu.class", {"Play", "Quit", "Help", "About"});
    // Three entries for four lines, the middle one empty: two lines count as translated, and
    // "About" has no entry at all.
    test::writeFile(dir / "Menu.rus", sideFileText({"Играть", "", "Помощь"}));
    EXPECT_EQ(session.translatedCount(), 0u);
    openClass(path);
    EXPECT_EQ(session.translatedCount(), 2u) << "read from the side file";

    session.storeTranslation(1, lineText("Выход"));
    EXPECT_EQ(session.translatedCount(), 3u);
    session.storeTranslation(1, lineText("Выйти"));
    EXPECT_EQ(session.translatedCount(), 3u) << "a changed translation";
    session.storeTranslation(2, "");
    EXPECT_EQ(session.translatedCount(), 2u) << "an emptied translation";
    session.storeTranslation(2, "");
    // Neither emptying an empty line nor writing past the end may lower or raise the count.
    session.storeTranslation(9, "beyond the list");
    EXPECT_EQ(session.translatedCount(), 2u);

    // A save keeps every translation and its count, the one too long for the class too.
    session.storeTranslation(3, std::string(kMaxUtf8Bytes + 1, 'a'));
    session.save();
    EXPECT_EQ(session.translatedCount(), 3u);

    window.answers.assign({Answer::No});
    session.close();
    EXPECT_EQ(session.translatedCount(), 0u);

    // An open that fails after the old class was closed counts nothing either.
    openClass(path);
    // The class reopened just before has translations from its side file. The failed open has to
    // reset that count along with the lines, or the old number would stay on show.
    test::writeFile(dir / "Broken.class", std::string("broken"));
    window.openPaths.push_back(pathOf("Broken.class"));
    session.open();
    EXPECT_EQ(session.translatedCount(), 0u);
}

TEST_F(TranslationSessionTest, AppliesATranslationToIdenticalUntranslatedTexts) {
    // Lines 0, 2 and 5 name one entry, line 3 another entry with the same bytes; lines 6 and 7
    // differ only in characters Windows-1251 lacks.
    test::ClassBuilder builder;
    builder.thisClass = static_cast<uint16_t>(builder.classRef("Game"));
    builder.string("Menu");
    builder.string("Back");
    builder.string("Menu");
    builder.stringAt(builder.newUtf8("Menu"));
    builder.string("menu");
    builder.string("Menu");
    builder.string("Menu\xE2\x98\x85");  // U+2605
    builder.string("Menu\xE2\x98\x86");  // U+2606
    test::writeFile(dir / "Menu.class", builder.build());
    test::writeFile(dir / "Menu.rus", sideFileText({"", "", "", "", "", "Меню старое"}));
    openClass(pathOf("Menu.class"));
    ASSERT_EQ(lineTexts(), (std::vector<std::string>{"Menu", "Back", "Menu", "Menu", "menu", "Menu",
                                                     "Menu★", "Menu☆"}));

    // Nothing to give from an untranslated line or one outside the list.
    EXPECT_EQ(session.applyToIdenticalTexts(0), 0u);
    // Eight lines take positions 0 to 7, so 8 is the first one outside.
    EXPECT_EQ(session.applyToIdenticalTexts(8), 0u);
    EXPECT_FALSE(session.modified());
    EXPECT_TRUE(window.log.empty());

    session.storeTranslation(0, lineText("Меню"));
    // Saving clears the flag, so that the modified state checked below can come only from applying
    // to the identical texts.
    session.saveRussianText();
    ASSERT_FALSE(session.modified());
    EXPECT_EQ(session.applyToIdenticalTexts(0), 2u);
    EXPECT_EQ(translations(),
              (std::vector<std::string>{"Меню", "", "Меню", "Меню", "", "Меню старое", "", ""}));
    EXPECT_TRUE(session.modified());
    EXPECT_EQ(session.translatedCount(), 4u);
    // One repaint for the whole command, however many lines it fills; the calls that filled
    // nothing left the log empty.
    EXPECT_EQ(window.log, std::vector<std::string>{"repaint"});

    // The same display text is not the same text.
    session.storeTranslation(6, lineText("Меню*"));
    EXPECT_EQ(session.applyToIdenticalTexts(6), 0u);
    EXPECT_EQ(translations()[7], "");
    EXPECT_EQ(session.applyToIdenticalTexts(0), 0u) << "every identical text is translated";

    // The side file keeps what was given, under each line's own position.
    session.saveRussianText();
    EXPECT_EQ(
        sideTranslations(dir / "Menu.rus", 8),
        (std::vector<std::string>{"Меню", "", "Меню", "Меню", "", "Меню старое", "Меню*", ""}));
}

TEST_F(TranslationSessionTest, OriginalTextKeepsWhatTheCodePageLacks) {
    // The bytes C0 80 are how a class file writes a zero character. The literal is split in two
    // because a following "b" would otherwise be read as another digit of the hexadecimal escape.
    openClass(writeClass("Menu.class", {"Menu \xE2\x98\x85", "Играть",
                                        "a\xC0\x80"
                                        "b"}));
    EXPECT_EQ(session.originalText(0), u"Menu \u2605");
    EXPECT_EQ(session.originalText(1), u"Играть");
    // The length is given explicitly, since a string built from the literal alone would end at the
    // zero character.
    EXPECT_EQ(session.originalText(2), std::u16string(u"a\0b", 3)) << "a zero character stays";
    // Position 3 is past the last line and gives an empty text.
    EXPECT_EQ(session.originalText(3), u"");

    // After a save the line still shows its original, which the class on disk no longer holds.
    session.storeTranslation(0, lineText("Меню"));
    // This save writes the translation into the class on disk. The expectation after it shows that
    // originalText() answers from what the session keeps, not from the file.
    session.save();
    EXPECT_EQ(session.originalText(0), u"Menu \u2605");
}

TEST_F(TranslationSessionTest, MeasuresATranslationAgainstTheClassText) {
    // U+263A lacks in Windows-1251: one "?" for the window, three bytes in the class.
    openClass(writeClass("Menu.class", {"Play", "Smile \u263A", "Line\r\nbreak", "Quit"}));
    struct Case {
        size_t position;
        std::string translation;  // UTF-8
        // Characters and bytes are measured separately: characters decide whether a translation is
        // much longer than its original, bytes whether it fits into a class. A Cyrillic letter is
        // one character and two bytes.
        size_t originalChars, translationChars, originalBytes, translationBytes;
        bool muchLonger, tooLongForClass;
    };
    // For "Play", 4 characters, the bound is 6: "Играть" with 6 is still accepted and "Играть!"
    // with 7 is not. In the third text 5 letters, a break and 6 letters make 12 characters, and 22
    // bytes of letters plus the CR LF that the original uses make 24 bytes.
    const Case cases[] = {
        {0, "", 4, 0, 4, 0, false, false},
        {0, "Играть", 4, 6, 4, 12, false, false},  // exactly half again as long
        {0, "Играть!", 4, 7, 4, 13, true, false},
        {2, "Линия\r\nразрыв", 10, 12, 11, 24, false, false},  // CR LF: one character
        {3, "\u00A0", 4, 1, 4, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.translation);
        const TranslationLength length =
            session.measureTranslation(c.position, lineText(c.translation));
        EXPECT_EQ(length.originalChars, c.originalChars);
        EXPECT_EQ(length.translationChars, c.translationChars);
        EXPECT_EQ(length.originalBytes, c.originalBytes);
        EXPECT_EQ(length.translationBytes, c.translationBytes);
        EXPECT_EQ(length.muchLonger(), c.muchLonger);
        EXPECT_EQ(length.tooLongForClass(), c.tooLongForClass);
    }
    // Six ASCII characters and the three bytes of U+263A give 9 bytes but 7 characters.
    EXPECT_EQ(session.measureTranslation(1, "").originalBytes, 9u);
    EXPECT_EQ(session.measureTranslation(1, "").originalChars, 7u);

    // The limit is odd, so half of it in two-byte letters ends one byte below it. One letter more
    // is one byte above, which makes these two calls the nearest Cyrillic lengths on either side
    // of the limit.
    const TranslationLength longest = session.measureTranslation(0, cyrillic(kMaxUtf8Bytes / 2));
    EXPECT_EQ(longest.translationBytes, kMaxUtf8Bytes - 1);
    EXPECT_FALSE(longest.tooLongForClass());
    EXPECT_TRUE(session.measureTranslation(0, cyrillic(kMaxUtf8Bytes / 2 + 1)).tooLongForClass());
}

TEST_F(TranslationSessionTest, UnwritableSideFileKeepsTheClassOpen) {
    enum class Command { Open, Close, Window, SaveRussianText };
    const Command commands[] = {Command::Open, Command::Close, Command::Window,
                                Command::SaveRussianText};
    std::string path = writeClass("Menu.class", {"Play", "Quit"});
    std::string stored = sideFileText({"Играть", "Выйти"});
    test::writeFile(dir / "Menu.rus", stored);
    // Without write permission the side file can still be read when the class opens, but not
    // saved.
    fs::permissions(dir / "Menu.rus", fs::perms::owner_read | fs::perms::group_read);
    std::string expectedError = "Unable to write to " + (dir / "Menu.rus").string();
    for (Command command : commands) {
        SCOPED_TRACE(static_cast<int>(command));
        openClass(path);
        session.storeTranslation(1, lineText("Выход"));
        window.answers.push_back(Answer::Yes);
        // Serves two ends: openClass() has used up its own path, and this one would let Open go on
        // to its dialog if the failed save did not stop it. The log is searched for that dialog
        // below.
        window.openPaths.push_back(path);

        // Unlike a failed write of the class, which ends in a message, a failed side file leaves
        // each command as an exception. Whoever calls these commands has to catch it, canClose()
        // included.
        try {
            switch (command) {
                case Command::Open:
                    session.open();
                    break;
                case Command::Close:
                    session.close();
                    break;
                case Command::Window:
                    session.canClose();
                    break;
                case Command::SaveRussianText:
                    session.saveRussianText();
                    break;
            }
            // Reached if the command returned normally; without it a save that failed silently
            // would slip through.
            ADD_FAILURE() << "no error raised";
        } catch (const Error& error) {
            EXPECT_EQ(error.what(), expectedError);
        }

        // The failure came before anything was closed, so the typed text is still in the session
        // and can be saved once the file is writable.
        EXPECT_TRUE(session.opened());
        EXPECT_TRUE(session.modified());
        EXPECT_NE(session.classFile(), nullptr);
        EXPECT_EQ(translations(), (std::vector<std::string>{"Играть", "Выход"}));
        EXPECT_EQ(window.title, title(path));
        for (const std::string& call : window.log) {
            EXPECT_NE(call, "open dialog");
            EXPECT_NE(call, "title Lexorin");
        }
        // The earlier contents are intact: a failed save neither empties nor shortens the file.
        EXPECT_EQ(test::readText(dir / "Menu.rus"), stored);
        // Drops the path no command consumed and any unused Yes, then closes with No, as another
        // Yes would run into the same unwritable file.
        window.openPaths.clear();
        window.answers.assign({Answer::No});
        session.close();
    }
}

TEST_F(TranslationSessionTest, SaveWritesTheClassAndKeepsTheOriginalsAndTranslations) {
    std::string path = writeClass("Menu.class", {"Play", "Quit", "Help"});
    // A mode other than the usual default, so that the check after the save can tell a kept mode
    // from that of a newly created file.
    fs::permissions(dir / "Menu.class",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    openClass(path);
    session.storeTranslation(0, lineText("Играть"));
    session.storeTranslation(2, lineText("Помощь\r\n"));

    session.save();

    // A successful save shows no box and leaves the title alone. The repaint is its one logged
    // call, while the status text is recorded in a list of its own.
    EXPECT_EQ(window.log, std::vector<std::string>{"repaint"});
    EXPECT_FALSE(session.modified());
    // The lines go on showing the English although the class on disk now holds the translations.
    // This is what lets a line be corrected or emptied later.
    EXPECT_EQ(lineTexts(), (std::vector<std::string>{"Play", "Quit", "Help"}));
    // The session keeps the CR LF as typed; the conversion to LF touches just what is written into
    // the class.
    EXPECT_EQ(translations(), (std::vector<std::string>{"Играть", "", "Помощь\r\n"}));
    EXPECT_EQ(session.translatedCount(), 2u);
    // The typed CR LF goes in as the LF Java texts break their lines with.
    EXPECT_EQ(test::readFile(path), classWith({"Играть", "Quit", "Помощь\n"}));
    EXPECT_EQ(modeOf(path), 0640u);
    EXPECT_EQ(window.title, title(path));
    EXPECT_EQ(window.statuses, std::vector<std::string>{"Saved Menu.class: 2 translations, 1 fails checks (F8)"});
    // The side file holds the translations and remembers what the class no longer holds.
    const std::string side = "[data]\r\n0=" + ansi("Играть") + "\r\n0.o=\"Play\"\r\n0.w=\"" +
                             ansi("Играть") + "\"\r\n1=\r\n2=" + ansi("Помощь") +
                             "~\xB9\r\n2.o=\"Help\"\r\n2.w=\"" + ansi("Помощь") + "\\n\"\r\n";
    EXPECT_EQ(test::readText(dir / "Menu.rus"), side);

    // The same translations again: the same class and side file.
    window.log.clear();
    // A save starts from the originals, not from the result of the last save, so repeating it
    // gives the same bytes.
    session.save();
    EXPECT_EQ(window.log, std::vector<std::string>{"repaint"});
    EXPECT_EQ(test::readFile(path), classWith({"Играть", "Quit", "Помощь\n"}));
    EXPECT_EQ(test::readText(dir / "Menu.rus"), side);

    // An emptied translation puts the original back, and the side file forgets it.
    session.storeTranslation(0, "");
    session.storeTranslation(1, lineText("Выход"));
    session.save();
    // "Play" is back although the file on disk had lost it: the original came from what the
    // session kept.
    EXPECT_EQ(test::readFile(path), classWith({"Play", "Выход", "Помощь\n"}));
    EXPECT_EQ(test::readText(dir / "Menu.rus"),
              "[data]\r\n0=\r\n1=" + ansi("Выход") + "\r\n2=" + ansi("Помощь") +
                  "~\xB9\r\n2.o=\"Help\"\r\n2.w=\"" + ansi("Помощь") +
                  "\\n\"\r\n1.o=\"Quit\"\r\n1.w=\"" + ansi("Выход") + "\"\r\n");
}

TEST_F(TranslationSessionTest, SaveAsMovesTheSessionToTheNewPath) {
    std::string oldPath = writeClass("Menu.class", {"Play", "Quit"});
    std::string oldSide = sideFileText({"Играть", ""});
    test::writeFile(dir / "Menu.rus", oldSide);
    Bytes original = test::readFile(oldPath);
    openClass(oldPath);
    std::string newPath = pathOf("MenuRu.class");

    // A cancelled dialog first: the session must keep its path and translations and write nothing.
    window.savePaths.push_back(std::nullopt);
    session.saveAs();
    EXPECT_EQ(window.log, std::vector<std::string>{"save dialog"});
    EXPECT_EQ(session.fileName(), oldPath);
    EXPECT_EQ(translations(), (std::vector<std::string>{"Играть", ""}));

    window.log.clear();
    window.savePaths.push_back(newPath);
    session.saveAs();
    // The title changes after the write and before the repaint, so the lines are drawn under the
    // new name.
    EXPECT_EQ(window.log,
              (std::vector<std::string>{"save dialog", "title " + title(newPath), "repaint"}));
    EXPECT_EQ(session.fileName(), newPath);
    EXPECT_FALSE(session.modified());
    EXPECT_EQ(test::readFile(newPath), classWith({"Играть", "Quit"}));
    // Save As writes the translation from the session's lines into the new file; the class it was
    // opened from keeps its bytes.
    EXPECT_EQ(test::readFile(oldPath), original);

    session.storeTranslation(1, lineText("Выход"));
    session.save();
    // A plain save now goes to the new path, which shows that the session moved there and did not
    // just write a copy.
    EXPECT_EQ(test::readFile(newPath), classWith({"Играть", "Выход"}));
    EXPECT_EQ(test::readFile(oldPath), original);

    // The new name's side file remembers what its class holds; the old one stays as it was.
    session.storeTranslation(1, lineText("Выйти"));
    session.saveRussianText();
    EXPECT_EQ(test::readText(dir / "MenuRu.rus"),
              "[data]\r\n0=" + ansi("Играть") + "\r\n0.o=\"Play\"\r\n0.w=\"" + ansi("Играть") +
                  "\"\r\n1=" + ansi("Выйти") + "\r\n1.o=\"Quit\"\r\n1.w=\"" + ansi("Выход") +
                  "\"\r\n");
    EXPECT_EQ(test::readText(dir / "Menu.rus"), oldSide);
}

TEST_F(TranslationSessionTest, UnwritableTargetAppliesNothing) {
    enum class Command { Save, SaveAs };
    struct Case {
        const char* name;
        Command command;
        std::string target;  // "" for the opened class itself
    };
    const Case cases[] = {
        {"Save over a read-only class", Command::Save, ""},
        {"Save As into a read-only folder", Command::SaveAs, "locked/Menu.class"},
        {"Save As over a read-only class", Command::SaveAs, "Menu.class"},
    };
    fs::create_directory(dir / "locked");
    // The folder can be entered and listed, but no file can be created in it.
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = writeClass("Menu.class", {"Play", "Quit"});
        // Read-only for its owner. A save that replaced the file by a new one, which needs rights
        // on the folder alone, has to respect this all the same.
        fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
        Bytes original = test::readFile(path);
        messages.messages.clear();
        openClass(path);
        session.storeTranslation(0, lineText("Играть"));
        if (c.command == Command::Save) {
            session.save();
        } else {
            window.savePaths.push_back(pathOf(c.target));
            session.saveAs();
        }

        // The refusal arrives through the message service in the model's wording, and the session
        // adds no box of its own. A write that starts and then fails is reported by a box instead,
        // as FailedWriteKeepsTheTranslations shows.
        EXPECT_EQ(messages.messages,
                  std::vector<Message>{test::modelMessage("No output stream was provided.")});
        EXPECT_TRUE(window.boxes.empty());
        // No title call means the session did not move to the new name, which matters for the two
        // Save As cases.
        for (const std::string& call : window.log)
            EXPECT_EQ(call.rfind("title", 0), call.npos);
        EXPECT_EQ(session.fileName(), path);
        EXPECT_TRUE(session.modified());
        EXPECT_EQ(lineTexts(), (std::vector<std::string>{"Play", "Quit"}));
        EXPECT_EQ(translations(), (std::vector<std::string>{"Играть", ""}));
        // Reads the texts straight from the model. The session's lines show originals whatever
        // happens, so they could not reveal a translation left behind in the class.
        StringList model;
        collectStrings(*session.classFile(), model);
        EXPECT_EQ(model.text(0), "Play") << "the model got a translation";
        EXPECT_EQ(test::readFile(path), original);
        EXPECT_TRUE(fs::is_empty(dir / "locked"));

        window.answers.assign({Answer::No});
        session.close();
        // The file is read-only, so the next round could not write over it. Removing it needs
        // rights on the folder only.
        fs::remove(path);
    }
}

TEST_F(TranslationSessionTest, TooLongTranslationIsNotApplied) {
    std::string path = writeClass("Menu.class", {"Play", "Quit", "Help"});
    openClass(path);
    // One letter more than fits, which is kMaxUtf8Bytes + 1 bytes.
    const std::string tooLong = cyrillic(kMaxUtf8Bytes / 2 + 1);
    session.storeTranslation(0, tooLong);
    session.storeTranslation(1, lineText("Выход"));
    session.storeTranslation(2, tooLong);

    session.save();

    // Positions 0 and 2 appear as 1 and 3, as the user counts lines. One box names them together
    // instead of one box per line.
    EXPECT_EQ(window.boxes, (std::vector<Message>{{"These translations are too long for a class "
                                                   "file and were not saved, lines: 1, 3. "
                                                   "Shorten them and save again.",
                                                   "Error", MessageIcon::Error}}));
    EXPECT_FALSE(session.modified()) << "the side file holds them all";
    EXPECT_EQ(lineTexts(), (std::vector<std::string>{"Play", "Quit", "Help"}));
    // A refused text stays in its line in full, so it can be shortened instead of typed again.
    EXPECT_EQ(session.items().record(0).translation, tooLong);
    EXPECT_EQ(session.items().record(2).translation, tooLong);
    // A refused line does not hold up the others: "Выход" is written, and the two refused lines
    // keep their originals in the class.
    EXPECT_EQ(test::readFile(path), classWith({"Play", "Выход", "Help"}));
    EXPECT_EQ(window.statuses,
              std::vector<std::string>{"Saved Menu.class: 1 translation, 2 refused, 2 fail checks (F8)"});
}

// With the window's setting on, Save writes nothing while a translation would break the game,
// names the first such line and selects it; a hint of another check does not stop it.
TEST_F(TranslationSessionTest, RefusingBrokenSavesNamesTheFirstBrokenLine) {
    const std::string path = writeClass("Menu.class", {"Play", "Score: %d", "Quit"});
    openClass(path);
    session.setRefusesBrokenSaves(true);
    session.storeTranslation(0, lineText("Играть!"));  // punctuation only: no reason to refuse
    session.storeTranslation(1, lineText("Очки"));
    session.save();
    // Fatal, because the next line reads the first box.
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].text, "Not saved: line 2 (Menu.class) fails placeholders: %d missing");
    EXPECT_EQ(window.selected, 1u);
    EXPECT_EQ(test::readFile(path), classWith({"Play", "Score: %d", "Quit"}));
    EXPECT_TRUE(session.modified());

    session.storeTranslation(1, lineText("Очки: %d"));
    session.save();
    // Still the one box from before: with the placeholder back, the save went through without a
    // message.
    EXPECT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(test::readFile(path), classWith({"Играть!", "Очки: %d", "Quit"}));
}

TEST_F(TranslationSessionTest, RefusedLinesAreListedUpToALimit) {
    // Twenty-five lines, each refused, are more than the message will name.
    std::vector<std::string> texts(25, "Play");
    openClass(writeClass("Menu.class", texts));
    for (size_t i = 0; i < texts.size(); ++i) {
        session.storeTranslation(i, std::string(kMaxUtf8Bytes + 1, 'a'));
    }

    session.save();

    ASSERT_EQ(window.boxes.size(), 1u);
    // Twenty numbers are listed and the other 25 - 20 = 5 are given as a count, which keeps the
    // box readable for a large class.
    EXPECT_NE(window.boxes[0].text.find("lines: 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, "
                                        "15, 16, 17, 18, 19, 20 and 5 more."),
              std::string::npos)
        << window.boxes[0].text;
}

// Takes every byte and then fails, as a full disk does.
class FailingFile final : public OutputFile {
  public:
    // Writing reports nothing; the failure shows in the result of commit() alone. A session that
    // did not look at that result would take the save for done.
    void write(const uint8_t*, size_t) override {}
    bool commit() override { return false; }
};

TEST_F(TranslationSessionTest, FailedWriteKeepsTheTranslations) {
    // A second session on the fixture's window, with this factory in place of the default one. The
    // fixture's own session stays closed throughout the test.
    TranslationSession failing(window, [](const fs::path&) {
        return std::unique_ptr<OutputFile>(std::make_unique<FailingFile>());
    });
    std::string path = writeClass("Menu.class", {"Play", "Quit"});
    Bytes original = test::readFile(path);
    window.openPaths.push_back(path);
    failing.open();
    failing.storeTranslation(0, lineText("Играть"));
    std::string newPath = pathOf("MenuRu.class");
    window.savePaths.push_back(newPath);
    window.log.clear();

    failing.save();
    failing.saveAs();

    // Neither command logs a repaint or a title: after a failed commit nothing that follows a
    // successful save may happen. Each box names the path that was being written, not the one that
    // is open.
    EXPECT_EQ(window.log,
              (std::vector<std::string>{"box Error: Unable to write to " + path, "save dialog",
                                        "box Error: Unable to write to " + newPath}));
    EXPECT_EQ(failing.fileName(), path);
    EXPECT_TRUE(failing.modified());
    EXPECT_EQ(failing.items().text(0), "Play");
    EXPECT_EQ(failing.items().record(0).translation, lineText("Играть"));
    EXPECT_EQ(test::readFile(path), original);
    // The target of the failed Save As must not exist afterwards, not even as an empty file.
    EXPECT_FALSE(fs::exists(newPath));
    // Writing the model out again gives the original bytes. The translations needed for the save
    // must therefore not remain in it once the write has failed.
    EXPECT_EQ(test::writeClass(*failing.classFile()), original)
        << "the model holds the translation";
}

TEST_F(TranslationSessionTest, SaveRussianTextAfterCloseClearsModified) {
    openClass(writeClass("Menu.class", {"Play"}));
    session.storeTranslation(0, lineText("Играть"));
    // No closes the class without writing the side file, so the typed text is gone while the flag
    // stays set.
    window.answers.push_back(Answer::No);
    session.close();
    ASSERT_TRUE(session.modified()) << "a close leaves the flag";

    window.log.clear();
    // With nothing open the call has no file to write and still clears the flag, without asking or
    // reporting anything.
    session.saveRussianText();

    EXPECT_FALSE(session.modified());
    EXPECT_TRUE(window.log.empty());
    EXPECT_FALSE(fs::exists(dir / "Menu.rus"));
}

// A FIFO never makes the session wait: as a class it cannot be opened, as a side file it reads
// as missing and cannot be written over.
TEST_F(TranslationSessionTest, FifoIsAFileThatCannotBeOpened) {
    const fs::path fifoClass = dir / "Fifo.class";
    // Opening a FIFO for reading normally blocks until another process opens it for writing. No
    // process does so here, so a plain open would hang.
    test::makeFifo(fifoClass);
    window.openPaths.push_back(fifoClass.string());
    // The open runs under a guard that fails if the session waits on the FIFO.
    test::expectNoWaitOn(fifoClass, [this] { session.open(); });
    EXPECT_FALSE(session.opened());
    EXPECT_EQ(messages.messages,
              std::vector<Message>{test::modelMessage("No input stream was provided.")});
    EXPECT_EQ(window.boxes.at(0).text, "Error while open file");

    std::string path = writeClass("Menu.class", {"Play"});
    const fs::path fifoSide = dir / "Menu.rus";
    test::makeFifo(fifoSide);
    window.openPaths.push_back(path);
    test::expectNoWaitOn(fifoSide, [this] { session.open(); });
    ASSERT_TRUE(session.opened());
    // The class opens as if it had no side file: one line, without a translation and without an
    // error.
    EXPECT_EQ(translations(), std::vector<std::string>{""});
    session.storeTranslation(0, lineText("Играть"));
    // The write side needs the same guard, since opening a FIFO for writing waits for a reader.
    test::expectNoWaitOn(fifoSide, [this, &fifoSide] {
        try {
            session.saveRussianText();
            ADD_FAILURE() << "no error raised";
        } catch (const Error& error) {
            EXPECT_EQ(error.what(), "Unable to write to " + fifoSide.string());
        }
    });
    EXPECT_TRUE(session.modified());
    // The FIFO was not swapped for a regular file. A save that writes elsewhere and renames over
    // the target could do just that.
    EXPECT_EQ(fs::status(fifoSide).type(), fs::file_type::fifo);
}

// Names of the longest length a folder entry may have: a class of 255 bytes, and a side file of
// 255 bytes (its class is two bytes shorter).
TEST_F(TranslationSessionTest, SavesFilesWithTheLongestNames) {
    // 249 letters and ".class" make 255 bytes. For the second name 251 letters and ".c" make 253,
    // while its side file, ending in ".rus", reaches 255. A temporary name formed by adding to
    // either of these would be too long to create.
    const std::string longClass = std::string(249, 'a') + ".class";
    const std::string shortClass = std::string(251, 'b') + ".c";
    const std::string sideOfShortClass = std::string(251, 'b') + ".rus";
    ASSERT_EQ(longClass.size(), 255u);
    ASSERT_EQ(sideOfShortClass.size(), 255u);
    for (const std::string& name : {longClass, shortClass}) {
        SCOPED_TRACE(name.size());
        std::string path = writeClass(name, {"Play"});
        openClass(path);
        session.storeTranslation(0, lineText("Играть"));
        // The side file is saved first, on its own, and then the class, so both names are put to
        // the test.
        session.saveRussianText();
        session.save();
        EXPECT_TRUE(window.boxes.empty());
        EXPECT_FALSE(session.modified());
        EXPECT_EQ(test::readFile(path), classWith({"Играть"}));
    }
    EXPECT_EQ(sideTranslations(dir / sideOfShortClass, 1), std::vector<std::string>{"Играть"});
    // Two classes and their two side files make four entries; a temporary file left behind would
    // be a fifth.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 4);
}

// A Java runtime judges the translated class: it must run and print the translation.
TEST_F(TranslationSessionTest, JavaRunsTheTranslatedClass) {
    using test::findProgram, test::quoted, test::runCommand;
    fs::path javac = findProgram("javac");
    fs::path java = findProgram("java");
    // Skipped, not failed, where no Java tools are installed; the rest of the suite does not
    // depend on them.
    if (javac.empty() || java.empty()) {
        GTEST_SKIP() << "no Java runtime and compiler (javac, java) on the PATH or in JAVA_HOME; "
                        "install openjdk-17-jdk-headless to run this test";
    }
    fs::path source = fs::path(LEXORIN_TEST_DATA) / "java" / "Hello.java";
    ASSERT_TRUE(runCommand(quoted(javac) + " -d " + quoted(dir.path()) + " " + quoted(source)))
        << "javac failed on " << source;
    std::string path = pathOf("Hello.class");
    std::string run = quoted(java) + " -cp " + quoted(dir.path()) + " Hello";
    // Establishes what the class prints before it is touched, so a difference after the save can
    // be put down to the translation.
    ASSERT_EQ(runCommand(run), "Hello, world!\nGoodbye.\n");

    openClass(path);
    std::vector<std::string> texts = lineTexts();
    // The position is searched for, since the order of the constants is up to javac.
    auto hello = std::find(texts.begin(), texts.end(), "Hello, world!");
    ASSERT_NE(hello, texts.end());
    session.storeTranslation(static_cast<size_t>(hello - texts.begin()), lineText("Привет, мир!"));
    session.save();

    EXPECT_TRUE(messages.messages.empty());
    // The second printed line is unchanged: translating one text leaves its neighbour alone.
    EXPECT_EQ(runCommand(run), "Привет, мир!\nGoodbye.\n");
}

TEST_F(TranslationSessionTest, ExportPoWritesTheTypedTranslationsAndShowsTheSummary) {
    std::string path = writeClass("Menu.class", {"Play", "Quit"});
    // One translation comes from the side file and the other is typed below, so the export has to
    // take both from the session and not from disk.
    test::writeFile(dir / "Menu.rus", sideFileText({"Играть"}));
    openClass(path);
    session.storeTranslation(1, lineText("Выход"));  // typed, not saved yet
    const std::string po = pathOf("ru.po");
    window.poPaths.push_back(po);

    session.exportPo();

    // The dialog is offered the class's own name with the extension .po; the file goes to the path
    // the dialog returns, here ru.po.
    EXPECT_EQ(window.log,
              (std::vector<std::string>{"po export dialog " + pathOf("Menu.po"),
                                        "po summary 2 messages exported, 0 left out, 0 marked "
                                        "fuzzy"}));
    EXPECT_EQ(window.poDetails, std::vector<std::string>{""});
    const std::string text = test::readText(po);
    // The context is the line's position counted from zero, and msgid is the original. Together
    // they let an import find the line again.
    EXPECT_NE(text.find("msgctxt \"0\"\nmsgid \"Play\"\nmsgstr \"Играть\"\n"), std::string::npos);
    EXPECT_NE(text.find("msgctxt \"1\"\nmsgid \"Quit\"\nmsgstr \"Выход\"\n"), std::string::npos);
    EXPECT_TRUE(session.modified());  // the side file still lacks the typed translation

    window.log.clear();
    // Cancelling ends the export after the dialog, with no summary.
    window.poPaths.push_back(std::nullopt);
    session.exportPo();
    EXPECT_EQ(window.log, std::vector<std::string>{"po export dialog " + pathOf("Menu.po")});

    // No file can be created in the folder any more. The export reports this by throwing, as a
    // failed side file does, and leaves no partial file.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    window.poPaths.push_back(pathOf("other.po"));
    EXPECT_THROW(session.exportPo(), Error);
    EXPECT_FALSE(fs::exists(pathOf("other.po")));
}

TEST_F(TranslationSessionTest, ImportPoStoresAsTypingWouldAndShowsTheSummary) {
    std::string path = writeClass("Menu.class", {"Play", "Quit", "Play"});
    test::writeFile(dir / "Menu.rus", sideFileText({"", "Выход"}));
    openClass(path);
    const std::string po = pathOf("ru.po");
    // Three kinds of message: one without a context, which reaches both "Play" lines, one whose
    // line already holds the same text, and one whose context names a line the class does not
    // have.
    test::writeFile(po, std::string("msgid \"Play\"\nmsgstr \"Играть\"\n\n"
                                    "msgctxt \"1\"\nmsgid \"Quit\"\nmsgstr \"Выход\"\n\n"
                                    "msgctxt \"9\"\nmsgid \"Gone\"\nmsgstr \"\xE2\x9C\x93\"\n"));

    window.poPaths.push_back(po);
    session.importPo();

    EXPECT_EQ(window.log,
              (std::vector<std::string>{"po import dialog " + pathOf("Menu.po"), "repaint",
                                        "po summary 2 imported, 1 unchanged, 1 not found, 0 "
                                        "fuzzy, 0 refused"}));
    EXPECT_EQ(translations(), (std::vector<std::string>{"Играть", "Выход", "Играть"}));
    EXPECT_EQ(session.translatedCount(), 3u);
    EXPECT_TRUE(session.modified());
    // The import changes the session alone; on disk the side file still has just the translation
    // it started with.
    EXPECT_EQ(sideTranslations(dir / "Menu.rus", 3),
              (std::vector<std::string>{"", "Выход", ""}));  // until Save Russian Text

    // Nothing new: not modified; an unreadable file changes nothing and is reported by throwing.
    session.saveRussianText();
    window.log.clear();
    window.poPaths.push_back(po);
    // Every line now holds what the file offers, so the import finds nothing to change and the
    // flag cleared by the save stays clear.
    session.importPo();
    EXPECT_FALSE(session.modified());
    window.poPaths.push_back(pathOf("missing.po"));
    EXPECT_THROW(session.importPo(), Error);
    EXPECT_EQ(translations(), (std::vector<std::string>{"Играть", "Выход", "Играть"}));
}

TEST_F(TranslationSessionTest, ImportPoTakesCharactersWindows1251Lacks) {
    openClass(writeClass("Menu.class", {"Play", "Quit"}));
    const std::string po = pathOf("ru.po");
    // U+2713 has no place in Windows-1251. The import must not refuse it for that reason, since
    // translations are held in UTF-8.
    test::writeFile(po, std::string("msgctxt \"1\"\nmsgid \"Quit\"\nmsgstr \"\xE2\x9C\x93\"\n"));
    window.poPaths.push_back(po);

    session.importPo();

    EXPECT_EQ(window.log.back(),
              "po summary 1 imported, 0 unchanged, 0 not found, 0 fuzzy, 0 refused");
    EXPECT_EQ(window.poDetails.back(), "");
    EXPECT_EQ(translations(), (std::vector<std::string>{"", "✓"}));
    EXPECT_TRUE(session.modified());
}

TEST_F(TranslationSessionTest, PoCommandsDoNothingWithoutAClass) {
    // No path is queued, and the empty log shows that neither command got as far as its dialog.
    session.exportPo();
    session.importPo();
    EXPECT_TRUE(window.log.empty());
}

/// Checks that `written` differs from `original` only in the constant pool: its count, entries
/// appended after the old ones, String entries pointed at appended entries, and the Utf8
/// entries at `inPlace`, each used by String entries alone. Returns the number appended.
int32_t expectOnlyPoolChanges(const Bytes& original, const Bytes& written,
                              const std::set<int32_t>& inPlace) {
    // Both byte arrays are loaded again, so the comparison runs over parsed entries and does not
    // depend on how the session changed them.
    std::unique_ptr<ClassFile> before = load(std::span<const uint8_t>(original));
    std::unique_ptr<ClassFile> after = load(std::span<const uint8_t>(written));
    if (!before || !after) {
        ADD_FAILURE() << "a class does not load";
        return 0;
    }
    const ConstantPool& old = before->pool();
    const ConstantPool& now = after->pool();
    int32_t appended = now.slotCount() - old.slotCount();
    EXPECT_GE(appended, 0);
    // The pool starts at byte 10: four bytes of magic number, two each for the minor and the major
    // version, and two for the pool's count. Each entry's size is added in the loop, so that in
    // the end both values point just behind their pool.
    size_t oldEnd = 10;
    size_t newEnd = 10;
    for (int32_t index = 0; index < now.slotCount(); ++index) {
        // Some slots hold no entry, such as slot 0 and the second slot of a long or double, so the
        // pointer may be null.
        const CpInfo* entry = now.entryAt(index);
        if (entry)
            newEnd += test::writeEntry(*entry).size();
        // Slots past the old count are the appended ones. They have no counterpart to compare with
        // and must be texts.
        if (index >= old.slotCount()) {
            EXPECT_TRUE(entry && entry->tag() == kTagUtf8) << index;
            continue;
        }
        const CpInfo* was = old.entryAt(index);
        if (was)
            oldEnd += test::writeEntry(*was).size();
        if (!was || !entry) {
            // Reached when at least one pointer is null, so the comparison passes only if the slot
            // is empty in both classes.
            EXPECT_EQ(was, entry) << index;
            continue;
        }
        if (test::writeEntry(*was) == test::writeEntry(*entry))
            continue;
        if (entry->tag() == kTagString) {
            // A changed String entry must point at an appended text. Pointing at another old entry
            // would tie it to a text or name used elsewhere.
            EXPECT_GE(static_cast<const StringCpInfo*>(entry)->string_index(), old.slotCount())
                << "String entry " << index << " names another old entry";
        } else {
            // The other change allowed is to a text listed in `inPlace`; a changed entry of any
            // other kind means that something was renamed.
            EXPECT_TRUE(entry->tag() == kTagUtf8 && inPlace.count(index))
                << "entry " << index << " changed";
        }
    }
    // Judged on the original class: a text may be changed in place only if String entries alone
    // use it there.
    Utf8Uses uses(*before);
    for (int32_t index : inPlace)
        EXPECT_TRUE(uses.onlyStrings(index)) << "entry " << index << " is a name, changed";
    // Fields, methods and attributes refer to the pool by index. As old entries keep their slots,
    // everything behind the pool has to be the same byte for byte.
    EXPECT_EQ(Bytes(original.begin() + static_cast<ptrdiff_t>(oldEnd), original.end()),
              Bytes(written.begin() + static_cast<ptrdiff_t>(newEnd), written.end()))
        << "the class after its pool differs";
    return appended;
}

// Texts equal to names javac gave the class: translating them must rename nothing, so the class
// still links and runs (through the session and through lexorin-cli apply, for an old and the
// current class-file version), and the names stay as javap shows them.
TEST_F(TranslationSessionTest, TranslatingTextsThatAreAlsoNamesRenamesNothing) {
    using test::findProgram, test::quoted, test::runCommand;
    fs::path javac = findProgram("javac");
    fs::path java = findProgram("java");
    fs::path javap = findProgram("javap");
    if (javac.empty() || java.empty() || javap.empty()) {
        GTEST_SKIP() << "no Java tools (javac, java, javap) on the PATH or in JAVA_HOME; "
                        "install openjdk-17-jdk-headless to run this test";
    }
    fs::path source = fs::path(LEXORIN_TEST_DATA) / "java" / "Shared.java";
    const std::vector<std::pair<std::string, std::string>> translations = {
        {"run", "бег"},  {"main", "главный"},    {"title", "заглавие"}, {"Shared", "Общий"},
        {"Code", "Код"}, {"Caption", "Подпись"}, {"Hello", "Привет"},
    };
    // The last two printed lines are the same in both expected outputs; they show that texts
    // outside the list of translations stay as they were.
    const std::string untranslatedRun =
        "run\nmain\ntitle\nShared\nCode\nCaption\nHello\nuntitled\nCaption\n";
    const std::string translatedRun =
        "бег\nглавный\nзаглавие\nОбщий\nКод\nПодпись\nПривет\nuntitled\nCaption\n";

    for (const char* release : {"8", "17"}) {
        SCOPED_TRACE(std::string("--release ") + release);
        // The class is compiled once per release and copied, so that the session and the
        // command-line program start from the same bytes and the compiled folder remains as the
        // reference.
        fs::path compiled = dir / (std::string("javac") + release);
        fs::path viaSession = dir / (std::string("session") + release);
        fs::path viaCli = dir / (std::string("cli") + release);
        ASSERT_TRUE(runCommand(quoted(javac) + " --release " + release + " -d " + quoted(compiled) +
                               " " + quoted(source)));
        for (const fs::path& copy : {viaSession, viaCli})
            fs::copy(compiled, copy);
        // Error output is merged in, so a class that fails to link shows its message in the
        // comparison instead of just an empty result.
        auto run = [&](const fs::path& folder) {
            return runCommand(quoted(java) + " -cp " + quoted(folder) + " Shared 2>&1");
        };
        // -p includes private members, so a renamed private method or field shows up as well.
        auto members = [&](const fs::path& folder) {
            return runCommand(quoted(javap) + " -p -cp " + quoted(folder) + " Shared");
        };
        ASSERT_EQ(run(compiled), untranslatedRun);
        Bytes original = test::readFile(compiled / "Shared.class");

        // Through the session.
        std::string path = (viaSession / "Shared.class").string();
        openClass(path);
        std::vector<std::string> texts = lineTexts();
        // Collects the same translations by position for the side file that the command-line
        // program reads later.
        std::vector<std::string> sideValues(texts.size());
        std::set<int32_t> inPlace;
        for (const auto& [text, translation] : translations) {
            auto found = std::find(texts.begin(), texts.end(), text);
            ASSERT_NE(found, texts.end()) << text;
            auto position = static_cast<size_t>(found - texts.begin());
            session.storeTranslation(position, lineText(translation));
            sideValues[position] = translation;
            // "Hello" is the one text of the list that the class does not use as a name, so its
            // entry may be changed where it stands. The other six must get entries of their own.
            if (text == "Hello")
                inPlace.insert(session.items().record(position).cpIndex);
        }
        std::vector<std::string> shared;
        for (const SharedLine& line : session.sharedLines())
            shared.push_back(texts[line.position]);
        // These six are the shared lines, in the order of the texts. "Hello" is missing for the
        // reason given above.
        EXPECT_EQ(shared,
                  (std::vector<std::string>{"run", "main", "title", "Shared", "Code", "Caption"}));
        session.save();
        EXPECT_TRUE(messages.messages.empty());
        EXPECT_TRUE(window.boxes.empty());
        EXPECT_EQ(session.sharedLines().size(), 6u)
            << "the model stays as read: each save appends the shared lines' translations anew";
        EXPECT_EQ(run(viaSession), translatedRun);
        // The listing must not differ from that of the untouched class, which shows that no member
        // took a translation for its name.
        EXPECT_EQ(members(viaSession), members(compiled));
        Bytes saved = test::readFile(path);
        // Six appended entries, one for each shared line.
        EXPECT_EQ(expectOnlyPoolChanges(original, saved, inPlace), 6);

        // A second save appends in the same slots: the class grows no further.
        auto runLine = std::find(texts.begin(), texts.end(), "run");
        session.storeTranslation(static_cast<size_t>(runLine - texts.begin()), lineText("бегом"));
        session.save();
        // The first save's bytes serve as the measure. If a save built on the result of the one
        // before, the pool would have grown by further entries.
        EXPECT_EQ(load(path)->pool().slotCount(), load(saved)->pool().slotCount());
        // Only the first printed line changes, so the expected output is made by replacing "бег"
        // at its start.
        std::string again = translatedRun;
        again.replace(0, std::string("бег").size(), "бегом");
        EXPECT_EQ(run(viaSession), again);
        session.close();

        // Through lexorin-cli apply, from a side file: the same class as the first save.
        test::writeFile(viaCli / "Shared.rus", sideFileText(sideValues));
        EXPECT_TRUE(
            runCommand(quoted(LEXORIN_CLI_PATH) + " apply " + quoted(viaCli / "Shared.class")));
        // Compared with the bytes of the first save, as the side file holds the translations from
        // before "бегом". Both ways must write an identical class.
        EXPECT_EQ(test::readFile(viaCli / "Shared.class"), saved);
        EXPECT_EQ(run(viaCli), translatedRun);
    }
}

// Archives: one session over every class of a game's .jar.

class ArchiveSessionTest : public TranslationSessionTest {
  protected:
    /// game.jar with a manifest, a/Menu.class {Play, Quit}, a picture, b/Level.class
    /// {Forest} and c/Empty.class (no texts), plus `extra` entries.
    std::string writeGame(std::vector<std::pair<std::string, Bytes>> extra = {}) {
        std::vector<std::pair<std::string, Bytes>> files = {
            {"META-INF/MANIFEST.MF", bytesOf("Manifest-Version: 1.0\r\n\r\n")},
            {"a/Menu.class", classWith({"Play", "Quit"})},
            {"res/logo.png", kPicture},
            {"b/Level.class", classWith({"Forest", "", "Cave"})},
            {"c/Empty.class", classWith({})},
        };
        // Extra entries follow the fixed ones, so the positions above hold whatever a test adds.
        files.insert(files.end(), extra.begin(), extra.end());
        test::writeFile(dir / "game.jar", test::makeZip(files));
        return pathOf("game.jar");
    }
    static Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }
    /// No text resource: a picture's first bytes.
    inline static const Bytes kPicture = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
    // Reads the archive from disk each time, so the content is what a save really wrote and not
    // what the session holds.
    Bytes entry(const std::string& archive, const std::string& name) const {
        return test::entryContent(test::readFile(archive), name);
    }
    std::vector<std::string> entryNames(const std::string& archive) const {
        std::vector<std::string> names;
        for (const test::StoredEntry& stored : test::storedEntries(test::readFile(archive)))
            names.push_back(stored.name);
        return names;
    }
};

TEST_F(ArchiveSessionTest, OpenListsEveryClassOfTheArchiveInOrderWithItsSideFileSections) {
    std::string path = writeGame();
    test::writeFile(dir / "game.rus", ansi("[b/Level.class]\r\n1=Пещера\r\n[a/Menu.class]\r\n"
                                           "0=Играть\r\n[gone/Old.class]\r\n0=x\r\n"));
    window.openPaths.push_back(path);

    session.open();

    EXPECT_EQ(window.log, (std::vector<std::string>{"open dialog", "editing on",
                                                    "title " + title(path), "repaint"}));
    EXPECT_TRUE(messages.messages.empty());
    ASSERT_TRUE(session.opened());
    EXPECT_EQ(session.fileKind(), FileKind::Archive);
    EXPECT_NE(session.classFile(), nullptr);
    EXPECT_EQ(lineTexts(), (std::vector<std::string>{"Play", "Quit", "Forest", "Cave"}));
    EXPECT_EQ(translations(), (std::vector<std::string>{"Играть", "", "", "Пещера"}));
    // Three classes but two units: c/Empty.class has no texts and takes no part in the list.
    ASSERT_EQ(session.units().size(), 2u);
    EXPECT_EQ(session.units()[0].entryName, "a/Menu.class");
    EXPECT_EQ(session.units()[1].entryName, "b/Level.class");
    const char* classOfLine[] = {"a/Menu.class", "a/Menu.class", "b/Level.class", "b/Level.class"};
    for (size_t position = 0; position < 4; ++position)
        EXPECT_EQ(session.unitAt(position).entryName, classOfLine[position]) << position;
    EXPECT_EQ(session.unitAt(3).first, 2u);
}

TEST_F(ArchiveSessionTest, ClassesThatDidNotLoadAreNamedInOneMessageAfterTheOpen) {
    Bytes badTag = test::ByteWriter().u4(0xCAFEBABE).u2(0).u2(49).u2(2).u1(99).u4(0).data;
    // One class fails inside its constant pool and one at the very first bytes, so both kinds of
    // failure go through the same message.
    std::string path =
        writeGame({{"d/Broken.class", badTag}, {"e/Junk.class", bytesOf("not a class")}});
    window.openPaths.push_back(path);

    session.open();

    ASSERT_TRUE(session.opened());
    EXPECT_TRUE(messages.messages.empty()) << "the model's own boxes are held back";
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.log.back(), "box Attention: " + window.boxes[0].text) << "after the open";
    EXPECT_EQ(window.boxes[0].icon, MessageIcon::Warning);
    const std::string& text = window.boxes[0].text;
    // Five classes are the three of the basic game plus these two; the class without texts did
    // load and counts among them. The reason in brackets is left open here, and the limit test
    // below checks one in full.
    EXPECT_EQ(text.rfind("2 of 5 classes did not load; they are not in the list and are saved "
                         "unchanged:\nd/Broken.class (",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("\ne/Junk.class ("), std::string::npos) << text;
    EXPECT_EQ(lineTexts(), (std::vector<std::string>{"Play", "Quit", "Forest", "Cave"}));

    // Saved, the classes that did not load are written back as they were.
    session.storeTranslation(0, lineText("Играть"));
    session.save();
    // Both entries keep their bytes even though the archive around them was written anew.
    EXPECT_EQ(entry(path, "d/Broken.class"), badTag);
    EXPECT_EQ(entry(path, "e/Junk.class"), bytesOf("not a class"));
    EXPECT_EQ(entry(path, "a/Menu.class"), classWith({"Играть", "Quit"}));
}

TEST_F(ArchiveSessionTest, ClassesThatDidNotLoadAreListedUpToALimit) {
    std::vector<std::pair<std::string, Bytes>> junk;
    for (int i = 0; i < 25; ++i)
        junk.emplace_back("junk/C" + std::to_string(i) + ".class", bytesOf("junk"));
    // openClass() clears the log but not the boxes, so the message from the open can still be read
    // below.
    openClass(writeGame(junk));

    ASSERT_EQ(window.boxes.size(), 1u);
    const std::string& text = window.boxes[0].text;
    // The total of 28 is the 25 junk classes and the 3 of the basic game.
    EXPECT_EQ(text.rfind("25 of 28 classes did not load", 0), 0u) << text;
    // C0 to C19 are the twenty classes named, and the remaining five appear as a number. The next
    // check makes sure that the twenty-first is not named.
    EXPECT_NE(text.find("\njunk/C19.class (Not a Class File!)\nand 5 more"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("junk/C20.class"), std::string::npos) << text;
}

TEST_F(ArchiveSessionTest, ArchiveWithoutTextsIsToldAsAClassWithoutTexts) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, Bytes>> files;
        std::vector<std::string> log;
    };
    const std::string noStrings = "box Attention: Where is no strings in file";
    // An archive without classes and one whose classes have no texts get the same single message.
    // In the third case the failed class is reported first and the lack of texts second, since
    // nothing remains to be listed.
    const Case cases[] = {
        {"no classes", {{"res/logo.png", kPicture}}, {"open dialog", noStrings}},
        {"classes without texts",
         {{"A.class", classWith({})}, {"B.class", classWith({""})}},
         {"open dialog", noStrings}},
        {"the only class did not load",
         {{"A.class", bytesOf("junk")}},
         {"open dialog",
          "box Attention: 1 of 1 classes did not load; they are not in the list and are saved "
          "unchanged:\nA.class (Not a Class File!)",
          noStrings}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindow window;
        TranslationSession session(window);
        test::writeFile(dir / "game.jar", test::makeZip(c.files));
        window.openPaths.push_back(pathOf("game.jar"));

        session.open();

        EXPECT_EQ(window.log, c.log);
        EXPECT_FALSE(session.opened());
        // The archive is released as well, just as a lone class without texts is.
        EXPECT_EQ(session.archive(), nullptr);
        EXPECT_TRUE(session.items().empty());
        EXPECT_TRUE(messages.messages.empty());
    }
}

TEST_F(ArchiveSessionTest, UnreadableArchiveFailsAsAClassThatDoesNotLoad) {
    // The first bytes are those of a zip, but no directory of entries follows, so reading fails
    // after the format has been recognised.
    test::writeFile(dir / "game.jar", bytesOf("PK\x03\x04 but nothing more of a zip"));
    // Opening a class first shows that a failed archive, too, leaves the earlier file closed and
    // the window reset.
    openClass(writeClass("Good.class", {"Play"}));
    window.openPaths.push_back(pathOf("game.jar"));

    session.open();

    EXPECT_EQ(window.log, (std::vector<std::string>{"open dialog", "title Lexorin", "editing off",
                                                    "box Error: Error while open file"}));
    ASSERT_EQ(messages.messages.size(), 1u);
    // Only the beginning is compared: the path and the fact are fixed, the detail after them is
    // not part of this test.
    EXPECT_EQ(messages.messages[0].text.rfind(pathOf("game.jar") + ": not a readable archive", 0),
              0u)
        << messages.messages[0].text;
    EXPECT_FALSE(session.opened());
    EXPECT_TRUE(session.items().empty());
    EXPECT_EQ(session.classFile(), nullptr);

    // A class whose first bytes are a zip's is still read as a class.
    test::writeFile(dir / "Zip.class", test::makeZip({{"A.class", classWith({"Play"})}}));
    window.openPaths.push_back(pathOf("Zip.class"));
    messages.messages.clear();
    session.open();
    EXPECT_EQ(messages.messages, std::vector<Message>{test::modelMessage("Not a Class File!")});
}

TEST_F(ArchiveSessionTest, SaveWritesTheArchiveAndItsJadAndKeepsTheOriginals) {
    std::string path = writeGame();
    // The size given here is wrong on purpose, so that the update after the save can be seen.
    const std::string jad =
        "MIDlet-Name: Game\r\nMIDlet-Jar-Size: 1\r\nMIDlet-Jar-URL: game.jar\r\n";
    test::writeFile(dir / "game.jad", jad);
    openClass(path);
    session.storeTranslation(0, lineText("Играть"));
    session.storeTranslation(3, lineText("Пещера"));

    session.save();

    EXPECT_EQ(window.log, std::vector<std::string>{"repaint"});
    EXPECT_FALSE(session.modified());
    EXPECT_EQ(lineTexts(), (std::vector<std::string>{"Play", "Quit", "Forest", "Cave"}));
    EXPECT_EQ(translations(), (std::vector<std::string>{"Играть", "", "", "Пещера"}));
    EXPECT_EQ(window.statuses, std::vector<std::string>{"Saved game.jar: 2 translations"});
    EXPECT_EQ(entry(path, "a/Menu.class"), classWith({"Играть", "Quit"}));
    // The empty text keeps its place between the two others in the class, although the list skips
    // it.
    EXPECT_EQ(entry(path, "b/Level.class"), classWith({"Forest", "", "Пещера"}));
    EXPECT_EQ(entry(path, "res/logo.png"), kPicture);
    // The size is set to that of the archive as it is on disk after the save, and the other two
    // lines, CR LF included, stay as they were.
    EXPECT_EQ(test::readText(dir / "game.jad"),
              "MIDlet-Name: Game\r\nMIDlet-Jar-Size: " + std::to_string(fs::file_size(path)) +
                  "\r\nMIDlet-Jar-URL: game.jar\r\n");

    // A later save with a translation in one class keeps what the other class got before.
    session.storeTranslation(1, lineText("Выход"));
    session.save();
    // "Play" is still translated as well: a save writes the full set of translations, not just
    // those changed since the last one.
    EXPECT_EQ(entry(path, "a/Menu.class"), classWith({"Играть", "Выход"}));
    EXPECT_EQ(entry(path, "b/Level.class"), classWith({"Forest", "", "Пещера"}));

    // The side file holds one section per class, with the translations and the originals the
    // archive no longer holds.
    session.storeTranslation(2, lineText("Лес"));
    session.saveRussianText();
    EXPECT_FALSE(session.modified());
    // "Лес" was typed after the last save, so its line has no ".o" and ".w" yet: the archive still
    // holds "Forest". The three lines written by the saves have both keys, with the original and
    // the text the archive now contains.
    EXPECT_EQ(test::readText(dir / "game.rus"),
              ansi("[a/Menu.class]\r\n0=Играть\r\n0.o=\"Play\"\r\n0.w=\"Играть\"\r\n1=Выход\r\n"
                   "1.o=\"Quit\"\r\n1.w=\"Выход\"\r\n[b/Level.class]\r\n0=Лес\r\n1=Пещера\r\n"
                   "1.o=\"Cave\"\r\n1.w=\"Пещера\"\r\n"));

    // Reopened, the archive shows the English again, with every translation.
    window.answers.push_back(Answer::No);
    session.close();
    openClass(path);
    // The archive on disk holds Russian texts at three of these four lines. The English comes from
    // the originals remembered in the side file.
    EXPECT_EQ(lineTexts(), (std::vector<std::string>{"Play", "Quit", "Forest", "Cave"}));
    EXPECT_EQ(translations(), (std::vector<std::string>{"Играть", "Выход", "Лес", "Пещера"}));
    EXPECT_EQ(session.translatedCount(), 4u);
}

TEST_F(ArchiveSessionTest, PoExportAndImportKeyEachLineByItsClass) {
    std::string path = writeGame();
    openClass(path);
    session.storeTranslation(1, lineText("Выход"));
    session.storeTranslation(3, lineText("Пещера"));
    const std::string po = pathOf("ru.po");
    window.poPaths.push_back(po);

    session.exportPo();

    EXPECT_EQ(window.log.front(), "po export dialog " + pathOf("game.po"));
    const std::string text = test::readText(po);
    EXPECT_NE(text.find("msgctxt \"a/Menu.class:1\"\nmsgid \"Quit\"\nmsgstr \"Выход\"\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("msgctxt \"b/Level.class:1\"\nmsgid \"Cave\"\nmsgstr \"Пещера\"\n"),
              std::string::npos)
        << text;

    // Back into a fresh open of the archive: each translation reaches its own class's line.
    window.answers.push_back(Answer::No);
    // Closing with No writes no side file, so the translations are in the PO file alone.
    session.close();
    openClass(path);
    // Fatal, since the import below proves something only if the lines start out empty.
    ASSERT_EQ(translations(), (std::vector<std::string>{"", "", "", ""}));
    window.poPaths.push_back(po);
    session.importPo();
    EXPECT_EQ(translations(), (std::vector<std::string>{"", "Выход", "", "Пещера"}));
    EXPECT_TRUE(session.modified());
    session.save();
    EXPECT_EQ(entry(path, "b/Level.class"), classWith({"Forest", "", "Пещера"}));
}

TEST_F(ArchiveSessionTest, ClosingQuestionWritesEverySection) {
    std::string path = writeGame();
    openClass(path);
    session.storeTranslation(1, lineText("Выход"));
    session.storeTranslation(2, lineText("Лес"));
    window.answers.push_back(Answer::Yes);

    EXPECT_TRUE(session.canClose());

    EXPECT_EQ(window.log.front(), "ask Save: Save Russian Text?");
    // Both classes get their section in the order of the archive, each with its untranslated lines
    // as empty entries. No ".o" or ".w" appears, as the archive itself has not been saved.
    EXPECT_EQ(test::readText(dir / "game.rus"),
              ansi("[a/Menu.class]\r\n0=\r\n1=Выход\r\n[b/Level.class]\r\n0=Лес\r\n1=\r\n"));
    EXPECT_FALSE(session.opened());
}

TEST_F(ArchiveSessionTest, SignedArchiveAsksWhatBecomesOfTheSignature) {
    const std::string question =
        "ask Save: This archive is signed. Translated classes break its signature, and phones "
        "refuse a game whose signature fails. Remove the signature?";
    struct Case {
        const char* name;
        bool signedJar;
        bool signedJad;
        Answer answer;
        bool saved;
        bool signatureKept;
    };
    // The signature may sit in the archive, in the .jad beside it, or in both. `saved` and
    // `signatureKept` give the outcome for whichever of them the case has.
    const Case cases[] = {
        {"Yes leaves the signature out", true, true, Answer::Yes, true, false},
        {"No keeps it", true, false, Answer::No, true, true},
        {"Cancel saves nothing", true, false, Answer::Cancel, false, true},
        {"a signed .jad alone asks too", false, true, Answer::Yes, true, false},
    };
    const std::string signedJad =
        "MIDlet-Jar-Size: 1\nMIDlet-Jar-RSA-SHA1: c2lnbmF0dXJl\nMIDlet-Certificate-1-1: Y2VydA==\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<std::string, Bytes>> signature;
        // An empty list leaves the archive unsigned, so in the last case the .jad alone has to
        // bring up the question.
        if (c.signedJar) {
            signature = {{"META-INF/KEY.SF", bytesOf("Signature-Version: 1.0\r\n")},
                         {"META-INF/KEY.RSA", test::hex("30 82 01 00")}};
        }
        std::string path = writeGame(signature);
        test::writeFile(dir / "game.jad", c.signedJad ? signedJad : "MIDlet-Jar-Size: 1\n");
        // Both files are read before the save, to compare with after Cancel.
        Bytes original = test::readFile(path);
        std::string originalJad = test::readText(dir / "game.jad");
        openClass(path);
        session.storeTranslation(0, lineText("Играть"));
        window.answers.push_back(c.answer);

        session.save();

        ASSERT_FALSE(window.log.empty());
        EXPECT_EQ(window.log.front(), question);
        EXPECT_EQ(session.modified(), !c.saved);
        if (!c.saved) {
            // The question is the whole log: no repaint, no box, and both files untouched.
            EXPECT_EQ(window.log, std::vector<std::string>{question});
            EXPECT_EQ(test::readFile(path), original);
            EXPECT_EQ(test::readText(dir / "game.jad"), originalJad);
            EXPECT_EQ(translations()[0], "Играть");
        } else {
            EXPECT_EQ(entry(path, "a/Menu.class"), classWith({"Играть", "Quit"}));
            std::vector<std::string> names = entryNames(path);
            bool hasSignature = std::ranges::find(names, "META-INF/KEY.SF") != names.end() &&
                                std::ranges::find(names, "META-INF/KEY.RSA") != names.end();
            // Signature entries can be found afterwards only if the archive had them and the
            // answer kept them.
            EXPECT_EQ(hasSignature, c.signedJar && c.signatureKept);
            bool jadSigned = test::readText(dir / "game.jad").find("RSA-SHA1") != std::string::npos;
            EXPECT_EQ(jadSigned, c.signedJad && c.signatureKept);

            // Asked again only while a signature is left.
            window.log.clear();
            // A second change and save, with a reply ready in case the question comes again.
            session.storeTranslation(1, lineText("Выход"));
            window.answers.assign({Answer::No});
            session.save();
            // After Yes the signature is gone, so this save starts with its repaint instead of the
            // question. After No it is still there and the user is asked once more.
            EXPECT_EQ(window.log.front() == question, c.signatureKept);
            EXPECT_EQ(entry(path, "a/Menu.class"), classWith({"Играть", "Выход"}));
        }
        // The Cancel case is still modified at this point and needs a reply for the closing
        // question.
        window.answers.assign({Answer::No});
        session.close();
        window.answers.clear();
        // A side file left from this case would hand its translations to the freshly written
        // archive of the next one.
        fs::remove(dir / "game.rus");
    }
}

TEST_F(ArchiveSessionTest, SaveAsWritesANewArchiveAndMovesTheSessionThere) {
    std::string path = writeGame();
    Bytes original = test::readFile(path);
    // A .jad that fits the new name is already there. It is the one whose size has to follow the
    // save, as the session now belongs to game_ru.jar.
    test::writeFile(dir / "game_ru.jad", "MIDlet-Jar-Size: 1\n");
    openClass(path);
    session.storeTranslation(2, lineText("Лес"));
    std::string newPath = pathOf("game_ru.jar");
    window.savePaths.push_back(newPath);

    session.saveAs();

    // The dialog is told that it is choosing a place for an archive, which the log marks with
    // "(jar)".
    EXPECT_EQ(window.log, (std::vector<std::string>{"save dialog (jar)", "title " + title(newPath),
                                                    "repaint"}));
    EXPECT_EQ(session.fileName(), newPath);
    EXPECT_FALSE(session.modified());
    EXPECT_EQ(test::readFile(path), original);
    // The new archive has the translation; the untranslated texts of the same class are copied as
    // they were.
    EXPECT_EQ(entry(newPath, "b/Level.class"), classWith({"Лес", "", "Cave"}));
    EXPECT_EQ(test::readText(dir / "game_ru.jad"),
              "MIDlet-Jar-Size: " + std::to_string(fs::file_size(newPath)) + "\n");

    session.storeTranslation(0, lineText("Играть"));
    session.saveRussianText();
    // The side file takes its name from the new path, and none appears beside the old one.
    EXPECT_TRUE(fs::exists(dir / "game_ru.rus"));
    EXPECT_FALSE(fs::exists(dir / "game.rus"));
}

TEST_F(ArchiveSessionTest, FailedSaveChangesNothing) {
    std::string path = writeGame();
    fs::create_directory(dir / "locked");
    // As no file can be created there, the save fails before it can leave anything in the folder.
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    openClass(path);
    session.storeTranslation(0, lineText("Играть"));
    std::string lockedPath = pathOf("locked/game.jar");
    window.savePaths.push_back(lockedPath);

    session.saveAs();

    // An archive that cannot be created is reported by the window's box. A lone class in the same
    // situation is reported by the model's message.
    EXPECT_EQ(window.log, (std::vector<std::string>{
                              "save dialog (jar)", "box Error: Unable to write to " + lockedPath}));
    EXPECT_EQ(session.fileName(), path);
    EXPECT_TRUE(session.modified());
    EXPECT_EQ(lineTexts()[0], "Play");
    EXPECT_EQ(translations()[0], "Играть");
    EXPECT_TRUE(fs::is_empty(dir / "locked"));

    // The translation is still there for a save that can write.
    session.save();
    // A plain save to the original path succeeds afterwards, so the failed attempt left neither
    // the path nor the model in a changed state.
    EXPECT_EQ(entry(path, "a/Menu.class"), classWith({"Играть", "Quit"}));
}

TEST_F(ArchiveSessionTest, RefusedLinesNameTheirClass) {
    std::string path = writeGame();
    openClass(path);
    std::string tooLong(kMaxUtf8Bytes + 1, 'a');
    session.storeTranslation(1, tooLong);
    session.storeTranslation(2, lineText("Лес"));
    // Both overlong texts are second lines of their classes, but the message counts through the
    // whole list: positions 1 and 3 become 2 and 4, each with its class's name.
    session.storeTranslation(3, tooLong);

    session.save();

    EXPECT_EQ(window.boxes,
              (std::vector<Message>{{"These translations are too long for a class file and were "
                                     "not saved, lines: 2 (a/Menu.class), 4 (b/Level.class). "
                                     "Shorten them and save again.",
                                     "Error", MessageIcon::Error}}));
    EXPECT_FALSE(session.modified()) << "the side file holds them all";
    EXPECT_EQ(lineTexts(), (std::vector<std::string>{"Play", "Quit", "Forest", "Cave"}));
    EXPECT_EQ(translations(), (std::vector<std::string>{"", tooLong, "Лес", tooLong}));
    // "Лес" is saved although the other line of the same class was refused, and "Cave" stays in
    // English.
    EXPECT_EQ(entry(path, "b/Level.class"), classWith({"Лес", "", "Cave"}));
}
}  // namespace
}  // namespace lexorin

namespace lexorin {
namespace {

// Findings follow the stored translations; Check Translations counts them and selects the first.
TEST_F(TranslationSessionTest, ChecksFollowTheTranslationsAndCheckTranslationsSelectsTheFirst) {
    openClass(writeClass("Menu.class", {"Play", "Score: %d", "Level ", "/menu.png"}));
    EXPECT_TRUE(session.findings(1).empty()) << "an untranslated line is not checked";
    // With nothing translated there is nothing to check: the result is zero and the status line
    // says so, with no line selected.
    EXPECT_EQ(session.checkTranslations(), 0u);
    EXPECT_EQ(window.statuses.back(), "Check Translations: no findings in 0 translated lines");

    session.storeTranslation(0, "Go");
    // The translation lost its "%d", which a game would fill in. That gives the placeholder
    // finding, and a second one for punctuation on the same line.
    session.storeTranslation(1, "Score:");
    // The original ends in a blank and the translation does not. Such a blank often separates the
    // text from a value added after it.
    session.storeTranslation(2, "Level");
    session.storeTranslation(3, "/menu.png");  // probably not for translation: may stay
    EXPECT_TRUE(session.findings(0).empty());
    // Fatal, because the two findings are read by index below.
    ASSERT_EQ(session.findings(1).size(), 2u);
    EXPECT_EQ(session.findings(1)[0],
              (CheckFinding(TranslationCheck::Placeholders,
                            Problem(ProblemId::PlaceholdersMissing, {"%d"}))));
    EXPECT_EQ(session.findings(1)[1].check, TranslationCheck::Punctuation);
    EXPECT_EQ(joinedCheckNames(session.findings(2)), "blanks");
    EXPECT_TRUE(session.findings(3).empty());
    // A position past the end gives no findings, both for stored translations and for one being
    // typed.
    EXPECT_TRUE(session.findings(99).empty());
    EXPECT_TRUE(session.checkTranslation(99, "Level").empty());
    // What is being typed is checked without being kept.
    EXPECT_TRUE(session.checkTranslation(1, "Points: %d").empty());
    EXPECT_EQ(session.findings(1).size(), 2u);

    window.log.clear();
    EXPECT_EQ(session.checkTranslations(), 3u);
    EXPECT_EQ(window.log, std::vector<std::string>{"select 1"});
    EXPECT_EQ(window.statuses.back(), "Check Translations: 3 findings in 2 of 4 translated lines");

    session.storeTranslation(1, "Points: %d");
    session.storeTranslation(2, "");
    EXPECT_TRUE(session.findings(1).empty()) << "a stored translation is checked anew";
    EXPECT_TRUE(session.findings(2).empty());
    EXPECT_EQ(session.checkTranslations(), 0u);
}

}  // namespace
}  // namespace lexorin
