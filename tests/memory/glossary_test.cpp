// The glossary in the memory's database and its exchange files: terms added, edited and removed;
// TBX, OmegaT and CSV files written and read back by Python's own XML and CSV readers; hostile
// TBX refused; and `lexorin-cli glossary` with its exit codes.
#include "memory/glossary.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "memory/glossary_files.h"
#include "platform/error.h"
#include "tests/memory/memory_fixture.h"
#include "tests/support/cli_run.h"
#include "tests/support/fifo_guard.h"
#include "tests/support/temp_dir.h"

namespace lexorin {
namespace {

// Adds two tools to the memory fixture: one puts a file into the test's folder, the other lets
// Python read a file, so that the writers are checked by a parser other than the program's own.
class GlossaryTest : public test::MemoryTest {
  protected:
    // Returns the path as a string, ready for the command line and the file readers. Writing the
    // same name again replaces the text, which python() relies on for its script.
    std::string write(const std::string& name, const std::string& text) {
        test::writeFile(dir / name, text);
        return (dir / name).string();
    }
    // What `script` prints for `file`, run by python3.
    std::string python(const std::string& script, const std::string& file) {
        write("read.py", script);
        // Both paths stand in single quotes for the shell, so neither may contain one. Standard
        // error is merged into the output, which brings a Python traceback into the failure
        // message below.
        FILE* pipe = ::popen(
            ("python3 '" + (dir / "read.py").string() + "' '" + file + "' 2>&1").c_str(), "r");
        // A fatal ASSERT needs a void function, and this one returns a string, so the check can
        // only be an EXPECT.
        EXPECT_NE(pipe, nullptr);
        std::string printed;
        char buffer[4096];
        // Reads until the script closes its end. Only then is pclose() called, so the script is
        // not cut off while it is still printing.
        while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
            printed.append(buffer, got);
        // An uncaught exception or a failed assert in the script gives a non-zero status, so the
        // scripts can check things themselves, such as the root tag or the CSV header.
        EXPECT_EQ(::pclose(pipe), 0) << printed;
        return printed;
    }
};

// One glossary goes through its whole life here, and each step builds on the terms left by the one
// before, so the order of the statements matters.
TEST_F(GlossaryTest, TermsAreAddedEditedAndRemovedWhateverTheirCase) {
    auto memory = openMemory();
    Glossary& glossary = memory->glossary();
    // Terms are matched without regard to case or outer blanks: " dragon " adds a translation to
    // "Dragon", and "DRAGON" with a translation it already has changes nothing.
    EXPECT_EQ(glossary.add("Dragon", "Дракон", "the foe"), Glossary::Added::NewTerm);
    EXPECT_EQ(glossary.add(" dragon ", "Змей"), Glossary::Added::NewTranslation);
    EXPECT_EQ(glossary.add("DRAGON", "Дракон"), Glossary::Added::Known);
    EXPECT_EQ(glossary.add("Back", "Назад"), Glossary::Added::NewTerm);
    // Neither side may be empty, and a side of blanks alone counts as empty.
    EXPECT_THROW(glossary.add("", "Пусто"), std::invalid_argument);
    EXPECT_THROW(glossary.add("Empty", "  "), std::invalid_argument);
    // The list is sorted by source, so "Back" comes first although it was added last. "Dragon"
    // keeps its first spelling and its note, and its translations stay in the order they were
    // added.
    const std::vector<GlossaryTerm> terms = glossary.terms();
    ASSERT_EQ(terms.size(), 2u);
    EXPECT_EQ(terms[0].source, "Back");
    EXPECT_EQ(terms[1].source, "Dragon");
    EXPECT_EQ(terms[1].translations, (std::vector<std::string>{"Дракон", "Змей"}));
    EXPECT_EQ(terms[1].note, "the foe");

    // Another connection to the same database sees them: the glossary is the user's, not the
    // window's.
    {
        auto other = openMemory();
        EXPECT_EQ(other->glossary().find("dragon")->translations.size(), 2u);
        other->glossary().add("Sword", "Меч");
    }
    // "Sword" came in through the other connection after this one was opened, so find() must see
    // the database as it is now and not an earlier copy.
    EXPECT_TRUE(glossary.find("sword"));

    // The edited copy keeps the id it was found with, so store() replaces that term. The new order
    // of translations is kept, and an empty note clears the old one.
    GlossaryTerm edited = *glossary.find("Dragon");
    edited.translations = {"Змей", "Дракон"};
    edited.note = "";
    glossary.store(edited);
    EXPECT_EQ(glossary.find("Dragon")->translations, (std::vector<std::string>{"Змей", "Дракон"}));
    // Renaming "Back" to "SWORD" collides with "Sword", because the clash is found whatever the
    // case.
    GlossaryTerm clash = *glossary.find("Back");
    clash.source = "SWORD";
    EXPECT_THROW(glossary.store(clash), std::invalid_argument);

    // The table's OK is one transaction: a clash anywhere changes nothing.
    GlossaryTerm renamed = *glossary.find("Back");
    renamed.source = "Return";
    // The first list holds the ids to remove, the second the terms to store. The clash comes last,
    // after a removal and a rename that would both succeed, so the three checks below hold only if
    // these are undone too.
    EXPECT_THROW(glossary.update({glossary.find("Dragon")->id}, {renamed, clash}),
                 std::invalid_argument);
    EXPECT_TRUE(glossary.find("Dragon"));
    EXPECT_TRUE(glossary.find("Back"));
    EXPECT_FALSE(glossary.find("Return"));

    // Given a translation, remove() takes away just that one; without one, the whole term goes. It
    // returns false when there was nothing to remove.
    EXPECT_TRUE(glossary.remove("dragon", std::string("Змей")));
    EXPECT_EQ(glossary.find("Dragon")->translations, std::vector<std::string>{"Дракон"});
    EXPECT_FALSE(glossary.remove("dragon", std::string("Змей")));
    // The term goes with its last translation.
    EXPECT_TRUE(glossary.remove("Dragon", std::string("Дракон")));
    EXPECT_FALSE(glossary.find("Dragon"));
    EXPECT_TRUE(glossary.remove("Back"));
    EXPECT_FALSE(glossary.remove("Back"));
    // Only "Sword", added through the second connection, is left.
    EXPECT_EQ(glossary.terms().size(), 1u);
}

TEST_F(GlossaryTest, ExchangeFilesRoundTripThroughPythonsReaders) {
    // Each text is a trap for some format: quotes must be doubled in CSV, "&" and "<" escaped in
    // XML, and the line break has no place in a tab-separated row. Three terms with 1, 2 and 1
    // translations make 4 rows.
    const std::vector<GlossaryTerm> terms = {
        {0, "Back", {"Назад"}, ""},
        {0, "Dragon", {"Дракон", "Змей"}, "the hero's foe, \"red\""},
        {0, "Tom & Jerry <3", {"Том и Джерри"}, "line\nbreak"},
    };
    const MemoryLanguages languages;
    const std::string tbx = (dir / "g.tbx").string();
    const std::string csv = (dir / "g.csv").string();
    const std::string txt = (dir / "g.txt").string();
    writeGlossaryFile(tbx, terms, GlossaryFormat::Tbx, languages);
    writeGlossaryFile(csv, terms, GlossaryFormat::Csv, languages);
    writeGlossaryFile(txt, terms, GlossaryFormat::OmegaT, languages);

    // The rows as Python's repr() prints them, one for each pair of source and translation, with
    // the note repeated. The note holds both kinds of quotes, so repr() uses single quotes outside
    // and escapes the apostrophe.
    const std::string rows =
        "('Back', 'Назад', '')\n"
        "('Dragon', 'Дракон', 'the hero\\'s foe, \"red\"')\n"
        "('Dragon', 'Змей', 'the hero\\'s foe, \"red\"')\n"
        "('Tom & Jerry <3', 'Том и Джерри', 'line\\nbreak')\n";
    // The script looks the terms up by the codes "en" and "ru", which a default MemoryLanguages
    // must therefore write.
    EXPECT_EQ(python("import sys, xml.etree.ElementTree as E\n"
                     "root = E.parse(sys.argv[1]).getroot()\n"
                     "assert root.tag == 'martif'\n"
                     "lang = '{http://www.w3.org/XML/1998/namespace}lang'\n"
                     "for entry in root.iter('termEntry'):\n"
                     "    note = entry.findtext('descrip') or ''\n"
                     "    sets = {s.get(lang): [t.text for t in s.iter('term')]\n"
                     "            for s in entry.findall('langSet')}\n"
                     "    for target in sets['ru']:\n"
                     "        print(repr((sets['en'][0], target, note)))\n",
                     tbx),
              rows);
    // newline='' leaves line breaks to the csv module; otherwise Python would translate them
    // before the quoted note is parsed.
    EXPECT_EQ(python("import sys, csv\n"
                     "reader = csv.reader(open(sys.argv[1], encoding='utf-8', newline=''))\n"
                     "assert next(reader) == ['source', 'target', 'note']\n"
                     "for row in reader:\n"
                     "    print(repr(tuple(row)))\n",
                     csv),
              rows);
    // OmegaT's rows cannot hold a line break: it became a blank.
    EXPECT_EQ(python("import sys, csv\n"
                     "for row in csv.reader(open(sys.argv[1], encoding='utf-8', newline=''),\n"
                     "                      delimiter='\\t', quoting=csv.QUOTE_NONE):\n"
                     "    print(repr(tuple(row + [''] * (3 - len(row)))))\n",
                     txt),
              "('Back', 'Назад', '')\n"
              "('Dragon', 'Дракон', 'the hero\\'s foe, \"red\"')\n"
              "('Dragon', 'Змей', 'the hero\\'s foe, \"red\"')\n"
              "('Tom & Jerry <3', 'Том и Джерри', 'line break')\n");

    // And each reads back into a glossary as it was written.
    for (const auto& [path, format] :
         {std::pair(tbx, GlossaryFormat::Tbx), std::pair(csv, GlossaryFormat::Csv),
          std::pair(txt, GlossaryFormat::OmegaT)}) {
        SCOPED_TRACE(path);
        // Row 0 is "Back", 1 and 2 are "Dragon" with its two translations, and 3 is "Tom & Jerry
        // <3". The last note is not compared, as OmegaT's file has a blank where the other two
        // have the line break.
        const std::vector<GlossaryRow> read = readGlossaryFile(path, format, languages);
        ASSERT_EQ(read.size(), 4u);
        EXPECT_EQ(read[2].source, "Dragon");
        EXPECT_EQ(read[2].target, "Змей");
        EXPECT_EQ(read[2].note, "the hero's foe, \"red\"");
        EXPECT_EQ(read[3].source, "Tom & Jerry <3");
    }
}

// What XML 1.0 cannot hold (a control character, U+FFFE, U+FFFF, bytes that are no UTF-8) is
// left out of a TBX file, which then reads back.
TEST_F(GlossaryTest, ATbxFileLeavesOutWhatXmlCannotHold) {
    // The bad bytes stand at the end of each field, so the good text before them must survive
    // unchanged. The last three bytes of the note encode a surrogate, which UTF-8 does not allow.
    const std::vector<GlossaryTerm> terms = {
        {0, "Bell\x07", {"Звонок\xEF\xBF\xBF"}, "note\xEF\xBF\xBE\xED\xA0\x80"}};
    const std::string tbx = (dir / "odd.tbx").string();
    writeGlossaryFile(tbx, terms, GlossaryFormat::Tbx, MemoryLanguages{});
    const std::vector<GlossaryRow> read =
        readGlossaryFile(tbx, GlossaryFormat::Tbx, MemoryLanguages{});
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].source, "Bell");
    EXPECT_EQ(read[0].target, "Звонок");
    EXPECT_EQ(read[0].note, "note");
}

TEST_F(GlossaryTest, ReadsTbxAsLokalizeWritesItAndRefusesWhatItMustNotExpand) {
    // As Lokalize writes it, with a DTD that would break the read if it were fetched.
    const std::string lokalize = write("lokalize.tbx", R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE martif PUBLIC "ISO 12200:1999A//DTD MARTIF core (DXFcdV04)//EN" "http://example.invalid/TBXcdv04.dtd">
<martif type="TBX" xml:lang="en_US">
  <martifHeader><fileDesc><titleStmt><title>Game</title></titleStmt></fileDesc></martifHeader>
  <text>
    <body>
      <termEntry id="1">
        <descripGrp><descrip type="definition">The hero's foe</descrip></descripGrp>
        <langSet xml:lang="en_US"><ntig><termGrp><term>Dragon</term></termGrp></ntig></langSet>
        <langSet xml:lang="ru"><ntig><termGrp><term>Дракон</term></termGrp></ntig>
          <tig><term>Змей</term></tig></langSet>
        <langSet xml:lang="de"><tig><term>Drache</term></tig></langSet>
      </termEntry>
      <termEntry id="2">
        <langSet xml:lang="EN"><tig><term> Back </term></tig></langSet>
        <langSet xml:lang="RU-ru"><tig><term>Назад</term></tig></langSet>
      </termEntry>
      <termEntry id="3"><langSet xml:lang="en"><tig><term>Alone</term></tig></langSet></termEntry>
    </body>
  </text>
</martif>
)");
    // Entry 1 gives two rows, one for each Russian term, and its German is passed over. Entry 2
    // matches although its codes are "EN" and "RU-ru", and its blanks are trimmed. Entry 3 has no
    // translation and gives no row: 2 + 1 + 0 = 3.
    const std::vector<GlossaryRow> rows =
        readGlossaryFile(lokalize, GlossaryFormat::Tbx, MemoryLanguages{});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].source, "Dragon");
    EXPECT_EQ(rows[0].target, "Дракон");
    // The definition sits inside a descripGrp here, not directly under the entry, and still
    // becomes the note.
    EXPECT_EQ(rows[0].note, "The hero's foe");
    EXPECT_EQ(rows[1].target, "Змей");
    EXPECT_EQ(rows[2].source, "Back");
    EXPECT_EQ(rows[2].target, "Назад");

    // Each bad text is paired with a part of the message it must give. Declaring an entity is
    // enough to be refused, whether its value is inline or in another file; the third text breaks
    // off in the middle, and the fourth is well formed but has another root.
    const struct {
        const char* text;
        const char* said;
    } kRefused[] = {
        {"<?xml version=\"1.0\"?><!DOCTYPE martif [<!ENTITY x \"boom\">]><martif><text><body>"
         "<termEntry><langSet xml:lang=\"en\"><tig><term>&x;</term></tig></langSet></termEntry>"
         "</body></text></martif>",
         "declares entities"},
        {"<?xml version=\"1.0\"?><!DOCTYPE martif [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
         "<martif>&x;</martif>",
         "declares entities"},
        {"<martif><text><body><termEntry>", "not a well-formed XML file"},
        {"<tmx version=\"1.4\"/>", "not a TBX file"},
    };
    for (const auto& refused : kRefused) {
        const std::string path = write("bad.tbx", refused.text);
        try {
            readGlossaryFile(path, GlossaryFormat::Tbx, MemoryLanguages{});
            // Reached only when the read did not throw. An exception of another type than Error is
            // not caught here and fails the test as well.
            ADD_FAILURE() << "read: " << refused.text;
        } catch (const Error& error) {
            EXPECT_NE(std::string(error.what()).find(refused.said), std::string::npos)
                << error.what();
        }
    }
}

TEST_F(GlossaryTest, ATbxEntryOfManySynonymsIsNotMultipliedIntoRowsBeyondWhatTheFileHolds) {
    // One entry of 1,000 source terms and 1,000 translations: 60 KB of XML. Every source paired
    // with every translation is a million rows, and the 170 KB file of 3,000 of each holds an
    // import for minutes and gigabytes.
    constexpr int kTerms = 1000;
    // Builds one entry with sources s0 to s999 and targets t0 to t999, each a single term in its
    // own tig.
    std::string sources;
    std::string targets;
    for (int i = 0; i < kTerms; ++i) {
        sources += "<tig><term>s" + std::to_string(i) + "</term></tig>";
        targets += "<tig><term>t" + std::to_string(i) + "</term></tig>";
    }
    const std::string path =
        write("synonyms.tbx",
              "<?xml version=\"1.0\"?><martif type=\"TBX\"><text><body><termEntry>"
              "<langSet xml:lang=\"en\">" +
                  sources + "</langSet><langSet xml:lang=\"ru\">" + targets +
                  "</langSet></termEntry></body></text></martif>");
    // Either outcome will do: the reader may refuse the file with an Error, or return at most 2 ×
    // 1000 = 2,000 rows. Pairing everything would give 1,000 × 1,000 = 1,000,000 rows and fail.
    try {
        const std::vector<GlossaryRow> rows =
            readGlossaryFile(path, GlossaryFormat::Tbx, MemoryLanguages{});
        EXPECT_LE(rows.size(), static_cast<size_t>(2 * kTerms));
    } catch (const Error& error) {
        SUCCEED() << "refused: " << error.what();
    }
}

TEST_F(GlossaryTest, CsvHeadersQuotesAndOmegaTComments) {
    // One text with many cases: a byte order mark, a header in capitals, both kinds of line ends,
    // a quoted comma, doubled quotes and a blank line. Header and blank line give no rows, which
    // leaves three.
    const std::vector<GlossaryRow> csv = parseGlossaryCsv(
        "\xEF\xBB\xBFSource,Target\r\nDragon,Дракон\r\n\"Back, home\",\"Назад "
        "\"\"домой\"\"\",note\n"
        "\nOnly\n");
    ASSERT_EQ(csv.size(), 3u);
    EXPECT_EQ(csv[0].source, "Dragon");
    EXPECT_EQ(csv[1].source, "Back, home");
    EXPECT_EQ(csv[1].target, "Назад \"домой\"");
    EXPECT_EQ(csv[1].note, "note");
    // A row with a source alone is kept with an empty target; the parser does not drop it.
    EXPECT_EQ(csv[2].target, "");
    // A first row that is no header is a term.
    EXPECT_EQ(parseGlossaryCsv("Dragon,Дракон\n").size(), 1u);
    // A quote that is never closed is an error, not a field that runs to the end of the text.
    EXPECT_THROW(parseGlossaryCsv("\"open,field\n"), Error);
    // The byte \xC4 begins a two-byte UTF-8 character, but the line ends before the second byte.
    EXPECT_THROW(parseGlossaryCsv("Dragon,\xC4\n"), Error);

    // The "#" line is skipped. The first row ends in \r\n, and its note must come back without the
    // \r; the second has just two columns.
    const std::vector<GlossaryRow> tsv =
        parseGlossaryTsv("# OmegaT glossary\nDragon\tДракон\tthe foe\r\nBack\tНазад\n");
    ASSERT_EQ(tsv.size(), 2u);
    EXPECT_EQ(tsv[0].note, "the foe");
    EXPECT_EQ(tsv[1].target, "Назад");
}

// The commands share the glossary in the test's memory, so each expected output depends on the
// commands before it.
TEST_F(GlossaryTest, CommandLine) {
    EXPECT_EQ(test::runCli({"glossary", "add", "Dragon", "Дракон", "--note", "the foe"}).out,
              "new term\n");
    EXPECT_EQ(test::runCli({"glossary", "add", "dragon", "Змей"}).out, "translation added\n");
    EXPECT_EQ(test::runCli({"glossary", "add", "Dragon", "Змей"}).out, "already in the glossary\n");
    // "Back" is one new term with two new translations, since a new term's first translation is
    // counted as well. "Dragon" with "Змей" is the known one, and the row without a source is
    // skipped.
    const std::string csv = write("more.csv",
                                  "source,target,note\nBack,Назад,\nBack,Вернуться,\n"
                                  "Dragon,Змей,\n,Пусто,\n");
    const std::string txt = write("omegat.utf8", "Tab\tТаб\tkey\n");
    test::CliResult imported = test::runCli({"glossary", "import", csv, txt});
    EXPECT_EQ(imported.code, 0) << imported.err;
    EXPECT_EQ(imported.out, csv + ": 1 new terms, 2 new translations, 1 known, 1 skipped\n" + txt +
                                ": 1 new terms, 1 new translations, 0 known, 0 skipped\n");
    // Each line has the source, the translations joined by " | " and the note. An empty note still
    // leaves its tab, as after "Вернуться".
    test::CliResult listed = test::runCli({"glossary", "list"});
    EXPECT_EQ(listed.code, 0);
    EXPECT_EQ(listed.out,
              "Back\tНазад | Вернуться\t\nDragon\tДракон | Змей\tthe foe\nTab\tТаб\tkey\n");

    const std::string out = (dir / "out.tbx").string();
    // The count is of terms, not of translations: there are 3 terms but 5 translations.
    EXPECT_EQ(test::runCli({"glossary", "export", "-o", out}).out, out + ": 3 terms written\n");
    // "Back" had two translations and stays with the other one, while "Tab", removed without
    // naming a translation, goes whole.
    EXPECT_EQ(test::runCli({"glossary", "remove", "Back", "Назад"}).code, 0);
    EXPECT_EQ(test::runCli({"glossary", "remove", "Tab"}).code, 0);
    test::CliResult missing = test::runCli({"glossary", "remove", "Tab"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "lexorin-cli: Tab is not in the glossary\n");
    EXPECT_EQ(test::runCli({"glossary", "list"}).out,
              "Back\tВернуться\t\nDragon\tДракон | Змей\tthe foe\n");

    // A file of no known name is read as what it begins with.
    const std::string plain = write("terms", "\xEF\xBB\xBFSword\tМеч\n");
    EXPECT_EQ(test::runCli({"glossary", "import", plain}).out,
              plain + ": 1 new terms, 1 new translations, 0 known, 0 skipped\n");

    // Files that cannot be read, a memory that cannot be used.
    EXPECT_EQ(test::runCli({"glossary", "import", (dir / "none.csv").string()}).code, 1);
    // Opening a FIFO for reading normally blocks until a writer comes. None will come here, so the
    // import has to end with code 1 without waiting.
    test::makeFifo(dir / "fifo");
    test::expectNoWaitOn(dir / "fifo", [&] {
        EXPECT_EQ(test::runCli({"glossary", "import", (dir / "fifo").string()}).code, 1);
    });
    // The glossary lives in the memory's database, so without a memory even a listing fails. That
    // is code 1, a failed command; code 2 is kept for a wrong command line.
    EXPECT_EQ(test::runCli({"--no-memory", "glossary", "list"}).code, 1);
    write("not-a-db", "this is no database, only text that fills a page......................");
    EXPECT_EQ(test::runCli({"--memory", (dir / "not-a-db").string(), "glossary", "list"}).code, 1);
    // Usage errors.
    for (const std::vector<std::string>& usage :
         std::vector<std::vector<std::string>>{{"glossary"},
                                               {"glossary", "bogus"},
                                               {"glossary", "add", "One"},
                                               {"glossary", "add", "", "Пусто"},
                                               {"glossary", "export"},
                                               {"glossary", "export", "-o", "g.doc"},
                                               {"glossary", "list", "x"},
                                               {"glossary", "remove"},
                                               {"glossary", "import"},
                                               {"glossary", "list", "--note", "x"}})
        EXPECT_EQ(test::runCli(usage).code, 2) << usage.back();
}

}  // namespace
}  // namespace lexorin
