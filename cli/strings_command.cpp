#include "cli/strings_command.h"

#include "archive/game_archive.h"
#include "classfile/class_file.h"
#include "platform/ansi_code_page.h"
#include "text/line_context.h"
#include "text/shared_lines.h"
#include "text/string_list.h"
#include "text/translatable_strings.h"

namespace lexorin::cli {

namespace {

// One line for the terminal: the text in UTF-8, its control characters spelled out. They are
// ASCII, so they stay single bytes through the conversion.
std::string printable(std::string_view ansi) {
    std::string out;
    for (char c : ansiToUtf8(ansi)) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// An entry path on one line: its bytes as stored, control characters and backslash spelled out.
std::string printablePath(std::string_view path) {
    std::string out;
    for (char c : path) {
        if (c == '\\') {
            out += "\\\\";
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[(c >> 4) & 0xF];
            out += kHex[c & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

// The places that load a text on one line: names from the class (UTF-8) with backslash and
// control characters spelled out, so that one text stays one line.
std::string printablePlaces(std::string_view places) {
    std::string out;
    for (char c : places) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    constexpr char kHex[] = "0123456789abcdef";
                    out += "\\x";
                    out += kHex[(c >> 4) & 0xF];
                    out += kHex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    return out;
}

// Which columns follow the text.
struct Columns {
    bool uses = false;
    bool context = false;
};

// The lines of one class; a column naming what else uses each text, and one naming the places
// that load it, when asked.
void printList(std::ostream& out, std::string_view prefix, const ClassFile& classFile,
               const StringList& list, Columns columns) {
    std::vector<std::string> uses(columns.uses ? list.count() : 0);
    if (columns.uses) {
        for (const SharedLine& line : sharedLines(classFile, list))
            uses[line.position] = describeUses(line.uses);
    }
    std::vector<LineContext> contexts;
    if (columns.context)
        contexts = lineContexts(classFile, list);
    for (size_t position = 0; position < list.count(); ++position) {
        out << prefix << position << '\t' << list.record(position).cpIndex << '\t'
            << printable(list.text(position));
        if (columns.uses)
            out << '\t' << uses[position];
        if (columns.context)
            out << '\t' << printablePlaces(joinedPlaces(contexts[position]));
        out << '\n';
    }
}

int listArchive(const std::string& path, Columns columns, std::ostream& out, std::ostream& err) {
    std::string error;
    std::unique_ptr<GameArchive> archive = GameArchive::open(path, error);
    if (!archive) {
        err << path << ": " << error << '\n' << path << ": not loaded\n";
        return 1;
    }
    for (const ArchiveClass& entry : archive->classes()) {
        if (entry.loaded()) {
            // A class without texts has nothing to print, and its model need not be kept.
            if (entry.classFile)
                printList(out, printablePath(entry.entryName) + '\t', *entry.classFile,
                          entry.strings, columns);
        } else {
            err << path << '!' << printablePath(entry.entryName) << ": not loaded ("
                << ansiToUtf8(entry.problem) << ")\n";
        }
    }
    out.flush();
    return archive->notLoadedCount() == 0 ? 0 : 1;
}

}  // namespace

int StringsCommand::run(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.operands.size() != 1)
        return usageError(err,
                          args.operands.empty() ? "no class file given" : "one class file only");
    const Columns columns{!args.values("--uses").empty(), !args.values("--context").empty()};
    const std::string& path = args.operands.front();
    if (looksLikeArchive(path))
        return listArchive(path, columns, out, err);
    std::unique_ptr<ClassFile> classFile = load(path);  // reports why it did not load
    if (!classFile) {
        err << path << ": not loaded\n";
        return 1;
    }
    StringList list;
    collectStrings(*classFile, list);
    printList(out, {}, *classFile, list, columns);
    out.flush();
    return 0;
}

}  // namespace lexorin::cli
