#include "translation/line_filter.h"

#include <algorithm>
#include <array>

namespace lexorin {

namespace {

// Windows-1251's capital letters and their small forms, outside A-Z and А-Я.
constexpr std::pair<unsigned char, unsigned char> kCyrillicPairs[] = {
    {0x80, 0x90},  // Ђ ђ
    {0x81, 0x83},  // Ѓ ѓ
    {0x8A, 0x9A},  // Љ љ
    {0x8C, 0x9C},  // Њ њ
    {0x8D, 0x9D},  // Ќ ќ
    {0x8E, 0x9E},  // Ћ ћ
    {0x8F, 0x9F},  // Џ џ
    {0xA1, 0xA2},  // Ў ў
    {0xA3, 0xBC},  // Ј ј
    {0xA5, 0xB4},  // Ґ ґ
    {0xA8, 0xB8},  // Ё ё
    {0xAA, 0xBA},  // Є є
    {0xAF, 0xBF},  // Ї ї
    {0xB2, 0xB3},  // І і
    {0xBD, 0xBE},  // Ѕ ѕ
};

constexpr std::array<unsigned char, 256> makeLowerTable() {
    std::array<unsigned char, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = static_cast<unsigned char>(byte);
    for (int byte = 'A'; byte <= 'Z'; ++byte)
        table[byte] = static_cast<unsigned char>(byte - 'A' + 'a');
    for (int byte = 0xC0; byte <= 0xDF; ++byte)  // А-Я
        table[byte] = static_cast<unsigned char>(byte + 0x20);
    for (const auto& [capital, small] : kCyrillicPairs)
        table[capital] = small;
    return table;
}

constexpr std::array<unsigned char, 256> kLower = makeLowerTable();

}  // namespace

std::string foldAnsiCase(std::string_view ansi) {
    std::string folded(ansi.size(), '\0');
    std::transform(ansi.begin(), ansi.end(), folded.begin(),
                   [](char c) { return static_cast<char>(kLower[static_cast<unsigned char>(c)]); });
    return folded;
}

void LineFilter::setText(std::string_view ansi) {
    matchesPlaces_ = ansi.starts_with('@') && !ansi.starts_with("@@");
    if (ansi.starts_with('@'))
        ansi.remove_prefix(1);
    foldedText_ = foldAnsiCase(ansi);
}

bool LineFilter::keepsLine(size_t position, size_t lineCount, const std::string& original,
                           const std::string& translation) const {
    if (keepsNothing_)
        return false;
    if (untranslatedOnly_ && !translation.empty())
        return false;
    if (foldedText_.empty() && !matchesPlaces_)
        return true;

    if (lines_.size() != lineCount) {
        lines_.assign(lineCount, FoldedLine{});
        originals_.clear();
    }
    FoldedLine& line = lines_[position];
    if (matchesPlaces_) {
        if (!line.placesFolded) {
            line.places = placesOf_ ? foldAnsiCase(placesOf_(position)) : std::string();
            line.placesFolded = true;
        }
        return !line.places.empty() && line.places.find(foldedText_) != std::string::npos;
    }
    if (!line.fresh) {
        line.original = foldedOriginal(original);
        line.translation = foldAnsiCase(translation);
        line.fresh = true;
    }
    return line.original->find(foldedText_) != std::string::npos ||
           line.translation.find(foldedText_) != std::string::npos;
}

std::shared_ptr<const std::string> LineFilter::foldedOriginal(const std::string& original) const {
    std::shared_ptr<const std::string>& folded = originals_[&original];
    if (!folded)
        folded = std::make_shared<const std::string>(foldAnsiCase(original));
    return folded;
}

void LineFilter::forgetLines() {
    lines_.clear();
    originals_.clear();
}

void LineFilter::linesChanged(size_t first, size_t last) {
    for (size_t position = first; position <= last && position < lines_.size(); ++position)
        lines_[position].fresh = false;
    // A changed text may sit where another was.
    originals_.clear();
}

}  // namespace lexorin
