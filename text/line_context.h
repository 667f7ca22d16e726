// Where each line's text is used in its class, and which texts are loaded around it there: an
// obfuscated game's texts are fragments, and the pieces one method glues together read together.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "classfile/text_flow.h"
#include "text/receiver_marks.h"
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
    /// The first call that takes the text, or what was built from it (text_flow.h), as the user
    /// reads it: "RecordStore.openRecordStore(String,boolean)"; empty when none does.
    std::string receiver;
    /// That call; none when none.
    std::optional<TextCall> call;
    /// What the call tells of the text: its own mark, or, for a method of the class, the mark of
    /// the call that method hands the text to.
    ReceiverMark mark = ReceiverMark::None;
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
    /// The first mark of the kept uses; None when none has one.
    ReceiverMark mark = ReceiverMark::None;
    /// For a line of a text resource: where it lies in its entry ("res/menu.txt line 3",
    /// "res/lang.properties key menu.start", "res/texts.bin record 2"), and each place of the
    /// game that opens the entry ("Menu.load(String)@14"). Empty for a class's line.
    std::string location;
    std::vector<std::string> openedIn;
    /// By opening: the charsets the game reads the entry with there ("UTF-8", "default" for the
    /// phone's own); empty where none is known.
    std::vector<std::string> openedCharsets;
};

/// An opening of a resource's line with its charset: "Story.load(String)@14 charset UTF-8".
std::string openingWithCharset(const LineContext& context, size_t opening);

/// The context of every line of `list`, which lists the texts of `classFile` (collectStrings),
/// in list order. Read only: the class and what it writes stay as they are. A line whose
/// CONSTANT_String entry is no longer where collectStrings found it has no uses.
std::vector<LineContext> lineContexts(const ClassFile& classFile, const StringList& list);

/// The mark a receiving call gives its text: its own (receiverMark), or, when it is a method of
/// the class, that of the call the method hands the text to.
ReceiverMark markOf(const TextFlows& flows, const TextCall& call);

/// The places of the uses on one line, each with its receiving call after an arrow:
/// "Menu.paint(Graphics)@12 → Graphics.drawString(String,int,int,int); Menu.<clinit>()@3", and
/// "; 5 more" when there are more than kept. For a resource's line: "res/menu.txt line 3; opened
/// in Menu.load(String)@14, Game.start()@2".
std::string joinedPlaces(const LineContext& context);

}  // namespace lexorin
