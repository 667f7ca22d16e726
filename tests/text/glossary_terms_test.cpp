// The glossary check: terms found in originals as whole words whatever their case and
// inflection, and translations holding an agreed translation in any inflected form, by Hunspell's
// stems where the Russian dictionary is installed and by the shared prefix where none is.
#include "text/glossary_terms.h"

#include <gtest/gtest.h>

#include "text/line_text.h"

namespace lexorin {
namespace {

struct Case {
    const char* original;
    const char* translation;
    /// The terms whose agreed translation the line lacks, as the check names them.
    std::vector<std::string> missing;
};

std::vector<AgreedTerm> heroTerms() {
    return {{"Dragon", {"Дракон"}, "the foe"},
            {"Sword", {"Меч"}, ""},
            {"Back", {"Назад", "Вернуться"}, ""},
            {"Dark Forest", {"Тёмный лес"}, ""},
            {"HP", {"ОЗ"}, ""}};
}

std::vector<std::string> missingTerms(const TermMatcher& matcher, const Case& line) {
    std::vector<std::string> missing;
    for (const CheckFinding& finding : matcher.check(line.original, line.translation)) {
        EXPECT_EQ(finding.check, TranslationCheck::Glossary);
        EXPECT_EQ(checkName(finding.check), "glossary");
        missing.push_back(finding.problem.arguments.at(0).text);
    }
    return missing;
}

// What holds with a dictionary as without one.
const Case kEitherWay[] = {
    {"The Dragon wakes", "Дракон проснулся", {}},
    {"the DRAGON wakes", "ДРАКОН проснулся", {}},
    {"Slay the dragon!", "Убей дракона!", {}},
    {"The dragon's lair", "Логово дракона", {}},
    {"Dragons fly", "Летят драконы", {}},
    {"The Dragon wakes", "Змей проснулся", {"Dragon"}},
    // A word that holds the term is not the term.
    {"Dragonfly", "Стрекоза", {}},
    {"Backpack full", "Рюкзак полон", {}},
    {"Back", "Вернуться", {}},
    {"Back", "Выход", {"Back"}},
    {"Into the dark forest", "В тёмный лес", {}},
    {"Dark, forest", "Тьма, лес", {"Dark Forest"}},
    {"Dragon and Sword", "Дракон и кинжал", {"Sword"}},
    {"Dragon and Sword", "Кинжал", {"Dragon", "Sword"}},
    {"HP: %d", "ОЗ: %d", {}},
    // An untranslated line is not checked.
    {"The Dragon wakes", "", {}},
    // A short word matches only itself: "Меч" is not "Мечта".
    {"Sword", "Мечта", {"Sword"}},
};

TEST(GlossaryCheckTest, TermsAndTheirTranslationsWithoutADictionary) {
    const TermMatcher matcher(heroTerms(), nullptr, nullptr);
    const Case prefixOnly[] = {
        // Without a dictionary a short term matches whole only.
        {"No sword", "Нет меча", {"Sword"}},
        {"Sword", "меч", {}},
    };
    for (const Case& line : kEitherWay)
        EXPECT_EQ(missingTerms(matcher, line), line.missing)
            << line.original << " / " << line.translation;
    for (const Case& line : prefixOnly)
        EXPECT_EQ(missingTerms(matcher, line), line.missing)
            << line.original << " / " << line.translation;
}

TEST(GlossaryCheckTest, TermsAndTheirTranslationsWithHunspellRu) {
    std::shared_ptr<const WordStemmer> russian = installedStemmer("ru");
    if (!russian)
        GTEST_SKIP() << "no Russian Hunspell dictionary; install hunspell-ru";
    const TermMatcher matcher(heroTerms(), installedStemmer("en"), russian);
    const Case stemmed[] = {
        // The dictionary knows "меча" as a form of "меч", which the prefix rule cannot tell.
        {"No sword", "Нет меча", {}},
        {"Take the sword", "Возьми меч", {}},
        {"Swords", "Мечи", {}},
        // Nor is "мечта" one of its forms.
        {"Sword", "Мечта", {"Sword"}},
    };
    for (const Case& line : kEitherWay)
        EXPECT_EQ(missingTerms(matcher, line), line.missing)
            << line.original << " / " << line.translation;
    for (const Case& line : stemmed)
        EXPECT_EQ(missingTerms(matcher, line), line.missing)
            << line.original << " / " << line.translation;
    EXPECT_EQ(russian->stems("меча"), std::vector<std::string>{"меч"});
}

TEST(GlossaryCheckTest, WordsShareAPrefixOfAllButTheirLastTwoLetters) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } kWords[] = {
        {"дракона", "дракон", true},    {"драконы", "драконам", true}, {"меч", "меча", false},
        {"меч", "меч", true},           {"рыцарь", "рыцаря", true},    {"рыцарь", "рынок", false},
        {"dragon", "dragonfly", false}, {"стол", "столы", true},       {"стол", "стул", false},
    };
    for (const auto& words : kWords)
        EXPECT_EQ(sameWord(words.a, words.b, nullptr), words.same) << words.a << " " << words.b;
}

TEST(GlossaryCheckTest, FindsWhereEachTermLiesAndTheLongerOfTwo) {
    std::vector<AgreedTerm> terms = heroTerms();
    terms.push_back({"Dark", {"Тёмный"}, ""});
    const TermMatcher matcher(terms, nullptr, nullptr);
    const std::u16string text = u"The dark forest hides a Dragon.";
    const std::vector<TermMatcher::Occurrence> found = matcher.termsIn(text);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(terms[found[0].term].source, "Dark Forest");
    EXPECT_EQ(text.substr(found[0].begin, found[0].end - found[0].begin), u"dark forest");
    EXPECT_EQ(terms[found[1].term].source, "Dragon");
    EXPECT_EQ(text.substr(found[1].begin, found[1].end - found[1].begin), u"Dragon");
    EXPECT_EQ(matcher.check("A Dragon", "Змей").at(0).message,
              "\"Dragon\" is not translated as agreed: \"Дракон\"");
    EXPECT_EQ(matcher.check("Back", "Выход").at(0).message,
              "\"Back\" is not translated as agreed: \"Назад\" | \"Вернуться\"");
}

}  // namespace
}  // namespace lexorin
