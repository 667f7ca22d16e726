/*
 * Checks two ways of writing a file: one that puts a complete new file in place on commit, and one
 * that empties the existing file and writes into it. Each test works in its own temporary folder
 * and reads results back from disk; counting the folder's entries shows whether a temporary file
 * was left behind. Both writers, and the whole-file reader, must also refuse anything that is not
 * a regular file.
 */
#include "platform/output_file.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/fifo_guard.h"
#include "tests/support/temp_dir.h"

namespace lexorin {
namespace {

namespace fs = std::filesystem;

// False covers both a refused creation and a failed commit; write() itself is not asked for a
// result.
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
    // This is 0640 spelled out: owner read and write, group read. The mask drops the set-id and
    // sticky bits.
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
    // Leaving the block destroyed the writer without a commit.
    EXPECT_EQ(test::readText(dir / "a.class"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(ReplacingFile, ReadOnlyFileOrFolderIsRefused) {
    test::TempDir dir;
    test::writeFile(dir / "ro.class", std::string("old"));
    ::chmod((dir / "ro.class").c_str(), 0444);
    // Renaming over a file needs write permission on its folder, not on the file, so a read-only
    // file has to be refused by a check of its own.
    EXPECT_FALSE(createReplacingFile(dir / "ro.class"));
    EXPECT_EQ(test::readText(dir / "ro.class"), "old");

    fs::create_directory(dir / "locked");
    ::chmod((dir / "locked").c_str(), 0555);
    // No such file exists here, so the refusal comes from the folder, which has no write
    // permission.
    EXPECT_FALSE(createReplacingFile(dir / "locked" / "new.class"));
}

TEST(ReplacingFile, ALinkStaysALinkAndItsFileIsReplaced) {
    test::TempDir dir;
    fs::create_directory(dir / "real");
    test::writeFile(dir / "real" / "a.rus", std::string("old"));
    fs::create_symlink(dir / "real" / "a.rus", dir / "a.rus");
    ASSERT_TRUE(replaceWith(dir / "a.rus", "new"));
    // A rename onto the link's own path would have turned the link into a regular file.
    EXPECT_TRUE(fs::is_symlink(dir / "a.rus"));
    EXPECT_EQ(test::readText(dir / "real" / "a.rus"), "new");
}

// A name of the longest length a folder entry may have: the temporary file must still fit.
TEST(ReplacingFile, ReplacesAFileWithTheLongestName) {
    test::TempDir dir;
    // 249 letters plus the 6 characters of ".class" make 255.
    const fs::path path = dir / (std::string(249, 'a') + ".class");
    ASSERT_EQ(path.filename().string().size(), 255u);
    ASSERT_TRUE(replaceWith(path, "new"));
    EXPECT_EQ(test::readText(path), "new");
    // The first replacement created the file; the next one goes over an existing file with
    // permissions to keep.
    test::writeFile(path, std::string("old"));
    ::chmod(path.c_str(), 0604);
    ASSERT_TRUE(replaceWith(path, "newer"));
    EXPECT_EQ(test::readText(path), "newer");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// A unix socket bound at `path`; closed when the test ends, the entry stays.
class BoundSocket {
  public:
    explicit BoundSocket(const fs::path& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The struct is zeroed and its last byte left alone, so the path stays terminated.
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
            ADD_FAILURE() << "cannot bind " << path;
    }
    ~BoundSocket() { ::close(fd_); }
    // A copy would close the same descriptor twice.
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;

  private:
    int fd_;
};

// A FIFO, socket, device or folder is no file to read or to write over: refused at once, never
// waited on, and a FIFO's writer or reader never sees us.
TEST(SpecialFiles, AreRefusedWithoutWaiting) {
    test::TempDir dir;
    const fs::path fifo = dir / "fifo";
    test::makeFifo(fifo);
    BoundSocket socket(dir / "socket");
    fs::create_directory(dir / "folder");
    fs::create_symlink(fifo, dir / "link");
    // The link leads to the FIFO, so the refusal must hold for a link's target too.
    const fs::path paths[] = {fifo, dir / "socket", "/dev/null", dir / "folder", dir / "link"};
    for (const fs::path& path : paths) {
        SCOPED_TRACE(path.string());
        test::expectNoWaitOn(fifo, [&] {
            // Filled beforehand to show that a refused read also empties the buffer.
            std::vector<uint8_t> bytes{1, 2};
            EXPECT_FALSE(readWholeFile(path, bytes, 1000));
            EXPECT_TRUE(bytes.empty());
            EXPECT_FALSE(createTruncatingFile(path));
            EXPECT_FALSE(createReplacingFile(path));
        });
    }
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    EXPECT_EQ(fs::status(dir / "socket").type(), fs::file_type::socket);
}

TEST(TruncatingFile, CreatesOrEmptiesARegularFile) {
    test::TempDir dir;
    test::writeFile(dir / "a.class", std::string("old content"));
    // The old content is longer than the new, so a missed truncation would leave a tail; b.class
    // does not exist yet.
    for (const fs::path& path : {dir / "a.class", dir / "b.class"}) {
        std::unique_ptr<OutputFile> file = createTruncatingFile(path);
        ASSERT_TRUE(file);
        file->write(reinterpret_cast<const uint8_t*>("new"), 3);
        EXPECT_TRUE(file->commit());
        EXPECT_EQ(test::readText(path), "new");
    }
    // Refused before anything is cut, for a superuser too.
    test::writeFile(dir / "locked.class", std::string("kept"));
    fs::permissions(dir / "locked.class", fs::perms::owner_read | fs::perms::group_read);
    EXPECT_FALSE(createTruncatingFile(dir / "locked.class"));
    EXPECT_EQ(test::readText(dir / "locked.class"), "kept");
    // A file made now is written whatever mode the umask gives it.
    mode_t umask = ::umask(0222);
    // A mask of 0222 strips every write bit, so a requested 0666 would become 0444; the descriptor
    // that creates the file can still write.
    std::unique_ptr<OutputFile> fresh = createTruncatingFile(dir / "fresh.class");
    ::umask(umask);
    // Asserted after the old mask is back, since the mask is process-wide and a failed ASSERT
    // leaves the test at once.
    ASSERT_TRUE(fresh);
    fresh->write(reinterpret_cast<const uint8_t*>("new"), 3);
    EXPECT_TRUE(fresh->commit());
    EXPECT_EQ(test::readText(dir / "fresh.class"), "new");
}

}  // namespace
}  // namespace lexorin
