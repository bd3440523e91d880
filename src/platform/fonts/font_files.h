// Where the font files of the platform's faces lie: the Latin dialog face, a fixed-pitch Latin face
// and the Japanese face, each looked for among the paths Debian's font packages install it under.
#pragma once

#include <string>

namespace tavl::platform::fonts {

enum class FaceRole {
    LatinRegular,  // "MS Shell Dlg" and the other Latin dialog faces (fonts-liberation2)
    LatinBold,
    LatinFixedPitch,  // "Courier New" and the other fixed-pitch Latin faces (fonts-liberation2)
    Japanese,      // characters the Latin face lacks, Japanese above all (fonts-ipafont-gothic)
};

// The first existing file of the role's candidates; empty when none is installed.
std::string FindFaceFile(FaceRole role);

}  // namespace tavl::platform::fonts
