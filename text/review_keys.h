// The side file's keys of a line's review state and note: "<position>.f=1" while the line's
// translation needs review, "<position>.n" its note in the exact form of the ".x" key. Readers of
// the described form (the numbered keys alone) pass both by.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/string_list.h"

namespace lexorin {

class ProfileIni;

/// Whether the line's translation is also written whole under "<position>.x" for its review
/// state: a line needing review keeps that key, so that a change another program makes to the
/// position's translation can be told (the ".x" key then no longer counts, and neither does
/// ".f").
bool keepsExactKeyForReview(const data& record);

/// Writes "<key>.f" and "<key>.n" of the line's record into `section`, and removes each that the
/// line no longer needs; a key that already holds its value stays as it is.
void writeReviewKeys(ProfileIni& ini, std::string_view section, const std::string& key,
                     const data& record);

/// The two keys' names for the line `key`, as readSideFile looks them up.
std::string reviewFlagKey(const std::string& key);
std::string noteKey(const std::string& key);

/// Fills the record's review state and note from the values of "<key>.f" and "<key>.n" (as code
/// units; none where a key is missing). The flag counts only on a translated line whose
/// translation is the one written with it (`exactCounted`: the position's ".x" key still
/// counts); a note that does not read as the exact form is left out.
void readReviewKeys(data& record, const std::optional<std::u16string>& flag,
                    const std::optional<std::u16string>& note, bool exactCounted);

/// "<key>.d=1": the line's translation differs on purpose from other lines with its original.
std::string differsKey(const std::string& key);
void readDiffersKey(data& record, const std::optional<std::u16string>& flag);

}  // namespace lexorin
