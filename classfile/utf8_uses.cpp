/*
 * Finds every place it can read where a class uses its CONSTANT_Utf8 entries, and answers lookups
 * by entry index. The constructor walks the constant pool first, then the class, its members and
 * their attributes; typed attributes are read from their fields, while those kept as bytes are
 * decoded by the layout their name implies. All steps append to one shared list, and a body that
 * fails to decode has its own uses cut off again and its name noted as unread. The list is then
 * sorted by index, which the binary search in the lookup depends on, and the unread notes limit
 * what can be concluded about an entry.
 */
#include "classfile/utf8_uses.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "classfile/class_file.h"
#include "classfile/code_attr_info.h"
#include "classfile/typed_attr_info.h"

namespace lexorin {

namespace {

using Kind = Utf8UseKind;

/// Reads a body kept as bytes by its layout; any read past the end marks it broken.
class BodyReader {
  public:
    explicit BodyReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint8_t u1() {
        // A failed read yields 0 and leaves the reader broken, so scanners may go on to the end of
        // a step without testing each value. Uses recorded from such zeros are dropped by
        // scanBody.
        if (!has(1))
            return 0;
        return bytes_[position_++];
    }
    uint16_t u2() {
        if (!has(2))
            return 0;
        // High byte first: 0x01 0x2C gives 300.
        auto value = static_cast<uint16_t>(bytes_[position_] << 8 | bytes_[position_ + 1]);
        position_ += 2;
        return value;
    }
    uint32_t u4() {
        // The high half is read in a statement of its own because C++ does not fix the order in
        // which the operands of | are evaluated. The halves 1 and 2 give 65538.
        uint32_t high = u2();
        return high << 16 | u2();
    }
    /// The next `count` bytes, or none (and broken) when the body ends first.
    std::span<const uint8_t> take(size_t count) {
        if (!has(count))
            return {};
        std::span<const uint8_t> part = bytes_.subspan(position_, count);
        position_ += count;
        return part;
    }
    void skip(size_t count) { take(count); }
    // Moves to the end so that whole() can hold for a body whose content is of no interest; a
    // reader already broken stays broken.
    void skipRest() { position_ = bytes_.size(); }
    // For faults of content rather than length, such as an unknown tag, where bytes may well
    // remain.
    void fail() { broken_ = true; }

    bool broken() const { return broken_; }
    /// Whether the body read without fault and to its last byte.
    bool whole() const { return !broken_ && position_ == bytes_.size(); }

  private:
    bool has(size_t count) {
        // Comparing with the bytes left cannot overflow, since position_ never passes the size,
        // whereas position_ + count might for a huge count. The fault is sticky: with 3 bytes
        // left, a request for 4 fails, and so does a later request for 1.
        if (broken_ || bytes_.size() - position_ < count) {
            broken_ = true;
            return false;
        }
        return true;
    }

    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
    bool broken_ = false;
};

/// How deep annotation values, and attributes inside record components, may nest before a body
/// counts as broken: bounds the stack whatever a file holds.
constexpr int kMaxBodyNesting = 256;

// Appends to the two lists it is given by reference, so they and the pool must outlive it. Uses
// are added while a body is still being decoded and taken back if it turns out broken.
class UseCollector {
  public:
    UseCollector(const ConstantPool& pool, std::vector<Utf8Use>& uses,
                 std::vector<UnreadAttribute>& unread)
        : pool_(pool), uses_(uses), unread_(unread) {}

    // The index is recorded as it stands, with no check that it names a Utf8 entry. The last value
    // is 0 here; only scanBootstrapMethods stores something else there.
    void add(int32_t index, Kind kind) { uses_.push_back({index, kind, 0}); }
    /// The Utf8 entry a CONSTANT_Class, _Module or _Package entry at `index` names.
    void addThrough(int32_t index, Kind kind) {
        // Callers pass indexes unchecked; where the pool has no entry, no use is recorded.
        const CpInfo* entry = pool_.entryAt(index);
        if (!entry)
            return;
        // The tag decides which cast is valid. An entry of another kind is ignored without marking
        // the body broken.
        switch (entry->tag()) {
            case kTagClass:
                add(static_cast<const ClassCpInfo*>(entry)->name_index(), kind);
                break;
            case kTagModule:
                add(static_cast<const ModuleCpInfo*>(entry)->name_index(), kind);
                break;
            case kTagPackage:
                add(static_cast<const PackageCpInfo*>(entry)->name_index(), kind);
                break;
            default:
                break;
        }
    }

    void collectPool();
    void collectClass(const ClassFile& classFile);
    void collectAttributes(const AttrList& attributes);

  private:
    void collectAttribute(const AttrInfo& attribute);
    /// Scans the body of the attribute named by `nameIndex`, kept as bytes, by the layout its
    /// name gives; its uses count only when it reads whole, and it is listed as unread otherwise.
    void scanBody(int32_t nameIndex, std::span<const uint8_t> bytes, int depth);
    bool scanLayout(std::string_view name, BodyReader& body, int depth);
    void addUnread(int32_t nameIndex, bool layoutKnown);
    void scanAnnotations(BodyReader& body, int depth);
    void scanAnnotation(BodyReader& body, int depth);
    void scanElementValue(BodyReader& body, int depth);
    void scanTypeAnnotation(BodyReader& body, int depth);
    void scanModule(BodyReader& body);
    void scanNestedAttributes(BodyReader& body, int depth);
    void scanClassList(BodyReader& body, Kind kind);
    void scanBootstrapMethods(BodyReader& body);

    const ConstantPool& pool_;
    std::vector<Utf8Use>& uses_;
    std::vector<UnreadAttribute>& unread_;
};

void UseCollector::collectPool() {
    // Slot 0 is reserved in the class file format, and a long or double takes two slots, so not
    // every slot has an entry of its own.
    for (int32_t index = 1; index < pool_.slotCount(); ++index) {
        const CpInfo* entry = pool_.entryAt(index);
        if (!entry)
            continue;
        // Field, method and interface method references need no case: they reach their names
        // through Class and NameAndType entries, which this loop visits themselves.
        switch (entry->tag()) {
            case kTagClass:
                add(static_cast<const ClassCpInfo*>(entry)->name_index(), Kind::ClassName);
                break;
            case kTagString:
                add(static_cast<const StringCpInfo*>(entry)->string_index(), Kind::StringValue);
                break;
            case kTagNameAndType: {
                const auto* nameAndType = static_cast<const NameAndTypeCpInfo*>(entry);
                add(nameAndType->name_index(), Kind::ReferencedName);
                add(nameAndType->descriptor_index(), Kind::ReferencedDescriptor);
                break;
            }
            case kTagMethodType:
                add(static_cast<const MethodTypeCpInfo*>(entry)->descriptor_index(),
                    Kind::MethodTypeDescriptor);
                break;
            case kTagModule:
                add(static_cast<const ModuleCpInfo*>(entry)->name_index(), Kind::ModuleName);
                break;
            case kTagPackage:
                add(static_cast<const PackageCpInfo*>(entry)->name_index(), Kind::PackageName);
                break;
            default:
                break;
        }
    }
}

// These uses come on top of those from collectPool: the name of the class itself is recorded once
// as ClassName, for its Class entry, and again as ThisClass.
void UseCollector::collectClass(const ClassFile& classFile) {
    addThrough(classFile.this_class, Kind::ThisClass);
    addThrough(classFile.super_class, Kind::SuperClass);
    for (int32_t index : classFile.interfaces)
        addThrough(index, Kind::Interface);
    for (const auto& field : classFile.fields) {
        add(field->name_index, Kind::FieldName);
        add(field->descriptor_index, Kind::FieldDescriptor);
        collectAttributes(field->attributes);
    }
    for (const auto& method : classFile.methods) {
        add(method->name_index, Kind::MethodName);
        add(method->descriptor_index, Kind::MethodDescriptor);
        collectAttributes(method->attributes);
    }
    collectAttributes(classFile.attributes);
}

void UseCollector::collectAttributes(const AttrList& attributes) {
    for (const auto& attribute : attributes)
        collectAttribute(*attribute);
}

void UseCollector::collectAttribute(const AttrInfo& attribute) {
    // Recorded before the body is looked at, so the attribute's name counts as used even when its
    // body cannot be read.
    add(attribute.attribute_name_index, Kind::AttributeName);
    // The kind is that of the model object, not the text in the pool, and it is what makes the
    // casts below valid. Kinds without a branch, such as ConstantValue and LineNumberTable, name
    // no Utf8 entry directly.
    std::string_view kind = attribute.kindName();
    if (kind == CodeAttrInfo::kName) {
        // A method's Code carries attributes of its own, such as its local variable table, which
        // go through the same dispatch.
        collectAttributes(static_cast<const CodeAttrInfo&>(attribute).attributes);
    } else if (kind == SourceFileAttrInfo::kName) {
        add(static_cast<const SourceFileAttrInfo&>(attribute).sourcefile_index, Kind::SourceFile);
    } else if (kind == LocalVariableTableAttrInfo::kName) {
        for (const auto& row : static_cast<const LocalVariableTableAttrInfo&>(attribute).rows) {
            add(row.name_index, Kind::LocalVariableName);
            add(row.descriptor_index, Kind::LocalVariableDescriptor);
        }
    } else if (kind == InnerClassesAttrInfo::kName) {
        for (const auto& row : static_cast<const InnerClassesAttrInfo&>(attribute).rows) {
            addThrough(row.inner_class_info_index, Kind::InnerClass);
            addThrough(row.outer_class_info_index, Kind::OuterClass);
            if (row.inner_name_index != 0)
                add(row.inner_name_index, Kind::InnerClassName);
        }
    } else if (kind == ExceptionsAttrInfo::kName) {
        for (int32_t index :
             static_cast<const ExceptionsAttrInfo&>(attribute).exception_index_table)
            addThrough(index, Kind::ThrownException);
    } else if (kind == "Unknown") {
        // The body was kept as bytes, so its layout has to be found from its name, starting at
        // nesting depth 0.
        scanBody(attribute.attribute_name_index, attribute.rawBytes(), 0);
    }
}

void UseCollector::scanBody(int32_t nameIndex, std::span<const uint8_t> bytes, int depth) {
    const Utf8CpInfo* name = pool_.utf8At(nameIndex);
    // The list only grows during a scan, so its size now marks where this body's uses begin. With
    // 40 uses before and 3 added by a body that then breaks, cutting back to 40 removes just those
    // 3, including any from attributes nested in it.
    size_t before = uses_.size();
    BodyReader body(bytes);
    // A name with no known layout is turned down before anything is read or recorded, so this
    // branch has nothing to take back.
    if (!name || !scanLayout(name->bytes(), body, depth)) {
        addUnread(nameIndex, false);
    } else if (!body.whole()) {
        // Bytes left over count as a failure too: they suggest the body does not follow the
        // layout, and then the indexes read from it mean nothing.
        uses_.resize(before);
        addUnread(nameIndex, true);
    }
}

// layoutKnown tells the two failures apart: false for a name without a known layout, true for a
// body that did not fit its layout. The same pair is listed once, however many members carry the
// attribute.
void UseCollector::addUnread(int32_t nameIndex, bool layoutKnown) {
    UnreadAttribute attribute{nameIndex, layoutKnown};
    if (std::find(unread_.begin(), unread_.end(), attribute) == unread_.end())
        unread_.push_back(attribute);
}

/// False for a name whose layout is not known. An attribute whose layout names no CONSTANT_Utf8
/// entry, directly or through another entry, reads whole whatever it holds: nothing in it can
/// be a name.
bool UseCollector::scanLayout(std::string_view name, BodyReader& body, int depth) {
    // Depth 256 is still read and 257 is not. Returning true after fail() reports a known layout
    // with a broken body, so the caller rolls back.
    if (depth > kMaxBodyNesting) {
        body.fail();
        return true;
    }
    if (name == "LineNumberTable" || name == "StackMapTable" || name == "StackMap" ||
        name == "ConstantValue" || name == "Synthetic" || name == "Deprecated" ||
        name == "SourceDebugExtension" || name == "CharacterRangeTable" ||
        name == "ModuleResolution") {
        body.skipRest();
    } else if (name == "Code") {
        // Where the model keeps it as bytes: anywhere but in a method.
        body.skip(4);  // max_stack, max_locals
        // The u4 code length comes first, then that many bytes of bytecode.
        body.skip(body.u4());
        // A row is four u2 values, so 3 handlers skip 24 bytes.
        body.skip(size_t{body.u2()} * 8);  // exception_table
        scanNestedAttributes(body, depth);
    } else if (name == "SourceFile") {
        add(body.u2(), Kind::SourceFile);
    } else if (name == "LocalVariableTable") {
        // Testing broken() in the loop matters for a count that promises too much: 65535 rows in a
        // short body stop after the first row that runs out. The other counted loops here work the
        // same way.
        for (uint16_t count = body.u2(); count > 0 && !body.broken(); --count) {
            body.skip(4);  // start_pc, length
            add(body.u2(), Kind::LocalVariableName);
            add(body.u2(), Kind::LocalVariableDescriptor);
            body.skip(2);  // index
        }
    } else if (name == "InnerClasses") {
        for (uint16_t count = body.u2(); count > 0 && !body.broken(); --count) {
            addThrough(body.u2(), Kind::InnerClass);
            addThrough(body.u2(), Kind::OuterClass);
            // The index is read even when it is 0, to keep the position right; 0 means an
            // anonymous class and adds no use.
            if (uint16_t innerName = body.u2())
                add(innerName, Kind::InnerClassName);
            body.skip(2);  // inner_class_access_flags
        }
    } else if (name == "Exceptions") {
        scanClassList(body, Kind::ThrownException);
    } else if (name == "BootstrapMethods") {
        scanBootstrapMethods(body);
    } else if (name == "Signature") {
        add(body.u2(), Kind::Signature);
    } else if (name == "LocalVariableTypeTable") {
        for (uint16_t count = body.u2(); count > 0 && !body.broken(); --count) {
            body.skip(4);  // start_pc, length
            add(body.u2(), Kind::LocalVariableName);
            add(body.u2(), Kind::LocalVariableSignature);
            body.skip(2);  // index
        }
    } else if (name == "MethodParameters") {
        // The count is a single byte here, unlike the u2 counts of the tables above.
        for (uint8_t count = body.u1(); count > 0 && !body.broken(); --count) {
            // An index of 0 stands for a parameter without a name.
            if (uint16_t nameIndex = body.u2())
                add(nameIndex, Kind::ParameterName);
            body.skip(2);  // access_flags
        }
    } else if (name == "RuntimeVisibleAnnotations" || name == "RuntimeInvisibleAnnotations") {
        scanAnnotations(body, depth);
    } else if (name == "RuntimeVisibleParameterAnnotations" ||
               name == "RuntimeInvisibleParameterAnnotations") {
        // One byte counts the parameters, and each has its own u2-counted list of annotations.
        for (uint8_t count = body.u1(); count > 0 && !body.broken(); --count)
            scanAnnotations(body, depth);
    } else if (name == "RuntimeVisibleTypeAnnotations" ||
               name == "RuntimeInvisibleTypeAnnotations") {
        for (uint16_t count = body.u2(); count > 0 && !body.broken(); --count)
            scanTypeAnnotation(body, depth);
    } else if (name == "AnnotationDefault") {
        scanElementValue(body, depth);
    } else if (name == "Record") {
        for (uint16_t count = body.u2(); count > 0 && !body.broken(); --count) {
            add(body.u2(), Kind::RecordComponentName);
            add(body.u2(), Kind::RecordComponentDescriptor);
            // A component's attributes follow it directly, so they must be walked to find where
            // the next component starts. The depth grows inside the call.
            scanNestedAttributes(body, depth);
        }
    } else if (name == "Module") {
        scanModule(body);
    } else if (name == "ModulePackages") {
        scanClassList(body, Kind::ModulePackage);
    } else if (name == "ModuleMainClass") {
        addThrough(body.u2(), Kind::ModuleMainClass);
    } else if (name == "NestHost") {
        addThrough(body.u2(), Kind::NestHost);
    } else if (name == "NestMembers") {
        scanClassList(body, Kind::NestMember);
    } else if (name == "PermittedSubclasses") {
        scanClassList(body, Kind::PermittedSubclass);
    } else if (name == "EnclosingMethod") {
        addThrough(body.u2(), Kind::EnclosingClass);
        // The index is 0 when no method directly encloses the class, so a missing entry is normal
        // and only the class is recorded.
        const CpInfo* method = pool_.entryAt(body.u2());
        if (method && method->tag() == kTagNameAndType) {
            const auto* nameAndType = static_cast<const NameAndTypeCpInfo*>(method);
            add(nameAndType->name_index(), Kind::EnclosingMethodName);
            add(nameAndType->descriptor_index(), Kind::EnclosingMethodDescriptor);
        }
    } else {
        // Nothing has been read or added at this point, which scanBody counts on.
        return false;
    }
    return true;
}

void UseCollector::scanAnnotations(BodyReader& body, int depth) {
    for (uint16_t count = body.u2(); count > 0 && !body.broken(); --count)
        scanAnnotation(body, depth);
}

void UseCollector::scanAnnotation(BodyReader& body, int depth) {
    // The type is a field descriptor held directly in a Utf8 entry, not a reference to a Class
    // entry, so add() is used and not addThrough().
    add(body.u2(), Kind::AnnotationType);
    for (uint16_t pairs = body.u2(); pairs > 0 && !body.broken(); --pairs) {
        add(body.u2(), Kind::AnnotationElementName);
        scanElementValue(body, depth);
    }
}

void UseCollector::scanElementValue(BodyReader& body, int depth) {
    // Arrays and nested annotations call back into this method, and a few bytes per level are
    // enough to go deeper. The depth continues from that of the enclosing attributes, so both
    // kinds of nesting draw on one limit.
    if (depth > kMaxBodyNesting) {
        body.fail();
        return;
    }
    switch (body.u1()) {
        case 'B':
        case 'C':
        case 'D':
        case 'F':
        case 'I':
        case 'J':
        case 'S':
        case 'Z':
            body.skip(2);  // a numeric constant: no Utf8 entry
            break;
        case 's':
            // Annotation strings point straight at a Utf8 entry with no CONSTANT_String between,
            // so they get a kind of their own and make onlyStrings() false for that entry.
            add(body.u2(), Kind::AnnotationString);
            break;
        case 'e':
            // The enum's type descriptor comes first, then the constant's simple name.
            add(body.u2(), Kind::AnnotationEnumType);
            add(body.u2(), Kind::AnnotationEnumConstant);
            break;
        case 'c':
            add(body.u2(), Kind::AnnotationClass);
            break;
        case '@':
            // A nested annotation has no length of its own; it must be decoded to find where the
            // next value begins.
            scanAnnotation(body, depth + 1);
            break;
        case '[':
            for (uint16_t count = body.u2(); count > 0 && !body.broken(); --count)
                scanElementValue(body, depth + 1);
            break;
        default:
            // The tag determines how long the value is, so after an unknown one the rest of the
            // body cannot be located.
            body.fail();
    }
}

// The first byte fixes the size of the target information, which must be passed over exactly to
// reach the type path and the annotation. None of the skipped parts refers to the constant pool.
void UseCollector::scanTypeAnnotation(BodyReader& body, int depth) {
    uint8_t target = body.u1();
    switch (target) {
        case 0x00:  // type parameter
        case 0x01:
        case 0x16:  // formal parameter
            body.skip(1);
            break;
        case 0x10:  // supertype
        case 0x17:  // throws
        case 0x42:  // catch
        case 0x43:  // instanceof, new, method references
        case 0x44:
        case 0x45:
        case 0x46:
            body.skip(2);
            break;
        case 0x11:  // type parameter bound
        case 0x12:
            // Two single bytes, the type parameter and its bound, where the group above has one
            // u2.
            body.skip(2);
            break;
        case 0x13:  // field, return, receiver: no target info
        case 0x14:
        case 0x15:
            break;
        case 0x40:  // local variables: a table of (start_pc, length, index)
        case 0x41:
            // Three u2 values per row: 2 ranges skip 12 bytes.
            body.skip(size_t{body.u2()} * 6);
            break;
        case 0x47:  // casts and type arguments
        case 0x48:
        case 0x49:
        case 0x4A:
        case 0x4B:
            // A u2 bytecode offset and a one-byte type argument index.
            body.skip(3);
            break;
        default:
            body.fail();
            // Without a known target size the annotation's start is unknown, so nothing more is
            // read.
            return;
    }
    // A path step is two bytes, its kind and its type argument index; a length of 0 means that the
    // annotation applies to the type itself.
    body.skip(size_t{body.u1()} * 2);  // type_path
    scanAnnotation(body, depth);
}

// The sections follow each other without lengths, so they must be read in the format's order: the
// module, then requires, exports, opens, uses and provides.
void UseCollector::scanModule(BodyReader& body) {
    addThrough(body.u2(), Kind::ModuleName);
    body.skip(2);  // module_flags
    // A version is optional and 0 means none; it is a direct Utf8 index, while the module's name
    // is reached through a Module entry.
    if (uint16_t version = body.u2())
        add(version, Kind::ModuleVersion);
    for (uint16_t required = body.u2(); required > 0 && !body.broken(); --required) {
        addThrough(body.u2(), Kind::RequiredModule);
        body.skip(2);
        if (uint16_t version = body.u2())
            add(version, Kind::ModuleVersion);
    }
    // Exports and opens share one layout, and the order of this list matters because the exports
    // table comes first.
    for (Kind kind : {Kind::ExportedPackage, Kind::OpenedPackage}) {
        for (uint16_t count = body.u2(); count > 0 && !body.broken(); --count) {
            addThrough(body.u2(), kind);
            body.skip(2);
            // An empty list is valid: the package is then exported or opened to everyone.
            scanClassList(body, Kind::TargetModule);
        }
    }
    scanClassList(body, Kind::UsedService);
    for (uint16_t provided = body.u2(); provided > 0 && !body.broken(); --provided) {
        addThrough(body.u2(), Kind::ProvidedService);
        scanClassList(body, Kind::ServiceImplementation);
    }
}

/// Attributes inside a body kept as bytes; a broken one uses nothing alone and is listed.
void UseCollector::scanNestedAttributes(BodyReader& body, int depth) {
    for (uint16_t count = body.u2(); count > 0 && !body.broken(); --count) {
        uint16_t nameIndex = body.u2();
        // The nested body gets a slice of its declared length, so a fault inside it cannot shift
        // the position of the attributes after it.
        std::span<const uint8_t> nested = body.take(body.u4());
        // A cut-off header or body leaves zeros or an empty slice, which must not be recorded as
        // an attribute.
        if (body.broken())
            return;
        if (!pool_.utf8At(nameIndex)) {
            body.fail();  // an attribute without a name: the body around it is broken
            return;
        }
        // This use belongs to the surrounding body: it stays when just the nested attribute is
        // broken, and goes when the surrounding one is.
        add(nameIndex, Kind::AttributeName);
        scanBody(nameIndex, nested, depth + 1);
    }
}

/// Each bootstrap method's arguments: a CONSTANT_String among them hands its text to the method.
void UseCollector::scanBootstrapMethods(BodyReader& body) {
    for (uint16_t methods = body.u2(); methods > 0 && !body.broken(); --methods) {
        // The pool index of the bootstrap method's handle, kept with each use so that a reader can
        // tell which method receives the string.
        uint16_t method = body.u2();
        for (uint16_t arguments = body.u2(); arguments > 0 && !body.broken(); --arguments) {
            // The index is consumed whatever it names; numbers, classes and handles among the
            // arguments are passed over.
            const CpInfo* argument = pool_.entryAt(body.u2());
            if (argument && argument->tag() == kTagString) {
                // collectPool has recorded the same text as StringValue already, so an entry used
                // this way has both kinds.
                uses_.push_back({static_cast<const StringCpInfo*>(argument)->string_index(),
                                 Kind::BootstrapArgument, method});
            }
        }
    }
}

/// A u2 count and that many CONSTANT_Class (or _Module, _Package) indexes.
void UseCollector::scanClassList(BodyReader& body, Kind kind) {
    for (uint16_t count = body.u2(); count > 0 && !body.broken(); --count)
        addThrough(body.u2(), kind);
}

// Indexed by the enumerator's value, so the names must stand in the order in which Utf8UseKind
// declares its enumerators.
constexpr std::string_view kUseNames[] = {
    "class name",
    "string",
    "referenced member name",
    "referenced member descriptor",
    "method type",
    "module name",
    "package name",
    "this class",
    "superclass",
    "interface",
    "field name",
    "field descriptor",
    "method name",
    "method descriptor",
    "attribute name",
    "source file",
    "local variable name",
    "local variable descriptor",
    "inner class",
    "outer class",
    "inner class name",
    "thrown exception",
    "signature",
    "local variable signature",
    "parameter name",
    "annotation type",
    "annotation element name",
    "annotation string",
    "annotation enum type",
    "annotation enum constant",
    "annotation class",
    "record component name",
    "record component descriptor",
    "module version",
    "required module",
    "exported package",
    "opened package",
    "target module",
    "used service",
    "provided service",
    "service implementation",
    "module package",
    "module main class",
    "nest host",
    "nest member",
    "permitted subclass",
    "enclosing class",
    "enclosing method name",
    "enclosing method descriptor",
    "bootstrap argument",
};
// Catches a name missing or left over, but not two that are swapped. It relies on
// BootstrapArgument being the last enumerator, so a new kind has to go before it.
static_assert(std::size(kUseNames) == size_t(Utf8UseKind::BootstrapArgument) + 1);

}  // namespace

// The text lives as long as the program. The kind is not range-checked, so it must be one of the
// declared enumerators.
std::string_view utf8UseName(Utf8UseKind kind) {
    return kUseNames[static_cast<size_t>(kind)];
}

// The results describe the class as it is now; later changes to its pool or attributes are not
// followed.
Utf8Uses::Utf8Uses(const ClassFile& classFile) : appendedFrom_(classFile.pool().appendedFrom()) {
    UseCollector collector(classFile.pool(), uses_, unread_);
    collector.collectPool();
    collector.collectClass(classFile);
    // Stable, so that the uses of one entry stay in the order found: those from the pool first,
    // then those from the class structure.
    std::stable_sort(uses_.begin(), uses_.end(),
                     [](const Utf8Use& a, const Utf8Use& b) { return a.index < b.index; });
}

// Compares by index alone, as the sort does, so the kind in the probe has no effect. With indexes
// 3, 5, 5, 9 a lookup of 5 gives the middle two, and a lookup of 4 gives an empty span. The span
// points into this object's list and is valid no longer than that list.
std::span<const Utf8Use> Utf8Uses::of(int32_t index) const {
    auto [first, last] =
        std::equal_range(uses_.begin(), uses_.end(), Utf8Use{index, {}},
                         [](const Utf8Use& a, const Utf8Use& b) { return a.index < b.index; });
    return {first, last};
}

bool Utf8Uses::onlyStrings(int32_t index) const {
    std::span<const Utf8Use> uses = of(index);
    // An unread attribute might name any entry below appendedFrom_, so one is enough to answer
    // false for those; entries from that index on are judged by their known uses alone. An entry
    // with no uses at all passes the test, because all_of is true for an empty range.
    return (unread_.empty() || index >= appendedFrom_) &&
           std::all_of(uses.begin(), uses.end(), [](const Utf8Use& use) {
               return use.kind == Utf8UseKind::StringValue ||
                      use.kind == Utf8UseKind::BootstrapArgument;
           });
}

}  // namespace lexorin
