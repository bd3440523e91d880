// The spool file of a job printed with EMF spooling: the printer context records the document's
// device mode and name, its escapes and its pages' drawing records into it, and the print processor
// reads it back and plays it on a printer context of its own. The layout is described in
// docs/platform.md ("Spool files"); every field is little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "printing/page_records.h"

namespace tavl::platform::printing {

// The file's first bytes and its version.
inline constexpr uint8_t kSpoolMagic[8] = {'T', 'A', 'V', 'L', 'S', 'P', 'L', '1'};
inline constexpr uint32_t kSpoolVersion = 1;
inline constexpr size_t kSpoolFileHeaderSize = 16;  // magic, version, reserved 0

// Every record: its kind, a reserved 0, and the payload's length after these 8 bytes.
struct SpoolRecordHeader {
    uint16_t kind;
    uint16_t reserved;
    uint32_t length;
};
static_assert(sizeof(SpoolRecordHeader) == 8);

enum SpoolRecordKind : uint16_t {
    kSpoolDocument = 1,   // device mode and document name; the file's first record
    kSpoolEscape = 2,     // an escape the driver takes at this point of the job
    kSpoolStartDoc = 3,   // the document starts (the driver's StartDoc)
    kSpoolPageStart = 4,  // a page's drawing records follow
    kSpoolShape = 5,
    kSpoolImage = 6,
    kSpoolFill = 7,
    kSpoolText = 8,
    kSpoolPageEnd = 9,
    kSpoolEnd = 10,      // the document ends; nothing may follow
    kSpoolResetDc = 11,  // the device mode changes between pages (ResetDCW)
    kSpoolImageOperation = 12,  // an image copied, or stretched with a raster operation
    kSpoolBlit = 20,            // a block transfer with its brush, source bitmap and mask
};

// The flag of a shape record whose pen style, mix, fill mode, dashes and closed figures follow its
// points and figures.
inline constexpr uint32_t kSpoolShapePenAndMix = 64;
// The flag of a shape record whose pen's and brush's kinds, hatches and patterns and its colour
// management follow, after the pen style and mix (without it both are solid, colours unmanaged).
inline constexpr uint32_t kSpoolShapeBrushes = 128;
// The flag of a text record whose colour management follows its advances.
inline constexpr uint32_t kSpoolTextColours = 128;
// The bit of a brush's kind word that marks a hatch whose gaps leave the page as it is.
inline constexpr uint32_t kSpoolBrushGapsLeft = 0x100;
// Most dashes and gaps of a pen's own style.
inline constexpr uint32_t kMaxSpoolPenDashes = 16;

// Largest spool file: a job whose pages would pass it stops with an error.
inline constexpr uint64_t kMaxSpoolFileBytes = uint64_t{256} << 20;
// Largest device mode, document name (UTF-16 units) and escape input a spool file holds.
inline constexpr uint32_t kMaxSpoolDevModeBytes = 0xFFFF;
inline constexpr uint32_t kMaxSpoolNameUnits = 1024;
inline constexpr uint32_t kMaxSpoolEscapeBytes = 1u << 20;
// Bounds of the drawing records, as the printer context makes them.
inline constexpr uint32_t kMaxSpoolPoints = 1u << 16;
inline constexpr uint32_t kMaxSpoolClipRects = 1024;
inline constexpr uint32_t kMaxSpoolTextUnits = 4096;
inline constexpr uint32_t kMaxSpoolFaceUnits = 32;
inline constexpr int32_t kMaxSpoolImageSide = 16384;
inline constexpr uint64_t kMaxSpoolImagePixels = uint64_t{1} << 26;
inline constexpr int32_t kMaxSpoolEmPixels = 1024;
inline constexpr int32_t kMaxSpoolPatternSide = 256;

struct SpoolDocument {
    std::vector<uint8_t> devMode;
    std::u16string name;
};
struct SpooledEscape {
    int32_t code = 0;
    std::vector<uint8_t> input;
};
// One item of a spool file after its start, as the reader gives it.
struct SpooledItem {
    SpooledEscape escape;           // an escape
    std::vector<uint8_t> devMode;   // a device-mode change
    std::vector<PageRecord> page;   // a page's drawing records
};

// The bytes of the file's header and its document record.
std::vector<uint8_t> EncodeSpoolStart(const SpoolDocument& document);
// The bytes of one escape record; empty when its input passes kMaxSpoolEscapeBytes.
std::vector<uint8_t> EncodeSpoolEscape(const SpooledEscape& escape);
// The bytes of a record without payload (kSpoolStartDoc, kSpoolEnd).
std::vector<uint8_t> EncodeSpoolMarker(SpoolRecordKind kind);
// The bytes of a device-mode change; empty when the device mode passes kMaxSpoolDevModeBytes.
std::vector<uint8_t> EncodeSpoolResetDc(const std::vector<uint8_t>& devMode);
// The bytes of a page: its start, its drawing records, its end.
std::vector<uint8_t> EncodeSpoolPage(const std::vector<PageRecord>& page);

// Reads a spool file item by item. Every count and size is checked against the bytes left before
// anything is allocated, so reading costs time and memory linear in the file's size.
class SpoolFileReader {
public:
    enum class Item { Escape, StartDoc, ResetDc, Page, End, Malformed };

    explicit SpoolFileReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    // The file's header and document record; false for a file of another kind or version, or one
    // longer than kMaxSpoolFileBytes.
    bool ReadStart(SpoolDocument& document);
    // The next item after the start: an escape, the document's start, a device-mode change, a whole
    // page, or the end (Malformed when bytes follow it or the file stops before it); its contents in
    // item.
    Item Next(SpooledItem& item);

private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
    bool ended_ = false;
};

// Whether the whole file reads as a document: its start, items, the driver's start before the
// first page and the first device-mode change, and its end with nothing after.
bool CheckSpoolFile(std::span<const uint8_t> bytes);

}  // namespace tavl::platform::printing
