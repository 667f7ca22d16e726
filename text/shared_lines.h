// Which lines show a text the class also uses as a name (of a member, a class, an attribute...),
// so that the user can be told a translation of theirs leaves that name as it is.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "classfile/utf8_uses.h"
#include "text/string_list.h"

namespace lexorin {

class ClassFile;

/// A line whose CONSTANT_Utf8 entry is used by more than CONSTANT_String entries.
struct SharedLine {
    size_t position = 0;
    /// The other uses, each kind once, in the order the class first names them.
    std::vector<Utf8UseKind> uses;

    friend bool operator==(const SharedLine&, const SharedLine&) = default;
};

/// The shared lines of `list`, which lists the texts of `classFile`, in list order.
std::vector<SharedLine> sharedLines(const ClassFile& classFile, const StringList& list);

/// The uses named for the user, e.g. "method name, referenced member name".
std::string describeUses(const std::vector<Utf8UseKind>& uses);

}  // namespace lexorin
