#include "platform/output_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace lexorin {
namespace {

namespace fs = std::filesystem;

bool replaceWith(const fs::path& path, const std::string& text) {
    std::unique_ptr<OutputFile> file = createReplacingFile(path);
    if (!file)
        return false;
    file->write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return file->commit();
}

TEST(ReplacingFile, ReplacesWholeAndKeepsThePermissions) {
    test::TempDir dir;
    test::writeFile(dir / "a.class", std::string("old"));
    ::chmod((dir / "a.class").c_str(), 0640);
    ASSERT_TRUE(replaceWith(dir / "a.class", "new"));
    EXPECT_EQ(test::readText(dir / "a.class"), "new");
    EXPECT_EQ(fs::status(dir / "a.class").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(ReplacingFile, UncommittedReplacementLeavesTheFileAndNoTrace) {
    test::TempDir dir;
    test::writeFile(dir / "a.class", std::string("old"));
    {
        std::unique_ptr<OutputFile> file = createReplacingFile(dir / "a.class");
        ASSERT_TRUE(file);
        file->write(reinterpret_cast<const uint8_t*>("x"), 1);
    }
    EXPECT_EQ(test::readText(dir / "a.class"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(ReplacingFile, ReadOnlyFileOrFolderIsRefused) {
    test::TempDir dir;
    test::writeFile(dir / "ro.class", std::string("old"));
    ::chmod((dir / "ro.class").c_str(), 0444);
    EXPECT_FALSE(createReplacingFile(dir / "ro.class"));
    EXPECT_EQ(test::readText(dir / "ro.class"), "old");

    fs::create_directory(dir / "locked");
    ::chmod((dir / "locked").c_str(), 0555);
    EXPECT_FALSE(createReplacingFile(dir / "locked" / "new.class"));
}

TEST(ReplacingFile, ALinkStaysALinkAndItsFileIsReplaced) {
    test::TempDir dir;
    fs::create_directory(dir / "real");
    test::writeFile(dir / "real" / "a.rus", std::string("old"));
    fs::create_symlink(dir / "real" / "a.rus", dir / "a.rus");
    ASSERT_TRUE(replaceWith(dir / "a.rus", "new"));
    EXPECT_TRUE(fs::is_symlink(dir / "a.rus"));
    EXPECT_EQ(test::readText(dir / "real" / "a.rus"), "new");
}

TEST(ReadWholeFile, AFifoIsRefusedWithoutWaitingForAWriter) {
    test::TempDir dir;
    const std::filesystem::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::vector<uint8_t> bytes{1, 2, 3};
    EXPECT_FALSE(readWholeFile(fifo, bytes, 1024));
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
}  // namespace lexorin
