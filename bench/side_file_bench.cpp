// Time to write and to read the side file of the largest list a class can have: 65535 texts.
// Goal: each well under 100 ms. And large side files (100 MB and 169 MB, an archive's of many
// classes): reading one takes at most three times a plain loop that reads the file and splits it
// into lines, and at most three times the file in memory (each measured in a process of its own,
// its peak resident size).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string_view>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/output_file.h"
#include "text/side_file.h"

namespace fs = std::filesystem;
using lexorin::data;
using lexorin::StringList;

namespace {

constexpr size_t kTexts = 65535;

// Russian translations of a typical length, some with line breaks and outer blanks to escape.
StringList translatedList(const std::string& variant) {
    StringList list;
    const std::string word = "Текст";  // a Russian word
    for (size_t i = 0; i < kTexts; ++i) {
        std::string translation = word + " " + std::to_string(i) + " " + variant;
        if (i % 3 == 0)
            translation += "\r\n" + word + " " + word;
        if (i % 5 == 0)
            translation = " " + translation + " ";
        list.add("text " + std::to_string(i),
                 data{static_cast<int32_t>(i % 60000 + 1), translation});
    }
    return list;
}

StringList untranslatedList() {
    StringList list;
    for (size_t i = 0; i < kTexts; ++i)
        list.add("text", data{1, {}});
    return list;
}

class SideFileFixture : public benchmark::Fixture {
  public:
    void SetUp(benchmark::State&) override {
        std::string pattern = (fs::temp_directory_path() / "lexorin-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        folder = pattern;
        path = (folder / "Menu.rus").string();
    }
    void TearDown(benchmark::State& state) override {
        if (fs::exists(path))
            state.counters["file_bytes"] = static_cast<double>(fs::file_size(path));
        fs::remove_all(folder);
    }

    fs::path folder;
    std::string path;
};

// A first save: the side file does not exist yet.
BENCHMARK_DEFINE_F(SideFileFixture, WriteNew)(benchmark::State& state) {
    const StringList list = translatedList("a");
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(path);
        state.ResumeTiming();
        lexorin::writeSideFile(path, list);
    }
}

// A later save: every value of an existing side file changes.
BENCHMARK_DEFINE_F(SideFileFixture, WriteOverExisting)(benchmark::State& state) {
    const StringList lists[] = {translatedList("a"), translatedList("b")};
    lexorin::writeSideFile(path, lists[1]);
    size_t turn = 0;
    for (auto _ : state) {
        lexorin::writeSideFile(path, lists[turn]);
        turn ^= 1;
    }
}

BENCHMARK_DEFINE_F(SideFileFixture, Read)(benchmark::State& state) {
    lexorin::writeSideFile(path, translatedList("a"));
    for (auto _ : state) {
        state.PauseTiming();
        StringList list = untranslatedList();
        state.ResumeTiming();
        lexorin::readSideFile(path, list);
        benchmark::DoNotOptimize(list.record(kTexts - 1).translation.data());
        state.PauseTiming();
        list = StringList();  // released outside the timing
        state.ResumeTiming();
    }
}

// For scale: the same file read whole and written back unchanged the same safe way.
BENCHMARK_DEFINE_F(SideFileFixture, PlainCopy)(benchmark::State& state) {
    lexorin::writeSideFile(path, translatedList("a"));
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        lexorin::readWholeFile(path, bytes, 1u << 30);
        std::unique_ptr<lexorin::OutputFile> file = lexorin::createReplacingFile(path);
        file->write(bytes.data(), bytes.size());
        if (!file->commit())
            state.SkipWithError("cannot write");
    }
}

// A side file of `sections` classes with `keys` translations each, about 100 bytes a line, some
// with the remembered originals a save writes.
std::string writeLargeSideFile(const fs::path& folder, size_t sections, size_t keys) {
    const std::string path = (folder / "game.rus").string();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + path);
    const std::string header = std::string(lexorin::kSideFileHeader) + "\r\n";
    std::fwrite(header.data(), 1, header.size(), file);
    // "Текст перевода, довольно длинный для строки меню игры" in Windows-1251, and more.
    const std::string value =
        "\xD2\xE5\xEA\xF1\xF2 \xEF\xE5\xF0\xE5\xE2\xEE\xE4\xE0, \xE4\xEE\xE2\xEE\xEB"
        "\xFC\xED\xEE \xE4\xEB\xE8\xED\xED\xFB\xE9 \xE4\xEB\xFF \xF1\xF2\xF0\xEE\xEA"
        "\xE8 \xEC\xE5\xED\xFE \xE8\xE3\xF0\xFB \xB9 ";
    std::string line;
    for (size_t section = 0; section < sections; ++section) {
        line = "[com/game/part" + std::to_string(section) + "/Screen.class]\r\n";
        std::fwrite(line.data(), 1, line.size(), file);
        for (size_t key = 0; key < keys; ++key) {
            line = std::to_string(key) + "=" + value + std::to_string(key) + "\r\n";
            if (key % 4 == 0) {
                line += std::to_string(key) + ".o=\"Menu text " + std::to_string(key) + "\"\r\n";
                line += std::to_string(key) + ".w=\"" + value + std::to_string(key) + "\"\r\n";
            }
            std::fwrite(line.data(), 1, line.size(), file);
        }
    }
    std::fclose(file);
    return path;
}

// Runs `work` in a child process: the time it gives for what it measured, and the child's peak
// resident size in bytes.
template <class Work>
std::pair<double, double> inChild(Work work) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        const double seconds = work();
        if (::write(pipeFds[1], &seconds, sizeof seconds) != sizeof seconds)
            ::_exit(1);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    double seconds = 0;
    if (::read(pipeFds[0], &seconds, sizeof seconds) != sizeof seconds)
        seconds = -1;
    ::close(pipeFds[0]);
    struct rusage usage {};
    int status = 0;
    ::wait4(child, &status, 0, &usage);
    return {seconds, static_cast<double>(usage.ru_maxrss) * 1024.0};
}

// What the large-file benchmarks measured, by file size in sections: the goals are stated in
// their ratios, printed once all have run.
struct LargeFileFigures {
    double bytes = 0;
    double readSeconds = 0;
    double readPeak = 0;
    double listsPeak = 0;
    double plainSeconds = 0;
};
std::map<size_t, LargeFileFigures>& largeFileFigures() {
    static std::map<size_t, LargeFileFigures> figures;
    return figures;
}

class LargeSideFile : public benchmark::Fixture {
  public:
    void SetUp(benchmark::State& state) override {
        std::string pattern = (fs::temp_directory_path() / "lexorin-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        folder = pattern;
        // About 1 MB a section of 11,100 keys: 100 sections make 100 MB.
        sections = static_cast<size_t>(state.range(0));
        path = writeLargeSideFile(folder, sections, kKeys);
        bytes = static_cast<double>(fs::file_size(path));
    }
    void TearDown(benchmark::State& state) override {
        state.counters["file_MB"] = bytes / 1e6;
        fs::remove_all(folder);
    }

    static constexpr size_t kKeys = 11100;
    fs::path folder;
    std::string path;
    size_t sections = 0;
    double bytes = 0;
};

// The side file read into the lists of every class of the archive, as opening the game does.
BENCHMARK_DEFINE_F(LargeSideFile, Read)(benchmark::State& state) {
    double peak = 0;
    for (auto _ : state) {
        auto [seconds, resident] = inChild([&] {
            std::vector<StringList> lists(sections);
            std::vector<lexorin::SideFileSection> named;
            for (size_t section = 0; section < sections; ++section) {
                for (size_t key = 0; key < kKeys; ++key)
                    lists[section].add("Menu text " + std::to_string(key), data{1, {}});
                named.push_back(
                    {"com/game/part" + std::to_string(section) + "/Screen.class", &lists[section]});
            }
            const auto start = std::chrono::steady_clock::now();
            lexorin::readSideFile(path, named);
            benchmark::DoNotOptimize(lists.back().record(kKeys - 1).translation.data());
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
        state.SetIterationTime(seconds);
        peak = resident;
        LargeFileFigures& figures = largeFileFigures()[sections];
        figures.bytes = bytes;
        figures.readPeak = std::max(figures.readPeak, resident);
        if (figures.readSeconds == 0 || seconds < figures.readSeconds)
            figures.readSeconds = seconds;
    }
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_per_file"] = peak / bytes;
}

// For scale: the lists alone, which the window holds whatever the side file; the side file's own
// memory is Read's peak less this one's.
BENCHMARK_DEFINE_F(LargeSideFile, ListsAlone)(benchmark::State& state) {
    double peak = 0;
    for (auto _ : state) {
        auto [seconds, resident] = inChild([&] {
            std::vector<StringList> lists(sections);
            for (size_t section = 0; section < sections; ++section) {
                for (size_t key = 0; key < kKeys; ++key)
                    lists[section].add("Menu text " + std::to_string(key), data{1, {}});
            }
            benchmark::DoNotOptimize(lists.data());
            return 0.001;
        });
        state.SetIterationTime(seconds);
        peak = resident;
        largeFileFigures()[sections].listsPeak = resident;
    }
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_per_file"] = peak / bytes;
}

// For scale: the file read whole and split into lines by a plain loop.
BENCHMARK_DEFINE_F(LargeSideFile, PlainReadAndSplit)(benchmark::State& state) {
    double peak = 0;
    for (auto _ : state) {
        auto [seconds, resident] = inChild([&] {
            const auto start = std::chrono::steady_clock::now();
            std::vector<uint8_t> contents;
            lexorin::readWholeFile(path, contents, 1u << 30);
            std::vector<std::string_view> lines;
            std::string_view text(reinterpret_cast<const char*>(contents.data()), contents.size());
            while (!text.empty()) {
                const size_t end = text.find('\n');
                lines.push_back(text.substr(0, end));
                text = end == text.npos ? std::string_view() : text.substr(end + 1);
            }
            benchmark::DoNotOptimize(lines.data());
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
        state.SetIterationTime(seconds);
        peak = resident;
        LargeFileFigures& figures = largeFileFigures()[sections];
        if (figures.plainSeconds == 0 || seconds < figures.plainSeconds)
            figures.plainSeconds = seconds;
    }
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_per_file"] = peak / bytes;
}

BENCHMARK_REGISTER_F(LargeSideFile, Read)
    ->Arg(100)
    ->Arg(169)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(LargeSideFile, ListsAlone)
    ->Arg(100)
    ->Arg(169)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(LargeSideFile, PlainReadAndSplit)
    ->Arg(100)
    ->Arg(169)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_REGISTER_F(SideFileFixture, WriteNew)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(SideFileFixture, WriteOverExisting)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(SideFileFixture, Read)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(SideFileFixture, PlainCopy)->Unit(benchmark::kMillisecond);

// The goals of a large side file: its read at most three times the plain loop's time, and its own
// memory (the read's peak less the lists') at most three times the file; best times of each.
void printLargeFileGoals() {
    for (const auto& [sections, figures] : largeFileFigures()) {
        if (figures.bytes == 0 || figures.plainSeconds <= 0 || figures.listsPeak == 0)
            continue;
        const double time = figures.readSeconds / figures.plainSeconds;
        const double memory = (figures.readPeak - figures.listsPeak) / figures.bytes;
        std::printf(
            "side file of %.0f MB: read %.0f ms, plain loop %.0f ms: %.2f times (goal 3: %s); "
            "its memory %.0f MB: %.2f times the file (goal 3: %s)\n",
            figures.bytes / 1e6, figures.readSeconds * 1e3, figures.plainSeconds * 1e3, time,
            time <= 3 ? "met" : "NOT met", (figures.readPeak - figures.listsPeak) / 1e6, memory,
            memory <= 3 ? "met" : "NOT met");
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printLargeFileGoals();
    return 0;
}
