// Line breaks as a class holds them. The translation box and the side file keep a typed line
// break as CR LF; almost every Java text breaks its lines with LF alone, and a game shows a CR as
// a stray character or an empty line.
#pragma once

#include <string>
#include <string_view>

namespace lexorin {

/// `translation` with its line breaks in the form the original uses: CR LF when `original` holds
/// at least one CR LF, otherwise every CR LF becomes LF. Lone CRs and LFs stay as they are.
std::string withLineBreaksOf(std::string_view translation, std::string_view original);

}  // namespace lexorin
