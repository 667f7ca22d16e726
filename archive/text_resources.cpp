#include "archive/text_resources.h"

#include <algorithm>

#include "archive/phone_texts.h"
#include "archive/resource_formats.h"
#include "platform/ascii_case.h"
#include "text/line_text.h"

namespace lexorin {

namespace {

// Entries larger than a span can address are never taken.
constexpr size_t kMaxResourceBytes = UINT32_MAX;
// Fewer bytes than this per text and the entry is more likely data (digits of a map, flags)
// than words; it also bounds the memory a line of the list takes per byte of the entry.
constexpr size_t kMinBytesPerText = 6;

// The formats in the order they are tried. A table's lengths hold zero bytes no text file has,
// so it goes first; a file of lines takes what no other format does.
constexpr FormatReader kFormats[] = {readTableResource, readPropertiesResource, readLinesResource};

}  // namespace

bool holdsTexts(size_t bytes, size_t texts) {
    return texts > 0 && texts <= kMaxEntryTexts && bytes / texts >= kMinBytesPerText;
}

bool choosesUtf8(std::string_view choice) {
    return equalsIgnoringAsciiCase(choice, "utf-8");
}

bool TextResource::mayBeResource(std::string_view entryName) {
    return !startsWithIgnoringAsciiCase(entryName, "META-INF/") &&
           !endsWithIgnoringAsciiCase(entryName, ".class");
}

TextResource::TextResource() = default;
TextResource::TextResource(const TextResource&) = default;
TextResource::TextResource(TextResource&&) noexcept = default;
TextResource& TextResource::operator=(const TextResource&) = default;
TextResource& TextResource::operator=(TextResource&&) noexcept = default;
TextResource::~TextResource() = default;

std::optional<TextResource> TextResource::recognise(std::string_view entryName,
                                                    std::vector<uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > kMaxResourceBytes)
        return std::nullopt;
    // The manifest is the archive's, but the phone shows some of its attributes.
    static constexpr FormatReader kManifest[] = {readPhoneTextsResource};
    const std::span<const FormatReader> formats = isManifestEntry(entryName)
                                                      ? std::span<const FormatReader>(kManifest)
                                                      : std::span<const FormatReader>(kFormats);
    if (!isManifestEntry(entryName) && !mayBeResource(entryName))
        return std::nullopt;
    for (FormatReader read : formats) {
        FormatVerdict verdict = read(entryName, bytes);
        if (verdict.reading) {
            TextResource resource;
            resource.bytes_ = std::move(bytes);
            resource.format_ = std::move(verdict.reading->format);
            resource.spans_ = std::move(verdict.reading->spans);
            return resource;
        }
        if (!verdict.othersMayTry)
            break;
    }
    return std::nullopt;
}

ResourceKind TextResource::kind() const {
    return format_->kind();
}

size_t TextResource::countBytes() const {
    return format_->countBytes();
}

LinesEncoding TextResource::encoding() const {
    return format_->encoding();
}

bool TextResource::hasByteOrderMark() const {
    return format_->hasByteOrderMark();
}

std::string_view TextResource::spanBytes(size_t position) const {
    return resource_bytes::view(bytes_, spans_[position]);
}

std::string TextResource::text(size_t position) const {
    return format_->text(spanBytes(position));
}

size_t TextResource::lineNumber(size_t position) const {
    const auto begin = bytes_.begin();
    const auto end = begin + spans_[position].offset;
    // A CR LF is one line end; a CR alone or an LF alone is one too.
    size_t line = 1;
    for (auto i = begin; i != end; ++i) {
        if (*i == '\n' || (*i == '\r' && (i + 1 == bytes_.end() || *(i + 1) != '\n')))
            ++line;
    }
    return line;
}

std::string TextResource::attributeOf(size_t position) const {
    return format_->attributeOf(position);
}

std::optional<Problem> TextResource::refusalOf(size_t position, std::string_view text,
                                               bool asUtf8) const {
    Problem reason;
    if (format_->encoded(
            utf16FromLineText(text), position, [&] { return lineNumber(position); }, asUtf8,
            reason))
        return std::nullopt;
    return reason;
}

ResourceRewrite TextResource::rewrite(const TextSource& source, bool asUtf8) const {
    ResourceRewrite result;
    // A resource in another encoding is written whole in UTF-8 when asked to: its own texts too.
    const bool recode = asUtf8 && format_->recodesForUtf8();
    result.bytes.reserve(bytes_.size());
    size_t copied = 0;
    Problem reason;
    // Pieces are put together in the order they lie, which the phone's texts need not keep.
    std::vector<size_t> order(spans_.size());
    for (size_t position = 0; position < order.size(); ++position)
        order[position] = position;
    std::ranges::stable_sort(order, {}, [&](size_t position) { return spans_[position].offset; });
    for (size_t position : order) {
        const TextSpan& span = spans_[position];
        std::optional<std::string> text = source(position);
        if (!text && !recode)
            continue;
        // Whatever form the text came in, the class's own form from here on.
        auto encode = [&](const std::string& lineText) {
            return format_->encoded(
                utf16FromLineText(lineText), position, [&] { return lineNumber(position); }, asUtf8,
                reason);
        };
        std::optional<std::string> bytes = encode(text ? *text : this->text(position));
        if (!bytes) {
            result.refused.push_back({position, reason});
            if (!recode)
                continue;
            // The file is recoded all the same: the line keeps its own text.
            bytes = encode(this->text(position));
        } else if (text) {
            result.applied.push_back(position);
        }
        const size_t start = span.offset - format_->lengthBytes();
        result.bytes.insert(result.bytes.end(), bytes_.begin() + static_cast<ptrdiff_t>(copied),
                            bytes_.begin() + static_cast<ptrdiff_t>(start));
        format_->writeLength(result.bytes, bytes->size());
        result.bytes.insert(result.bytes.end(), bytes->begin(), bytes->end());
        copied = span.offset + span.length;
    }
    result.bytes.insert(result.bytes.end(), bytes_.begin() + static_cast<ptrdiff_t>(copied),
                        bytes_.end());
    std::ranges::sort(result.applied);
    std::ranges::sort(result.refused, {}, &ResourceRefusal::position);
    return result;
}

}  // namespace lexorin
