// The .jad beside a game's archive: a text of "Name: value" lines that a phone reads before the
// archive and checks against it (MIDlet-Jar-Size must be the archive's size).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "archive/phone_texts.h"
#include "platform/problem.h"

namespace lexorin {

/// The largest .jad read.
inline constexpr size_t kMaxJadSize = 4u * 1024 * 1024;

/// The .jad that goes with `archive`: the one with the same base name beside it, else one in its
/// folder whose MIDlet-Jar-URL names the archive's file name by its last path segment (a query
/// or fragment after it aside). Only a file named ".jad" whose content parses as one
/// (isJadFile), and never `archive` itself, is taken; the one of the same base name also when it
/// cannot be read, or has MIDlet lines but cannot be updated (a zero byte, half a UTF-16
/// character at its end), so that the user hears of it. Empty when there is none.
std::filesystem::path findJad(const std::filesystem::path& archive);

/// The archive a .jad describes, for opening the game from its .jad: the file named by the last
/// path segment of its MIDlet-Jar-URL (a query or fragment after it aside, %XX escapes decoded),
/// looked for only in the .jad's own folder; else the .jad's base name with ".jar" there. A
/// segment that would name anything but a file in that folder ("..", a path) is never followed.
/// Empty when neither is a file; `looked` then says what was looked for.
std::filesystem::path findJadArchive(const std::filesystem::path& jad, Problem& looked);

/// Whether `path` names a .jad, by its extension in any case: a game opened by its .jad is
/// opened as the archive it describes (findJadArchive).
bool isJadPath(const std::filesystem::path& path);

/// True when `bytes` read as a .jad: text without NUL, in a byte encoding or in UTF-16 after a
/// byte-order mark, with at least one MIDlet-* or MicroEdition-* attribute line.
bool isJadFile(std::string_view bytes);

/// True when the .jad carries a signature (MIDlet-Jar-RSA-SHA1, MIDlet-Certificate-*).
bool isSignedJad(std::string_view jad);

/// The .jad with the value of every MIDlet-Jar-Size line set to `size` (a line is added, with
/// the file's own line end, when it has none); the signature's lines, with any continuation
/// lines, are left out when `dropSignature`. Every other byte stays as it was; a .jad in UTF-16
/// (with its byte-order mark) stays in UTF-16 of the same byte order.
std::string withJarSize(std::string_view jad, uint64_t size, bool dropSignature);

/// The phone's texts the .jad holds (see phone_texts.h): the values of MIDlet-Name,
/// MIDlet-Description and MIDlet-Delete-Confirm and each MIDlet-<n> line's name, in UTF-8, in
/// the order the lines lie. None when the .jad is neither UTF-8 nor UTF-16 after a byte-order
/// mark.
std::optional<std::vector<PhoneTextValue>> jadPhoneTexts(std::string_view jad);

/// The .jad with each of `texts` set where it has that attribute (a MIDlet line's name alone),
/// in its own encoding; it gains no attribute, and every other byte stays. None when it is
/// neither UTF-8 nor UTF-16 after a byte-order mark.
std::optional<std::string> withPhoneTexts(std::string_view jad,
                                          const std::vector<PhoneTextValue>& texts);

/// Reads the .jad at `path`, sets its MIDlet-Jar-Size and writes it back through a replacing
/// file, with `texts` set in it (withPhoneTexts) when it can take them; `textsRefused` says
/// when it cannot (JadNotUtf). None when it was written; else why it could not (the system's
/// reason, JadTooLarge, JadHalfCharacter, JadZeroByte), and the .jad then stays as it was.
std::optional<Problem> updateJadFile(const std::filesystem::path& path, uint64_t size,
                                     bool dropSignature,
                                     const std::vector<PhoneTextValue>& texts = {},
                                     bool* textsRefused = nullptr);

}  // namespace lexorin
