// Kept images: a private, sealed copy of the checked file mapped with dlopen, its entry points run
// by the platform at Windows' points instead of by the host loader at map and unmap.
#include "modules/kept_image.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace tavl::platform {
namespace {

// A code DLL larger than this is refused rather than copied.
constexpr uint64_t kMaxImageBytes = uint64_t{512} << 20;

using StartFunction = void (*)(int, char**, char**);
using EndFunction = void (*)();

// The program's arguments and environment, as the host loader hands them to start-up code.
struct ProgramArguments {
    int count = 0;
    char** values = nullptr;
    char** environment = nullptr;
};
ProgramArguments programArguments;

__attribute__((constructor)) void KeepProgramArguments(int count, char** values, char** environment) {
    programArguments = {count, values, environment};
}

bool ReadWhole(int fd, uint64_t size, std::string& bytes) {
    bytes.resize(size);
    uint64_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, bytes.data() + done, size - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<uint64_t>(got);
    }
    return true;
}

bool WriteWhole(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

// An anonymous, sealed file holding the bytes: nothing in or outside the process can change it.
UniqueFd SealedCopy(const std::string& bytes) {
    constexpr unsigned kFlags = MFD_CLOEXEC | MFD_ALLOW_SEALING;
#ifdef MFD_EXEC
    UniqueFd copy(::memfd_create("tavl-module", kFlags | MFD_EXEC));
    if (!copy.Valid() && errno == EINVAL) copy = UniqueFd(::memfd_create("tavl-module", kFlags));
#else
    UniqueFd copy(::memfd_create("tavl-module", kFlags));
#endif
    if (!copy.Valid() || !WriteWhole(copy.Get(), bytes) ||
        ::fcntl(copy.Get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) {
        return UniqueFd();
    }
    return copy;
}

// The name the host loader knows a copy by.
std::string CopyPath(int copy) { return "/proc/self/fd/" + std::to_string(copy); }

uint64_t PageDown(uint64_t value) {
    const auto page = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
    return value & ~(page - 1);
}

// The writable ranges the program can change: the writable segments less the part the loader made
// read-only after relocation.
std::vector<ImageRange> ChangeableRanges(const ImageLayout& layout) {
    const uint64_t lockedStart = PageDown(layout.relro.start);
    const uint64_t lockedEnd = layout.relro.size ? PageDown(layout.relro.start + layout.relro.size) : lockedStart;
    std::vector<ImageRange> ranges;
    for (const ImageRange& segment : layout.writable) {
        const uint64_t end = segment.start + segment.size;
        if (segment.start < lockedStart) ranges.push_back({segment.start, std::min(end, lockedStart) - segment.start});
        const uint64_t from = std::max(segment.start, lockedEnd);
        if (from < end) ranges.push_back({from, end - from});
    }
    return ranges;
}

void* At(const KeptImage& image, uint64_t offset) { return reinterpret_cast<void*>(image.base + offset); }

// The calling thread's thread-local block of the image as a fresh map gives it; other threads'
// blocks are out of reach.
void ResetThreadData(const KeptImage& image) {
    void* block = nullptr;
    if (image.layout.tlsBytes == 0 || ::dlinfo(image.handle, RTLD_DI_TLS_DATA, &block) != 0 || !block) return;
    std::memcpy(block, At(image, image.layout.tlsImage.start), image.layout.tlsImage.size);
    std::memset(static_cast<char*>(block) + image.layout.tlsImage.size, 0,
                image.layout.tlsBytes - image.layout.tlsImage.size);
}

// A function-pointer array entry the loader would run (0 and -1 mark none in old images).
bool IsRunnable(uintptr_t entry) { return entry != 0 && entry != ~uintptr_t{0}; }

}  // namespace

bool IsSameFileVersion(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

std::unique_ptr<KeptImage> MapKeptImage(int fd, const struct stat& info, DWORD* error) {
    *error = ERROR_BAD_FORMAT;
    if (info.st_size <= 0) return nullptr;
    if (static_cast<uint64_t>(info.st_size) > kMaxImageBytes) {
        *error = ERROR_NOT_ENOUGH_MEMORY;
        return nullptr;
    }
    std::string bytes;
    struct stat after {};
    if (!ReadWhole(fd, static_cast<uint64_t>(info.st_size), bytes) || ::fstat(fd, &after) != 0) return nullptr;
    if (!IsSameFileVersion(info, after)) {
        *error = ERROR_SHARING_VIOLATION;  // written while it was read
        return nullptr;
    }
    auto image = std::make_unique<KeptImage>();
    image->source = info;
    if (!TakeEntryPoints(bytes, image->layout)) return nullptr;
    image->copy = SealedCopy(bytes);
    if (!image->copy.Valid()) {
        *error = ERROR_NOT_ENOUGH_MEMORY;
        return nullptr;
    }
    const std::string path = CopyPath(image->copy.Get());
    image->handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!image->handle) {
        *error = ERROR_MOD_NOT_FOUND;  // an ELF object whose dependencies are missing
        return nullptr;
    }
    link_map* map = nullptr;
    if (::dlinfo(image->handle, RTLD_DI_LINKMAP, &map) != 0 || !map) {
        ::dlclose(image->handle);
        return nullptr;
    }
    image->base = map->l_addr;
    for (const ImageRange& range : ChangeableRanges(image->layout)) {
        image->pristine.emplace_back(range, std::string(static_cast<const char*>(At(*image, range.start)), range.size));
    }
    return image;
}

void AttachImage(KeptImage& image) {
    if (image.ranBefore) {
        for (const auto& [range, bytes] : image.pristine) std::memcpy(At(image, range.start), bytes.data(), bytes.size());
        ResetThreadData(image);
    }
    image.ranBefore = true;
    const ImageEntryPoints& entry = image.layout.entry;
    const ProgramArguments arguments = programArguments;
    if (entry.init) reinterpret_cast<StartFunction>(At(image, entry.init))(arguments.count, arguments.values, arguments.environment);
    const auto* starts = static_cast<const uintptr_t*>(At(image, entry.initArray));
    for (uint64_t i = 0; entry.initArray && i < entry.initArrayBytes / sizeof(uintptr_t); ++i) {
        if (IsRunnable(starts[i])) {
            reinterpret_cast<StartFunction>(starts[i])(arguments.count, arguments.values, arguments.environment);
        }
    }
}

void DetachImage(KeptImage& image) {
    const ImageEntryPoints& entry = image.layout.entry;
    const auto* ends = static_cast<const uintptr_t*>(At(image, entry.finiArray));
    for (uint64_t i = entry.finiArray ? entry.finiArrayBytes / sizeof(uintptr_t) : 0; i > 0; --i) {
        if (IsRunnable(ends[i - 1])) reinterpret_cast<EndFunction>(ends[i - 1])();
    }
    if (entry.fini) reinterpret_cast<EndFunction>(At(image, entry.fini))();
}

void UnmapImage(KeptImage& image) {
    if (!image.handle) return;
    const std::string path = CopyPath(image.copy.Get());
    ::dlclose(std::exchange(image.handle, nullptr));
    // An object the host keeps loaded all the same (one marked never to be unloaded) keeps its
    // copy, and with it the copy's name: a later copy given that name would be taken for it.
    if (void* still = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD)) {
        ::dlclose(still);
        static auto* kept = new std::vector<UniqueFd>;  // outlives every static destructor
        kept->push_back(std::move(image.copy));
        return;
    }
    image.copy.Reset();
}

}  // namespace tavl::platform
