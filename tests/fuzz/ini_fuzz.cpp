// Fuzz target: arbitrary bytes as INI text held in memory (a settings file as it was read), with
// names taken from the input. The section search of the rewrite, the buffer's section search and
// key reads from a remembered position must stop within the text and never loop without advancing
// (libFuzzer's time-out catches a hang, AddressSanitizer any read past the end). The bound on writes
// reads the same bytes for their encoding and line ends.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/ini/ini_buffer.h"
#include "common/ini/ini_section_text.h"
#include "common/ini/ini_text.h"
#include "common/ini/ini_write_bound.h"

namespace {

constexpr size_t kMaxNameBytes = 16;
constexpr size_t kOutChars = 32;
constexpr size_t kOutputBytes = 256;

// A name from the input: as ANSI bytes, and one UTF-16 unit per byte for the wide calls.
struct FuzzName {
    std::string ansi;
    std::u16string wide;
};

FuzzName TakeName(const uint8_t*& data, size_t& size) {
    FuzzName name;
    if (size == 0) return name;
    const size_t length = std::min<size_t>(data[0] % (kMaxNameBytes + 1), size - 1);
    for (size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<char>(data[1 + i]);
        if (byte == '\0') break;
        name.ansi.push_back(byte);
        name.wide.push_back(static_cast<char16_t>(data[1 + i]));
    }
    data += 1 + length;
    size -= 1 + length;
    return name;
}

void Check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

// libFuzzer refuses a corpus folder that does not exist; a fresh run names a new one, so the folders
// given on the command line are made before libFuzzer reads them.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i) {
        const char* argument = (*argv)[i];
        if (argument[0] == '-') continue;
        std::error_code error;
        if (!std::filesystem::exists(argument, error)) std::filesystem::create_directories(argument, error);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzName section = TakeName(data, size);
    const FuzzName key = TakeName(data, size);

    // The rewrite's search over exactly the bytes of the file.
    const char* text = reinterpret_cast<const char*>(data);
    size_t sectionLength = 0;
    if (const char* found = tavl::FindIniSectionText(section.ansi.c_str(), text, size, &sectionLength)) {
        Check(found >= text && sectionLength <= size - static_cast<size_t>(found - text));
    }
    for (const char* line = text; line < text + size;) {
        const char* next = tavl::NextIniLine(line, text + size);
        Check(next > line && next <= text + size);
        line = next;
    }

    // The read side over the same bytes as a loaded buffer: the file's bytes and one zero byte.
    std::vector<char> buffer(data, data + size);
    buffer.push_back('\0');
    const char* sectionText = tavl::FindIniBufferSection(section.wide.c_str(), buffer.data());
    if (sectionText) Check(sectionText >= buffer.data() && sectionText <= buffer.data() + size);
    uint32_t position = 0;
    char16_t out[kOutChars];
    for (int read = 0; read < 3; ++read) {
        const uint16_t length =
            tavl::ReadIniBufferString(key.wide.c_str(), u"default", out, kOutChars, sectionText, &position);
        Check(length < kOutChars && out[length] == 0);
        if (sectionText) Check(position <= size - static_cast<size_t>(sectionText - buffer.data()));
    }
    tavl::ReadIniBufferInt(key.wide.c_str(), 7, sectionText, &position);

    // Appends never write past the output block.
    std::vector<char> output(kOutputBytes, '\0');
    uint32_t written = 0;
    tavl::AppendIniBufferSection(&written, section.wide.c_str(), output.data(), output.size());
    tavl::AppendIniBufferKey(&written, key.wide.c_str(), section.wide.c_str(), output.data(), output.size());
    Check(written < output.size());

    // What a rewrite adds to the file's line ends: at most one character a character, and two for
    // the last line.
    const tavl::IniFileText fileText = tavl::ReadIniFileText(std::string_view(text, size));
    Check(fileText.lineEndGrowth <= 2 * size + 4);
    return 0;
}
