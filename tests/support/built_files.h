// The files the build makes for the driver package (bin/package/), read as tests hand them to the
// machine.
#pragma once

#include <string>

namespace tavl::test {

// The bytes of build output bin/package/<name>; empty when the build made no such file.
std::string ReadBuiltFile(const std::string& name);

// The build's folder of programs and libraries (bin/).
inline const std::string kBin = TAVL_BINARY_DIR;

}  // namespace tavl::test
