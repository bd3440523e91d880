// Where the outcome of a device query is kept: printer data or the machine-wide cache file.
#include <iterator>

#include "common/bidi/device_config_cache.h"

#include "common/base/owned_handles.h"
#include "common/context/printer_context.h"
#include "common/devmode/dm_state_flags.h"
#include "common/files/folder_paths.h"
#include "common/ini/ini_access.h"
#include "common/settings_files/settings_file_load_save.h"
#include "common/settings_files/settings_file_mask.h"
#include "common/system/printer_data.h"
#include "common/system/printer_identity.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

// Keeps the outcome of a device query in one of two places: the printer's own data, or a section
// named after the printer in a machine-wide ini file. RecordDeviceQuerySuccess chooses between
// them by testing whether printer data can be written. Readers look at the cache section first, so
// it has to go once printer data works again. The same key names serve both places, as binary
// values in printer data and as decimal text in the file.
constexpr WCHAR kCacheFileName[] = u"TV22J171.ini";
constexpr WCHAR kKeyBidiFlag[] = u"BidiFlag";
constexpr WCHAR kKeyBidiFunc[] = u"BidiFunc";

}  // namespace

MemoryBlock<WCHAR[]> MakeBidiCachePath(PrinterContext* context) {
    MemoryBlock<WCHAR[]> path = AllocArrayBlock<WCHAR>(kPathChars + 1);
    if (path) {
        path[0] = 0;
        MakeMachineSettingsPath(path.get(), kPathChars, kCacheFileName, context);
    }
    return path;
}

INT ReadBidiCacheInt(PrinterContext* context, const WCHAR* key, INT defaultValue) {
    MemoryBlock<WCHAR[]> path = MakeBidiCachePath(context);
    // A path that cannot be built gives the same result as a missing key, so callers need no
    // separate error case.
    if (!path || !path[0]) return defaultValue;
    return ReadIniInt(GetPrinterName(context), key, defaultValue, path.get());
}

bool WriteBidiCacheString(PrinterContext* context, const WCHAR* key, const WCHAR* value) {
    MemoryBlock<WCHAR[]> path = MakeBidiCachePath(context);
    return path && path[0] && WriteIniString(GetPrinterName(context), key, value, path.get());
}

int IsBidiFlagSet(HANDLE printer, PrinterContext*) {
    uint32_t flag = 0;
    return ReadPrinterDataValue(printer, &flag, sizeof flag, kKeyBidiFlag) && (flag & 1) ? 1 : 0;
}

int WriteBidiFlag(HANDLE printer, uint32_t value, PrinterContext*) {
    return WritePrinterDataBinary(printer, &value, sizeof value, kKeyBidiFlag) ? 1 : 0;
}

int WriteBidiFunc(HANDLE printer, uint8_t value, PrinterContext*) {
    return WritePrinterDataBinary(printer, &value, sizeof value, kKeyBidiFunc) ? 1 : 0;
}

BOOL IsPrinterDataWritable(PrinterContext* context) {
    if (!context) return FALSE;
    uint32_t flag = 0;
    // Writes back the value just read, so the test leaves the data unchanged. It needs an existing
    // BidiFlag: before the first successful write this is FALSE whatever the user's rights.
    return ReadPrinterDataValue(context->printer, &flag, sizeof flag, kKeyBidiFlag) &&
                   WritePrinterDataBinary(context->printer, &flag, sizeof flag, kKeyBidiFlag)
               ? TRUE
               : FALSE;
}

int HasBidiCache(PrinterContext* context) {
    // The default 7 serves as the mark for a missing key, so BidiFlag must not be stored as 7. A
    // stored 0 still counts as a cache, though not as a valid one.
    return ReadBidiCacheInt(context, kKeyBidiFlag, kBidiCacheAbsent) != kBidiCacheAbsent ? 1 : 0;
}

BOOL IsBidiCacheValid(PrinterContext* context) { return ReadBidiCacheInt(context, kKeyBidiFlag, 0) != 0 ? TRUE : FALSE; }

bool IsBidiCacheInUse(PrinterContext* context) { return GetRemotePrinterFlag(context) != 1 && HasBidiCache(context); }

BOOL LoadBidiCache(PrinterContext* context) {
    MemoryBlock<WCHAR[]> path = MakeBidiCachePath(context);
    if (!path || !path[0]) return FALSE;
    const BOOL loaded = LoadSettingsFile(context->printer, path.get(), kPartPrinterLevel, context);
    // Runs even when the settings did not load; a missing key gives 0 and so clears the function
    // flags.
    SetBidiFuncFlags(context, static_cast<uint32_t>(ReadIniInt(GetPrinterName(context), kKeyBidiFunc, 0, path.get())));
    return loaded;
}

BOOL SaveBidiCache(PrinterContext* context) {
    MemoryBlock<WCHAR[]> path = MakeBidiCachePath(context);
    if (!path || !path[0]) return FALSE;
    const BOOL saved = SaveSettingsFile(context->printer, path.get(), kPartPrinterLevel, context);
    const WCHAR* section = GetPrinterName(context);
    WCHAR flags[8];
    FormatWide(flags, std::size(flags), u"%d", static_cast<int>(GetBidiFuncFlags(context)));
    WriteIniString(section, kKeyBidiFlag, u"1", path.get());
    WriteIniString(section, kKeyBidiFunc, flags, path.get());
    // Marks the default trays as already applied, so ApplyBidiTrayDefaults leaves the user's trays
    // alone while this cache is in use.
    WriteIniString(section, u"BidiExFlag", u"1", path.get());
    return saved;
}

BOOL ClearBidiCache(PrinterContext* context) {
    MemoryBlock<WCHAR[]> path = MakeBidiCachePath(context);
    if (!path || !path[0]) return FALSE;
    // A null key makes the ini write remove the printer's whole section, settings copy included.
    WriteIniString(GetPrinterName(context), nullptr, nullptr, path.get());
    return TRUE;
}

void RecordDeviceQuerySuccess(PrinterContext* context) {
    // Must come before the writability test below, which first has to read BidiFlag; on a printer
    // without one, the test would otherwise fail and the cache would be used.
    WriteBidiFlag(context->printer, 1, context);
    WriteBidiFunc(context->printer, GetBidiFuncFlags(context), context);
    SetDmBidiSucceededOn(context);
    if (IsPrinterDataWritable(context)) {
        // A section left behind would win over the newer printer data, because IsBidiCacheInUse is
        // asked first.
        ClearBidiCache(context);
    } else if (GetRemotePrinterFlag(context) != 1) {
        SaveBidiCache(context);
    }
}

}  // namespace tavl
