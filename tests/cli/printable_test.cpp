// What lexorin-cli prints of names and texts: everything a terminal would act on spelled out.
#include "cli/printable.h"

#include <gtest/gtest.h>

namespace lexorin::cli {
namespace {

TEST(Printable, SpellsOutWhatATerminalWouldActOn) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"com/game/Меню.class", "com/game/Меню.class"},
        {"a\\b\r\n\t", R"(a\\b\r\n\t)"},
        {std::string("\0\x01\x1b[31m\x7f", 8), R"(\0\x01\x1b[31m\x7f)"},
        {"\xC2\x80\xC2\x9F\xC2\xA0", "\\u0080\\u009f\xC2\xA0"},  // C1 controls; no-break space
        {"\xE2\x80\xAA\xE2\x80\xAE\xE2\x81\xA6\xE2\x81\xA9\xE2\x80\x8F",
         "\\u202a\\u202e\\u2066\\u2069\xE2\x80\x8F"},  // overrides, isolates; a mark stays
        {"\xFF\xC0\x80\xED\xA0\x80\xE2\x82", R"(\xff\xc0\x80\xed\xa0\x80\xe2\x82)"},  // no UTF-8
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(printable(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace lexorin::cli
