#include "support/built_files.h"

#include <fstream>
#include <sstream>

namespace tavl::test {

std::string ReadBuiltFile(const std::string& name) {
    std::ifstream in(std::string(TAVL_BINARY_DIR) + "/package/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace tavl::test
