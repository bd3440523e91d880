// The print host's document scripts over any text: read whole and checked, or refused with the
// line that is not sound; never more pages than the reader allows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "document_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tavl::printhost::DocumentScript script;
    std::string error;
    const bool read = tavl::printhost::ReadDocumentScript(std::string_view(reinterpret_cast<const char*>(data), size),
                                                          script, error);
    if (read == !error.empty() || script.pages.empty() || script.pages.size() > tavl::printhost::kMaxPages) std::abort();
    return 0;
}
