// Writes the renderer's font resources and the script that carries them: the four resident faces'
// descriptors (type 258, ids 1-4) and three glyph sets (type 260, ids 1-3). The double-byte
// Japanese set is derived from the Shift-JIS code table (through iconv), the single-byte sets from
// their byte ranges; a glyph handle is the printer's character code.
#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/winddi_text.h"

namespace {

using Bytes = std::vector<uint8_t>;

template <typename T>
void Put(Bytes& bytes, size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

void Append(Bytes& bytes, const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + n);
}

std::u16string Utf16(const std::string& utf8) {
    std::u16string out;
    for (size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : lead & 0x0F;
        for (size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
        out.push_back(static_cast<char16_t>(c));
        at += length;
    }
    return out;
}

struct Face {
    const char* name;         // UTF-8
    uint8_t pitchAndFamily;
    const char* symbolSet;
    const char* texts[4];     // the printer texts behind the symbol set
};

constexpr Face kFaces[] = {
    {"明朝", 0x11, "ROMA;J83;KATA", {" @CHUMINCYO", " ,4@I55 CHUMINCYO", " none", " none"}},
    {"@明朝", 0x11, "ROMA;J83V;KATA", {" @CHUMINCYO", " ,4@I55 CHUMINCYO", " none", " none"}},
    {"ｺﾞｼｯｸ", 0x21, "ROMA;J83;KATA", {" @GOTHIC", " ,4@I55 GOTHIC", " none", " none"}},
    {"@ｺﾞｼｯｸ", 0x21, "ROMA;J83V;KATA", {" @GOTHIC", " ,4@I55 GOTHIC", " none", " none"}},
};

Bytes Descriptor(const Face& face) {
    constexpr size_t kIfiAt = 592;
    Bytes bytes(kIfiAt + sizeof(IFIMETRICS), 0);
    const std::u16string name = Utf16(face.name);
    const std::u16string style = u"Medium";
    IFIMETRICS ifi{};
    const size_t nameAt = sizeof(IFIMETRICS);
    const size_t styleAt = nameAt + 2 * (name.size() + 1);
    ifi.dpwszFamilyName = ifi.dpwszFaceName = ifi.dpwszUniqueName = static_cast<PTRDIFF>(nameAt);
    ifi.dpwszStyleName = static_cast<PTRDIFF>(styleAt);
    ifi.jWinCharSet = 128;
    ifi.jWinPitchAndFamily = face.pitchAndFamily;
    ifi.usWinWeight = 400;
    ifi.flInfo = 0x18482038;
    ifi.fsSelection = 0;
    ifi.fsType = 2;
    ifi.fwdUnitsPerEm = 1000;
    ifi.fwdLowestPPEm = 1;
    ifi.fwdWinAscender = 900;
    ifi.fwdWinDescender = 100;
    ifi.fwdMacAscender = 900;
    ifi.fwdMacDescender = -100;
    ifi.fwdTypoAscender = 900;
    ifi.fwdTypoDescender = -100;
    ifi.fwdAveCharWidth = 500;
    ifi.fwdMaxCharInc = 1000;
    ifi.fwdUnderscoreSize = 46;
    ifi.fwdUnderscorePosition = -93;
    ifi.fwdStrikeoutSize = 46;
    ifi.fwdStrikeoutPosition = 450;
    ifi.chFirstChar = 32;
    ifi.chLastChar = 255;
    ifi.chDefaultChar = 165;
    ifi.chBreakChar = 32;
    ifi.wcFirstChar = 0x20;
    ifi.wcLastChar = 0xFFFD;
    ifi.wcDefaultChar = 0x30FB;
    ifi.wcBreakChar = 0x20;
    ifi.ptlBaseline = {1, 0};
    ifi.ptlAspect = {1, 1};
    ifi.ptlCaret = {0, 1};
    ifi.rclFontBox = {0, 900, 500, -100};
    Append(bytes, name.c_str(), 2 * (name.size() + 1));
    Append(bytes, style.c_str(), 2 * (style.size() + 1));
    ifi.cjThis = static_cast<ULONG>(bytes.size() - kIfiAt);
    std::memcpy(bytes.data() + kIfiAt, &ifi, sizeof ifi);
    // The symbol-set text at 572, the four printer texts at 576-588.
    Put<uint32_t>(bytes, 572, static_cast<uint32_t>(bytes.size()));
    Append(bytes, face.symbolSet, std::strlen(face.symbolSet) + 1);
    for (size_t i = 0; i < 4; ++i) {
        Put<uint32_t>(bytes, 576 + 4 * i, static_cast<uint32_t>(bytes.size()));
        Append(bytes, face.texts[i], std::strlen(face.texts[i]) + 1);
    }
    while (bytes.size() % 4) bytes.push_back(0);
    Put<uint32_t>(bytes, 0, static_cast<uint32_t>(bytes.size()));
    Put<uint32_t>(bytes, 4, kIfiAt);
    return bytes;
}

// A stored glyph set from character → handle: runs of consecutive characters (at most 65,535
// each), run pointers stored as 0, then the handle arrays.
Bytes GlyphSet(const std::map<char16_t, uint32_t>& glyphs) {
    std::vector<std::pair<char16_t, uint16_t>> runs;
    for (auto [character, handle] : glyphs) {
        if (!runs.empty() && runs.back().first + runs.back().second == character && runs.back().second < 0xFFFF) {
            ++runs.back().second;
        } else {
            runs.push_back({character, 1});
        }
    }
    Bytes bytes(16 + 8 * runs.size(), 0);
    Put<uint32_t>(bytes, 0, static_cast<uint32_t>(bytes.size()));
    Put<uint32_t>(bytes, 8, static_cast<uint32_t>(glyphs.size()));
    Put<uint32_t>(bytes, 12, static_cast<uint32_t>(runs.size()));
    for (size_t i = 0; i < runs.size(); ++i) {
        Put<uint16_t>(bytes, 16 + 8 * i, runs[i].first);
        Put<uint16_t>(bytes, 16 + 8 * i + 2, runs[i].second);
    }
    for (auto [character, handle] : glyphs) Append(bytes, &handle, sizeof handle);
    return bytes;
}

// The Unicode character of a Shift-JIS code (one or two bytes); 0 when it has none.
char16_t Decode(iconv_t table, uint32_t code) {
    char in[2];
    size_t inLength = 0;
    if (code > 0xFF) in[inLength++] = static_cast<char>(code >> 8);
    in[inLength++] = static_cast<char>(code & 0xFF);
    char16_t out[4] = {};
    char* inAt = in;
    char* outAt = reinterpret_cast<char*>(out);
    size_t outLength = sizeof out;
    iconv(table, nullptr, nullptr, nullptr, nullptr);
    if (iconv(table, &inAt, &inLength, &outAt, &outLength) == static_cast<size_t>(-1)) return 0;
    return sizeof out - outLength == 2 ? out[0] : 0;
}

bool Write(const std::string& path, const Bytes& bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s output-folder\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    iconv_t table = iconv_open("UTF-16LE", "CP932");
    if (table == reinterpret_cast<iconv_t>(-1)) {
        std::fprintf(stderr, "no Shift-JIS code table (iconv CP932)\n");
        return 1;
    }
    std::map<char16_t, uint32_t> singleByte;
    for (uint32_t code = 0x20; code <= 0xDF; ++code) {
        if (code >= 0x7F && code < 0xA1) continue;
        if (char16_t c = Decode(table, code)) singleByte.emplace(c, code);
    }
    std::map<char16_t, uint32_t> doubleByte = singleByte;
    for (uint32_t lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead > 0x9F && lead < 0xE0) continue;
        for (uint32_t trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            if (char16_t c = Decode(table, lead << 8 | trail)) doubleByte.emplace(c, lead << 8 | trail);
        }
    }
    iconv_close(table);
    std::map<char16_t, uint32_t> latin;
    for (uint32_t code = 0x20; code <= 0xFF; ++code) latin.emplace(static_cast<char16_t>(code), code);

    std::string script = "// Generated by font_resource_generator at build time; do not edit.\nLANGUAGE 9, 1\n";
    for (size_t i = 0; i < 4; ++i) {
        const std::string file = "descriptor" + std::to_string(i + 1) + ".bin";
        if (!Write(folder + "/" + file, Descriptor(kFaces[i]))) return 1;
        script += std::to_string(i + 1) + " 258 \"" + file + "\"\n";
    }
    const std::pair<int, const std::map<char16_t, uint32_t>*> sets[] = {{1, &latin}, {2, &doubleByte}, {3, &singleByte}};
    for (auto [id, glyphs] : sets) {
        const std::string file = "glyphset" + std::to_string(id) + ".bin";
        if (!Write(folder + "/" + file, GlyphSet(*glyphs))) return 1;
        script += std::to_string(id) + " 260 \"" + file + "\"\n";
    }
    std::FILE* out = std::fopen((folder + "/renderer_fonts.rc").c_str(), "w");
    if (!out) return 1;
    std::fputs(script.c_str(), out);
    return std::fclose(out) == 0 ? 0 : 1;
}
