// Writing a class with its translations stored in it: the road shared by the window's Save and
// Save As and by the command line's apply.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "app/string_list.h"

namespace lexorin {

class ClassFile;
class OutputFile;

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
    /// Positions whose translation is too long for a CONSTANT_Utf8 entry; the model keeps the
    /// text it had for them.
    std::vector<size_t> refused;
};

/// Stores every non-empty translation of `list` into `classFile` and writes the class into
/// `target`. A missing target (none: it could not be created) is checked before anything is
/// stored, so the model stays untouched. The list itself is never changed.
TranslatedClassWrite writeTranslatedClass(ClassFile& classFile, const StringList& list,
                                          std::unique_ptr<OutputFile> target);

}  // namespace lexorin
