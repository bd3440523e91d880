// LoadStringW: strings from the RT_STRING blocks of a resource DLL.
#include <cstring>

#include "platform/base/kernel32.h"
#include "platform/resources/resources.h"
#include "platform/windows/user32.h"
#include "resources/resource_module.h"

namespace {

constexpr UINT kStringsPerBlock = 16;

// Where string id's text lies in the block's bytes: start offset and length in characters. False
// when the block is too short to hold the id's slot.
bool LocateString(const BYTE* block, DWORD blockSize, UINT slot, size_t* start, size_t* length) {
    size_t offset = 0;
    for (UINT i = 0;; ++i) {
        if (offset + 2 > blockSize) return false;
        WORD count = static_cast<WORD>(block[offset] | (block[offset + 1] << 8));
        offset += 2;
        if (size_t{count} * 2 > blockSize - offset) return false;
        if (i == slot) {
            *start = offset;
            *length = count;
            return true;
        }
        offset += size_t{count} * 2;
    }
}

}  // namespace

extern "C" int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size) {
    if (!buffer || size < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (size > 0) buffer[0] = 0;
    auto module = tavl::platform::FindDataFileModule(instance);
    if (!module) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return 0;
    }
    tavl::platform::ResourceKey type{true, 6, {}};  // RT_STRING
    tavl::platform::ResourceKey name{true, static_cast<WORD>((id >> 4) + 1), {}};
    DWORD error = 0;
    const auto* block = tavl::platform::FindModuleResource(*module, type, name, 0, &error).leaf;
    size_t start = 0;
    size_t length = 0;
    if (id > 0xFFFF || !block ||
        !LocateString(module->Data(*block), block->size, id % kStringsPerBlock, &start, &length)) {
        SetLastError(block ? ERROR_RESOURCE_NAME_NOT_FOUND : error);
        return 0;
    }
    const BYTE* text = module->Data(*block) + start;
    if (size == 0) {
        // The caller gets a pointer into the resource itself, which must be WCHAR-aligned to be used.
        if (reinterpret_cast<uintptr_t>(text) % alignof(WCHAR) != 0) {
            SetLastError(ERROR_INVALID_DATA);
            return 0;
        }
        const WCHAR* inPlace = reinterpret_cast<const WCHAR*>(text);
        std::memcpy(buffer, &inPlace, sizeof(inPlace));
        return static_cast<int>(length);
    }
    size_t copied = length < static_cast<size_t>(size) - 1 ? length : static_cast<size_t>(size) - 1;
    std::memcpy(buffer, text, copied * sizeof(WCHAR));
    buffer[copied] = 0;
    return static_cast<int>(copied);
}
