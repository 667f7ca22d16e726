// Checking every translation of the largest list a class can hold: `lint` against `strings` on
// the same class, both through lexorin-cli's own commands with the output thrown away. Every
// line is translated (its side file beside the class), a few of them with mistakes.
//
// Usage: checks_bench [benchmark flags]
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <streambuf>
#include <string>
#include <vector>

#include "bench/pool_class.h"
#include "cli/command.h"
#include "platform/ansi_code_page.h"

namespace fs = std::filesystem;
using namespace lexorin;

namespace {

constexpr double kLintGoal = 1.5;
constexpr int kDistinctTexts = 256;

fs::path classPath;

// The game's texts and their translations (UTF-8), one in four with a mistake a check finds.
std::pair<std::string, std::string> textAndTranslation(int i) {
    const std::string n = std::to_string(i);
    switch (i % 8) {
        case 0:
            return {"Score " + n + ": %d", "Счёт " + n + ": %d"};
        case 1:
            return {"Level " + n + " of %d ", "Уровень " + n + " из %d"};  // blank lost
        case 2:
            return {"Press 5 to start game " + n + "\nor 0 to quit.",
                    "Нажмите 5, чтобы начать игру " + n + "\nили 0 для выхода."};
        case 3:
            return {"Loading part " + n + "...", "Загрузка части " + n + "\xE2\x80\xA6"};
        case 4:
            return {"You have \x01 coins in chest " + n + "!",
                    "У вас \x01 монет в сундуке " + n + "!"};
        case 5:
            return {"Quit game " + n + "?", "Выйти из игры " + n};  // punctuation lost
        case 6:
            return {"Menu " + n, "Menu " + n};  // unchanged
        default:
            return {"Congratulations, you finished world " + n + " of the game!",
                    "Поздравляем, вы прошли мир " + n + " игры!"};
    }
}

/// A class whose pool is full: its name, 256 texts and as many string constants as fit, each
/// naming one of the texts, with a side file translating every line. Returns the lines.
int writeLargestClass(const fs::path& path) {
    const int strings = lexorin::bench::writeLargestPoolClass(
        path, kDistinctTexts, [](int i) { return textAndTranslation(i).first; });

    std::string side = "[data]\r\n";
    for (int i = 0; i < strings; ++i) {
        std::string translation = textAndTranslation(i % kDistinctTexts).second;
        // The side file's form of a line break and of outer blanks.
        for (size_t at = translation.find('\n'); at != std::string::npos;
             at = translation.find('\n', at + 2))
            translation.replace(at, 1, "\r\n");
        side += std::to_string(i) + "=" + utf8ToAnsi(translation) + "\r\n";
    }
    std::ofstream(fs::path(path).replace_extension(".rus"), std::ios::binary)
        .write(side.data(), static_cast<std::streamsize>(side.size()));
    return strings;
}

class DiscardingBuffer final : public std::streambuf {
  protected:
    int overflow(int c) override { return c == traits_type::eof() ? 0 : c; }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

void runCli(benchmark::State& state, const std::vector<std::string>& args, int expected) {
    DiscardingBuffer buffer;
    std::ostream out(&buffer);
    std::ostream err(&buffer);
    for (auto _ : state) {
        if (cli::runCommandLine(args, out, err) != expected)
            state.SkipWithError("unexpected exit code");
    }
}

void strings(benchmark::State& state) {
    runCli(state, {"strings", classPath.string()}, 0);
}

void lint(benchmark::State& state) {
    runCli(state, {"lint", classPath.string()}, 1);
}

class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            milliseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
            cpuMilliseconds[run.benchmark_name()] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> milliseconds;
    std::map<std::string, double> cpuMilliseconds;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::string folder = (fs::temp_directory_path() / "lexorin-checks-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    classPath = fs::path(folder) / "Largest.class";
    const int lines = writeLargestClass(classPath);

    benchmark::RegisterBenchmark("Strings", strings)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Lint", lint)->Unit(benchmark::kMillisecond);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nclass: %d lines, every one translated\n", lines);
    if (reporter.milliseconds.count("Strings") && reporter.milliseconds.count("Lint")) {
        const double plain = reporter.milliseconds["Strings"];
        const double checked = reporter.milliseconds["Lint"];
        const double cpu = reporter.cpuMilliseconds["Lint"] / reporter.cpuMilliseconds["Strings"];
        std::printf(
            "strings: %.1f ms, lint: %.1f ms = %.2fx real time, %.2fx CPU time (goal < "
            "%.1fx) %s\n",
            plain, checked, checked / plain, cpu, kLintGoal,
            checked / plain < kLintGoal ? "met" : "NOT MET");
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}
