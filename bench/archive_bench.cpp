// The archive road on a real library jar (Debian's guava, about 2,000 classes): listing every
// text against only inflating every entry, writing with one class translated against copying
// the file, and the peak memory of reading and writing it.
//
// Usage: archive_bench [benchmark flags] [ARCHIVE]   (default: LEXORIN_BENCH_ARCHIVE, then
// /usr/share/java/guava.jar; without one the program says so and exits 0).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "archive/game_archive.h"
#include "platform/output_file.h"

namespace fs = std::filesystem;
using namespace lexorin;

namespace {

constexpr double kListGoal = 1.5;
constexpr double kWriteGoal = 2.0;
constexpr double kMemoryGoal = 10.0;

fs::path archivePath;
fs::path outputPath;

void inflateEveryEntry(benchmark::State& state) {
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> content;
    for (auto _ : state) {
        readWholeFile(archivePath, bytes, kMaxArchiveSize);
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
        zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &error);
        zip_int64_t count = zip_get_num_entries(zip, 0);
        for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
            zip_stat_t stat;
            zip_stat_index(zip, i, 0, &stat);
            content.resize(stat.size);
            zip_file_t* file = zip_fopen_index(zip, i, 0);
            zip_fread(file, content.data(), content.size());
            zip_fclose(file);
            benchmark::DoNotOptimize(content.data());
        }
        zip_discard(zip);
        zip_error_fini(&error);
    }
}

void listEveryText(benchmark::State& state) {
    size_t texts = 0;
    for (auto _ : state) {
        std::string error;
        std::unique_ptr<GameArchive> archive = GameArchive::open(archivePath, error);
        texts = 0;
        for (const ArchiveClass& entry : archive->classes())
            texts += entry.strings.count();
        benchmark::DoNotOptimize(texts);
    }
    state.counters["texts"] = static_cast<double>(texts);
}

void copyArchiveFile(benchmark::State& state) {
    for (auto _ : state)
        fs::copy_file(archivePath, outputPath, fs::copy_options::overwrite_existing);
}

// The same copy made as safely as the road writes: read whole, written through a replacing file
// (synced temporary file renamed over the target).
void copyArchiveFileSafely(benchmark::State& state) {
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        readWholeFile(archivePath, bytes, kMaxArchiveSize);
        std::unique_ptr<OutputFile> file = createReplacingFile(outputPath);
        file->write(bytes.data(), bytes.size());
        file->commit();
    }
}

// One text of one class translated, then written through the road (the .jad search included).
void writeOneClassTranslated(benchmark::State& state) {
    std::string error;
    std::unique_ptr<GameArchive> archive = GameArchive::open(archivePath, error);
    for (ArchiveClass& entry : archive->classes()) {
        if (!entry.strings.empty()) {
            entry.strings.record(0).translation = "\xCF\xF0\xE8\xE2\xE5\xF2";
            break;
        }
    }
    for (auto _ : state) {
        ArchiveWrite result = writeGameArchive(*archive, outputPath, SignatureHandling::Keep);
        if (result.status != ArchiveWrite::Status::Written)
            state.SkipWithError(result.message.c_str());
    }
}

// Keeps each benchmark's real time per iteration for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
            cpuNanoseconds[run.benchmark_name()] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nanoseconds;
    std::map<std::string, double> cpuNanoseconds;
};

void printRatio(SummaryReporter& times, const char* what, const std::string& measured,
                const std::string& baseline, double goal) {
    if (!times.nanoseconds.count(measured) || !times.nanoseconds.count(baseline))
        return;
    double real = times.nanoseconds[measured] / times.nanoseconds[baseline];
    double cpu = times.cpuNanoseconds[measured] / times.cpuNanoseconds[baseline];
    std::printf("%s: %.2fx real time, %.2fx CPU time (goal <= %.1fx) %s\n", what, real, cpu, goal,
                real <= goal ? "met" : "NOT MET");
}

long peakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc > 1) {
        archivePath = argv[1];
    } else if (const char* env = std::getenv("LEXORIN_BENCH_ARCHIVE"); env && *env) {
        archivePath = env;
    } else {
        archivePath = "/usr/share/java/guava.jar";
    }
    std::error_code ec;
    if (!fs::is_regular_file(archivePath, ec)) {
        std::cout << "archive_bench: no archive at " << archivePath
                  << " (install libguava-java or name one); nothing measured\n";
        return 0;
    }
    outputPath =
        fs::temp_directory_path() / ("lexorin-archive-bench-" + std::to_string(getpid()) + ".jar");
    double archiveBytes = static_cast<double>(fs::file_size(archivePath));

    // Peak memory first, before the benchmarks' own allocations: one read and one write.
    long before = peakRssKiB();
    {
        std::string error;
        std::unique_ptr<GameArchive> archive = GameArchive::open(archivePath, error);
        if (!archive) {
            std::cout << "archive_bench: " << archivePath << ": " << error << '\n';
            return 1;
        }
        for (ArchiveClass& entry : archive->classes()) {
            if (!entry.strings.empty()) {
                entry.strings.record(0).translation = "x";
                break;
            }
        }
        writeGameArchive(*archive, outputPath, SignatureHandling::Keep);
    }
    long after = peakRssKiB();

    benchmark::RegisterBenchmark("InflateEveryEntry", inflateEveryEntry)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ListEveryText", listEveryText)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CopyArchiveFile", copyArchiveFile)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CopyArchiveFileSafely", copyArchiveFileSafely)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WriteOneClassTranslated", writeOneClassTranslated)
        ->Unit(benchmark::kMillisecond);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    fs::remove(outputPath, ec);

    std::printf("\narchive: %s, %.1f MiB\n", archivePath.c_str(), archiveBytes / (1024.0 * 1024.0));
    printRatio(reporter, "listing every text / inflating every entry", "ListEveryText",
               "InflateEveryEntry", kListGoal);
    printRatio(reporter, "writing with one class translated / copying the file",
               "WriteOneClassTranslated", "CopyArchiveFile", kWriteGoal);
    printRatio(reporter, "writing with one class translated / copying it through a replacing file",
               "WriteOneClassTranslated", "CopyArchiveFileSafely", kWriteGoal);
    double peak = static_cast<double>(after) * 1024.0;
    double grown = static_cast<double>(after - before) * 1024.0;
    std::printf(
        "peak memory: %.1f MiB in all, %.1f MiB for reading and writing = %.1fx the archive "
        "(goal <= %.0fx) %s\n",
        peak / (1024.0 * 1024.0), grown / (1024.0 * 1024.0), grown / archiveBytes, kMemoryGoal,
        grown / archiveBytes <= kMemoryGoal ? "met" : "NOT MET");
    return 0;
}
