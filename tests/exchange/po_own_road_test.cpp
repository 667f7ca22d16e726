// Our PO reader and layout against gettext's library, the reference: the same bytes written, the
// same catalog read, and for every file our reader declines, the library's own words.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "exchange/po_exchange.h"
#include "exchange/po_library.h"
#include "exchange/po_reader.h"
#include "platform/error.h"
#include "tests/support/temp_dir.h"
#include "translation/translation_file.h"

namespace lexorin {
namespace {

// Holds two roads for PO text to the same result: the project's own formatPo and readPoQuickly,
// and the formatPoWithLibrary and parsePoWithLibrary built on gettext. hardMessages supplies
// awkward messages for the layout, and expectReadAlike runs a text through both readers and then
// through parsePo, which picks a reader itself. The layout tests compare bytes, so a different
// line wrap is a failure even where the meaning is equal. The later tests write first and read
// back afterwards, with expectSameCatalog comparing the two results field by field.
std::span<const uint8_t> bytesOf(std::string_view text) {
    // The span borrows the characters of `text`, so the string behind it has to outlive the call
    // that reads it.
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string textOf(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Ends in a line break, so that a test can append one more header field to it directly. It names
// UTF-8 because the messages written under it hold Cyrillic, CJK and emoji.
const std::string kHeader =
    "Project-Id-Version: game.jar\nLanguage: ru\nMIME-Version: 1.0\n"
    "Content-Type: text/plain; charset=UTF-8\n"
    "Content-Transfer-Encoding: 8bit\nX-Generator: Lexorin 0.9\n";

// Checks field by field, so that a failure names the message and the field instead of only saying
// that two catalogs differ. References, comments and formats are compared in order as well as in
// content.
void expectSameCatalog(const PoCatalog& ours, const PoCatalog& library, const std::string& what) {
    EXPECT_EQ(ours.header, library.header) << what;
    // Must be fatal: the loop below runs to our count and indexes the library's messages with it.
    // A fatal failure returns from this helper alone, and the calling test goes on.
    ASSERT_EQ(ours.messages.size(), library.messages.size()) << what;
    for (size_t i = 0; i < ours.messages.size(); ++i) {
        const PoMessage& a = ours.messages[i];
        const PoMessage& b = library.messages[i];
        // Names the place by its index in the catalog, counted from 0, as in "hard messages,
        // message 17".
        const std::string where = what + ", message " + std::to_string(i);
        EXPECT_EQ(a.context, b.context) << where;
        EXPECT_EQ(a.id, b.id) << where;
        EXPECT_EQ(a.translation, b.translation) << where;
        EXPECT_EQ(a.fuzzy, b.fuzzy) << where;
        EXPECT_EQ(a.obsolete, b.obsolete) << where;
        EXPECT_EQ(a.plural, b.plural) << where;
        EXPECT_EQ(a.references, b.references) << where;
        EXPECT_EQ(a.extractedComments, b.extractedComments) << where;
        EXPECT_EQ(a.comments, b.comments) << where;
        EXPECT_EQ(a.formats, b.formats) << where;
    }
}

// Reads `text` both ways: the same catalog, or the same refusal. `quick` says whether our reader
// must take the file itself rather than leave it to the library.
void expectReadAlike(const std::string& text, const std::string& what, bool quick) {
    // An empty optional is how our reader declines a file. That is no error by itself, so it is
    // checked against `quick` in both directions: taking a file meant for the library fails just
    // as declining one of ours does.
    std::optional<PoCatalog> ours = readPoQuickly(bytesOf(text));
    // Not fatal, so that the comparisons below still run and show whether the catalogs differ too.
    // The whole text is printed with the failure.
    EXPECT_EQ(ours.has_value(), quick) << what << "\n" << text;
    std::optional<PoCatalog> library;
    std::string refusal;
    try {
        // Given the same name, "in.po", as parsePo below, so that a name inside the error text
        // cannot make the two refusals differ.
        library = parsePoWithLibrary(bytesOf(text), "in.po");
    } catch (const Error& error) {
        // Kept for the comparison with parsePo. After a successful read it stays empty and
        // `library` holds the catalog, so exactly one of the two outcomes is recorded.
        refusal = error.what();
    }
    if (ours) {
        // Our reader must not be more lenient than the library: a file it takes and the library
        // refuses is a failure. The check also guards the dereference of `library` on the next
        // line.
        ASSERT_TRUE(library.has_value()) << what << ": the library refuses: " << refusal;
        expectSameCatalog(*ours, *library, what);
    }
    // parsePo, whichever reader it takes, says what the library says.
    try {
        // The outcome must match in kind first. If this returns, the library must have returned a
        // catalog as well; if it throws, the library must have thrown, and with the same text.
        PoCatalog read = parsePo(bytesOf(text), "in.po");
        ASSERT_TRUE(library.has_value()) << what;
        expectSameCatalog(read, *library, what);
    } catch (const Error& error) {
        EXPECT_FALSE(library.has_value()) << what;
        // When the library did read the file, `refusal` is empty, so this prints the unexpected
        // error text beside an empty string.
        EXPECT_EQ(std::string(error.what()), refusal) << what;
    }
}

// The context is set even when it is given as "", which is a different thing from having no
// context. A message without one has to be built by hand, as hardMessages does with noContext.
PoMessage message(std::string context, std::string id, std::string translation) {
    PoMessage m;
    m.context = std::move(context);
    m.id = std::move(id);
    m.translation = std::move(translation);
    return m;
}

// The first `count` characters of a UTF-8 text.
std::string firstCharacters(const std::string& text, size_t count) {
    size_t at = 0;
    for (size_t n = 0; at < text.size(); ++at) {
        // Continuation bytes have the form 10xxxxxx and are skipped without touching n, as the
        // right side of && runs for first bytes alone. The break comes at the first byte of
        // character number `count`, counted from 0. For "нечёткий" and 2, first bytes stand at 0,
        // 2 and 4; n is 2 at offset 4, so four bytes, "не", are returned. A shorter text is
        // returned whole.
        if ((static_cast<uint8_t>(text[at]) & 0xC0) != 0x80 && n++ == count)
            break;
    }
    return text.substr(0, at);
}

// Messages whose layout is hard to get right: wrapping, escapes, breaks, widths, flags.
std::vector<PoMessage> hardMessages() {
    std::vector<PoMessage> out;
    const std::string words = "The quick brown fox jumps over the lazy dog, again and again ";
    const std::string russian = "Съешь же ещё этих мягких французских булок, да выпей чаю ";
    // Lengths 50, 53 and so on up to 98 give 17 messages that step across the column where lines
    // begin to wrap. The translation takes half as many characters, 25 to 49, but a Cyrillic
    // letter has two bytes in UTF-8, so a layout that measured bytes instead of characters would
    // wrap it too early. firstCharacters does the cut because substr could split a letter.
    for (size_t length = 50; length <= 100; length += 3)
        out.push_back(message("a/Long.class:" + std::to_string(length),
                              (words + words).substr(0, length),
                              firstCharacters(russian + russian, length / 2)));
    // The next messages put line breaks inside, in front, at the end, alone and several in a row,
    // since a layout has to decide for each break whether a new quoted string starts after it.
    out.push_back(message("n:1", "line one\nline two", "строка\nдве"));
    out.push_back(message("n:2", "\nbegins with a break", "\nначало"));
    out.push_back(message("n:3", "ends with a break\n", "конец\n"));
    out.push_back(message("n:4", "\n", "\n\n"));
    out.push_back(message("n:5", "a\n\nb\n\n\nc", ""));
    // These control characters have named escapes in C, unlike the ones in the next message, which
    // have none. Backslash and quote, which must be escaped for the string to end in the right
    // place, are in the translation.
    out.push_back(message("e:1", "tab\there cr\rbell\a bs\b ff\f vt\v", "\\ and \" quoted"));
    out.push_back(message("e:2", "raw \x01 and \x1b[0m and \x7f", "x"));
    // A run of 200 letters offers no place to break and is wider than a line. The path in the next
    // message is long too, but its slashes and its dot are places where line-breaking rules might
    // apply.
    out.push_back(message("w:1", std::string(200, 'w'), std::string(90, 'y') + " " + "z"));
    out.push_back(message("w:2", "path/" + std::string(70, 'p') + "/end.png", ""));
    // Has no spaces: such text may be broken between characters, and each takes two columns
    // instead of one. Counting characters as columns would put the breaks in the wrong places.
    out.push_back(message("cjk",
                          "日本語のテキストはとても長くなることがあります、そして折り返されます。"
                          "日本語のテキストはとても長くなることがあります。",
                          "中文"));
    // Each emoji is four bytes long. The translation starts with é followed by a combining accent,
    // which adds two bytes and a code point but no width.
    out.push_back(message("emoji",
                          "Smile \xF0\x9F\x98\x80 " + words + "\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
                          "\xC3\xA9\xCC\x81 combining"));
    // Holds a soft hyphen, a line separator, a no-break space and a zero-width space. They allow,
    // force or forbid a break in ways that plain spaces do not, and several of them are not
    // visible in the text.
    out.push_back(message("breaks",
                          "soft\xC2\xADhyphen " + words + "line\xE2\x80\xA8sep" + words +
                              "nbsp\xC2\xA0here zero\xE2\x80\x8Bwidth " + words,
                          ""));
    out.push_back(message("контекст не ASCII " + words, "ctx", "tr"));
    // An empty id with a context is an ordinary message. The header is the entry with an empty id
    // and no context, so a layout or reader that looks at the id alone would confuse the two.
    out.push_back(message("empty", "", "x"));
    out.push_back(message("", "empty context", ""));
    // Here `context` is left unset, so no msgctxt line is due. The message just before has an
    // empty one, which must not be treated as missing.
    PoMessage noContext;
    noContext.id = "no context at all";
    out.push_back(noContext);

    // Covers the comment lines above a message: an empty line in the middle, a last line without a
    // break, non-ASCII text, and references with a repeat, a leading "./" and a blank in the name.
    // The twelve further references make the list longer than one line.
    PoMessage commented = message("c:1", "commented", "с комментарием");
    commented.comments = "first line\n\nthird line\nno newline at the end";
    commented.extractedComments = "Size in the class file: 9 bytes\n\nUsed in a.b() \u2192 c\n";
    commented.references = {"a/B.class", "./dot/C.class", "a/B.class", "with space.class"};
    for (int i = 0; i < 12; ++i)
        commented.references.push_back("many/references/Class" + std::to_string(i) + ".class");
    out.push_back(commented);

    // Fuzzy with nothing translated is a state of its own. Both layouts must agree on whether the
    // flag is written for it.
    PoMessage fuzzyEmpty = message("f:1", "fuzzy without translation", "");
    fuzzyEmpty.fuzzy = true;
    out.push_back(fuzzyEmpty);
    // Fuzzy together with two formats, so that the order of the flags and what separates them are
    // compared too.
    PoMessage fuzzy = message("f:2", "fuzzy", "нечёткий");
    fuzzy.fuzzy = true;
    fuzzy.formats = {"java-printf-format", "java-format"};
    out.push_back(fuzzy);
    PoMessage printf = message("p:1", "%d files of %s", "%d файлов из %s");
    printf.formats = {"java-printf-format"};
    out.push_back(printf);
    // A long format string wraps: the library keeps each directive whole.
    PoMessage longPrintf = message("p:2", "Copying %1$-20s to %2$s at % d and %3$,.2f of " + words,
                                   "Копирую %1$-20s в %2$s " + russian);
    longPrintf.formats = {"java-printf-format"};
    out.push_back(longPrintf);
    // The pattern nests one pair of braces in another, and it comes after a long text, so a line
    // break may fall due inside it.
    PoMessage choice =
        message("p:3", words + "{0,choice,0#no files|1#one file|1<{0,number,integer} files}", "");
    choice.formats = {"java-format"};
    out.push_back(choice);

    // Obsolete, fuzzy and commented at once: the markers for all three have to be combined in one
    // entry. The two after it are obsolete without a translation and obsolete with strings long
    // enough to wrap, where continuation lines need the obsolete mark as well.
    PoMessage gone = message("o:1", "obsolete one", "устаревший");
    gone.obsolete = true;
    gone.fuzzy = true;
    gone.comments = "kept note\n";
    out.push_back(gone);
    PoMessage goneEmpty = message("o:2", "obsolete without translation", "");
    goneEmpty.obsolete = true;
    out.push_back(goneEmpty);
    PoMessage goneLong = message("o:3", words + words, russian + russian);
    goneLong.obsolete = true;
    out.push_back(goneLong);
    // Puts a live message behind obsolete ones in the catalog, so both layouts must also agree on
    // the order of entries in the file.
    out.push_back(message("after:obsolete", "a message after the obsolete ones", "ещё"));
    // Only the flag marks this as a plural message; it has one id and one translation like the
    // others, and the two layouts must treat that alike.
    PoMessage plural = message("pl", "one file", "один файл");
    plural.plural = true;
    out.push_back(plural);
    return out;
}

TEST(PoOwnRoadTest, OurLayoutWritesTheLibrarysBytes) {
    const std::vector<PoMessage> messages = hardMessages();
    // Each alone first, so that one message's difference is named.
    for (const PoMessage& m : messages) {
        PoCatalog one{kHeader, {m}};
        EXPECT_EQ(textOf(formatPo(one)), textOf(formatPoWithLibrary(one)))
            << m.context.value_or("(none)");
    }
    // The whole list again, as a message alone cannot show what depends on its neighbours: the
    // blank lines between entries and the order of live and obsolete ones.
    PoCatalog all{kHeader, messages};
    EXPECT_EQ(textOf(formatPo(all)), textOf(formatPoWithLibrary(all)));
    // A long header wraps as a message does; a header of another charset is the library's.
    PoCatalog longHeader{
        kHeader + "X-Long: " + std::string(100, 'h') + " " + std::string(20, 'i') + "\n", {}};
    EXPECT_EQ(textOf(formatPo(longHeader)), textOf(formatPoWithLibrary(longHeader)));
    // With an empty header no charset is named, so the message keeps to ASCII.
    PoCatalog empty{"", {message("x:1", "ASCII only", "in a file without a charset")}};
    EXPECT_EQ(textOf(formatPo(empty)), textOf(formatPoWithLibrary(empty)));
}

TEST(PoOwnRoadTest, OurReaderReadsWhatTheLibraryReads) {
    // What both layouts write reads back alike, and by our reader.
    expectReadAlike(textOf(formatPoWithLibrary(PoCatalog{kHeader, hardMessages()})),
                    "hard messages", true);

    // The header entry most cases start with. "\\n" in the source is the two characters of PO's
    // own escape, while "\n" ends a line of the file; the last one leaves the blank line before
    // the first message.
    const std::string h = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    // `quick` is false for both kinds of file left to the library, those it reads and those it
    // refuses. A row need not say which, as expectReadAlike takes the library's answer as the
    // measure.
    struct Case {
        const char* what;
        std::string text;
        bool quick;
    };
    // Many rows differ from an accepted one in a single detail, which marks the exact border of
    // our reader: flags parted by a comma and a blank are taken, the same flags without the blank
    // are not. The NUL row gives its length, 21, because a string built from a plain literal would
    // stop at the NUL after nine characters less than the row needs to be useful.
    const std::vector<Case> cases = {
        {"plural forms",
         h + "msgid \"file\"\nmsgid_plural \"files\"\nmsgstr[0] \"файл\"\n"
             "\"а\"\nmsgstr[1] \"файла\"\n\"x\"\nmsgstr[2] \"файлов\"\n",
         true},
        {"previous msgids",
         h + "#, fuzzy\n#| msgctxt \"old\"\n#| msgid \"old \"\n#| \"text\"\n"
             "msgctxt \"new\"\nmsgid \"new text\"\nmsgstr \"новый\"\n",
         true},
        {"previous plural",
         h + "#| msgid \"a\"\n#| msgid_plural \"as\"\nmsgid \"b\"\n"
             "msgid_plural \"bs\"\nmsgstr[0] \"\"\nmsgstr[1] \"\"\n",
         true},
        {"obsolete",
         h + "#~ msgctxt \"k\"\n#~ msgid \"gone\"\n#~ \" too\"\n#~ msgstr \"нет\"\n"
             "\n#~| msgid \"older\"\n#~ msgid \"gone2\"\n#~ msgstr \"x\"\n",
         true},
        {"comment forms",
         h + "#  two spaces\n#\n#no space\n# File is a word\n#.no space\n#.  two\n"
             "#.\n#: a.c:12 b.c\n#:c.c:3\n"
             "msgid \"x\"\nmsgstr \"y\"\n",
         true},
        {"flags", h + "#, fuzzy, java-format, c-format\nmsgid \"x\"\nmsgstr \"y\"\n", true},
        {"flags undone",
         h + "#, java-format, no-java-format, no-java-printf-format, "
             "java-printf-format\nmsgid \"x\"\nmsgstr \"y\"\n",
         true},
        {"two flag lines", h + "#, fuzzy, java-format\n#, c-format\nmsgid \"x\"\nmsgstr \"y\"\n",
         false},
        {"tabs and blanks", h + "msgid\t\"x\"   \nmsgstr  \"y\"\t\n  \n\t\n", true},
        {"no header", "msgid \"x\"\nmsgstr \"y\"\n", true},
        {"placeholder charset",
         "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=CHARSET\\n\"\n\nmsgid \"x\"\n"
         "msgstr \"y\"\n",
         true},
        {"lower-case charset",
         "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=utf-8\\n\"\n\nmsgid \"é\"\n"
         "msgstr \"y\"\n",
         true},
        {"no last line break", h + "msgid \"x\"\nmsgstr \"y\"", true},
        {"comments at the end", h + "msgid \"x\"\nmsgstr \"y\"\n# left over\n#, fuzzy\n", true},
        {"escapes", h + "msgid \"\\t\\r\\a\\b\\f\\v\\\\\\\"\"\nmsgstr \"\"\n", true},
        {"empty context", h + "msgctxt \"\"\nmsgid \"\"\nmsgstr \"x\"\n", true},

        // Left to the library, which reads them or refuses them in its words.
        {"Latin-1",
         "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\n"
         "msgid \"caf\xE9\"\nmsgstr \"x\"\n",
         false},
        {"octal and hex", h + "msgid \"\\101\\x42\"\nmsgstr \"\"\n", false},
        {"CR LF", "msgid \"x\"\r\nmsgstr \"y\"\r\n", false},
        {"byte order mark", "\xEF\xBB\xBFmsgid \"x\"\nmsgstr \"y\"\n", false},
        {"keyword glued", h + "msgid\"x\"\nmsgstr \"y\"\n", false},
        {"two strings a line", h + "msgid \"x\" \"y\"\nmsgstr \"y\"\n", false},
        {"keyword alone", h + "msgid\n\"x\"\nmsgstr \"y\"\n", false},
        {"reference with blanks", h + "#: a.c : 12\nmsgid \"x\"\nmsgstr \"y\"\n", false},
        {"one place written twice", h + "#: a.c:01 a.c:1\nmsgid \"x\"\nmsgstr \"y\"\n", false},
        {"same reference twice", h + "#: a.c:1 a.c:1\nmsgid \"x\"\nmsgstr \"y\"\n", false},
        {"domain", h + "domain \"other\"\nmsgid \"x\"\nmsgstr \"y\"\n", false},
        {"duplicate", h + "msgid \"x\"\nmsgstr \"y\"\n\nmsgid \"x\"\nmsgstr \"z\"\n", false},
        {"duplicate obsolete", h + "msgid \"x\"\nmsgstr \"y\"\n\n#~ msgid \"x\"\n#~ msgstr \"z\"\n",
         false},
        {"missing msgstr", h + "msgid \"x\"\n\nmsgid \"y\"\nmsgstr \"z\"\n", false},
        {"unknown escape", h + "msgid \"\\q\"\nmsgstr \"\"\n", false},
        {"unterminated", h + "msgid \"x\nmsgstr \"\"\n", false},
        {"end in a string", h + "msgid \"x", false},
        {"unknown keyword", h + "msgfoo \"x\"\nmsgstr \"\"\n", false},
        {"comment inside", h + "msgid \"x\"\n# note\nmsgstr \"\"\n", false},
        {"mixed obsolete", h + "#~ msgid \"x\"\nmsgstr \"\"\n", false},
        {"form out of order", h + "msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[1] \"\"\n", false},
        {"forms without plural", h + "msgid \"a\"\nmsgstr[0] \"\"\n", false},
        {"plural without forms", h + "msgid \"a\"\nmsgid_plural \"b\"\nmsgstr \"\"\n", false},
        {"malformed UTF-8", h + "msgid \"\xC3(\"\nmsgstr \"\"\n", false},
        {"malformed in a comment", h + "# \xFF\nmsgid \"x\"\nmsgstr \"\"\n", false},
        {"NUL", h + std::string("msgid \"a\0\"\nmsgstr \"\"\n", 21), false},
        {"UTF-16 named", "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-16\\n\"\n",
         false},
        {"unknown charset", "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=NOPE-9\\n\"\n",
         false},
        {"previous then comment", h + "#| msgid \"a\"\n# note\nmsgid \"b\"\nmsgstr \"\"\n", false},
        {"previous alone", h + "#| msgid \"a\"\n", false},
        {"Sun file position", h + "# File: a.c, line: 12\nmsgid \"x\"\nmsgstr \"y\"\n", false},
        {"flags glued", h + "#, fuzzy,java-format\nmsgid \"x\"\nmsgstr \"y\"\n", false},
        {"control characters in strings and comments",
         h + "# a\x01b\x0c\n#. \x1b[0m\nmsgid \"\x01\x0b\x0c\x1b\x7f\"\nmsgstr \"\x1f\"\n", true},
        {"context separator", h + "msgid \"a\x04\" \"b\"\nmsgstr \"\"\n", false},
        {"control character between tokens", h + "msgid\x0c\"x\"\nmsgstr \"y\"\n", false},
        {"comment ending in a backslash", h + "# note \\\n#: a.c\nmsgid \"x\"\nmsgstr \"y\"\n",
         false},
        {"flags apart by a control character",
         h + "#, fuzzy\v, java-format\nmsgid \"x\"\nmsgstr \"y\"\n", false},
        {"range flag", h + "#, range: 1..5\nmsgid \"x\"\nmsgstr \"y\"\n", false},
        {"indented", h + "  msgid \"x\"\nmsgstr \"y\"\n", false},
        {"a number as a form", h + "msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[00] \"\"\n", false},
    };
    // A fatal failure inside expectReadAlike ends that case only, so one run reports on all the
    // rows.
    for (const Case& c : cases)
        expectReadAlike(c.text, c.what, c.quick);
}

// A generated catalog of many mixed messages, written part by part as export-po writes it: the
// library's bytes for the whole, read back alike.
TEST(PoOwnRoadTest, AGeneratedFileWrittenInPartsIsTheLibrarys) {
    // Each piece brings its own difficulty: a break, a tab, quotes, a backslash, wide characters,
    // a long word, repeated blanks or a raw control byte. Joined at random they also meet at
    // places no hand-written message has.
    const std::vector<std::string> pieces = {
        "Play",
        "Новая игра",
        "%d of %s",
        "{0} points",
        "line\nbreak",
        "tab\there",
        "\"quoted\"",
        "back\\slash",
        "日本語",
        "a-very-long-word-without-any-space-at-all-that-goes-on-and-on",
        "  two  spaces  ",
        "end.\n",
        "\x01raw",
        "emoji \xF0\x9F\x8E\xAE"};
    PoCatalog catalog{kHeader, {}};
    // The fixed seed gives the same sequence of numbers on each run, so a failure can be repeated.
    uint32_t seed = 12345;
    const auto next = [&] {
        // Unsigned arithmetic wraps at 32 bits by definition, which the generator relies on. The
        // low eight bits are dropped because in such a generator they repeat after short cycles.
        // The first step gives 3554416254, which shifted is 13884438, so the first call returns
        // 438.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % 1000;
    };
    for (size_t i = 0; i < 3000; ++i) {
        std::string id;
        // Draws the count once, between 1 and 14. The first draw, 438, leaves 4 when divided by
        // 14, so message 0 is made of five pieces.
        for (size_t words = 1 + next() % 14; words > 0; --words)
            id += pieces[next() % pieces.size()] + (next() % 3 ? " " : "");
        // The running number keeps contexts unique, as in "game/p12/Screen.class:1234" for message
        // 1234. Short ids can repeat, and two messages alike in both context and id would be
        // duplicates, which our reader leaves to the library.
        PoMessage m =
            message("game/p" + std::to_string(i / 100) + "/Screen.class:" + std::to_string(i), id,
                    next() % 2 ? "" : "Перевод: " + id);
        // Drawn independently of the translation, so some fuzzy messages have none.
        m.fuzzy = next() % 5 == 0;
        m.references = {"game/p" + std::to_string(i / 100) + "/Screen.class"};
        m.extractedComments = "Size in the class file: " + std::to_string(id.size()) + " bytes\n";
        if (next() % 7 == 0)
            m.comments = "заметка " + std::to_string(i) + "\n";
        // An id with both "%" and "{" counts as a printf string, since that test comes first.
        if (id.find('%') != std::string::npos)
            m.formats = {"java-printf-format"};
        else if (id.find('{') != std::string::npos)
            m.formats = {"java-format"};
        catalog.messages.push_back(std::move(m));
    }
    const std::vector<uint8_t> library = formatPoWithLibrary(catalog);
    test::TempDir dir;
    {
        // A part size of 7 is small against 3000 messages, so the file is put together from many
        // parts, while the library above formats the catalog in one go.
        PoWriter writer(dir / "game.po", catalog.header, 7);
        for (const PoMessage& m : catalog.messages)
            writer.add(m);
        // Nothing may be read from the path before this, as adding messages alone does not put the
        // new file in place. The scope then ends the writer before the file is opened again.
        writer.commit();
    }
    const std::vector<uint8_t> written = test::readFile(dir / "game.po");
    // The sizes are compared first because they print as two numbers. The bytes are compared as
    // one condition, so a failure there tells that they differ but not where.
    ASSERT_EQ(written.size(), library.size());
    EXPECT_TRUE(written == library);
    std::optional<PoCatalog> read = readPoQuickly(written);
    ASSERT_TRUE(read.has_value());
    // Both readers get the bytes just written. The result is compared between them, not with the
    // generated catalog.
    expectSameCatalog(*read, parsePoWithLibrary(written, "game.po"), "generated");
}

// Whole files: the PO of every real jar at hand, both ways, written and read.
TEST(PoOwnRoadTest, WholeExportsOfRealJarsAreTheLibrarys) {
    // Counts jars that were checked to the end; a missing one is passed over and the other still
    // tested.
    size_t tried = 0;
    for (const char* path : {"/usr/share/java/commons-lang3.jar", "/usr/share/java/guava.jar"}) {
        if (!std::filesystem::exists(path))
            continue;
        std::optional<Problem> problem;
        std::unique_ptr<TranslationFile> file = TranslationFile::open(path, problem);
        ASSERT_TRUE(file) << path;
        // A PoUnit carries plain pointers to a class file and its strings, so `file` stays in
        // scope for as long as the units are used.
        const std::vector<PoUnit> units = file->poUnits("game.jar");
        PoExportSummary summary;
        PoCatalog catalog = buildPoCatalog(units, "game.jar", summary);
        // Translated halfway, some fuzzy, some with notes, so that every part is written.
        for (size_t i = 0; i < catalog.messages.size(); i += 2) {
            // Only even indexes come here. Of those, multiples of 6 turn fuzzy and multiples of 10
            // get a note: 2 is just translated, 6 is fuzzy, 10 has a note, and 0 and 30 have both.
            // Odd ones stay untranslated.
            PoMessage& m = catalog.messages[i];
            m.translation = "Перевод: " + m.id;
            m.fuzzy = i % 6 == 0;
            if (i % 10 == 0)
                m.comments = "заметка\nвторая строка\n";
        }
        const std::vector<uint8_t> ours = formatPo(catalog);
        const std::vector<uint8_t> library = formatPoWithLibrary(catalog);
        ASSERT_EQ(ours.size(), library.size()) << path;
        EXPECT_TRUE(ours == library) << path;
        std::optional<PoCatalog> read = readPoQuickly(ours);
        ASSERT_TRUE(read.has_value()) << path;
        expectSameCatalog(*read, parsePoWithLibrary(ours, path), path);
        ++tried;
    }
    // Without this a machine that has neither jar would report a pass although nothing was
    // compared.
    if (tried == 0)
        GTEST_SKIP() << "no jar of /usr/share/java at hand";
}

}  // namespace
}  // namespace lexorin
