// Writing a class with its translations stored in it: the road shared by the window's Save and
// Save As and by the command line's apply.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "text/string_list.h"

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
    /// Positions whose text (textToStore) the written class holds, in list order.
    std::vector<size_t> applied;
    /// Positions whose translation is too long for a CONSTANT_Utf8 entry, or needed an entry of
    /// its own in a pool with no slot left; the model keeps the text it had for them.
    std::vector<size_t> refused;
    /// The applied lines whose old entry is also a name (of a member, class, attribute...) or
    /// another line's text: their translation went into an appended entry, and the entry kept
    /// its text. Only once the class is Written; in list order.
    std::vector<MovedLine> moved;
};

/// The text a save stores for line `position` of `list` (a line text, its line breaks as the
/// original has them, see withLineBreaksOf): its translation; or, for a line without one whose
/// class holds what an earlier save wrote in place of the original the line shows, that original.
/// None when the class keeps the text it holds.
std::optional<std::string> textToStore(const ClassFile& classFile, const StringList& list,
                                       size_t position);

/// Whether a save stores any text of `list` into `classFile`.
bool holdsTextToStore(const ClassFile& classFile, const StringList& list);

/// Stores the text of each line that has one to store (textToStore) into `classFile` and writes
/// the class into `target`. A text is stored in its line's entry only when nothing but the
/// CONSTANT_String entries of lines with that same text uses it, and the class holds no attribute
/// that could not be read for what it names (see Utf8Uses::onlyStrings); any other goes into a new
/// entry appended to the pool, and only the line's CONSTANT_String entry is pointed at it (see
/// TranslatedClassWrite::moved). A missing target
/// (none: it could not be created) is checked before anything is stored. Whether the class was
/// written or not, the model is put back as it was read, so it keeps the originals and the next
/// write starts from them. The list itself is never changed.
TranslatedClassWrite writeTranslatedClass(ClassFile& classFile, const StringList& list,
                                          std::unique_ptr<OutputFile> target);

}  // namespace lexorin
