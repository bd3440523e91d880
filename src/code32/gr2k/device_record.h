// The renderer's per-device-context record (the engine's PDEV): built by DrvEnablePDEV for a
// printer and a device mode, handed back to every hook, and allocated from its own memory pool.
#pragma once

#include <cstdint>

#include "gr2k/device_memory_pool.h"
#include "gr2k/output_stream.h"
#include "gr2k/state_caches.h"
#include "platform/base/kernel32.h"
#include "platform/engine/winddi.h"

namespace tavl {
struct PrinterContext;
}

namespace tavl::gr {

// The value at both ends of a valid record.
inline constexpr uint32_t kDeviceRecordMagic = 0x19651013;

// Job flags.
enum : uint32_t {
    kJobDocumentStarted = 0x4,
    kJobOutputAborted = 0x8,
    kJobPageOpen = 0x8000,
    kJobContinuedAfterReset = 0x100000,
};

// Buckets of the downloaded-glyph table.
inline constexpr size_t kGlyphBucketCount = 1024;

// The page as the context describes it; all values 32-bit.
struct PageGeometry {
    int32_t paperWidth;              // as GetCurrentPaperSize gives it
    int32_t paperLength;
    int32_t physicalWidthDots;       // setting 41
    int32_t physicalLengthDots;      // setting 40
    int32_t printableWidthDots;      // setting 43
    int32_t printableLengthDots;     // setting 42
    int32_t printableWidthTenthMm;   // dots × 254 ÷ resolution
    int32_t printableLengthTenthMm;
    int32_t paperSize;               // setting 8 dmPaperSize
    int32_t offsetXDots;             // setting 44
    int32_t offsetYDots;             // setting 45
};

// A realised brush's record layout (24 bytes), as the solid brush of the record holds it.
struct SolidBrushRecord {
    uint8_t bytes[24];
};

struct DeviceRecord {
    uint32_t headMagic;
    PrinterContext* context;
    DeviceMemoryPool* pool;
    HANDLE printer;
    HDEV engineDevice;
    HSURF surface;
    HPALETTE palette;
    uint32_t jobFlags;
    PageGeometry page;
    uint32_t pageCount;
    uint32_t deviceFontCount;
    HMODULE module;
    int16_t copies;                  // setting 12 dmCopies
    int16_t rasterMode;              // setting 174; non-zero = banded raster output
    int16_t colourProcess;           // setting 175
    int16_t orientationIndex;        // setting 7 dmOrientation - 1
    uint16_t resolution;             // setting 14 dmPrintQuality; 600 when 0
    int16_t language;                // setting 169
    uint16_t passThrough;            // bit 0 of setting 620
    uint32_t machineColourType;      // setting 234
    uint32_t emfSpooling;            // setting 193
    uint32_t colour;                 // setting 15 dmColor (1 monochrome, 2 colour)
    int16_t printArea;               // setting 173
    uint32_t deviceFontSwitch;       // setting 353
    uint32_t fontOptionFlag;         // setting 364 non-zero or bit 0x80 of setting 348
    uint32_t fontOption18;           // setting 367
    char* jobName;                   // multibyte, in the pool
    int16_t jobNameLength;           // in bytes
    void* deviceFontTable;
    void* clipCache;                 // the 32-byte clip-state record (pool)
    SolidBrushRecord solidBrush;
    OutputStream stream;
    StateCaches caches;
    int32_t bandOriginX;
    int32_t bandOriginY;
    int32_t bandCounter;
    uint32_t surfaceWidth;           // printable width in dots
    uint32_t surfaceHeight;          // printable length in dots
    const WCHAR* pluginFileName;     // the output plug-in's file name from the model record
    HANDLE colourTransform;
    HANDLE colourProfile;
    uint8_t colourMatching;          // setting 130
    uint8_t icmType;                 // setting 131
    uint32_t textAsBitmap;
    void* glyphBuckets[kGlyphBucketCount];
    uint16_t glyphGeneration;
    uint32_t printMethod;            // setting 209
    DEVMODEW* devModeCopy;           // the application's device mode (pool), or null
    uint32_t jobId;
    uint32_t pageStarted;            // set to 1 by DrvStartPage
    uint32_t apiFlag;                // setting 243, read at DrvStartDoc
    uint32_t printMethod7;           // 1 when setting 209 is 7
    uint32_t escapeSecrets;          // job-value escapes that wrote a password or key (one bit each)
    OSVERSIONINFOW osVersion;
    // The text cache: the font id (iUniq) and glyph mode of the last font record of the page.
    uint32_t textCacheValid;
    uint32_t textFontId;
    uint8_t textGlyphMode;
    uint32_t tailMagic;
};

// True when the record is present and both magics are kDeviceRecordMagic.
bool IsValidDeviceRecord(const DeviceRecord* record);

// The record when it is valid; otherwise sets ERROR_INVALID_PARAMETER and answers null. Hooks
// that report errors start with it.
DeviceRecord* CheckDeviceRecord(DHPDEV device);
DeviceRecord* CheckSurfaceRecord(const SURFOBJ* surface);

// The common end of a failed DrvEnablePDEV and of DrvDisablePDEV: frees the device-mode copy,
// closes the context and destroys the pool (the record with it).
void ReleaseDeviceRecord(DeviceRecord* record);

// Raster mode with colour process 1 and colour 1.
bool IsMonochromeRaster(const DeviceRecord& record);

// The record of a surface the engine hands a hook (its SURFOBJ's dhpdev); null without one.
DeviceRecord* RecordOfSurface(const SURFOBJ* surface);

}  // namespace tavl::gr
