// A code DLL's image, mapped once and kept while the process may load it again: its start-up and
// shut-down code run at each first load and last FreeLibrary, as Windows runs a DLL's process
// attach and detach, and each first load after a last free starts from the memory a fresh map
// would have (writable data and the calling thread's thread-local data as after relocation).
#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "files/file_descriptor.h"
#include "modules/image_layout.h"
#include "platform/base/win_types.h"

namespace tavl::platform {

// Whose image it is: the process's own, or the spooler's. The spooler runs its code inside the
// printing user's process here, where on Windows it runs in a process of its own with modules of its
// own: a module it loads there is another image of the file, with state of its own.
enum class ImageOwner { Process, Spooler };

struct KeptImage {
    void* handle = nullptr;       // the dlopen handle: the module's HMODULE
    UniqueFd copy;                // the private copy mapped (its /proc path names the object)
    struct stat source {};        // the checked file the copy was made from
    std::u16string windowsPath;   // the path it was first loaded by
    ImageOwner owner = ImageOwner::Process;
    ImageLayout layout;
    uintptr_t base = 0;           // the load address
    std::vector<std::pair<ImageRange, std::string>> pristine;  // writable bytes before any code ran
    bool attached = false;        // between its attach and its detach
    bool ranBefore = false;       // attached once at least
};

// Whether two descriptions are of the same unchanged file: device, inode, size, modification and
// change times (a rewrite in place, a replacement or a change of owner shows in them).
bool IsSameFileVersion(const struct stat& a, const struct stat& b);

// Maps a private copy of the file open at `fd` (described by `info`, checked by the caller) with
// its entry points taken out; runs no code of it. Null with the Windows error otherwise.
std::unique_ptr<KeptImage> MapKeptImage(int fd, const struct stat& info, DWORD* error);

// The image's process attach: its memory set back as a fresh map has it (after a detach), then its
// start-up code, in the loader's order.
void AttachImage(KeptImage& image);

// The image's process detach: its shut-down code, in the loader's order.
void DetachImage(KeptImage& image);

// Unmaps a detached image (no code of it runs).
void UnmapImage(KeptImage& image);

}  // namespace tavl::platform
