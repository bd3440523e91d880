// What the status items with records of their own share: a record bounded by its version's size,
// bounded reads of its fixed-size ANSI fields, the text checks and the job-value stores that wait
// for the set to be verified.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "exclude/api_session.h"
#include "exclude/status/status_handlers.h"
#include "platform/base/win_types.h"

namespace tavl::exc {

// One caller's record of a status item, with the size of the version it is read in. Every field
// access is checked against that size: a field that lies outside reads as 0 or empty and is never
// written.
class StatusRecordView {
public:
    StatusRecordView(uint8_t* bytes, size_t size) : bytes_(bytes), size_(bytes ? size : 0) {}
    size_t Size() const { return size_; }
    bool Holds(size_t offset, size_t bytes) const { return offset <= size_ && bytes <= size_ - offset; }
    uint32_t U32(size_t offset) const;
    int32_t I32(size_t offset) const { return static_cast<int32_t>(U32(offset)); }
    int16_t I16(size_t offset) const;
    void SetU32(size_t offset, uint32_t value);
    void SetI16(size_t offset, int16_t value);
    // The ANSI text of a field of fieldBytes bytes: up to its first NUL or the field's end, never
    // past it (a field without terminator is taken whole).
    std::string Text(size_t offset, size_t fieldBytes) const;
    // Writes text into the field, cut to fieldBytes - 1 bytes and always terminated; the rest of
    // the field zeroed.
    void SetText(size_t offset, size_t fieldBytes, std::string_view text);
    // Zero-fills the bytes from offset to the end of the record.
    void ZeroFrom(size_t offset);

private:
    uint8_t* bytes_;
    size_t size_;
};

// The version a set handler reads the record in (ServedRecordVersion) and its record.
struct RecordRequest {
    ApiSession* session;
    PrinterContext* context;
    uint32_t version;
    StatusRecordView record;
};
// The request of a set or verify: the record sized by the version it is served in (the sizes of
// the version table, or the item's fixed size).
RecordRequest MakeRecordRequest(ApiSession* session, uint32_t id, uint8_t* record);
// The record of a get in the version asked; size 0 for a null record.
StatusRecordView MakeGetRecord(uint32_t id, uint8_t* record, uint32_t version);

// Whether the text may enter a setting that reaches a job header or a store: no double quote and
// no control byte (CR and LF included) outside double-byte characters.
bool IsPlainText(std::string_view text);
// No DBCS lead byte, nothing below 32, no 127; with forbidden, none of its bytes either.
bool IsPrintableSingleByteText(std::string_view text, std::string_view forbidden = {});
bool IsAllDigitsText(std::string_view text);
// A switch value of a record: 0 or 1.
inline bool IsZeroOrOne(uint32_t value) { return value <= 1; }
bool IsAllAlphanumericText(std::string_view text);

// A text setting's value as ANSI, and a write of one (cut to the setting's field).
std::string ReadTextSetting(PrinterContext* context, uint16_t setting);
void WriteTextSetting(PrinterContext* context, uint16_t setting, std::string_view text);

// Store job value mask once the set is verified (at once outside a set).
void StoreJobValueLater(ApiSession* session, uint32_t mask);
// Writes the setting to its own store (printer data or the printer's settings INI) now, as the
// re-merge after a set reads these settings back from their store; should the set be refused, the
// store gets back the value it held before. False when the store refused the write (it is then as
// it was): the handler refuses the set with RefuseStoreWrite.
[[nodiscard]] bool WriteSettingToStore(ApiSession* session, uint16_t setting);


// Whether the record's version is allowed at the handle's level.
bool IsRecordVersionAllowed(const RecordRequest& request, uint32_t id);

// Refuses with the error code: sets it and answers -1.
int RefuseWith(ApiSession* session, int32_t code);

// Whether a text the job carries in a quoted value of a PJL line (the watermark's, the header and
// footer's own) may be set: 1, else -1. A double quote or a control character, which would end the
// value or its line, is refused as every other value the item does not take (the dispatcher's
// TAVLDRV_ERROR_NOT_ALLOWED); bytes that are no text of the machine's code page, and characters the
// printer's Shift-JIS lacks, with TAVLDRV_ERROR_BAD_TEXT.
int CheckJobLineText(ApiSession* session, std::string_view text);

}  // namespace tavl::exc
