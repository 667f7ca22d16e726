// A save that fails at any byte or at any of its files, through the window's session and through
// `lexorin-cli apply`, keeps every translation and the English: the side file is written first,
// with what the save is about to store, and again once the file is written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>

#include "platform/error.h"
#include "platform/output_file.h"
#include "tests/support/class_builder.h"
#include "tests/support/cli_run.h"
#include "tests/support/fake_window.h"
#include "tests/support/game_fixture.h"
#include "tests/support/recording_message_service.h"
#include "tests/support/temp_dir.h"
#include "translation/translation_session.h"

namespace lexorin {
namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

// Makes the replacing files of every writer, and fails them where it is told to: once `budget`
// bytes have been written in all (as a full disk does), or at its `failAt`-th file (as a
// read-only file system does). Counts what it was given either way.
class FailingDevice final : public WriteDevice {
  public:
    std::optional<size_t> budget;
    std::optional<size_t> failAt;
    size_t files = 0;
    size_t bytes = 0;

    std::unique_ptr<OutputFile> createReplacing(const fs::path& path, bool followLinks) override {
        ++files;
        if (failAt && files == *failAt) {
            errno = EROFS;
            return nullptr;
        }
        std::unique_ptr<OutputFile> file = createSystemReplacingFile(path, followLinks);
        if (!file)
            return nullptr;
        return std::make_unique<Counted>(std::move(file), *this);
    }

  private:
    class Counted final : public OutputFile {
      public:
        Counted(std::unique_ptr<OutputFile> file, FailingDevice& device)
            : file_(std::move(file)), device_(device) {}
        void write(const uint8_t* data, size_t count) override {
            if (full_ || (device_.budget && device_.bytes + count > *device_.budget)) {
                full_ = true;
                return;
            }
            device_.bytes += count;
            file_->write(data, count);
        }
        bool commit() override {
            if (full_)
                return false;  // the real file goes uncommitted: its temporary file is removed
            return file_->commit();
        }
        int error() const override { return full_ ? ENOSPC : file_->error(); }

      private:
        std::unique_ptr<OutputFile> file_;
        FailingDevice& device_;
        bool full_ = false;
    };
};

// The folder holds none of our temporary files.
::testing::AssertionResult noTemporaryFiles(const fs::path& folder) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (isTemporaryFileName(entry.path().filename().string()))
            return ::testing::AssertionFailure() << "left behind: " << entry.path();
    }
    return ::testing::AssertionSuccess();
}

// What the window shows for a file once it is opened again.
struct Reopened {
    Texts originals;
    Texts translations;
};

Reopened reopen(const fs::path& path) {
    test::RecordingMessageService messages;
    test::FakeWindow window;
    TranslationSession session(window);
    window.openPaths.push_back(path.string());
    session.open();
    Reopened shown;
    if (!session.opened()) {
        ADD_FAILURE() << "does not open: " << path;
        return shown;
    }
    for (size_t i = 0; i < session.items().count(); ++i) {
        shown.originals.push_back(session.items().text(i));
        shown.translations.push_back(session.items().record(i).translation);
    }
    return shown;
}

// The road a save takes: the window's Save, or `apply` over a side file the window wrote.
enum class Road { Session, Apply };

// Gives the lines at `positions` the translations `wanted` and saves the file by `road`.
void save(Road road, const fs::path& path, const std::vector<size_t>& positions,
          const Texts& wanted, WriteDevice* device) {
    test::RecordingMessageService messages;
    test::FakeWindow window;
    TranslationSession session(window);
    window.openPaths.push_back(path.string());
    session.open();
    ASSERT_TRUE(session.opened());
    for (size_t i = 0; i < positions.size(); ++i)
        session.storeTranslation(positions[i], wanted[i]);
    if (road == Road::Session) {
        std::optional<ScopedWriteDevice> scope;
        if (device)
            scope.emplace(*device);
        try {
            session.save();
        } catch (const Error&) {
            // The window shows it; the test looks at the files.
        }
        window.answers.assign({Answer::No});
        return;
    }
    session.saveRussianText();
    window.answers.assign({Answer::No});
    session.close();
    std::optional<ScopedWriteDevice> scope;
    if (device)
        scope.emplace(*device);
    test::runCli({"apply", path.string()});
}

// The translations of the whole list: `wanted` at `positions`, nothing elsewhere.
Texts wholeList(size_t count, const std::vector<size_t>& positions, const Texts& wanted) {
    Texts texts(count);
    for (size_t i = 0; i < positions.size(); ++i)
        texts[positions[i]] = wanted[i];
    return texts;
}

// Runs the two saves of a translator's loop (the second changes a translation and empties
// another) with each save failing at every point the device offers: after every `stride`-th
// byte (and at each file's end) and at each of its files. After every failure the file reopens
// in English with the translations of one save or the other and no temporary file is left;
// saving again without failure gives the file the second save's translations.
class FailurePoints {
  public:
    std::function<void()> reset;
    fs::path path;
    fs::path folder;
    std::vector<size_t> positions;
    Texts first;
    Texts second;
    size_t stride = 1;

    void run(Road road) {
        reset();
        const Texts english = reopen(path).originals;
        const size_t count = english.size();
        const Texts none(count);
        const Texts afterFirst = wholeList(count, positions, first);
        const Texts afterSecond = wholeList(count, positions, second);

        for (int saveNumber = 1; saveNumber <= 2; ++saveNumber) {
            SCOPED_TRACE("save " + std::to_string(saveNumber));
            const Texts& before = saveNumber == 1 ? none : afterFirst;
            const Texts& after = saveNumber == 1 ? afterFirst : afterSecond;
            const Texts& wanted = saveNumber == 1 ? first : second;
            auto prepare = [&] {
                reset();
                if (saveNumber == 2)
                    save(road, path, positions, first, nullptr);
            };
            // What a whole save writes: its files and bytes.
            prepare();
            FailingDevice counting;
            save(road, path, positions, wanted, &counting);
            ASSERT_GE(counting.files, 2u);
            std::vector<size_t> budgets;
            for (size_t n = 0; n < counting.bytes; n += stride)
                budgets.push_back(n);
            budgets.push_back(counting.bytes - 1);
            for (size_t k = 1; k <= counting.files; ++k) {
                FailingDevice device;
                device.failAt = k;
                check(road, device, english, before, after, wanted, prepare,
                      "file " + std::to_string(k));
            }
            for (size_t n : budgets) {
                FailingDevice device;
                device.budget = n;
                check(road, device, english, before, after, wanted, prepare,
                      "byte " + std::to_string(n));
            }
        }
    }

  private:
    void check(Road road, FailingDevice& device, const Texts& english, const Texts& before,
               const Texts& after, const Texts& wanted, const std::function<void()>& prepare,
               const std::string& where) {
        SCOPED_TRACE(where);
        prepare();
        save(road, path, positions, wanted, &device);
        EXPECT_TRUE(noTemporaryFiles(folder));
        Reopened shown = reopen(path);
        EXPECT_EQ(shown.originals, english) << "the English is lost";
        EXPECT_TRUE(shown.translations == before || shown.translations == after)
            << ::testing::PrintToString(shown.translations);
        // The next save, one that can write, behaves as the first.
        save(road, path, positions, wanted, nullptr);
        shown = reopen(path);
        EXPECT_EQ(shown.originals, english);
        EXPECT_EQ(shown.translations, after);
    }
};

test::Bytes classWith(const Texts& texts) {
    test::ClassBuilder builder;
    builder.thisClass = static_cast<uint16_t>(builder.classRef("Menu"));
    for (const std::string& text : texts)
        builder.stringAt(builder.newUtf8(text));
    return builder.build();
}

class SafeSaveClassTest : public ::testing::TestWithParam<Road> {
  protected:
    void SetUp() override { syncReplacingFiles(false); }
    void TearDown() override { syncReplacingFiles(true); }
    test::TempDir dir;
};

TEST_P(SafeSaveClassTest, AFailureAtAnyByteOrFileKeepsTheEnglishAndEveryTranslation) {
    FailurePoints points;
    points.path = dir / "Menu.class";
    points.folder = dir.path();
    points.reset = [&] {
        test::writeFile(points.path, classWith({"Play", "Quit", "Help"}));
        fs::remove(dir / "Menu.rus");
    };
    points.positions = {0, 1, 2};
    points.first = {"Играть", "Выход", ""};
    points.second = {"Игра", "", "Помощь"};
    points.run(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Roads, SafeSaveClassTest, ::testing::Values(Road::Session, Road::Apply),
                         [](const ::testing::TestParamInfo<Road>& info) {
                             return info.param == Road::Session ? "Session" : "Apply";
                         });

class SafeSaveGameTest : public test::GameTest, public ::testing::WithParamInterface<Road> {
  protected:
    void SetUp() override {
        test::GameTest::SetUp();
        syncReplacingFiles(false);
    }
    void TearDown() override { syncReplacingFiles(true); }
};

TEST_P(SafeSaveGameTest, AFailureAtAnyByteOrFileKeepsTheEnglishAndEveryTranslation) {
    FailurePoints points;
    points.path = jarPath();
    points.folder = dir.path();
    points.reset = [&] {
        for (const char* name : {"game.jar", "game.jad"})
            fs::copy_file(built_->path() / name, dir / name, fs::copy_options::overwrite_existing);
        fs::remove(dir / "game.rus");
    };
    points.reset();
    const Texts english = reopen(jarPath()).originals;
    for (const char* text : {"New game", "Quit", "The end."}) {
        const auto found = std::ranges::find(english, text);
        ASSERT_NE(found, english.end()) << text;
        points.positions.push_back(static_cast<size_t>(found - english.begin()));
    }
    points.first = {"Новая игра", "Выход", ""};
    points.second = {"Игра", "", "Конец."};
    // Every file's every end, and bytes far enough apart to keep the run short.
    points.stride = 13;
    points.run(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Roads, SafeSaveGameTest, ::testing::Values(Road::Session, Road::Apply),
                         [](const ::testing::TestParamInfo<Road>& info) {
                             return info.param == Road::Session ? "Session" : "Apply";
                         });

// Saves killed at random moments (a child process, again and again) leave temporary files at
// most while the folder's next save has not run: it removes them, and the game still opens in
// English with every translation.
class KilledSaveTest : public test::GameTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KilledSaveTest, LeavesNoTemporaryFileAfterTheNextSave) {
    const bool unnamed = GetParam();
    const Texts english = reopen(jarPath()).originals;
    const size_t quit = static_cast<size_t>(std::ranges::find(english, "Quit") - english.begin());
    std::mt19937 random(12345);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            allowUnnamedTemporaryFiles(unnamed);
            for (int i = 0;; ++i)
                save(Road::Session, jarPath(), {quit}, {i % 2 ? "Выход" : "Выйти"}, nullptr);
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 60000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        Reopened shown = reopen(jarPath());
        EXPECT_EQ(shown.originals, english);
        EXPECT_TRUE(shown.translations[quit].empty() || shown.translations[quit] == "Выход" ||
                    shown.translations[quit] == "Выйти");
    }
    allowUnnamedTemporaryFiles(unnamed);
    save(Road::Session, jarPath(), {quit}, {"Выход"}, nullptr);
    allowUnnamedTemporaryFiles(true);
    EXPECT_TRUE(noTemporaryFiles(dir.path()));
    Reopened shown = reopen(jarPath());
    EXPECT_EQ(shown.originals, english);
    EXPECT_EQ(shown.translations[quit], "Выход");
    EXPECT_NE(test::runGame(jarPath()).value_or("").find("Выход"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(TemporaryFiles, KilledSaveTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Unnamed" : "Named";
                         });

}  // namespace
}  // namespace lexorin
