// The largest class and side file that are read, and what happens to one a byte larger. The
// files are sparse: they take no room on the disk and are never read.
#include <gtest/gtest.h>

#include <filesystem>

#include "classfile/class_file.h"
#include "classfile/data_input.h"
#include "platform/error.h"
#include "platform/profile_ini.h"
#include "tests/support/recording_message_service.h"
#include "tests/support/temp_dir.h"
#include "text/side_file.h"

namespace lexorin {
namespace {

void makeSparseFile(const std::filesystem::path& path, uintmax_t size) {
    test::writeFile(path, std::string("[data]\r\n0=kept\r\n"));
    std::filesystem::resize_file(path, size);
}

TEST(SizeLimits, ClassLargerThanTheLimitCannotBeOpened) {
    test::TempDir dir;
    makeSparseFile(dir / "Huge.class", kMaxClassFileSize + 1);
    test::RecordingMessageService messages;
    EXPECT_EQ(load(dir / "Huge.class"), nullptr);
    EXPECT_EQ(messages.messages,
              std::vector<Message>{test::modelMessage("No input stream was provided.")});
}

TEST(SizeLimits, SideFileLargerThanTheLimitReadsEmptyAndIsNotOverwritten) {
    test::TempDir dir;
    std::string path = (dir / "Huge.rus").string();
    makeSparseFile(path, kMaxProfileSize + 1);
    StringList list;
    list.add("text", data{1, {}});
    readSideFile(path, list);
    EXPECT_EQ(list.record(0).translation, "");

    list.record(0).translation = "new";
    EXPECT_THROW(writeSideFile(path, list), Error);
    EXPECT_EQ(std::filesystem::file_size(path), kMaxProfileSize + 1);
}

}  // namespace
}  // namespace lexorin
