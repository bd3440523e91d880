// The command-record writers of vector mode. Each reserves its bytes in the page's output stream,
// fills them and answers the record, or null when the reservation failed (nothing is written then).
#pragma once

#include <cstddef>
#include <cstdint>

#include "gr2k/records/command_record_layout.h"
#include "gr2k/records/drawing_state.h"
#include "gr2k/records/font_selection.h"
#include "gr2k/stream/output_stream.h"
#include "platform/engine/winddi.h"

namespace tavl::gr {

struct DeviceRecord;

// 0x10: the rectangle and, for kinds other than 5 and 6, the second rectangle.
void* WriteRectRecord(OutputStream* stream, const RECTL& rect, const RECTL& second, uint8_t kind);
// 0x10 kind 5 in the device record's stream: the clip rectangle.
void* WriteClipRectRecord(DeviceRecord* record, const RECTL& rect);

// 0x30 from a colour state.
void* WriteColourRecord(OutputStream* stream, const ColourState& state);
// 0x31: the ternary raster operation (0xF0 is sent as 0xCC).
void* WriteRopRecord(OutputStream* stream, uint8_t rop);
// 0x32: the paint mode.
void* WritePaintModeRecord(OutputStream* stream, uint8_t mode);

// The line records of a line state: 0x33 width, dash pattern and dash unit; 0x34 dash offset;
// 0x35 end cap; 0x36 join and miter limit. Caps and joins other than 1 and 2 are sent as 0.
void* WriteLineWidthRecord(OutputStream* stream, const LineState& line);
void* WriteDashUnitRecord(OutputStream* stream, const LineState& line);
void* WriteEndCapRecord(OutputStream* stream, const LineState& line);
void* WriteJoinRecord(OutputStream* stream, const LineState& line);
// 0x37.
void* WriteClipResetRecord(OutputStream* stream);

// 0x40: the brush's pattern. Kind 0 sends no data, kind 2 one bit per pixel, kind 3 one bit or
// three bytes per pixel; only 16, 32 and 64 pixel patterns carry data. Any other kind or depth
// writes nothing and answers null.
void* WriteBrushRecord(OutputStream* stream, const RealizedBrush* brush);

// 0x50 and 0x56 from a font selection.
void* WriteFontSelectRecord(OutputStream* stream, const FontSelection& font);
void* WriteFontDefinitionRecord(OutputStream* stream, const FontSelection& font);
// The font flags word of the font records.
uint16_t FontRecordFlags(const FontSelection& font);

// 0x51 kind 0: one character in its cell.
void* WriteTextRecord(OutputStream* stream, const RECTL& cell, int32_t originX, int32_t originY, uint16_t code);
// 0x51 kind 1: one character with its glyph data.
void* WriteTextDataRecord(OutputStream* stream, const RECTL& cell, int32_t originX, int32_t originY, uint16_t code,
                          const void* data, size_t length);
// 0x52: the glyph list (one entry, or one per character), then the character codes.
void* WriteGlyphStringRecord(OutputStream* stream, const RECTL& rect, int32_t originX, int32_t originY,
                             const uint16_t* codes, const uint16_t* glyphs, uint16_t codeCount, uint16_t glyphCount);

// The fields of a glyph download record (0x53 keeps the glyph in the printer, 0x57 draws it once).
struct GlyphDownload {
    uint8_t opcode;
    uint8_t flags;
    RECTL rect;
    int32_t originX;
    int32_t originY;
    int32_t values[4];   // the words at 36, 40, 44 and 48
    uint16_t code;
    uint8_t byte62;      // the data's compression kind
    const void* data;    // null without data
    uint32_t dataLength;
    uint32_t room;       // bytes the record keeps for the data
};
void* WriteGlyphDownloadRecord(OutputStream* stream, const GlyphDownload& glyph);

// 0x54: a glyph bitmap. Writes nothing and answers null when data, its length or its room is 0.
struct GlyphBitmap {
    uint8_t flags;
    uint32_t values[2];  // the words at 12 and 16
    uint16_t code;
    uint8_t byte26;      // the data's compression kind
    const void* data;
    uint32_t dataLength;
    uint32_t room;
};
void* WriteGlyphBitmapRecord(OutputStream* stream, const GlyphBitmap& glyph);

// 0x55: glyph metrics, entries of 6 bytes each.
void* WriteGlyphMetricsRecord(OutputStream* stream, uint8_t flags, const RECTL& rect, uint32_t value24,
                              uint32_t value28, const void* entries, uint16_t count);

// 0x60 and 0x61.
void* WritePageSetupRecord(OutputStream* stream, DWORD width, DWORD height, DWORD xDpi, DWORD yDpi);
void* WritePageEndRecord(OutputStream* stream);

}  // namespace tavl::gr
