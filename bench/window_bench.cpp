// The main window with the largest list a class can give: the time from the open command to the
// drawn two-column list, the time to draw a page after a scroll, the time from leaving the
// translation box to the updated count of translated lines, the time to filter the list per
// keystroke, typing with the game font's preview drawn against typing without it, and the peak
// memory.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSettings>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "archive/png_image.h"
#include "bench/pool_class.h"
#include "gui/main_window.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDistinctTexts = 256;

/// A class whose pool is full: its name, 256 texts and as many string constants as fit, each
/// naming one of the texts. Returns the number of lines the list will show.
int writeLargestClass(const fs::path& path) {
    return lexorin::bench::writeLargestPoolClass(path, kDistinctTexts, [](int i) {
        return "Text " + std::to_string(i) + " of the game: " + std::string(i % 60, 'x');
    });
}

struct Fixture {
    fs::path classPath;
    /// The fonts game the tests build, for the preview; empty without a JDK.
    fs::path fontsGame;
    int lines = 0;
    lexorin::TForm1* window = nullptr;
    QAbstractItemView* list = nullptr;
    QPlainTextEdit* translationBox = nullptr;
    QLabel* translatedCount = nullptr;
    QLineEdit* filterEdit = nullptr;
};

Fixture fixture;

void drawList() {
    QApplication::processEvents();  // the view lays its lines out when it gets the time
    fixture.list->viewport()->repaint();
}

void BM_OpenToDrawnList(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        fixture.window->Close1Click();
        drawList();
        state.ResumeTiming();

        fixture.window->openFile(QString::fromStdString(fixture.classPath.string()));
        drawList();
    }
    if (fixture.list->model()->rowCount() != fixture.lines)
        state.SkipWithError("list not filled");
    state.counters["lines"] = fixture.lines;
}
BENCHMARK(BM_OpenToDrawnList)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ScrollOnePage(benchmark::State& state) {
    fixture.window->openFile(QString::fromStdString(fixture.classPath.string()));
    drawList();
    QScrollBar* bar = fixture.list->verticalScrollBar();
    int position = 0;
    for (auto _ : state) {
        position = (position + bar->pageStep()) % (bar->maximum() + 1);
        bar->setValue(position);
        fixture.list->viewport()->repaint();
    }
}
BENCHMARK(BM_ScrollOnePage)->Unit(benchmark::kMicrosecond);

// Leaving the translation box stores the typed text into the line and brings the status bar's
// count up to date. Each pass translates a line or empties it again, so the count changes
// every time.
void BM_CountAfterStoringTranslation(benchmark::State& state) {
    fixture.window->openFile(QString::fromStdString(fixture.classPath.string()));
    drawList();
    const QModelIndex line = fixture.list->model()->index(fixture.lines / 2, 0);
    fixture.list->selectionModel()->select(
        line, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const QString counts[] = {QStringLiteral("1 of %1 translated").arg(fixture.lines),
                              QStringLiteral("0 of %1 translated").arg(fixture.lines)};
    int pass = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fixture.translationBox->setPlainText(pass % 2 == 0 ? QStringLiteral(u"Текст игры")
                                                           : QString());
        fixture.translationBox->document()->setModified(true);  // as typed
        state.ResumeTiming();

        fixture.window->Memo2Exit();

        state.PauseTiming();
        if (fixture.translatedCount->text() != counts[pass % 2]) {
            state.SkipWithError("the count did not follow");
            break;
        }
        ++pass;
        state.ResumeTiming();
    }
    // Written, so that closing the class asks nothing.
    fixture.window->SaveRussianText1Click();
}
BENCHMARK(BM_CountAfterStoringTranslation)->Unit(benchmark::kMicrosecond);

// Typing into the filter field, one character at a time, to the drawn list: each pass types the
// query's next character, and after its last character starts again from the empty field. The
// query names how many lines stay: "game" every one, "text 25" one text in 256 and its tens,
// "zz" none.
void filterPerKeystroke(benchmark::State& state, const QString& query) {
    fixture.window->openFile(QString::fromStdString(fixture.classPath.string()));
    fixture.filterEdit->clear();
    drawList();
    qsizetype typed = 0;
    for (auto _ : state) {
        typed = typed % query.size() + 1;
        if (typed == 1) {
            state.PauseTiming();
            fixture.filterEdit->clear();
            drawList();
            state.ResumeTiming();
        }
        fixture.filterEdit->setText(query.left(typed));
        drawList();
    }
    fixture.filterEdit->setText(query);
    state.counters["shown"] = fixture.list->model()->rowCount();
    fixture.filterEdit->clear();
}
BENCHMARK_CAPTURE(filterPerKeystroke, every_line, QStringLiteral("game"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(filterPerKeystroke, some_lines, QStringLiteral("text 25"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(filterPerKeystroke, no_line, QStringLiteral("zz"))->Unit(benchmark::kMillisecond);

// The first keystroke after the lines changed (an open, a save), when every line's text is
// folded to lower case once.
void BM_FilterFirstKeystroke(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        fixture.filterEdit->clear();
        fixture.window->Close1Click();
        fixture.window->openFile(QString::fromStdString(fixture.classPath.string()));
        drawList();
        state.ResumeTiming();

        fixture.filterEdit->setText(QStringLiteral("t"));
        drawList();
    }
    fixture.filterEdit->clear();
}
BENCHMARK(BM_FilterFirstKeystroke)->Unit(benchmark::kMillisecond);

// Typing at the end of a 2,000-character translation with spelling on, one key at a time, to the
// drawn box: the highlighter looks at the paragraph again, the status bar measures and checks
// the text. Every 200 keys the box gets its first text back.
void BM_TypingWithSpelling(benchmark::State& state) {
    fixture.window->openFile(QString::fromStdString(fixture.classPath.string()));
    drawList();
    const QModelIndex line = fixture.list->model()->index(fixture.lines / 2, 0);
    fixture.list->selectionModel()->setCurrentIndex(
        line, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    fixture.translationBox->setFocus(Qt::OtherFocusReason);
    // Words of a game's texts, some misspelt, to 2,000 characters.
    const QString words[] = {QStringLiteral(u"Поздравляем, "), QStringLiteral(u"вы прошли "),
                             QStringLiteral(u"уровинь "),      QStringLiteral(u"и получили "),
                             QStringLiteral(u"%d монет. "),    QStringLiteral(u"Превед, "),
                             QStringLiteral(u"нажмите 5 "),    QStringLiteral(u"чтобы продолжить "),
                             QStringLiteral(u"игру! ")};
    QString start;
    for (size_t i = 0; start.size() < 2000; ++i)
        start += words[i % std::size(words)];
    start.truncate(2000);
    const auto reset = [&] {
        fixture.translationBox->setPlainText(start);
        fixture.translationBox->moveCursor(QTextCursor::End);
        fixture.translationBox->viewport()->repaint();
    };
    reset();
    // The dictionary is read in the background: typing is measured once it underlines.
    const auto underlines = [] {
        for (const QTextLayout::FormatRange& range :
             fixture.translationBox->document()->firstBlock().layout()->formats()) {
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                return true;
        }
        return false;
    };
    for (int waited = 0; waited < 400 && !underlines(); ++waited) {
        QApplication::processEvents();
        ::usleep(50000);
    }
    state.counters["underlining"] = underlines() ? 1 : 0;
    const QString keys = QStringLiteral(u"слово ");
    int typed = 0;
    for (auto _ : state) {
        if (typed % 200 == 0) {
            state.PauseTiming();
            reset();
            state.ResumeTiming();
        }
        const QString key = keys.mid(typed % keys.size(), 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, key);
        QApplication::sendEvent(fixture.translationBox, &press);
        QApplication::sendEvent(fixture.translationBox, &release);
        fixture.translationBox->viewport()->repaint();
        ++typed;
    }
    state.counters["characters"] = static_cast<double>(start.size());
    // Nothing of it is kept: the box gets the line's translation back before the next test.
    fixture.translationBox->document()->setModified(false);
    fixture.list->setFocus(Qt::OtherFocusReason);
}
BENCHMARK(BM_TypingWithSpelling)->Unit(benchmark::kMillisecond);

/// Builds the tests' fonts game (tests/data/fonts, javac against the stand-ins of the phone's
/// classes) in `folder`, with a picture of the strip's size; empty when there is no JDK.
fs::path buildFontsGame(const fs::path& folder) {
    const fs::path data = fs::path(LEXORIN_SOURCE_DIR) / "tests" / "data";
    const fs::path classes = folder / "font-classes";
    const std::string javac = "javac -encoding UTF-8 -nowarn --release 8 ";
    const std::string stubs = (data / "receivers" / "stubs" / "javax" / "microedition").string();
    const std::string sources = (data / "fonts" / "com" / "fonts").string();
    const std::string quietly = " >/dev/null 2>&1";
    if (std::system(("command -v javac >/dev/null && command -v jar >/dev/null && " + javac +
                     "-d '" + (folder / "stubs").string() + "' '" + stubs +
                     "/lcdui/Graphics.java' '" + stubs + "/lcdui/Image.java'" + quietly)
                        .c_str()) != 0 ||
        std::system((javac + "-cp '" + (folder / "stubs").string() + "' -d '" + classes.string() +
                     "' '" + sources + "'/*.java" + quietly)
                        .c_str()) != 0)
        return {};
    const auto picture = [&](const char* name, int width, int height) {
        lexorin::RgbaImage image(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, (x + y) % 3 == 0 ? 0xFFFFFFFFu : 0u);
        }
        const std::vector<uint8_t> png = lexorin::writePng(image);
        std::ofstream(classes / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
    };
    picture("strip.png", 240, 8);
    picture("clip.png", 189, 9);
    picture("digits.png", 47, 7);
    picture("ascii.png", 760, 10);
    const fs::path game = folder / "fonts.jar";
    if (std::system(
            ("jar cf '" + game.string() + "' -C '" + classes.string() + "' ." + quietly).c_str()) !=
        0)
        return {};
    return game;
}

// Typing a 40-character translation one key at a time to the drawn box and preview: the line
// "HELLO" is drawn with the fonts game's strip font, so each key draws the translation anew in
// the preview; "Paused" is drawn with the phone's font and shows none. The difference is the
// preview's cost per keystroke.
void typingInFontsGame(benchmark::State& state, const std::string& original) {
    if (fixture.fontsGame.empty()) {
        state.SkipWithError("no javac and jar to build the fonts game");
        return;
    }
    fixture.window->openFile(QString::fromStdString(fixture.fontsGame.string()));
    drawList();
    const QModelIndexList found =
        fixture.list->model()->match(fixture.list->model()->index(0, 0), Qt::DisplayRole,
                                     QString::fromStdString(original), 1, Qt::MatchExactly);
    if (found.isEmpty()) {
        state.SkipWithError("no such line");
        return;
    }
    fixture.list->selectionModel()->setCurrentIndex(
        found.first(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    fixture.translationBox->setFocus(Qt::OtherFocusReason);
    auto* preview = fixture.window->findChild<QWidget*>("FontPreview");
    const QString keys = QStringLiteral("PRESS FIVE TO PLAY AGAIN, OR SEVEN TO QUIT");
    int typed = 0;
    for (auto _ : state) {
        if (typed % keys.size() == 0) {
            state.PauseTiming();
            fixture.translationBox->clear();
            state.ResumeTiming();
        }
        const QString key = keys.mid(typed % keys.size(), 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, key);
        QApplication::sendEvent(fixture.translationBox, &press);
        QApplication::sendEvent(fixture.translationBox, &release);
        fixture.translationBox->viewport()->repaint();
        if (preview && preview->isVisible())
            preview->repaint();
        ++typed;
    }
    state.counters["preview"] = preview && preview->isVisible() ? 1 : 0;
    fixture.translationBox->document()->setModified(false);
    fixture.list->setFocus(Qt::OtherFocusReason);
}
BENCHMARK_CAPTURE(typingInFontsGame, with_preview, std::string("HELLO"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(typingInFontsGame, phone_font, std::string("Paused"))
    ->Unit(benchmark::kMicrosecond);

long peakKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;  // KiB on Linux
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    std::string folder = (fs::temp_directory_path() / "lexorin-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    // The window's remembered place goes to the run's own folder, not the user's settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(folder));
    // And the translation memory the window fills on saving, the run's own too.
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    ::setenv("LEXORIN_MEMORY", (fs::path(folder) / "memory.db").c_str(), 1);
    fixture.classPath = fs::path(folder) / "Largest.class";
    fixture.lines = writeLargestClass(fixture.classPath);
    fixture.fontsGame = buildFontsGame(folder);

    lexorin::TForm1 window;
    window.resize(1200, 800);
    window.show();
    fixture.window = &window;
    fixture.list = window.findChild<QAbstractItemView*>("ListBox1");
    fixture.translationBox = window.findChild<QPlainTextEdit*>("Memo2");
    fixture.translatedCount = window.findChild<QLabel*>("TranslatedCount");
    fixture.filterEdit = window.findChild<QLineEdit*>("FilterEdit");
    drawList();
    const long startKiB = peakKiB();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("class: %d lines, %ju bytes\n", fixture.lines,
                static_cast<uintmax_t>(fs::file_size(fixture.classPath)));
    std::printf("peak memory (ru_maxrss): %ld KiB; %ld KiB before the first open\n", peakKiB(),
                startKiB);
    const QMenu* languages = window.findChild<QMenu*>("SpellLanguage1");
    QString spelling;
    for (const QAction* item : languages ? languages->actions() : QList<QAction*>()) {
        if (item->isChecked())
            spelling = item->data().toString();
    }
    std::printf("typing: spelling %s (goal < 16 ms per keystroke)\n",
                spelling.isEmpty() ? "OFF: no dictionary installed"
                                   : qPrintable(QStringLiteral("in ") + spelling));
    std::printf("preview: %s (goal: its cost per keystroke within one frame, 16 ms)\n",
                fixture.fontsGame.empty() ? "not measured, no javac and jar"
                                          : "typingInFontsGame/with_preview against /phone_font");
    fixture.window->Close1Click();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}
