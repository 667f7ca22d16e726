// The real window under an X server, driven through its own event loop as a user drives it: the
// keys go in as the window system hands them over, and each figure runs until the screen is still
// (the last frame drawn after the key). It measures what the offscreen benchmark (window_bench)
// cannot see: the first key typed into the filter, later keys and Escape, on the largest list a
// class can give (65,000 texts) and on a game of 650,000 texts; and the translation memory's
// suggestions pane at 200,000 entries: the longest frame of the first lookup, the time until the
// suggestions show, and that a Save's translation shows in the pane at once.
//
// The goals: the first filter key and Escape within 16 ms of the window thread's processor time
// at 65,000 texts and 100 ms at 650,000; every frame of the suggestions pane within 16 ms.
//
// Usage: window_loop_bench [RUNS]. Runs an Xvfb of its own unless DISPLAY names one (then
// QT_QPA_PLATFORM=xcb); everything it writes goes to a temporary folder, removed afterwards.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <zip.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <QtTest/QTest>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "bench/pool_class.h"
#include "gui/main_window.h"
#include "gui/memory_ui.h"
#include "memory/memory_location.h"
#include "memory/translation_memory.h"
#include "translation/memory_lookups.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
}

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// An X server of the run's own: Xvfb tells the display it chose through a pipe.
class VirtualScreen {
  public:
    bool start() {
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const int devnull = ::open("/dev/null", O_WRONLY);
            ::dup2(devnull, STDERR_FILENO);
            ::dup2(devnull, STDOUT_FILENO);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1000x24",
                     "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        if (pid_ < 0) {
            ::close(fds[0]);
            return false;
        }
        std::string display;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            display += c;
        ::close(fds[0]);
        if (display.empty())
            return false;
        display_ = ":" + display;
        return true;
    }
    const std::string& display() const { return display_; }
    ~VirtualScreen() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

// The largest list a class can give, as window_bench makes it: 65,276 lines of 256 texts.
int writeLargestClass(const fs::path& path) {
    return lexorin::bench::writeLargestPoolClass(path, 256, [](int i) {
        return "Text " + std::to_string(i) + " of the game: " + std::string(i % 60, 'x');
    });
}

// A game of 20 classes of 32,500 different texts each: 650,000 lines, as many texts.
int writeLargeGame(const fs::path& path) {
    constexpr int kClasses = 20;
    constexpr int kTexts = 32500;
    const char* words[] = {"Press", "start", "level", "sound", "score", "menu", "back",
                           "again", "bonus", "lives", "music", "exit",  "play", "next"};
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return 0;
    std::vector<std::string> keep;
    keep.reserve(kClasses);
    for (int c = 0; c < kClasses; ++c) {
        const std::string name = "com/game/Screen" + std::to_string(c);
        keep.push_back(lexorin::bench::poolClassBytes(name, kTexts, kTexts, [&](int i) {
            return std::string(words[(i + c) % std::size(words)]) + " " + std::to_string(i) +
                   " of screen " + std::to_string(c) + ": " + words[(i / 7) % std::size(words)] +
                   std::string(static_cast<size_t>(i % 40), 'x');
        }));
        zip_source_t* source =
            zip_source_buffer(archive, keep.back().data(), keep.back().size(), 0);
        zip_file_add(archive, (name + ".class").c_str(), source, ZIP_FL_OVERWRITE);
    }
    if (zip_close(archive) != 0)
        return 0;
    return kClasses * kTexts;
}

// What one action cost until the screen was still.
struct Cost {
    double cpuMs = 0;   // the window thread's processor time to the last frame
    double wallMs = 0;  // the real time to the last frame
};

// Every event the window gets, and the frames (UpdateRequest to a top-level window) among them.
class Recorder : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest &&
            (watched->isWindowType() ||
             (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())))
            frameDue_ = true;
        return false;
    }
    // Called after an event was delivered: a frame ends here.
    bool delivered() {
        if (!frameDue_)
            return false;
        frameDue_ = false;
        lastFrameCpu = threadCpuMs();
        lastFrameWall = Clock::now();
        ++frames;
        return true;
    }
    double lastFrameCpu = 0;
    Clock::time_point lastFrameWall;
    int frames = 0;

  private:
    bool frameDue_ = false;
};

Recorder* recorder = nullptr;

// The longest time the window thread spent on one event (with what it handled within), since
// last set to 0: the longest frame the window could not draw. And the longest since the last
// frame: what the window does while idle.
double longestEventMs = 0;
double longestSinceFrameMs = 0;

// The application, so that the end of each event's delivery is seen.
class TimedApplication : public QApplication {
  private:
    int depth_ = 0;

  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        const bool outermost = depth_++ == 0;
        const double before = outermost ? threadCpuMs() : 0;
        const bool done = QApplication::notify(receiver, event);
        --depth_;
        if (recorder && recorder->delivered())
            longestSinceFrameMs = 0;
        else if (outermost)
            longestSinceFrameMs = std::max(longestSinceFrameMs, threadCpuMs() - before);
        if (outermost)
            longestEventMs = std::max(longestEventMs, threadCpuMs() - before);
        return done;
    }
};

// Runs the event loop until nothing has been drawn for `quiet` milliseconds.
void settle(int quiet = 200) {
    for (;;) {
        const int before = recorder->frames;
        QTest::qWait(quiet);
        if (recorder->frames == before)
            return;
    }
}

Cost measure(const std::function<void()>& action) {
    settle();
    const double cpu = threadCpuMs();
    const Clock::time_point wall = Clock::now();
    recorder->lastFrameCpu = cpu;
    recorder->lastFrameWall = wall;
    action();
    settle();
    return {recorder->lastFrameCpu - cpu, msBetween(wall, recorder->lastFrameWall)};
}

// The longest event the window thread ran after the last frame of `cost`'s action.
double longestIdle(const Cost&) {
    return longestSinceFrameMs;
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::ranges::sort(values);
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Parts {
    lexorin::TForm1* window = nullptr;
    QTreeView* list = nullptr;
    QLineEdit* filter = nullptr;
    QWindow* handle = nullptr;
};

void clickRow(const Parts& parts, int row) {
    const QModelIndex index = parts.list->model()->index(row, 0);
    parts.list->scrollTo(index, QAbstractItemView::PositionAtCenter);
    settle(50);
    QTest::mouseClick(parts.list->viewport(), Qt::LeftButton, {},
                      parts.list->visualRect(index).center());
}

void key(const Parts& parts, Qt::Key which, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(parts.handle, which, modifiers);
}

void keyText(const Parts& parts, char letter) {
    QTest::keyClick(parts.handle, letter);
}

// The filter's keys in the file at `path` of `lines` lines, `runs` times, each after opening it
// afresh with the middle line selected: the first key ("t", which keeps every line of the class),
// two keys more ("te", "tex"), Escape; then a first key that hides the selected line ("q") and
// Escape.
void filterKeys(const Parts& parts, const fs::path& path, int lines, int runs, double goalMs,
                const char* what) {
    std::vector<double> idleSlice;
    std::vector<double> first, firstWall, second, secondWall, later, laterWall, escape, escapeWall,
        hiding, hidingWall, hidingEscape, hidingEscapeWall;
    for (int run = 0; run < runs; ++run) {
        parts.window->openFile(QString::fromStdString(path.string()));
        settle();
        if (parts.list->model()->rowCount() != lines) {
            std::printf("%s: not opened (%d rows)\n", what, parts.list->model()->rowCount());
            return;
        }
        clickRow(parts, lines / 2);
        key(parts, Qt::Key_F, Qt::ControlModifier);
        settle();
        longestEventMs = 0;
        Cost cost = measure([&] { keyText(parts, 't'); });
        if (parts.filter->text() != QStringLiteral("t"))
            std::printf("%s: the key did not reach the filter (\"%s\")\n", what,
                        qPrintable(parts.filter->text()));
        first.push_back(cost.cpuMs);
        firstWall.push_back(cost.wallMs);
        idleSlice.push_back(longestIdle(cost));
        cost = measure([&] { keyText(parts, 'e'); });
        second.push_back(cost.cpuMs);
        secondWall.push_back(cost.wallMs);
        cost = measure([&] { keyText(parts, 'x'); });
        later.push_back(cost.cpuMs);
        laterWall.push_back(cost.wallMs);
        cost = measure([&] { key(parts, Qt::Key_Escape); });
        escape.push_back(cost.cpuMs);
        escapeWall.push_back(cost.wallMs);

        // Again after the lines changed, with a key that hides the selected line.
        parts.window->openFile(QString::fromStdString(path.string()));
        settle();
        clickRow(parts, lines / 2);
        key(parts, Qt::Key_F, Qt::ControlModifier);
        cost = measure([&] { keyText(parts, 'q'); });
        hiding.push_back(cost.cpuMs);
        hidingWall.push_back(cost.wallMs);
        cost = measure([&] { key(parts, Qt::Key_Escape); });
        hidingEscape.push_back(cost.cpuMs);
        hidingEscapeWall.push_back(cost.wallMs);
    }
    const auto line = [&](const char* name, const std::vector<double>& cpu,
                          const std::vector<double>& wall, bool goal) {
        std::printf("  %-34s cpu %7.1f ms  to the last frame %7.1f ms", name, median(cpu),
                    median(wall));
        if (goal)
            std::printf("  (goal <= %.0f ms cpu: %s)", goalMs,
                        median(cpu) <= goalMs ? "met" : "NOT met");
        std::printf("\n");
    };
    std::printf("%s (%d lines, medians of %d runs)\n", what, lines, runs);
    line("first key, every line kept", first, firstWall, true);
    std::printf("  %-34s cpu %7.1f ms (the longest event after the first key's last frame)\n",
                "copying for the next keys, a slice", median(idleSlice));
    line("second key", second, secondWall, false);
    line("third key", later, laterWall, false);
    line("Escape", escape, escapeWall, true);
    line("first key, selected line hidden", hiding, hidingWall, true);
    line("Escape, back to the hidden line", hidingEscape, hidingEscapeWall, true);
}

// Waits until the pane has its suggestions; the real time it took, or -1.
double waitForSuggestions(const lexorin::MemoryUi& pane) {
    const Clock::time_point start = Clock::now();
    while (pane.lookingUp()) {
        QTest::qWait(1);
        if (msBetween(start, Clock::now()) > 120000)
            return -1;
    }
    return msBetween(start, Clock::now());
}

// The suggestions pane with a memory of `entries` entries, read by a window just started: the
// longest event of the window thread from its start to the first line's suggestions shown (the
// trigram index is read then), the time until they show, a Save's time and the time until the
// pane shows what it stored.
void memoryPane(const fs::path& folder, size_t entries) {
    const fs::path database = folder / "pane-memory.db";
    const char* words[] = {"press", "start", "level", "sound", "score", "menu",  "back", "again",
                           "bonus", "lives", "music", "exit",  "play",  "next",  "high", "select",
                           "game",  "over",  "you",   "win",   "lose",  "pause", "quit", "sure"};
    {
        auto memory = lexorin::TranslationMemory::open(database);
        std::vector<lexorin::MemoryEntry> made;
        made.reserve(entries);
        uint32_t random = 12345;
        const auto next = [&random] { return random = random * 1103515245u + 12345u; };
        for (size_t i = 0; i < entries; ++i) {
            lexorin::MemoryEntry entry;
            const int count = 2 + static_cast<int>((next() >> 16) % 7);
            for (int w = 0; w < count; ++w)
                entry.original +=
                    std::string(w ? " " : "") + words[(next() >> 16) % std::size(words)];
            entry.original += " " + std::to_string(i);
            entry.translation = "Перевод " + std::to_string(i);
            entry.file = "/games/old" + std::to_string(i % 50) + ".jar";
            made.push_back(std::move(entry));
        }
        memory->import(made);
    }
    const fs::path game = folder / "Pane.class";
    const std::string bytes = lexorin::bench::poolClassBytes("Pane", 3, 3, [](int i) {
        return std::array<std::string, 3>{"press start level 7", "Sound on?",
                                          "You win the game again"}[static_cast<size_t>(i)];
    });
    std::ofstream(game, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    {
        const std::lock_guard<std::mutex> guard(lexorin::memoryLock());
        lexorin::ProgramMemory::usePath(database);
    }
    longestEventMs = 0;
    const Clock::time_point started = Clock::now();
    lexorin::TForm1 window;
    window.resize(1200, 800);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return;
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return;
    auto* pane = window.findChild<lexorin::MemoryUi*>();
    auto* list = window.findChild<QTreeView*>("ListBox1");
    window.openFile(QString::fromStdString(game.string()));
    settle(50);
    const QModelIndex first = list->model()->index(0, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
    const double shown = waitForSuggestions(*pane);
    const double sinceStart = msBetween(started, Clock::now());
    settle(50);
    const double longestFirst = longestEventMs;
    const size_t found = pane->suggestions().size();

    // Translated and saved: the pane shows the line's own entry.
    QTest::keyClick(list, Qt::Key_Return);
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_A,
                        QStringLiteral(u"Нажмите старт"), Qt::NoModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    settle(50);
    longestEventMs = 0;
    const Clock::time_point saving = Clock::now();
    window.Save1Click();
    const double saveMs = msBetween(saving, Clock::now());
    const double afterSave = waitForSuggestions(*pane);
    const bool stored = !pane->suggestions().empty() && pane->suggestions()[0].score == 100;
    settle(50);
    std::printf("The memory's pane, %zu entries (a window just started)\n", entries);
    std::printf(
        "  first line's suggestions shown %7.1f ms after the click (%.1f ms after the "
        "start), %zu found\n",
        shown, sinceStart, found);
    std::printf("  longest event of the window thread meanwhile %7.1f ms (goal <= 16 ms: %s)\n",
                longestFirst, longestFirst <= 16 ? "met" : "NOT met");
    std::printf("  Save %7.1f ms; the pane shows the stored translation %.1f ms later: %s\n",
                saveMs, afterSave, stored ? "yes" : "NO");
    std::printf("  longest event from the Save on %7.1f ms\n", longestEventMs);
    window.Close1Click();
    {
        const std::lock_guard<std::mutex> guard(lexorin::memoryLock());
        lexorin::ProgramMemory::restoreDefaults();
    }
}

long peakKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::optional<VirtualScreen> screen;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        screen.emplace();
        if (!screen->start()) {
            std::printf("window_loop_bench: skipped, no DISPLAY and no Xvfb to start\n");
            return 0;
        }
        ::setenv("DISPLAY", screen->display().c_str(), 1);
    }
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);

    std::string folder = (fs::temp_directory_path() / "lexorin-loop-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    ::setenv("LEXORIN_MEMORY", (fs::path(folder) / "memory.db").c_str(), 1);

    TimedApplication app(argc, argv);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(folder));
    // No blinking cursor: its frames are not the key's.
    QApplication::setCursorFlashTime(0);
    Recorder frames;
    recorder = &frames;
    app.installEventFilter(&frames);

    const fs::path largest = fs::path(folder) / "Largest.class";
    const int largestLines = writeLargestClass(largest);
    const fs::path game = fs::path(folder) / "Large.jar";
    const int gameLines = writeLargeGame(game);

    {
        lexorin::TForm1 window;
        window.resize(1200, 800);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            std::printf("window_loop_bench: the window was not shown\n");
            return 1;
        }
        window.activateWindow();
        Parts parts{&window, window.findChild<QTreeView*>("ListBox1"),
                    window.findChild<QLineEdit*>("FilterEdit"), window.windowHandle()};
        settle();
        filterKeys(parts, largest, largestLines, runs, 16, "The largest class");
        filterKeys(parts, game, gameLines, runs, 100, "A game of 650,000 texts");
        window.Close1Click();
    }
    std::printf("peak memory (ru_maxrss): %ld KiB\n", peakKiB());
    memoryPane(folder, 200000);
    recorder = nullptr;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}
