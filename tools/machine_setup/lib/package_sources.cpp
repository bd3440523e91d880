// Finding the package files relative to the running program (see package_sources.h).
#include "package_sources.h"

#include <cstdlib>
#include <system_error>

namespace tavl::setup {
namespace {

namespace fs = std::filesystem;

// Folders of one layout, relative to the folder that holds the program.
struct Layout {
    const char* libraries;
    const char* packageFiles;
    const char* samples;
};

constexpr Layout kInstalled = {"../" TAVL_INSTALL_LIB_DIR, "../" TAVL_INSTALL_DATA_DIR "/package",
                               "../" TAVL_INSTALL_DATA_DIR "/samples"};
constexpr Layout kBuildOutput = {".", "package", "samples"};

// A file every complete package has in each of its folders.
constexpr char kLibraryMark[] = "libtavlgr.so";
constexpr char kPackageMark[] = "TVK7K1us.DLL";

std::optional<PackageSources> Resolve(const fs::path& programFolder, const Layout& layout) {
    PackageSources sources{(programFolder / layout.libraries).lexically_normal(),
                           (programFolder / layout.packageFiles).lexically_normal(),
                           (programFolder / layout.samples).lexically_normal()};
    std::error_code error;
    if (!fs::is_regular_file(sources.libraries / kLibraryMark, error) ||
        !fs::is_regular_file(sources.packageFiles / kPackageMark, error) || !fs::is_directory(sources.samples, error)) {
        return std::nullopt;
    }
    return sources;
}

}  // namespace

std::optional<PackageSources> FindPackageSources(std::string& why) {
    if (const char* prefix = std::getenv(kPrefixVariable); prefix && *prefix) {
        if (auto sources = Resolve(fs::path(prefix) / TAVL_INSTALL_BIN_DIR, kInstalled)) return sources;
        why = std::string("no driver package under ") + kPrefixVariable + "=" + prefix;
        return std::nullopt;
    }
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        why = "cannot find the running program: " + error.message();
        return std::nullopt;
    }
    for (const Layout& layout : {kInstalled, kBuildOutput}) {
        if (auto sources = Resolve(program.parent_path(), layout)) return sources;
    }
    why = "no driver package beside " + program.string() + " (set " + kPrefixVariable + " to its install prefix)";
    return std::nullopt;
}

}  // namespace tavl::setup
