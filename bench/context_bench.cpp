// Where every text is used, on the largest library jar Debian installs: `strings --context`
// (every line's uses worked out and printed) against plain `strings` on the same archive, both
// through lexorin-cli's own command with the output thrown away. Also every text listed with the
// archive's text resources recognised against its classes' texts alone.
//
// Usage: context_bench [benchmark flags] [ARCHIVE]   (default: LEXORIN_BENCH_ARCHIVE, then the
// largest .jar in /usr/share/java; without one the program says so and exits 0).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

#include "archive/game_archive.h"
#include "cli/command.h"
#include "text/line_context.h"

namespace fs = std::filesystem;
using namespace lexorin;

namespace {

constexpr double kContextGoal = 1.5;
constexpr double kResourcesGoal = 1.2;

fs::path archivePath;

// Takes what `strings` prints and keeps none of it, so that the terminal is not measured.
class DiscardingBuffer final : public std::streambuf {
  protected:
    int overflow(int c) override { return c == traits_type::eof() ? 0 : c; }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

void runStrings(benchmark::State& state, std::vector<std::string> args) {
    DiscardingBuffer buffer;
    std::ostream out(&buffer);
    std::ostream err(&buffer);
    for (auto _ : state) {
        if (cli::runCommandLine(args, out, err) != 0)
            state.SkipWithError("strings failed");
    }
}

void strings(benchmark::State& state) {
    runStrings(state, {"strings", archivePath.string()});
}

void stringsWithContext(benchmark::State& state) {
    runStrings(state, {"strings", "--context", archivePath.string()});
}

// The uses alone, of an archive already open: what the window adds when a line is selected in
// every class in turn, or when the filter first looks for a place.
void contextsOfAnOpenArchive(benchmark::State& state) {
    Problem error;
    std::unique_ptr<GameArchive> archive = GameArchive::open(archivePath, error);
    size_t uses = 0;
    for (auto _ : state) {
        uses = 0;
        for (const ArchiveClass& entry : archive->classes()) {
            if (!entry.classFile)
                continue;
            for (const LineContext& context : lineContexts(*entry.classFile, entry.strings))
                uses += context.uses.size();
        }
        benchmark::DoNotOptimize(uses);
    }
    state.counters["uses"] = static_cast<double>(uses);
}

// Opens the archive and goes over every line's text: with the entries that are no classes
// inflated and looked at for text resources, or (a limit of 0 bytes) left alone.
void listTexts(benchmark::State& state, bool resources) {
    ArchiveLimits limits;
    if (!resources)
        limits.resourceBytes = 0;
    size_t lines = 0;
    for (auto _ : state) {
        Problem error;
        std::unique_ptr<GameArchive> archive = GameArchive::open(archivePath, error, limits);
        if (!archive) {
            state.SkipWithError("the archive did not open");
            return;
        }
        lines = 0;
        size_t bytes = 0;
        for (const ArchiveClass& entry : archive->classes()) {
            for (size_t i = 0; i < entry.strings.count(); ++i)
                bytes += entry.strings.text(i).size();
            lines += entry.strings.count();
        }
        for (const ArchiveResource& entry : archive->resources()) {
            for (size_t i = 0; i < entry.strings.count(); ++i)
                bytes += entry.strings.text(i).size();
            lines += entry.strings.count();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["lines"] = static_cast<double>(lines);
}

void listClassTexts(benchmark::State& state) {
    listTexts(state, false);
}

void listTextsWithResources(benchmark::State& state) {
    listTexts(state, true);
}

// Keeps each benchmark's time per iteration for the summary.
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

fs::path largestJar(const fs::path& folder) {
    fs::path largest;
    uintmax_t largestSize = 0;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".jar" || !entry.is_regular_file(ec))
            continue;
        const uintmax_t size = entry.file_size(ec);
        if (!ec && size > largestSize) {
            largest = entry.path();
            largestSize = size;
        }
    }
    return largest;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc > 1) {
        archivePath = argv[1];
    } else if (const char* env = std::getenv("LEXORIN_BENCH_ARCHIVE"); env && *env) {
        archivePath = env;
    } else {
        archivePath = largestJar("/usr/share/java");
    }
    std::error_code ec;
    if (archivePath.empty() || !fs::is_regular_file(archivePath, ec)) {
        std::cout << "context_bench: no archive"
                  << (archivePath.empty() ? std::string(" in /usr/share/java")
                                          : " at " + archivePath.string())
                  << " (install a library jar or name one); nothing measured\n";
        return 0;
    }

    benchmark::RegisterBenchmark("Strings", strings)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("StringsWithContext", stringsWithContext)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ContextsOfAnOpenArchive", contextsOfAnOpenArchive)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ListClassTexts", listClassTexts)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ListTextsWithResources", listTextsWithResources)
        ->Unit(benchmark::kMillisecond);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\narchive: %s, %.1f MiB\n", archivePath.c_str(),
                static_cast<double>(fs::file_size(archivePath)) / (1024.0 * 1024.0));
    if (reporter.milliseconds.count("Strings") &&
        reporter.milliseconds.count("StringsWithContext")) {
        // In the benchmarks' unit, milliseconds.
        const double plain = reporter.milliseconds["Strings"];
        const double context = reporter.milliseconds["StringsWithContext"];
        const double cpu =
            reporter.cpuMilliseconds["StringsWithContext"] / reporter.cpuMilliseconds["Strings"];
        std::printf(
            "strings: %.1f ms, strings --context: %.1f ms = %.2fx real time, %.2fx CPU time "
            "(goal <= %.1fx) %s\n",
            plain, context, context / plain, cpu, kContextGoal,
            context / plain <= kContextGoal ? "met" : "NOT MET");
    }
    if (reporter.milliseconds.count("ListClassTexts") &&
        reporter.milliseconds.count("ListTextsWithResources")) {
        const double classes = reporter.milliseconds["ListClassTexts"];
        const double resources = reporter.milliseconds["ListTextsWithResources"];
        std::printf(
            "every text, classes alone: %.1f ms, with text resources: %.1f ms = %.2fx "
            "(goal <= %.1fx) %s\n",
            classes, resources, resources / classes, kResourcesGoal,
            resources / classes <= kResourcesGoal ? "met" : "NOT MET");
    }
    return 0;
}
