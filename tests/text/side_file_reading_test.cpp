// Lexorin reads its own side files as it wrote them: by their header line, whatever line ends an
// editor gave them; a file that is no side file is reported, never used and never written over,
// and a link is written through only to a side file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <random>

#include "platform/ansi_code_page.h"
#include "platform/error.h"
#include "platform/profile_ini.h"
#include "tests/support/fifo_guard.h"
#include "tests/support/temp_dir.h"
#include "text/side_file.h"

namespace lexorin {
namespace {

namespace fs = std::filesystem;
using test::readText;
using test::writeFile;

StringList untranslated(size_t count) {
    StringList list;
    for (size_t i = 0; i < count; ++i)
        list.add("text " + std::to_string(i), data{static_cast<int32_t>(i + 1), {}});
    return list;
}

std::vector<std::string> translationsOf(const StringList& list) {
    std::vector<std::string> texts;
    for (size_t i = 0; i < list.count(); ++i)
        texts.push_back(list.record(i).translation);
    return texts;
}

// One-line side files of random Russian text in the characters Windows-1251 holds, written by
// Lexorin: each reads back as written. Without the header line, such bytes sometimes form valid
// UTF-8 ("ВЁ" is U+00A8); the header decides.
TEST(SideFileReading, RandomOneLineFilesWrittenByLexorinAreNeverMisread) {
    // Capital letters, Ё and ё, and the punctuation whose bytes follow a lead byte in UTF-8.
    const std::u16string alphabet =
        u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюяЁё«»—–№…“”‘’ ";
    std::mt19937 random(2024);
    test::TempDir dir;
    const std::string path = dir / "Menu.rus";
    int misreadWithoutHeader = 0;
    for (int round = 0; round < 1000; ++round) {
        std::u16string units;
        const size_t length = 1 + random() % 12;
        for (size_t i = 0; i < length; ++i)
            units += alphabet[random() % alphabet.size()];
        const std::string text = ansiToUtf8(utf16ToAnsi(units));
        StringList list = untranslated(1);
        list.record(0).translation = text;
        fs::remove(path);
        writeSideFile(path, list);
        StringList back = untranslated(1);
        const SideFileRead read = readSideFile(path, back);
        ASSERT_EQ(read.encoding, SideFileEncoding::Ansi) << text;
        ASSERT_EQ(back.record(0).translation, text);
        // The same bytes without the header line: the letter rule decides alone.
        std::string bytes = readText(path);
        bytes.erase(0, test::kSideHeader.size());
        misreadWithoutHeader += sideFileEncodingOf(bytes) == SideFileEncoding::Utf8 ? 1 : 0;
    }
    ::testing::Test::RecordProperty("misread_without_header", misreadWithoutHeader);
}

TEST(SideFileReading, TheEncodingRule) {
    const std::string header = std::string(kSideFileHeader) + "\r\n";
    const std::string bom = "\xEF\xBB\xBF";
    const struct {
        const char* what;
        std::string bytes;
        SideFileEncoding expected;
    } cases[] = {
        {"header, bytes that form UTF-8", header + "[data]\r\n0=\xC2\xA8\r\n",
         SideFileEncoding::Ansi},
        {"header after a byte order mark", bom + header + "[data]\r\n0=\xD0\x90\r\n",
         SideFileEncoding::Utf8},
        {"byte order mark", bom + "[data]\r\n0=\xC2\xA8\r\n", SideFileEncoding::Utf8},
        {"UTF-8 Russian", "[data]\r\n0=\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0\r\n",
         SideFileEncoding::Utf8},
        {"UTF-8 Russian with quotes and a dash",
         "[data]\r\n0=\xC2\xAB\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0\xC2\xBB \xE2\x80\x94 "
         "\xD0\xB4\xD0\xB0\r\n",
         SideFileEncoding::Utf8},
        {"Windows-1251 that forms UTF-8: \"ВЁ Я» Ж—\"",
         "[data]\r\n0=\xC2\xA8 \xDF\xBB \xC6\x97\r\n", SideFileEncoding::Ansi},
        {"letters of two scripts, neither half", "[data]\r\n0=\xD0\x90\xCE\xB1\xC2\xA8\xC2\xA8\r\n",
         SideFileEncoding::Ansi},
        {"plain ASCII", "[data]\r\n0=Play\r\n", SideFileEncoding::Ansi},
        {"not UTF-8", "[data]\r\n0=\xC8\xE3\xF0\xE0\r\n", SideFileEncoding::Ansi},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sideFileEncodingOf(c.bytes), c.expected) << c.what;
}

TEST(SideFileReading, CrLfAndCrAloneAreAllLineEnds) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"CR LF", "[data]\r\n0=a\r\n1=b\r\n2=c\r\n"},
        {"LF", "[data]\n0=a\n1=b\n2=c\n"},
        {"CR alone", "[data]\r0=a\r1=b\r2=c\r"},
        {"mixed, no end at the end", "[data]\r0=a\n1=b\r\n2=c"},
        {"blank lines of each", "[data]\r\r\n\n0=a\r\r1=b\n\n2=c\r\n\r\n"},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir / "Menu.rus";
        writeFile(path, c.bytes);
        StringList list = untranslated(3);
        readSideFile(path, list);
        EXPECT_EQ(translationsOf(list), (std::vector<std::string>{"a", "b", "c"}));
        // Written back, each line ends in CR LF and nothing merges.
        list.record(1).translation = "B";
        writeSideFile(path, list);
        StringList back = untranslated(3);
        readSideFile(path, back);
        EXPECT_EQ(translationsOf(back), (std::vector<std::string>{"a", "B", "c"}));
        EXPECT_EQ(readText(path).find_first_of('\r') == std::string::npos, false);
    }
}

// A file that is no side file is not read, and a save never writes over it.
TEST(SideFileReading, BrokenSideFilesAreReportedAndNeverOverwritten) {
    test::TempDir dir;
    std::string garbage;
    for (int i = 0; i < 4000; ++i)
        garbage += static_cast<char>((i * 37) % 256);
    std::string fewControls = "[data]\r\n0=a\r\n" + std::string(300, 'x') + "\x01\r\n";
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
        int problem;
    } cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, EISDIR},
        {"a FIFO", [](const fs::path& p) { test::makeFifo(p); }, kNotARegularFile},
        {"binary data", [&](const fs::path& p) { writeFile(p, garbage); }, kNotText},
        {"binary data after a section",
         [&](const fs::path& p) { writeFile(p, "[data]\r\n0=a\r\n" + garbage); }, kNotText},
        {"larger than the limit",
         [](const fs::path& p) {
             writeFile(p, std::string("[data]\r\n"));
             fs::resize_file(p, kMaxProfileSize + 1);
         },
         kFileTooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = dir / "Menu.rus";
        fs::remove_all(path);
        c.make(path);
        const fs::file_type type = fs::symlink_status(path).type();
        const auto size = fs::is_regular_file(path) ? fs::file_size(path) : 0;
        StringList list = untranslated(1);
        test::expectNoWaitOn(path, [&] {
            EXPECT_EQ(readSideFile(path.string(), list).problem, c.problem);
            list.record(0).translation = "new";
            try {
                writeSideFile(path.string(), list);
                ADD_FAILURE() << "written over";
            } catch (const Error& error) {
                EXPECT_EQ(std::string(error.what()),
                          "Unable to write to " + path.string() + ": " + errorReason(c.problem));
            }
        });
        EXPECT_EQ(fs::symlink_status(path).type(), type);
        if (type == fs::file_type::regular) {
            EXPECT_EQ(fs::file_size(path), size);
        }
    }
    EXPECT_EQ(unusableSideFileMessage("/g/Menu.rus", kNotText),
              "/g/Menu.rus cannot be used as a side file (Not a text file): it is not "
              "overwritten; move it aside");
    // A stray control byte or two in a text is no reason to refuse it.
    writeFile(dir / "Few.rus", fewControls);
    StringList list = untranslated(1);
    EXPECT_EQ(readSideFile(dir / "Few.rus", list).problem, 0);
    EXPECT_EQ(list.record(0).translation, "a");
    // Nor in a file that begins with the header line, however many there are: written by us, it
    // is read by us, though a write that drops lines raised their share past the limit.
    writeFile(dir / "Ours.rus", test::kSideHeader + "[data]\r\n0=a\r\nx=\x01\x02\x03\r\n");
    StringList ours = untranslated(1);
    EXPECT_EQ(readSideFile(dir / "Ours.rus", ours).problem, 0);
    EXPECT_EQ(ours.record(0).translation, "a");
}

// A side file that is a link is written through only to a side file: one beside it named as one,
// or one that begins with the header line. Anything else is named with the link and left alone.
TEST(SideFileReading, ALinkIsWrittenThroughOnlyToASideFile) {
    const std::string plain = "root:x:0:0:root:/root:/bin/sh\nuser:x:1000:1000::/home/user:\n";
    const std::string ours = test::kSideHeader + "[data]\r\n0=old\r\n";
    const struct {
        const char* what;
        std::string target;   // relative to the folder of the link, or absolute
        std::string content;  // empty: no file there
        bool writtenThrough;
    } cases[] = {
        {"a side file beside it", "real.rus", plain, true},
        {"a side file beside it, by an absolute path", "<dir>/real.rus", plain, true},
        {"a side file beside it, not there yet", "new.rus", "", true},
        {"a side file beside it in another case", "real.RUS", plain, true},
        {"another folder's file that begins with the header", "other/kept.txt", ours, true},
        {"another folder's side file", "other/real.rus", plain, false},
        {"a copy of the password file", "passwd", plain, false},
        {"a copy of the password file elsewhere", "other/passwd", plain, false},
        {"a link to a side file beside it", "chain.rus", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        fs::create_directory(dir / "other");
        writeFile(dir / "elsewhere.rus", plain);
        fs::create_symlink(dir / "elsewhere.rus", dir / "chain.rus");
        std::string target = c.target;
        if (target.starts_with("<dir>"))
            target = (dir.path() / target.substr(6)).string();
        const fs::path targetPath =
            fs::path(target).is_absolute() ? fs::path(target) : dir.path() / target;
        if (!c.content.empty())
            writeFile(targetPath, c.content);
        const fs::path link = dir / "game.rus";
        fs::create_symlink(target, link);
        StringList list = untranslated(1);
        list.record(0).translation = "new";
        bool written = true;
        try {
            writeSideFile(link.string(), list);
        } catch (const Error& error) {
            written = false;
            if (!c.writtenThrough && c.target != "chain.rus") {
                EXPECT_EQ(std::string(error.what()),
                          "Unable to write to " + link.string() + ": it is a link to " +
                              targetPath.string() + ", which is not a side file");
            }
        }
        EXPECT_EQ(written, c.writtenThrough);
        EXPECT_TRUE(fs::is_symlink(link));
        if (c.writtenThrough) {
            StringList back = untranslated(1);
            readSideFile(link.string(), back);
            EXPECT_EQ(back.record(0).translation, "new");
        } else if (!c.content.empty()) {
            EXPECT_EQ(readText(targetPath), c.content);
        }
        EXPECT_EQ(readText(dir / "elsewhere.rus"), plain);
    }
}

}  // namespace
}  // namespace lexorin

namespace lexorin {
namespace {

// The class holding what the last save wrote shows the original again, and only then: a written
// text of any characters (read back from its exact form without being made) is matched whole.
TEST(SideFileReading, TheRememberedOriginalReturnsOnlyForTheWrittenTextExactly) {
    const std::string written[] = {
        "Back!",
        "\xD0\x9D\xD0\xB0\xD0\xB7\xD0\xB0\xD0\xB4\r\nOK",  // "Назад", a line break, "OK"
        "a\xC0\x80z",                                      // U+0000 in the class's form
        "x\xED\xA0\x80y",                                  // a lone surrogate
        "a\xED\xA0\xBD\xED\xB8\x80z",                      // a pair: one emoji
        "C:\\path~\xE2\x84\x96_",                          // backslash, tilde, numero sign
    };
    test::TempDir dir;
    const fs::path path = dir / "Menu.rus";
    for (const std::string& text : written) {
        SCOPED_TRACE(text);
        StringList saved;
        saved.add("Original", data{1, text});
        saved.record(0).written = text;
        writeSideFile(path.string(), saved);
        for (const std::string& held : {text, text + "x", text.substr(0, text.size() - 1)}) {
            StringList reopened;
            reopened.add(held, data{1, {}});
            readSideFile(path.string(), reopened);
            const bool same = held == text;
            EXPECT_EQ(reopened.text(0), same ? "Original" : held);
            EXPECT_EQ(reopened.record(0).written, same ? text : "");
        }
    }
}

}  // namespace
}  // namespace lexorin
