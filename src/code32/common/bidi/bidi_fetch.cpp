// Reading one reply item of a device query into a bounded buffer.
#include "common/bidi/bidi_fetch.h"

#include <cstring>

#include "common/settings/setting_item.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "platform/base/kernel32.h"

namespace tavl {
namespace {

// Reads replies in two calls: the first passes no buffer and learns the size, the second fills a
// buffer allocated for that size. The size is checked against the limit before allocation, and a
// list's entry count against the buffer before copying. Results separate an absent item, after
// which callers may go on, from a malformed reply or lack of memory, which FetchFailed treats as
// the end of the query. The last two functions link the fetched text to a setting's field.
constexpr DWORD kAccessDenied = 5;

// Room for a reply of size bytes, zero-filled, with a terminating wide character after it.
MemoryBlock<BYTE[]> AllocReply(size_t bytes) {
    MemoryBlock<BYTE[]> block = AllocArrayBlock<BYTE>(bytes + sizeof(WCHAR));
    if (block) std::memset(block.get(), 0, bytes + sizeof(WCHAR));
    return block;
}

// A text reply of the size reported, at least minBytes, rounded to whole characters.
FetchResult AllocText(DWORD needed, size_t minBytes, MemoryBlock<WCHAR[]>* text, DWORD* size) {
    // Tested before the rounding below, which keeps the reported size small enough for the
    // arithmetic.
    if (needed > kMaxBidiAnswerBytes) return FetchResult::Malformed;
    size_t bytes = needed < minBytes ? minBytes : needed;
    // Rounds an odd size up: 7 bytes become 8, giving four characters plus one for the terminator.
    // The size handed back stays 8, so the library is never offered the terminator's place.
    bytes = (bytes + 1) & ~size_t{1};
    *text = AllocArrayBlock<WCHAR>(bytes / sizeof(WCHAR) + 1);
    if (!*text) return FetchResult::NoMemory;
    std::memset(text->get(), 0, bytes + sizeof(WCHAR));
    *size = static_cast<DWORD>(bytes);
    return FetchResult::Ok;
}

}  // namespace

FetchResult FetchList(const BidiChannel& channel, DWORD code, BidiList* list) {
    // Emptied first, so that each early return leaves a list of count 0 and not the entries of an
    // earlier fetch.
    list->entries.reset();
    list->count = 0;
    DWORD needed = 0;
    channel.api->getItem(channel.query, code, nullptr, 0, &needed);
    if (needed == 0) return FetchResult::Nothing;
    if (needed > kMaxBidiAnswerBytes) return FetchResult::Malformed;
    // Rounds down to whole entries: 12 bytes hold 3, and 10 bytes hold 2.
    const size_t capacity = needed / sizeof(uint32_t);
    MemoryBlock<BYTE[]> reply = AllocReply(needed);
    list->entries = AllocArrayBlock<uint32_t>(capacity + 1);
    if (!reply || !list->entries) return FetchResult::NoMemory;
    DWORD placed = 0;
    const LONG result = channel.api->getItem(channel.query, code, reply.get(), needed, &placed);
    // Success with an empty list, so callers go on as if the device had nothing to report.
    if (result == -1) return FetchResult::Ok;
    // The sign is tested before the cast, as a negative number would turn into a huge count. A
    // claim of 5 entries in a 12-byte reply is refused.
    if (result < 0 || static_cast<size_t>(result) > capacity) return FetchResult::Malformed;
    std::memcpy(list->entries.get(), reply.get(), size_t(result) * sizeof(uint32_t));
    list->count = static_cast<size_t>(result);
    return FetchResult::Ok;
}

FetchResult FetchText(const BidiChannel& channel, DWORD code, size_t minBytes, MemoryBlock<WCHAR[]>* text) {
    DWORD needed = 0;
    channel.api->getItem(channel.query, code, nullptr, 0, &needed);
    if (needed == 0) return FetchResult::Nothing;
    DWORD size = 0;
    if (const FetchResult made = AllocText(needed, minBytes, text, &size); made != FetchResult::Ok) return made;
    DWORD placed = 0;
    const LONG result = channel.api->getItem(channel.query, code, text->get(), size, &placed);
    // Both 0 and -1 mean that no text was placed; callers then leave the setting as it is.
    return result != 0 && result != -1 ? FetchResult::Ok : FetchResult::Nothing;
}

FetchResult FetchCategoryText(const BidiChannel& channel, DWORD subCode, size_t minBytes,
                              MemoryBlock<WCHAR[]>* text, DWORD* reported, bool* stored) {
    DWORD needed = 0;
    *stored = false;
    if (!channel.api->getCategoryItem(channel.query, kBidiCategoryDevice, subCode, nullptr, 0, &needed) &&
        GetLastError() != kAccessDenied) {
        return FetchResult::Nothing;
    }
    *reported = needed;
    DWORD size = 0;
    // Unlike FetchText, a reported size of 0 does not end the call: a buffer of at least minBytes
    // is still offered to the library.
    if (const FetchResult made = AllocText(needed, minBytes, text, &size); made != FetchResult::Ok) return made;
    DWORD placed = 0;
    *stored = channel.api->getCategoryItem(channel.query, kBidiCategoryDevice, subCode, text->get(), size, &placed);
    // Ok even when the second call failed, so callers must look at *stored before using the text.
    return FetchResult::Ok;
}

FetchResult FetchCategoryNumber(const BidiChannel& channel, DWORD subCode, uint32_t* value, DWORD* reported) {
    DWORD needed = 0;
    *value = 0;
    if (!channel.api->getCategoryItem(channel.query, kBidiCategoryDevice, subCode, nullptr, 0, &needed) &&
        GetLastError() != kAccessDenied) {
        return FetchResult::Nothing;
    }
    *reported = needed;
    if (needed == 0) return FetchResult::Ok;
    if (needed > kMaxBidiAnswerBytes) return FetchResult::Malformed;
    // At least four bytes are allocated because four are copied out below. A 2-byte reply is
    // padded with zeros, while the library is still told the size is 2.
    MemoryBlock<BYTE[]> reply = AllocReply(needed < sizeof *value ? sizeof *value : needed);
    if (!reply) return FetchResult::NoMemory;
    DWORD placed = 0;
    if (channel.api->getCategoryItem(channel.query, kBidiCategoryDevice, subCode, reply.get(), needed, &placed)) {
        std::memcpy(value, reply.get(), sizeof *value);
    }
    return FetchResult::Ok;
}

FetchResult FetchNumber(const BidiChannel& channel, DWORD code, uint32_t* value) {
    DWORD needed = 0;
    channel.api->getItem(channel.query, code, nullptr, 0, &needed);
    // Guarantees that the four bytes copied below lie within the reply; of a longer reply only the
    // first entry is used.
    if (needed < sizeof *value) return FetchResult::Nothing;
    if (needed > kMaxBidiAnswerBytes) return FetchResult::Malformed;
    MemoryBlock<BYTE[]> reply = AllocReply(needed);
    if (!reply) return FetchResult::NoMemory;
    DWORD placed = 0;
    if (channel.api->getItem(channel.query, code, reply.get(), needed, &placed) == -1) return FetchResult::Nothing;
    std::memcpy(value, reply.get(), sizeof *value);
    return FetchResult::Ok;
}

size_t GetItemCapacity(PrinterContext* context, uint16_t id) {
    const SettingItem* row = FindSettingItem(context, id);
    // With 0 for a missing setting, the text buffer is sized by the device's reported size alone.
    return row ? GetTypeWordSize(row->typeWord) : 0;
}

void StoreItemText(PrinterContext* context, uint16_t id, const WCHAR* text) {
    if (SettingItem* row = FindSettingItem(context, id)) SetItemText(context, row, text);
}

}  // namespace tavl
