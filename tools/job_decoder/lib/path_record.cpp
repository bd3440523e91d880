// Reading a path record's points word by word.
#include "path_record.h"

namespace tavl::decoder {

// Turns the bytes of a path record into points, however the record is cut into pieces. Read
// gathers four bytes into a word and hands it to Word, which moves one step through count, start,
// kind and points, counting and passing on what is complete. All progress is kept in the members
// between calls, so the pieces must come in order, with Finish after the last.
void PathPointReader::Read(std::string_view bytes) {
    for (const char c : bytes) {
        if (fault_) return;
        // The lowest byte comes first: 20 01 00 00 gives 0x120, which is 18.0 as a 28.4
        // coordinate.
        partial_ |= uint32_t{static_cast<uint8_t>(c)} << (8 * partialBytes_);
        if (++partialBytes_ < 4) continue;
        Word(partial_);
        partial_ = 0;
        partialBytes_ = 0;
    }
}

void PathPointReader::Word(uint32_t word) {
    const auto value = static_cast<int32_t>(word);
    switch (expect_) {
        case Expect::Count:
            segmentsLeft_ = word;
            expect_ = Expect::Start;
            wordCount_ = 0;
            return;
        case Expect::Start:
            words_[wordCount_++] = value;
            if (wordCount_ < 2) return;
            subpaths_ += 1;
            if (sink_) sink_->BeginSubpath({words_[0], words_[1]});
            // With a count of 0 the subpath is its start point alone; skipping the segment states
            // keeps the decrement below from wrapping.
            expect_ = segmentsLeft_ ? Expect::Kind : Expect::Count;
            return;
        case Expect::Kind:
            if (word > 1) {
                fault_ = "unknown path segment kind";
                return;
            }
            expect_ = word == 0 ? Expect::LinePoint : Expect::CurvePoints;
            wordCount_ = 0;
            return;
        case Expect::LinePoint:
        case Expect::CurvePoints:
            words_[wordCount_++] = value;
            if (expect_ == Expect::LinePoint && wordCount_ == 2) {
                lines_ += 1;
                if (sink_) sink_->LineTo({words_[0], words_[1]});
            } else if (expect_ == Expect::CurvePoints && wordCount_ == 6) {
                curves_ += 1;
                if (sink_) sink_->BezierTo({words_[0], words_[1]}, {words_[2], words_[3]}, {words_[4], words_[5]});
            } else {
                return;
            }
            expect_ = --segmentsLeft_ ? Expect::Kind : Expect::Count;
            return;
    }
}

const char* PathPointReader::Finish() const {
    if (fault_) return fault_;
    // The one valid end is where a new count could begin, so a record without any points passes
    // too.
    if (expect_ != Expect::Count || partialBytes_ != 0) return "path record ends inside a subpath";
    return nullptr;
}

}  // namespace tavl::decoder
