// The font files of each face role, in the order they are tried.
#include "fonts/font_files.h"

#include <sys/stat.h>

namespace tavl::platform::fonts {
namespace {

struct FaceFileRow {
    FaceRole role;
    const char* path;
};

constexpr FaceFileRow kFaceFiles[] = {
    {FaceRole::LatinRegular, "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"},
    {FaceRole::LatinRegular, "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"},
    {FaceRole::LatinBold, "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"},
    {FaceRole::LatinBold, "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"},
    {FaceRole::LatinFixedPitch, "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf"},
    {FaceRole::LatinFixedPitch, "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf"},
    {FaceRole::Japanese, "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"},
    {FaceRole::Japanese, "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf"},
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
