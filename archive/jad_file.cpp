#include "archive/jad_file.h"

#include <system_error>
#include <vector>

#include "platform/output_file.h"

namespace lexorin {

namespace {

constexpr std::string_view kJarSize = "MIDlet-Jar-Size";
constexpr std::string_view kJarUrl = "MIDlet-Jar-URL";

// One line of the text with its line end ("\r\n", "\n" or "\r") kept apart.
struct Line {
    std::string_view text;
    std::string_view end;
};

template <class Visit>
void forEachLine(std::string_view text, Visit visit) {
    size_t start = 0;
    while (start < text.size()) {
        size_t stop = text.find_first_of("\r\n", start);
        if (stop == text.npos) {
            visit(Line{text.substr(start), {}});
            return;
        }
        size_t endSize =
            text[stop] == '\r' && stop + 1 < text.size() && text[stop + 1] == '\n' ? 2 : 1;
        visit(Line{text.substr(start, stop - start), text.substr(stop, endSize)});
        start = stop + endSize;
    }
}

// The attribute name of a "Name: value" line, without a byte-order mark before it.
std::string_view nameOf(std::string_view line) {
    if (line.starts_with("\xEF\xBB\xBF"))
        line.remove_prefix(3);
    size_t colon = line.find(':');
    if (colon == line.npos)
        return {};
    std::string_view name = line.substr(0, colon);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.remove_suffix(1);
    return name;
}

std::string_view valueOf(std::string_view line) {
    size_t colon = line.find(':');
    if (colon == line.npos)
        return {};
    std::string_view value = line.substr(colon + 1);
    size_t first = value.find_first_not_of(" \t");
    if (first == value.npos)
        return {};
    size_t last = value.find_last_not_of(" \t");
    return value.substr(first, last - first + 1);
}

bool isSignatureName(std::string_view name) {
    return name == "MIDlet-Jar-RSA-SHA1" || name.starts_with("MIDlet-Certificate-");
}

bool readText(const std::filesystem::path& path, std::string& text) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes, kMaxJadSize))
        return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

bool namesArchive(std::string_view url, const std::string& fileName) {
    size_t slash = url.find_last_of('/');
    if (slash != url.npos)
        url.remove_prefix(slash + 1);
    return url == fileName;
}

}  // namespace

std::filesystem::path findJad(const std::filesystem::path& archive) {
    std::error_code ec;
    std::filesystem::path sameName = archive;
    sameName.replace_extension(".jad");
    if (std::filesystem::is_regular_file(sameName, ec))
        return sameName;
    std::filesystem::path folder = archive.parent_path();
    if (folder.empty())
        folder = ".";
    std::string fileName = archive.filename().string();
    std::filesystem::directory_iterator it(folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::string extension = it->path().extension().string();
        for (char& c : extension)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
        std::error_code typeError;
        if (extension != ".jad" || !it->is_regular_file(typeError))
            continue;
        std::string text;
        if (!readText(it->path(), text))
            continue;
        bool found = false;
        forEachLine(text, [&](const Line& line) {
            if (!found && nameOf(line.text) == kJarUrl)
                found = namesArchive(valueOf(line.text), fileName);
        });
        if (found)
            return it->path();
    }
    return {};
}

bool isSignedJad(std::string_view jad) {
    bool found = false;
    forEachLine(jad,
                [&](const Line& line) { found = found || isSignatureName(nameOf(line.text)); });
    return found;
}

std::string withJarSize(std::string_view jad, uint64_t size, bool dropSignature) {
    std::string out;
    out.reserve(jad.size() + 32);
    bool sizeSet = false;
    bool dropping = false;
    std::string_view lastEnd;
    forEachLine(jad, [&](const Line& line) {
        if (!line.end.empty())
            lastEnd = line.end;
        bool continuation = !line.text.empty() && line.text.front() == ' ';
        if (dropping && continuation)
            return;
        dropping = false;
        std::string_view name = nameOf(line.text);
        if (dropSignature && isSignatureName(name)) {
            dropping = true;
            return;
        }
        if (name == kJarSize && !sizeSet) {
            // Keep the name and the blanks around the value exactly as written.
            std::string_view value = valueOf(line.text);
            size_t valueStart = value.empty() ? line.text.size() : value.data() - line.text.data();
            size_t valueEnd = value.empty() ? line.text.size() : valueStart + value.size();
            out.append(line.text.substr(0, valueStart));
            if (value.empty() && !line.text.ends_with(' '))
                out += ' ';
            out += std::to_string(size);
            out.append(line.text.substr(valueEnd));
            out.append(line.end);
            sizeSet = true;
            return;
        }
        out.append(line.text);
        out.append(line.end);
    });
    if (!sizeSet) {
        std::string_view end = lastEnd.empty() ? "\r\n" : lastEnd;
        if (!out.empty() && out.back() != '\n' && out.back() != '\r')
            out.append(end);
        out.append(kJarSize);
        out += ": " + std::to_string(size);
        out.append(end);
    }
    return out;
}

bool updateJadFile(const std::filesystem::path& path, uint64_t size, bool dropSignature) {
    std::string text;
    if (!readText(path, text))
        return false;
    std::string updated = withJarSize(text, size, dropSignature);
    if (updated == text)
        return true;
    std::unique_ptr<OutputFile> file = createReplacingFile(path);
    if (!file)
        return false;
    file->write(reinterpret_cast<const uint8_t*>(updated.data()), updated.size());
    return file->commit();
}

}  // namespace lexorin
