// The printer's three font lists in printer data, loaded into and saved from the context.

#include "common/settings_store/font_list_store.h"

#include <cstring>

#include "common/base/memory.h"
#include "common/context/printer_context.h"
#include "common/library_variant/library_variant.h"
#include "common/model_image/font_lists.h"
#include "common/settings/font_list_handles.h"
#include "common/settings/setting_access.h"
#include "common/system/printer_data.h"
#include "common/system/printer_paths.h"
#include "platform/base/wide_string.h"
#include "platform/spooler/winspool.h"

namespace tavl {
namespace {

constexpr size_t kHalfRowBytes = kFontSubstitutionRowBytes / 2;
constexpr size_t kNameChars = 32;

// A device or option font list: its printer-data names, its settings and the model's list.
struct FontRowList {
    const WCHAR* countName;
    const WCHAR* rowsName;
    uint16_t countId;
    uint16_t bufferId;
    DeviceFontRow* (*buildFromModel)(PrinterContext*, uint32_t*);
};
constexpr FontRowList kDeviceFonts{u"DeviceFontNum", u"DeviceFont", 10006, 10007, BuildDeviceFontList};
constexpr FontRowList kOptionFonts{u"OptionFontNum", u"OptionFont", 10008, 10009, BuildOptionFontList};
constexpr uint16_t kSubstitutionCountId = 10004;
constexpr uint16_t kSubstitutionBufferId = 10005;

// Rows of a list: borrowed from the context or owned (the model's list, freed with the holder).
struct RowsHolder {
    const BYTE* rows = nullptr;
    uint32_t count = 0;
    void* owned = nullptr;
    ~RowsHolder() { FreeMemory(owned); }
};

bool ReadCount(HANDLE printer, const WCHAR* name, int16_t* count) {
    return ReadPrinterDataValue(printer, count, sizeof *count, name);
}

bool WriteCount(HANDLE printer, const WCHAR* name, uint32_t count) {
    const auto value = static_cast<int16_t>(count);
    return WritePrinterDataBinary(printer, &value, sizeof value, name);
}

// Forgets the list the settings name, freeing its buffer.
void ClearListSettings(PrinterContext* context, uint16_t countId, uint16_t bufferId) {
    FreeFontListBuffer(context, static_cast<uint32_t>(GetItemValue(context, bufferId)));
    SetItemValue(context, bufferId, 0);
    SetItemValue(context, countId, 0);
}

// The context's list, for a save.
void TakeContextRows(PrinterContext* context, uint16_t countId, uint16_t bufferId, RowsHolder* out) {
    out->count = static_cast<uint32_t>(GetItemValue(context, countId));
    out->rows = GetFontListBuffer(context, static_cast<uint32_t>(GetItemValue(context, bufferId)));
}

// True when a save with kFontListUnlessUnchanged may skip: a full context whose list equals the
// device-mode snapshot's.
bool EqualsSnapshotList(PrinterContext* context, uint16_t countId, uint16_t bufferId, size_t rowBytes,
                        const RowsHolder& rows) {
    if (!context->workArea || context->workArea->contextKind != kContextKindFull ||
        !context->workArea->devModeSnapshot) {
        return false;
    }
    const auto count = static_cast<uint32_t>(GetSnapshotItemValue(context, countId));
    const BYTE* saved = GetFontListBuffer(context, static_cast<uint32_t>(GetSnapshotItemValue(context, bufferId)));
    return count == rows.count && saved && rows.rows &&
           std::memcmp(saved, rows.rows, size_t{count} * rowBytes) == 0;
}

BOOL SaveRowList(HANDLE printer, PrinterContext* context, const FontRowList& list, uint32_t flags) {
    RowsHolder rows;
    if (flags & kFontListFromModel) {
        DeviceFontRow* built = list.buildFromModel(context, &rows.count);
        rows.owned = built;
        rows.rows = reinterpret_cast<const BYTE*>(built);
    } else {
        TakeContextRows(context, list.countId, list.bufferId, &rows);
    }
    if (rows.rows == nullptr || rows.count == 0) return FALSE;
    if ((flags & kFontListUnlessUnchanged) &&
        EqualsSnapshotList(context, list.countId, list.bufferId, kDeviceFontRowBytes, rows)) {
        return TRUE;
    }
    return WriteCount(printer, list.countName, rows.count) &&
           WritePrinterDataBinary(printer, rows.rows, static_cast<DWORD>(rows.count * kDeviceFontRowBytes),
                                  list.rowsName);
}

// A list the model builds, taken as the context's list and stored nowhere: what a library whose
// loads write nothing uses for a list printer data does not hold yet. TRUE also without one.
BOOL TakeModelRows(PrinterContext* context, uint16_t countId, uint16_t bufferId, void* built, uint32_t count,
                   size_t rowBytes) {
    RowsHolder rows;
    rows.owned = built;
    if (built == nullptr || count == 0) return TRUE;
    const size_t bytes = size_t{count} * rowBytes;
    const uint32_t handle = AllocFontListBuffer(context, bytes);
    BYTE* copy = GetFontListBuffer(context, handle);
    if (copy == nullptr) return FALSE;
    std::memcpy(copy, built, bytes);
    SetItemValue(context, countId, static_cast<LONG_PTR>(count));
    SetItemValue(context, bufferId, handle);
    return TRUE;
}

BOOL LoadRowList(HANDLE printer, PrinterContext* context, const FontRowList& list) {
    ClearListSettings(context, list.countId, list.bufferId);
    int16_t count = 0;
    const bool stored = ReadCount(printer, list.countName, &count);
    if (!stored && GetLibraryVariant().readOnlySettingsLoad) {
        uint32_t built = 0;
        DeviceFontRow* rows = list.buildFromModel(context, &built);
        TakeModelRows(context, list.countId, list.bufferId, rows, built, kDeviceFontRowBytes);
        return GetItemValue(context, list.countId) != 0;
    }
    if (!stored) {
        if (!SaveRowList(printer, context, list, kFontListFromModel) ||
            !ReadCount(printer, list.countName, &count)) {
            return TRUE;
        }
    }
    if (count > 0) {
        const size_t bytes = size_t(count) * kDeviceFontRowBytes;
        const uint32_t handle = AllocFontListBuffer(context, bytes);
        BYTE* rows = GetFontListBuffer(context, handle);
        if (rows && ReadPrinterDataValue(printer, rows, static_cast<DWORD>(bytes), list.rowsName)) {
            SetItemValue(context, list.countId, count);
            SetItemValue(context, list.bufferId, handle);
        } else {
            FreeFontListBuffer(context, handle);
        }
    }
    return GetItemValue(context, list.countId) != 0;
}

void NumberedName(WCHAR* out, const WCHAR* format, uint32_t n) { FormatWide(out, 32, format, n); }

// Reads the numbered halves of rows 1..count; 0 on success, else the last error.
DWORD ReadFontTable(HANDLE printer, BYTE* rows, uint32_t count) {
    DWORD result = 0;
    for (uint32_t n = 1; n <= count; ++n) {
        BYTE* row = rows + size_t(n - 1) * kFontSubstitutionRowBytes;
        WCHAR face[32];
        WCHAR device[32];
        NumberedName(face, u"TTFontTable%d", n);
        NumberedName(device, u"DevFontTable%d", n);
        if (!ReadPrinterDataValue(printer, row, kHalfRowBytes, face) ||
            !ReadPrinterDataValue(printer, row + kHalfRowBytes, kHalfRowBytes, device)) {
            std::memset(row, 0, 4);
            std::memset(row + kHalfRowBytes, 0, 4);
            result = ERROR_FILE_NOT_FOUND;
        }
    }
    return result;
}

void DeleteFontTableValues(HANDLE printer) {
    int16_t last = 0;
    if (!ReadCount(printer, u"LastFontTableNum", &last)) return;
    for (int n = 1; n <= last; ++n) {
        WCHAR name[32];
        NumberedName(name, u"TTFontTable%d", static_cast<uint32_t>(n));
        DeletePrinterDataW(printer, name);
        NumberedName(name, u"DevFontTable%d", static_cast<uint32_t>(n));
        DeletePrinterDataW(printer, name);
    }
}

BOOL WriteFontTable(HANDLE printer, const BYTE* rows, uint32_t count, uint32_t flags) {
    if (rows == nullptr) return FALSE;
    const bool defaults = (flags & kFontListDefaultTable) != 0;
    // The libraries without a user interface write over the earlier rows and leave the rest.
    if (!defaults && !GetLibraryVariant().fontTableKeepsOldRows) DeleteFontTableValues(printer);
    BOOL result = TRUE;
    for (uint32_t n = 1; n <= count; ++n) {
        const BYTE* row = rows + size_t(n - 1) * kFontSubstitutionRowBytes;
        WCHAR face[32];
        WCHAR device[32];
        NumberedName(face, defaults ? u"TTFontDefTable%d" : u"TTFontTable%d", n);
        NumberedName(device, defaults ? u"DevFontDefTable%d" : u"DevFontTable%d", n);
        if (!WritePrinterDataBinary(printer, row, kHalfRowBytes, face) ||
            !WritePrinterDataBinary(printer, row + kHalfRowBytes, kHalfRowBytes, device)) {
            result = FALSE;
        }
    }
    return WriteCount(printer, defaults ? u"DefFontTableNum" : u"LastFontTableNum", count) && result;
}

void CopyName(WCHAR* buffer, size_t capacity, const WCHAR* name) {
    if (buffer == nullptr || capacity == 0) return;
    size_t n = 0;
    for (; name && n < kNameChars && name[n] && n + 1 < capacity; ++n) buffer[n] = name[n];
    buffer[n] = 0;
}

}  // namespace

BOOL LoadDeviceFontList(HANDLE printer, PrinterContext* context) { return LoadRowList(printer, context, kDeviceFonts); }
BOOL LoadOptionFontList(HANDLE printer, PrinterContext* context) { return LoadRowList(printer, context, kOptionFonts); }

BOOL LoadFontSubstitutionTable(HANDLE printer, PrinterContext* context) {
    ClearListSettings(context, kSubstitutionCountId, kSubstitutionBufferId);
    int16_t count = 0;
    const bool stored = ReadCount(printer, u"FontTableNum", &count);
    // A library whose loads write nothing takes the model's table without storing it first.
    if (!stored && GetLibraryVariant().readOnlySettingsLoad) {
        uint32_t built = 0;
        FontSubstitutionRow* rows = BuildFontSubstitutionList(context, &built);
        return TakeModelRows(context, kSubstitutionCountId, kSubstitutionBufferId, rows, built,
                             kFontSubstitutionRowBytes);
    }
    if (!stored) {
        if (!SaveFontSubstitutionTable(printer, context, kFontListFromModel) ||
            !ReadCount(printer, u"FontTableNum", &count)) {
            return TRUE;
        }
    }
    if (count <= 0) return TRUE;
    const uint32_t handle = AllocFontListBuffer(context, size_t(count) * kFontSubstitutionRowBytes);
    BYTE* rows = GetFontListBuffer(context, handle);
    if (rows && ReadFontTable(printer, rows, static_cast<uint32_t>(count)) == 0) {
        SetItemValue(context, kSubstitutionCountId, count);
        SetItemValue(context, kSubstitutionBufferId, handle);
        return TRUE;
    }
    FreeFontListBuffer(context, handle);
    return FALSE;
}

BOOL LoadFontLists(HANDLE printer, PrinterContext* context) {
    const BOOL device = LoadDeviceFontList(printer, context);
    const BOOL option = LoadOptionFontList(printer, context);
    const BOOL table = LoadFontSubstitutionTable(printer, context);
    return device && option && table;
}

BOOL SaveDeviceFontList(HANDLE printer, PrinterContext* context, uint32_t flags) {
    return SaveRowList(printer, context, kDeviceFonts, flags);
}

BOOL SaveOptionFontList(HANDLE printer, PrinterContext* context, uint32_t flags) {
    return SaveRowList(printer, context, kOptionFonts, flags);
}

BOOL SaveFontSubstitutionTable(HANDLE printer, PrinterContext* context, uint32_t flags) {
    RowsHolder rows;
    if (flags & kFontListFromModel) {
        FontSubstitutionRow* built = BuildFontSubstitutionList(context, &rows.count);
        rows.owned = built;
        rows.rows = reinterpret_cast<const BYTE*>(built);
    } else {
        TakeContextRows(context, kSubstitutionCountId, kSubstitutionBufferId, &rows);
    }
    if (rows.rows == nullptr) return TRUE;
    // The default table's count is written after its rows (WriteFontTable's last write): it says the
    // table is there (EnsureDefaultFontTable), so a save stopped before it is made again whole.
    if (flags & kFontListDefaultTable) return WriteFontTable(printer, rows.rows, rows.count, kFontListDefaultTable);
    if ((flags & kFontListUnlessUnchanged) &&
        EqualsSnapshotList(context, kSubstitutionCountId, kSubstitutionBufferId, kFontSubstitutionRowBytes, rows)) {
        return TRUE;
    }
    return WriteCount(printer, u"FontTableNum", rows.count) && WriteFontTable(printer, rows.rows, rows.count, 0);
}

BOOL SaveFontLists(HANDLE printer, PrinterContext* context) {
    const BOOL device = SaveDeviceFontList(printer, context, kFontListUnlessUnchanged);
    const BOOL option = SaveOptionFontList(printer, context, kFontListUnlessUnchanged);
    const BOOL table = SaveFontSubstitutionTable(printer, context, kFontListUnlessUnchanged);
    return device && option && table;
}

BOOL ResetFontLists(HANDLE printer, PrinterContext* context) {
    const BOOL device = SaveDeviceFontList(printer, context, kFontListFromModel);
    const BOOL option = SaveOptionFontList(printer, context, kFontListFromModel);
    const BOOL table = SaveFontSubstitutionTable(printer, context, kFontListFromModel);
    return device && option && table;
}

BOOL EnsureDefaultFontTable(HANDLE printer, PrinterContext* context) {
    int16_t count = 0;
    if (ReadCount(printer, u"DefFontTableNum", &count)) return TRUE;
    return SaveFontSubstitutionTable(printer, context, kFontListFromModel | kFontListDefaultTable);
}

void GetDeviceFontName(PrinterContext* context, uint32_t n, WCHAR* buffer, size_t capacity) {
    CopyName(buffer, capacity, u"");
    for (const FontRowList* list : {&kDeviceFonts, &kOptionFonts}) {
        const auto count = static_cast<uint32_t>(GetItemValue(context, list->countId));
        const BYTE* rows = GetFontListBuffer(context, static_cast<uint32_t>(GetItemValue(context, list->bufferId)));
        if (n < count) {
            if (rows) CopyName(buffer, capacity, reinterpret_cast<const DeviceFontRow*>(rows)[n].name);
            return;
        }
        n -= count;
    }
}

void FindFontSubstitute(PrinterContext* context, const WCHAR* face, WCHAR* buffer, size_t capacity) {
    const auto count = static_cast<uint32_t>(GetItemValue(context, kSubstitutionCountId));
    const auto* rows = reinterpret_cast<const FontSubstitutionRow*>(
        GetFontListBuffer(context, static_cast<uint32_t>(GetItemValue(context, kSubstitutionBufferId))));
    for (uint32_t i = 0; rows && face && i < count; ++i) {
        WCHAR rowFace[kNameChars + 1];
        CopyName(rowFace, kNameChars + 1, rows[i].trueTypeFace);
        if (WideCompare(rowFace, face) == 0) {
            CopyName(buffer, capacity, rows[i].deviceFont);
            return;
        }
    }
    GetDeviceFontName(context, 0, buffer, capacity);
}

void GetDefaultFontFace(PrinterContext* context, WCHAR* buffer) {
    if (buffer == nullptr) return;
    CopyName(buffer, kNameChars, IsJapaneseResourceDll(context) ? u"ＭＳ Ｐゴシック" : u"Arial");
}

}  // namespace tavl
