// One setting moved between the device mode and printer data or an INI file.

#include "common/settings_store/setting_store_item.h"

#include <cstring>

#include "common/base/owned_handles.h"
#include "common/ini/ini_access.h"
#include "common/ini/ini_buffer.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_text.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "platform/security/advapi32.h"
#include "platform/base/wide_string.h"
#include "platform/spooler/winspool.h"

namespace tavl {
namespace {

// Reads of printer-data values up to this size use a buffer on the stack.
constexpr size_t kPrinterDataScratchBytes = 1044;

// The job, stored and save-print passwords, the authentication password and the network key.
constexpr uint16_t kSecretSettings[] = {207, 208, 610, 1028, 1029};

bool IsTextValueType(uint8_t type) { return type >= kValueAnsiTextOld && type <= kValueWideText; }
bool IsNumberValueType(uint8_t type) { return type >= kValueS8 && type <= kValueU32; }

// The value name of a stored setting; null when the setting is not stored under a name.
const WCHAR* StoredName(const SettingItem* item) {
    return item && item->valueName && item->valueName[0] ? item->valueName : nullptr;
}

// INI transfers need a full path: a drive letter and a colon.
bool IsDrivePath(const WCHAR* path) {
    return path && ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z')) &&
           path[1] == u':';
}

const WCHAR* IniSectionOf(PrinterContext* context, const SettingItem* item) {
    return item->iniSection ? item->iniSection : GetPrinterName(context);
}

// A decimal number with leading blanks and a sign, stopping at the first other character.
int64_t ParseDecimal(const WCHAR* text) {
    while (*text == u' ' || *text == u'\t') ++text;
    const bool negative = *text == u'-';
    if (*text == u'-' || *text == u'+') ++text;
    int64_t value = 0;
    for (; *text >= u'0' && *text <= u'9'; ++text) {
        if (value < (int64_t{1} << 40)) value = value * 10 + (*text - u'0');
    }
    return negative ? -value : value;
}

// The number read from INI text, brought into the range of the row's value type.
LONG_PTR NumberFromText(const SettingItem* item, const WCHAR* text) {
    const int64_t value = ParseDecimal(text);
    const uint8_t type = GetTypeWordValueType(item->typeWord);
    switch (type) {
    case kValueS8: return static_cast<int8_t>(value);
    case kValueS16: return static_cast<int16_t>(value);
    case kValueS32: return static_cast<int32_t>(value);
    case kValueU8: return value & 0xFF;
    case kValueU16: return value & 0xFFFF;
    case kValueU32: return static_cast<uint32_t>(value);
    default: break;
    }
    // A bit: the number masked by the row's byte length, any non-zero value sets the bit.
    switch (GetTypeWordSize(item->typeWord)) {
    case 1: return (value & 0xFF) != 0;
    case 2: return (value & 0xFFFF) != 0;
    default: return static_cast<uint32_t>(value) != 0;
    }
}

// The text form of a number or bit setting.
void FormatNumber(const PrinterContext* context, const SettingItem* item, WCHAR* out, size_t capacity) {
    const LONG_PTR value = ReadItemValue(context, item);
    switch (GetTypeWordValueType(item->typeWord)) {
    case kValueU8:
    case kValueU16: FormatWide(out, capacity, u"%u", static_cast<unsigned>(value)); break;
    case kValueS32: FormatWide(out, capacity, u"%ld", static_cast<int32_t>(value)); break;
    case kValueU32: FormatWide(out, capacity, u"%lu", static_cast<uint32_t>(value)); break;
    default: FormatWide(out, capacity, u"%d", static_cast<int>(value)); break;
    }
}

// A buffer for the INI text form of the row's value: the field's length plus a terminator for text,
// a number's digits otherwise; null for a type the INI does not hold, or without memory.
MemoryBlock<WCHAR[]> AllocIniValueText(const SettingItem* item, size_t* capacity) {
    const uint8_t type = GetTypeWordValueType(item->typeWord);
    const bool text = IsTextValueType(type);
    if (!text && !IsNumberValueType(type) && !IsBitValueType(type)) return nullptr;
    *capacity = text ? GetTypeWordSize(item->typeWord) + size_t{1} : kNumberTextChars;
    return AllocArrayBlock<WCHAR>(*capacity);
}

// Runs a printer-data transfer with the row's value name replaced by its field name.
template <typename Transfer>
BOOL WithFieldName(SettingItem* item, Transfer transfer) {
    if (item == nullptr || item->fieldName == nullptr || item->fieldName[0] == 0) return FALSE;
    const WCHAR* saved = item->valueName;
    item->valueName = item->fieldName;
    const BOOL result = transfer();
    item->valueName = saved;
    return result;
}

}  // namespace

bool IsSecretSetting(uint16_t id) {
    for (uint16_t secret : kSecretSettings) {
        if (secret == id) return true;
    }
    return false;
}

BOOL WriteSetting(HANDLE printer, PrinterContext* context, SettingItem* item, const WCHAR* iniPath) {
    if (item == nullptr) return TRUE;
    if (iniPath == nullptr) iniPath = GetSettingsIniPath(context);
    const bool printerLevel = GetTypeWordSection(item->typeWord) == kSectionPrinterItems;
    if (printerLevel && item->storageKind == kStoragePrinterData) {
        return WriteSettingToPrinterData(printer, context, item);
    }
    if (item->storageKind == kStorageSettingsIni) {
        return WriteSettingToIni(printer, context, item, iniPath, nullptr);
    }
    return TRUE;
}

BOOL ReadSetting(HANDLE printer, PrinterContext* context, SettingItem* item, const WCHAR* iniPath) {
    if (item == nullptr) return FALSE;
    if (iniPath == nullptr) iniPath = GetSettingsIniPath(context);
    const bool printerLevel = GetTypeWordSection(item->typeWord) == kSectionPrinterItems;
    if (printerLevel && item->storageKind == kStoragePrinterData) {
        return ReadSettingFromPrinterData(printer, context, item);
    }
    if (item->storageKind == kStorageSettingsIni) return ReadSettingFromIni(context, item, iniPath, nullptr, nullptr);
    return FALSE;
}

BOOL WriteSettingToPrinterData(HANDLE printer, PrinterContext* context, SettingItem* item) {
    const WCHAR* name = StoredName(item);
    if (name == nullptr || IsSecretSetting(item->settingId)) return TRUE;
    const uint8_t type = GetTypeWordValueType(item->typeWord);
    const DWORD registryType = item->settingId == kSettingLogging ? REG_DWORD : REG_BINARY;
    BYTE number[4] = {};
    const BYTE* data = nullptr;
    DWORD size = 0;
    if (IsTextValueType(type)) {
        data = GetItemAddress(context, item);
        if (data == nullptr) return TRUE;
        size = GetTypeWordSize(item->typeWord);
    } else if (IsNumberValueType(type) || IsBitValueType(type)) {
        const auto value = static_cast<uint32_t>(ReadItemValue(context, item));
        std::memcpy(number, &value, sizeof value);  // little-endian low bytes first
        size = type == kValueS8 || type == kValueU8     ? 1
               : type == kValueS16 || type == kValueU16 ? 2
                                                        : 4;
        data = number;
    } else {
        return TRUE;  // no setting of this model has another stored type
    }
    return SetPrinterDataW(printer, const_cast<LPWSTR>(name), registryType, const_cast<BYTE*>(data),
                           size) == ERROR_SUCCESS;
}

BOOL ReadSettingFromPrinterData(HANDLE printer, PrinterContext* context, SettingItem* item) {
    const WCHAR* name = StoredName(item);
    if (name == nullptr) return TRUE;
    DWORD type = 0;
    DWORD needed = 0;
    if (IsBitValueType(GetTypeWordValueType(item->typeWord))) {
        BYTE value[4] = {};
        if (GetPrinterDataW(printer, const_cast<LPWSTR>(name), &type, value, sizeof value, &needed) !=
            ERROR_SUCCESS) {
            return FALSE;
        }
        uint32_t word = 0;
        std::memcpy(&word, value, sizeof word);
        WriteItemValue(context, item, word != 0);
        return TRUE;
    }
    const size_t length = GetTypeWordSize(item->typeWord);
    BYTE* field = GetItemAddress(context, item);
    if (length == 0 || field == nullptr) return FALSE;
    BYTE scratch[kPrinterDataScratchBytes];
    MemoryBlock<BYTE[]> large;
    BYTE* buffer = scratch;
    if (length > sizeof scratch) {
        large = AllocArrayBlock<BYTE>(length);
        if (!large) return FALSE;
        buffer = large.get();
    }
    if (GetPrinterDataW(printer, const_cast<LPWSTR>(name), &type, buffer, static_cast<DWORD>(length),
                        &needed) != ERROR_SUCCESS) {
        return FALSE;
    }
    // A stored value shorter than the field fills only the bytes it has; the rest is zeroed.
    const size_t stored = needed < length ? needed : length;
    std::memcpy(field, buffer, stored);
    std::memset(field + stored, 0, length - stored);
    return TRUE;
}

BOOL ReadSettingFromIni(PrinterContext* context, SettingItem* item, const WCHAR* iniPath,
                        const char* sectionText, uint32_t* position) {
    const WCHAR* key = StoredName(item);
    if (key == nullptr || !IsDrivePath(iniPath)) return TRUE;
    const bool text = IsTextValueType(GetTypeWordValueType(item->typeWord));
    size_t capacity = 0;
    MemoryBlock<WCHAR[]> value = AllocIniValueText(item, &capacity);
    if (!value) return FALSE;
    uint32_t start = 0;
    const size_t placed =
        sectionText ? ReadIniBufferString(key, u"", value.get(), capacity, sectionText, position ? position : &start)
                    : ReadIniString(IniSectionOf(context, item), key, u"", value.get(),
                                    static_cast<DWORD>(capacity), iniPath);
    if (placed == 0) return FALSE;
    if (text) return SetItemText(context, item, value.get()) != nullptr;
    WriteItemValue(context, item, NumberFromText(item, value.get()));
    return TRUE;
}

BOOL WriteSettingToIni(HANDLE, PrinterContext* context, SettingItem* item, const WCHAR* iniPath,
                       const IniOutput* output) {
    const WCHAR* key = StoredName(item);
    if (key == nullptr || !IsDrivePath(iniPath) || IsSecretSetting(item->settingId)) return TRUE;
    const bool text = IsTextValueType(GetTypeWordValueType(item->typeWord));
    size_t capacity = 0;
    MemoryBlock<WCHAR[]> value = AllocIniValueText(item, &capacity);
    if (!value) return FALSE;
    if (text) {
        GetItemText(context, item, value.get(), capacity);
    } else {
        FormatNumber(context, item, value.get(), capacity);
    }
    if (output) return AppendIniBufferKey(output->position, key, value.get(), output->text, output->capacity);
    return WriteIniString(IniSectionOf(context, item), key, value.get(), iniPath);
}

BOOL ReadSettingByFieldName(HANDLE printer, PrinterContext* context, SettingItem* item) {
    return WithFieldName(item, [&] { return ReadSettingFromPrinterData(printer, context, item); });
}

BOOL WriteSettingByFieldName(HANDLE printer, PrinterContext* context, SettingItem* item) {
    return WithFieldName(item, [&] { return WriteSettingToPrinterData(printer, context, item); });
}

}  // namespace tavl
