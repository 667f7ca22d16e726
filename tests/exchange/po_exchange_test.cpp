// PO export and import over classes built in the test, through the real library and files.
#include "exchange/po_exchange.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "classfile/class_file.h"
#include "platform/ansi_code_page.h"
#include "platform/error.h"
#include "tests/support/class_builder.h"
#include "tests/support/recording_message_service.h"
#include "tests/support/temp_dir.h"
#include "text/side_file.h"
#include "text/translatable_strings.h"

namespace lexorin {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::ByteWriter;

// Class-file forms (modified UTF-8) of texts a PO file may or may not hold.
const std::string kSmiley = "\xED\xA0\xBD\xED\xB8\x80";  // U+1F600 as two 3-byte surrogates
// Modified UTF-8 writes U+0000 as the two bytes C0 80, so this literal holds no zero byte that
// would end the std::string early.
const std::string kNulInside = "a\xC0\x80z";             // U+0000 between two letters
// These are the first three bytes of kSmiley after an "x". Half of a pair stands for no code
// point, so standard UTF-8 has no way to write it.
const std::string kLoneSurrogate = "x\xED\xA0\xBD";      // a high surrogate with no partner

/// A class whose string constants hold exactly `contents` (class-file bytes), with its lines.
struct LoadedClass {
    // The order of `contents` becomes the order of the lines, so a test can use an index into its
    // own list as the line's position, and that position is also the key of the exported message.
    explicit LoadedClass(const std::vector<std::string>& contents) {
        loadFrom(test::classWith(contents));
    }
    /// Replaces the class with one built elsewhere.
    void loadFrom(Bytes classBytes) {
        // The lines describe one class, so they are emptied before another is loaded. Otherwise
        // the positions collected below would follow those of the previous class.
        lines.clear();
        // load gets a span, which owns nothing, so the bytes move into the member first and stay
        // there for as long as the class built over them.
        bytes = std::move(classBytes);
        classFile = load(std::span<const uint8_t>(bytes));
        collectStrings(*classFile, lines);
    }
    // The unit carries raw pointers to this object's class and lines: it is valid while the
    // LoadedClass lives, and a later loadFrom replaces the class it points to. With the default
    // empty prefix the keys are bare positions such as "0"; with "a/Menu.class:" they become
    // "a/Menu.class:0".
    PoUnit unit(std::string name = "Game.class", std::string prefix = {}) {
        return PoUnit{std::move(name), std::move(prefix), classFile.get(), &lines, {}};
    }
    // Sets the record directly, with no conversion. The field holds class-file form, as the import
    // of U+1F600 below shows, so callers pass text that both forms write with the same bytes:
    // nothing outside the Basic Multilingual Plane and no U+0000.
    void translate(size_t position, std::string_view utf8) {
        lines.record(position).translation = utf8;
    }
    // A copy in position order, with "" for a line that has no translation, so that one comparison
    // also catches a translation that landed on the wrong line.
    std::vector<std::string> translations() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < lines.count(); ++i)
            out.push_back(lines.record(i).translation);
        return out;
    }

    // Declared before classFile so that it is destroyed after it: members go in reverse order, and
    // the class was loaded from a span over these bytes.
    Bytes bytes;
    std::unique_ptr<ClassFile> classFile;
    StringList lines;
};

// Exports the class as a single unit with no key prefix. The span covers one local unit, which
// lives until buildPoCatalog has returned; the counts and left-out keys come back through
// `summary`.
PoCatalog exportCatalog(LoadedClass& loaded, PoExportSummary& summary) {
    const PoUnit unit = loaded.unit();
    return buildPoCatalog({&unit, 1}, "Game.class", summary);
}

// Parsing comes first and throws Error on a broken file, so in that case the lines have not been
// touched yet. "test.po" is just the name the parser puts in its messages.
PoImportSummary importInto(LoadedClass& loaded, const std::string& poText) {
    PoCatalog catalog =
        parsePo({reinterpret_cast<const uint8_t*>(poText.data()), poText.size()}, "test.po");
    const PoUnit unit = loaded.unit();
    return importPoCatalog(catalog, {&unit, 1});
}

std::string poText(const PoCatalog& catalog) {
    std::vector<uint8_t> bytes = formatPo(catalog);
    return std::string(bytes.begin(), bytes.end());
}

/// gettext's own checker, as a translator's tools run it on a file.
bool msgfmtAccepts(const fs::path& po, std::string& report) {
    // msgfmt writes its complaints to stderr; they are collected beside the PO file, full.po
    // giving full.po.log, so they go away with the test's temporary folder.
    const fs::path out = po.string() + ".log";
    const std::string command =
        "msgfmt --check -o /dev/null '" + po.string() + "' 2>'" + out.string() + "'";
    // Zero means that the shell ran and msgfmt accepted the file. Where msgfmt is not installed
    // the shell returns a non-zero status too, so the tests that call this fail there instead of
    // being skipped.
    int status = std::system(command.c_str());
    report = test::readText(out);
    return status == 0;
}

// The message with the empty msgid is the PO header. The doubled backslash leaves a \n escape for
// the PO parser to read, and the blank line at the end separates the header from the messages
// appended to it.
const std::string kHeader = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";

TEST(PoExport, OneMessagePerLineWithKeyFullOriginalTranslationAndComments) {
    // "Play" stands twice on purpose: the two lines get different translations, which stay apart
    // only because the msgctxt holds the position.
    LoadedClass loaded({"Play", "\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0", "Hi " + kSmiley, "Play"});
    loaded.translate(0, "Играть");
    loaded.translate(3, "Играть снова");

    PoExportSummary summary;
    PoCatalog catalog = exportCatalog(loaded, summary);

    ASSERT_EQ(catalog.messages.size(), 4u);
    EXPECT_EQ(summary.messages, 4u);
    EXPECT_TRUE(summary.leftOut.empty());
    struct Expected {
        std::string context, id, translation, comment;
    };
    // The sizes count class-file bytes, not those of the PO text. "Hi " with the smiley is 3 + 6 =
    // 9 bytes, as the class spends two 3-byte surrogates on it, while its id here takes 3 + 4 = 7.
    // The four Cyrillic letters take 2 bytes each, giving 8.
    const std::vector<Expected> expected = {
        {"0", "Play", "Играть", "Size in the class file: 4 bytes\n"},
        {"1", "Игра", "", "Size in the class file: 8 bytes\n"},
        {"2", "Hi \xF0\x9F\x98\x80", "", "Size in the class file: 9 bytes\n"},
        {"3", "Play", "Играть снова", "Size in the class file: 4 bytes\n"},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        const PoMessage& message = catalog.messages[i];
        EXPECT_EQ(message.context, expected[i].context);
        EXPECT_EQ(message.id, expected[i].id);
        EXPECT_EQ(message.translation, expected[i].translation);
        EXPECT_EQ(message.extractedComments, expected[i].comment);
        EXPECT_EQ(message.references, std::vector<std::string>{"Game.class"});
        EXPECT_FALSE(message.fuzzy);
    }
    // The header is searched line by line instead of compared whole, since the text after "Lexorin
    // " in the generator line is left open.
    EXPECT_NE(catalog.header.find("Language: ru\n"), std::string::npos);
    EXPECT_NE(catalog.header.find("Content-Type: text/plain; charset=UTF-8\n"), std::string::npos);
    EXPECT_NE(catalog.header.find("X-Generator: Lexorin "), std::string::npos);

    // The file, read back by the library, holds the same.
    const std::string text = poText(catalog);
    EXPECT_NE(text.find("#. Size in the class file: 9 bytes\n#: Game.class\nmsgctxt \"2\"\n"
                        "msgid \"Hi \xF0\x9F\x98\x80\"\nmsgstr \"\"\n"),
              std::string::npos)
        << text;
    PoCatalog back = parsePo({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, "x");
    ASSERT_EQ(back.messages.size(), 4u);
    EXPECT_EQ(back.header, catalog.header);
    EXPECT_EQ(back.messages[2].id, expected[2].id);
    EXPECT_EQ(back.messages[3].translation, expected[3].translation);
}

TEST(PoExport, OriginalsAPoFileCannotHoldAreLeftOutAndCounted) {
    LoadedClass loaded({"Before", kNulInside, kLoneSurrogate, "After"});
    // Both awkward strings are still lines of the class; it is the export that drops them, not the
    // collecting.
    ASSERT_EQ(loaded.lines.count(), 4u);

    PoExportSummary summary;
    PoCatalog catalog = exportCatalog(loaded, summary);

    EXPECT_EQ(summary.leftOut, (std::vector<std::string>{"1", "2"}));
    ASSERT_EQ(catalog.messages.size(), 2u);
    EXPECT_EQ(catalog.messages[0].context, "0");
    // "After" keeps the key "3" although it is the second message: keys are positions in the
    // class, so leaving lines out does not renumber the ones that follow.
    EXPECT_EQ(catalog.messages[1].context, "3");
    EXPECT_EQ(summaryLine(summary), "2 messages exported, 2 left out, 0 marked fuzzy");
    EXPECT_NE(detailLines(summaryDetails(summary)).find(": 1, 2\n"), std::string::npos);
}

TEST(PoExport, MsgfmtAcceptsEveryExportedFile) {
    test::TempDir dir;
    // Control characters, quotes, backslashes, line breaks at either end, a translation whose
    // line breaks differ from its original's (the checker refuses that unless fuzzy).
    LoadedClass loaded({"Plain", "Say \"hi\"\\\r\n\ttab\x01", "\nStarts", "Ends\n", "\nBoth\n",
                        "%d points %s", kSmiley, "Cyr \xD0\xAF", "\x04", "End of text"});
    loaded.translate(0, "Просто");
    loaded.translate(1, "Скажи \"привет\"\\\r\n\tтаб");
    loaded.translate(2, "Начало без перевода строки");
    loaded.translate(3, "Конец\n");
    loaded.translate(4, "\nОба\n");
    // Flagged java-printf-format, so msgfmt -c holds the placeholders to their order.
    loaded.translate(5, "%d очков %s");
    // U+0004 separates a message's context from its id in a compiled catalog: msgfmt refuses it
    // in either, so such an original is left out and such a translation goes out as none.
    loaded.translate(9, "Конец\x04текста");

    PoExportSummary summary;
    PoCatalog catalog = exportCatalog(loaded, summary);
    EXPECT_EQ(summary.fuzzy, std::vector<std::string>{"2"});
    EXPECT_TRUE(catalog.messages[2].fuzzy);
    EXPECT_EQ(summary.leftOut, std::vector<std::string>{"8"});
    EXPECT_EQ(catalog.messages.back().id, "End of text");
    EXPECT_EQ(catalog.messages.back().translation, "");

    const fs::path full = dir / "full.po";
    writePoFile(full, catalog);
    std::string report;
    EXPECT_TRUE(msgfmtAccepts(full, report)) << report;

    // A class with no strings still exports a header, and that alone has to pass the checker.
    LoadedClass empty({});
    PoExportSummary none;
    const fs::path header = dir / "empty.po";
    writePoFile(header, exportCatalog(empty, none));
    EXPECT_TRUE(msgfmtAccepts(header, report)) << report;
}

// Each use of a line as an extracted comment, and the texts loaded around it as one more: the
// neighbours quoted and escaped so that each comment stays one line, the same neighbours once.
// The checker accepts the file, and an import reads past the comments.
TEST(PoExport, CommentsNameTheUsesAndTheNeighbours) {
    test::ClassBuilder b;
    b.thisClass = static_cast<uint16_t>(b.classRef("com/game/Menu"));
    // string returns the constant's pool index, which the bytecode needs, not the line position.
    // Positions follow the order of creation: "Level " 0, " of " 1, the quoted text 2, the one
    // with U+0000 3, the long one 4. The empty string gets no line.
    const int32_t level = b.string("Level ");
    const int32_t of = b.string(" of ");
    const int32_t quoted = b.string("say \"hi\"\\\r\n\x01");
    const int32_t empty = b.string("");
    const int32_t lone = b.string(kNulInside);  // no message of its own, still a neighbour
    // 59 dots and two 2-byte letters make 61 characters in 63 bytes, so a cut after 60 characters
    // falls between the two letters and must not split either.
    const int32_t longText = b.string(std::string(59, '.') + "\xD0\xAF\xD0\xAF");
    // 0x12 is ldc, whose operand is a single byte, so the index has to stay below 256. Each load
    // takes two bytes, which is where the @ offsets expected below come from.
    auto ldc = [](ByteWriter& code, int32_t index) {
        code.u1(0x12).u1(static_cast<uint32_t>(index));
    };
    // Loads in order at offsets 0, 2, 4, 6, 8 and 10. The empty string at 2 takes up code but is
    // not expected among the neighbours.
    ByteWriter paint;
    for (int32_t index : {level, empty, of, quoted, lone, longText})
        ldc(paint, index);
    b.addMethod("paint", "(Ljavax/microedition/lcdui/Graphics;)V", {b.code(paint.data)});
    ByteWriter again;  // "Level " with the same neighbour twice, then alone
    ldc(again, level);
    ldc(again, of);
    ldc(again, level);
    ldc(again, of);
    b.addMethod("again", "()V", {b.code(again.data)});
    // 0x13 is ldc_w, the form with a two-byte index, so this also covers the second way of loading
    // a string. With nothing loaded around it, the method adds a use but no group of neighbours.
    b.addMethod("alone", "()V",
                {b.code(ByteWriter().u1(0x13).u2(static_cast<uint32_t>(level)).data)});
    LoadedClass loaded({});
    loaded.loadFrom(b.build());
    ASSERT_EQ(loaded.lines.count(), 5u);
    loaded.translate(0, "Уровень ");

    PoExportSummary summary;
    PoCatalog catalog = exportCatalog(loaded, summary);
    ASSERT_EQ(catalog.messages.size(), 4u);
    // A raw string: the backslashes are literally in the comment, which shows the line break and
    // control character as escapes and so stays on one line.
    const std::string quotedShown = R"("say \"hi\"\\\r\n\x01")";
    const std::string longShown = "\"" + std::string(59, '.') + "\xD0\xAF...\"";
    // Up to three neighbours show on either side. In paint, "Level " is followed by three texts
    // and the long one, fourth after it, is cut off. again() loads it twice with different
    // surroundings, so it gives two groups, with bars between the groups.
    EXPECT_EQ(catalog.messages[0].extractedComments,
              "Size in the class file: 6 bytes\n"
              "Used in Menu.paint(Graphics)@0\n"
              "Used in Menu.again()@0\n"
              "Used in Menu.again()@4\n"
              "Used in Menu.alone()@0\n"
              "Loaded with: [this] \" of \" " +
                  quotedShown +
                  " \"a\\x00z\" | [this] \" of \" \"Level \" \" of \" | "
                  "\"Level \" \" of \" [this] \" of \"\n");
    // Seen from the last load the window runs backwards: the three texts before it are named and
    // "Level ", a fourth, is not.
    EXPECT_EQ(catalog.messages[3].extractedComments,
              "Size in the class file: 63 bytes\n"
              "Used in Menu.paint(Graphics)@10\n"
              "Loaded with: \" of \" " +
                  quotedShown + " \"a\\x00z\" [this]\n");
    // Shortening applies to the text as a neighbour; the message id must stay whole, or an import
    // could not match the original.
    EXPECT_EQ(catalog.messages[3].id, std::string(59, '.') + "ЯЯ");

    test::TempDir dir;
    const fs::path po = dir / "menu.po";
    writePoFile(po, catalog);
    std::string report;
    EXPECT_TRUE(msgfmtAccepts(po, report)) << report;
    // Cleared so that the import has something to change; with the translation still in place the
    // message would count as unchanged. The other three messages have no translation and are
    // counted neither as imported nor as not found.
    loaded.translate(0, "");
    PoImportSummary imported = importInto(loaded, test::readText(po));
    EXPECT_EQ(imported.imported, 1u);
    EXPECT_EQ(imported.notFound, 0u);
    EXPECT_EQ(loaded.translations(), (std::vector<std::string>{"Уровень ", "", "", "", ""}));

    // Past twenty uses, the others are counted.
    test::ClassBuilder many;
    // 22 loads of two bytes sit at offsets 0 to 42. The twentieth is at 19 * 2 = 38, the last one
    // named, and 22 - 20 = 2 are left for the closing count.
    many.thisClass = static_cast<uint16_t>(many.classRef("G"));
    const int32_t x = many.string("x");
    ByteWriter loads;
    for (int i = 0; i < 22; ++i)
        ldc(loads, x);
    many.addMethod("m", "()V", {many.code(loads.data)});
    LoadedClass manyLoaded({});
    manyLoaded.loadFrom(many.build());
    PoExportSummary manySummary;
    const std::string comments =
        exportCatalog(manyLoaded, manySummary).messages.at(0).extractedComments;
    EXPECT_NE(comments.find("Used in G.m()@38\nUsed in 2 more places\nLoaded with: "),
              std::string::npos)
        << comments;
}

TEST(PoImport, MessagesGoToTheLinesTheyNameOrThatHoldTheirOriginal) {
    struct Case {
        const char* what;
        std::string po;
        std::vector<std::string> translations;
        std::string summary;
    };
    // Lines: 0 "Play", 1 "Quit", 2 "Play", 3 "Help".
    const std::vector<Case> cases = {
        {"matched by context",
         "msgctxt \"2\"\nmsgid \"Play\"\nmsgstr \"Снова\"\n",
         {"", "", "Снова", ""},
         "1 imported, 0 unchanged, 0 not found, 0 fuzzy, 0 refused"},
        {"no context: every line with the original",
         "msgid \"Play\"\nmsgstr \"Играть\"\n",
         {"Играть", "", "Играть", ""},
         "2 imported, 0 unchanged, 0 not found, 0 fuzzy, 0 refused"},
        {"moved: the named line now holds another text",
         "msgctxt \"1\"\nmsgid \"Help\"\nmsgstr \"Помощь\"\n",
         {"", "", "", "Помощь"},
         "1 imported, 0 unchanged, 0 not found, 0 fuzzy, 0 refused"},
        {"a line named by its own message keeps it",
         "msgctxt \"0\"\nmsgid \"Play\"\nmsgstr \"Первая\"\n\n"
         "msgctxt \"7\"\nmsgid \"Play\"\nmsgstr \"Прочие\"\n",
         {"Первая", "", "Прочие", ""},
         "2 imported, 0 unchanged, 0 not found, 0 fuzzy, 0 refused"},
        {"unknown original",
         "msgctxt \"1\"\nmsgid \"Exit\"\nmsgstr \"Выход\"\n",
         {"", "", "", ""},
         "0 imported, 0 unchanged, 1 not found, 0 fuzzy, 0 refused"},
        {"a fuzzy message comes in to review; obsolete and untranslated messages are left",
         "#, fuzzy\nmsgctxt \"1\"\nmsgid \"Quit\"\nmsgstr \"Выйти?\"\n\n"
         "#~ msgctxt \"3\"\n#~ msgid \"Help\"\n#~ msgstr \"Справка\"\n\n"
         "msgctxt \"0\"\nmsgid \"Play\"\nmsgstr \"\"\n",
         {"", "Выйти?", "", ""},
         "1 imported, 0 unchanged, 0 not found, 1 fuzzy, 0 refused"},
        {"every script comes in as it is",
         "msgctxt \"1\"\nmsgid \"Quit\"\nmsgstr \"Quitter \xE2\x9C\x93\"\n\n"
         "msgid \"Play\"\nmsgstr \"Jouer \xC3\xA0\"\n\n"
         "msgctxt \"3\"\nmsgid \"Help\"\nmsgstr \"Справка\"\n",
         {"Jouer à", "Quitter ✓", "Jouer à", "Справка"},
         "4 imported, 0 unchanged, 0 not found, 0 fuzzy, 0 refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so that no translation from one case can count as unchanged or
        // fill a line in the next.
        LoadedClass loaded({"Play", "Quit", "Play", "Help"});
        PoImportSummary summary = importInto(loaded, kHeader + c.po);
        EXPECT_EQ(loaded.translations(), c.translations);
        EXPECT_EQ(summaryLine(summary), c.summary);
    }
}

// A character outside the Basic Multilingual Plane goes in as the class holds one: two surrogates.
TEST(PoImport, SupplementaryCharactersComeInAsTheClassHoldsThem) {
    LoadedClass loaded({"Play", "Quit", "Play"});
    // An existing translation, to show that the import replaces it and does not just fill empty
    // lines.
    loaded.translate(1, "Выход");
    PoImportSummary summary =
        importInto(loaded, kHeader +
                               "msgid \"Play\"\nmsgstr \"\xE2\x98\x85\"\n\nmsgctxt \"1\"\nmsgid "
                               "\"Quit\"\nmsgstr \"\xF0\x9F\x98\x80\"\n");
    EXPECT_TRUE(summary.refused.empty());
    // F0 9F 98 80 is U+1F600, which splits into D83D and DE00, written as ED A0 BD and ED B8 80.
    // The star lies inside the Basic Multilingual Plane and keeps its three bytes.
    EXPECT_EQ(loaded.translations(),
              (std::vector<std::string>{"★", "\xED\xA0\xBD\xED\xB8\x80", "★"}));
    EXPECT_TRUE(summaryDetails(summary).empty());
}

TEST(PoImport, KeysWithAPrefixNameTheLinesOfTheirUnit) {
    LoadedClass menu({"Play", "Quit"});
    LoadedClass intro({"Play"});
    // Positions start again at 0 in each unit, so without the prefixes the "Play" of both classes
    // would share the key "0". The same units serve the export and the import, which must agree on
    // the prefixes.
    const std::vector<PoUnit> units = {menu.unit("a/Menu.class", "a/Menu.class:"),
                                       intro.unit("Intro.class", "Intro.class:")};
    PoExportSummary exported;
    PoCatalog catalog = buildPoCatalog(units, "game.jar", exported);
    ASSERT_EQ(catalog.messages.size(), 3u);
    EXPECT_EQ(catalog.messages[2].context, "Intro.class:0");
    EXPECT_EQ(catalog.messages[2].references, std::vector<std::string>{"Intro.class"});

    catalog.messages[1].translation = "Выход";
    catalog.messages[2].translation = "Играть";
    PoImportSummary summary = importPoCatalog(catalog, units);
    EXPECT_EQ(menu.translations(), (std::vector<std::string>{"", "Выход"}));
    EXPECT_EQ(intro.translations(), std::vector<std::string>{"Играть"});
    EXPECT_EQ(summary.imported, 2u);
}

TEST(PoImport, TextsComeInTheCharsetTheHeaderNames) {
    LoadedClass loaded({"Play"});
    // kHeader is not used here, as this text brings its own header. In CP1251 each of the six
    // letters is one byte, and the line must end up with them in UTF-8.
    importInto(loaded,
               "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=CP1251\\n\"\n\n"
               "msgid \"Play\"\nmsgstr \"\xC8\xE3\xF0\xE0\xF2\xFC\"\n");
    EXPECT_EQ(loaded.translations(), std::vector<std::string>{"Играть"});
}

TEST(PoImport, BrokenFilesAreRefusedWhole) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"unterminated string", "msgid \"Play\"\nmsgstr \"Игр\n"},
        {"bytes not in the charset", "msgid \"Play\"\nmsgstr \"\xFF\xFE\"\n"},
        {"unknown charset",
         "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=NO-SUCH-SET\\n\"\n"},
        {"duplicate message", "msgid \"Play\"\nmsgstr \"A\"\n\nmsgid \"Play\"\nmsgstr \"B\"\n"},
    };
    // The file is refused while being parsed, before there is a catalog to import, so the good
    // messages in a broken file do not come in on their own.
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        EXPECT_THROW(
            parsePo({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, "broken.po"),
            Error);
    }
    // The loop has already shown that this input throws, so the try needs no failure for the case
    // where it does not. rfind from position 0 tests for a prefix: the message has to start with
    // the file's name and a colon.
    try {
        parsePo({reinterpret_cast<const uint8_t*>(cases[0].second.data()), cases[0].second.size()},
                "broken.po");
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()).rfind("broken.po:", 0), 0u) << error.what();
    }
}

TEST(PoFiles, ExportThenImportGivesTheSameSideFile) {
    test::TempDir dir;
    // One line for each thing that could get lost: an untranslated line, a line break at the
    // start, a supplementary character, an original that no PO file can hold, a repeated original,
    // and a translation with spaces at both ends.
    LoadedClass loaded({"Play", "Quit", "\nStarts", "Help " + kSmiley, kNulInside, "Play"});
    const std::vector<std::string> typed = {"Играть",         "",         "Начало", "Помощь",
                                            "С нулём внутри", " Ещё раз "};
    for (size_t i = 0; i < typed.size(); ++i)
        loaded.translate(i, typed[i]);
    const fs::path side = dir / "Game.rus";
    writeSideFile(side.string(), loaded.lines);
    const Bytes before = test::readFile(side);

    PoExportSummary exported;
    writePoFile(dir / "Game.po", exportCatalog(loaded, exported));
    EXPECT_EQ(exported.leftOut, std::vector<std::string>{"4"});
    EXPECT_EQ(exported.fuzzy, std::vector<std::string>{"2"});

    // Into the lines as the side file gives them, and into lines with no translations.
    PoImportSummary again = importPoCatalog(readPoFile(dir / "Game.po"), {});
    EXPECT_EQ(again.notFound, 4u);
    LoadedClass reloaded({"Play", "Quit", "\nStarts", "Help " + kSmiley, kNulInside, "Play"});
    readSideFile(side.string(), reloaded.lines);
    const PoUnit unit = reloaded.unit();
    PoImportSummary summary = importPoCatalog(readPoFile(dir / "Game.po"), {&unit, 1});
    // The message exported fuzzy for its line breaks alone comes back unchanged, not to review.
    EXPECT_EQ(summaryLine(summary), "0 imported, 4 unchanged, 0 not found, 0 fuzzy, 0 refused");
    writeSideFile(side.string(), reloaded.lines);
    // Compared as bytes, so a changed mark or note that reached the side file would show as well,
    // not just a changed translation.
    EXPECT_EQ(test::readFile(side), before);
}

// An import must have messages to import; a UTF-16 file with its byte order mark is read like
// any other, and a header naming UTF-16 over bytes that are not is refused by name.
TEST(PoFiles, ImportsNeedMessagesAndTakeUtf16) {
    test::TempDir dir;
    const std::string header =
        "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    const std::string message = "msgctxt \"0\"\nmsgid \"Play\"\nmsgstr \"Играть\"\n";
    // Encodes by hand, so the reader is not checked against the library's own converter. It
    // expects valid UTF-8 without supplementary characters, as each code point becomes a single
    // unit.
    auto utf16 = [](const std::string& utf8, bool little) {
        std::u16string units;
        for (size_t i = 0; i < utf8.size();) {
            auto c = static_cast<unsigned char>(utf8[i]);
            char32_t code = c;
            // The lead byte gives the length, and the mask drops its marker bits. For D0 98 the
            // length is 2 and the mask 0xFF >> 3 = 0x1F, leaving 0x10; shifted by 6 and joined
            // with 0x18 that is 0x418.
            size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            if (length > 1)
                code = c & (0xFF >> (length + 1));
            for (size_t k = 1; k < length; ++k)
                code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
            units += static_cast<char16_t>(code);
            i += length;
        }
        std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
        for (char16_t unit : units) {
            const char low = static_cast<char>(unit & 0xFF);
            const char high = static_cast<char>(unit >> 8);
            bytes += little ? low : high;
            bytes += little ? high : low;
        }
        return bytes;
    };
    // The header in these files still says UTF-8, so reading them also shows that the byte order
    // mark wins over the charset named there.
    for (bool little : {true, false}) {
        SCOPED_TRACE(little ? "UTF-16LE" : "UTF-16BE");
        test::writeFile(dir / "ru.po", utf16(header + message, little));
        const PoCatalog catalog = readPoFile(dir / "ru.po");
        ASSERT_EQ(catalog.messages.size(), 1u);
        EXPECT_EQ(catalog.messages[0].translation, "Играть");
    }
    const struct {
        const char* what;
        std::string bytes;
        std::string error;
    } refused[] = {
        {"an empty file", "", ": the PO file holds no messages; nothing was imported"},
        {"a header alone", header, ": the PO file holds no messages; nothing was imported"},
        {"UTF-16 named, not given",
         "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-16\\n\"\n\n" + message,
         ": the header names the charset UTF-16, but the file does not begin with its byte order "
         "mark; it cannot be read"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        test::writeFile(dir / "ru.po", c.bytes);
        try {
            readPoFile(dir / "ru.po");
            ADD_FAILURE() << "read";
        } catch (const Error& error) {
            // The whole message is compared, with the path in front, so a file refused for some
            // other reason would not pass.
            EXPECT_EQ(std::string(error.what()), (dir / "ru.po").string() + c.error);
        }
    }
}

TEST(PoFiles, ReadingDoesNotWaitOnAFifoAndFailuresNameThePath) {
    test::TempDir dir;
    const fs::path fifo = dir / "pipe.po";
    // Opening a FIFO to read normally blocks until something opens it to write. Nothing here does,
    // so a reader that did not guard against it would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    try {
        readPoFile(fifo);
        ADD_FAILURE() << "a FIFO was read";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Unable to read " + fifo.string() + ": Not a regular file");
    }
    EXPECT_THROW(readPoFile(dir / "missing.po"), Error);

    // A folder that takes no new file: the old PO file stays whole.
    const fs::path kept = dir / "locked" / "Game.po";
    fs::create_directory(dir / "locked");
    // The old file must be written before the folder loses its write permission. The file itself
    // stays writable, so the refusal expected below comes from needing a new file in the folder.
    // Root is exempt from these permissions, so the test needs an ordinary user.
    test::writeFile(kept, std::string("old"));
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    LoadedClass loaded({"Play"});
    PoExportSummary summary;
    try {
        writePoFile(kept, exportCatalog(loaded, summary));
        ADD_FAILURE() << "written into a read-only folder";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Unable to write to " + kept.string() + ": Permission denied");
    }
    EXPECT_EQ(test::readText(kept), "old");
}

TEST(PoFiles, DefaultPathReplacesTheExtension) {
    EXPECT_EQ(poFilePath("/games/Menu.class"), "/games/Menu.po");
    // A dot in a folder's name is not an extension: ".po" is added to the file name and "/games.d"
    // stays as it is.
    EXPECT_EQ(poFilePath("/games.d/Menu"), "/games.d/Menu.po");
}

}  // namespace
}  // namespace lexorin
