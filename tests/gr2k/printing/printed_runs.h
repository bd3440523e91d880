// The strings a vector job prints, read back from its command records: each with the face its last
// font selection named, where it starts, its characters and the advance from each to the next.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "job_stream_reader.h"
#include "platform/base/kernel32.h"

namespace tavl::gr::test {

// A string the job prints, in the face its last font selection named.
struct PrintedRun {
    std::string face;           // the selection's name, as the job carries it (Shift-JIS)
    int originX = 0;            // where its first character starts on the page
    int originY = 0;            // its cell's top: the baseline less its font's ascender
    std::vector<int> advances;  // from each character to the next
    std::u16string codes;
};

class RunCollector : public decoder::JobStreamVisitor {
public:
    std::vector<PrintedRun> runs;

private:
    static constexpr uint8_t kOpFontSelection = 0x50;
    static constexpr uint8_t kOpGlyphString = 0x52;
    static constexpr uint8_t kPerCharacterAdvances = 0x80;

    static uint16_t U16(std::string_view r, size_t at) {
        return static_cast<uint16_t>(static_cast<uint8_t>(r[at]) | static_cast<uint8_t>(r[at + 1]) << 8);
    }
    void OnRecordStart(uint64_t, std::string_view head, uint64_t) override {
        if (head.empty()) return;
        const auto opcode = static_cast<uint8_t>(head[0]);
        if (opcode == kOpFontSelection && head.size() > 24) {
            face_ = std::string(head.substr(24, head.find('\0', 24) - 24));
        } else if (opcode == kOpGlyphString && head.size() >= 36) {
            PrintedRun run{face_, static_cast<int>(U16(head, 24) | U16(head, 26) << 16),
                           static_cast<int>(U16(head, 28) | U16(head, 30) << 16), {}, {}};
            const size_t count = U16(head, 32);
            const size_t steps = static_cast<uint8_t>(head[2]) & kPerCharacterAdvances ? count : 1;
            if (36 + 2 * (steps + count) > head.size()) return;
            for (size_t i = 0; i < count; ++i) {
                run.advances.push_back(static_cast<int16_t>(U16(head, 36 + 2 * (steps == 1 ? 0 : i))));
                run.codes.push_back(static_cast<char16_t>(U16(head, 36 + 2 * (steps + i))));
            }
            runs.push_back(std::move(run));
        }
    }
    std::string face_;
};

// The name as the job carries it: Shift-JIS, whatever the machine's code page.
inline std::string ShiftJis(const char16_t* name) {
    char bytes[64] = {};
    const int length = WideCharToMultiByte(932, 0, name, -1, bytes, sizeof bytes, nullptr, nullptr);
    return length > 0 ? std::string(bytes) : std::string();
}

inline std::string Narrow(std::u16string_view text) {
    std::string out;
    for (char16_t unit : text) out += unit < 0x80 ? static_cast<char>(unit) : '?';
    return out;
}

}  // namespace tavl::gr::test
