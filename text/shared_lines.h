// Which lines show a text the class also uses otherwise: as a name (of a member, a class, an
// attribute...), as a bootstrap method's argument, or perhaps in an attribute that could not be
// read; so that the user can be told what a translation of theirs does there.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "classfile/utf8_uses.h"
#include "text/string_list.h"

namespace lexorin {

class ClassFile;
class ConstantPool;

/// A line whose CONSTANT_Utf8 entry is used by more than CONSTANT_String entries, or whose class
/// holds attributes that could not be read for what they name.
struct SharedLine {
    size_t position = 0;
    /// The names the class also uses the text as, each kind once, in the order the class first
    /// names them: a translation leaves them as they are.
    std::vector<Utf8UseKind> uses;
    /// The bootstrap methods the text is handed to, each once, as "ObjectMethods.bootstrap" (as
    /// "#12", its method handle's index, when the handle names no method): a translation changes
    /// the text there too.
    std::vector<std::string> bootstrapMethods;
    /// The class's attributes that could not be read, which may name the text as well:
    /// "unknown attribute `SourceID`", "unreadable `Signature`". A translation leaves the entry as
    /// it is.
    std::vector<std::string> unreadAttributes;
    /// Whether the text lists a record's component names for ObjectMethods.bootstrap: probably
    /// not for translation, as the record's toString() fails on other names.
    bool recordComponentNames = false;

    friend bool operator==(const SharedLine&, const SharedLine&) = default;
};

/// The shared lines of `list`, which lists the texts of `classFile`, in list order.
std::vector<SharedLine> sharedLines(const ClassFile& classFile, const StringList& list);

/// Whether the entry at `cpIndex` lists a record's component names (a bootstrap argument of
/// ObjectMethods.bootstrap), with the uses of `pool`'s class: what sharedLines tells of one line,
/// for a caller that asks about a few lines only.
bool listsRecordComponentNames(const ConstantPool& pool, const Utf8Uses& uses, int32_t cpIndex);

/// Every other use of the line named for the user, in UTF-8: "method name, referenced member
/// name", "bootstrap argument of StringConcatFactory.makeConcatWithConstants", "unknown
/// attribute `SourceID`".
std::string describeUses(const SharedLine& line);
/// The same, one phrase per use.
std::vector<std::string> usePhrases(const SharedLine& line);
/// The names alone, as describeUses names them: "method name, referenced member name".
std::string describeNames(const std::vector<Utf8UseKind>& uses);

}  // namespace lexorin
