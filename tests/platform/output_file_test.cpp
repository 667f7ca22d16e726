/*
 * Checks two kinds of file writer that share the OutputFile interface: one puts new content in
 * place of the old when it commits, the other empties the file itself and writes into it. A writer
 * comes from a create function, which returns null when it refuses, then takes bytes through write
 * and finishes with commit. The tests work in temporary folders, so counting the entries of a
 * folder shows whether a temporary file was left beside the target. Further tests cover special
 * files, the sweep of leftover temporary files and the error texts built from errno, which a
 * failed create must leave set for its caller.
 */
#include "platform/output_file.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sys/file.h>
#include <utime.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/error.h"

#include "tests/support/fifo_guard.h"
#include "tests/support/temp_dir.h"

namespace lexorin {
namespace {

namespace fs = std::filesystem;

// Runs the full cycle of create, write and commit. False can mean a refused create or a failed
// commit, so tests that care which one call createReplacingFile themselves. The writer is
// destroyed on return, before the caller looks at the folder.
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
    // A file made afresh with 0666 under the common umask 022 would get 0644, so finding 0640
    // tells kept permissions from default ones.
    EXPECT_EQ(fs::status(dir / "a.class").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A default directory_iterator is the end, so the distance is the number of entries: one means
    // the temporary file is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(ReplacingFile, UncommittedReplacementLeavesTheFileAndNoTrace) {
    test::TempDir dir;
    test::writeFile(dir / "a.class", std::string("old"));
    {
        // The inner scope destroys the writer without a commit before the folder is checked. The
        // byte written must then vanish with its temporary file.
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
    // Renaming over a file needs write permission on the folder only, which is granted here, so
    // the refusal has to come from looking at the file's own mode.
    EXPECT_FALSE(createReplacingFile(dir / "ro.class"));
    EXPECT_EQ(test::readText(dir / "ro.class"), "old");

    fs::create_directory(dir / "locked");
    ::chmod((dir / "locked").c_str(), 0555);
    // The target does not exist this time; it is the folder's mode 0555 that forbids a new entry.
    EXPECT_FALSE(createReplacingFile(dir / "locked" / "new.class"));
}

TEST(ReplacingFile, ALinkStaysALinkAndItsFileIsReplaced) {
    test::TempDir dir;
    fs::create_directory(dir / "real");
    test::writeFile(dir / "real" / "a.rus", std::string("old"));
    fs::create_symlink(dir / "real" / "a.rus", dir / "a.rus");
    ASSERT_TRUE(replaceWith(dir / "a.rus", "new"));
    // A rename onto the link's own path would turn it into a plain file and leave "old" in the
    // real one. The two checks together show that the link is resolved first.
    EXPECT_TRUE(fs::is_symlink(dir / "a.rus"));
    EXPECT_EQ(test::readText(dir / "real" / "a.rus"), "new");
}

// A name of the longest length a folder entry may have: the temporary file must still fit.
TEST(ReplacingFile, ReplacesAFileWithTheLongestName) {
    test::TempDir dir;
    // 249 letters and the 6 characters of ".class" make 255, so a temporary name formed by adding
    // to this one would be too long.
    const fs::path path = dir / (std::string(249, 'a') + ".class");
    ASSERT_EQ(path.filename().string().size(), 255u);
    ASSERT_TRUE(replaceWith(path, "new"));
    EXPECT_EQ(test::readText(path), "new");
    // The first replacement created the file. This second one goes over an existing file, so the
    // permissions must be carried over with the longest name as well.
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
        // The address starts zeroed and the copy stops one byte before the end of sun_path, so the
        // path ends in a null byte.
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        // ASSERT macros return from the function and cannot be used in a constructor, so a failed
        // bind is recorded and the test goes on.
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
            ADD_FAILURE() << "cannot bind " << path;
    }
    ~BoundSocket() { ::close(fd_); }
    // The destructor closes fd_, so a copy would close the same descriptor twice.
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
    // The link leads to the FIFO, so the refusal must hold for what a link points at and not just
    // for the path itself.
    const fs::path paths[] = {fifo, dir / "socket", "/dev/null", dir / "folder", dir / "link"};
    for (const fs::path& path : paths) {
        SCOPED_TRACE(path.string());
        test::expectNoWaitOn(fifo, [&] {
            // Filled beforehand, so that the check below shows a refused read empties the caller's
            // buffer instead of leaving old bytes in it.
            std::vector<uint8_t> bytes{1, 2};
            EXPECT_FALSE(readWholeFile(path, bytes, 1000));
            EXPECT_TRUE(bytes.empty());
            EXPECT_FALSE(createTruncatingFile(path));
            EXPECT_FALSE(createReplacingFile(path));
        });
    }
    // The replacing writer in particular must not have put a regular file where the FIFO or the
    // socket stood.
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    EXPECT_EQ(fs::status(dir / "socket").type(), fs::file_type::socket);
}

TEST(TruncatingFile, CreatesOrEmptiesARegularFile) {
    test::TempDir dir;
    test::writeFile(dir / "a.class", std::string("old content"));
    // One path exists and the other does not. The old text is longer than the new one, so without
    // the cut "new content" would be read back.
    for (const fs::path& path : {dir / "a.class", dir / "b.class"}) {
        std::unique_ptr<OutputFile> file = createTruncatingFile(path);
        ASSERT_TRUE(file);
        file->write(reinterpret_cast<const uint8_t*>("new"), 3);
        EXPECT_TRUE(file->commit());
        EXPECT_EQ(test::readText(path), "new");
    }
    // Refused before anything is cut, for a superuser too.
    test::writeFile(dir / "locked.class", std::string("kept"));
    // The mode becomes 0440. A superuser passes the system's permission check when opening a file,
    // so the refusal cannot rest on open failing.
    fs::permissions(dir / "locked.class", fs::perms::owner_read | fs::perms::group_read);
    EXPECT_FALSE(createTruncatingFile(dir / "locked.class"));
    EXPECT_EQ(test::readText(dir / "locked.class"), "kept");
    // A file made now is written whatever mode the umask gives it.
    mode_t umask = ::umask(0222);
    // The mask takes away every write bit, yet the descriptor that created the file can still
    // write. The old mask returns right after the create, before an ASSERT can leave the test,
    // because it applies to the whole process.
    std::unique_ptr<OutputFile> fresh = createTruncatingFile(dir / "fresh.class");
    ::umask(umask);
    ASSERT_TRUE(fresh);
    fresh->write(reinterpret_cast<const uint8_t*>("new"), 3);
    EXPECT_TRUE(fresh->commit());
    EXPECT_EQ(test::readText(dir / "fresh.class"), "new");
}

// Both roads of a replacing file, unnamed and named, write whole and leave nothing beside.
TEST(ReplacingFile, UnnamedAndNamedTemporaryFilesLeaveNothingBehind) {
    for (bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed" : "named");
        allowUnnamedTemporaryFiles(unnamed);
        test::TempDir dir;
        test::writeFile(dir / "a.jar", std::string("old"));
        {
            std::unique_ptr<OutputFile> file = createReplacingFile(dir / "a.jar");
            ASSERT_TRUE(file);
            file->write(reinterpret_cast<const uint8_t*>("new"), 3);
            // While it is written, a named file is held, so that no cleaner takes it.
            size_t seen = 0;
            for (const auto& entry : fs::directory_iterator(dir.path()))
                seen += isTemporaryFileName(entry.path().filename().string());
            EXPECT_EQ(seen, unnamed ? 0u : 1u);
            // With a named file the sweep finds an entry of its own pattern and must pass it over
            // while the writer is open; with an unnamed one there is nothing to find. Both give 0.
            EXPECT_EQ(removeStaleTemporaryFiles(dir.path()), 0u);
            EXPECT_TRUE(file->commit());
        }
        EXPECT_EQ(test::readText(dir / "a.jar"), "new");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    }
    // The switch outlasts the loop, whose last turn left it at false.
    allowUnnamedTemporaryFiles(true);
}

// What a killed save left is removed; nothing else is, and nothing a live save holds.
TEST(ReplacingFile, StaleTemporaryFilesAreRemovedAndNothingElse) {
    test::TempDir dir;
    // Sets the time after the content is written, since writing would move it back to now. The age
    // is in seconds.
    auto make = [&](const std::string& name, time_t age) {
        test::writeFile(dir / name, std::string("x"));
        const time_t when = std::time(nullptr) - age;
        const struct utimbuf times { when, when };
        ::utime((dir / name).c_str(), &times);
    };
    // The two name forms go by different rules. With a number between the hyphens, a file nobody
    // holds is removed at age 0; without one, only age decides, so two days is removed and sixty
    // seconds stays.
    const time_t day = 24 * 60 * 60;
    make(".lexorin-123-AbC9xZ", 0);    // a killed save's: no process holds it
    make(".lexorin-Ab12Cd", 2 * day);  // an earlier version's, old
    make(".lexorin-Ef34Gh", 60);       // an earlier version's, recent: maybe still written
    make(".lexorin-123-short", 0);     // not the pattern
    make(".lexorin-12a-AbC9xZ", 0);    // not the pattern
    make("game.jar", 2 * day);
    make(".lexorin-77-Held00", 0);  // held by a save under way
    // The names of this folder and the link fit the pattern, but neither is a regular file, so
    // both stay.
    fs::create_directory(dir / ".lexorin-9-Folder");
    fs::create_symlink(dir / "game.jar", dir / ".lexorin-9-Linked");
    // A flock lock belongs to the open file, not to the process, so the sweep meets a conflict
    // even though the same process holds the lock. A descriptor opened for reading is enough to
    // take it.
    const int held = ::open((dir / ".lexorin-77-Held00").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    EXPECT_EQ(removeStaleTemporaryFiles(dir.path()), 2u);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        left.push_back(entry.path().filename().string());
    // A folder is listed in no fixed order. Sorting goes by bytes, which puts "123-short" before
    // "12a-AbC9xZ" because "3" comes before "a".
    std::ranges::sort(left);
    EXPECT_EQ(left, (std::vector<std::string>{".lexorin-123-short", ".lexorin-12a-AbC9xZ",
                                              ".lexorin-77-Held00", ".lexorin-9-Folder",
                                              ".lexorin-9-Linked", ".lexorin-Ef34Gh", "game.jar"}));
    ::close(held);
    // The next replacing file in the folder cleans up as well.
    ASSERT_TRUE(replaceWith(dir / "game.jar", "new"));
    // Closing the descriptor released the lock, so the file that was spared above now counts as
    // left over.
    EXPECT_FALSE(fs::exists(dir / ".lexorin-77-Held00"));
}

// Each failure says why, in the system's words.
TEST(ReplacingFile, FailuresGiveTheSystemsReason) {
    test::TempDir dir;
    test::writeFile(dir / "ro.jar", std::string("old"));
    ::chmod((dir / "ro.jar").c_str(), 0444);
    fs::create_directory(dir / "locked");
    ::chmod((dir / "locked").c_str(), 0555);
    fs::create_directory(dir / "folder.jar");
    test::makeFifo(dir / "fifo.jar");
    test::writeFile(dir / "file", std::string("x"));
    // The link leads to the read-only file, so following it would give "Permission denied". The
    // other reason expected below shows that the NoFollow variant stops at the link itself.
    fs::create_symlink(dir / "ro.jar", dir / "link.jar");
    const struct {
        fs::path path;
        bool follow;
        std::string reason;
    } cases[] = {
        {dir / "ro.jar", true, "Permission denied"},
        {dir / "locked" / "new.jar", true, "Permission denied"},
        {dir / "folder.jar", true, "Is a directory"},
        {dir / "fifo.jar", true, "Not a regular file"},
        {dir / "missing" / "a.jar", true, "No such file or directory"},
        {dir / "file" / "a.jar", true, "Not a directory"},
        {dir / "link.jar", false, "Too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        // Cleared so that a reason left by an earlier case cannot pass for this one's.
        errno = 0;
        EXPECT_FALSE(c.follow ? createReplacingFile(c.path) : createReplacingFileNoFollow(c.path));
        EXPECT_EQ(unableToWrite(c.path.string(), errno),
                  "Unable to write to " + c.path.string() + ": " + c.reason);
    }
    // An errno of 0 means no reason is known, and then the colon is left out too.
    EXPECT_EQ(unableToWrite("a.jar", 0), "Unable to write to a.jar");
    EXPECT_EQ(errorReason(ENOSPC), "No space left on device");
    EXPECT_EQ(errorReason(EROFS), "Read-only file system");
    EXPECT_EQ(errorReason(EPERM), "Operation not permitted");
}

}  // namespace
}  // namespace lexorin
