// Writing a class with its translations stored in it: the road shared by the window's Save and
// Save As and by the command line's apply.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/string_list.h"

namespace lexorin {

class ClassFile;
class OutputFile;

/// A line whose translation went into a CONSTANT_Utf8 entry of its own.
struct MovedLine {
    size_t position = 0;
    /// The entry the line's CONSTANT_String entry now names: the line's cpIndex from now on.
    int32_t cpIndex = 0;

    friend bool operator==(const MovedLine&, const MovedLine&) = default;
};

/// What became of one write of a translated class.
struct TranslatedClassWrite {
    enum class Status {
        /// No target to write to: the model reported it, nothing was stored or written.
        NotWritable,
        /// The target was prepared, but the class did not reach it whole; it stays as it was,
        /// and so does the model.
        Failed,
        Written,
    };
    Status status = Status::NotWritable;
    /// Positions whose translation the model now holds, in list order.
    std::vector<size_t> applied;
    /// Positions whose translation is too long for a CONSTANT_Utf8 entry, or needed an entry of
    /// its own in a pool with no slot left; the model keeps the text it had for them.
    std::vector<size_t> refused;
    /// The applied lines whose old entry is also a name (of a member, class, attribute...) or
    /// another line's text: their translation went into an appended entry, and the entry kept
    /// its text. Only once the class is Written; in list order.
    std::vector<MovedLine> moved;
};

/// Stores every non-empty translation of `list` into `classFile` and writes the class into
/// `target`. A translation is stored in its line's entry only when nothing but the CONSTANT_String
/// entries of lines with that same translation uses it, and the class holds no attribute that
/// could not be read for what it names (see Utf8Uses::onlyStrings); any other goes into a new
/// entry appended to the pool, and only the line's CONSTANT_String entry is pointed at it (see
/// TranslatedClassWrite::moved). A missing target (none: it could
/// not be created) is checked before anything is stored, and a class that does not reach its
/// target is put back as it was, so in both cases the model stays untouched. The list itself is
/// never changed.
TranslatedClassWrite writeTranslatedClass(ClassFile& classFile, const StringList& list,
                                          std::unique_ptr<OutputFile> target);

}  // namespace lexorin
