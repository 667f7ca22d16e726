#include "app/translated_class.h"

#include <map>
#include <string>

#include "app/translatable_strings.h"
#include "classfile/class_file.h"
#include "classfile/data_output.h"
#include "platform/output_file.h"

namespace lexorin {

TranslatedClassWrite writeTranslatedClass(ClassFile& classFile, const StringList& list,
                                          std::unique_ptr<OutputFile> target) {
    TranslatedClassWrite result;
    DataOutput output(std::move(target));
    if (!output.isOpen()) {
        classFile.write(output);  // the model's own "No output stream was provided."
        return result;
    }
    // The entries' bytes before this write, to put back if the class does not reach its file:
    // the lines keep those translations, so the model must not hold them either.
    std::map<int32_t, std::string> previous;
    for (size_t position = 0; position < list.count(); ++position) {
        const data& record = list.record(position);
        if (record.translation.empty())
            continue;
        if (const Utf8CpInfo* entry = classFile.pool().utf8At(record.cpIndex))
            previous.try_emplace(record.cpIndex, entry->bytes());
        if (replaceUtf8(classFile, record.cpIndex, record.translation)) {
            result.applied.push_back(position);
        } else {
            result.refused.push_back(position);
        }
    }
    classFile.write(output);
    if (output.finish()) {
        result.status = TranslatedClassWrite::Status::Written;
    } else {
        result.status = TranslatedClassWrite::Status::Failed;
        for (auto& [cpIndex, bytes] : previous)
            classFile.pool().utf8At(cpIndex)->setBytes(std::move(bytes));
    }
    return result;
}

}  // namespace lexorin
