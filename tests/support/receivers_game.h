// A game built in the test whose texts go to each kind of receiving call (record stores,
// charsets, application properties, class names, resource paths, the screen), each reached
// directly, through a local, through a static array, through an append chain and through a
// string concatenation: tests/data/receivers, compiled by javac against compile-only stand-ins
// of the phone's classes, which are not packed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "archive/png_image.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_dir.h"

namespace lexorin::test {

/// Builds `folder`/receivers.jar (com/game/{Receivers,Chains,Concat,Loader}.class,
/// res/readme.txt, res/lang.properties) and leaves the classes in `folder`/classes. Concat is
/// compiled for Java 11, so its concatenations are invokedynamic; the others for Java 8.
/// Fails the test (ADD_FAILURE) when javac or jar fails.
void buildReceiversGame(const std::filesystem::path& folder);

/// Builds `folder`/fonts.jar from tests/data/fonts: com/fonts/{AsciiFont,ClipFont,StripFont,
/// TableFont,Screen}.class, one renderer of each kind, and the PNG pictures they load, each of
/// the size the test states and the pixels of fontPicture. `name` is the archive's file name.
void buildFontsGame(const std::filesystem::path& folder, const std::string& name = "fonts.jar");

/// The pixels of the fonts game's pictures: every pixel of every cell told apart from the others
/// by its colour, with some transparent and some half-transparent.
RgbaImage fontPicture(int width, int height);

/// A suite on the receivers' game, built once for all its tests; each test is skipped where no
/// JDK is installed.
class ReceiversGameSuite : public ::testing::Test {
  public:
    static void SetUpTestSuite() {
        if (!haveJavaTools())
            return;
        built_ = std::make_unique<TempDir>();
        buildReceiversGame(built_->path());
    }
    static void TearDownTestSuite() { built_.reset(); }
    void SetUp() override {
        if (!built_)
            GTEST_SKIP() << "no javac, jar and java; install openjdk-17-jdk-headless";
    }

  protected:
    /// The folder the game was built in.
    static const std::filesystem::path& builtFolder() { return built_->path(); }

  private:
    static inline std::unique_ptr<TempDir> built_;
};

}  // namespace lexorin::test
