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
    // A run of some size (a pool or the parts written as they were read) goes to the file as it
    // is, which buffers it once itself: through this buffer it would be copied twice.
    if (count >= kDirectRun) {
        flush();
        file_->write(data, count);
        return;
    }
    if (kBufferSize - used_ < count)
        flush();
    std::memcpy(buffer_.data() + used_, data, count);
    used_ += count;
}

void DataOutput::flush() {
    if (used_ > 0)
        file_->write(buffer_.data(), used_);
    used_ = 0;
}

bool DataOutput::finish() {
    if (!file_)
        return false;
    flush();
    bool ok = file_->commit();
    // Dropping the file makes the destructor's finish() a no-op, so nothing is committed twice.
    file_.reset();
    return ok;
}

}  // namespace lexorin
