#include "classfile/data_output.h"

#include "platform/output_file.h"

namespace lexorin {

DataOutput::DataOutput(const std::filesystem::path& path) : file_(createTruncatingFile(path)) {}

DataOutput::DataOutput(std::unique_ptr<OutputFile> file) : file_(std::move(file)) {}

DataOutput::DataOutput(std::vector<uint8_t>& sink) : file_(createMemoryFile(sink)) {}

DataOutput::~DataOutput() {
    finish();
}

void DataOutput::writeBytes(const uint8_t* data, size_t count) {
    if (!file_ || count == 0)
        return;
    if (buffer_.size() + count > kFlushSize) {
        flush();
        file_->write(data, count);
        return;
    }
    buffer_.insert(buffer_.end(), data, data + count);
}

void DataOutput::flush() {
    if (!buffer_.empty())
        file_->write(buffer_.data(), buffer_.size());
    buffer_.clear();
}

bool DataOutput::finish() {
    if (!file_)
        return false;
    flush();
    bool ok = file_->commit();
    file_.reset();
    return ok;
}

}  // namespace lexorin
