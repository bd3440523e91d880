// The faces the printer knows by name, their kinds, and the free face drawn for each kind.
#include "printer_faces.h"

#include <cctype>
#include <iterator>

namespace tavl::view {
namespace {

struct NamedFace {
    std::string_view name;  // as the job names it: ASCII, or Shift-JIS bytes
    FaceKind kind;
};

// The printer's resident faces (its Latin faces, which the substitution table names, and its
// Japanese Mincho and Gothic), the machine's faces and the free faces' own names.
constexpr NamedFace kNamedFaces[] = {
    {"Univers", FaceKind::Sans},
    {"CG Times", FaceKind::Serif},
    {"Courier", FaceKind::FixedPitch},
    {"Letter Gothic", FaceKind::FixedPitch},
    {"\x96\xBE\x92\xA9", FaceKind::Mincho},           // 明朝
    {"\xBA\xDE\xBC\xAF\xB8", FaceKind::Gothic},       // ｺﾞｼｯｸ
    {"Arial", FaceKind::Sans},
    {"Times New Roman", FaceKind::Serif},
    {"Courier New", FaceKind::FixedPitch},
    {"MS Gothic", FaceKind::Gothic},
    {"\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E", FaceKind::Gothic},  // ＭＳ ゴシック
    {"MS PGothic", FaceKind::ProportionalGothic},
    {"\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E", FaceKind::ProportionalGothic},  // ＭＳ Ｐゴシック
    {"MS Mincho", FaceKind::Mincho},
    {"\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9", FaceKind::Mincho},  // ＭＳ 明朝
    {"MS PMincho", FaceKind::ProportionalMincho},
    {"\x82\x6C\x82\x72\x20\x82\x6F\x96\xBE\x92\xA9", FaceKind::ProportionalMincho},  // ＭＳ Ｐ明朝
    {"Liberation Sans", FaceKind::Sans},
    {"Liberation Serif", FaceKind::Serif},
    {"Liberation Mono", FaceKind::FixedPitch},
    {"IPAGothic", FaceKind::Gothic},
    {"IPAPGothic", FaceKind::ProportionalGothic},
    {"IPAMincho", FaceKind::Mincho},
    {"IPAPMincho", FaceKind::ProportionalMincho},
};

// Per kind: the free face drawn for it, whether it has an italic design, and the kind drawing the
// characters it lacks.
struct KindRow {
    FaceKind kind;
    const char* freeFace;
    bool italicDesign;
    FaceKind lacking;
};
constexpr KindRow kKinds[] = {
    {FaceKind::Sans, "Liberation Sans", true, FaceKind::Gothic},
    {FaceKind::Serif, "Liberation Serif", true, FaceKind::Mincho},
    {FaceKind::FixedPitch, "Liberation Mono", true, FaceKind::Gothic},
    {FaceKind::Gothic, "IPAGothic", false, FaceKind::Sans},
    {FaceKind::ProportionalGothic, "IPAPGothic", false, FaceKind::Sans},
    {FaceKind::Mincho, "IPAMincho", false, FaceKind::Serif},
    {FaceKind::ProportionalMincho, "IPAPMincho", false, FaceKind::Serif},
};
// A kind's row is found at its number.
constexpr bool RowsInKindOrder() {
    for (size_t i = 0; i < std::size(kKinds); ++i) {
        if (static_cast<size_t>(kKinds[i].kind) != i) return false;
    }
    return std::size(kKinds) == static_cast<size_t>(FaceKind::ProportionalMincho) + 1;
}
static_assert(RowsInKindOrder());

constexpr uint8_t kShiftJisCharSet = 128;
constexpr uint8_t kPitchBits = 0x03, kFixedPitchBits = 0x01;
constexpr uint8_t kFamilyMask = 0xF0, kRomanFamily = 0x10, kModernFamily = 0x30;

// Names compared as the printer compares them: ASCII letters in either case.
bool SameFaceName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

const KindRow& RowOf(FaceKind kind) { return kKinds[static_cast<size_t>(kind)]; }

}  // namespace

void FontSubstitutions::Read(std::string_view value) {
    pairs_.clear();
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    while (!value.empty() && pairs_.size() < kMaxPairs) {
        const size_t end = value.find('/');
        const std::string_view pair = value.substr(0, end);
        const size_t plus = pair.find('+');
        if (plus != std::string_view::npos && plus > 0 && plus + 1 < pair.size()) {
            pairs_.emplace_back(pair.substr(0, plus), pair.substr(plus + 1));
        }
        if (end == std::string_view::npos) break;
        value.remove_prefix(end + 1);
    }
}

std::string_view FontSubstitutions::PrinterFace(std::string_view face) const {
    for (const auto& [machineFace, printerFace] : pairs_) {
        if (SameFaceName(machineFace, face)) return printerFace;
    }
    return face;
}

FaceKind KindOfFace(std::string_view face, uint8_t charSet, uint8_t pitchAndFamily) {
    for (const NamedFace& named : kNamedFaces) {
        if (SameFaceName(named.name, face)) return named.kind;
    }
    const bool fixed = (pitchAndFamily & kPitchBits) == kFixedPitchBits;
    const uint8_t family = pitchAndFamily & kFamilyMask;
    if (charSet == kShiftJisCharSet) {
        if (family == kRomanFamily) return fixed ? FaceKind::Mincho : FaceKind::ProportionalMincho;
        return fixed ? FaceKind::Gothic : FaceKind::ProportionalGothic;
    }
    if (fixed || family == kModernFamily) return FaceKind::FixedPitch;
    return family == kRomanFamily ? FaceKind::Serif : FaceKind::Sans;
}

const char* FreeFaceOf(FaceKind kind) { return RowOf(kind).freeFace; }

bool FreeFaceHasItalic(FaceKind kind) { return RowOf(kind).italicDesign; }

FaceKind LackingCharactersKind(FaceKind kind) { return RowOf(kind).lacking; }

}  // namespace tavl::view
