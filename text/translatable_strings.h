// Which texts of a class are offered for translation, and how a translation gets into the class.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/string_list.h"

namespace lexorin {

class ClassFile;

/// Appends one line per CONSTANT_String entry whose CONSTANT_Utf8 text is not empty and well
/// formed, in pool order, each with a record naming that CONSTANT_Utf8 entry and no translation.
void collectStrings(const ClassFile& classFile, StringList& list);

/// The CONSTANT_String entry behind each line collectStrings lists, in the same order.
std::vector<int32_t> stringEntries(const ClassFile& classFile);

/// The most bytes a CONSTANT_Utf8 entry can hold.
inline constexpr size_t kMaxUtf8Bytes = 65535;

/// Stores `translation` (a line text) into the CONSTANT_Utf8 entry at `cpIndex`. False, with
/// nothing changed, when the index holds no such entry or the encoded text exceeds kMaxUtf8Bytes.
/// Whatever else uses the entry changes with it: a save goes through writeTranslatedClass, which
/// leaves names alone.
bool replaceUtf8(ClassFile& classFile, int32_t cpIndex, std::string_view translation);

}  // namespace lexorin
