// The device-font and font-substitution lines.
#include "gr2k/job_header/font_lines.h"

#include <cstdint>
#include <string>

#include "common/context/printer_context.h"
#include "common/settings/font_list_handles.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "gr2k/job_header/device_text.h"
#include "gr2k/job_header/pjl_field_text.h"

namespace tavl::gr {
namespace {

constexpr size_t kFontNameChars = 32;
constexpr uint16_t kUnusedFontId = 0xFFFF;

// The rows of a font list: its count setting (bounded by its buffer) and its buffer.
struct FontRows {
    const BYTE* rows = nullptr;
    size_t count = 0;
};

FontRows ReadFontRows(PrinterContext* context, uint16_t countId, uint16_t bufferId, size_t rowBytes) {
    const LONG_PTR count = GetItemValue(context, countId);
    const auto handle = static_cast<uint32_t>(GetItemValue(context, bufferId));
    const BYTE* rows = GetFontListBuffer(context, handle);
    if (count <= 0 || !rows) return {};
    const size_t held = GetFontListBufferSize(context, handle) / rowBytes;
    return {rows, static_cast<size_t>(count) < held ? static_cast<size_t>(count) : held};
}

// A name of 32 wide characters (not always terminated) from printer data, in the printer's encoding
// and at most maxBytes bytes, without the characters that would end its quoted list or its line.
void WriteFontName(const BYTE* field, size_t maxBytes, TextSink& sink) {
    WCHAR name[kFontNameChars + 1] = {};
    for (size_t i = 0; i < kFontNameChars; ++i) name[i] = static_cast<WCHAR>(field[2 * i] | field[2 * i + 1] << 8);
    WriteFieldText(PrinterText(name, maxBytes), maxBytes, sink);
}

// The line's start and its quoted list are written by the caller between these two.
void BeginListLine(std::string_view start, TextSink& sink) {
    sink.Append(start);
    sink.Append("\"");
}
// The last character written (the last '/', or the opening quote of an empty list) becomes the
// closing quote.
void EndListLine(TextSink& sink) {
    sink.ReplaceLast('"');
    sink.Append(" \r\n");
}

}  // namespace

void WriteDeviceFontIds(PrinterContext* context, TextSink& sink) {
    const FontRows fonts = ReadFontRows(context, kSettingDeviceFontNum, kSettingDeviceFont, kDeviceFontRowBytes);
    if (fonts.count == 0) return;
    BeginListLine("@PJL SET DEVFONTID = ", sink);
    for (size_t i = 0; i < fonts.count; ++i) {
        const BYTE* row = fonts.rows + i * kDeviceFontRowBytes;
        const auto id = static_cast<uint16_t>(row[0] | row[1] << 8);
        if (id == kUnusedFontId) continue;
        sink.Append(std::to_string(id));
        sink.Append("+");
        WriteFontName(row + 4, kFontNameChars, sink);
        sink.Append("/");
    }
    EndListLine(sink);
}

void WriteFontSubstitutionTable(PrinterContext* context, TextSink& sink) {
    const FontRows pairs = ReadFontRows(context, kSettingFontTableNum, kSettingFontTable, kFontSubstitutionRowBytes);
    if (pairs.count == 0) return;
    BeginListLine("@PJL SET SUBFONTTABLE = ", sink);
    for (size_t i = 0; i < pairs.count; ++i) {
        const BYTE* row = pairs.rows + i * kFontSubstitutionRowBytes;
        WriteFontName(row, 2 * kFontNameChars, sink);
        sink.Append("+");
        WriteFontName(row + 2 * kFontNameChars, 2 * kFontNameChars, sink);
        sink.Append("/");
    }
    EndListLine(sink);
}

}  // namespace tavl::gr
