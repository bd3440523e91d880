// Modules: LoadLibraryW/ExW, GetProcAddress, FreeLibrary and GetModuleFileNameW over the code
// DLLs installed in the machine (our ELF shared objects) and this layer standing for the system
// DLLs.
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "modules/kept_image.h"
#include "modules/loaded_modules.h"
#include "resources/data_file_module.h"
#include "machine/file_paths.h"
#include "machine/machine_state.h"
#include "security/security_objects.h"
#include "security/security_token.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

namespace tavl::platform {
namespace {

// The system DLLs the driver loads by bare name; each resolves to this layer.
constexpr const char16_t* kSystemDlls[] = {
    u"UserEnv.dll", u"SHFolder.dll", u"kernel32.dll", u"advapi32.dll", u"winspool.drv",
    u"user32.dll",  u"gdi32.dll",    u"compstui.dll", u"mscms.dll",
};
// The name GetModuleFileNameW gives for this layer.
constexpr const char16_t* kSelfFileName = u"\\kernel32.dll";

constexpr DWORD kDataFileFlags = LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE;
// Accepted and without effect on an ELF load: its references are always resolved at once and
// only full paths are loaded.
constexpr DWORD kKnownFlags = DONT_RESOLVE_DLL_REFERENCES | LOAD_WITH_ALTERED_SEARCH_PATH | kDataFileFlags;

// A code DLL loaded through LoadLibrary*: the handle of its kept image is its HMODULE.
struct CodeModule {
    std::u16string windowsPath;
    DWORD loads = 0;
};

// Detached images kept for a later load, at most; the least recently detached goes first.
constexpr size_t kMaxDetachedImages = 8;

struct ModuleTable {
    std::mutex lock;
    // Held through a load or a last free and the attach or detach it runs, as Windows' loader
    // lock: recursive, since start-up and shut-down code may load and free modules themselves.
    std::recursive_mutex loader;
    std::unordered_map<void*, CodeModule> modules;  // the loaded ones
    // Every image mapped, loaded or not, by handle; the detached ones in the order they went.
    std::unordered_map<void*, std::unique_ptr<KeptImage>> images;
    std::deque<void*> detached;
    std::vector<void*> attachOrder;  // the loaded images, in the order they attached
    // The paths, as callers spelled them, that loaded a module still loaded (each owner's apart), and
    // the machine root they were resolved in. As Windows' loader does, a further load by the path of
    // a loaded module hands back that module without looking at the file again.
    std::unordered_map<std::u16string, void*> loadedPaths;
    std::string pathsRoot;
};

ModuleTable& Modules() {
    static ModuleTable* table = new ModuleTable;  // outlives every static destructor
    return *table;
}

// This layer's own dlopen handle, held for the life of the process.
void* SelfHandle() {
    static void* const self = [] {
        Dl_info info{};
        const bool found = dladdr(reinterpret_cast<void*>(&LoadLibraryW), &info) && info.dli_fname;
        return found ? dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD) : nullptr;
    }();
    return self;
}

HMODULE AsModule(void* handle) { return static_cast<HMODULE>(handle); }
void* AsHandle(HMODULE module) { return static_cast<void*>(module); }

// Whose module a load gives: the spooler's code (a job it plays, the spooler acting for a client or
// as itself) loads the spooler's own images, as the spooler's process has modules of its own.
ImageOwner LoadingOwner() { return InSpoolerScope() ? ImageOwner::Spooler : ImageOwner::Process; }

// The key of a path in the loaded paths: the owner's mark, then the path as spelled.
std::u16string LoadedPathKey(ImageOwner owner, const std::u16string& path) {
    return (owner == ImageOwner::Spooler ? u"S" : u"P") + path;
}

// A bare file name (no folder) of one of the system DLLs; a name without extension means ".dll".
bool IsSystemDllName(const std::u16string& name) {
    if (name.find_first_of(u"\\/:") != std::u16string::npos) return false;
    const std::u16string withExtension = name.find(u'.') == std::u16string::npos ? name + u".dll" : name;
    for (const char16_t* system : kSystemDlls) {
        if (WideEqualsNoCase(withExtension, system)) return true;
    }
    return false;
}

// The owner's image mapped from this very file version; null when there is none.
KeptImage* ImageOfFile(ModuleTable& table, const struct stat& info, ImageOwner owner) {
    for (const auto& [handle, image] : table.images) {
        if (image->owner == owner && IsSameFileVersion(image->source, info)) return image.get();
    }
    return nullptr;
}

// A further load of a loaded code module by another path that leads to the file it was loaded
// from, unchanged since: no look inside the file is needed. Null when no loaded module is of it.
HMODULE LoadAgainByFile(const std::u16string& requested, const struct stat& info, ImageOwner owner) {
    ModuleTable& table = Modules();
    std::lock_guard<std::recursive_mutex> loading(table.loader);  // its attach may still be running
    std::lock_guard<std::mutex> guard(table.lock);
    const KeptImage* image = ImageOfFile(table, info, owner);
    auto found = image ? table.modules.find(image->handle) : table.modules.end();
    if (found == table.modules.end()) return nullptr;
    ++found->second.loads;
    if (table.pathsRoot == RootFolder()) table.loadedPaths.emplace(LoadedPathKey(owner, requested), image->handle);
    return AsModule(image->handle);
}

// A further load of a module loaded by this very path in this machine root; null otherwise.
HMODULE LoadAgainByPath(const std::u16string& path, ImageOwner owner) {
    const std::string root = RootFolder();
    ModuleTable& table = Modules();
    std::lock_guard<std::recursive_mutex> loading(table.loader);  // its attach may still be running
    std::lock_guard<std::mutex> guard(table.lock);
    if (table.pathsRoot != root) {
        table.loadedPaths.clear();
        table.pathsRoot = root;
        return nullptr;
    }
    auto found = table.loadedPaths.find(LoadedPathKey(owner, path));
    if (found == table.loadedPaths.end()) return nullptr;
    ++table.modules.at(found->second).loads;
    return AsModule(found->second);
}

// Unmaps the detached images the test picks (called with the loader lock held; no code of them runs).
template <typename Test>
void UnmapDetachedImages(ModuleTable& table, Test picked) {
    std::vector<std::unique_ptr<KeptImage>> dropped;
    {
        std::lock_guard<std::mutex> guard(table.lock);
        std::erase_if(table.detached, [&](void* handle) {
            if (!picked(*table.images.at(handle))) return false;
            dropped.push_back(std::move(table.images.at(handle)));
            table.images.erase(handle);
            return true;
        });
    }
    for (auto& image : dropped) UnmapImage(*image);
}

// A load of the checked file open at `fd`: the module of its image, attached at its first load.
HMODULE LoadCodeModule(const std::u16string& requested, const std::u16string& windowsPath, int fd,
                       const struct stat& info, ImageOwner owner) {
    ModuleTable& table = Modules();
    std::lock_guard<std::recursive_mutex> loading(table.loader);
    KeptImage* image = nullptr;
    {
        std::lock_guard<std::mutex> guard(table.lock);
        image = ImageOfFile(table, info, owner);
    }
    if (!image) {
        DWORD error = ERROR_MOD_NOT_FOUND;
        std::unique_ptr<KeptImage> mapped = MapKeptImage(fd, info, &error);
        if (!mapped) {
            SetLastError(error);
            return nullptr;
        }
        mapped->windowsPath = windowsPath;
        mapped->owner = owner;
        // The file that path led to was replaced: its old images are never loaded again (the other
        // owner's image of this very version stays).
        UnmapDetachedImages(table, [&](const KeptImage& old) {
            return WideEqualsNoCase(old.windowsPath, windowsPath) && !IsSameFileVersion(old.source, info);
        });
        image = mapped.get();
        std::lock_guard<std::mutex> guard(table.lock);
        table.images.emplace(image->handle, std::move(mapped));
    }
    bool first = false;
    {
        std::lock_guard<std::mutex> guard(table.lock);
        CodeModule& module = table.modules[image->handle];
        first = module.loads == 0;
        if (first) {
            module.windowsPath = windowsPath;
            std::erase(table.detached, image->handle);
        }
        ++module.loads;
        if (table.pathsRoot == RootFolder()) table.loadedPaths.emplace(LoadedPathKey(owner, requested), image->handle);
    }
    if (first) {
        {
            std::lock_guard<std::mutex> guard(table.lock);
            image->attached = true;  // found by address from here on, also by its own start-up code
            table.attachOrder.push_back(image->handle);
        }
        AttachImage(*image);
    }
    return AsModule(image->handle);
}

// The dlopen handle behind a code module or this layer; null for any other handle.
void* CodeHandle(HMODULE module) {
    if (module && AsHandle(module) == SelfHandle()) return SelfHandle();
    ModuleTable& table = Modules();
    std::lock_guard<std::mutex> guard(table.lock);
    return table.modules.count(AsHandle(module)) ? AsHandle(module) : nullptr;
}

// dlsym also finds the symbols of a library's dependencies; a DLL exports only its own.
bool IsOwnSymbol(void* handle, void* symbol) {
    Dl_info info{};
    link_map* owner = nullptr;
    link_map* wanted = nullptr;
    if (!dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) || !owner) return false;
    return dlinfo(handle, RTLD_DI_LINKMAP, &wanted) == 0 && owner == wanted;
}

std::u16string ModuleWindowsPath(HMODULE module) {
    if (module && AsHandle(module) == SelfHandle()) return SystemFolder() + kSelfFileName;
    ModuleTable& table = Modules();
    std::lock_guard<std::mutex> guard(table.lock);
    auto found = table.modules.find(AsHandle(module));
    return found == table.modules.end() ? std::u16string{} : found->second.windowsPath;
}

// Read through the descriptor already open on the file, at its start.
bool IsPortableExecutable(int fd) {
    char magic[2] = {};
    return ::pread(fd, magic, sizeof magic, 0) == static_cast<ssize_t>(sizeof magic) && magic[0] == 'M' && magic[1] == 'Z';
}

// When the process ends, the modules still loaded detach, the last attached first, as Windows
// detaches them at exit. This runs where the host loader ran a library's shut-down code: after
// every exit handler, as this layer's own shut-down code runs.
__attribute__((destructor)) void DetachLoadedModulesAtExit() {
    ModuleTable& table = Modules();
    std::lock_guard<std::recursive_mutex> loading(table.loader);
    std::vector<KeptImage*> loaded;
    {
        std::lock_guard<std::mutex> guard(table.lock);
        for (auto handle = table.attachOrder.rbegin(); handle != table.attachOrder.rend(); ++handle) {
            loaded.push_back(table.images.at(*handle).get());
        }
        table.attachOrder.clear();
        table.modules.clear();
        table.loadedPaths.clear();
    }
    for (KeptImage* image : loaded) DetachImage(*image);
    std::lock_guard<std::mutex> guard(table.lock);
    for (KeptImage* image : loaded) image->attached = false;
}

}  // namespace

bool IsUnloadedImage(void* handle) {
    ModuleTable& table = Modules();
    std::lock_guard<std::mutex> guard(table.lock);
    auto found = table.images.find(handle);
    return found != table.images.end() && !found->second->attached;
}

}  // namespace tavl::platform

using namespace tavl::platform;

extern "C" {

HMODULE LoadLibraryW(LPCWSTR path) { return LoadLibraryExW(path, nullptr, 0); }

// Bare system DLL names resolve to this layer; anything else must be a full Windows path of a file
// in the machine (ERROR_MOD_NOT_FOUND otherwise). Data-file loads go to the resource reader.
HMODULE LoadLibraryExW(LPCWSTR path, HANDLE reserved, DWORD flags) {
    if (!path || reserved || (flags & ~kKnownFlags)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::u16string name(path);
    const bool dataFile = (flags & kDataFileFlags) != 0;
    const ImageOwner owner = LoadingOwner();
    if (!dataFile) {
        if (HMODULE loaded = LoadAgainByPath(name, owner)) return loaded;
    }
    if (!dataFile && IsSystemDllName(name)) {
        if (!SelfHandle()) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
        return AsModule(SelfHandle());
    }
    // A symbolic link leading out of the machine is refused, never loaded. The file is read through
    // the descriptor opened here; only dlopen, which takes nothing but a path, is given the host path
    // the resolver found.
    ResolvedPath resolved;
    const DWORD error = ResolvePath(path, resolved, FinalLink::Follow);
    const bool regular = error == ERROR_SUCCESS && resolved.exists && S_ISREG(resolved.info.st_mode);
    if (!dataFile && regular) {
        if (HMODULE loaded = LoadAgainByFile(name, resolved.info, owner)) return loaded;
    }
    UniqueFd file;
    struct stat info {};
    if (regular) {
        file = UniqueFd(::openat(resolved.Folder(), resolved.Name(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    }
    if (!file.Valid() || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        SetLastError(error == ERROR_ACCESS_DENIED ? ERROR_ACCESS_DENIED : ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    std::string opened = "/proc/self/fd/";
    opened += std::to_string(file.Get());
    // The package's PE files are resource-only DLLs: loading one plainly maps its resources, as
    // Windows does for an image without code to run.
    if (dataFile || IsPortableExecutable(file.Get())) return LoadDataFileModule(opened);
    // Code runs only from files the administrators (or the system) own and no other standard user
    // may change: a library a user made or may rewrite is never loaded into another user's process,
    // wherever it lies.
    if (const DWORD refused = CheckTrustedCodeFile(resolved, file.Get())) {
        SetLastError(refused);
        return nullptr;
    }
    return LoadCodeModule(name, resolved.windows, file.Get(), info, owner);
}

// FALSE with ERROR_PROC_NOT_FOUND when the module does not export the name (ordinals are not
// exported by our modules), ERROR_INVALID_HANDLE for a handle that is not a loaded code module.
FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
    void* handle = CodeHandle(module);
    if (!handle) {
        SetLastError(IsDataFileModule(module) ? ERROR_PROC_NOT_FOUND : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!name || IS_INTRESOURCE(name)) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* symbol = dlsym(handle, name);
    if (!symbol || !IsOwnSymbol(handle, symbol)) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

// Releases one load; the module's detach runs with its last and its image is kept, detached, for a
// later load of the same file. This layer itself is never unloaded.
BOOL FreeLibrary(HMODULE module) {
    if (module && AsHandle(module) == SelfHandle()) return TRUE;
    if (IsDataFileModule(module)) return FreeDataFileModule(module) ? TRUE : FALSE;
    ModuleTable& table = Modules();
    std::lock_guard<std::recursive_mutex> loading(table.loader);
    KeptImage* image = nullptr;
    {
        std::lock_guard<std::mutex> guard(table.lock);
        auto found = table.modules.find(AsHandle(module));
        if (found == table.modules.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        if (--found->second.loads > 0) return TRUE;
        table.modules.erase(found);
        std::erase_if(table.loadedPaths, [module](const auto& entry) { return entry.second == AsHandle(module); });
        image = table.images.at(AsHandle(module)).get();
    }
    // Outside the table's lock: the detach may load or free modules itself.
    DetachImage(*image);
    size_t excess = 0;
    {
        std::lock_guard<std::mutex> guard(table.lock);
        std::erase(table.attachOrder, AsHandle(module));
        image->attached = false;
        table.detached.push_back(AsHandle(module));
        excess = table.detached.size() > kMaxDetachedImages ? table.detached.size() - kMaxDetachedImages : 0;
    }
    // The least recently detached beyond the bound go (the deque keeps them oldest first).
    UnmapDetachedImages(table, [&excess](const KeptImage&) {
        if (excess == 0) return false;
        --excess;
        return true;
    });
    return TRUE;
}

// The Windows path the module was loaded from (this layer answers as kernel32.dll in the system
// folder). A too-small buffer receives the cut, terminated path; the result is then size with
// ERROR_INSUFFICIENT_BUFFER. The host program has no Windows path: a null module fails.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
    const std::u16string path = ModuleWindowsPath(module);
    if (path.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (!buffer || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    tavl::WideCopyN(buffer, size, path.c_str());
    if (path.size() >= size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    return static_cast<DWORD>(path.size());
}

}  // extern "C"
