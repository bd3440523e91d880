// The run-length encoder: each unit is a control byte (mode 0x80 repeat or 0 literal, the skipped
// zero count in bits 3-6, the count code in bits 0-2), the counts' overflow bytes and the data.
#include "gr2k/image/run_length.h"

#include <algorithm>
#include <cstring>

namespace tavl::gr {
namespace {

constexpr uint8_t kRepeatMode = 0x80;
constexpr size_t kMaxZerosInControl = 15;
constexpr size_t kMaxCodeInControl = 7;
constexpr size_t kMinRepeat = 3;
constexpr uint8_t kFullCountByte = 0xFF;
constexpr size_t kMaxEncodedLength = 0xFFFF;

class EncodedOutput {
public:
    EncodedOutput(uint8_t* bytes, size_t capacity) : bytes_(bytes), capacity_(capacity) {}
    bool Put(uint8_t value) {
        if (used_ >= capacity_) return false;
        bytes_[used_++] = value;
        return true;
    }
    bool Put(const uint8_t* data, size_t n) {
        if (n > capacity_ - used_) return false;
        std::memcpy(bytes_ + used_, data, n);
        used_ += n;
        return true;
    }
    // The part of a count above what the control byte holds: 0xFF bytes, then the remainder.
    bool PutOverflow(size_t count, size_t heldInControl) {
        if (count < heldInControl) return true;
        size_t rest = count - heldInControl;
        for (; rest >= kFullCountByte; rest -= kFullCountByte) {
            if (!Put(kFullCountByte)) return false;
        }
        return Put(static_cast<uint8_t>(rest));
    }
    size_t used() const { return used_; }

private:
    uint8_t* bytes_;
    size_t capacity_;
    size_t used_ = 0;
};

size_t EqualRun(const uint8_t* input, size_t at, size_t length) {
    size_t end = at + 1;
    while (end < length && input[end] == input[at]) ++end;
    return end - at;
}

bool SameBytes(const uint8_t* input, size_t at, size_t count, size_t length) {
    if (at + count > length) return false;
    return std::all_of(input + at + 1, input + at + count, [&](uint8_t b) { return b == input[at]; });
}

// Where a literal starting at start ends: at the input's end, a zero byte, four equal bytes, or
// three equal bytes followed by a zero.
size_t LiteralEnd(const uint8_t* input, size_t start, size_t length) {
    size_t at = start + 1;
    for (; at < length; ++at) {
        if (input[at] == 0 || SameBytes(input, at, 4, length)) break;
        if (SameBytes(input, at, 3, length) && at + 3 < length && input[at + 3] == 0) break;
    }
    return at;
}

bool PutUnit(EncodedOutput& out, uint8_t mode, size_t zeros, size_t countCode, const uint8_t* data, size_t n) {
    const auto control = static_cast<uint8_t>(mode | std::min(zeros, kMaxZerosInControl) << 3 |
                                              std::min(countCode, kMaxCodeInControl));
    return out.Put(control) && out.PutOverflow(zeros, kMaxZerosInControl) &&
           out.PutOverflow(countCode, kMaxCodeInControl) && out.Put(data, n);
}

}  // namespace

int RunLengthEncode(const uint8_t* input, size_t length, uint8_t* output, size_t capacity) {
    EncodedOutput out(output, capacity);
    size_t at = 0;
    while (true) {
        const size_t zerosStart = at;
        while (at < length && input[at] == 0) ++at;
        if (at >= length) break;
        const size_t zeros = at - zerosStart;
        const size_t run = EqualRun(input, at, length);
        if (run >= kMinRepeat) {
            if (!PutUnit(out, kRepeatMode, zeros, run - 2, input + at, 1)) return -1;
            at += run;
        } else {
            const size_t end = LiteralEnd(input, at, length);
            if (!PutUnit(out, 0, zeros, end - at - 1, input + at, end - at)) return -1;
            at = end;
        }
    }
    // The length travels in 16 bits: a longer encoding is no encoding (the caller sends raw bits).
    return out.used() > kMaxEncodedLength ? -1 : static_cast<int>(out.used());
}

size_t RunLengthEncodeBitmap(DeviceRecord*, const uint8_t* bits, uint8_t* output, size_t capacity, size_t widthBytes,
                             size_t rows) {
    const int length = RunLengthEncode(bits, widthBytes * rows, output, capacity);
    return length < 0 ? 0 : static_cast<size_t>(length);
}

}  // namespace tavl::gr
