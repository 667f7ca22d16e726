// Time to write and to read the side file of the largest list a class can have: 65535 texts.
// Goal: each well under 100 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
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

BENCHMARK_REGISTER_F(SideFileFixture, WriteNew)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(SideFileFixture, WriteOverExisting)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(SideFileFixture, Read)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(SideFileFixture, PlainCopy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
