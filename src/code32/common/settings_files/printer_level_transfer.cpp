// Printer-level settings in settings files: ranges of ids, the transfer file and the default bundle.

#include "common/settings_files/printer_level_transfer.h"

#include <cstring>

#include "common/context/printer_context.h"
#include "common/devmode/public_field_sync.h"
#include "common/devmode/user_list_index.h"
#include "common/files/folder_paths.h"
#include "common/ini/ini_access.h"
#include "common/paper/free_size_entries.h"
#include "common/paper/free_size_records.h"
#include "common/paper/stamp_entries.h"
#include "common/settings/paper_codes.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_lookup.h"
#include "common/settings_files/borrowed_item_names.h"
#include "common/settings_files/printer_section_stand_in.h"
#include "common/settings_files/settings_file_filters.h"
#include "common/settings_files/settings_file_header.h"
#include "common/settings_files/settings_file_mask.h"
#include "common/settings_files/settings_file_transfer.h"
#include "common/preset_install/path_macros.h"
#include "common/install/bundle_files.h"
#include "common/settings_store/setting_store_item.h"
#include "common/system/printer_identity.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

// Moves printer-level settings between the context and settings files by walking ranges of setting
// ids. The public methods settle the path, the section and the mask; TransferRanges then hands
// each range to TransferItemRange, where kPartRead alone decides the direction.
// WriteSettingsTransferFile is the exception and passes its work to TransferSettingsFileItems.
// While a range is written, the font-list fields are zero in the context itself, so nothing else
// may rely on them until the call returns.
constexpr SettingIdRange kUserCodeSettings = {10001, 10003};
// Both ends belong to the range, hence the 1: ids 10004 to 10009 make 6 settings.
constexpr size_t kFontListSettingCount = kFontListSettingIds.last - kFontListSettingIds.first + 1;
// The widest font-list field (a count or a handle).
constexpr size_t kFontListFieldBytes = 4;

// The font-list settings' bytes, zeroed while a range is written and put back afterwards.
class FontListFieldsKept {
public:
    // Saves the bytes in both directions but zeroes them only for a write. After a read, the
    // destructor therefore puts the former values back over anything the file brought in.
    FontListFieldsKept(PrinterContext* context, bool zero) : context_(context) {
        for (size_t i = 0; i < kFontListSettingCount; ++i) {
            BYTE* field = Field(i);
            if (field == nullptr) continue;
            std::memcpy(saved_[i], field, Size(i));
            if (zero) std::memset(field, 0, Size(i));
        }
    }
    ~FontListFieldsKept() {
        for (size_t i = 0; i < kFontListSettingCount; ++i) {
            if (BYTE* field = Field(i)) std::memcpy(field, saved_[i], Size(i));
        }
    }
    // A copy would write the saved bytes back a second time when it is destroyed.
    FontListFieldsKept(const FontListFieldsKept&) = delete;
    FontListFieldsKept& operator=(const FontListFieldsKept&) = delete;

private:
    const SettingItem* Item(size_t i) const {
        return FindSettingItem(context_, static_cast<uint16_t>(kFontListSettingIds.first + i));
    }
    size_t Size(size_t i) const {
        // The cap keeps the copies within a row of saved_. Item must exist here, so callers test
        // Field first.
        const size_t size = GetTypeWordSize(Item(i)->typeWord);
        return size < kFontListFieldBytes ? size : kFontListFieldBytes;
    }
    BYTE* Field(size_t i) const { return Item(i) ? GetItemAddress(context_, Item(i)) : nullptr; }

    PrinterContext* context_;
    BYTE saved_[kFontListSettingCount][kFontListFieldBytes] = {};
};

void TransferRanges(const WCHAR* path, uint32_t mask, PrinterContext* context, const WCHAR* section) {
    for (const SettingIdRange& range : kPrinterLevelRanges) {
        TransferItemRange(path, mask, context, section, range.first, range.last);
    }
}

}  // namespace

void TransferItemRange(const WCHAR* path, uint32_t mask, PrinterContext* context, const WCHAR* section,
                       uint16_t first, uint16_t last) {
    // kPartWrite is not consulted: a mask without kPartRead writes, and one with both bits reads.
    const bool reading = (mask & kPartRead) != 0;
    FontListFieldsKept fonts(context, !reading);
    // The counter is wider than the ids, so a range ending at 65535 would still end; a 16-bit
    // counter would wrap to 0.
    for (uint32_t id = first; id <= last; ++id) {
        if ((mask & kPartBundle) && id >= kUserCodeSettings.first && id <= kUserCodeSettings.last) continue;
        SettingItem* item = FindSettingItem(context, static_cast<uint16_t>(id));
        // A range may contain ids without a row or field name, which are passed over, as are items
        // that IsNonCredentialItem rejects.
        if (item == nullptr || item->fieldName == nullptr || !IsNonCredentialItem(item)) continue;
        // Has to live until the read or write below is done, since those calls are given the item
        // but no section.
        BorrowedItemNames borrowed(item, section);
        if (reading) {
            ReadSettingFromIni(context, item, path, nullptr, nullptr);
        } else {
            WriteSettingToIni(context->printer, context, item, path, nullptr);
        }
    }
}

void TransferPrinterSectionItems(const WCHAR* path, uint32_t mask, PrinterContext* context) {
    // Both bits are needed. A bundle write through this method still goes under
    // kPrinterLevelSection.
    const bool languageSection = (mask & kPartRead) && (mask & kPartBundle);
    TransferRanges(path, mask, context, languageSection ? GetLanguageSection(context) : kPrinterLevelSection);
}

void ReadPrinterSectionItems(const WCHAR* path, uint32_t mask, PrinterContext* context) {
    TransferPrinterSectionItems(path, mask | kPartRead, context);
}

void WritePrinterSectionItems(const WCHAR* path, uint32_t mask, PrinterContext* context) {
    WCHAR transferFile[kPathChars] = {};
    if (mask & kPartBundle) {
        MakeMachineSettingsPath(transferFile, kPathChars, kTransferFileName, context);
        path = transferFile;
    }
    // Tested after the path may have been replaced, so the transfer file's path must pass as well.
    // Otherwise nothing is written.
    if (!IsDriveLetterPath(path)) return;
    // Adding kPartWrite does not cancel kPartRead, so a caller's mask must not contain kPartRead.
    TransferPrinterSectionItems(path, mask | kPartWrite, context);
}

BOOL SaveItemsToDefaultBundle(PrinterContext* context) {
    WCHAR bundle[kPathChars] = {};
    // TRUE does not tell whether anything was written: a model without a bundle and a path without
    // a drive letter return it too.
    if (!GetModelDefaultBundleName(context, bundle, kPathChars)) return TRUE;
    ResolveDriverDirPath(bundle, 0, context);
    if (!IsDriveLetterPath(bundle)) return TRUE;
    WCHAR language[kIniSectionChars + 1];
    WideCopyN(language, kIniSectionChars + 1, GetLanguageSection(context));
    WriteSettingsFileHeader(bundle, nullptr, context, language, false);
    // Calls TransferRanges directly because TransferPrinterSectionItems would choose the language
    // section only for a read.
    TransferRanges(bundle, kPartWrite | kPartBundle, context, language);
    return TRUE;
}

BOOL WriteSettingsTransferFile(HANDLE printer, const WCHAR*, uint32_t mask, PrinterContext* context) {
    WCHAR transferFile[kPathChars] = {};
    MakeMachineSettingsPath(transferFile, kPathChars, kTransferFileName, context);
    PrinterSectionStandIn standIn(context);
    if ((mask & ~(kPartWrite | kPartQuiet)) == 0) standIn.Replace(GetDriverName(context));
    return TransferSettingsFileItems(printer, transferFile, mask | kPartWrite | kPartTsdSection, context);
}

}  // namespace tavl
