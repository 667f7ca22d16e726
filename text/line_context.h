// Where each line's text is used in its class, and which texts are loaded around it there: an
// obfuscated game's texts are fragments, and the pieces one method glues together read together.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "text/string_list.h"

namespace lexorin {

class ClassFile;

/// How many texts loaded before and after a use are its neighbours, each side.
inline constexpr size_t kNeighbours = 3;
/// How many uses of one line are kept; the others are only counted. Nobody reads more, and a
/// text loaded in thousands of places would otherwise cost memory far beyond the class's size.
inline constexpr size_t kMostUses = 20;

/// One place that loads a line's text.
struct LineUse {
    /// Where, as the user reads it (UTF-8): "Menu.paint(Graphics)@12", "Menu.<clinit>()@3", or
    /// "Menu.TITLE" for the constant of a static field.
    std::string place;
    /// The lines the same method loads just before the use, in bytecode order, and just after
    /// it: at most kNeighbours each, as positions in the class's list. A loaded text that is no
    /// line (an empty one) is passed over.
    std::vector<size_t> before;
    std::vector<size_t> after;
    /// The descriptor of the method that loads the text as the class holds it ("(I)V"), or of
    /// the field whose constant it is: what another build of the game keeps when it renames
    /// the method.
    std::string descriptor = {};

    friend bool operator==(const LineUse&, const LineUse&) = default;
};

/// The uses of one line's text, in class order: field constants, then methods as the class
/// lists them, each in bytecode order. None when no scanned method loads it.
struct LineContext {
    /// The first kMostUses.
    std::vector<LineUse> uses;
    /// How many more there are.
    size_t moreUses = 0;
};

/// The context of every line of `list`, which lists the texts of `classFile` (collectStrings),
/// in list order. Read only: the class and what it writes stay as they are. A line whose
/// CONSTANT_String entry is no longer where collectStrings found it has no uses.
std::vector<LineContext> lineContexts(const ClassFile& classFile, const StringList& list);

/// The places of the uses on one line: "Menu.paint(Graphics)@12; Menu.<clinit>()@3", and
/// "; 5 more" when there are more than kept.
std::string joinedPlaces(const LineContext& context);

}  // namespace lexorin
