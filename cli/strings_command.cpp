#include "cli/strings_command.h"

#include "app/shared_lines.h"
#include "app/string_list.h"
#include "app/translatable_strings.h"
#include "classfile/class_file.h"
#include "platform/ansi_code_page.h"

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

}  // namespace

int StringsCommand::run(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.operands.size() != 1)
        return usageError(err,
                          args.operands.empty() ? "no class file given" : "one class file only");
    const bool withUses = !args.values("--uses").empty();
    const std::string& path = args.operands.front();
    std::unique_ptr<ClassFile> classFile = load(path);  // reports why it did not load
    if (!classFile) {
        err << path << ": not loaded\n";
        return 1;
    }
    StringList list;
    collectStrings(*classFile, list);
    std::vector<std::string> uses(withUses ? list.count() : 0);
    if (withUses) {
        for (const SharedLine& line : sharedLines(*classFile, list))
            uses[line.position] = describeUses(line.uses);
    }
    for (size_t position = 0; position < list.count(); ++position) {
        out << position << '\t' << list.record(position).cpIndex << '\t'
            << printable(list.text(position));
        if (withUses)
            out << '\t' << uses[position];
        out << '\n';
    }
    out.flush();
    return 0;
}

}  // namespace lexorin::cli
