#include "app/translated_class.h"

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
    for (size_t position = 0; position < list.count(); ++position) {
        const data& record = list.record(position);
        if (record.translation.empty())
            continue;
        if (replaceUtf8(classFile, record.cpIndex, record.translation)) {
            result.applied.push_back(position);
        } else {
            result.refused.push_back(position);
        }
    }
    classFile.write(output);
    result.status = output.finish() ? TranslatedClassWrite::Status::Written
                                    : TranslatedClassWrite::Status::Failed;
    return result;
}

}  // namespace lexorin
