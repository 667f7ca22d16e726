// The phone's texts of a manifest and a .jad: which attributes are offered and in what order, how
// a manifest line is wrapped, and how a .jad takes the texts in its own encoding.
#include "archive/phone_texts.h"

#include <gtest/gtest.h>

#include "archive/jad_file.h"
#include "archive/text_resources.h"
#include "text/line_text.h"

namespace lexorin {
namespace {

// The bytes go over unconverted, so a case can hold bytes that are no UTF-8. A literal passed here
// ends at its first NUL byte.
std::vector<uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// Each text becomes "attribute=value" in UTF-8, in the resource's own order, so comparing one
// vector checks the attributes, the values, their order and that nothing else was offered.
std::vector<std::string> textsOf(const TextResource& resource) {
    std::vector<std::string> texts;
    for (size_t i = 0; i < resource.textCount(); ++i)
        texts.push_back(resource.attributeOf(i) + "=" + utf8FromLineText(resource.text(i)));
    return texts;
}

TEST(PhoneTextsTest, OffersTheFourAttributesInTheirOrder) {
    // In the first case MIDlet-10 stands before MIDlet-2 but is offered after it: the numbers are
    // compared, not the characters. "  Two " loses its spaces and ends at the comma, and "Long na"
    // and " me" join without the continuation's space. In the other two cases a bad attribute
    // costs only itself: MIDlet-1 is still offered.
    const struct {
        const char* what;
        const char* manifest;
        std::vector<std::string> texts;
    } cases[] = {
        {"the main section only, MIDlet lines by n, continuations joined",
         "Manifest-Version: 1.0\r\nMIDlet-10: Ten, /t.png, T\r\nMIDlet-Delete-Confirm: Sure?\r\n"
         "MIDlet-2:  Two , /t.png, T\r\nMIDlet-Vendor: Acme\r\nMIDlet-Name: Long na\r\n me\r\n"
         "MIDlet-Description: Fun\r\n\r\nName: MIDlet-Name\r\nMIDlet-Name: Not the game\r\n",
         {"MIDlet-Name=Long name", "MIDlet-Description=Fun", "MIDlet-2=Two", "MIDlet-10=Ten",
          "MIDlet-Delete-Confirm=Sure?"}},
        {"an attribute given twice is not offered, nor an empty one",
         "MIDlet-Name: A\nMIDlet-Name: B\nMIDlet-Description: \nMIDlet-1: Game, , Main\n",
         {"MIDlet-1=Game"}},
        {"a value that is no UTF-8",
         "MIDlet-Name: \xC8\xE3\xF0\xE0\nMIDlet-1: Game, , Main\n",
         {"MIDlet-1=Game"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<TextResource> resource =
            TextResource::recognise("META-INF/MANIFEST.MF", bytesOf(c.manifest));
        // Ends the whole test before an empty optional would be dereferenced, so the cases after a
        // failing one are not run.
        ASSERT_TRUE(resource);
        EXPECT_EQ(resource->kind(), ResourceKind::PhoneTexts);
        EXPECT_EQ(textsOf(*resource), c.texts);
    }
    // A manifest without them, and any other entry of such lines, is no resource of the phone.
    EXPECT_FALSE(TextResource::recognise("META-INF/MANIFEST.MF",
                                         bytesOf("Manifest-Version: 1.0\r\nMain-Class: A\r\n")));
    std::optional<TextResource> other =
        TextResource::recognise("notes.txt", bytesOf("MIDlet-Name: Space Raiders\n"));
    // Whether such lines are taken as another kind of resource is left open; only the phone's kind
    // is ruled out.
    EXPECT_TRUE(!other || other->kind() != ResourceKind::PhoneTexts);
}

TEST(PhoneTextsTest, RewritesOnlyTheTranslatedLinesWrappedAt72Bytes) {
    // MIDlet-1 stands above MIDlet-Name here, yet MIDlet-Name has position 0 and MIDlet-1 position
    // 1: positions follow the order of offering, not the lines of the file.
    const std::string manifest =
        "Manifest-Version: 1.0\nMIDlet-1: Raiders, /i.png, Main\nMIDlet-Name: Raiders\n"
        "Created-By: hand\n\nName: Main.class\nSHA1-Digest: x\n\n";
    std::optional<TextResource> resource =
        TextResource::recognise("META-INF/MANIFEST.MF", bytesOf(manifest));
    ASSERT_TRUE(resource);
    // 40 Cyrillic letters: 80 bytes, continued after a whole letter.
    std::string name;
    for (int i = 0; i < 40; ++i)
        name += "Я";
    const ResourceRewrite result =
        resource->rewrite([&](size_t position) -> std::optional<std::string> {
            if (position == 0)
                return *lineTextFromUtf8(name);
            return *lineTextFromUtf8("Налётчики");
        });
    EXPECT_EQ(result.applied, (std::vector<size_t>{0, 1}));
    const std::string written(result.bytes.begin(), result.bytes.end());
    // "MIDlet-Name: " is 13 bytes: 29 letters (58 bytes) fit the first line, the rest follow.
    std::string first = "MIDlet-Name: ";
    // 13 + 29 * 2 = 71 bytes. A 30th letter would make 73, so the line ends one byte short of 72
    // rather than cut it.
    for (int i = 0; i < 29; ++i)
        first += "Я";
    // The continuation's leading space is no part of the value. With the 11 letters left the line
    // has 23 bytes.
    std::string rest = " ";
    for (int i = 29; i < 40; ++i)
        rest += "Я";
    // In MIDlet-1 only the part before the first comma changes. The bare LF line ends and the
    // section with the digest come out as they were.
    EXPECT_EQ(written, "Manifest-Version: 1.0\nMIDlet-1: Налётчики, /i.png, Main\n" + first + "\n" +
                           rest + "\nCreated-By: hand\n\nName: Main.class\nSHA1-Digest: x\n\n");

    // A MIDlet's name holding a comma, a text holding a line break: refused.
    EXPECT_EQ(resource->refusalOf(1, "A, B", false),
              "MIDlet-1: a MIDlet's name cannot hold a "
              "comma, which ends the name on the phone");
    EXPECT_EQ(resource->refusalOf(0, "A\nB", false),
              "MIDlet-Name: the phone's text cannot hold a line break");
    // The text of MIDlet-Name runs to the end of its value, so the comma refused for MIDlet-1 is
    // accepted here.
    EXPECT_FALSE(resource->refusalOf(0, "A, B", false));
}

TEST(PhoneTextsTest, WrappingNeverCutsACharacter) {
    for (size_t prefix = 0; prefix < 8; ++prefix) {
        // A four-byte character wherever the line ends fall.
        const std::string logical = "MIDlet-Name: " + std::string(prefix, 'x') +
                                    std::string(30, 'a') + "\xF0\x9F\x98\x80" +
                                    std::string(60, 'b') + "\xF0\x9F\x98\x80\xD0\xAF";
        const std::string wrapped = wrappedManifestLine(logical, "\r\n");
        std::string joined;
        size_t start = 0;
        // Undoes the wrapping line by line. The last line has no line end: find gives npos, end
        // becomes the size, and start = end + 2 then ends the loop.
        while (start <= wrapped.size()) {
            size_t end = wrapped.find("\r\n", start);
            if (end == std::string::npos)
                end = wrapped.size();
            const std::string line = wrapped.substr(start, end - start);
            // The line is cut before its "\r\n", so the limit is checked without the line end.
            EXPECT_LE(line.size(), kManifestLineBytes);
            EXPECT_TRUE(isValidUtf8(line)) << line;
            // Every line but the first gives up its one leading space, and what is left must join
            // into the logical line again.
            joined += start == 0 ? line : line.substr(1);
            start = end + 2;
        }
        EXPECT_EQ(joined, logical);
    }
}

TEST(PhoneTextsTest, TheJadTakesTheTextsInItsOwnEncoding) {
    const std::string jad =
        "MIDlet-1:  Game , /i.png, Main\r\nMIDlet-Name: Game\r\nMIDlet-Vendor: A\r\n";
    // Values are matched by attribute, not by order. The .jad has no MIDlet-Description, and none
    // is added. The spaces around "Game" stay around its replacement.
    const std::vector<PhoneTextValue> texts = {
        {"MIDlet-Name", "Игра"}, {"MIDlet-1", "Игра"}, {"MIDlet-Description", "Весело"}};
    EXPECT_EQ(withPhoneTexts(jad, texts),
              "MIDlet-1:  Игра , /i.png, Main\r\nMIDlet-Name: Игра\r\nMIDlet-Vendor: A\r\n");
    // UTF-16 big-endian stays so.
    auto utf16be = [](std::string_view utf8) {
        std::string bytes = "\xFE\xFF";
        for (char16_t unit : utf16FromLineText(*lineTextFromUtf8(utf8))) {
            // High byte first: "И", U+0418, becomes 04 18, and a line end becomes 00 0D 00 0A.
            bytes += static_cast<char>(unit >> 8);
            bytes += static_cast<char>(unit & 0xFF);
        }
        return bytes;
    };
    EXPECT_EQ(
        withPhoneTexts(utf16be(jad), texts),
        utf16be("MIDlet-1:  Игра , /i.png, Main\r\nMIDlet-Name: Игра\r\nMIDlet-Vendor: A\r\n"));
    // Reading gives UTF-8 without the spaces around the name. MIDlet-1 comes first here, as in the
    // .jad, and MIDlet-Vendor is left out.
    EXPECT_EQ(jadPhoneTexts(utf16be(jad)),
              (std::vector<PhoneTextValue>{{"MIDlet-1", "Game"}, {"MIDlet-Name", "Game"}}));
    // Neither UTF-8 nor UTF-16: not written into.
    EXPECT_FALSE(withPhoneTexts("MIDlet-Name: \xC8\xE3\xF0\xE0\r\n", texts));
    // Reading refuses the same bytes as writing: C8 opens a two-byte UTF-8 character that E3
    // cannot continue, and no byte-order mark announces UTF-16.
    EXPECT_FALSE(jadPhoneTexts("MIDlet-Name: \xC8\xE3\xF0\xE0\r\n"));
}

}  // namespace
}  // namespace lexorin
