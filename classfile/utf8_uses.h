// What uses each CONSTANT_Utf8 entry of a class: the pool entries that name one, the members'
// names and descriptors, attribute names and the references inside attribute bodies. Worked
// out on request by one pass over the class; nothing is kept in the model.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace lexorin {

class ClassFile;

enum class Utf8UseKind {
    // Constant-pool entries.
    ClassName,
    StringValue,
    ReferencedName,
    ReferencedDescriptor,
    MethodTypeDescriptor,
    ModuleName,
    PackageName,
    // The class and its members.
    ThisClass,
    SuperClass,
    Interface,
    FieldName,
    FieldDescriptor,
    MethodName,
    MethodDescriptor,
    AttributeName,
    // Typed attributes.
    SourceFile,
    LocalVariableName,
    LocalVariableDescriptor,
    InnerClass,
    OuterClass,
    InnerClassName,
    ThrownException,
    // Attribute bodies kept as bytes.
    Signature,
    LocalVariableSignature,
    ParameterName,
    AnnotationType,
    AnnotationElementName,
    AnnotationString,
    AnnotationEnumType,
    AnnotationEnumConstant,
    AnnotationClass,
    RecordComponentName,
    RecordComponentDescriptor,
    ModuleVersion,
    RequiredModule,
    ExportedPackage,
    OpenedPackage,
    TargetModule,
    UsedService,
    ProvidedService,
    ServiceImplementation,
    ModulePackage,
    ModuleMainClass,
    NestHost,
    NestMember,
    PermittedSubclass,
    EnclosingClass,
    EnclosingMethodName,
    EnclosingMethodDescriptor,
};

/// How a use is named to the user, e.g. "method name".
std::string_view utf8UseName(Utf8UseKind kind);

/// One use of the CONSTANT_Utf8 entry at `index`. A use through another entry (a nest member
/// through its CONSTANT_Class entry) names the Utf8 entry that entry names.
struct Utf8Use {
    int32_t index = 0;
    Utf8UseKind kind = Utf8UseKind::StringValue;

    friend bool operator==(const Utf8Use&, const Utf8Use&) = default;
};

/// Every use of every CONSTANT_Utf8 entry of one class, as the class stands when it is made.
/// A bodies kept as bytes that does not read whole by its layout counts as using nothing.
class Utf8Uses {
  public:
    explicit Utf8Uses(const ClassFile& classFile);

    /// The uses of the entry at `index`, in the order met: pool, class, members, attributes.
    std::span<const Utf8Use> of(int32_t index) const;
    /// Whether every use of the entry at `index` is a CONSTANT_String entry's text (also when
    /// nothing uses it): such an entry may change without renaming anything.
    bool onlyStrings(int32_t index) const;

  private:
    /// Sorted by index; among equal indexes in the order met.
    std::vector<Utf8Use> uses_;
};

}  // namespace lexorin
