// The font files of each face role, in the order they are tried.
#include "fonts/font_files.h"

#include <sys/stat.h>

namespace tavl::platform::fonts {
namespace {

struct FaceFileRow {
    FaceRole role;
    const char* path;
};

// fonts-liberation2's folder first, then the older fonts-liberation's.
constexpr FaceFileRow kFaceFiles[] = {
    {FaceRole::LatinRegular, "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"},
    {FaceRole::LatinRegular, "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"},
    {FaceRole::LatinBold, "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"},
    {FaceRole::LatinBold, "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"},
    {FaceRole::LatinItalic, "/usr/share/fonts/truetype/liberation2/LiberationSans-Italic.ttf"},
    {FaceRole::LatinItalic, "/usr/share/fonts/truetype/liberation/LiberationSans-Italic.ttf"},
    {FaceRole::LatinBoldItalic, "/usr/share/fonts/truetype/liberation2/LiberationSans-BoldItalic.ttf"},
    {FaceRole::LatinBoldItalic, "/usr/share/fonts/truetype/liberation/LiberationSans-BoldItalic.ttf"},
    {FaceRole::SerifRegular, "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf"},
    {FaceRole::SerifRegular, "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf"},
    {FaceRole::SerifBold, "/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf"},
    {FaceRole::SerifBold, "/usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf"},
    {FaceRole::SerifItalic, "/usr/share/fonts/truetype/liberation2/LiberationSerif-Italic.ttf"},
    {FaceRole::SerifItalic, "/usr/share/fonts/truetype/liberation/LiberationSerif-Italic.ttf"},
    {FaceRole::SerifBoldItalic, "/usr/share/fonts/truetype/liberation2/LiberationSerif-BoldItalic.ttf"},
    {FaceRole::SerifBoldItalic, "/usr/share/fonts/truetype/liberation/LiberationSerif-BoldItalic.ttf"},
    {FaceRole::LatinFixedPitch, "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf"},
    {FaceRole::LatinFixedPitch, "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf"},
    {FaceRole::FixedPitchBold, "/usr/share/fonts/truetype/liberation2/LiberationMono-Bold.ttf"},
    {FaceRole::FixedPitchBold, "/usr/share/fonts/truetype/liberation/LiberationMono-Bold.ttf"},
    {FaceRole::FixedPitchItalic, "/usr/share/fonts/truetype/liberation2/LiberationMono-Italic.ttf"},
    {FaceRole::FixedPitchItalic, "/usr/share/fonts/truetype/liberation/LiberationMono-Italic.ttf"},
    {FaceRole::FixedPitchBoldItalic, "/usr/share/fonts/truetype/liberation2/LiberationMono-BoldItalic.ttf"},
    {FaceRole::FixedPitchBoldItalic, "/usr/share/fonts/truetype/liberation/LiberationMono-BoldItalic.ttf"},
    {FaceRole::Japanese, "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"},
    {FaceRole::Japanese, "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf"},
    {FaceRole::JapaneseProportional, "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"},
    {FaceRole::JapaneseMincho, "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf"},
    {FaceRole::JapaneseMincho, "/usr/share/fonts/truetype/fonts-japanese-mincho.ttf"},
    {FaceRole::JapaneseProportionalMincho, "/usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf"},
};

bool IsFile(const char* path) {
    struct stat status {};
    return stat(path, &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

std::string FindFaceFile(FaceRole role) {
    for (const FaceFileRow& row : kFaceFiles) {
        if (row.role == role && IsFile(row.path)) return row.path;
    }
    return {};
}

}  // namespace tavl::platform::fonts
