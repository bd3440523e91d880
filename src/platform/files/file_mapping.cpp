// Read-only file mapping: CreateFileMappingW, MapViewOfFile and UnmapViewOfFile. A mapping keeps
// its own descriptor of the file, which marks the file as mapped (see file_sharing.h) for as long
// as the mapping handle or any of its views lives, so that no handle cuts the file short under a
// view. Views outlive the handles they came from, as on Windows.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "files/file_errors.h"
#include "files/file_object.h"
#include "files/file_sharing.h"
#include "kernel/handle_table.h"
#include "platform/base/kernel32.h"

namespace tavl::platform {
namespace {

constexpr uint64_t kAllocationGranularity = 64 * 1024;
constexpr DWORD kFileMapWrite = 0x0002;

// The mapped file, shared by the mapping handle and its views.
struct MappedFile {
    UniqueFd fd;
    uint64_t size = 0;
};

class MappingObject : public KernelObject {
public:
    explicit MappingObject(std::shared_ptr<MappedFile> file) : file_(std::move(file)) {}
    const std::shared_ptr<MappedFile>& File() const { return file_; }

private:
    std::shared_ptr<MappedFile> file_;
};

// A mapped view: its pages are released when the record goes.
class View {
public:
    View(void* address, size_t bytes, std::shared_ptr<MappedFile> file)
        : address_(address), bytes_(bytes), file_(std::move(file)) {}
    ~View() { munmap(address_, bytes_); }
    View(const View&) = delete;
    View& operator=(const View&) = delete;

private:
    void* address_;
    size_t bytes_;
    std::shared_ptr<MappedFile> file_;
};

struct ViewTable {
    std::mutex lock;
    std::map<uintptr_t, std::unique_ptr<View>> views;
};

ViewTable& Views() {
    static ViewTable* table = new ViewTable;  // outlives every static destructor
    return *table;
}

// A second descriptor of the file for the mapping alone, marked as mapped.
DWORD OpenMappedFile(const FileObject& file, uint64_t maximum, std::shared_ptr<MappedFile>& mapped) {
    mapped = std::make_shared<MappedFile>();
    mapped->fd = UniqueFd(::open(("/proc/self/fd/" + std::to_string(file.Fd())).c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!mapped->fd.Valid() || fstat(mapped->fd.Get(), &info) != 0) return WindowsErrorFromErrno(errno);
    uint64_t fileSize = static_cast<uint64_t>(info.st_size);
    // A read-only mapping cannot grow the file; an empty file with no size given has nothing to map.
    if (maximum > fileSize) return ERROR_ACCESS_DENIED;
    mapped->size = maximum ? maximum : fileSize;
    if (mapped->size == 0) return kErrorFileInvalid;
    if (!RecordMapping(mapped->fd.Get())) return WindowsErrorFromErrno(errno);
    return 0;
}

}  // namespace
}  // namespace tavl::platform

using namespace tavl::platform;

extern "C" {

// Creates an unnamed read-only mapping (PAGE_READONLY) of a file opened with read access; a zero
// maximum size maps the whole file. Fails with ERROR_FILE_INVALID for an empty file,
// ERROR_ACCESS_DENIED for a handle without read access or a size beyond the file, and
// ERROR_NOT_SUPPORTED for named mappings, which this layer does not share between processes.
HANDLE CreateFileMappingW(HANDLE fileHandle, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD maxSizeHigh,
                          DWORD maxSizeLow, LPCWSTR name) {
    std::shared_ptr<FileObject> file = LookupFile(fileHandle);
    if (!file) return nullptr;
    if ((protect & 0xFF) != PAGE_READONLY) return FailWith<HANDLE>(ERROR_INVALID_PARAMETER, nullptr);
    if (name) return FailWith<HANDLE>(ERROR_NOT_SUPPORTED, nullptr);
    if (!file->Has(kRightReadData) || file->IsDirectory()) return FailWith<HANDLE>(ERROR_ACCESS_DENIED, nullptr);
    std::shared_ptr<MappedFile> mapped;
    uint64_t maximum = (static_cast<uint64_t>(maxSizeHigh) << 32) | maxSizeLow;
    if (DWORD error = OpenMappedFile(*file, maximum, mapped)) return FailWith<HANDLE>(error, nullptr);
    HANDLE handle = RegisterHandle(std::make_shared<MappingObject>(std::move(mapped)));
    SetLastError(NO_ERROR);
    return handle;
}

// Maps bytes (0: to the end of the mapping) from an offset that is a multiple of 64 KB, for
// reading (FILE_MAP_READ). The view stays valid until UnmapViewOfFile, also after the file and
// mapping handles are closed.
LPVOID MapViewOfFile(HANDLE mappingHandle, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes) {
    std::shared_ptr<MappingObject> mapping = LookupHandle<MappingObject>(mappingHandle);
    if (!mapping) return FailWith<LPVOID>(ERROR_INVALID_HANDLE, nullptr);
    if (access & kFileMapWrite) return FailWith<LPVOID>(ERROR_ACCESS_DENIED, nullptr);
    if (!(access & FILE_MAP_READ)) return FailWith<LPVOID>(ERROR_INVALID_PARAMETER, nullptr);
    const std::shared_ptr<MappedFile>& file = mapping->File();
    uint64_t offset = (static_cast<uint64_t>(offsetHigh) << 32) | offsetLow;
    if (offset % kAllocationGranularity) return FailWith<LPVOID>(kErrorMappedAlignment, nullptr);
    if (offset >= file->size || bytes > file->size - offset) return FailWith<LPVOID>(ERROR_ACCESS_DENIED, nullptr);
    size_t length = bytes ? bytes : static_cast<size_t>(file->size - offset);
    void* address = mmap(nullptr, length, PROT_READ, MAP_SHARED, file->fd.Get(), static_cast<off_t>(offset));
    if (address == MAP_FAILED) return FailWith<LPVOID>(WindowsErrorFromErrno(errno), nullptr);
    ViewTable& table = Views();
    std::lock_guard<std::mutex> guard(table.lock);
    table.views[reinterpret_cast<uintptr_t>(address)] = std::make_unique<View>(address, length, file);
    return address;
}

// Unmaps a view by the address MapViewOfFile returned; ERROR_INVALID_ADDRESS for any other.
BOOL UnmapViewOfFile(LPCVOID view) {
    std::unique_ptr<View> doomed;
    ViewTable& table = Views();
    std::lock_guard<std::mutex> guard(table.lock);
    auto found = table.views.find(reinterpret_cast<uintptr_t>(view));
    if (found == table.views.end()) return FailWith(kErrorInvalidAddress, FALSE);
    doomed = std::move(found->second);
    table.views.erase(found);
    return TRUE;
}

}  // extern "C"
