// The item transfer every settings-file load and save runs: section choice, header and item walk.

#include "common/settings_files/settings_file_transfer.h"

#include <memory>

#include "common/base/load_status.h"
#include "common/base/owned_handles.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_steps.h"
#include "common/files/file_ops.h"
#include "common/ini/ini_access.h"
#include "common/ini/ini_buffer.h"
#include "common/library_variant/library_variant.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_lookup.h"
#include "common/settings_files/borrowed_item_names.h"
#include "common/settings_files/preset_list.h"
#include "common/settings_files/printer_level_transfer.h"
#include "common/settings_files/section_output.h"
#include "common/settings_files/settings_file_filters.h"
#include "common/settings_files/settings_file_header.h"
#include "common/settings_files/settings_file_mask.h"
#include "common/bidi/device_config_cache.h"
#include "common/settings_store/setting_store_item.h"
#include "common/system/printer_identity.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

// wdmWmLinePitch (937) to wdmWmSecretPattern (947), and the state bit that joins them to a class.
constexpr uint16_t kFirstSecurityPatternSetting = 937;
constexpr uint16_t kLastSecurityPatternSetting = 947;
constexpr uint16_t kStateOtherClass = 0x40;

// The walk covers ids 1-1083 unless the whole table is asked for.
constexpr uint16_t kLastFileWalkId = 1083;
// The custom-size parts carry exactly five settings from these ids on.
constexpr uint16_t kFirstFreeSizeSetting = 831;
constexpr uint16_t kFirstSourceFreeSizeSetting = 836;
constexpr int kFreeSizeSettingCount = 5;
constexpr uint16_t kAuthenticationSettings[] = {10354, 10355};

struct IniBufferDeleter {
    void operator()(IniBuffer* buffer) const { FreeIniBuffer(buffer); }
};
using OwnedIniBuffer = std::unique_ptr<IniBuffer, IniBufferDeleter>;

// The file read whole; null when it cannot be read or is larger than any settings file (*failure
// then says why, as LoadIniBuffer tells it). A missing file is created empty, as every load leaves
// it. The size is checked and the bytes read through one handle, so a file grown or renamed over the
// name between the two is never read past the bound.
OwnedIniBuffer LoadBoundedSettingsFile(const WCHAR* path, DWORD* failure = nullptr) {
    return OwnedIniBuffer(LoadIniBuffer(path, kMaxSettingsFileBytes, failure));
}

// The load status of a file that could not be read: unreadable when no file can be at that name or
// it is too large to be a settings file; held when the file is there and only the read failed (the
// file held open by another program without sharing, access refused, a failed read), which a later
// read may get past.
uint32_t UnreadFileStatus(DWORD failure) {
    switch (failure) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_DIRECTORY:
        case kErrorFileTooLarge: return kTransferUnreadable;
        default: return kTransferHeld;
    }
}

// The section name as files hold it: '[' and ']' written as ','.
void CopyEscapedSection(WCHAR* destination, const WCHAR* section) {
    WideCopyN(destination, kIniSectionChars + 1, section ? section : u"");
    EscapeIniSectionName(destination);
}

// Calls visit with every row the walk of mask visits, in table order.
template <typename Visit>
void ForEachWalkRow(PrinterContext* context, uint32_t mask, Visit visit) {
    if (mask & (kPartSourceFreeSize | kPartFreeSize)) {
        const uint16_t first = (mask & kPartSourceFreeSize) ? kFirstSourceFreeSizeSetting : kFirstFreeSizeSetting;
        for (int row = 0; row < kFreeSizeSettingCount; ++row) {
            if (SettingItem* item = FindSettingItem(context, static_cast<uint16_t>(first + row))) visit(item);
        }
        return;
    }
    const SettingItemTable* table = context->settingItems;
    if (table == nullptr || table->rows == nullptr) return;
    for (int16_t index = 0; index < table->count; ++index) {
        SettingItem* item = &table->rows[index];
        if (!(mask & kPartPrinterLevel) && item->settingId > kLastFileWalkId) break;
        if (IsSkippedByFileWalk(item->settingId)) continue;
        visit(item);
    }
}

// The characters the text form of the item's value may take.
size_t ValueTextChars(const SettingItem* item) {
    const uint8_t type = GetTypeWordValueType(item->typeWord);
    return type >= kValueAnsiTextOld && type <= kValueWideText ? GetTypeWordSize(item->typeWord) + size_t{1}
                                                                 : kNumberTextChars;
}

BOOL ReadWalkItem(PrinterContext* context, SettingItem* item, const WCHAR* path, const char* sectionText,
                  uint32_t* position) {
    if (sectionText == nullptr || !ReadSettingFromIni(context, item, path, sectionText, position)) return FALSE;
    item->state = static_cast<uint16_t>((item->state & ~3u) | 1u);
    context->workArea->settingsDirty = 1;
    return TRUE;
}

BOOL WriteWalkItem(HANDLE printer, PrinterContext* context, SettingItem* item, const WCHAR* path,
                   SectionOutput& output) {
    if (!output.ReserveLine(WideLength(item->fieldName), ValueTextChars(item))) return FALSE;
    return WriteSettingToIni(printer, context, item, path, output.View());
}

}  // namespace

int32_t ReadSettingsFileNumber(const WCHAR* path, const WCHAR* section, const WCHAR* key, int32_t defaultValue) {
    if (!IsDriveLetterPath(path) || !FileExists(path)) return defaultValue;
    const OwnedIniBuffer file = LoadBoundedSettingsFile(path);
    WCHAR escaped[kIniSectionChars + 1];
    CopyEscapedSection(escaped, section);
    const char* sectionText = file ? FindIniBufferSection(escaped, file.get()) : nullptr;
    uint32_t position = 0;
    return sectionText ? ReadIniBufferInt(key, defaultValue, sectionText, &position) : defaultValue;
}

bool IsDriveLetterPath(const WCHAR* path) {
    return path && ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z')) && path[1] == u':';
}

const WCHAR* ChooseTransferSection(PrinterContext* context, uint32_t mask) {
    const bool reading = (mask & kPartRead) != 0;
    if (mask & kPartLanguageBound) return reading ? GetLanguageSection(context) : GetPrinterName(context);
    if ((mask & kPartBundle) && reading) return GetLanguageSection(context);
    if (mask & kPartTsdSection) return kTsdSection;
    return GetPrinterName(context);
}

BOOL TransferSettingsFileItems(HANDLE printer, const WCHAR* path, uint32_t mask, PrinterContext* context) {
    SetLoadStatus(context, kTransferDone);
    if (context == nullptr || context->workArea == nullptr || !IsDriveLetterPath(path)) return FALSE;
    WCHAR section[kIniSectionChars + 1];
    CopyEscapedSection(section, ChooseTransferSection(context, mask));
    const bool reading = (mask & kPartRead) != 0;

    OwnedIniBuffer file;
    const char* sectionText = nullptr;
    SectionOutput output;
    if (reading) {
        DWORD failure = NO_ERROR;
        file = LoadBoundedSettingsFile(path, &failure);
        if (!file) {
            SetLoadStatus(context, UnreadFileStatus(failure));
            return FALSE;
        }
        sectionText = FindIniBufferSection(section, file.get());
    } else {
        const IniOutput* view = output.Init() && output.ReserveLine(WideLength(section), 0) ? output.View() : nullptr;
        if (view == nullptr || !AppendIniBufferSection(view->position, section, view->text, view->capacity)) {
            return FALSE;
        }
    }

    if (!ProcessSettingsFileHeader(path, section, mask, !(mask & kPartQuiet), context, sectionText,
                                   reading ? nullptr : &output, true)) {
        SetLoadStatus(context, kTransferHeaderRefused);
        return TRUE;
    }

    if ((mask & kPartStamp) && GetLibraryVariant().stampsTakeSecurityPatternItems) {
        // The watermark's line pitch to secret pattern travel with the stamp in this library.
        for (uint16_t id = kFirstSecurityPatternSetting; id <= kLastSecurityPatternSetting; ++id) {
            if (SettingItem* item = FindSettingItem(context, id)) item->state |= kStateOtherClass;
        }
    }

    BOOL result = TRUE;
    uint32_t position = 0;
    const bool wholeRead = reading && IsWholeSettingsMask(mask);
    ForEachWalkRow(context, mask, [&](SettingItem* item) {
        if (IsPassedOverByFileWalk(item, mask, context)) return;
        BorrowedItemNames borrowed(item, section);
        const BOOL moved = reading ? ReadWalkItem(context, item, path, sectionText, &position)
                                   : WriteWalkItem(printer, context, item, path, output);
        if (!moved) result = FALSE;
        if (wholeRead && item->settingId == kSettingPresetNo) WriteItemValue(context, item, kNoPresetSelected);
    });

    if (mask == kPartWrite) WritePrinterSectionItems(path, kPartBundle, context);
    if (!reading) {
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, path);
        result = ReplaceIniFileSection(context, path, section, output.Text(), output.Length()) ? TRUE : FALSE;
    }
    SettingsFileDoneNotification done{mask, path};
    NotifyFeatureModules(context, kNotifySettingsFileDone, &done);
    return result;
}

BOOL IsSettingsFileHeaderCurrent(const WCHAR* path, uint32_t mask, PrinterContext* context) {
    if (context == nullptr || context->workArea == nullptr || !IsDriveLetterPath(path)) return FALSE;
    const uint32_t readMask = (mask & ~kPartWrite) | kPartRead;
    const OwnedIniBuffer file = LoadBoundedSettingsFile(path);
    if (!file) return FALSE;
    WCHAR section[kIniSectionChars + 1];
    CopyEscapedSection(section, ChooseTransferSection(context, readMask));
    return ProcessSettingsFileHeader(path, section, readMask, false, context, FindIniBufferSection(section, file.get()),
                                     nullptr, false);
}

BOOL TransferAuthenticationItems(const WCHAR* path, uint32_t mask, PrinterContext* context, uint16_t first,
                                 uint16_t last) {
    if (!IsDriveLetterPath(path)) return FALSE;
    if (mask != kPartRead && mask != kPartWrite) return TRUE;
    if (mask == kPartRead && !IsPrinterDataWritable(context)) return TRUE;
    WCHAR section[kIniSectionChars + 1];
    CopyEscapedSection(section, ChooseTransferSection(context, mask));
    BOOL result = TRUE;
    for (uint16_t id : kAuthenticationSettings) {
        if (id < first || id > last) continue;
        SettingItem* item = FindSettingItem(context, id);
        if (item == nullptr || item->fieldName == nullptr) continue;
        BorrowedItemNames borrowed(item, section);
        if (mask == kPartWrite) {
            if (!WriteSettingToIni(context->printer, context, item, path, nullptr)) result = FALSE;
        } else if (!ReadSettingFromIni(context, item, path, nullptr, nullptr)) {
            result = FALSE;
        } else {
            WriteSettingToPrinterData(context->printer, context, item);
        }
    }
    return result;
}

}  // namespace tavl
