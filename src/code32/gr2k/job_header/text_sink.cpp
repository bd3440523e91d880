// Bounded appends of the job-header writers.
#include "gr2k/job_header/text_sink.h"

#include <cstring>

namespace tavl::gr {

void TextSink::Append(std::string_view text) {
    if (buffer_ && counter_ < capacity_ && !text.empty()) {
        const size_t room = capacity_ - counter_;
        std::memcpy(buffer_ + counter_, text.data(), text.size() < room ? text.size() : room);
    }
    counter_ += text.size();
}

void TextSink::ReplaceLast(char character) {
    if (buffer_ && counter_ > 0 && counter_ <= capacity_) buffer_[counter_ - 1] = character;
}

void TextSink::Terminate() {
    if (buffer_) buffer_[counter_ < capacity_ ? counter_ : capacity_] = 0;
}

}  // namespace tavl::gr
