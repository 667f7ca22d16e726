// The game's own fonts on every regular jar Debian installs: how many fonts recognition finds
// (none of these libraries draws with a bitmap font, so every one would be false) and what it
// adds to opening the archive, where the file's fonts are found (goal: a tenth more at most).
//
// Usage: fonts_bench [FOLDER]   (default /usr/share/java; without jars it says so and exits 0).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "archive/game_archive.h"
#include "archive/game_fonts.h"

namespace fs = std::filesystem;
using namespace lexorin;

int main(int argc, char** argv) {
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::path("/usr/share/java");
    std::vector<fs::path> jars;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".jar" && !entry.is_symlink() && entry.is_regular_file())
            jars.push_back(entry.path());
    }
    if (jars.empty()) {
        std::printf("fonts_bench: no jars in %s, nothing measured\n", folder.c_str());
        return 0;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration opening{};
    Clock::duration finding{};
    size_t fonts = 0;
    size_t opened = 0;
    for (const fs::path& jar : jars) {
        const Clock::time_point start = Clock::now();
        Problem problem;
        std::unique_ptr<GameArchive> archive = GameArchive::open(jar, problem);
        const Clock::time_point open = Clock::now();
        if (!archive)
            continue;
        ++opened;
        const std::vector<GameFont> found = findGameFonts(*archive);
        finding += Clock::now() - open;
        opening += open - start;
        fonts += found.size();
        for (const GameFont& font : found)
            std::printf("false font in %s: %s.%s\n", jar.c_str(), font.className.c_str(),
                        font.renderer.methodName.c_str());
    }
    const auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    std::printf("%zu jars opened in %s, %zu fonts found (goal: 0) %s\n", opened, folder.c_str(),
                fonts, fonts == 0 ? "met" : "NOT met");
    const double ratio = ms(opening) > 0 ? ms(finding) / ms(opening) : 0.0;
    std::printf(
        "opening: %.1f ms, finding the fonts: %.1f ms = %.2fx of opening (goal <= 0.10x) "
        "%s\n",
        ms(opening), ms(finding), ratio, ratio <= 0.10 ? "met" : "NOT met");
    return 0;
}
