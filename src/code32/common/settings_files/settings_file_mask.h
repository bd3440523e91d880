// The part mask of every settings-file load and save, the sections and header keys of the files.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

// SettingsFilePartMask: which part of the settings a transfer carries and how.
enum : uint32_t {
    kPartRead = 0x1,               // added by the load operations
    kPartWrite = 0x2,              // added by the save operations
    kPartPreset = 0x4,             // preset-class settings (a write only with 0x20000 or 0x2000)
    kPartBundle = 0x8,             // bundle items, language section, no header
    kPartQuality = 0x10,           // quality-class settings; a refused header shows no message
    kPartStamp = 0x20,             // stamp-class settings; header "TstVersion" only
    kPartFreeSize = 0x80,          // the custom-size settings 831-835; header "TstVersion" only
    kPartPrinterLevel = 0x100,     // the whole table, printer-level settings only
    kPartSourceFreeSize = 0x200,   // the source custom-size settings 836-840; no header
    kPartTsdSection = 0x800,       // section "TAVLTsdSection", preset-class settings only
    kPartExtendedOnly = 0x1000,    // settings of the extended section only
    kPartLanguageBound = 0x2000,   // read the language section, write the printer's; no header check
    kPartQuiet = 0x8000,           // a refused header shows no message
    kPartLanguageSection = 0x10000,  // save under the language code (removed before the transfer)
    kPartDriverSection = 0x20000,  // load: probe the driver-name section; with 0x4 narrows a write
};

// The bits that do not choose which settings travel: a mask of only these is whole settings.
constexpr uint32_t kPartModeBits = kPartRead | kPartWrite | kPartQuiet | kPartLanguageSection | kPartDriverSection;
constexpr bool IsWholeSettingsMask(uint32_t mask) { return (mask & ~kPartModeBits) == 0; }

// Sections and files.
inline constexpr WCHAR kTsdSection[] = u"TAVLTsdSection";
inline constexpr WCHAR kPrinterLevelSection[] = u"TAVLPrnSection";
inline constexpr WCHAR kTransferFileName[] = u"TV22J172.txt";

// Header keys.
inline constexpr WCHAR kKeyTstVersion[] = u"TstVersion";
inline constexpr WCHAR kKeyTstMachine[] = u"TstMachine";
inline constexpr WCHAR kKeyTstLanguage[] = u"TstLanguage";
inline constexpr WCHAR kKeyTstOsKind[] = u"TstOSKind";
inline constexpr WCHAR kKeyReadonly[] = u"Readonly";

// The message shown when a settings file is refused.
constexpr uint16_t kMessageSettingsFileRefused = 10023;

// Load status of a transfer.
enum : uint32_t {
    kTransferDone = 0,
    kTransferHeaderRefused = 1,
    kTransferUnreadable = 2,  // missing where a file should be, or larger than any settings file
    // The file is there but could not be read for now (another program holds it open, access is
    // refused, the read failed): nothing was read, and a later read may well succeed.
    kTransferHeld = 4,
};

// Feature notifications of the settings files.
enum : uint32_t {
    kNotifySettingsFileItem = 6,        // {item, answer 0}: answer 1 passes the item over
    kNotifySettingsReplaced = 11,
    kNotifyFeatureModuleFlag = 12,      // {answer 1}
    kNotifySettingsFileDone = 24,       // {mask, path}
    kNotifyDevModePushed = 26,
    kNotifyDevModeRestored = 27,
};

// The parameter of notification 6.
struct SettingsFileItemNotification {
    void* item;
    uint32_t answer;
};
// The parameter of notification 24.
struct SettingsFileDoneNotification {
    uint32_t mask;
    const WCHAR* path;
};
// The parameter of notification 12.
struct FeatureModuleFlagNotification {
    uint32_t answer;
};

}  // namespace tavl
