// What lexorin-cli's commands cost beside what the system's own tools take for the same work,
// each measured as a process in the same run, medians of several runs, printed as ratios:
//   - `apply -o` with one class translated against a durable copy (`cp` + `sync`), on guava.jar
//     and the five largest jars of /usr/share/java;
//   - `apply`'s instructions (callgrind) from 10,000 to 50,000 generated classes: the exponent
//     of their growth;
//   - at 650,000 lines (50,000 generated classes): the peak memory of `strings` and `apply` per
//     line above the input's size, and `export-po` and `import-po` against gettext's `msgfmt`
//     reading the same PO, in time and peak memory;
//   - listing every text (`strings`) against `unzip -p` reading every entry, in instructions.
//
// Usage: apply_bench [--quick]   (LEXORIN_BENCH_RUNS runs of each, 5 unless given; --quick
// leaves out the generated jars). apply_bench --make-jar CLASSES GAME.jar makes the generated
// game alone, with a side file translating every line.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ansi_code_page.h"
#include "tests/support/class_builder.h"
#include "tests/support/game_fixture.h"
#include "translation/translation_file.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace lexorin;

namespace {

constexpr double kGuavaGoal = 2.0;
constexpr double kLargestJarsGoal = 3.0;
constexpr double kGrowthGoal = 1.02;
constexpr double kStringsBytesPerLineGoal = 200;
constexpr double kApplyBytesPerLineGoal = 400;
constexpr size_t kLinesPerClass = 13;

int runs = 5;

struct Run {
    double seconds = 0;
    double peakBytes = 0;
    int status = -1;
};

// Runs `argv` with its standard output to `out` (or /dev/null) and its errors to /dev/null.
Run runProcess(const std::vector<std::string>& argv, const std::string& out = "/dev/null") {
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return run;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakBytes = static_cast<double>(usage.ru_maxrss) * 1024.0;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values.empty() ? 0 : values[values.size() / 2];
}

// The median time and peak memory of `runs` runs of `argv` (each after `before`, untimed).
Run medianRun(const std::vector<std::string>& argv, const std::vector<std::string>& before = {},
              const std::string& out = "/dev/null") {
    std::vector<double> seconds;
    std::vector<double> peaks;
    Run last;
    for (int i = 0; i < runs; ++i) {
        if (!before.empty())
            runProcess(before);
        last = runProcess(argv, out);
        seconds.push_back(last.seconds);
        peaks.push_back(last.peakBytes);
    }
    return {median(seconds), median(peaks), last.status};
}

std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

std::string cliPath() {
    const char* env = std::getenv("LEXORIN_CLI");
    return env && *env ? env : LEXORIN_CLI_PATH;
}

bool onPath(const std::string& program) {
    return runProcess({"sh", "-c", "command -v " + program}).status == 0;
}

const char* verdict(double measured, double goal) {
    return measured <= goal ? "met" : "NOT MET";
}

// A side file for `jar` translating one line of its first class with texts; false when it has
// none.
bool writeOneTranslation(const fs::path& jar, const fs::path& sideFile) {
    std::optional<Problem> error;
    std::unique_ptr<TranslationFile> file = TranslationFile::open(jar.string(), error);
    if (!file)
        return false;
    for (const TranslationUnit& unit : file->units()) {
        if (unit.kind() != UnitKind::Class || unit.count == 0)
            continue;
        unit.lines->record(0).translation = "Привет";
        file->writeSideFile(sideFile.string());
        // Only the translated class's section: a side file as a translator starts it.
        std::ifstream in(sideFile, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        const std::string header = "[" + unit.entryName + "]";
        const size_t at = text.find(header);
        const size_t next = text.find("\r\n[", at + header.size());
        std::ofstream(sideFile, std::ios::binary)
            << "; Lexorin side file, windows-1251\r\n"
            << text.substr(at, next == std::string::npos ? std::string::npos : next + 2 - at);
        return true;
    }
    return false;
}

// apply -o with one class translated, against cp + sync of the same jar.
void applyAgainstCopy(const fs::path& source, const fs::path& work, double goal) {
    const fs::path jar = work / "in.jar";
    const fs::path out = work / "out.jar";
    const fs::path copy = work / "copy.jar";
    fs::copy_file(source, jar, fs::copy_options::overwrite_existing);
    if (!writeOneTranslation(jar, work / "in.rus")) {
        std::printf("  %-40s no class with texts, skipped\n", source.filename().c_str());
        return;
    }
    const Run copied =
        medianRun({"sh", "-c", "cp \"$0\" \"$1\" && sync \"$1\"", jar.string(), copy.string()});
    const Run applied =
        medianRun({cliPath(), "--no-memory", "apply", "-o", out.string(), jar.string()});
    const double ratio = applied.seconds / copied.seconds;
    std::printf(
        "  %-40s %6.1f MiB  apply -o %7.1f ms  cp+sync %6.1f ms  %5.2fx (goal <= %.0fx) %s%s\n",
        source.filename().c_str(), static_cast<double>(fs::file_size(jar)) / 1048576.0,
        applied.seconds * 1000, copied.seconds * 1000, ratio, goal, verdict(ratio, goal),
        applied.status == 0 ? "" : "  (apply failed)");
}

// guava.jar and the five largest other jars of /usr/share/java, each file once.
std::vector<fs::path> debianJars() {
    std::vector<std::pair<uintmax_t, fs::path>> jars;
    std::set<fs::path> seen;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator("/usr/share/java", ec)) {
        if (entry.path().extension() != ".jar")
            continue;
        const fs::path real = fs::canonical(entry.path(), ec);
        if (ec || !seen.insert(real).second || !fs::is_regular_file(real, ec))
            continue;
        jars.emplace_back(fs::file_size(real, ec), entry.path());
    }
    std::ranges::sort(jars, std::greater<>());
    std::vector<fs::path> chosen;
    const fs::path guava = fs::canonical("/usr/share/java/guava.jar", ec);
    for (const auto& [size, path] : jars) {
        if (chosen.size() < 5)
            chosen.push_back(path);
    }
    if (!guava.empty() && std::ranges::none_of(chosen, [&](const fs::path& path) {
            return fs::canonical(path, ec) == guava;
        }))
        chosen.insert(chosen.begin(), "/usr/share/java/guava.jar");
    return chosen;
}

// A jar of `classes` generated classes of kLinesPerClass texts each; with `sideFile`, a side file
// translating one line of the first class, or every line when `everyLine`.
void generateJar(size_t classes, const fs::path& jar, const fs::path& sideFile, bool everyLine) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    files.reserve(classes);
    std::string side = "; Lexorin side file, windows-1251\r\n";
    for (size_t c = 0; c < classes; ++c) {
        std::vector<std::string> texts;
        for (size_t line = 0; line < kLinesPerClass; ++line)
            texts.push_back("Text " + std::to_string(line) + " of screen " + std::to_string(c));
        const std::string name =
            "game/p" + std::to_string(c / 1000) + "/Screen" + std::to_string(c) + ".class";
        files.emplace_back(name, test::classWith(texts));
        if (c == 0 || everyLine) {
            side += "[" + name + "]\r\n";
            for (size_t line = 0; line < (everyLine ? kLinesPerClass : 1); ++line)
                side += std::to_string(line) + "=" + utf8ToAnsi("Текст ") + std::to_string(line) +
                        "\r\n";
        }
    }
    const std::vector<uint8_t> bytes = test::makeZip(files);
    std::ofstream(jar, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    std::ofstream(sideFile, std::ios::binary) << side;
}

// The instructions callgrind counts for `argv`; 0 when it cannot.
double instructions(const std::vector<std::string>& argv, const fs::path& work,
                    const std::string& out = "/dev/null") {
    const fs::path log = work / "callgrind.log";
    std::vector<std::string> command = {"valgrind", "--tool=callgrind",
                                        "--callgrind-out-file=/dev/null",
                                        "--log-file=" + log.string()};
    command.insert(command.end(), argv.begin(), argv.end());
    runProcess(command, out);
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        const size_t at = line.find("Collected : ");
        if (at != std::string::npos)
            return std::stod(line.substr(at + 12));
    }
    return 0;
}

void growth(const fs::path& work) {
    if (!onPath("valgrind")) {
        std::printf("apply's growth: skipped, valgrind is not installed\n");
        return;
    }
    std::vector<double> logClasses;
    std::vector<double> logInstructions;
    std::printf("apply -o with one class translated, instructions by callgrind:\n");
    for (size_t classes = 10000; classes <= 50000; classes += 10000) {
        const fs::path jar = work / "grow.jar";
        generateJar(classes, jar, work / "grow.rus", false);
        const double count = instructions({cliPath(), "--no-memory", "apply", "-o",
                                           (work / "grow-out.jar").string(), jar.string()},
                                          work);
        std::printf("  %6zu classes  %14.0f instructions  %8.0f per class\n", classes, count,
                    count / static_cast<double>(classes));
        logClasses.push_back(std::log(static_cast<double>(classes)));
        logInstructions.push_back(std::log(count));
    }
    // The least-squares slope of log instructions over log classes.
    const double n = static_cast<double>(logClasses.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < logClasses.size(); ++i) {
        sx += logClasses[i], sy += logInstructions[i];
        sxx += logClasses[i] * logClasses[i], sxy += logClasses[i] * logInstructions[i];
    }
    const double exponent = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    std::printf("  growth exponent %.3f (goal <= %.2f) %s\n", exponent, kGrowthGoal,
                verdict(exponent, kGrowthGoal));
}

void atManyLines(const fs::path& work) {
    const size_t classes = 50000;
    const double lines = static_cast<double>(classes * kLinesPerClass);
    const fs::path jar = work / "many.jar";
    generateJar(classes, jar, work / "many.rus", true);
    const double input = static_cast<double>(fs::file_size(jar));
    std::printf("\n%zu classes, %.0f lines, %.1f MiB jar, every line translated:\n", classes, lines,
                input / 1048576.0);
    const Run listed = medianRun({cliPath(), "--no-memory", "strings", jar.string()});
    const double listedPerLine = (listed.peakBytes - input) / lines;
    std::printf(
        "  strings   %7.2f s  %7.1f MiB peak  %6.0f bytes per line above the input "
        "(goal <= %.0f) %s\n",
        listed.seconds, listed.peakBytes / 1048576.0, listedPerLine, kStringsBytesPerLineGoal,
        verdict(listedPerLine, kStringsBytesPerLineGoal));
    const Run applied = medianRun(
        {cliPath(), "--no-memory", "apply", "-o", (work / "many-out.jar").string(), jar.string()});
    const double appliedPerLine = (applied.peakBytes - input) / lines;
    std::printf(
        "  apply -o  %7.2f s  %7.1f MiB peak  %6.0f bytes per line above the input "
        "(goal <= %.0f) %s\n",
        applied.seconds, applied.peakBytes / 1048576.0, appliedPerLine, kApplyBytesPerLineGoal,
        verdict(appliedPerLine, kApplyBytesPerLineGoal));

    const fs::path po = work / "many.po";
    const Run exported =
        medianRun({cliPath(), "--no-memory", "export-po", "-o", po.string(), jar.string()});
    if (!onPath("msgfmt")) {
        std::printf("  export-po %7.2f s  %7.1f MiB peak; msgfmt not installed, no anchor\n",
                    exported.seconds, exported.peakBytes / 1048576.0);
        return;
    }
    const Run formatted = medianRun({"msgfmt", "-o", "/dev/null", po.string()});
    // import-po writes the side file anew each time: from a copy of the one it started with.
    const fs::path side = work / "many.rus";
    const fs::path kept = work / "many.rus.kept";
    fs::copy_file(side, kept, fs::copy_options::overwrite_existing);
    const Run imported =
        medianRun({cliPath(), "--no-memory", "import-po", po.string(), jar.string()},
                  {"cp", kept.string(), side.string()});
    std::printf("  PO of %.1f MiB: msgfmt %.2f s, %.1f MiB peak\n",
                static_cast<double>(fs::file_size(po)) / 1048576.0, formatted.seconds,
                formatted.peakBytes / 1048576.0);
    for (const auto& [what, run] : {std::pair{"export-po", exported}, {"import-po", imported}}) {
        const double time = run.seconds / formatted.seconds;
        const double memory = run.peakBytes / formatted.peakBytes;
        std::printf(
            "  %-9s %7.2f s  %7.1f MiB peak  %5.2fx msgfmt's time %s, %5.2fx its peak "
            "memory %s\n",
            what, run.seconds, run.peakBytes / 1048576.0, time, verdict(time, 1.0), memory,
            verdict(memory, 1.0));
    }
}

void listingAgainstUnzip(const fs::path& work) {
    if (!onPath("valgrind") || !onPath("unzip")) {
        std::printf("\nlisting against unzip -p: skipped, needs valgrind and unzip\n");
        return;
    }
    std::printf("\nlisting every text against unzip -p reading every entry, instructions:\n");
    for (const fs::path& jar : debianJars()) {
        const double listed =
            instructions({cliPath(), "--no-memory", "strings", jar.string()}, work);
        const double unzipped = instructions({"unzip", "-p", jar.string()}, work);
        std::printf("  %-40s strings %13.0f  unzip -p %13.0f  %5.2fx\n", jar.filename().c_str(),
                    listed, unzipped, listed / unzipped);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc == 4 && std::string(argv[1]) == "--make-jar") {
        // The generated game alone, with every line translated, for a closer look.
        const fs::path jar = argv[3];
        generateJar(std::stoul(argv[2]), jar, fs::path(jar).replace_extension(".rus"), true);
        return 0;
    }
    const bool quick = argc > 1 && std::string(argv[1]) == "--quick";
    if (const char* env = std::getenv("LEXORIN_BENCH_RUNS"); env && std::atoi(env) > 0)
        runs = std::atoi(env);
    const fs::path work =
        fs::temp_directory_path() / ("lexorin-apply-bench-" + std::to_string(getpid()));
    fs::create_directories(work);
    // The memory database a command might open: never the user's.
    setenv("XDG_DATA_HOME", work.c_str(), 1);
    std::printf("machine load at the start: %s; %d runs each, medians\n", loadAverage().c_str(),
                runs);
    std::printf("apply -o with one class translated against cp + sync of the same jar:\n");
    const std::vector<fs::path> jars = debianJars();
    for (size_t index = 0; index < jars.size(); ++index)
        applyAgainstCopy(jars[index], work,
                         jars[index].filename() == "guava.jar" ? kGuavaGoal : kLargestJarsGoal);
    if (!quick) {
        growth(work);
        atManyLines(work);
    }
    listingAgainstUnzip(work);
    std::printf("machine load at the end: %s\n", loadAverage().c_str());
    std::error_code ec;
    fs::remove_all(work, ec);
    return 0;
}
