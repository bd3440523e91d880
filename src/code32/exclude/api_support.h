// Small routines the capability and status items of the application API share: availability of
// settings, the model item behind a setting, option enumeration, the checks of names and paths an
// application hands in, file probes, live restriction tests and the fixed lookup tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/model_image/model_image.h"
#include "platform/base/win_types.h"

namespace tavl {
struct PrinterContext;
struct SettingItem;
}

namespace tavl::exc {

struct ApiSession;

// ---- Lookup tables -----------------------------------------------------------------------------
struct StatusSwitchRow {
    uint32_t statusId;
    uint16_t switchSetting;
    uint16_t reserved;
    uint32_t flags;
};
// The switch setting of a status id (0 without a row); row receives the row when given.
uint16_t FindStatusSwitch(uint32_t statusId, const StatusSwitchRow** row = nullptr);

struct ApiColor {
    uint8_t index, red, green, blue;
};
const ApiColor* FindApiColor(uint32_t index);

// The variant of a setting for object 0 (text), 1 (line) or 2 (image); the setting itself for any
// other object or a setting without a row.
uint16_t MapPerObjectSetting(uint16_t setting, uint32_t object);
// MapPerObjectSetting by tdmAdjustObject when tdmAdjustMode is 1, else the setting.
uint16_t GetPerObjectSetting(PrinterContext* context, uint16_t setting);

// ---- Availability ------------------------------------------------------------------------------
ImageRecord FindEffectiveImageItem(uint16_t setting, PrinterContext* context);
// Binds the setting's page control (item-page-control table) to the model item of its option key.
void BindControlImageItem(uint16_t setting, PrinterContext* context);
bool IsSettingAvailable(PrinterContext* context, uint16_t setting);
bool IsSettingAvailableOnPage(PrinterContext* context, uint16_t setting, uint16_t pageId);
// flags: 1 the option key is not disabled, 2 not hidden.
bool IsPageControlUsable(PrinterContext* context, uint16_t pageId, uint16_t controlId, uint32_t flags);
bool IsItemSelectable(PrinterContext* context, uint16_t setting, uint16_t option, uint32_t flags);

// The restriction tests measure the state now (the spooler's terminal-server answer for the
// context's printer, the process's administrator access), never the flags of a device mode that a
// caller may have merged in.
bool IsTerminalServerClient(PrinterContext* context);
bool IsRestrictedUser(PrinterContext* context);

// The option id of the first option of the setting's effective list item whose value-table entry
// holds the value; 0 when none (or an option has no entry).
uint16_t FindOptionByValue(PrinterContext* context, uint16_t setting, uint32_t value);
// The model's extra colour profiles (none in this model): their count, and a name by index.
int GetExtraProfileCount(PrinterContext* context);
bool GetExtraProfileName(PrinterContext* context, uint32_t index, WCHAR (&name)[64]);
// Writes the setting to its own store under the fixed key name "tdmAction" as an unsigned 16-bit
// value, then gives the item back its own key name and type.
bool WriteActionRecord(PrinterContext* context, SettingItem* item, const WCHAR* iniPath);
// The stored watermark number of the API's own watermark.
constexpr int kApiStampNumber = 256;
// Whether the API's own watermark (stored watermark 256) is in the settings INI.
bool HasApiStamp(PrinterContext* context);
// The 9x platform's stand-in for the file probe: the path copied unchanged (at most 259 bytes and
// the NUL into 260); 0 for a null argument.
int CopyProbePath(const char* path, char* out);

// ---- Enumerators -------------------------------------------------------------------------------
// options(s): the values (from the option value table) of the options of the setting's active list
// item that are not disabled now, in model order, at most kMostOptionValues; false when the item is
// missing, not a list, or no option qualifies.
constexpr size_t kMostOptionValues = 512;
bool GetModelOptionValues(PrinterContext* context, uint16_t setting, std::vector<uint32_t>& values);
// The values (from the option value table) of the options of the setting's active list item that
// are not disabled now, in model order, written into buffer when given (at most kMostOptionValues);
// their count. -1 when the item is missing, not a list or without options, when one of its options
// has no value-table entry for the setting, or when no option is enabled.
int GetSelectableValues(PrinterContext* context, uint32_t* buffer, uint16_t setting);

// ---- Names and paths of the application (ANSI) -------------------------------------------------
// The longest name or path text taken (bytes, without the NUL).
constexpr size_t kMostNameTextBytes = 259;
// False for null, an overlong text, a control byte, or one of / : ; , * ? " < > | (and \ unless
// allowed) outside double-byte characters; an empty text is valid (and ".." names a folder).
bool IsValidNameText(const char* text, bool allowBackslash);
bool IsValidFileName(const char* text);
bool IsValidPathText(const char* text);
bool IsValidOverlayPath(const char* text);
const char* FindFileNamePartA(const char* text);
const char* FindExtensionA(const char* text, size_t* length);
bool IsFileProbeKind(int kind);
bool FindCharDbcs(const char* text, char byte);

// ---- Probes ------------------------------------------------------------------------------------
// Whether the ANSI path names an existing file or one that can be created: a new file is created
// with CREATE_NEW and removed again (only what the probe created is deleted); a missing last folder
// is created only inside root (the printer's settings folder) and removed again. With fullPath (260
// bytes) the full path is written. 1 or 0.
int ProbeCreatableFile(const char* path, char* fullPath, const WCHAR* root);
// Kind 2: an absolute path to a ".bmp" file the bitmap reader accepts (a file longer than the
// reader's largest bitmap is refused unread). Kind 3: an absolute path to an existing file with the
// extension "tpo". Any other kind: false.
bool ProbeFileByKind(PrinterContext* context, int kind, const char* name);
// Whether a TrueType family of that name (compared without case; never its vertical "@" form) is
// installed, as the font-family enumeration of a screen device context reports it.
bool IsFontInstalled(PrinterContext* context, const char* faceName);

// ---- Value rules -------------------------------------------------------------------------------
// Whether the setting's value rules raise a message carrying messageKey (the message's string id):
// the first holding value rule of the setting's active model item gives a positive message id that
// the item's rule list holds and whose message carries the key. With mode 1 the setting holds value
// while the rules are evaluated and gets its previous value back afterwards (a numeric setting).
bool IsValueRuleMessage(PrinterContext* context, uint16_t setting, uint16_t messageKey, LONG_PTR value, int mode);

}  // namespace tavl::exc
