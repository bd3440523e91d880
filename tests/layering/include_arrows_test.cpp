// The floors' include arrows point down only: the bitmap reader includes nothing of ours, the platform
// layer nothing of the driver code, the common code nothing of the driver libraries, and the user
// interface and application libraries nothing of the renderer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace tavl::test {
namespace {

struct FloorRule {
    const char* folder;                     // under src/
    std::vector<std::string> forbiddenTops;  // include paths that start with these climb
};

// The quoted includes of a source file that start with one of the forbidden tops, as
// "file:line: include".
std::vector<std::string> ClimbingIncludes(const std::filesystem::path& file, const std::vector<std::string>& forbidden) {
    std::vector<std::string> found;
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, 10, "#include \"") != 0) continue;
        const std::string included = line.substr(start + 10);
        for (const std::string& top : forbidden) {
            if (included.starts_with(top)) found.push_back(file.string() + ":" + std::to_string(number) + ": " + line);
        }
    }
    return found;
}

TEST(IncludeArrows, NoFloorIncludesOneAboveIt) {
    const FloorRule rules[] = {
        {"picture", {"platform/", "common/", "ui2k/", "gr2k/", "exclude/", "code32/"}},
        {"platform", {"common/", "ui2k/", "gr2k/", "exclude/", "code32/"}},
        {"code32/common", {"ui2k/", "gr2k/", "exclude/"}},
        {"code32/ui2k", {"gr2k/"}},
        {"code32/exclude", {"gr2k/"}},
    };
    const std::filesystem::path source = std::filesystem::path(TAVL_SOURCE_DIR) / "src";
    for (const FloorRule& rule : rules) {
        SCOPED_TRACE(rule.folder);
        const std::filesystem::path folder = source / rule.folder;
        ASSERT_TRUE(std::filesystem::is_directory(folder));
        size_t files = 0;
        std::vector<std::string> climbing;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp" && extension != ".inc")) continue;
            ++files;
            for (std::string& found : ClimbingIncludes(entry.path(), rule.forbiddenTops)) climbing.push_back(std::move(found));
        }
        EXPECT_GT(files, 0u);
        for (const std::string& found : climbing) ADD_FAILURE() << found;
    }
}

}  // namespace
}  // namespace tavl::test
