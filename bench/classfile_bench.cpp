// Round-trip throughput and peak memory of the class-file model on a corpus of real classes,
// beside the cost of plainly reading and writing the same files.
//
// Usage: classfile_bench [benchmark flags] [CORPUS]
// CORPUS is a folder (searched for *.class) or a file listing one path a line; without it the
// environment variable LEXORIN_BENCH_CORPUS, then the corpus that the round-trip test extracts
// into the build folder. Without any, the program says so and exits 0.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <limits>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "classfile/class_file.h"
#include "classfile/data_input.h"
#include "classfile/data_output.h"
#include "platform/output_file.h"

namespace fs = std::filesystem;
using lexorin::ClassFile;
using lexorin::DataOutput;

namespace {

constexpr double kMiB = 1024.0 * 1024.0;
constexpr double kFileRatioGoal = 1.25;  // whole-file round trip / plain read+write
// The JDK's Class-File API (parse, then transform with nothing changed) on this kind of machine:
// about 1.3 GB/s. bench/ClassFileApiBench.java measures it beside us where a JDK 24 is installed.
constexpr double kInMemoryGoalMiBs = 1.3e9 / kMiB;

struct Corpus {
    std::vector<fs::path> paths;
    std::vector<std::vector<uint8_t>> contents;  // filled only for the in-memory benchmark
    size_t totalBytes = 0;
    size_t largestBytes = 0;
};

Corpus corpus;
fs::path outputPath;

// --- corpus -------------------------------------------------------------------------------

fs::path defaultCorpus() {
    if (const char* env = std::getenv("LEXORIN_BENCH_CORPUS"); env && *env)
        return env;
#ifdef LEXORIN_DEFAULT_CORPUS
    if (fs::exists(LEXORIN_DEFAULT_CORPUS))
        return LEXORIN_DEFAULT_CORPUS;
#endif
    return {};
}

std::vector<fs::path> listClasses(const fs::path& source) {
    std::vector<fs::path> paths;
    if (fs::is_directory(source)) {
        for (const auto& entry : fs::recursive_directory_iterator(source)) {
            if (entry.is_regular_file() && entry.path().extension() == ".class") {
                paths.push_back(entry.path());
            }
        }
        std::sort(paths.begin(), paths.end());
    } else {
        std::ifstream list(source);
        for (std::string line; std::getline(list, line);) {
            if (!line.empty())
                paths.emplace_back(line);
        }
    }
    return paths;
}

// --- plain file I/O, the floor every whole-file round trip stands on -------------------------

// The plain read is the one the program itself uses for a whole file.
bool plainRead(const fs::path& path, std::vector<uint8_t>& bytes) {
    return lexorin::readWholeFile(path, bytes, std::numeric_limits<size_t>::max());
}

// Every write goes to a file made afresh: overwriting one file again and again would make some
// file systems (ext4) push each version to the disk at close, timing the disk instead.
void dropOutput(const fs::path& path) {
    ::unlink(path.c_str());
}

bool plainWrite(const fs::path& path, const std::vector<uint8_t>& bytes) {
    dropOutput(path);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return ::close(fd) == 0 && ok;
}

// --- peak memory ----------------------------------------------------------------------------

// Lets the high-water mark of the resident set start again from the current size, so each
// benchmark reports its own peak. False where the kernel does not offer it.
bool resetPeakRss() {
    int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, "5", 1) == 1;
    ::close(fd);
    return ok;
}

double peakRssMiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0 / kMiB;  // ru_maxrss is in KiB
}

void setCommonCounters(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpus.totalBytes));
    state.counters["files"] = static_cast<double>(corpus.paths.size());
    state.counters["peak_rss_MiB"] = peakRssMiB();
}

// --- benchmarks -----------------------------------------------------------------------------

void plainReadWrite(benchmark::State& state) {
    resetPeakRss();
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        for (const fs::path& path : corpus.paths) {
            if (!plainRead(path, bytes) || !plainWrite(outputPath, bytes)) {
                state.SkipWithError(("cannot copy " + path.string()).c_str());
                return;
            }
        }
    }
    setCommonCounters(state);
}

void roundTripFile(benchmark::State& state) {
    resetPeakRss();
    for (auto _ : state) {
        for (const fs::path& path : corpus.paths) {
            std::unique_ptr<ClassFile> classFile = lexorin::load(path);
            if (!classFile) {
                state.SkipWithError(("not loaded: " + path.string()).c_str());
                return;
            }
            dropOutput(outputPath);
            DataOutput output(outputPath);
            classFile->write(output);
            if (!output.finish()) {
                state.SkipWithError(("cannot write " + outputPath.string()).c_str());
                return;
            }
        }
    }
    setCommonCounters(state);
}

void roundTripInMemory(benchmark::State& state) {
    if (corpus.contents.empty()) {
        corpus.contents.reserve(corpus.paths.size());
        for (const fs::path& path : corpus.paths) {
            plainRead(path, corpus.contents.emplace_back());
        }
    }
    resetPeakRss();
    std::vector<uint8_t> written;
    for (auto _ : state) {
        // Each class is read where its bytes lie, as the JDK's parse reads its array and the open
        // file reads a lone class.
        for (const std::vector<uint8_t>& bytes : corpus.contents) {
            std::unique_ptr<ClassFile> classFile =
                lexorin::load(std::span<const uint8_t>(bytes), lexorin::LentBytes::Kept);
            if (!classFile) {
                state.SkipWithError("a class did not load");
                return;
            }
            written.clear();
            DataOutput output(written);
            classFile->write(output);
            output.finish();
            benchmark::DoNotOptimize(written.data());
        }
    }
    setCommonCounters(state);
}

// --- summary --------------------------------------------------------------------------------

struct Figures {
    double wallSeconds = 0;  // per pass over the corpus
    double cpuSeconds = 0;
    double peakRssMiB = 0;
};

// Prints the usual table and keeps each benchmark's figures for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    SummaryReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            Figures& figures = results[run.run_name.function_name];
            auto iterations = static_cast<double>(run.iterations);
            figures.wallSeconds = run.real_accumulated_time / iterations;
            figures.cpuSeconds = run.cpu_accumulated_time / iterations;
            auto peak = run.counters.find("peak_rss_MiB");
            if (peak != run.counters.end())
                figures.peakRssMiB = peak->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, Figures> results;
};

double mibPerSecond(double seconds) {
    return corpus.totalBytes / kMiB / seconds;
}

void printSummary(const SummaryReporter& reporter, size_t identical) {
    auto figures = [&](const char* name) {
        auto it = reporter.results.find(name);
        return it == reporter.results.end() ? Figures{} : it->second;
    };
    Figures plain = figures("plain_read_write");
    Figures file = figures("round_trip_file");
    Figures memory = figures("round_trip_in_memory");

    std::printf("\nCorpus: %zu classes, %.1f MiB, largest %.1f KiB; %zu come back byte for byte\n",
                corpus.paths.size(), corpus.totalBytes / kMiB, corpus.largestBytes / 1024.0,
                identical);
    std::printf("Files written to %s\n\n", outputPath.parent_path().c_str());
    std::printf("%-32s %9s %9s %12s %12s %10s\n", "per pass over the corpus", "wall s", "CPU s",
                "MiB/s wall", "MiB/s CPU", "peak RSS");
    auto row = [](const char* label, const Figures& f) {
        if (f.wallSeconds <= 0)
            return;
        std::printf("%-32s %9.3f %9.3f %12.1f %12.1f %6.1f MiB\n", label, f.wallSeconds,
                    f.cpuSeconds, mibPerSecond(f.wallSeconds), mibPerSecond(f.cpuSeconds),
                    f.peakRssMiB);
    };
    row("plain read + write, files", plain);
    row("round trip, files", file);
    row("round trip, in memory", memory);
    std::printf(
        "(peak RSS counts the program itself; the in-memory row also holds the corpus)\n\n");

    if (plain.wallSeconds > 0 && file.wallSeconds > 0) {
        double ratio = file.wallSeconds / plain.wallSeconds;
        std::printf("Goal: whole-file round trip at most %.2fx the plain read+write: %.2fx, %s\n",
                    kFileRatioGoal, ratio, ratio <= kFileRatioGoal ? "met" : "MISSED");
    }
    if (memory.cpuSeconds > 0) {
        // CPU time: the in-memory pass does no I/O, so on an idle machine it equals wall time,
        // and on a shared one it leaves out the time other programs took.
        double rate = mibPerSecond(memory.cpuSeconds);
        std::printf(
            "Goal: in-memory round trip at least %.0f MiB/s of CPU time (the JDK's Class-File "
            "API, 1.3 GB/s): %.0f MiB/s, %s\n",
            kInMemoryGoalMiBs, rate, rate >= kInMemoryGoalMiBs ? "met" : "MISSED");
    }
}

// Loads each class once and writes it back in memory; counts the classes that come back identical.
size_t countIdentical() {
    size_t identical = 0;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> written;
    for (const fs::path& path : corpus.paths) {
        if (!plainRead(path, bytes))
            continue;
        std::unique_ptr<ClassFile> classFile =
            lexorin::load(std::span<const uint8_t>(bytes), lexorin::LentBytes::Kept);
        if (!classFile)
            continue;
        written.clear();
        DataOutput output(written);
        classFile->write(output);
        output.finish();
        if (written == bytes)
            ++identical;
    }
    return identical;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    fs::path source = argc > 1 ? fs::path(argv[1]) : defaultCorpus();
    if (source.empty() || !fs::exists(source)) {
        std::cout << "classfile_bench: no corpus (give a folder or a list of class files as "
                     "argument or in LEXORIN_BENCH_CORPUS); skipped\n";
        return 0;
    }
    for (fs::path& path : listClasses(source)) {
        std::error_code error;
        auto size = static_cast<size_t>(fs::file_size(path, error));
        if (error)
            continue;  // a listed file that is gone
        corpus.paths.push_back(std::move(path));
        corpus.totalBytes += size;
        corpus.largestBytes = std::max(corpus.largestBytes, size);
    }
    if (corpus.paths.empty() || corpus.totalBytes == 0) {
        std::cout << "classfile_bench: no class files in " << source << "; skipped\n";
        return 0;
    }

    std::string tempPattern = (fs::temp_directory_path() / "lexorin-bench-XXXXXX").string();
    if (!::mkdtemp(tempPattern.data())) {
        std::perror("classfile_bench: mkdtemp");
        return 1;
    }
    fs::path tempDir = tempPattern;
    outputPath = tempDir / "out.class";

    size_t identical = countIdentical();

    // Whole-file benchmarks first: they do not hold the corpus in memory.
    auto register_ = [](const char* name, void (*function)(benchmark::State&)) {
        benchmark::RegisterBenchmark(name, function)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(2.0);
    };
    register_("plain_read_write", plainReadWrite);
    register_("round_trip_file", roundTripFile);
    register_("round_trip_in_memory", roundTripInMemory);

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printSummary(reporter, identical);

    fs::remove_all(tempDir);
    return 0;
}
