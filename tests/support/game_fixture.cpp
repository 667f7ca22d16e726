/*
 * Builds a small Java game with the JDK's tools, runs it, and looks into zip archives through
 * libzip. buildGame compiles, packs and only then writes the .jad, because that states the size of
 * the finished jar. Archives to inspect are opened from bytes in memory: storedEntries reads each
 * entry as it is stored, entryContent the inflated content of one. makeZip goes the other way and
 * returns a new archive as bytes.
 */
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "tests/support/temp_dir.h"

namespace lexorin::test {

namespace fs = std::filesystem;

bool haveJavaTools() {
    return !findProgram("javac").empty() && !findProgram("jar").empty() &&
           !findProgram("java").empty();
}

void buildGame(const fs::path& folder) {
    fs::path sources = fs::path(LEXORIN_TEST_DATA) / "game" / "com" / "game";
    fs::path classes = folder / "classes";
    fs::path resources = folder / "resources";
    fs::create_directories(resources / "res");
    // --release 8 fixes the class-file version at 52 whichever JDK runs, and -encoding keeps the
    // locale from changing how the sources are read.
    std::string javac =
        quoted(findProgram("javac")) + " --release 8 -encoding UTF-8 -d " + quoted(classes);
    for (const char* name : {"Main", "Menu", "Level", "Score"})
        javac += " " + quoted(sources / (std::string(name) + ".java"));
    // ASSERT_TRUE returns from this function on failure, so nothing is packed from classes that
    // were not made.
    ASSERT_TRUE(runCommand(javac + " 2>&1")) << "javac failed";
    // A picture: a PNG signature and a few bytes of no importance; a text resource.
    std::vector<uint8_t> picture = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The cast keeps the low byte: i = 37 gives 259, stored as 3.
    for (int i = 0; i < 600; ++i)
        picture.push_back(static_cast<uint8_t>(i * 7));
    writeFile(resources / "res" / "logo.png", picture);
    writeFile(resources / "res" / "readme.txt", std::string(40, 'x') + "\nThe end.\n");
    writeFile(folder / "manifest.txt",
              "Main-Class: com.game.Main\nMIDlet-Name: Игра\nMIDlet-Version: 1.0\n");
    fs::path jar = folder / "game.jar";
    // The archive and the manifest follow in the order of the letters f and m. Each -C changes the
    // folder first, so entries are named com/game/... and res/... without the build path.
    ASSERT_TRUE(runCommand(quoted(findProgram("jar")) + " cfm " + quoted(jar) + " " +
                           quoted(folder / "manifest.txt") + " -C " + quoted(classes) + " . -C " +
                           quoted(resources) + " . 2>&1"))
        << "jar failed";
    std::string jad =
        "MIDlet-1: Game, /icon.png, com.game.Main\r\n"
        "MIDlet-Jar-Size: " +
        std::to_string(fs::file_size(jar)) +
        "\r\n"
        "MIDlet-Jar-URL: game.jar\r\n"
        "MIDlet-Name: Игра\r\n"
        "MIDlet-Vendor: Somebody\r\n"
        "MIDlet-Version: 1.0\r\n";
    writeFile(folder / "game.jad", jad);
}

// Error output is dropped, so the result holds only what the game itself prints to standard
// output.
std::optional<std::string> runGame(const fs::path& jar) {
    return runCommand(quoted(findProgram("java")) + " -cp " + quoted(jar) +
                      " com.game.Main 2>/dev/null");
}

namespace {

// zip_discard frees the archive without writing anything back; unique_ptr does not call it for a
// null pointer.
struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

std::unique_ptr<zip_t, ZipCloser> openZip(const std::vector<uint8_t>& archive) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the bytes. It does not copy them either, so the vector must
    // outlive the returned archive.
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    // A successful open hands the source over to the archive; after a failed one it is still ours
    // to free.
    if (source && !zip)
        zip_source_free(source);
    zip_error_fini(&error);
    return std::unique_ptr<zip_t, ZipCloser>(zip);
}

// `size` must fit the form that `flags` asks for: the compressed size with ZIP_FL_COMPRESSED, the
// inflated size with 0. An entry that cannot be opened or read gives an empty vector, and a short
// read is cut to what came.
std::vector<uint8_t> readEntry(zip_t* zip, zip_uint64_t index, zip_flags_t flags, size_t size) {
    std::vector<uint8_t> bytes(size);
    zip_file_t* file = zip_fopen_index(zip, index, flags);
    if (!file)
        return {};
    zip_int64_t n = zip_fread(file, bytes.data(), bytes.size());
    zip_fclose(file);
    bytes.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return bytes;
}

std::vector<uint8_t> extraFields(zip_t* zip, zip_uint64_t index, zip_flags_t where) {
    std::vector<uint8_t> all;
    zip_int16_t count = zip_file_extra_fields_count(zip, index, where);
    for (zip_int16_t i = 0; i < count; ++i) {
        zip_uint16_t id = 0;
        zip_uint16_t length = 0;
        const zip_uint8_t* data =
            zip_file_extra_field_get(zip, index, static_cast<zip_uint16_t>(i), &id, &length, where);
        // The id goes low byte first, as zip stores it: 0xCAFE becomes FE CA. The field's length
        // is left out, so the result serves for comparing and is not a valid extra block.
        all.push_back(static_cast<uint8_t>(id));
        all.push_back(static_cast<uint8_t>(id >> 8));
        if (data)
            all.insert(all.end(), data, data + length);
    }
    return all;
}

}  // namespace

std::vector<StoredEntry> storedEntries(const std::vector<uint8_t>& archive) {
    auto zip = openZip(archive);
    if (!zip) {
        ADD_FAILURE() << "the archive cannot be read";
        return {};
    }
    std::vector<StoredEntry> entries;
    zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
        zip_stat_t stat;
        zip_stat_index(zip.get(), index, 0, &stat);
        StoredEntry entry;
        // ZIP_FL_ENC_RAW returns the name's bytes as stored, without libzip guessing or converting
        // their encoding.
        entry.name = zip_get_name(zip.get(), index, ZIP_FL_ENC_RAW);
        entry.crc = stat.crc;
        entry.method = stat.comp_method;
        entry.mtime = stat.mtime;
        entry.compressed = readEntry(zip.get(), index, ZIP_FL_COMPRESSED, stat.comp_size);
        zip_uint32_t length = 0;
        // The comment comes with its length and need not end in a zero byte, hence the
        // two-argument assign.
        if (const char* comment = zip_file_get_comment(zip.get(), index, &length, ZIP_FL_ENC_RAW))
            entry.comment.assign(comment, length);
        entry.centralExtra = extraFields(zip.get(), index, ZIP_FL_CENTRAL);
        entry.localExtra = extraFields(zip.get(), index, ZIP_FL_LOCAL);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<uint8_t> entryContent(const std::vector<uint8_t>& archive, const std::string& name) {
    auto zip = openZip(archive);
    if (!zip)
        return {};
    zip_stat_t stat;
    // A missing name gives the same empty result as an entry with no content.
    if (zip_stat(zip.get(), name.c_str(), 0, &stat) != 0)
        return {};
    return readEntry(zip.get(), stat.index, 0, stat.size);
}

std::vector<uint8_t> makeZip(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files,
                             bool store) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    // zip_close releases the archive's hold on the target. This extra reference keeps the buffer
    // alive so that it can be read afterwards.
    zip_source_keep(target);
    zip_t* zip = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    for (const auto& [name, content] : files) {
        // The content is not copied, and libzip reads it only in zip_close, so `files` must stay
        // unchanged until then.
        zip_source_t* source = zip_source_buffer(zip, content.data(), content.size(), 0);
        zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_RAW);
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index),
                                 store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    // The archive is written here; before this the target holds nothing, so its size can be asked
    // only afterwards.
    zip_close(zip);
    std::vector<uint8_t> bytes;
    zip_stat_t stat;
    zip_source_stat(target, &stat);
    zip_source_open(target);
    bytes.resize(stat.size);
    zip_source_read(target, bytes.data(), bytes.size());
    zip_source_close(target);
    // Gives back the reference taken by zip_source_keep, which frees the buffer.
    zip_source_free(target);
    zip_error_fini(&error);
    return bytes;
}

}  // namespace lexorin::test
