// A settings file loaded as a preset from any folder, copied into the settings folder when the
// preset list could not name it where it lies.
#include "common/settings_files/preset_import.h"

#include <string>

#include "common/base/owned_handles.h"
#include "common/files/file_ops.h"
#include "common/ini/ini_access.h"
#include "common/ini/ini_buffer.h"
#include "common/settings_files/settings_file_transfer.h"
#include "common/settings_files/user_list_files.h"
#include "common/system/printer_identity.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

// Whether the file opens for reading and is no larger than a settings file may be.
bool FitsSettingsFile(const WCHAR* path) {
    const FileHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD high = 0;
    const DWORD low = GetFileSize(file.Get(), &high);
    return low != INVALID_FILE_SIZE && high == 0 && low <= kMaxSettingsFileBytes;
}

// A name as the settings files write it as a section name ('[' and ']' become ',').
std::u16string SectionName(const WCHAR* name) {
    std::u16string section = name ? name : u"";
    EscapeIniSectionName(section.data());
    return section;
}

// The section text from sectionText up to the next section's header line (or the end).
size_t SectionLength(const char* sectionText) {
    size_t length = 0;
    while (sectionText[length] != '\0') {
        if (sectionText[length] == '[' && (length == 0 || sectionText[length - 1] == '\n')) break;
        ++length;
    }
    return length;
}

// Whether the file holds this model's settings only under the driver's name, as a whole-settings save
// writes them, and none under the printer's name, where a preset is applied from.
bool HoldsOnlyDriverSection(PrinterContext* context, const WCHAR* path) {
    const std::u16string printer = SectionName(GetPrinterName(context));
    const std::u16string driver = SectionName(GetDriverName(context));
    if (printer.empty() || driver.empty() || printer == driver) return false;
    IniBuffer* buffer = LoadIniBuffer(path, kMaxSettingsFileBytes);
    if (!buffer) return false;
    const bool only = FindIniBufferSection(printer.c_str(), buffer) == nullptr &&
                      FindIniBufferSection(driver.c_str(), buffer) != nullptr;
    FreeIniBuffer(buffer);
    return only;
}

// Writes the driver's section of the file again under the printer's name, byte for byte.
bool AddPrinterSection(PrinterContext* context, const WCHAR* path) {
    const std::u16string printer = SectionName(GetPrinterName(context));
    const std::u16string driver = SectionName(GetDriverName(context));
    IniBuffer* buffer = LoadIniBuffer(path, kMaxSettingsFileBytes);
    if (!buffer) return false;
    const char* text = FindIniBufferSection(driver.c_str(), buffer);
    bool written = false;
    if (text) {
        const size_t length = SectionLength(text);
        std::string section(printer.size() * 2 + 8, '\0');
        uint32_t position = 0;
        if (AppendIniBufferSection(&position, printer.c_str(), section.data(), section.size())) {
            section.resize(position);
            section.append(text, length);
            if (section.back() != '\n') section += "\r\n";
            written = ReplaceIniFileSection(context, path, printer.c_str(), section.data(), section.size());
        }
    }
    FreeIniBuffer(buffer);
    return written;
}

}  // namespace

bool MakeListablePresetFile(PrinterContext* context, const WCHAR* chosen, WCHAR* listed) {
    listed[0] = 0;
    // The file's size and bytes are read here (and copied), so a write of it that a killed writer
    // left unfinished is put back first.
    SettleIniFile(chosen);
    const bool driverSectionOnly = FitsSettingsFile(chosen) && HoldsOnlyDriverSection(context, chosen);
    if (!driverSectionOnly && IsAcceptedListFilePath(context, chosen)) {
        WideCopyN(listed, kUserFileNameChars, chosen);
        return true;
    }
    // The copy never overwrites a file: a file without a machine number may still be listed.
    WCHAR copy[kUserFileNameChars] = {};
    if (!FitsSettingsFile(chosen) || !MakeUserSettingsFileName(context, copy, UserFileName::Unused) ||
        !CopyFileResetAttributes(chosen, copy, true)) {
        return false;
    }
    if (driverSectionOnly && !AddPrinterSection(context, copy)) {
        DeleteFileW(copy);
        return false;
    }
    WideCopyN(listed, kUserFileNameChars, copy);
    return true;
}

}  // namespace tavl
