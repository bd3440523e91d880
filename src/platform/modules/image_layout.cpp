// The ELF image reader behind kept modules: bounds-checked, linear in the image's headers.
#include "modules/image_layout.h"

#include <elf.h>

#include <cstring>

namespace tavl::platform {
namespace {

#if defined(__x86_64__)
constexpr uint16_t kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr uint16_t kMachine = EM_AARCH64;
#else
#error "no ELF machine for this host"
#endif

// A tag in the operating system's range that the loader skips: an entry point renamed to it is
// no longer run at load or unload.
constexpr Elf64_Sxword kIgnoredTag = DT_LOOS;

bool Fits(uint64_t offset, uint64_t bytes, uint64_t size) { return offset <= size && bytes <= size - offset; }

template <typename T>
T ReadAt(const std::string& image, uint64_t offset) {
    T value;
    std::memcpy(&value, image.data() + offset, sizeof value);
    return value;
}

// Records an entry-point tag's value; true when the tag is one.
bool TakeEntry(const Elf64_Dyn& entry, ImageEntryPoints& points) {
    switch (entry.d_tag) {
        case DT_INIT: points.init = entry.d_un.d_ptr; return true;
        case DT_INIT_ARRAY: points.initArray = entry.d_un.d_ptr; return true;
        case DT_INIT_ARRAYSZ: points.initArrayBytes = entry.d_un.d_val; return true;
        case DT_FINI: points.fini = entry.d_un.d_ptr; return true;
        case DT_FINI_ARRAY: points.finiArray = entry.d_un.d_ptr; return true;
        case DT_FINI_ARRAYSZ: points.finiArrayBytes = entry.d_un.d_val; return true;
        case DT_PREINIT_ARRAY:
        case DT_PREINIT_ARRAYSZ: return true;  // not run for a shared object; taken out all the same
        default: return false;
    }
}

}  // namespace

bool TakeEntryPoints(std::string& image, ImageLayout& layout) {
    layout = ImageLayout{};
    const uint64_t size = image.size();
    if (size < sizeof(Elf64_Ehdr)) return false;
    const auto header = ReadAt<Elf64_Ehdr>(image, 0);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_ident[EI_DATA] != ELFDATA2LSB || header.e_type != ET_DYN || header.e_machine != kMachine ||
        header.e_phentsize != sizeof(Elf64_Phdr) ||
        !Fits(header.e_phoff, uint64_t{header.e_phnum} * sizeof(Elf64_Phdr), size)) {
        return false;
    }
    const Elf64_Phdr* dynamic = nullptr;
    Elf64_Phdr dynamicHeader{};
    for (uint16_t i = 0; i < header.e_phnum; ++i) {
        const auto segment = ReadAt<Elf64_Phdr>(image, header.e_phoff + uint64_t{i} * sizeof(Elf64_Phdr));
        if (segment.p_type == PT_LOAD && (segment.p_flags & PF_W)) {
            layout.writable.push_back({segment.p_vaddr, segment.p_memsz});
        } else if (segment.p_type == PT_GNU_RELRO) {
            layout.relro = {segment.p_vaddr, segment.p_memsz};
        } else if (segment.p_type == PT_TLS) {
            layout.tlsImage = {segment.p_vaddr, segment.p_filesz};
            layout.tlsBytes = segment.p_memsz;
        } else if (segment.p_type == PT_DYNAMIC) {
            dynamicHeader = segment;
            dynamic = &dynamicHeader;
        }
    }
    if (!dynamic || !Fits(dynamic->p_offset, dynamic->p_filesz, size) || layout.tlsImage.size > layout.tlsBytes) {
        return false;
    }
    const uint64_t entries = dynamic->p_filesz / sizeof(Elf64_Dyn);
    for (uint64_t i = 0; i < entries; ++i) {
        const uint64_t offset = dynamic->p_offset + i * sizeof(Elf64_Dyn);
        auto entry = ReadAt<Elf64_Dyn>(image, offset);
        if (entry.d_tag == DT_NULL) return true;
        if (!TakeEntry(entry, layout.entry)) continue;
        entry.d_tag = kIgnoredTag;
        std::memcpy(image.data() + offset, &entry, sizeof entry);
    }
    return false;  // no end to the dynamic section
}

}  // namespace tavl::platform
