// A game built in the test whose texts go to each kind of receiving call (record stores,
// charsets, application properties, class names, resource paths, the screen), each reached
// directly, through a local, through a static array, through an append chain and through a
// string concatenation: tests/data/receivers, compiled by javac against compile-only stand-ins
// of the phone's classes, which are not packed.
#pragma once

#include <filesystem>

namespace lexorin::test {

/// Builds `folder`/receivers.jar (com/game/{Receivers,Chains,Concat,Loader}.class,
/// res/readme.txt, res/lang.properties) and leaves the classes in `folder`/classes. Concat is
/// compiled for Java 11, so its concatenations are invokedynamic; the others for Java 8.
/// Fails the test (ADD_FAILURE) when javac or jar fails.
void buildReceiversGame(const std::filesystem::path& folder);

/// Builds `folder`/fonts.jar from tests/data/fonts: com/fonts/{AsciiFont,ClipFont,StripFont,
/// TableFont,Screen}.class, one renderer of each kind, and the PNG pictures they load (a header
/// giving the size the test states, no pixels the tests read).
void buildFontsGame(const std::filesystem::path& folder);

}  // namespace lexorin::test
