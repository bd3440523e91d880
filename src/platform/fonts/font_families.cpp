// The machine's font families, the names that stand for them, and how a request finds its face.
#include "fonts/font_families.h"

#include <algorithm>
#include <iterator>

#include "platform/base/kernel32.h"
#include "platform/gdi/wingdi.h"
#include "platform/machine/machine_control.h"

namespace tavl::platform::fonts {
namespace {

constexpr UINT kJapaneseCodePage = 932;
constexpr DWORD kVistaMajor = 6;
constexpr DWORD kWindows10Major = 10;

using R = FaceRole;
constexpr FaceFamily kFamilies[] = {
    {u"Arial", u"", R::LatinRegular, R::LatinBold, R::LatinItalic, R::LatinBoldItalic, false, false,
     FamilyKind::Swiss, FamilyReach::Every},
    {u"Times New Roman", u"", R::SerifRegular, R::SerifBold, R::SerifItalic, R::SerifBoldItalic, false, false,
     FamilyKind::Roman, FamilyReach::Every},
    {u"Courier New", u"", R::LatinFixedPitch, R::FixedPitchBold, R::FixedPitchItalic, R::FixedPitchBoldItalic, false,
     true, FamilyKind::Modern, FamilyReach::Every},
    {u"MS Gothic", u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF", R::Japanese, R::Japanese, R::Japanese, R::Japanese,
     true, true, FamilyKind::Modern, FamilyReach::JapaneseOrBase},
    {u"MS PGothic", u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF", R::JapaneseProportional,
     R::JapaneseProportional, R::JapaneseProportional, R::JapaneseProportional, true, false, FamilyKind::Swiss,
     FamilyReach::JapaneseOrBase},
    {u"MS Mincho", u"\uFF2D\uFF33 \u660E\u671D", R::JapaneseMincho, R::JapaneseMincho, R::JapaneseMincho,
     R::JapaneseMincho, true, true, FamilyKind::Modern, FamilyReach::JapaneseOrVistaTo8},
    {u"MS PMincho", u"\uFF2D\uFF33 \uFF30\u660E\u671D", R::JapaneseProportionalMincho, R::JapaneseProportionalMincho,
     R::JapaneseProportionalMincho, R::JapaneseProportionalMincho, true, false, FamilyKind::Roman,
     FamilyReach::JapaneseOrVistaTo8},
};

// Names a Windows machine does not list that still stand for one of its families, as its font
// substitutes do: the printer font name "Courier", and the free faces' own names that documents and
// settings of earlier versions of this platform hold.
struct SubstituteRow {
    std::u16string_view name;
    std::u16string_view family;  // its English name
};
constexpr SubstituteRow kSubstitutes[] = {
    {u"Courier", u"Courier New"},       {u"Liberation Sans", u"Arial"},
    {u"Liberation Serif", u"Times New Roman"}, {u"Liberation Mono", u"Courier New"},
    {u"IPAGothic", u"MS Gothic"},       {u"IPAPGothic", u"MS PGothic"},
    {u"IPAMincho", u"MS Mincho"},       {u"IPAPMincho", u"MS PMincho"},
};

char16_t Folded(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool SameName(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char16_t x, char16_t y) { return Folded(x) == Folded(y); });
}

bool JapaneseMachine() { return GetACP() == kJapaneseCodePage; }

// A name in Japanese characters (from the CJK punctuation on).
bool IsJapaneseName(std::u16string_view name) {
    return std::any_of(name.begin(), name.end(), [](char16_t unit) { return unit >= 0x3000; });
}

const FaceFamily* FamilyByEnglishName(std::u16string_view name) {
    for (const FaceFamily& family : kFamilies) {
        if (family.englishName == name) return &family;
    }
    return nullptr;
}

// The family the name stands for on any machine: one of its names or a substitute.
const FaceFamily* NamedFamily(std::u16string_view name) {
    for (const FaceFamily& family : kFamilies) {
        if (!MatchedName(family, name).empty()) return &family;
    }
    for (const SubstituteRow& row : kSubstitutes) {
        if (SameName(name, row.name)) return FamilyByEnglishName(row.family);
    }
    return nullptr;
}

bool MachineHasJapanese() {
    return std::any_of(std::begin(kFamilies), std::end(kFamilies),
                       [](const FaceFamily& family) { return family.japanese && MachineHas(family); });
}

// How well the family meets the pitch and family asked: the pitch weighs more than the family.
int Closeness(const FaceFamily& family, uint8_t pitchAndFamily) {
    const uint8_t pitch = pitchAndFamily & 0x03, familyBits = pitchAndFamily & 0xF0;
    int score = 0;
    if ((pitch == FIXED_PITCH && family.fixedPitch) || (pitch == VARIABLE_PITCH && !family.fixedPitch)) score += 2;
    if (familyBits != FF_DONTCARE && familyBits == FamilyBitsOf(family.kind)) score += 1;
    return score;
}

// The font mapper's face for a name the machine does not have: among the machine's Japanese families
// when Japanese is wanted and it has any, else among its Latin ones, the closest to the pitch and
// family asked (the first on a tie).
const FaceFamily* MapperChoice(const FaceRequest& request, bool japanese) {
    if (japanese && !MachineHasJapanese()) japanese = false;
    const FaceFamily* best = &kFamilies[0];
    int bestScore = -1;
    for (const FaceFamily& candidate : kFamilies) {
        if (candidate.japanese != japanese || !MachineHas(candidate)) continue;
        const int score = Closeness(candidate, request.pitchAndFamily);
        if (score > bestScore) {
            best = &candidate;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace

std::span<const FaceFamily> Families() { return kFamilies; }

uint8_t FamilyBitsOf(FamilyKind kind) {
    switch (kind) {
        case FamilyKind::Swiss: return FF_SWISS;
        case FamilyKind::Roman: return FF_ROMAN;
        case FamilyKind::Modern: return FF_MODERN;
    }
    return FF_DONTCARE;
}

bool SameFaceName(std::u16string_view a, std::u16string_view b) { return SameName(a, b); }

bool MachineHas(const FaceFamily& family) {
    if (family.reach == FamilyReach::Every || JapaneseMachine()) return true;
    const DWORD major = machine::GetOsVersion().major;
    if (family.reach == FamilyReach::JapaneseOrBase) return major >= kVistaMajor;
    return major >= kVistaMajor && major < kWindows10Major;
}

std::u16string_view MachineName(const FaceFamily& family) {
    return JapaneseMachine() && !family.japaneseName.empty() ? family.japaneseName : family.englishName;
}

std::u16string_view MatchedName(const FaceFamily& family, std::u16string_view name) {
    if (SameName(name, family.englishName)) return family.englishName;
    if (!family.japaneseName.empty() && SameName(name, family.japaneseName)) return family.japaneseName;
    return {};
}

const FaceFamily* FindMachineFamily(std::u16string_view name) {
    for (const FaceFamily& family : kFamilies) {
        if (!MatchedName(family, name).empty() && MachineHas(family)) return &family;
    }
    return nullptr;
}

ResolvedFace ResolveFace(const FaceRequest& request) {
    const bool shiftJis = request.charSet == SHIFTJIS_CHARSET;
    const FaceFamily* family = NamedFamily(request.name);
    // A Latin family does not hold the Shift-JIS character set: the mapper takes a Japanese face for
    // it where the machine has one, as the character set weighs more than the name.
    if (family && (!MachineHas(*family) || (shiftJis && !family->japanese && MachineHasJapanese()))) {
        family = MapperChoice(request, shiftJis || family->japanese || IsJapaneseName(request.name));
    } else if (!family) {
        // The default character set is the machine's own: a Japanese machine maps an unknown name to
        // a Japanese face.
        const bool machineSet = request.charSet == DEFAULT_CHARSET && JapaneseMachine();
        family = MapperChoice(request, shiftJis || machineSet || IsJapaneseName(request.name));
    }
    ResolvedFace face;
    face.family = family;
    face.boldDesign = request.bold && family->bold != family->regular;
    face.italicDesign = request.italic && family->italic != family->regular;
    if (face.italicDesign) face.role = request.bold ? family->boldItalic : family->italic;
    else face.role = face.boldDesign ? family->bold : family->regular;
    return face;
}

}  // namespace tavl::platform::fonts
