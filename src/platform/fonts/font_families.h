// The font families a Windows machine of the emulated kind has: their names (the Japanese faces'
// in Japanese on a Japanese machine), which of them this machine has by its language and Windows
// version, and the face a font request is drawn in.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "fonts/font_files.h"

namespace tavl::platform::fonts {

enum class FamilyKind : uint8_t { Swiss, Roman, Modern };

// Which machines have the family.
enum class FamilyReach : uint8_t {
    Every,             // every Windows machine
    JapaneseOrBase,    // Japanese machines, and every machine of Windows 6.0 on
    JapaneseOrVistaTo8,  // Japanese machines, and the others of Windows 6.x (a supplemental font later)
};

struct FaceFamily {
    std::u16string_view englishName;
    std::u16string_view japaneseName;  // the name a Japanese machine gives it; empty: the English one
    FaceRole regular, bold, italic, boldItalic;  // a family without a style's design repeats regular
    bool japanese;                              // Shift-JIS character set; has a vertical "@" form
    bool fixedPitch;
    FamilyKind kind;
    FamilyReach reach;
};

std::span<const FaceFamily> Families();
// Whether this machine has the family (its answers: the ANSI code page and the Windows version).
bool MachineHas(const FaceFamily& family);
// The family's name on this machine: its Japanese name on a Japanese machine.
std::u16string_view MachineName(const FaceFamily& family);
// The family's name (English or Japanese) that equals the name without case; empty for none.
std::u16string_view MatchedName(const FaceFamily& family, std::u16string_view name);
// The family this machine has under either of its names (without case); null for none.
const FaceFamily* FindMachineFamily(std::u16string_view name);
// Whether two face names are the same, without case (of the Latin letters, as GDI compares them).
bool SameFaceName(std::u16string_view a, std::u16string_view b);
// The family's FF_ bits of a LOGFONT's lfPitchAndFamily.
uint8_t FamilyBitsOf(FamilyKind kind);

// What a font request asks of the font mapper: a face name and the LOGFONT's character set, pitch
// and family (wingdi.h's values).
struct FaceRequest {
    std::u16string_view name;
    bool bold = false;
    bool italic = false;
    uint8_t charSet = 1;         // DEFAULT_CHARSET
    uint8_t pitchAndFamily = 0;  // DEFAULT_PITCH | FF_DONTCARE
};

// The face a font request is realised in: the named family (or the family a substitute name stands
// for) when the machine has it and it holds the character set asked; else the font mapper's choice
// among the machine's families of the character set (Japanese ones for SHIFTJIS_CHARSET, a name in
// Japanese characters, a Japanese family's name, or an unknown name asked in the default character
// set of a Japanese machine, when the machine has any; Latin ones otherwise):
// the one closest to the pitch and family asked, the first of the table on a tie (Arial; MS Gothic).
// Bold and italic take the family's designs of them where it has them (a bold italic its bold italic
// design), as Windows takes a face's bold and italic font files; an italic without a design is the
// engine's slant.
struct ResolvedFace {
    const FaceFamily* family = nullptr;
    FaceRole role = FaceRole::LatinRegular;
    bool boldDesign = false;    // the role is a bold design
    bool italicDesign = false;  // the role is an italic design
};
ResolvedFace ResolveFace(const FaceRequest& request);

}  // namespace tavl::platform::fonts
