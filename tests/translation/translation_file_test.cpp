// The file being translated as units: a lone class and a game's archive read, their side file
// written and read through one road.
#include "translation/translation_file.h"

#include <gtest/gtest.h>

#include "platform/ansi_code_page.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_dir.h"

namespace lexorin {
namespace {

// Sets the translation of the line showing `original` (UTF-8) in the unit of entry `name`.
void translate(TranslationFile& file, std::string_view name, std::string_view original,
               std::string_view translation) {
    // The first unit and the first line that match take the translation and end the search, so a
    // text that stands twice in a class is translated at its first place. The units are const
    // here, but their lines are reached through a pointer and stay writable.
    for (const TranslationUnit& unit : file.units()) {
        if (unit.entryName != name)
            continue;
        for (size_t position = 0; position < unit.lines->count(); ++position) {
            if (unit.lines->text(position) == original) {
                unit.lines->record(position).translation = translation;
                return;
            }
        }
    }
    // Reached when no line matched. It fails the test but lets it run on, so later expectations
    // may fail as a result of this one.
    ADD_FAILURE() << original << " is not a line of " << name;
}

class TranslationFileTest : public test::GameTest {};

TEST_F(TranslationFileTest, ArchiveSideFileHoldsOneSectionPerClassAndKeepsOthers) {
    std::string side = (dir / "game.rus").string();
    // Neither section belongs to a class of the game: [data] is what a lone class uses, and
    // gone/Old.class is not in the archive. Writing has to carry both over untouched.
    test::writeFile(side, "[data]\r\n0=old\r\n[gone/Old.class]\r\n0=kept\r\n");
    std::optional<Problem> error;
    auto file = TranslationFile::open(jarPath().string(), error);
    ASSERT_NE(file, nullptr) << error;
    translate(*file, "com/game/Menu.class", "Quit", "Выход");
    file->writeSideFile(side);

    std::string written = test::readText(side);
    EXPECT_NE(written.find("[data]\r\n0=old\r\n[gone/Old.class]\r\n0=kept\r\n"), written.npos);
    EXPECT_NE(written.find("[com/game/Menu.class]\r\n0=\r\n1=" + utf8ToAnsi("Выход") + "\r\n"),
              written.npos);

    auto reread = TranslationFile::open(jarPath().string(), error);
    ASSERT_NE(reread, nullptr) << error;
    // The second object was opened afresh, so the translation can reach it only through the side
    // file.
    reread->readSideFile(side);
    const FileLines& lines = reread->lines();
    bool found = false;
    for (size_t position = 0; position < lines.count(); ++position) {
        // Positions run over the whole archive; subtracting the unit's first position gives the
        // line within its class. The flag catches a loop that meets no such line and so checks
        // nothing.
        if (reread->unitAt(position).entryName == "com/game/Menu.class" &&
            position - reread->unitAt(position).first == 1) {
            EXPECT_EQ(lines.record(position).translation, "Выход");
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(TranslationFileTest, ReadForItsLinesAloneAGameKeepsEveryLineAndNoModel) {
    const std::string side = (dir / "game.rus").string();
    test::writeFile(side, "[com/game/Menu.class]\r\n1=" + utf8ToAnsi("Выход") + "\r\n");
    std::optional<Problem> error;
    auto whole = TranslationFile::open(jarPath().string(), error);
    ASSERT_NE(whole, nullptr) << error;
    auto bare = TranslationFile::open(jarPath().string(), error, KeptModels::None);
    ASSERT_NE(bare, nullptr) << error;
    whole->readSideFile(side);
    bare->readSideFile(side);

    // Fatal on purpose: the loop below indexes both lists with one index.
    ASSERT_EQ(bare->units().size(), whole->units().size());
    for (size_t index = 0; index < whole->units().size(); ++index) {
        const TranslationUnit& unit = bare->units()[index];
        EXPECT_EQ(unit.entryName, whole->units()[index].entryName);
        EXPECT_EQ(unit.kind(), whole->units()[index].kind());
        // With no model kept, the name, kind and section must still be known.
        EXPECT_EQ(unit.classFile(), nullptr);
        EXPECT_EQ(unit.section().name, whole->units()[index].section().name);
    }
    ASSERT_EQ(bare->lines().count(), whole->lines().count());
    for (size_t position = 0; position < whole->lines().count(); ++position) {
        EXPECT_EQ(bare->lines().text(position), whole->lines().text(position));
        EXPECT_EQ(bare->lines().record(position).cpIndex, whole->lines().record(position).cpIndex);
        EXPECT_EQ(bare->lines().record(position).translation,
                  whole->lines().record(position).translation);
    }
    EXPECT_TRUE(bare->holdsTranslations());
}

}  // namespace
}  // namespace lexorin
