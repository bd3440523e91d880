// Installing a bundle's default presets and qualities: the listed files put in place, their
// settings-folder copies, and the user's preset and quality lists.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/preset_install/preset_row.h"
#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Flags of InstallPresetFiles and InstallQualityFiles.
enum : uint32_t {
    kInstallAdd = 0x0001,      // add each usable listed file to the list (after clearing it)
    kInstallCopy = 0x0002,     // put each listed file in place and make sure its copy is filled
    kInstallFill = 0x0010,     // fill the copy from the listed file after adding
    kInstallRemove = 0x0020,   // delete the copy afterwards
    kInstallCheck = 0x0040,    // presets: only files enabled for the driver whose conditions hold
    kInstallRefresh = 0x0080,  // presets: keep the list, add what the old list lacks
    kInstallFromIni = 0x0100,  // install INI run: retries, missing copies, done marker
    kInstallKeep = 0x1000,     // leave an existing copy unchanged
};

// A number of an INI file read with this default is absent.
constexpr int kAbsentIniNumber = 0xFFFF;
// A bundle\'s file lists are outside input: at most this many listed files are looked at.
constexpr int kMostListedFiles = 65534;
// The longest list of presets.
constexpr int kPresetInstallLimit = 16;

// Installs the preset files a bundle's section lists ("NumDeficonfiles", "Deficonfiles%u").
// oldRows (oldCount rows, may be null) is the list before a refresh. FALSE when memory runs out,
// the settings INI path is not drive-qualified or the last copy step failed.
BOOL InstallPresetFiles(const WCHAR* bundle, const WCHAR* section, uint32_t flags, PrinterContext* context,
                        int oldCount, const PresetRow* oldRows);
// The same for the quality files ("NumDefqualityfiles", "Defqualityfiles%u"); no check, refresh or
// limit.
BOOL InstallQualityFiles(const WCHAR* bundle, const WCHAR* section, uint32_t flags, PrinterContext* context);

// Appends the copy to the preset list; an empty name becomes the current preset name or "NoName",
// an empty comment the current comment. With kInstallCheck a copy disabled for the driver or whose
// conditions fail is not added. TRUE.
BOOL InstallPresetEntry(const WCHAR* settingsIni, const WCHAR* copy, const WCHAR* name, const WCHAR* comment,
                        uint32_t flags, PrinterContext* context);

// The quality list: "QualityList%d" (and with the name flag "QualityList%dName") in buffer (32).
WCHAR* MakeQualityListKey(WCHAR* buffer, int index, bool withName);
BOOL AppendQualityEntry(PrinterContext* context, const WCHAR* path, const WCHAR* name);
BOOL ClearQualityList(PrinterContext* context);

// "setname" and "setcomment" (at most 259 characters each, empty when absent) and "qualityname"
// of a listed file's section.
void ReadPresetNameAndComment(const WCHAR* file, const WCHAR* section, WCHAR* name, WCHAR* comment);
void ReadQualityName(const WCHAR* file, const WCHAR* section, WCHAR* name);

// "TstVersion" is present in the printer's section of the file.
BOOL HasSettingsFileVersion(const WCHAR* file, PrinterContext* context);
// The integer is neither absent nor 0.
BOOL IsIniFlagSet(const WCHAR* iniPath, const WCHAR* section, const WCHAR* key);
// The per-model hook asked for each listed file before it is used; this model accepts every file.
BOOL AcceptInstallFile(const WCHAR* copy, PrinterContext* context);

}  // namespace tavl
