// libFuzzer target of the device-query reply readers: a library whose every answer (sizes reported,
// results, the bytes it places) comes from the input, read by each fetch of a query in turn, so that
// a fault in the size and count checks shows under ASan.
#include <cstdint>
#include <cstring>

#include "common/bidi/bidi_fetch.h"

namespace {

// The input as the library's answers, in the order the fetches ask for them; zeros once it is used.
struct Answers {
    const uint8_t* data;
    size_t left;

    uint32_t Next() {
        uint32_t value = 0;
        const size_t n = left < sizeof value ? left : sizeof value;
        std::memcpy(&value, data, n);
        data += n;
        left -= n;
        return value;
    }
    // Places at most size bytes into buffer, as a library keeping to the buffer it was given does.
    void Fill(void* buffer, DWORD size) {
        const size_t n = left < size ? left : size;
        std::memcpy(buffer, data, n);
        data += n;
        left -= n;
    }
};

Answers* current = nullptr;

LONG GetItem(HANDLE, DWORD, void* buffer, DWORD size, DWORD* needed) {
    if (!buffer) {
        *needed = current->Next();
        return 0;
    }
    current->Fill(buffer, size);
    *needed = size;
    return static_cast<LONG>(current->Next());
}

BOOL GetCategoryItem(HANDLE query, DWORD, DWORD code, void* buffer, DWORD size, DWORD* needed) {
    return GetItem(query, code, buffer, size, needed) != 0 || current->Next() % 2 != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Answers answers{data, size};
    current = &answers;
    tavl::BidiApiTable api{};
    api.getItem = GetItem;
    api.getCategoryItem = GetCategoryItem;
    const tavl::BidiChannel channel{&api, nullptr, nullptr};

    tavl::BidiList list;
    tavl::FetchList(channel, 1, &list);
    for (size_t i = 0; i <= list.count; ++i) (void)list.Entry(i);
    tavl::MemoryBlock<WCHAR[]> text;
    tavl::FetchText(channel, 2, 64, &text);
    DWORD reported = 0;
    bool stored = false;
    tavl::FetchCategoryText(channel, 3, 32, &text, &reported, &stored);
    uint32_t value = 0;
    tavl::FetchCategoryNumber(channel, 4, &value, &reported);
    tavl::FetchNumber(channel, 5, &value);
    current = nullptr;
    return 0;
}
