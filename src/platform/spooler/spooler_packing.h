// Packing an info record and its strings into a caller's buffer, with the spooler's two-call size
// contract (a null or short buffer gives ERROR_INSUFFICIENT_BUFFER and the size needed).
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/kernel32.h"

namespace tavl::platform::spooler {

// Lays out the data behind a record: measured first, then written once the buffer is known to be
// large enough. Without a target every Add returns null and only the size grows.
class InfoPacker {
public:
    InfoPacker(size_t recordSize, BYTE* target) : offset_(recordSize), target_(target) {}

    // A terminated string (always packed, also when empty).
    WCHAR* AddString(const std::u16string& text);
    // Null for an empty text, which the caller's record reports as absent.
    WCHAR* AddOptionalString(const std::u16string& text);
    // Strings each terminated, then one more terminator; null for an empty list.
    WCHAR* AddMultiString(const std::vector<std::u16string>& texts);
    // Bytes aligned for a structure; null when empty.
    BYTE* AddBytes(const std::vector<BYTE>& bytes);

    size_t Size() const { return offset_; }

private:
    BYTE* Reserve(size_t size, size_t alignment);

    size_t offset_;
    BYTE* target_;
};

// Fills a Record and its data into buffer with fill(packer, record): sets *needed, fails with
// ERROR_INSUFFICIENT_BUFFER when the buffer is null or too small, else writes it and succeeds.
template <typename Record, typename Fill>
BOOL PackInfo(LPBYTE buffer, DWORD size, LPDWORD needed, Fill fill) {
    Record measured{};
    InfoPacker measure(sizeof(Record), nullptr);
    fill(measure, measured);
    size_t total = measure.Size();
    if (needed) *needed = static_cast<DWORD>(total);
    if (!buffer || size < total) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    Record record{};
    InfoPacker writer(sizeof(Record), buffer);
    fill(writer, record);
    std::memcpy(buffer, &record, sizeof record);
    return TRUE;
}

// The same for an array of count records, fill(packer, record, index) for each, their data behind
// them all; no records need no buffer.
template <typename Record, typename Fill>
BOOL PackInfoArray(LPBYTE buffer, DWORD size, LPDWORD needed, size_t count, Fill fill) {
    std::vector<Record> records(count);
    InfoPacker measure(count * sizeof(Record), nullptr);
    for (size_t index = 0; index < count; ++index) fill(measure, records[index], index);
    const size_t total = measure.Size();
    if (needed) *needed = static_cast<DWORD>(total);
    if (size < total || (!buffer && total > 0)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    records.assign(count, Record{});
    InfoPacker writer(count * sizeof(Record), buffer);
    for (size_t index = 0; index < count; ++index) fill(writer, records[index], index);
    if (count > 0) std::memcpy(buffer, records.data(), count * sizeof(Record));
    return TRUE;
}

}  // namespace tavl::platform::spooler
