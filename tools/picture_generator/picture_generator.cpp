// Draws the pictures of the common-bitmap resource DLL from the picture list and writes them into a
// folder, with the resource script lines that name them:
//   picture_<id>.bmp and common_pictures.rc (the DLL's bitmaps),
//   sheet_icon.ico and sheet_icon.rc (icon 64082 of the language resource DLLs).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/model_tables/picture_list.inc"
#include "picture_files.h"
#include "picture_recipes.h"
#include "tool_command_line.h"

namespace tavl::pictures {
namespace {

// The icon id of the property sheets' header.
constexpr int kSheetIconId = 64082;
constexpr int kSheetIconPixels = 32;

struct PictureRow {
    int id;
    int width;
    int height;
    Recipe recipe;
    RecipeArgs args;
};

#define TAVL_PICTURE_ROW(id, name, width, height, x, y, flags, mode, colour, recipe, a, b, c, d) \
    {id, width, height, &recipe, {a, b, c, d}},
constexpr PictureRow kPictures[] = {TAVL_PICTURE_LIST(TAVL_PICTURE_ROW)};
#undef TAVL_PICTURE_ROW

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool WriteText(const std::filesystem::path& path, const std::string& text) {
    return WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// A resource script line naming a file by its absolute path, so that the resource compiler finds
// it from any folder.
std::string ScriptLine(int id, const char* type, const std::filesystem::path& file) {
    return std::to_string(id) + " " + type + " \"" + std::filesystem::absolute(file).generic_string() + "\"\n";
}

int Generate(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::string bitmaps = "// The common-bitmap DLL's pictures, written by the picture generator.\n";
    for (const PictureRow& row : kPictures) {
        Canvas canvas(row.width, row.height);
        row.recipe(canvas, row.args);
        const std::filesystem::path file = folder / ("picture_" + std::to_string(row.id) + ".bmp");
        if (!WriteFile(file, EncodeBitmapFile(canvas))) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            return 1;
        }
        bitmaps += ScriptLine(row.id, "BITMAP", file);
    }
    Canvas icon(kSheetIconPixels, kSheetIconPixels);
    PrinterSymbol(icon, {0, 0, 0, 0});
    const std::filesystem::path iconFile = folder / "sheet_icon.ico";
    const std::string iconScript =
        "// The property sheets' icon, written by the picture generator.\n" + ScriptLine(kSheetIconId, "ICON", iconFile);
    if (!WriteFile(iconFile, EncodeIconFile(icon)) || !WriteText(folder / "sheet_icon.rc", iconScript) ||
        !WriteText(folder / "common_pictures.rc", bitmaps)) {
        std::fprintf(stderr, "cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace tavl::pictures

namespace {

const tavl::tools::ToolDescription kTool = {
    "tavl-picture-generator", "OUTPUT_FOLDER",
    "A build step: draws the pictures of the common-bitmap resource DLL from the picture list and the\n"
    "property sheets' icon, and writes them with the resource script lines that name them into\n"
    "OUTPUT_FOLDER (made when missing): picture_<id>.bmp and common_pictures.rc, sheet_icon.ico and\n"
    "sheet_icon.rc. The build runs it; there is no need to run it by hand.\n"
    "\n"
    "Exits 0 when every file was written, 1 when one cannot be, 2 on a wrong command line.\n"};

}  // namespace

int main(int argc, char** argv) {
    std::string folder;
    if (const auto exitCode = tavl::tools::ReadToolCommandLine(argc, argv, kTool, folder)) return *exitCode;
    return tavl::pictures::Generate(folder);
}
