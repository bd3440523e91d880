// The run-length encoding of glyph bitmaps: the encodings of small inputs, a round trip through a
// decoder written from the format, and the bound that incompressible input stays within.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "gr2k/image/run_length.h"

namespace tavl::gr {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Encode(const Bytes& input, size_t capacity = 1 << 16) {
    Bytes out(capacity);
    const int length = RunLengthEncode(input.data(), input.size(), out.data(), out.size());
    if (length < 0) return {0xEE, 0xEE};  // a marker no case expects
    out.resize(static_cast<size_t>(length));
    return out;
}

// A count whose control-byte part is full continues in 0xFF bytes and a last byte.
size_t ReadCount(const Bytes& in, size_t& at, size_t inControl, size_t full) {
    if (inControl < full) return inControl;
    size_t count = full;
    while (in.at(at) == 0xFF) count += 0xFF, ++at;
    return count + in.at(at++);
}

// The decoding of the format: zeros, then a repeated byte or literal bytes; zeros fill the rest.
Bytes Decode(const Bytes& encoded, size_t length) {
    Bytes out;
    for (size_t at = 0; at < encoded.size();) {
        const uint8_t control = encoded[at++];
        const size_t zeros = ReadCount(encoded, at, (control >> 3) & 15, 15);
        const size_t code = ReadCount(encoded, at, control & 7, 7);
        out.insert(out.end(), zeros, 0);
        if (control & 0x80) {
            out.insert(out.end(), code + 2, encoded.at(at++));
        } else {
            out.insert(out.end(), encoded.begin() + static_cast<ptrdiff_t>(at), encoded.begin() + static_cast<ptrdiff_t>(at + code + 1));
            at += code + 1;
        }
    }
    out.resize(length, 0);
    return out;
}

Bytes Zeros(size_t n) { return Bytes(n, 0); }
Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(RunLength, EncodingsOfSmallInputs) {
    struct Case {
        const char* name;
        Bytes input;
        Bytes expected;
    };
    const Case cases[] = {
        {"two zeros and a repeat of four", {0, 0, 0x41, 0x41, 0x41, 0x41}, {0x92, 0x41}},
        {"a literal ended by a zero; trailing zeros are not encoded", {0x41, 0x42, 0}, {0x01, 0x41, 0x42}},
        {"20 zeros before one byte", Join(Zeros(20), {7}), {0x78, 0x05, 0x07}},
        {"300 zeros: 15 in the control byte, then 255 and 30", Join(Zeros(300), {7}), {0x78, 0xFF, 0x1E, 0x07}},
        {"a repeat of 20: count code 18 is 7 and 11", Bytes(20, 9), {0x87, 0x0B, 0x09}},
        {"a literal of 10: count code 9 is 7 and 2", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {0x07, 0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"a literal stops before four equal bytes", {1, 2, 5, 5, 5, 5}, {0x01, 1, 2, 0x82, 5}},
        {"a literal stops before three equal bytes and a zero", {1, 5, 5, 5, 0, 3}, {0x00, 1, 0x81, 5, 0x08, 3}},
        {"three equal bytes at the end stay in the literal", {1, 5, 5, 5}, {0x03, 1, 5, 5, 5}},
        {"two equal bytes are a literal", {5, 5, 0, 6}, {0x01, 5, 5, 0x08, 6}},
        {"nothing but zeros", Zeros(40), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Encode(c.input), c.expected) << c.name;
}

TEST(RunLength, TooSmallAnOutputFails) {
    const Bytes input{0x41, 0x42, 0};
    uint8_t out[3];
    EXPECT_EQ(RunLengthEncode(input.data(), input.size(), out, 1), -1);
    EXPECT_EQ(RunLengthEncode(input.data(), input.size(), out, 2), -1);  // the literal's bytes do not fit
    EXPECT_EQ(RunLengthEncode(input.data(), input.size(), out, 3), 3);
    EXPECT_EQ(RunLengthEncodeBitmap(nullptr, input.data(), out, 1, 3, 1), 0u);
    EXPECT_EQ(RunLengthEncodeBitmap(nullptr, input.data(), out, 3, 3, 1), 3u);
}

TEST(RunLength, RoundTripsAndNeverPassesItsBound) {
    std::mt19937 random(20261215);
    struct Shape {
        const char* name;
        int zeroPercent;   // chance of a zero byte
        int repeatPercent; // chance of repeating the previous byte
    };
    const Shape shapes[] = {{"sparse glyph", 70, 20}, {"dense glyph", 20, 50}, {"noise without zeros", 0, 0},
                            {"noise", 10, 5}, {"long runs", 30, 90}};
    for (const Shape& shape : shapes) {
        for (size_t length : {1u, 7u, 64u, 1000u, 20000u}) {
            Bytes input(length);
            for (size_t i = 0; i < length; ++i) {
                const int roll = static_cast<int>(random() % 100);
                if (roll < shape.zeroPercent) input[i] = 0;
                else if (i > 0 && roll < shape.zeroPercent + shape.repeatPercent) input[i] = input[i - 1];
                else input[i] = static_cast<uint8_t>(1 + random() % 255);
            }
            const Bytes encoded = Encode(input, RunLengthEncodedBound(length));
            ASSERT_NE(encoded, (Bytes{0xEE, 0xEE})) << shape.name << " " << length;
            EXPECT_EQ(Decode(encoded, length), input) << shape.name << " " << length;
        }
    }
}

TEST(RunLength, TheWorstInputFillsItsBoundExactly) {
    // Literals of 8 bytes between single zeros: a control byte and a count byte for every 9 bytes.
    Bytes input;
    for (int unit = 0; unit < 500; ++unit) input = Join(input, {1, 2, 3, 4, 5, 6, 7, 8, 0});
    input.pop_back();
    const Bytes encoded = Encode(input, RunLengthEncodedBound(input.size()));
    EXPECT_EQ(encoded.size(), RunLengthEncodedBound(input.size()));
    EXPECT_EQ(Decode(encoded, input.size()), input);
}

TEST(RunLength, AnEncodingBeyond16BitsFailsInsteadOfBeingCut) {
    // Random bytes without zeros grow under the encoding: 312,480 bytes code to more than 65,535.
    Bytes input(312480);
    uint32_t state = 12345;
    for (uint8_t& byte : input) {
        state = state * 1103515245 + 12345;
        byte = static_cast<uint8_t>(1 + (state >> 16) % 255);
    }
    Bytes out(RunLengthEncodedBound(input.size()));
    EXPECT_EQ(RunLengthEncode(input.data(), input.size(), out.data(), out.size()), -1);
    EXPECT_EQ(RunLengthEncodeBitmap(nullptr, input.data(), out.data(), out.size(), 312, 1001), 0u);
    // A long input of one repeated byte codes short and passes.
    Bytes fits(65535 - 65535 / 9, 7);
    EXPECT_GT(RunLengthEncode(fits.data(), fits.size(), out.data(), out.size()), 0);
}

}  // namespace
}  // namespace tavl::gr
