// The archive road on a real library jar (Debian's guava, about 2,000 classes): listing every
// text against only inflating every entry, writing with one class translated against copying
// the file, and the peak memory of reading and writing it. Then hostile archives built here:
// comments full of fake end records, and entries of zeros named as classes, each opened as a
// command opens it (telling archive from class, then reading), with the goal of a second.
//
// Usage: archive_bench [benchmark flags] [ARCHIVE]   (default: LEXORIN_BENCH_ARCHIVE, then
// /usr/share/java/guava.jar; without one only the hostile archives are measured).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <chrono>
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
constexpr double kHostileOpenGoalMs = 1000.0;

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
        Problem error;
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
    Problem error;
    std::unique_ptr<GameArchive> archive = GameArchive::open(archivePath, error);
    for (ArchiveClass& entry : archive->classes()) {
        if (!entry.strings.empty()) {
            entry.strings.record(0).translation = "Привет";
            break;
        }
    }
    for (auto _ : state) {
        ArchiveWrite result = writeGameArchive(*archive, outputPath, SignatureHandling::Keep);
        if (result.status != ArchiveWrite::Status::Written)
            state.SkipWithError(englishText(result.message.value_or(Problem())).c_str());
    }
}

// Hostile archives, built byte by byte as no zip library would write them.
class HostileZip {
  public:
    void put(uint64_t value, int width) {
        for (int i = 0; i < width; ++i)
            bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    void text(const std::string& text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }

    /// A local header and `data` (the compressed bytes) of an entry whose content has `size`
    /// bytes and `crc`.
    void addEntry(const std::string& name, uint16_t method, uint32_t crc, uint64_t size,
                  const std::vector<uint8_t>& data) {
        entries_.push_back({name, method, crc, data.size(), size, bytes_.size()});
        put(0x04034b50, 4), put(20, 2), put(0, 2), put(method, 2), put(0, 4), put(crc, 4);
        put(data.size(), 4), put(size, 4), put(name.size(), 2), put(0, 2), text(name);
        bytes_.insert(bytes_.end(), data.begin(), data.end());
    }
    /// `records` directory records, each naming the entry at that place; then the end record,
    /// its comment holding `fakes` end records, each naming the directory one byte short.
    std::vector<uint8_t> finish(const std::vector<size_t>& records, size_t fakes) {
        uint64_t offset = bytes_.size();
        for (size_t index : records) {
            const Entry& e = entries_[index];
            put(0x02014b50, 4), put(20, 2), put(20, 2), put(0, 2), put(e.method, 2), put(0, 4);
            put(e.crc, 4), put(e.compressedSize, 4), put(e.size, 4), put(e.name.size(), 2);
            put(0, 2), put(0, 2), put(0, 2), put(0, 2), put(0, 4), put(e.offset, 4), text(e.name);
        }
        uint64_t size = bytes_.size() - offset;
        auto end = [&](uint64_t directorySize, size_t comment) {
            put(0x06054b50, 4), put(0, 4), put(records.size(), 2), put(records.size(), 2);
            put(directorySize, 4), put(offset, 4), put(comment, 2);
        };
        end(size, fakes * 22);
        for (size_t left = fakes; left-- > 0;)
            end(size - 1, left * 22);
        return std::move(bytes_);
    }

  private:
    struct Entry {
        std::string name;
        uint16_t method;
        uint32_t crc;
        uint64_t compressedSize;
        uint64_t size;
        uint64_t offset;
    };
    std::vector<uint8_t> bytes_;
    std::vector<Entry> entries_;
};

// As many end records as a comment holds.
constexpr size_t kFakeEndRecords = 0xFFFF / 22;

// Stored entries of one byte up to `bytes` or `entries`, whichever comes first, and a comment of
// fake end records.
std::vector<uint8_t> fakeEndRecords(size_t entries, size_t bytes) {
    HostileZip zip;
    std::vector<size_t> records;
    const std::vector<uint8_t> data = {'x'};
    const uint32_t crc = static_cast<uint32_t>(crc32(0, data.data(), 1));
    // Each entry takes about 100 bytes in its header and its record.
    for (size_t i = 0; i < entries && i * 100 < bytes; ++i) {
        std::string number = std::to_string(i);
        zip.addEntry(
            "r/" + std::string(7 - std::min<size_t>(7, number.size()), '0') + number + ".txt", 0,
            crc, 1, data);
        records.push_back(i);
    }
    return zip.finish(records, kFakeEndRecords);
}

std::vector<uint8_t> deflatedZeros(size_t size, uint32_t& crc) {
    std::vector<uint8_t> zeros(size, 0);
    crc = static_cast<uint32_t>(crc32_z(0, zeros.data(), zeros.size()));
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(size)));
    stream.next_in = zeros.data();
    stream.avail_in = static_cast<uInt>(size);
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Big.class: 250 MiB of zeros, deflated, named by `records` directory records, its CRC wrong
// when `records` > 1 (as in an archive made to inflate it again and again).
std::vector<uint8_t> zerosNamedAsClass(size_t records) {
    constexpr size_t kSize = 250u * 1024 * 1024;
    uint32_t crc = 0;
    std::vector<uint8_t> data = deflatedZeros(kSize, crc);
    HostileZip zip;
    zip.addEntry("Big.class", 8, records > 1 ? crc ^ 1 : crc, kSize, data);
    return zip.finish(std::vector<size_t>(records, 0), 0);
}

struct HostileOpen {
    std::string what;
    size_t bytes = 0;
    double milliseconds = 0;
    std::string outcome;
};

// Opens `bytes` from a file as a command does: tells archive from class, then reads it.
HostileOpen openHostile(const std::string& what, const std::vector<uint8_t>& bytes) {
    fs::path path =
        fs::temp_directory_path() / ("lexorin-hostile-" + std::to_string(getpid()) + ".jar");
    {
        std::unique_ptr<OutputFile> file = createReplacingFile(path);
        file->write(bytes.data(), bytes.size());
        file->commit();
    }
    HostileOpen result;
    result.what = what;
    result.bytes = bytes.size();
    auto start = std::chrono::steady_clock::now();
    Problem error;
    std::unique_ptr<GameArchive> archive;
    std::vector<uint8_t> read;
    const bool readable = readWholeFile(path, read, kMaxArchiveSize);
    if (fileFormOf(path, readable ? &read : nullptr) != FileForm::Class)
        archive = GameArchive::open(std::move(read), error);
    result.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!archive) {
        result.outcome = "refused: " + englishText(error);
    } else {
        result.outcome = "read, " + std::to_string(archive->entryNames().size()) + " entries";
        if (!archive->classes().empty() && !archive->classes()[0].loaded())
            result.outcome += ", " + archive->classes()[0].entryName + " not loaded (" +
                              englishText(*archive->classes()[0].problem) + ")";
    }
    std::error_code ec;
    fs::remove(path, ec);
    return result;
}

void printHostileOpens() {
    std::vector<HostileOpen> opens;
    opens.push_back(
        openHostile("5,000 entries, 2,978 fake end records", fakeEndRecords(5000, SIZE_MAX)));
    opens.push_back(
        openHostile("20,000 entries, 2,978 fake end records", fakeEndRecords(20000, SIZE_MAX)));
    opens.push_back(openHostile("10 MiB of entries, 2,978 fake end records",
                                fakeEndRecords(SIZE_MAX, 10u * 1024 * 1024)));
    opens.push_back(openHostile("250 MiB of zeros named Big.class", zerosNamedAsClass(1)));
    opens.push_back(
        openHostile("100 records of 250 MiB of zeros, wrong CRC", zerosNamedAsClass(100)));
    std::printf("\nhostile archives, opened as a command opens them (goal < %.0f ms each):\n",
                kHostileOpenGoalMs);
    for (const HostileOpen& open : opens) {
        std::printf("  %-45s %7.2f MiB %9.1f ms %s  %s\n", open.what.c_str(),
                    static_cast<double>(open.bytes) / (1024.0 * 1024.0), open.milliseconds,
                    open.milliseconds < kHostileOpenGoalMs ? "met" : "NOT MET",
                    open.outcome.c_str());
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
                  << " (install libguava-java or name one); only hostile archives measured\n";
        printHostileOpens();
        return 0;
    }
    outputPath =
        fs::temp_directory_path() / ("lexorin-archive-bench-" + std::to_string(getpid()) + ".jar");
    double archiveBytes = static_cast<double>(fs::file_size(archivePath));

    // Peak memory first, before the benchmarks' own allocations: one read and one write.
    long before = peakRssKiB();
    {
        Problem error;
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
    printHostileOpens();
    return 0;
}
