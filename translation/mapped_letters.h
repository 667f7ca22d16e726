// The letter map at work in a save: while a MappedTranslations lives, the translation of each
// line drawn with a game font is what the map makes of it (text/font_map.h), so the class or
// resource gets the characters the font can draw; the typed translations come back when it goes.
// The window, the side file's numbered keys, PO and strings keep what was typed.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace lexorin {

class FileFonts;
class FileLines;

class MappedTranslations {
  public:
    /// `fonts` and `lines` must outlive this object and keep their lines.
    MappedTranslations(const FileFonts& fonts, FileLines& lines);
    ~MappedTranslations();
    MappedTranslations(const MappedTranslations&) = delete;
    MappedTranslations& operator=(const MappedTranslations&) = delete;

  private:
    FileLines& lines_;
    /// The lines changed, with what was typed.
    std::vector<std::pair<size_t, std::string>> typed_;
};

}  // namespace lexorin
