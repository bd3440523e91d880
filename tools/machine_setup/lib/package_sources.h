// Where the machine setup finds the files it copies into a machine: the driver libraries, the
// package's other files and the sample printer's model files. They are found relative to the
// running program, so the setup works from the build's output folder and from an install prefix
// alike; no build-tree path is compiled in.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tavl::setup {

struct PackageSources {
    std::filesystem::path libraries;     // libtavlui.so, libtavlgr.so, ...
    std::filesystem::path packageFiles;  // the resource DLLs
    std::filesystem::path samples;       // the sample printer's model files
};

// The environment variable that names an install prefix to take the files from instead.
inline constexpr char kPrefixVariable[] = "TAVL_PREFIX";

// The folders of the first layout that holds the package: an install prefix (PREFIX/bin holds the
// program, PREFIX/lib the libraries, PREFIX/share/tavl the package files and samples), then the
// build's output folder (bin/ holding programs and libraries, bin/package and bin/samples). With
// TAVL_PREFIX set, only that prefix is used. Empty, with the reason in why, when none holds it.
std::optional<PackageSources> FindPackageSources(std::string& why);

}  // namespace tavl::setup
