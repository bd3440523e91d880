// Modules: LoadLibraryW/ExW, GetProcAddress, FreeLibrary and GetModuleFileNameW over the code
// DLLs installed in the machine (our ELF shared objects) and this layer standing for the system
// DLLs.
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "resources/data_file_module.h"
#include "machine/file_paths.h"
#include "machine/machine_state.h"
#include "security/security_objects.h"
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

// A code DLL loaded through LoadLibrary*: the dlopen handle is its HMODULE. The module holds one
// dlopen reference, taken by its first load and released with its last.
struct CodeModule {
    std::u16string windowsPath;
    struct stat file {};  // the file it was loaded from
    DWORD loads = 0;
};

struct ModuleTable {
    std::mutex lock;
    std::unordered_map<void*, CodeModule> modules;
    // The paths, as callers spelled them, that loaded a module still loaded, and the machine root
    // they were resolved in. As Windows' loader does, a further load by the path of a loaded module
    // hands back that module without looking at the file again.
    std::unordered_map<std::u16string, void*> loadedPaths;
    std::string pathsRoot;
};

ModuleTable& Modules() {
    static ModuleTable* table = new ModuleTable;  // outlives every static destructor
    return *table;
}

// A dlopen reference released when its owner goes.
class LibraryReference {
public:
    explicit LibraryReference(void* handle) : handle_(handle) {}
    ~LibraryReference() {
        if (handle_) dlclose(handle_);
    }
    LibraryReference(const LibraryReference&) = delete;
    LibraryReference& operator=(const LibraryReference&) = delete;
    void* Get() const { return handle_; }
    void* Release() { return std::exchange(handle_, nullptr); }

private:
    void* handle_;
};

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

// A bare file name (no folder) of one of the system DLLs; a name without extension means ".dll".
bool IsSystemDllName(const std::u16string& name) {
    if (name.find_first_of(u"\\/:") != std::u16string::npos) return false;
    const std::u16string withExtension = name.find(u'.') == std::u16string::npos ? name + u".dll" : name;
    for (const char16_t* system : kSystemDlls) {
        if (WideEqualsNoCase(withExtension, system)) return true;
    }
    return false;
}

bool HasElfMagic(const std::string& host) {
    char magic[4] = {};
    std::ifstream in(host, std::ios::binary);
    return in.read(magic, sizeof(magic)) && std::memcmp(magic, "\x7f" "ELF", 4) == 0;
}

// Whether a code module was loaded from this very file, unchanged since (a further load needs no
// look inside it).
bool IsLoadedCodeFile(const struct stat& info) {
    ModuleTable& table = Modules();
    std::lock_guard<std::mutex> guard(table.lock);
    for (const auto& [handle, module] : table.modules) {
        const struct stat& file = module.file;
        if (file.st_dev == info.st_dev && file.st_ino == info.st_ino && file.st_size == info.st_size &&
            file.st_mtim.tv_sec == info.st_mtim.tv_sec && file.st_mtim.tv_nsec == info.st_mtim.tv_nsec) {
            return true;
        }
    }
    return false;
}

// A further load of a module loaded by this very path in this machine root; null otherwise.
HMODULE LoadAgainByPath(const std::u16string& path) {
    const std::string root = RootFolder();
    ModuleTable& table = Modules();
    std::lock_guard<std::mutex> guard(table.lock);
    if (table.pathsRoot != root) {
        table.loadedPaths.clear();
        table.pathsRoot = root;
        return nullptr;
    }
    auto found = table.loadedPaths.find(path);
    if (found == table.loadedPaths.end()) return nullptr;
    ++table.modules.at(found->second).loads;
    return AsModule(found->second);
}

HMODULE LoadCodeModule(const std::u16string& requested, const std::u16string& windowsPath, const std::string& host,
                       const struct stat& info) {
    LibraryReference library(dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!library.Get()) {
        // A file that is an ELF object but cannot be loaded lacks a library it needs.
        SetLastError(HasElfMagic(host) ? ERROR_MOD_NOT_FOUND : ERROR_BAD_FORMAT);
        return nullptr;
    }
    ModuleTable& table = Modules();
    std::lock_guard<std::mutex> guard(table.lock);
    CodeModule& module = table.modules[library.Get()];
    if (module.loads == 0) {
        module.windowsPath = windowsPath;
        module.file = info;
    }
    ++module.loads;
    if (table.pathsRoot == RootFolder()) table.loadedPaths.emplace(requested, library.Get());
    // The module keeps the reference of its first load; a further one is released on return.
    return AsModule(module.loads == 1 ? library.Release() : library.Get());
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

}  // namespace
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
    if (!dataFile) {
        if (HMODULE loaded = LoadAgainByPath(name)) return loaded;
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
    if (!dataFile && regular && IsLoadedCodeFile(resolved.info)) {
        return LoadCodeModule(name, resolved.windows, HostPathOf(resolved), resolved.info);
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
    // Code runs only from files the administrators (or the system) own: a library a user made is
    // never loaded into another user's process, wherever it lies.
    if (const DWORD refused = CheckAdministratorsOwn(resolved, file.Get())) {
        SetLastError(refused);
        return nullptr;
    }
    return LoadCodeModule(name, resolved.windows, HostPathOf(resolved), info);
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

// Releases one load; the module is unloaded with its last (its one dlopen reference released). This layer itself is never unloaded.
BOOL FreeLibrary(HMODULE module) {
    if (module && AsHandle(module) == SelfHandle()) return TRUE;
    if (IsDataFileModule(module)) return FreeDataFileModule(module) ? TRUE : FALSE;
    {
        ModuleTable& table = Modules();
        std::lock_guard<std::mutex> guard(table.lock);
        auto found = table.modules.find(AsHandle(module));
        if (found == table.modules.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        if (--found->second.loads > 0) return TRUE;
        table.modules.erase(found);
        std::erase_if(table.loadedPaths, [module](const auto& entry) { return entry.second == AsHandle(module); });
    }
    // Outside the lock: the library's destructors may load or free modules themselves.
    dlclose(AsHandle(module));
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
