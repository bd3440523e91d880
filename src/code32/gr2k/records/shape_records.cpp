// The rectangle records (0x10) and the page-setup record (0x60).
#include "gr2k/device_record.h"
#include "gr2k/records/command_record_layout.h"
#include "gr2k/records/command_records.h"
#include "gr2k/records/record_bytes.h"

namespace tavl::gr {

void* WriteRectRecord(OutputStream* stream, const RECTL& rect, const RECTL& second, uint8_t kind) {
    const bool single = kind == kRectClip || kind == kRectSingleOnly;
    // Kinds 5 and 6 take 24 bytes, the others 40; the length field carries the same number.
    const size_t size = single ? kRectRecordShortBytes : sizeof(RectRecord);
    uint8_t* bytes = ReserveRecord(stream, size);
    if (!bytes) return nullptr;
    RectRecord header{kOpRectangle, 0, kind, 0, static_cast<uint32_t>(size), rect, second};
    // The local record always holds both rectangles, so the copy must stop at size: a full 40-byte
    // copy would run past a 24-byte reservation.
    std::memcpy(bytes, &header, size);
    return bytes;
}

void* WriteClipRectRecord(DeviceRecord* record, const RECTL& rect) {
    // The second argument only satisfies the signature, since kind 5 leaves that rectangle out.
    return WriteRectRecord(&record->stream, rect, rect, kRectClip);
}

void* WritePageSetupRecord(OutputStream* stream, DWORD width, DWORD height, DWORD xDpi, DWORD yDpi) {
    uint8_t* bytes = ReserveRecord(stream, sizeof(PageSetupRecord));
    if (bytes) {
        // Width and height keep 32 bits, while the resolutions are cut to their low 16.
        PutHeader(bytes, PageSetupRecord{kOpPageSetup, {}, width, height, static_cast<uint16_t>(xDpi),
                                         static_cast<uint16_t>(yDpi)});
    }
    return bytes;
}

}  // namespace tavl::gr
