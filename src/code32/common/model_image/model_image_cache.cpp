// The per-process image list and the cache file: reading, checking, writing and deleting it.
#include "common/model_image/model_image_cache.h"

#include <mutex>
#include <string>
#include <vector>

#include "common/base/detach_safe_static.h"
#include "common/base/owned_handles.h"
#include "common/files/file_ops.h"
#include "common/model_compiler/model_description_file.h"
#include "common/model_image/model_image_builder.h"
#include "common/model_image/model_image_validation.h"
#include "common/model_tables/model_record.h"
#include "common/context/printer_context.h"
#include "common/system/settings_mutex.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

using namespace image;

constexpr size_t kMaxPathChars = 260;

struct ImageCacheEntry {
    std::u16string path;  // the whole description path
    ModelImageBlock image;
};

// The process list. The settings mutex serialises GetModelImage across processes; contexts opened
// without it may still call in from several threads, so the list has a lock of its own.
struct ImageCacheList {
    std::mutex lock;
    std::vector<ImageCacheEntry> entries;
};

ImageCacheList& ProcessImageList() { return DetachSafeStatic<ImageCacheList>(); }

ModelImage* FindListedImage(ImageCacheList& list, std::u16string_view path) {
    for (ImageCacheEntry& entry : list.entries) {
        if (WideEqualsNoCase(entry.path, path)) return entry.image.get();
    }
    return nullptr;
}

// Versions compare without regard to case; a missing text counts as empty.
bool VersionsEqual(const WCHAR* a, const WCHAR* b) {
    return WideCompareNoCase(a ? a : u"", b ? b : u"") == 0;
}

const WCHAR* RecordFileVersion(const PrinterContext* context) {
    return context && context->modelRecord ? context->modelRecord->fileVersion : nullptr;
}

uint64_t FileTimeValue(const FILETIME& time) {
    return uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime;
}

FileHandle OpenForReading(const WCHAR* path) {
    return FileHandle(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace

ModelImage* FindCachedModelImage(const WCHAR* path) {
    if (!path) return nullptr;
    ImageCacheList& list = ProcessImageList();
    std::lock_guard guard(list.lock);
    return FindListedImage(list, path);
}

ModelImage* AddCachedModelImage(ModelImageBlock image, const WCHAR* path) {
    if (!image || !path) return nullptr;
    ImageCacheList& list = ProcessImageList();
    std::lock_guard guard(list.lock);
    if (ModelImage* listed = FindListedImage(list, path)) return listed;
    list.entries.push_back({std::u16string(path), std::move(image)});
    return list.entries.back().image.get();
}

void FreeModelImageCache() {
    ImageCacheList& list = ProcessImageList();
    std::lock_guard guard(list.lock);
    // The list's own block goes too: the list outlives the runtime's destructors, so nothing else
    // would free it.
    std::vector<ImageCacheEntry>().swap(list.entries);
}

bool MakeImageCachePath(WCHAR (&out)[260], const WCHAR* descriptionPath) {
    out[0] = 0;
    if (!descriptionPath) return false;
    const std::u16string_view path(descriptionPath);
    // Only a '.' inside the file name starts the extension: a dot in a folder name does not.
    const size_t nameStart = path.find_last_of(u"\\/:");
    const size_t dot = path.rfind(u'.');
    const bool hasExtension = dot != std::u16string_view::npos && (nameStart == std::u16string_view::npos || dot > nameStart);
    std::u16string cache(hasExtension ? path.substr(0, dot) : path);
    cache += u".TIB";
    if (cache.size() >= kMaxPathChars) return false;
    cache.copy(out, cache.size());
    out[cache.size()] = 0;
    return true;
}

namespace {

// The cache file's block as ReadModelImageCache gives it; when version is not null and a block is
// given, the description's FileVersion is read into it from the open description file.
ModelImageBlock ReadFreshCache(const WCHAR* descriptionPath, WCHAR* version) {
    WCHAR cachePath[kMaxPathChars];
    if (!MakeImageCachePath(cachePath, descriptionPath)) return nullptr;
    FileHandle description = OpenForReading(descriptionPath);
    FileHandle cache = OpenForReading(cachePath);
    if (!description || !cache) return nullptr;

    // Stale when older than the description file or when either time cannot be read.
    FILETIME descriptionTime{}, cacheTime{};
    if (!GetFileTime(description.Get(), nullptr, nullptr, &descriptionTime) ||
        !GetFileTime(cache.Get(), nullptr, nullptr, &cacheTime) ||
        FileTimeValue(cacheTime) < FileTimeValue(descriptionTime)) {
        return nullptr;
    }

    DWORD sizeHigh = 0;
    const DWORD size = GetFileSize(cache.Get(), &sizeHigh);
    if (size == INVALID_FILE_SIZE || sizeHigh != 0 || size <= header::kSize || size > kMaxImageSize) return nullptr;
    // Not zero-filled: the read below fills every byte or the block is dropped.
    ModelImageBlock block(static_cast<ModelImage*>(AllocMemoryUnfilled(size)));
    if (!block) return nullptr;
    auto* bytes = reinterpret_cast<uint8_t*>(block.get());
    // Read, not mapped: the block is a private copy that another process cannot change or cut
    // short while it is checked and used.
    if (ReadFileExact(cache.Get(), bytes, size) < 0) return nullptr;
    if (!ValidateModelImage(ConstBytes(bytes, size))) return nullptr;

    if (version != nullptr) ReadOpenDescriptionFileVersion(description.Get(), version);
    return block;
}

}  // namespace

ModelImageBlock ReadModelImageCache(const WCHAR* descriptionPath) { return ReadFreshCache(descriptionPath, nullptr); }

ModelImageBlock ReadModelImageCache(const WCHAR* descriptionPath, WCHAR (&descriptionVersion)[16]) {
    return ReadFreshCache(descriptionPath, descriptionVersion);
}

namespace {

// Removes the temporary files that writers killed before their rename left beside the cache
// ("<cache>.~..."): a live writer holds its file open without sharing its deletion, so only a dead
// writer's goes (or one a writer has just closed and not yet renamed, whose write of the cache is
// then lost, as a cache's write may be).
void RemoveLeftTemporaries(const WCHAR* cachePath) {
    const std::u16string cache(cachePath);
    const size_t slash = cache.find_last_of(u'\\');
    if (slash == std::u16string::npos) return;
    const std::u16string pattern = cache + u".~*";
    WIN32_FIND_DATAW entry{};
    const FindHandle find(FindFirstFileW(pattern.c_str(), &entry));
    if (!find) return;
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            DeleteFileW((cache.substr(0, slash + 1) + entry.cFileName).c_str());
        }
    } while (FindNextFileW(find.Get(), &entry));
}

}  // namespace

bool WriteModelImageCache(const WCHAR* descriptionPath, const ModelImage* image) {
    WCHAR cachePath[kMaxPathChars];
    if (!image || !MakeImageCachePath(cachePath, descriptionPath)) return false;
    RemoveLeftTemporaries(cachePath);
    // A temporary file in the same folder, named for this process and thread.
    WCHAR tempPath[kMaxPathChars];
    const int length = FormatWide(tempPath, kMaxPathChars, u"%s.~%x%x", cachePath, GetCurrentProcessId(),
                                  GetCurrentThreadId());
    if (length <= 0 || static_cast<size_t>(length) >= kMaxPathChars - 1) return false;

    const ConstBytes bytes = ImageBytes(image);
    return ReplaceFileContents(cachePath, tempPath, {{bytes.Data(), bytes.Size()}});
}

void DeleteModelImageCache(const WCHAR* descriptionPath) {
    WCHAR cachePath[kMaxPathChars];
    if (MakeImageCachePath(cachePath, descriptionPath)) DeleteFileW(cachePath);
}

ModelImageBlock CompileModelImage(const PrinterContext* context, const WCHAR* path, bool writeAllowed) {
    ModelImageBlock image;
    {
        std::unique_ptr<ParseState> state = ParseModelDescription(path);
        if (!state) return nullptr;
        image = BuildModelImage(*state);
    }
    if (!image) return nullptr;
    const std::u16string version = ModelImageView(image.get()).FileVersion();
    if (writeAllowed && (!context || VersionsEqual(RecordFileVersion(context), version.c_str()))) {
        WriteModelImageCache(path, image.get());
    }
    return image;
}

ModelImage* GetModelImage(const PrinterContext* context) {
    LockSettings(context);
    ModelImage* result = nullptr;
    const MemoryBlock<WCHAR[]> path = context ? GetModelDescriptionPath(context->driverHandle) : nullptr;
    if (path) result = FindCachedModelImage(path.get());
    if (path && !result) {
        bool writeAllowed = true;
        WCHAR fileVersion[header::kFileVersionChars] = {};
        ModelImageBlock image = ReadModelImageCache(path.get(), fileVersion);
        if (image) {
            writeAllowed = VersionsEqual(RecordFileVersion(context), fileVersion);
            const std::u16string cachedVersion = ModelImageView(image.get()).FileVersion();
            if (!writeAllowed || !VersionsEqual(cachedVersion.c_str(), fileVersion)) {
                image.reset();
                DeleteModelImageCache(path.get());
            }
        }
        if (!image) image = CompileModelImage(context, path.get(), writeAllowed);
        result = AddCachedModelImage(std::move(image), path.get());
    }
    UnlockSettings(context);
    return result;
}

}  // namespace tavl
