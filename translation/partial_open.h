// What a write of an archive needs read: only the classes and resources its side file holds
// something for (a translation, a remembered original, a note, a review mark, an encoding), so
// that a write costs in proportion to what is translated. Every other entry goes out as stored,
// neither inflated nor parsed. Where reading only those could change what the write stores or
// what its checks find, everything is read as before.
#pragma once

#include <span>
#include <string>

#include "archive/game_archive.h"

namespace lexorin {

/// The entries a write with the side file at `sidePath` reads. It reads them all when the side
/// file cannot be used or holds the game's font section (the letter map needs every renderer),
/// when a text resource holds anything (its checks need the classes that open it), or when a
/// possible resource's section name could depend on which entries prove to be resources.
EntryChoice entriesToWrite(const std::string& sidePath);

/// After a partial read of the archive at `path`: whether it may be a phone game, whose bitmap
/// fonts may draw the lines read (a .jad beside it, a manifest naming a MIDlet, a picture, a class
/// read naming the phone's classes).
bool mayHoldGameFonts(GameArchive& archive, const std::string& path);

/// Whether a class's bytes may hold a bitmap-font renderer: it names the phone's Graphics or
/// Sprite (see mayDrawBitmapFont), so its pool does.
bool mayDrawBitmapFontBytes(std::span<const uint8_t> classBytes);

}  // namespace lexorin
