// A guess whether a text of a class is for the player to read or for the program to use: a
// resource path, a class name or a bare format pattern is left as it is by a translator.
#pragma once

#include <optional>
#include <string_view>

#include "platform/problem.h"

namespace lexorin {

enum class TextKind {
    /// A text to translate, as far as can be told.
    Ordinary,
    /// "/menu.png", "data/levels.bin", "font.fnt".
    ResourcePath,
    /// "com.game.Menu", "com/game/Menu".
    ClassName,
    /// Placeholders with nothing to read between them: "%d", "{0}", "%02d:%02d".
    FormatPattern,
    /// "rx;ry", handed to ObjectMethods.bootstrap: told by what the class does with the text
    /// (SharedLine::recordComponentNames), never by its looks.
    RecordComponentNames,
    /// A record store's, a charset's or an application property's name: told by the call that
    /// receives the text (receiver_marks.h), never by its looks.
    Received,
};

/// What `text` (Windows-1251) looks like; never RecordComponentNames nor Received.
TextKind guessTextKind(std::string_view text);

/// Why a text of that kind is probably not for translation, for the user; empty for Ordinary.
std::string_view describeTextKind(TextKind kind);
/// The same as a problem, for the window to show in its language; none for Ordinary.
std::optional<ProblemId> textKindProblem(TextKind kind);

}  // namespace lexorin
