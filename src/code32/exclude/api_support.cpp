// The shared routines of the application API's items.
#include "exclude/api_support.h"

#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/context/printer_context.h"
#include "common/model_image/model_image_layout.h"
#include "common/model_tables/message_lookup.h"
#include "common/model_tables/option_lookup.h"
#include "common/model_tables/page_lookup.h"
#include "common/model_tables/page_table.h"
#include "common/paper/user_list_sections.h"
#include "common/settings/setting_lookup.h"
#include "common/system/printer_paths.h"
#include "common/availability/control_state.h"
#include "common/rules/alert_rules.h"
#include "common/rules/rules_items.h"
#include "common/rules/rules_option_state.h"
#include "common/settings/item_page_controls.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_item.h"
#include "common/settings_store/setting_store_item.h"
#include "common/system/system_tests.h"
#include "picture/dib_reader.h"
#include "exclude/exc_model_hooks.h"
#include "platform/base/kernel32.h"
#include "platform/gdi/wingdi.h"

namespace tavl::exc {
namespace {

// Answers the questions the API's items share: whether a setting can be used, which option stands
// for a value, and whether a name, path, file or font is acceptable. Setting questions start from
// a model image item, found through the setting's page control or directly, and often walk its
// option list against the option value table. Text questions go through the bytes in the process's
// code page and skip trail bytes, so that none is taken for a backslash. A trial value, a borrowed
// setting item and a probe file are undone before the routine that made them returns.
constexpr std::array<StatusSwitchRow, 15> kStatusSwitchTable = {{
    {11, 55, 0, 0}, {12, 65, 0, 3}, {13, 64, 0, 2}, {14, 56, 0, 0}, {15, 58, 0, 0},
    {17, 60, 0, 0}, {18, 67, 0, 0}, {19, 61, 0, 0}, {20, 63, 0, 0}, {21, 62, 0, 0},
    {262, 176, 0, 0}, {264, 68, 0, 0}, {51, 78, 0, 0}, {55, 79, 0, 0}, {58, 386, 0, 0},
}};

// {setting, text, line, image, page, control}; the lookups use the first four columns.
struct PerObjectRow {
    uint16_t setting;
    uint16_t variants[3];
    uint16_t pageId;
    uint16_t controlId;
};
// Settings 138-143 have two rows that differ only in the control; their variants must stay equal,
// because the lookup stops at the first row.
constexpr std::array<PerObjectRow, 16> kPerObjectSettingTable = {{
    {137, {883, 884, 885}, 1014, 2220}, {133, {877, 878, 879}, 1014, 2222}, {134, {880, 881, 882}, 1014, 2228},
    {132, {874, 875, 876}, 1015, 2244}, {138, {886, 887, 888}, 1015, 2247}, {139, {889, 890, 891}, 1015, 2250},
    {140, {892, 893, 894}, 1015, 2253}, {141, {895, 896, 897}, 1015, 2255}, {142, {898, 899, 900}, 1015, 2257},
    {143, {901, 902, 903}, 1015, 2243}, {138, {886, 887, 888}, 1015, 2246}, {139, {889, 890, 891}, 1015, 2249},
    {140, {892, 893, 894}, 1015, 2252}, {141, {895, 896, 897}, 1015, 2254}, {142, {898, 899, 900}, 1015, 2256},
    {143, {901, 902, 903}, 1015, 2241},
}};

constexpr std::array<ApiColor, 7> kApiColorTable = {{
    {0, 0, 0, 0}, {1, 255, 0, 0}, {2, 0, 255, 0}, {3, 0, 0, 255}, {4, 0, 255, 255}, {5, 255, 0, 255}, {6, 255, 255, 0},
}};

constexpr uint16_t kPerObjectAdjustMode = 128;
constexpr uint16_t kPerObjectAdjustObject = 129;
constexpr uint32_t kPageKindDocument = 0x1;
constexpr uint32_t kPageKindNestedSheet = 0x20;
constexpr DWORD kSupportPlatformWin9x = 1;
constexpr std::string_view kForbiddenNameBytes = "/:;,*?\"<>|";

// Double-byte lead bytes of the process's code page (its ranges are asked from the platform).
bool IsLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != FALSE; }

// Finds the first page with a control bound to the option key. Key 0 means no binding and is
// refused at once, as it would otherwise match unbound controls.
PageRecord* FindPageOfKey(PrinterContext* context, uint16_t optionKey, uint16_t pageId, bool anyPage) {
    if (!context || !context->pages || !context->pages->rows || optionKey == 0) return nullptr;
    for (int16_t i = 0; i < context->pages->count; ++i) {
        PageRecord& page = context->pages->rows[i];
        if (!anyPage && page.pageId != pageId) continue;
        if (FindControlByKey(context, &page, optionKey)) return &page;
    }
    return nullptr;
}

// A setting is available when its active item exists, its option key is bound to a control on the
// wanted page (or on some page), and the item is not disabled for option 0. The tests run in that
// order, so the disable rules are asked only for an item that a page shows.
bool IsAvailable(PrinterContext* context, uint16_t setting, uint16_t pageId, bool anyPage) {
    const ImageRecord item = FindActiveImageItem(context, setting);
    if (!item) return false;
    const uint16_t key = item.U16(image::item::kOptionKey);
    if (!FindPageOfKey(context, key, pageId, anyPage)) return false;
    return IsOptionDisabled(item, 0, context) == 0;
}

// Folds A-Z only; other letters must match exactly in a path comparison.
char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

// Whether folder lies strictly below root (compared without case, as Windows paths are).
bool IsBelowRoot(const WCHAR* folder, size_t folderLength, const WCHAR* root) {
    // Trailing backslashes of the root are dropped, so "C:\Data\" counts as 7 characters. Then
    // "C:\Data\Sub" is below it, while "C:\Data" is too short and "C:\DataX\Sub" has no backslash
    // at index 7. A null or empty root has nothing below it.
    size_t rootLength = root ? std::char_traits<char16_t>::length(root) : 0;
    while (rootLength > 0 && root[rootLength - 1] == u'\\') --rootLength;
    if (rootLength == 0 || folderLength <= rootLength + 1 || folder[rootLength] != u'\\') return false;
    for (size_t i = 0; i < rootLength; ++i) {
        if (FoldAscii(folder[i]) != FoldAscii(root[i])) return false;
    }
    return true;
}

// A failed version query counts as not Windows 9x.
bool IsWin9x() { return QueryOsVersion() && GetOsVersionBlock().dwPlatformId == kSupportPlatformWin9x; }

}  // namespace

// Returns 0 and a null row for a status id without a switch, so 0 cannot be used as a switch
// setting in the table.
uint16_t FindStatusSwitch(uint32_t statusId, const StatusSwitchRow** row) {
    for (const StatusSwitchRow& entry : kStatusSwitchTable) {
        if (entry.statusId != statusId) continue;
        if (row) *row = &entry;
        return entry.switchSetting;
    }
    if (row) *row = nullptr;
    return 0;
}

const ApiColor* FindApiColor(uint32_t index) {
    for (const ApiColor& color : kApiColorTable) {
        if (color.index == static_cast<uint8_t>(index)) return &color;
    }
    return nullptr;
}

// The object picks the column: setting 137 with object 1 becomes 884. An object above 2 or a
// setting without a row comes back unchanged, so callers can pass settings that have no variants.
uint16_t MapPerObjectSetting(uint16_t setting, uint32_t object) {
    if (object > 2) return setting;
    for (const PerObjectRow& row : kPerObjectSettingTable) {
        if (row.setting == setting) return row.variants[object];
    }
    return setting;
}

uint16_t GetPerObjectSetting(PrinterContext* context, uint16_t setting) {
    // The object setting counts only while the mode setting holds 1. A negative object turns into
    // a large unsigned number and leaves the setting unchanged.
    if (GetItemValue(context, kPerObjectAdjustMode) != 1) return setting;
    return MapPerObjectSetting(setting, static_cast<uint32_t>(GetItemValue(context, kPerObjectAdjustObject)));
}

// Prefers the item bound to the setting's own page control, which can differ from the active item
// when several items carry the same setting. It falls back to the active item when the row, page,
// control or item is missing, or when the page does not qualify.
ImageRecord FindEffectiveImageItem(uint16_t setting, PrinterContext* context) {
    const ItemPageControlRow* row = FindItemPageControl(setting);
    if (row) {
        PageRecord* page = FindPage(context, static_cast<uint16_t>(row->pageId));
        ControlRecord* control = page ? FindControl(context, page, static_cast<uint16_t>(row->controlId)) : nullptr;
        const ImageRecord item = control ? LookupImageItemByKey(control->optionKey, context) : ImageRecord{};
        // An item here implies a control and therefore a page, so the page pointer needs no test
        // of its own.
        if (item && (page->kind & (kPageKindDocument | kPageKindNestedSheet)) &&
            !IsOptionKeyDisabled(context, page->optionKey)) {
            return item;
        }
    }
    return FindActiveImageItem(context, setting);
}

// Makes the control point at the item its option key leads to. Without a row, page or control
// nothing changes, and the caller is not told.
void BindControlImageItem(uint16_t setting, PrinterContext* context) {
    const ItemPageControlRow* row = FindItemPageControl(setting);
    PageRecord* page = row ? FindPage(context, static_cast<uint16_t>(row->pageId)) : nullptr;
    ControlRecord* control = page ? FindControl(context, page, static_cast<uint16_t>(row->controlId)) : nullptr;
    if (control) SetControlImageItem(context, control, LookupImageItemByKey(control->optionKey, context));
}

bool IsSettingAvailable(PrinterContext* context, uint16_t setting) { return IsAvailable(context, setting, 0, true); }

bool IsSettingAvailableOnPage(PrinterContext* context, uint16_t setting, uint16_t pageId) {
    return IsAvailable(context, setting, pageId, false);
}

// Flag 1 refuses a disabled control and flag 2 a hidden one; with flags 0 an existing control that
// has an option key is enough. A key without an image item cannot be hidden, so flag 2 lets it
// pass.
bool IsPageControlUsable(PrinterContext* context, uint16_t pageId, uint16_t controlId, uint32_t flags) {
    PageRecord* page = FindPage(context, pageId);
    ControlRecord* control = page ? FindControl(context, page, controlId) : nullptr;
    if (!control || control->optionKey == 0) return false;
    const ImageRecord item = LookupImageItemByKey(control->optionKey, context);
    if ((flags & 1) && IsOptionKeyDisabled(context, control->optionKey)) return false;
    if ((flags & 2) && item && IsOptionHidden(item, 0, context)) return false;
    return true;
}

// Uses the same flag values as IsPageControlUsable, but asks about one option of the effective
// item. A setting that is not offered is refused whatever the flags are.
bool IsItemSelectable(PrinterContext* context, uint16_t setting, uint16_t option, uint32_t flags) {
    if (!IsSettingOffered(context, setting)) return false;
    const ImageRecord item = FindEffectiveImageItem(setting, context);
    if (!item) return false;
    if ((flags & 1) && IsOptionDisabled(item, option, context)) return false;
    if ((flags & 2) && IsOptionHidden(item, option, context)) return false;
    return true;
}

bool IsTerminalServerClient(PrinterContext* context) {
    // The question goes to the printer handle the context holds at this moment, which opening or
    // closing a spooler printer changes.
    return context && !IsWin9x() && IsTerminalServerMode(context->printer);
}

// The administrator check runs only for a terminal server client; elsewhere the user is not
// restricted.
bool IsRestrictedUser(PrinterContext* context) { return IsTerminalServerClient(context) && !CheckAdministratorAccess(); }

// Goes from a stored value back to the option id; 0 means that no option has it. The first
// matching option in the model's order wins.
uint16_t FindOptionByValue(PrinterContext* context, uint16_t setting, uint32_t value) {
    const ImageRecord item = FindEffectiveImageItem(setting, context);
    // The item test also covers the context, which is dereferenced next. An item kind with node
    // size 0 has no option list to walk.
    if (!item || !context->modelImage || image::OptionNodeSize(item.U16(image::item::kKind)) == 0) return 0;
    uint16_t found = 0;
    ForEachInList(ModelImageView(context->modelImage), item.Link(image::item::kValueBlock), image::option::kNext,
                  LinkForm::Plain, [&](ImageRecord option) {
                      const uint16_t optionId = option.U16(image::option::kValueId);
                      const OptionValueEntry* entry = FindOptionValue(setting, optionId);
                      // Returning false ends the walk, so an option without a table entry hides
                      // the options after it and the answer is 0.
                      if (!entry) return false;
                      if (entry->kind == kOptionValueOfSetting && entry->storedValue == value) found = optionId;
                      return found == 0;
                  });
    return found;
}

// Query 0 fills in the count; a model that does not answer counts as having no extra profiles.
int GetExtraProfileCount(PrinterContext* context) {
    uint32_t count = 0;
    return QueryModelExtraProfiles(context, 0, &count) ? static_cast<int>(count) : 0;
}

bool GetExtraProfileName(PrinterContext* context, uint32_t index, WCHAR (&name)[64]) {
    // One block serves both directions: the index goes in and the name comes back in the same
    // structure, so the order and sizes of its fields must not change.
    struct {
        uint32_t index;
        WCHAR name[64];
        uint32_t reserved;
    } request{index, {}, 0};
    if (!QueryModelExtraProfiles(context, 1, &request)) return false;
    std::memcpy(name, request.name, sizeof name);
    // Ends the name even if the answer filled all 64 characters.
    name[63] = 0;
    return true;
}

// Writes the item under another value name and as a 2-byte number, keeping its section. The
// caller's item is borrowed for this, so its name and type word must be restored whether or not
// the write succeeds; otherwise its next write would go to the wrong key.
bool WriteActionRecord(PrinterContext* context, SettingItem* item, const WCHAR* iniPath) {
    if (!context || !item) return false;
    const WCHAR* keptName = item->valueName;
    const uint32_t keptType = item->typeWord;
    item->valueName = u"tdmAction";
    item->typeWord = MakeTypeWord(kValueU16, 2, GetTypeWordSection(keptType));
    const BOOL written = WriteSetting(context->printer, context, item, iniPath);
    item->valueName = keptName;
    item->typeWord = keptType;
    return written != FALSE;
}

// The stamp exists when its section has a non-empty value for the kind setting. A missing key and
// an empty one both read as empty, and only the first character matters, so a value cut to 63
// characters does no harm.
bool HasApiStamp(PrinterContext* context) {
    constexpr uint16_t kSettingWmKind = 117;
    const WCHAR* field = GetSettingFieldName(context, kSettingWmKind);
    WCHAR section[kSectionChars] = {};
    const WCHAR* path = GetSettingsIniPath(context);
    if (!field || !path || !path[0] || !MakeStampSection(context, kApiStampNumber, section)) return false;
    WCHAR value[64] = {};
    GetPrivateProfileStringW(section, field, u"", value, 64, path);
    return value[0] != 0;
}

// Needs room for 260 bytes at out. A longer path is cut to 259 bytes and still reported as copied.
int CopyProbePath(const char* path, char* out) {
    if (!path || !out) return 0;
    const size_t length = strnlen(path, 259);
    std::memcpy(out, path, length);
    out[length] = 0;
    return 1;
}

// Collects the stored values of the options that are not disabled. Unlike GetSelectableValues, it
// skips an option without a table entry and carries on. The vector is emptied first, so a failed
// call leaves no old values in it.
bool GetModelOptionValues(PrinterContext* context, uint16_t setting, std::vector<uint32_t>& values) {
    values.clear();
    const ImageRecord item = FindActiveImageItem(context, setting);
    if (!item || !context->modelImage || image::OptionNodeSize(item.U16(image::item::kKind)) == 0) return false;
    ForEachInList(ModelImageView(context->modelImage), item.Link(image::item::kValueBlock), image::option::kNext,
                  LinkForm::Plain, [&](ImageRecord option) {
                      const uint16_t optionId = option.U16(image::option::kValueId);
                      const OptionValueEntry* entry = FindOptionValue(setting, optionId);
                      if (entry && entry->kind == kOptionValueOfSetting && !IsOptionDisabled(item, optionId, context)) {
                          values.push_back(entry->storedValue);
                      }
                      // Tested after the push, so the list stops growing at exactly
                      // kMostOptionValues entries.
                      return values.size() < kMostOptionValues;
                  });
    return !values.empty();
}

bool IsValidNameText(const char* text, bool allowBackslash) {
    if (!text) return false;
    // Looking one byte past the limit tells a text of exactly the greatest length from a longer
    // one, without scanning an unbounded string.
    const size_t length = strnlen(text, kMostNameTextBytes + 1);
    if (length > kMostNameTextBytes) return false;
    for (size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // In some code pages a trail byte can equal a backslash or '|', so the pair is stepped
        // over whole. A lead byte at the very end has no partner and is tested as a single byte.
        if (IsLeadByte(byte) && i + 1 < length) {
            ++i;  // the trail byte belongs to the character, whatever its code
            continue;
        }
        if (byte < 0x20 || byte == 0x7F) return false;
        if (kForbiddenNameBytes.find(static_cast<char>(byte)) != std::string_view::npos) return false;
        if (byte == '\\' && !allowBackslash) return false;
    }
    return true;
}

bool IsValidFileName(const char* text) { return IsValidNameText(text, false); }

bool IsValidPathText(const char* text) {
    if (!text) return false;
    // The colon after a drive letter is a forbidden name byte, so the two-byte prefix is stepped
    // over first and does not count towards the length limit.
    if (text[0] && text[1] == ':') text += 2;
    return IsValidNameText(text, true);
}

// Returns a pointer into the text, behind its last real backslash. A text ending in a backslash
// gives an empty name, and one without a backslash comes back whole.
const char* FindFileNamePartA(const char* text) {
    if (!text || !text[0]) return text;
    const char* last = nullptr;
    for (const char* at = text; *at; ++at) {
        if (IsLeadByte(static_cast<unsigned char>(*at)) && at[1]) {
            ++at;
            continue;
        }
        if (*at == '\\') last = at;
    }
    return last ? last + 1 : text;
}

// For "C:\a\form.tpo" the result points at "tpo" with length 3. Without a backslash or a dot the
// text itself comes back with length 0, so the length, not the pointer, tells whether there is an
// extension.
const char* FindExtensionA(const char* text, size_t* length) {
    if (length) *length = 0;
    if (!text || !FindCharDbcs(text, '\\')) return text;
    const char* name = FindFileNamePartA(text);
    // Searching the name part keeps a dot in a folder name from counting. A bytewise search is
    // enough here, because trail bytes of the double-byte Windows code pages lie above '.'.
    const char* dot = std::strrchr(name, '.');
    if (!dot) return text;
    if (length) *length = std::strlen(dot + 1);
    return dot + 1;
}

bool IsValidOverlayPath(const char* text) {
    if (!IsValidPathText(text) || !FindCharDbcs(text, '\\')) return false;
    const char* name = FindFileNamePartA(text);
    if (!IsValidFileName(name)) return false;
    const char* dot = std::strrchr(name, '.');
    if (!dot) return false;
    const std::string_view extension(dot + 1);
    // The size is tested before the bytes are indexed. Setting bit 0x20 folds case: 'T' (0x54)
    // becomes 't' (0x74), so "TPO" and "tpo" both pass.
    return extension.size() == 3 && (extension[0] | 0x20) == 't' && (extension[1] | 0x20) == 'p' &&
           (extension[2] | 0x20) == 'o';
}

bool IsFileProbeKind(int kind) { return kind >= 1 && kind <= 3; }

// A plain byte search could stop inside a double-byte character whose second byte is 0x5C, the
// code of the backslash.
bool FindCharDbcs(const char* text, char byte) {
    if (!text) return false;
    for (const char* at = text; *at; ++at) {
        if (IsLeadByte(static_cast<unsigned char>(*at)) && at[1]) {
            ++at;
            continue;
        }
        if (*at == byte) return true;
    }
    return false;
}

// Tells whether a file exists or could be created at the path, by creating it and deleting it
// again. A missing last folder is made for the trial only below root, and removed afterwards; a
// null root rules that out.
int ProbeCreatableFile(const char* path, char* fullPath, const WCHAR* root) {
    if (!path || !IsValidPathText(path)) return 0;
    WCHAR given[261] = {};
    if (MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, path, -1, given, 260) <= 0) return 0;
    // The probe works on the full path, so that ".." components are resolved before the folder is
    // compared with the root.
    WCHAR wide[261] = {};
    const DWORD fullLength = GetFullPathNameW(given, 260, wide, nullptr);
    // For a buffer that is too small the call returns the size it needs, so 260 or more means that
    // nothing usable was written.
    if (fullLength == 0 || fullLength >= 260) return 0;
    // Whatever already exists at the path passes without being opened or changed.
    bool passes = GetFileAttributesW(wide) != INVALID_FILE_ATTRIBUTES;
    if (!passes) {
        // CREATE_NEW fails if a file has appeared since the attribute test, so the deletion below
        // removes only a file this call created.
        HANDLE file = CreateFileW(wide, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        // Read straight after the create call, before another system call can replace the code.
        const DWORD error = file == INVALID_HANDLE_VALUE ? GetLastError() : 0;
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            DeleteFileW(wide);
            passes = true;
        } else if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            // The missing last folder is made only inside the settings root.
            WCHAR folder[261] = {};
            std::memcpy(folder, wide, sizeof folder);
            WCHAR* slash = nullptr;
            for (WCHAR* at = folder; *at; ++at) {
                if (*at == u'\\') slash = at;
            }
            if (slash && IsBelowRoot(folder, static_cast<size_t>(slash - folder), root)) {
                *slash = 0;
                // Makes a single level: when the parent folder is missing too, this fails and the
                // path does not pass.
                if (CreateDirectoryW(folder, nullptr)) {
                    file = CreateFileW(wide, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
                    if (file != INVALID_HANDLE_VALUE) {
                        CloseHandle(file);
                        DeleteFileW(wide);
                        passes = true;
                    }
                    // Reached only for a folder created here. The removal works on an empty folder
                    // only, so the probe file has to be deleted first.
                    RemoveDirectoryW(folder);
                }
            }
        }
    }
    // The caller's buffer needs 260 bytes and is left untouched when the probe fails. Clearing all
    // of it and converting at most 259 bytes keeps a terminator at the end.
    if (passes && fullPath) {
        std::memset(fullPath, 0, 260);
        WideCharToMultiByte(CP_ACP, 0, wide, -1, fullPath, 259, nullptr, nullptr);
    }
    return passes ? 1 : 0;
}

namespace {

// Largest bitmap file read: the file header, the information header, a full colour table and the
// most pixels the bitmap reader decodes, at 32 bits each. A longer file is refused unread.
constexpr DWORD kMostBitmapFileBytes = picture::kFileHeaderSize + picture::kInfoHeaderSize + 256 * 4 +
                                       static_cast<DWORD>(picture::kMaxPixels * 4);

// Whether the file opens and the bitmap reader accepts it as a ".bmp" file; the file is closed again.
bool IsReadableBitmapFile(const WCHAR* path) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD high = 0;
    const DWORD size = GetFileSize(file, &high);
    std::vector<uint8_t> bytes;
    bool read = false;
    // A file of 4 GB or more shows in the high word; without that test its low word alone could
    // look small enough.
    if (size != INVALID_FILE_SIZE && high == 0 && size <= kMostBitmapFileBytes) {
        bytes.resize(size);
        DWORD got = 0;
        // An empty file needs no read and is left to the bitmap reader to judge; a short read is a
        // failure.
        read = size == 0 || (ReadFile(file, bytes.data(), size, &got, nullptr) && got == size);
    }
    // Closed before decoding, so the file is not kept open while the pixels are worked on.
    CloseHandle(file);
    return read && picture::ReadBmpFile(bytes).has_value();
}

}  // namespace

bool ProbeFileByKind(PrinterContext*, int kind, const char* name) {
    // Kind 2 asks for a readable bitmap and kind 3 for an existing ".tpo" file. Kind 1 passes
    // IsFileProbeKind but is answered with false here.
    if ((kind != 2 && kind != 3) || !name) return false;
    WCHAR wide[261] = {};
    if (MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, name, -1, wide, 260) <= 0) return false;
    // A relative name would depend on the current folder of the calling process.
    if (!IsAbsolutePath(wide)) return false;
    if (kind == 2) return IsReadableBitmapFile(wide);
    const DWORD attributes = GetFileAttributesW(wide);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    size_t length = 0;
    const char* extension = FindExtensionA(name, &length);
    // The length test guards the indexing: without an extension the pointer is the start of the
    // name and the length is 0.
    return length == 3 && (extension[0] | 0x20) == 't' && (extension[1] | 0x20) == 'p' && (extension[2] | 0x20) == 'o';
}

namespace {

// Sets the flag at lParam and stops at the first TrueType family of the wanted name (not its
// vertical "@" form); the enumeration already matched the name without case.
int FoundTrueTypeFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD fontType, LPARAM lParam) {
    // Returning 1 goes on to the next font and 0 ends the enumeration, so the flag is set at most
    // once.
    if (!(fontType & TRUETYPE_FONTTYPE) || font->lfFaceName[0] == u'@') return 1;
    *reinterpret_cast<bool*>(lParam) = true;
    return 0;
}

}  // namespace

bool IsFontInstalled(PrinterContext*, const char* faceName) {
    if (!faceName || !*faceName || faceName[0] == '@') return false;
    WCHAR wide[LF_FACESIZE] = {};
    // The buffer holds 31 characters and the terminator. A longer name fails to convert and counts
    // as not installed.
    if (MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, faceName, -1, wide, LF_FACESIZE) <= 0) return false;
    // The enumeration needs a device context; a memory one for the screen does, and it is deleted
    // again before the answer is returned.
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return false;
    bool found = false;
    EnumFontFamiliesW(dc, wide, FoundTrueTypeFace, reinterpret_cast<LPARAM>(&found));
    DeleteDC(dc);
    return found;
}

// A null buffer only counts, so a caller can ask for the size first and then pass a buffer of that
// many entries. Disabled options leave no gap: of three options with the second disabled, the
// values of the first and third are written and 2 is returned.
int GetSelectableValues(PrinterContext* context, uint32_t* buffer, uint16_t setting) {
    const ImageRecord item = FindActiveImageItem(context, setting);
    if (!item || !context->modelImage || image::OptionNodeSize(item.U16(image::item::kKind)) == 0) return -1;
    bool complete = true;
    int count = 0;
    ForEachInList(ModelImageView(context->modelImage), item.Link(image::item::kValueBlock), image::option::kNext,
                  LinkForm::Plain, [&](ImageRecord option) {
                      const uint16_t optionId = option.U16(image::option::kValueId);
                      const OptionValueEntry* entry = FindOptionValue(setting, optionId);
                      // An option without a value entry of its setting makes the whole answer -1,
                      // even though earlier values may already be in the buffer.
                      complete = entry && entry->kind == kOptionValueOfSetting;
                      if (complete && !IsOptionDisabled(item, optionId, context)) {
                          if (buffer) buffer[count] = entry->storedValue;
                          ++count;
                      }
                      return complete && static_cast<size_t>(count) < kMostOptionValues;
                  });
    return complete && count > 0 ? count : -1;
}

// Tells whether the rule now in force for the setting shows the given message. In mode 1 the value
// is put in place for the question and the old one restored at the end, so there must be no return
// between the two.
bool IsValueRuleMessage(PrinterContext* context, uint16_t setting, uint16_t messageKey, LONG_PTR value, int mode) {
    if (!context) return false;
    const bool trial = mode == 1;
    const LONG_PTR kept = trial ? GetItemValue(context, setting) : 0;
    if (trial) SetItemValue(context, setting, value);
    bool carried = false;
    if (const ImageRecord item = FindActiveImageItem(context, setting)) {
        const auto rule = static_cast<int16_t>(SelectRuleValue(item, context));
        // The rule number is taken as signed 16-bit, so 0 and numbers from 0x8000 up count as no
        // rule.
        if (rule > 0 && FindAlertRule(item, static_cast<uint16_t>(rule))) {
            const MessageRecord* message = FindMessage(context, static_cast<uint16_t>(rule));
            carried = message && message->stringId == messageKey;
        }
    }
    if (trial) SetItemValue(context, setting, kept);
    return carried;
}

}  // namespace tavl::exc
