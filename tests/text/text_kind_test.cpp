// Which texts are guessed to be for the program rather than for the player.
#include "text/text_kind.h"

#include <gtest/gtest.h>

#include "platform/ansi_code_page.h"

namespace lexorin {
namespace {

// A slash, a dot or a percent sign does not settle the kind by itself, so the table sets near
// misses against the matches: com/game/Menu is a class name but km/h is ordinary, game.Menu is a
// class name but Mr.Smith is not, and %d is a pattern but 100% is not. Words around a marker count
// too, since "Score: %d" and "Save to /menu.png" stay ordinary. A change to the guessing has to
// hold both sides of such pairs.
TEST(TextKindTest, GuessesPathsClassNamesAndPatterns) {
    const struct {
        const char* text;
        TextKind kind;
    } cases[] = {
        // Resource paths.
        {"/menu.png", TextKind::ResourcePath},
        {"data/levels.bin", TextKind::ResourcePath},
        {"/res/sounds/theme.MID", TextKind::ResourcePath},
        {"/i/", TextKind::ResourcePath},
        {"font.fnt", TextKind::ResourcePath},
        {"Menu.class", TextKind::ResourcePath},
        {"gfx/hero-1.spr", TextKind::ResourcePath},
        {"../menu.png", TextKind::ResourcePath},
        // Class names.
        {"com.game.Menu", TextKind::ClassName},
        {"game.Menu", TextKind::ClassName},
        {"javax.microedition.lcdui.Font", TextKind::ClassName},
        {"com/game/Menu", TextKind::ClassName},
        {"a.b.c", TextKind::ClassName},
        // Format patterns.
        {"%d", TextKind::FormatPattern},
        {"{0}", TextKind::FormatPattern},
        {"%02d:%02d", TextKind::FormatPattern},
        {"%d/%d", TextKind::FormatPattern},
        {"{0} - {1}", TextKind::FormatPattern},
        {"%1$s%%", TextKind::FormatPattern},
        {" %s ", TextKind::FormatPattern},
        // Texts to translate.
        {"Play", TextKind::Ordinary},
        {"Score: %d", TextKind::Ordinary},
        {"Очки: %d", TextKind::Ordinary},
        {"{0} points", TextKind::Ordinary},
        {"and/or", TextKind::Ordinary},
        {"km/h", TextKind::Ordinary},
        {"Yes/No", TextKind::Ordinary},
        {"e.g", TextKind::Ordinary},
        {"Mr.Smith", TextKind::Ordinary},
        {"Game over.", TextKind::Ordinary},
        {"1.5", TextKind::Ordinary},
        {"100%", TextKind::Ordinary},
        {"%", TextKind::Ordinary},
        {"/", TextKind::Ordinary},
        {"Save to /menu.png", TextKind::Ordinary},
        {"1/2", TextKind::Ordinary},
        {"{", TextKind::Ordinary},
        {"Привет.Мир", TextKind::Ordinary},
        {"", TextKind::Ordinary},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(guessTextKind(c.text), c.kind) << c.text;
        // Comparing two truth values checks both directions at once: an ordinary text must have an
        // empty description, and a text of another kind must have a non-empty one.
        EXPECT_EQ(describeTextKind(c.kind).empty(), c.kind == TextKind::Ordinary) << c.text;
    }
}

}  // namespace
}  // namespace lexorin
