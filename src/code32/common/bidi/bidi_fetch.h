// Reading one reply item of a device query into a bounded buffer. Replies are outside input: sizes
// and counts are checked against the buffer before anything is used.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/base/owned_handles.h"
#include "common/bidi/bidi_api_table.h"
#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// The largest reply the driver takes: 16,384 entries of a list, or a text of 64 KiB.
constexpr DWORD kMaxBidiAnswerBytes = 64 * 1024;

enum class FetchResult {
    Ok,         // the answer is in the buffer (a list may be empty: the device had nothing)
    Nothing,    // the device reported nothing for the code
    Malformed,  // the reply does not fit what it claims (too large, more entries than bytes)
    NoMemory,
};
// A fetch that ends the query: the reply was malformed or memory ran out.
inline bool FetchFailed(FetchResult result) {
    return result == FetchResult::Malformed || result == FetchResult::NoMemory;
}

// A list of 32-bit entries; Entry gives 0 past its end, for lists read in step with another.
struct BidiList {
    MemoryBlock<uint32_t[]> entries;
    size_t count = 0;
    uint32_t Entry(size_t index) const { return index < count ? entries[index] : 0; }
};

// What one query talks to: the library's table, the device and the query handle.
struct BidiChannel {
    const BidiApiTable* api;
    HANDLE device;
    HANDLE query;
};

// A list item. A result of -1 gives an empty list.
FetchResult FetchList(const BidiChannel& channel, DWORD code, BidiList* list);
// A text item into text (capacity characters, at least minBytes of buffer for the library);
// Ok only when the fetch reports a non-zero result. Always terminated.
FetchResult FetchText(const BidiChannel& channel, DWORD code, size_t minBytes, MemoryBlock<WCHAR[]>* text);
// A category text item: the size query (a failure with last error 5 counts as answered; any other
// failure gives Nothing), its size in *reported, then the fetch; *stored when the fetch succeeded.
FetchResult FetchCategoryText(const BidiChannel& channel, DWORD subCode, size_t minBytes,
                              MemoryBlock<WCHAR[]>* text, DWORD* reported, bool* stored);
// A 32-bit category item: Nothing when the size query failed (not with last error 5); Ok with
// *reported 0 when the device reported no size, else Ok with the value (0 when the fetch failed).
FetchResult FetchCategoryNumber(const BidiChannel& channel, DWORD subCode, uint32_t* value, DWORD* reported);
// A 32-bit item: the first entry; Nothing when shorter than 4 bytes or the fetch gives -1.
FetchResult FetchNumber(const BidiChannel& channel, DWORD code, uint32_t* value);

// The byte capacity of a setting's field (0 when the context has no such setting).
size_t GetItemCapacity(PrinterContext* context, uint16_t id);
// Stores wide text into a text setting, cut to its field.
void StoreItemText(PrinterContext* context, uint16_t id, const WCHAR* text);

}  // namespace tavl
