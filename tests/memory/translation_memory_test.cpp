// The memory's database: scores, the candidate index held to recall, replacing and ranking,
// concordance, sharing between connections, and a damaged file.
#include "memory/translation_memory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <random>
#include <set>
#include <thread>

#include "memory/memory_location.h"
#include "memory/memory_score.h"
#include "tests/memory/memory_fixture.h"
#include "tests/support/temp_dir.h"
#include "text/line_text.h"

namespace lexorin {
namespace {

using test::MemoryTest;

// A score is 1 − distance / longer length in UTF-16 units, as a rounded percentage. "Exit" and
// "Edit" differ in one unit of four, which gives 75. Two empty texts have no length to divide by
// and count as identical.
TEST(MemoryScoreTest, ScoresOfPairs) {
    struct Pair {
        std::u16string a;
        std::u16string b;
        int score;
    };
    const Pair pairs[] = {
        {u"New game", u"New game", 100},
        {u"", u"", 100},
        {u"OK", u"Ok", 50},   // case counts
        {u"OK", u"OK ", 67},  // blanks count: 1 − 1/3
        {u"Back", u"Back!", 80},
        {u"Sound on?", u"Sound off?", 80},  // two edits over ten
        {u"Press 5 to start", u"Press 5 to start!", 94},
        {u"abc", u"xyz", 0},
        {u"No", u"", 0},
        {u"Exit", u"Edit", 75},
        {u"Привет", u"привет", 83},
        // 0.5 rounds up: 1 − 1/8 = 87.5.
        {u"Continue", u"Continued", 89},
        {u"12345678", u"1234567x", 88},
        // One unit off in 300 would round to 100; only identical texts score that.
        {std::u16string(300, u'a'), std::u16string(299, u'a') + u"b", 99},
        // A character outside the BMP is two code units.
        {u"\U0001D11E", u"\U0001D11F", 50},
    };
    for (const Pair& pair : pairs) {
        EXPECT_EQ(matchScore(pair.a, pair.b), pair.score)
            << utf8FromLineText(lineTextFromUtf16(pair.a)) << " / "
            << utf8FromLineText(lineTextFromUtf16(pair.b));
        // Neither the distance nor the longer length depends on the order of the texts, so the
        // swapped pair must score the same.
        EXPECT_EQ(matchScore(pair.b, pair.a), pair.score);
    }
    EXPECT_EQ(editDistance(u"kitten", u"sitting"), 3u);
    // The real distance is 3, but past the limit the answer is limit + 1, here 2. It means "too
    // far" and is not a distance to compute a score from.
    EXPECT_EQ(editDistanceWithin(u"kitten", u"sitting", 1), 2u);
}

// Texts of a given length made of `letters` (UTF-16 units, so surrogate halves come apart too).
auto randomTexts(std::mt19937& random, std::u16string letters) {
    // The generator is held by reference, so successive calls continue one random sequence; it
    // must outlive the returned function.
    return [&random, letters = std::move(letters)](size_t length) {
        std::u16string made;
        for (size_t i = 0; i < length; ++i)
            made += letters[random() % letters.size()];
        return made;
    };
}

// The plain edit distance serves as the reference for the faster measure. Lengths run from 0 to
// 79, so empty texts and texts longer than 64 units both occur.
TEST(MemoryScoreTest, BitParallelDistanceAgreesWithTheTable) {
    std::mt19937 random(7);
    auto text = randomTexts(random, u"abcя\U0001D11E");
    for (int round = 0; round < 3000; ++round) {
        const std::u16string a = text(random() % 80);
        // Half of the pairs are unrelated. The others share the first half of `a`, which brings
        // distances near the limit: for 40 units, `b` is 20 shared ones plus 3 random ones, at
        // most 20 edits away.
        const std::u16string b =
            random() % 2 ? text(random() % 80) : a.substr(0, a.size() / 2) + text(3);
        const size_t limit = random() % 40;
        DistanceMeasure measure(a);
        // The measure is exact up to the limit and answers limit + 1 beyond it. With a limit of 5,
        // a distance of 4 stays 4 and a distance of 12 becomes 6.
        EXPECT_EQ(measure.within(b, limit), std::min(editDistance(a, b), limit + 1))
            << a.size() << " " << b.size() << " " << limit;
    }
}

TEST(MemoryScoreTest, CharacterBagsNeverExceedTheDistance) {
    // The lookup drops a candidate whose bags differ by more than the distance allowed: the bound
    // must hold for any pair, units sharing a bucket and counts past 255 included.
    std::mt19937 random(11);
    auto text = randomTexts(random, u"abc@ABяЯ\u0470 \U0001D11E");
    for (int round = 0; round < 3000; ++round) {
        const std::u16string a = text(random() % 60);
        const std::u16string b =
            random() % 2 ? text(random() % 60) : a.substr(0, a.size() / 2) + text(random() % 9);
        // A smaller bag distance is allowed, as it costs just an extra comparison. A larger one
        // would make the lookup lose a real match.
        EXPECT_LE(bagDistance(characterBag(a), characterBag(b)), editDistance(a, b))
            << utf8FromLineText(lineTextFromUtf16(a)) << " / "
            << utf8FromLineText(lineTextFromUtf16(b));
    }
    const std::u16string many(300, u'a');
    // The texts are two insertions apart. Counts that stop at 255 would give 0 here, which still
    // keeps the bound.
    EXPECT_LE(bagDistance(characterBag(many), characterBag(many + u"aa")), 2u);
    // The first text has one "n" too many and the second has two "f". One edit can replace an "n"
    // by an "f", so the bound is the larger surplus, 2, not the sum, 3.
    EXPECT_EQ(bagDistance(characterBag(u"Sound on?"), characterBag(u"Sound off?")), 2u);
}

// The limit must be exact on both sides, with rounding included: for length 3 and a minimum of 67,
// one edit gives 66.7, which rounds to 67, so one edit is allowed. One too few would lose matches,
// and one too many would admit texts below the minimum.
TEST(MemoryScoreTest, MaxDistanceIsTheLastThatStillScoresTheMinimum) {
    for (int minScore : {1, 50, 51, 67, 70, 85, 99}) {
        for (size_t length = 1; length < 120; ++length) {
            const size_t allowed = maxDistanceFor(length, minScore);
            // Both texts keep the same length and `a` holds no "b", so the distance equals the
            // number of units replaced.
            const std::u16string a(length, u'a');
            std::u16string b = a;
            for (size_t i = 0; i < allowed; ++i)
                b[i] = u'b';
            EXPECT_GE(matchScore(a, b), minScore) << length << " " << minScore;
            // When the whole text may change, there is no further unit to replace, and the index
            // would run past the end.
            if (allowed < length) {
                b[allowed] = u'b';
                EXPECT_LT(matchScore(a, b), minScore) << length << " " << minScore;
            }
        }
    }
}

// Texts near each other: variants of a few bases by random edits, short ones included.
std::vector<std::u16string> nearTexts(std::mt19937& random, size_t count) {
    const std::u16string bases[] = {u"OK",
                                    u"No",
                                    u"Yes",
                                    u"Back",
                                    u"New game",
                                    u"Sound on?",
                                    u"Press 5 to start",
                                    u"Are you sure?",
                                    u"Очки: %d",
                                    u"Continue the game from the last level"};
    const std::u16string letters = u"abcdeOKNo? 5яю";
    std::vector<std::u16string> texts;
    for (size_t i = 0; i < count; ++i) {
        std::u16string text = bases[random() % std::size(bases)];
        // The number of edits runs from 0 to half the length plus one: 0 to 2 for "OK", 0 to 9 for
        // "Press 5 to start". Some variants stay identical to their base, and others drift below
        // the lower minimums.
        const size_t edits = random() % (text.size() / 2 + 2);
        for (size_t e = 0; e < edits; ++e) {
            // Erasing can empty a short text halfway through, and a remainder by zero is
            // undefined, so the place is then 0. An insertion can still follow, while the other
            // two edits leave an empty text alone.
            const size_t at = text.empty() ? 0 : random() % text.size();
            const char16_t letter = letters[random() % letters.size()];
            switch (random() % 3) {
                case 0:
                    if (!text.empty())
                        text[at] = letter;
                    break;
                case 1:
                    text = text.substr(0, at) + letter + text.substr(at);
                    break;
                default:
                    if (!text.empty())
                        text.erase(at, 1);
            }
        }
        if (text.empty())
            text = u"?";
        texts.push_back(std::move(text));
    }
    return texts;
}

// Each lookup is compared with scoring the query against all stored texts one by one, so a
// candidate dropped by the index shows up as a difference.
TEST_F(MemoryTest, LookupFindsEveryEntryAtTheMinimum) {
    std::mt19937 random(44);
    const std::vector<std::u16string> stored = nearTexts(random, 1500);
    std::vector<MemoryEntry> entries;
    // The position is the index in `stored`. It keeps equal originals apart as separate places,
    // and it tells below which text a match came from.
    for (size_t i = 0; i < stored.size(); ++i)
        entries.push_back(gameEntry(lineTextFromUtf16(stored[i]), "перевод " + std::to_string(i),
                                    "/games/a.jar", static_cast<int64_t>(i)));
    auto memory = openMemory();
    ASSERT_EQ(memory->remember(entries), entries.size());
    // The queries come from the same bases and the same running generator, so they are near the
    // stored texts without repeating their sequence.
    const std::vector<std::u16string> queries = nearTexts(random, 150);
    for (int minScore : {50, 60, 70, 85, 99, 100}) {
        for (const std::u16string& query : queries) {
            // Pairs of position and score are compared without regard to order. A multiset also
            // catches an entry that is returned twice.
            std::multiset<std::pair<int64_t, int>> expected;
            for (size_t i = 0; i < stored.size(); ++i) {
                const int score = matchScore(query, stored[i]);
                if (score >= minScore)
                    expected.emplace(static_cast<int64_t>(i), score);
            }
            std::multiset<std::pair<int64_t, int>> found;
            // With no maximum given, the lookup must return all matches, however many there are at
            // a minimum of 50.
            for (const MemoryMatch& match : memory->lookup(lineTextFromUtf16(query), minScore))
                found.emplace(match.entry.position, match.score);
            EXPECT_EQ(found, expected)
                << utf8FromLineText(lineTextFromUtf16(query)) << " at " << minScore;
        }
    }
}

// Texts of one or two letters contain no trigram, so they must be found by other means than
// trigrams.
TEST_F(MemoryTest, ShortOriginalsAreFound) {
    auto memory = openMemory();
    memory->remember({gameEntry("OK", "ОК", "/g/a.jar", 0), gameEntry("No", "Нет", "/g/a.jar", 1),
                      gameEntry("Ok", "Ладно", "/g/a.jar", 2), gameEntry("N", "Н", "/g/a.jar", 3)});
    auto found = memory->lookup("OK", 50);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].entry.translation, "ОК");
    EXPECT_EQ(found[0].score, 100);
    EXPECT_EQ(found[1].entry.translation, "Ладно");
    EXPECT_EQ(found[1].score, 50);
    // "N" is one edit from "No" over a length of two, so it scores exactly 50 and is still
    // included. "OK" and "Ok" differ from "No" in both letters and score 0.
    found = memory->lookup("No", 50);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1].entry.original, "N");
}

// A place is the file, the entry and the position together. Saving replaces by place and not by
// original, which is why one original can hold several translations.
TEST_F(MemoryTest, AnEntryPerPlaceReplacedBySavingThePlaceAgain) {
    auto memory = openMemory();
    // Two translations of "Back" in two menus both stay.
    memory->remember({gameEntry("Back", "Назад", "/g/a.jar", 3, "Menu.class"),
                      gameEntry("Back", "Вернуться", "/g/a.jar", 7, "Options.class"),
                      gameEntry("Same", "Same", "/g/a.jar", 8),
                      gameEntry("Empty", "", "/g/a.jar", 9)});
    // Four entries go in and two are stored: a translation equal to its original and an empty one
    // are both left out.
    EXPECT_EQ(memory->stats().entries, 2u);
    // Saving a place again replaces its entry; saving it unchanged stores nothing.
    EXPECT_EQ(memory->remember({gameEntry("Back", "Обратно", "/g/a.jar", 3, "Menu.class")}), 1u);
    // The count returned covers entries actually stored, so repeating the same save gives 0.
    EXPECT_EQ(memory->remember({gameEntry("Back", "Обратно", "/g/a.jar", 3, "Menu.class")}), 0u);
    std::set<std::string> translations;
    for (const MemoryMatch& match : memory->lookup("Back", 100))
        translations.insert(match.entry.translation);
    EXPECT_EQ(translations, (std::set<std::string>{"Обратно", "Вернуться"}));
    EXPECT_EQ(memory->stats().entries, 2u);
    // The replaced translation is gone from the texts' index too.
    EXPECT_TRUE(memory->entriesContaining("Назад").empty());
}

// The score decides first, then the place, then the time of saving.
TEST_F(MemoryTest, SameGameAndPlaceRankFirstThenTheMostRecent) {
    auto memory = openMemory();
    MemoryEntry older = gameEntry("Back", "Назад", "/g/other.jar", 3);
    older.saved = 1000;
    MemoryEntry newer = gameEntry("Back", "Обратно", "/g/third.jar", 3);
    newer.saved = 2000;
    // This entry is the oldest of the three exact matches, so it can come first just because its
    // place matches. The other two then follow by time, 2000 before 1000.
    MemoryEntry own = gameEntry("Back", "Вернуться", "/g/this.jar", 3);
    own.saved = 500;
    // This one is from the same game, but one edit over five units scores 80, and that puts it
    // behind exact matches from other games.
    MemoryEntry close = gameEntry("Back!", "Назад!", "/g/this.jar", 3, "Other.class");
    memory->remember({older, newer, own, close});
    const auto found = memory->lookup("Back", 70, MemoryPlace{"/g/this.jar", "Menu.class", 3});
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].entry.translation, "Вернуться");
    EXPECT_EQ(found[1].entry.translation, "Обратно");
    EXPECT_EQ(found[2].entry.translation, "Назад");
    EXPECT_EQ(found[3].entry.translation, "Назад!");
    EXPECT_EQ(found[3].score, 80);
    // Four entries match, and the last argument cuts the result to two.
    EXPECT_EQ(memory->lookup("Back", 70, {}, 2).size(), 2u);
}

TEST_F(MemoryTest, TextsAreKeptExactly) {
    auto memory = openMemory();
    // A lone surrogate and U+0000 (C0 80) as a class holds them.
    const std::string lone = lineTextFromUtf16(std::u16string(u"Score\xD800") + u'\0' + u"!");
    // The U+0000 in the original was appended as a single character, because a string literal
    // turned into a std::u16string would end at it.
    memory->remember({gameEntry(lone, "Очки\r\n\t\"x\"", "/g/a.jar", 0)});
    const auto found = memory->lookup(lone, 100);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].entry.original, lone);
    EXPECT_EQ(found[0].entry.translation, "Очки\r\n\t\"x\"");
    // The memory keeps the full path; the TMX export is what shortens it to the file name.
    EXPECT_EQ(found[0].entry.file, "/g/a.jar");
    EXPECT_EQ(found[0].entry.entry, "Menu.class");
    EXPECT_TRUE(found[0].entry.reviewed);
}

TEST_F(MemoryTest, ConcordanceFindsEitherSideWithoutCase) {
    auto memory = openMemory();
    memory->remember({gameEntry("Press 5 to START", "Нажмите 5", "/g/a.jar", 0),
                      gameEntry("Sound on?", "Звук ВКЛЮЧЁН?", "/g/a.jar", 1),
                      gameEntry("Quote \"x\" here", "Кавычки", "/g/a.jar", 2)});
    // The entries were saved under the default languages, so a search under another pair must not
    // show them. The empty value then returns to the default pair.
    memory->setLanguages({"en", "de"});
    EXPECT_TRUE(memory->entriesContaining("start").empty());
    memory->setLanguages({});
    // Collects the originals of the entries found, so a hit on the translation side shows up by
    // its original too.
    auto originals = [&](std::string_view text) {
        std::set<std::string> found;
        for (const MemoryEntry& entry : memory->entriesContaining(text))
            found.insert(entry.original);
        return found;
    };
    EXPECT_EQ(originals("to start"), (std::set<std::string>{"Press 5 to START"}));
    // Ignoring case has to work beyond ASCII: the stored text has "ВКЛЮЧЁН" in capitals, and it
    // stands in the translation.
    EXPECT_EQ(originals("включён"), (std::set<std::string>{"Sound on?"}));
    EXPECT_EQ(originals("5"),
              (std::set<std::string>{"Press 5 to START"}));  // shorter than a trigram
    EXPECT_EQ(originals("\"x\""), (std::set<std::string>{"Quote \"x\" here"}));
    // Quotes and the word OR are plain text to search for, not query syntax. No entry contains
    // this text, so the result is empty and not an error about an open quote.
    EXPECT_EQ(originals("OR \"x"), (std::set<std::string>{}));
    EXPECT_TRUE(originals("absent").empty());
}

TEST_F(MemoryTest, CreatedPrivateInItsFolder) {
    ProgramMemory::restoreDefaults();
    std::string error;
    // The first get opens the memory and creates its file. The pointer stays owned by
    // ProgramMemory, and a null result comes with its reason in `error`.
    TranslationMemory* memory = ProgramMemory::get(error);
    ASSERT_NE(memory, nullptr) << error;
    EXPECT_EQ(memory->path(), memoryPath());
    struct stat status {};
    ASSERT_EQ(::stat(memoryPath().c_str(), &status), 0);
    // The mask removes the file type bits and leaves the permissions: read and write for the
    // owner, nothing for others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // Something must be written before the WAL file is looked at. That file holds saved content
    // too, so it needs the same permissions as the database.
    memory->remember({gameEntry("OK", "ОК")});
    ASSERT_EQ(::stat((memoryPath() + "-wal").c_str(), &status), 0);  // WAL mode
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// LEXORIN_MEMORY names the file itself and wins. Without it, XDG_DATA_HOME names a base folder,
// and without that the path is built from HOME. The variables are removed in that order so that
// each fallback shows in turn.
TEST_F(MemoryTest, DefaultPathFollowsTheEnvironment) {
    EXPECT_EQ(defaultMemoryPath(), memoryPath());
    ::unsetenv("LEXORIN_MEMORY");
    EXPECT_EQ(defaultMemoryPath(), dir / "data" / "Lexorin" / "memory.db");
    ::unsetenv("XDG_DATA_HOME");
    const std::string home = ::getenv("HOME") ? ::getenv("HOME") : ".";
    EXPECT_EQ(defaultMemoryPath(), std::filesystem::path(home) / ".local/share/Lexorin/memory.db");
    ::setenv("LEXORIN_MEMORY", memoryPath().c_str(), 1);
}

TEST_F(MemoryTest, TwoConnectionsAddAtOnce) {
    // The returned pointer is dropped at once, which closes this connection again and leaves the
    // created database behind.
    openMemory();  // created before both start
    // Every thread opens its own connection, so the two meet in the database file and share no
    // object. Each saves 20 batches of 25, at positions 0 to 499.
    auto add = [&](const std::string& file) {
        auto memory = openMemory();
        for (int batch = 0; batch < 20; ++batch) {
            std::vector<MemoryEntry> entries;
            for (int i = 0; i < 25; ++i)
                entries.push_back(gameEntry("Text " + std::to_string(batch * 25 + i), "Текст", file,
                                            batch * 25 + i));
            memory->remember(entries);
        }
    };
    std::thread first(add, "/g/one.jar");
    std::thread second(add, "/g/two.jar");
    first.join();
    second.join();
    auto memory = openMemory();
    // Both files hold the same 500 texts, yet none replaces another because the file is part of
    // the place: 2 × 500 entries.
    EXPECT_EQ(memory->stats().entries, 1000u);
    EXPECT_EQ(memory->stats().files, 2u);
    // "Text 499" is the last text of the last batch (19 × 25 + 24), found once for each file.
    EXPECT_EQ(memory->lookup("Text 499", 100).size(), 2u);
}

TEST_F(MemoryTest, ADamagedDatabaseSaysSoOnce) {
    // No memory has been opened in this test yet, so the folder must be made before a file can be
    // put there.
    std::filesystem::create_directories(dir / "memory");
    std::string garbage(8192, 'x');
    test::writeFile(memoryPath(), garbage);
    // The exception is caught by hand because the message is checked as well: it must name the
    // path and say that the file is damaged.
    try {
        openMemory();
        FAIL() << "a damaged memory opened";
    } catch (const MemoryError& error) {
        EXPECT_NE(std::string(error.what()).find(memoryPath()), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("damaged"), std::string::npos) << error.what();
    }
    std::string problem;
    // Opening directly throws, whereas ProgramMemory::get reports the same failure as a null
    // pointer and a text.
    EXPECT_EQ(ProgramMemory::get(problem), nullptr);
    EXPECT_FALSE(problem.empty());
    // An empty file (as a crash at creation leaves it) becomes a memory.
    test::writeFile(memoryPath(), std::string());
    EXPECT_EQ(openMemory()->stats().entries, 0u);
}

// An import compares by original and translation, not by place, so a pair already saved from a
// game is counted as known and its entry stays as it was.
TEST_F(MemoryTest, ImportKeepsWhatAGameSaved) {
    auto memory = openMemory();
    memory->remember({gameEntry("Back", "Назад", "/g/a.jar", 0)});
    MemoryEntry imported = gameEntry("Back", "Назад", "tm.tmx", -1, "");
    MemoryEntry other = gameEntry("Back", "Вернуться", "tm.tmx", -1, "");
    // The first entry is known from the game, the second is new, and the third repeats the second
    // within the same call: one added, two known.
    const auto count = memory->import({imported, other, other});
    EXPECT_EQ(count.added, 1u);
    EXPECT_EQ(count.known, 2u);
    const auto found = memory->lookup("Back", 100);
    ASSERT_EQ(found.size(), 2u);
    std::set<std::pair<std::string, MemoryOrigin>> kinds;
    for (const MemoryMatch& match : found)
        kinds.emplace(match.entry.translation, match.entry.origin);
    // "Назад" still has the origin of the game's entry. The test sets no origin on what it
    // imports, so `Imported` on the other one comes from the import itself.
    EXPECT_EQ(kinds, (std::set<std::pair<std::string, MemoryOrigin>>{
                         {"Назад", MemoryOrigin::Game}, {"Вернуться", MemoryOrigin::Imported}}));
    EXPECT_EQ(memory->stats().imported, 1u);
}

}  // namespace
}  // namespace lexorin
