// Where the font files of the platform's faces lie: each face a Windows machine has, drawn with the
// metric-compatible free face Debian's font packages install, looked for among the paths they use.
#pragma once

#include <string>

namespace tavl::platform::fonts {

// One face file each. The dialog text uses LatinRegular and LatinBold, with Japanese for every
// character they lack. Each Latin family is kStylesPerLatinFamily roles in a row: regular, bold,
// italic, bold italic.
enum class FaceRole {
    LatinRegular,  // Arial (fonts-liberation2: Liberation Sans)
    LatinBold,
    LatinItalic,
    LatinBoldItalic,
    SerifRegular,  // Times New Roman (Liberation Serif)
    SerifBold,
    SerifItalic,
    SerifBoldItalic,
    LatinFixedPitch,  // Courier New (Liberation Mono)
    FixedPitchBold,
    FixedPitchItalic,
    FixedPitchBoldItalic,
    Japanese,              // MS Gothic (fonts-ipafont-gothic: IPAGothic)
    JapaneseProportional,  // MS PGothic (IPAPGothic)
    JapaneseMincho,        // MS Mincho (fonts-ipafont-mincho: IPAMincho)
    JapaneseProportionalMincho,  // MS PMincho (IPAPMincho)
};
constexpr int kFaceRoleCount = static_cast<int>(FaceRole::JapaneseProportionalMincho) + 1;
constexpr int kStylesPerLatinFamily = 4;

// The first existing file of the role's candidates; empty when none is installed.
std::string FindFaceFile(FaceRole role);

}  // namespace tavl::platform::fonts
