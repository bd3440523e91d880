// What the loader needs to know of a code DLL's ELF image to keep it mapped between loads: its
// entry points (taken out of the image, so that the platform runs them at Windows' points) and the
// parts of its memory a load starts afresh (writable data, thread-local data).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavl::platform {

// An address range of the image, relative to its load address.
struct ImageRange {
    uint64_t start = 0;
    uint64_t size = 0;
};

// The image's start-up and shut-down code as the dynamic section names it (addresses relative to
// the load address; 0 where the image has none).
struct ImageEntryPoints {
    uint64_t init = 0;
    uint64_t initArray = 0;
    uint64_t initArrayBytes = 0;
    uint64_t fini = 0;
    uint64_t finiArray = 0;
    uint64_t finiArrayBytes = 0;
};

struct ImageLayout {
    ImageEntryPoints entry;
    std::vector<ImageRange> writable;  // the writable segments, whole
    ImageRange relro;                  // made read-only by the loader after relocation
    ImageRange tlsImage;               // the initial thread-local data
    uint64_t tlsBytes = 0;             // a thread's whole block (the rest zero)
};

// Reads the layout of the ELF shared object in `image` and takes its entry points out of its
// dynamic section (their tags become one the loader ignores), so that loading the patched bytes
// runs none of them. False when the bytes are no well-formed shared object of this machine's kind;
// every offset is checked against the size.
bool TakeEntryPoints(std::string& image, ImageLayout& layout);

}  // namespace tavl::platform
