// The capability rows and their handlers.
#include "exclude/api_caps_items.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

#include "common/capabilities/capability_values.h"
#include "common/availability/model_switches.h"
#include "common/capabilities/capability_lists.h"
#include "common/capabilities/device_limits.h"
#include "common/capabilities/resolution_pairs.h"
#include "common/model_tables/option_lookup.h"
#include "common/paper/stamp_entries.h"
#include "common/resources/resource_dlls.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/settings_files/devmode_stack.h"
#include "common/settings_files/quality_list.h"
#include "common/devmode/dm_state_flags.h"
#include "common/settings/unit_conversions.h"
#include "common/system/registry_values.h"
#include "common/rules/rules_items.h"
#include "common/model_image/model_image_layout.h"
#include "common/context/printer_context.h"
#include "common/model_tables/model_record.h"
#include "common/rules/rules_option_state.h"
#include "common/settings/setting_access.h"
#include "common/settings_files/preset_list.h"
#include "common/settings_files/user_list_files.h"
#include "common/system/printer_paths.h"
#include "platform/base/kernel32.h"
#include "exclude/api_support.h"
#include "exclude/exc_model_hooks.h"
#include "tavl/tavldrv.h"

namespace tavl::exc {
namespace {

// Answers single capability queries of the application API. DispatchApiCaps finds the row of an id
// at the session's level, checks whether it may be asked now, and calls the row's handler. The
// rows sit in two blocks built on first use from HandlerOf and ConstraintOf, which in turn consult
// the small id-to-setting tables. List handlers return a count for a null buffer and otherwise
// write no more than WritableEntries allows; -1 means failure. Some handlers change a setting or
// the device mode while they read and then put it back.
constexpr uint16_t kSettingOutputTray = 53;
// The most values a capability list takes.
constexpr uint32_t kMostListValues = 512;
constexpr size_t kNameEntryBytes = TAVLDRV_CAPS_NAME_SIZE;
constexpr uint16_t kCapsPaperSize = 8;
// The paper sizes are handed out as the spooler's POINT pairs.
static_assert(sizeof(POINT) == sizeof(TAVLDrvCapsPaperSize) &&
              offsetof(TAVLDrvCapsPaperSize, length) == offsetof(POINT, y));
// CapabilityValueNames uses one number both as the width of the wide names and as the stride of
// the ANSI entries, so the two constants have to agree for id 3.
static_assert(kBinNameChars == TAVLDRV_CAPS_SOURCE_NAME_SIZE);

PrinterContext* Context(ApiSession* session) { return session->context; }

intptr_t ScalarOne(ApiSession*, uint32_t, void*) { return 1; }

// exists(s) and selectable(s) by id.
struct SettingOfId {
    uint32_t id;
    uint16_t setting;
};
// A row here is enough to route its id to Exists, because HandlerOf looks through the tables
// before its switch. The same holds for the next two tables and their handlers.
constexpr SettingOfId kExistsIds[] = {
    {TAVLDRV_CAPS_OUTPUT_DIRECTION, 183}, {TAVLDRV_CAPS_WHITE_PAPER, 187}, {TAVLDRV_CAPS_USER_ID, 202},
    {TAVLDRV_CAPS_PAPER_ROTATION, 194}, {TAVLDRV_CAPS_COLOR_PLANES, 144}, {TAVLDRV_CAPS_ADJUST_MODE, 128},
    {TAVLDRV_CAPS_BRIGHTNESS, 138}, {TAVLDRV_CAPS_CONTRAST, 139}, {TAVLDRV_CAPS_SATURATION, 140},
    {TAVLDRV_CAPS_COLOR_BALANCE, 141}, {TAVLDRV_CAPS_A4_FIT, 383}, {TAVLDRV_CAPS_COLOR_REVISION, 163},
    {TAVLDRV_CAPS_HEADER_FOOTER, 100}, {TAVLDRV_CAPS_EMF_SPOOL, 193}, {TAVLDRV_CAPS_IMAGE_PRINT, 174},
    {TAVLDRV_CAPS_ADJUST_OBJECT, 129}, {TAVLDRV_CAPS_USER_QUALITY, 176}, {TAVLDRV_CAPS_ECO_COLOR, 154},
    {TAVLDRV_CAPS_PRINTER_SIDE, 196},
};
constexpr SettingOfId kSelectableIds[] = {
    {TAVLDRV_CAPS_ORDERLY_OUTPUT, 184}, {TAVLDRV_CAPS_ACTION_STORED, 213}, {TAVLDRV_CAPS_ACTION_OVERLAY, 217},
    {TAVLDRV_CAPS_WATERMARK_ORDER, 1013}, {TAVLDRV_CAPS_HEADER_FOOTER_ORDER, 103}, {TAVLDRV_CAPS_COPY_PROTECT, 79},
    {TAVLDRV_CAPS_MANUAL_TRAY_ORIENTATION, 386},
};
// ValueNames repeats the settings 13, 54, 53 and 46 for the matching name lists. A change here has
// to be made there too, or names and values no longer belong together.
constexpr SettingOfId kValueListIds[] = {
    {TAVLDRV_CAPS_PAPER_SOURCES, 13}, {TAVLDRV_CAPS_MEDIA_TYPES, 54}, {TAVLDRV_CAPS_OUTPUT_TRAYS, 53},
    {TAVLDRV_CAPS_OUTPUT_PAPERS, 46}, {TAVLDRV_CAPS_SORT_TYPES, 119}, {TAVLDRV_CAPS_STAPLE_TYPES, 121},
    {TAVLDRV_CAPS_PUNCH_TYPES, 120},
};

template <size_t N>
uint16_t SettingOf(const SettingOfId (&table)[N], uint32_t id) {
    for (const SettingOfId& row : table) {
        if (row.id == id) return row.setting;
    }
    // 0 means that the id is not in the table. HandlerOf uses this as its membership test, so no
    // row may carry setting 0.
    return 0;
}

intptr_t Exists(ApiSession* session, uint32_t id, void*) {
    return IsSettingOffered(Context(session), SettingOf(kExistsIds, id));
}

intptr_t Selectable(ApiSession* session, uint32_t id, void*) {
    return IsItemSelectable(Context(session), SettingOf(kSelectableIds, id), 0, 1) ? 1 : 0;
}

// values(s): the capability values the model allows now. The output tray is reported with a
// leading 0, and only when two or more non-zero trays remain. -1 when memory runs out.
intptr_t CollectValues(ApiSession* session, uint16_t setting, std::vector<uint32_t>& values) {
    values.clear();
    uint32_t count = 0;
    // The first call only counts. Running out of memory is the one outcome reported as -1; an
    // empty list is 0.
    if (GetCapabilityValues(Context(session), setting, 0, nullptr, &count) == kCapabilityNoMemory) return -1;
    if (count == 0) return 0;
    // A longer list is cut to its first 512 values rather than refused.
    values.resize(std::min(count, kMostListValues));
    uint32_t filled = 0;
    if (GetCapabilityValues(Context(session), setting, static_cast<uint32_t>(values.size()), values.data(), &filled) !=
        kCapabilityValuesCopied) {
        // A failed second call, for instance, yields an empty list and 0, not an error.
        values.clear();
        return 0;
    }
    // The second call may report fewer values than the first, or more than fit; the size follows
    // the smaller number.
    values.resize(std::min<size_t>(filled, values.size()));
    if (setting == kSettingOutputTray) {
        std::vector<uint32_t> trays{0};
        for (const uint32_t value : values) {
            if (value != 0) trays.push_back(value);
        }
        // The size includes the leading 0: {0, 5} leaves just {0}, while {3, 5} becomes {0, 3, 5}.
        if (trays.size() < 3) trays.resize(1);
        values = trays;
    }
    return static_cast<intptr_t>(values.size());
}

intptr_t ValueList(ApiSession* session, uint32_t id, void* buffer) {
    std::vector<uint32_t> values;
    const intptr_t count = CollectValues(session, SettingOf(kValueListIds, id), values);
    // Passes on both the empty list and the -1 of CollectValues.
    if (count <= 0) return count;
    if (buffer) {
        // With a buffer the values are cut to what fits, and the return value is then the number
        // written, not the number there are.
        values.resize(WritableEntries(session, static_cast<uint32_t>(values.size())));
        std::memcpy(buffer, values.data(), values.size() * sizeof(uint32_t));
    }
    return static_cast<intptr_t>(values.size());
}

// A list result: the count, and with a buffer the values (no more than the probed capacity).
intptr_t ListResult(ApiSession* session, const std::vector<uint32_t>& values, void* buffer) {
    uint32_t count = static_cast<uint32_t>(values.size());
    if (buffer) {
        // As in ValueList, the count returned with a buffer is the number written.
        count = WritableEntries(session, count);
        std::memcpy(buffer, values.data(), size_t{count} * sizeof(uint32_t));
    }
    return count;
}

// ---- Names -------------------------------------------------------------------------------------
// A value enumerator (16-bit values, widened) and its name enumerator (wide entries of chars
// characters); false when the enumeration fails.
struct NameEnumerator {
    // Both enumerators have to list in the same order: the index of a value in the first is used
    // to pick its name in the second.
    bool (*values)(PrinterContext* context, uint16_t setting, std::vector<uint32_t>& values);
    bool (*names)(PrinterContext* context, uint16_t setting, size_t chars, std::vector<WCHAR>& names);
};

template <int (*Enumerate)(PrinterContext*, WORD*, uint16_t)>
bool WordValues(PrinterContext* context, uint16_t setting, std::vector<uint32_t>& values) {
    const int count = Enumerate(context, nullptr, setting);
    // Unlike CollectValues, a list of more than 512 entries is a failure here and is not cut.
    if (count < 0 || static_cast<uint32_t>(count) > kMostListValues) return false;
    // The spare element keeps the pointer non-null for a count of 0, so the second call is still a
    // fill and not another count.
    std::vector<WORD> words(static_cast<size_t>(count) + 1);
    const int filled = Enumerate(context, words.data(), setting);
    // The list changed between the calls, so the words cannot be relied on.
    if (filled != count) return false;
    values.assign(words.begin(), words.begin() + count);
    return true;
}

template <int (*Enumerate)(PrinterContext*, WCHAR*, size_t, uint16_t)>
bool WideNames(PrinterContext* context, uint16_t setting, size_t chars, std::vector<WCHAR>& names) {
    const int count = Enumerate(context, nullptr, chars, setting);
    if (count < 0 || static_cast<uint32_t>(count) > kMostListValues) return false;
    // One spare entry for the same reason as in WordValues; it is cut off again after the fill.
    names.assign((static_cast<size_t>(count) + 1) * chars, 0);
    if (Enumerate(context, names.data(), chars, setting) != count) return false;
    names.resize(static_cast<size_t>(count) * chars);
    return true;
}

// The options of the setting's active list item: each option's value from the option value table
// (every option needs one) and the driver string of its id with the setting's value.
bool AllOptionValues(PrinterContext* context, uint16_t setting, std::vector<uint32_t>& values) {
    values.clear();
    const ImageRecord item = FindActiveImageItem(context, setting);
    // Needs an active item, a model image and an item kind that has option nodes; without them
    // there is no list to walk.
    if (!item || !context->modelImage || image::OptionNodeSize(item.U16(image::item::kKind)) == 0) return false;
    bool complete = true;
    ForEachInList(ModelImageView(context->modelImage), item.Link(image::item::kValueBlock), image::option::kNext,
                  LinkForm::Plain, [&](ImageRecord option) {
                      const OptionValueEntry* entry = FindOptionValue(setting, option.U16(image::option::kValueId));
                      // One option without a fitting table entry fails the whole enumeration,
                      // because leaving it out would shift the later values against the names of
                      // AllOptionNames. A 513th option fails it too.
                      complete = entry && entry->kind == kOptionValueOfSetting && values.size() < kMostListValues;
                      if (complete) values.push_back(entry->storedValue);
                      return complete;
                  });
    // An item without options is reported as a failure, not as an empty list.
    return complete && !values.empty();
}

bool AllOptionNames(PrinterContext* context, uint16_t setting, size_t chars, std::vector<WCHAR>& names) {
    names.clear();
    const ImageRecord item = FindActiveImageItem(context, setting);
    if (!item || !context->modelImage || image::OptionNodeSize(item.U16(image::item::kKind)) == 0) return false;
    ForEachInList(ModelImageView(context->modelImage), item.Link(image::item::kValueBlock), image::option::kNext,
                  LinkForm::Plain, [&](ImageRecord option) {
                      // The slot is added whatever the string load does, so each name keeps the
                      // index of its option.
                      const size_t at = names.size();
                      names.resize(at + chars, 0);
                      LoadDriverString(context, option.U16(image::option::kValueId), names.data() + at, chars, ExpandValue::Yes);
                      // Ends the walk after the 512th name. AllOptionValues accepts 512 options
                      // and fails on the next, so both sizes agree for the lists it accepts.
                      return names.size() / chars < kMostListValues;
                  });
    return !names.empty();
}

constexpr NameEnumerator kSourceNames{WordValues<GetDevCapsBins>, WideNames<GetDevCapsBinNames>};
constexpr NameEnumerator kPaperNames{WordValues<GetDevCapsPapers>, WideNames<GetDevCapsPaperNames>};
// Media types and output trays take their names from the model image; sources and papers use the
// GetDevCaps enumerators above.
constexpr NameEnumerator kOptionNames{AllOptionValues, AllOptionNames};

// A wide name of at most chars characters into an ANSI entry of chars bytes that keeps its
// terminator; false when it cannot be converted.
bool ToAnsiEntry(const WCHAR* name, size_t chars, char* entry) {
    // Clearing first means that an empty name and a failed conversion both leave an empty string
    // in the entry.
    std::memset(entry, 0, chars);
    size_t length = 0;
    while (length < chars && name[length]) ++length;
    if (length == 0) return true;
    // Two bytes for each character, as a double-byte code page can need, and one zero more: a
    // conversion with an explicit length writes no terminator, and strlen below needs one.
    std::vector<char> ansi(length * 2 + 1, 0);
    if (WideCharToMultiByte(CP_ACP, 0, name, static_cast<int>(length), ansi.data(), static_cast<int>(ansi.size()),
                            nullptr, nullptr) <= 0) {
        return false;
    }
    // The limit counts bytes, not characters; at most chars - 1 are copied and the last byte stays
    // zero.
    std::memcpy(entry, ansi.data(), std::min(std::strlen(ansi.data()), chars - 1));
    return true;
}

// The names of the values(setting) list in entries of chars bytes, by the enumerator pair.
intptr_t CapabilityValueNames(ApiSession* session, uint16_t setting, size_t chars, const NameEnumerator& enumerator,
                              void* buffer) {
    std::vector<uint32_t> listed;
    const intptr_t count = CollectValues(session, setting, listed);
    // Without a buffer only the count is needed, so the names are not enumerated at all.
    if (count <= 0 || !buffer) return count;
    PrinterContext* context = Context(session);
    std::vector<uint32_t> values;
    std::vector<WCHAR> names;
    // The enumerators run over all entries and not just those allowed now, so their sizes are
    // compared with each other and not with the listed values.
    if (!enumerator.values(context, setting, values) || !enumerator.names(context, setting, chars, names) ||
        names.size() != values.size() * chars) {
        return -1;
    }
    bool converted = true;
    const uint32_t writable = WritableEntries(session, static_cast<uint32_t>(listed.size()));
    for (uint32_t i = 0; i < writable; ++i) {
        char* entry = static_cast<char*>(buffer) + size_t{i} * chars;
        // The name is looked up by value, because the listed values can be a subset in which
        // positions differ.
        const auto at = std::find(values.begin(), values.end(), listed[i]);
        if (at != values.end()) {
            // The conversion stands before the && so that the remaining entries are still written
            // after one has failed.
            converted = ToAnsiEntry(names.data() + static_cast<size_t>(at - values.begin()) * chars, chars, entry) && converted;
        } else {
            std::vector<WCHAR> unknown(chars, 0);
            // A listed value that the enumerator does not know gets driver string 204. The 0 that
            // CollectValues puts before the output trays comes here when no option of the model is
            // stored as 0.
            LoadDriverString(context, 204, unknown.data(), chars, ExpandValue::No);
            converted = ToAnsiEntry(unknown.data(), chars, entry) && converted;
        }
    }
    // This is the full number of listed values, even when the buffer took fewer.
    return converted ? count : -1;
}

intptr_t ValueNames(ApiSession* session, uint32_t id, void* buffer) {
    switch (id) {
        case 3: return CapabilityValueNames(session, 13, kBinNameChars, kSourceNames, buffer);
        case 5: return CapabilityValueNames(session, 54, kNameEntryBytes, kOptionNames, buffer);
        case 7: return CapabilityValueNames(session, 53, kNameEntryBytes, kOptionNames, buffer);
        // HandlerOf sends four ids to this function, so what remains here is the output papers.
        default: return CapabilityValueNames(session, 46, kNameEntryBytes, kPaperNames, buffer);
    }
}

// 10: the papers of dmPaperSize, widened; 11: their names in 64-byte entries.
intptr_t Papers(ApiSession* session, uint32_t, void* buffer) {
    std::vector<uint32_t> values;
    // The values are widened from 16 to 32 bits, the entry size that ListResult copies.
    if (!WordValues<GetDevCapsPapers>(Context(session), kCapsPaperSize, values)) return -1;
    return ListResult(session, values, buffer);
}

intptr_t PaperNames(ApiSession* session, uint32_t, void* buffer) {
    std::vector<WCHAR> names;
    if (!WideNames<GetDevCapsPaperNames>(Context(session), kCapsPaperSize, kPaperNameChars, names)) return -1;
    const auto count = static_cast<uint32_t>(names.size() / kPaperNameChars);
    if (!buffer) return count;
    bool converted = true;
    const uint32_t writable = WritableEntries(session, count);
    for (uint32_t i = 0; i < writable; ++i) {
        // The text is limited by kPaperNameChars while entries advance by kNameEntryBytes. The
        // first must not exceed the second, or a name would run into the next entry.
        converted = ToAnsiEntry(names.data() + size_t{i} * kPaperNameChars, kPaperNameChars,
                                static_cast<char*>(buffer) + size_t{i} * kNameEntryBytes) && converted;
    }
    return converted ? static_cast<intptr_t>(writable) : -1;
}

// 12: the paper sizes {width, length} in 0.1 mm, 8 bytes each.
intptr_t PaperSizes(ApiSession* session, uint32_t, void* buffer) {
    const int count = GetDevCapsPaperSizes(Context(session), nullptr, kCapsPaperSize);
    // A negative count is an error; none at all and more than 512 are both reported as 0.
    if (count <= 0 || static_cast<uint32_t>(count) > kMostListValues) return count < 0 ? -1 : 0;
    if (!buffer) return count;
    // The spare element keeps the vector's pointer non-null, as in WordValues.
    std::vector<POINT> sizes(static_cast<size_t>(count) + 1);
    if (GetDevCapsPaperSizes(Context(session), sizes.data(), kCapsPaperSize) != count) return -1;
    const uint32_t writable = WritableEntries(session, static_cast<uint32_t>(count));
    std::memcpy(buffer, sizes.data(), size_t{writable} * sizeof(POINT));
    return writable;
}

// 13, 14: the largest and smallest custom paper as a pair.
intptr_t CustomExtent(ApiSession* session, uint32_t id, void* buffer) {
    POINTS extent{};
    const LONG packed = id == 13 ? GetDevCapsMaxExtent(Context(session), &extent, kExtentMaximum)
                                 : GetDevCapsMinExtent(Context(session), &extent, kExtentMinimum);
    if (buffer) std::memcpy(buffer, &extent, sizeof extent);
    // The pair is also returned packed. Going through uint32_t keeps a value with its top bit set
    // positive in a 64-bit build, so it is not taken for the error -1.
    return static_cast<intptr_t>(static_cast<uint32_t>(packed));
}

intptr_t ColorMachine(ApiSession* session, uint32_t, void*) { return GetItemValue(Context(session), 234) == 1 ? 1 : 0; }
intptr_t Orientation(ApiSession* session, uint32_t, void*) { return GetDevCapsOrientation(Context(session)) != 0 ? 1 : 0; }
intptr_t MaxCopies(ApiSession* session, uint32_t, void*) { return GetMaxCopies(Context(session)); }
intptr_t DuplexUnit(ApiSession* session, uint32_t, void*) { return HasDuplexUnit(Context(session)); }
intptr_t AboveLevel9(ApiSession* session, uint32_t, void*) { return session->support.effectiveLevel > 9 ? 1 : 0; }
intptr_t Func1Bit2(ApiSession* session, uint32_t, void*) { return ReadApiFunc1Bit(session, 2) ? 1 : 0; }

// Pair: the scale maxima (20) or minima (21) of settings 89 and 90.
intptr_t ScaleLimits(ApiSession* session, uint32_t id, void* buffer) {
    int16_t minima[2] = {}, maxima[2] = {};
    if (!GetScaleLimits(Context(session), minima, maxima)) return -1;
    // GetScaleLimits fills both pairs in one call; the id only picks which of them is reported.
    const int16_t* pair = id == 20 ? maxima : minima;
    const uint16_t first = static_cast<uint16_t>(pair[0]);
    const uint16_t second = static_cast<uint16_t>(pair[1]);
    if (buffer) {
        std::memcpy(buffer, &first, 2);
        std::memcpy(static_cast<uint8_t*>(buffer) + 2, &second, 2);
    }
    // The first value sits in the low half: 400 and 400 give 400 * 65536 + 400 = 26214800.
    return static_cast<intptr_t>(uint32_t{second} << 16 | first);
}

intptr_t ShiftRange(ApiSession* session, uint32_t, void*) {
    int32_t low = 0, high = 0;
    // Only the return value is reported. The limits themselves come from MarginLimit under their
    // own ids.
    return GetShiftMarginLimits(Context(session), nullptr, nullptr, &low, &high);
}

// 258-265: the limits of the numeric items of 138-141 as unsigned 16-bit values, 65535 without one.
intptr_t QualityLimit(ApiSession* session, uint32_t id, void*) {
    // Two consecutive ids share a setting, the maximum first: 258 and 259 give 138, and 265 gives
    // 138 + 7 / 2 = 141 with an odd remainder, its minimum.
    const uint16_t setting = static_cast<uint16_t>(138 + (id - 258) / 2);
    const bool maximum = (id - 258) % 2 == 0;
    const ImageRecord item = FindActiveImageItem(Context(session), setting);
    if (!item || (item.U16(image::item::kKind) & image::kind::kBlockMask) != image::kind::kNumeric) return 65535;
    const ImageRecord block = item.Link(image::item::kValueBlock);
    const uint32_t limit = block.U32(maximum ? image::numeric_block::kMaximum : image::numeric_block::kMinimum);
    // Keeps the low 16 bits, so a limit of -100 is reported as 65436. A caller that wants the sign
    // has to read the result as a signed 16-bit value.
    return static_cast<uint16_t>(limit);
}

// The number of presets, bounded by the preset numbers there can be.
uint32_t PresetCount(ApiSession* session) {
    const int count = GetPresetCount(Context(session));
    // A negative count from the preset list is treated as no presets.
    return count <= 0 ? 0 : std::min(static_cast<uint32_t>(count), static_cast<uint32_t>(kLastPresetNumber));
}

intptr_t PresetNumbers(ApiSession* session, uint32_t, void* buffer) {
    uint32_t count = PresetCount(session);
    if (buffer) {
        count = WritableEntries(session, count);
        // The numbers are simply 1 to count; they are not read from the settings file.
        for (uint32_t i = 0; i < count; ++i) static_cast<uint32_t*>(buffer)[i] = i + 1;
    }
    return count;
}

// 64-byte ANSI entries of the preset names ("PresetList%dName" of the printer's section); a name
// too long is cut to 63 bytes, so every entry keeps its terminator.
intptr_t PresetNames(ApiSession* session, uint32_t, void* buffer) {
    uint32_t count = PresetCount(session);
    if (!buffer) return count;
    count = WritableEntries(session, count);
    const WCHAR* section = GetPrinterSection(Context(session));
    const WCHAR* path = GetSettingsIniPath(Context(session));
    bool converted = true;
    for (uint32_t i = 0; i < count; ++i) {
        char* entry = static_cast<char*>(buffer) + size_t{i} * kNameEntryBytes;
        std::memset(entry, 0, kNameEntryBytes);
        WCHAR key[kPresetKeyChars] = {};
        WCHAR name[261] = {};
        // The key is made from the zero-based index, so preset number 1 of PresetNumbers belongs
        // to index 0. Without a section or path the name stays empty.
        if (section && path) GetPrivateProfileStringW(section, MakePresetKey(key, static_cast<int>(i), PresetKeyKind::Name), u"", name, 260, path);
        char ansi[261 * 2] = {};
        // A length of -1 converts the terminator as well, so ansi ends in a zero. An empty name
        // needs no conversion and is no failure.
        if (name[0] && WideCharToMultiByte(CP_ACP, 0, name, -1, ansi, sizeof ansi, nullptr, nullptr) <= 0) {
            // The failure is remembered while the later names are still written; the call as a
            // whole then returns -1.
            converted = false;
            continue;
        }
        std::memcpy(entry, ansi, std::min(std::strlen(ansi), kNameEntryBytes - 1));
    }
    return converted ? static_cast<intptr_t>(count) : -1;
}

// mm(v): a device value (1/1200 inch) in tenths of a millimetre.
intptr_t TenthMm(int32_t value) { return DeviceToDisplayUnits(kUnitTenthMm, value, 1200); }

// 26-29: the margin limits of 98 and 99; 35-38: the shift limits of 96 and 97 (max, min, max, min).
intptr_t MarginLimit(ApiSession* session, uint32_t id, void*) {
    int32_t min1 = 0, max1 = 0, min2 = 0, max2 = 0;
    const bool shift = id >= 35;
    // Index 0 and 1 mean the first pair, 2 and 3 the second, and an even index is the maximum. Id
    // 37 gives 37 - 35 = 2, the maximum of the second shift pair.
    const uint32_t index = id - (shift ? 35 : 26);
    int32_t* minimum = index < 2 ? &min1 : &min2;
    int32_t* maximum = index < 2 ? &max1 : &max2;
    // Only the pair in question is asked for; the pointers of the other pair are null.
    const int read = shift ? GetShiftMarginLimits(Context(session), index < 2 ? minimum : nullptr, index < 2 ? maximum : nullptr,
                                                  index < 2 ? nullptr : minimum, index < 2 ? nullptr : maximum)
                           : GetMarginLimits(Context(session), index < 2 ? minimum : nullptr, index < 2 ? maximum : nullptr,
                                             index < 2 ? nullptr : minimum, index < 2 ? nullptr : maximum);
    if (!read) return -1;
    return TenthMm(index % 2 == 0 ? *maximum : *minimum);
}

// 22: a cover sheet is selectable and collation available.
intptr_t CoverWithCollate(ApiSession* session, uint32_t, void*) {
    return IsItemSelectable(Context(session), 65, 0, 1) && IsCollateAvailable(Context(session)) ? 1 : 0;
}

// 23: a mark sheet is selectable and more than one paper source other than automatic (7) exists.
intptr_t MarkSheet(ApiSession* session, uint32_t, void*) {
    if (!IsItemSelectable(Context(session), 64, 0, 1)) return 0;
    uint32_t count = 0;
    // Running out of memory is treated here like having no sources, so the answer is 0 and not -1.
    if (GetCapabilityValues(Context(session), 13, 0, nullptr, &count) == kCapabilityNoMemory || count == 0) return 0;
    std::vector<uint32_t> sources(std::min(count, kMostListValues));
    // filled stays 0 when the call does not set it, which empties the list and leads to the answer
    // 0.
    uint32_t filled = 0;
    GetCapabilityValues(Context(session), 13, static_cast<uint32_t>(sources.size()), sources.data(), &filled);
    sources.resize(std::min<size_t>(filled, sources.size()));
    // Sources {7, 1} leave one after the automatic source is taken out and give 0; {7, 1, 2} leave
    // two and give 1.
    return std::count_if(sources.begin(), sources.end(), [](uint32_t source) { return source != 7; }) > 1 ? 1 : 0;
}

intptr_t JobStackerInstalled(ApiSession*, uint32_t, void*) { return IsAddOnInstalled(2) ? 1 : 0; }
intptr_t HardDiskOption(ApiSession* session, uint32_t, void*) { return GetItemValue(Context(session), 10070) != 0 ? 1 : 0; }
intptr_t AuthenticationValue(ApiSession* session, uint32_t, void*) {
    // An item that cannot be selected reports 0 and hides whatever value it holds.
    return IsItemSelectable(Context(session), 10354, 0, 1) ? GetItemValue(Context(session), 10354) : 0;
}

// 276: colour matching exists, on an OS class other than 0 and 1.
intptr_t ColorMatching(ApiSession* session, uint32_t, void*) {
    const BYTE osKind = GetOsKind(Context(session));
    return osKind == 0 || osKind == 1 ? 0 : IsSettingOffered(Context(session), 130);
}

// 274: toner save on the model's second toner page (1016); the model has no first one.
intptr_t TonerSavePage(ApiSession* session, uint32_t, void*) {
    return IsSettingAvailableOnPage(Context(session), 68, 1016) ? 2 : 0;
}

// 83, 90, 91: the longest text of the string item of 207, 1027 or 1028 (the 16-bit field at byte 2
// of its value record); 0 without the item.
intptr_t TextLength(ApiSession* session, uint32_t id, void*) {
    const uint16_t setting = id == 83 ? 207 : id == 90 ? 1027 : 1028;
    const ImageRecord item = FindActiveImageItem(Context(session), setting);
    // The kind is checked first because the bytes of a value record mean something else for
    // another kind of item.
    if (!item || (item.U16(image::item::kKind) & image::kind::kBlockMask) != image::kind::kString) return 0;
    return item.Link(image::item::kValueBlock).U16(2);
}

// options(s) as a list; -1 when they cannot be read.
intptr_t OptionList(ApiSession* session, uint16_t setting, void* buffer) {
    std::vector<uint32_t> values;
    if (!GetModelOptionValues(Context(session), setting, values)) return -1;
    return ListResult(session, values, buffer);
}

// Setting 128 (tdmAdjustMode) held at 0 while the options are read, put back on every path.
class AdjustModeHeldOff {
public:
    // The value is read during initialisation, before the body sets 0; otherwise the destructor
    // would put back the 0.
    explicit AdjustModeHeldOff(PrinterContext* context) : context_(context), kept_(GetItemValue(context, 128)) {
        SetItemValue(context_, 128, 0);
    }
    ~AdjustModeHeldOff() { SetItemValue(context_, 128, kept_); }
    // A copy would write the kept value back a second time when it is destroyed.
    AdjustModeHeldOff(const AdjustModeHeldOff&) = delete;
    AdjustModeHeldOff& operator=(const AdjustModeHeldOff&) = delete;

private:
    PrinterContext* context_;
    LONG_PTR kept_;
};

struct OptionsOfId {
    uint32_t id;
    uint16_t setting;
};
constexpr OptionsOfId kOptionIds[] = {
    {TAVLDRV_CAPS_PRINT_AREAS, 173}, {TAVLDRV_CAPS_PRINT_MACROS, 177}, {TAVLDRV_CAPS_BALANCE_MACROS, 178},
};

intptr_t Options(ApiSession* session, uint32_t id, void* buffer) {
    for (const OptionsOfId& row : kOptionIds) {
        if (row.id == id) return OptionList(session, row.setting, buffer);
    }
    // An id that HandlerOf sends here without a row in kOptionIds reports an empty list, so both
    // places need the same ids.
    return 0;
}

// 18: the print methods, after the job-stacker state flag is brought up to date.
intptr_t PrintMethods(ApiSession* session, uint32_t, void* buffer) {
    // The option list is read from the current settings, so the flag is set first. It keeps its
    // new value after the call.
    if (IsAddOnInstalled(2)) {
        SetDmJobStackerInstalledOn(Context(session));
    } else {
        SetDmJobStackerInstalledOff(Context(session));
    }
    return OptionList(session, 209, buffer);
}

// 19: 1 when the scale types offer 1, 2 or 3.
intptr_t ScaleTypes(ApiSession* session, uint32_t, void*) {
    std::vector<uint32_t> values;
    if (!GetModelOptionValues(Context(session), 87, values)) return -1;
    // An unreadable list is -1, while a list with none of the three types is 0.
    return std::any_of(values.begin(), values.end(), [](uint32_t v) { return v >= 1 && v <= 3; }) ? 1 : 0;
}

// 45: the emulations; refused (error 3) for a model of driver type 1.
intptr_t Emulations(ApiSession* session, uint32_t, void* buffer) {
    const PrinterContext* context = Context(session);
    if (context->modelRecord && context->modelRecord->driverType == 1) {
        // DispatchApiCaps sets the general error before it calls a handler and leaves the error
        // alone on -1, so this more exact one reaches the caller.
        SetApiLastError(session, kApiErrorCapsRefused);
        return -1;
    }
    return OptionList(session, 201, buffer);
}

// 61 and 281: colour modes (134) or colour matching modes (133) with the adjust mode held off; 61
// adds 255 when the model INI offers it. 0 when the options cannot be read.
intptr_t ColorOptions(ApiSession* session, uint32_t id, void* buffer) {
    std::vector<uint32_t> values;
    {
        // The inner block ends the hold right after the options are read, so setting 128 has its
        // own value again before the model INI is asked. The early return restores it as well.
        const AdjustModeHeldOff held(Context(session));
        if (!GetModelOptionValues(Context(session), id == 61 ? 134 : 133, values)) return 0;
    }
    if (id == 61 && ReadApiFunc1Bit(session, 1)) values.push_back(255);
    return ListResult(session, values, buffer);
}

// 66, 67: the staple (121) or punch (120) options when values(121) / values(120) report any.
intptr_t FinishingOptions(ApiSession* session, uint32_t id, void* buffer) {
    // Ids 40 and 41 are the rows for settings 121 and 120 in kValueListIds. The null buffer makes
    // this a count only, and nothing is written to the caller's memory.
    if (ValueList(session, id == 66 ? 40 : 41, nullptr) == 0) return 0;
    const intptr_t result = OptionList(session, id == 66 ? 121 : 120, buffer);
    // A model without a readable option list counts as having none, so this handler never fails.
    return result < 0 ? 0 : result;
}

// 277, 278: the ICM types (131) or intents (132) when colour matching exists.
intptr_t IcmOptions(ApiSession* session, uint32_t id, void* buffer) {
    // The same conditions as in ColorMatching, so the ICM lists are empty whenever that capability
    // reports 0 for them.
    if (!IsSettingOffered(Context(session), 130)) return 0;
    const BYTE osKind = GetOsKind(Context(session));
    if (osKind == 0 || osKind == 1) return 0;
    return OptionList(session, id == 277 ? 131 : 132, buffer);
}

// 275: the toner-save levels when toner save is on the toner page (1016).
intptr_t TonerSaveLevels(ApiSession* session, uint32_t, void* buffer) {
    if (!IsSettingAvailableOnPage(Context(session), 68, 1016)) return 0;
    if (IsSettingAvailableOnPage(Context(session), 200, 1016)) return OptionList(session, 200, buffer);
    // When the level cannot be chosen on that page, the list has one entry, the current value of
    // setting 200.
    return ListResult(session, {static_cast<uint32_t>(GetItemValue(Context(session), 200))}, buffer);
}

// 30: watermark kinds {1, 2, 3, 128}: 3 only with the image control of page 1003, 128 only at level
// 3 and above with bit 0 of "TAVLAPIFunc1".
intptr_t WatermarkKinds(ApiSession* session, uint32_t, void* buffer) {
    std::vector<uint32_t> kinds{1, 2};
    if (IsPageControlUsable(Context(session), 1003, 2096, 0)) kinds.push_back(3);
    if (session->support.effectiveLevel >= 3 && ReadApiFunc1Bit(session, 0)) kinds.push_back(128);
    return ListResult(session, kinds, buffer);
}

// 75: fold kinds {0}, or {0, 1, 2, 3} with a folding unit.
intptr_t FoldKinds(ApiSession* session, uint32_t, void* buffer) {
    if (GetItemValue(Context(session), 10290) != 0) return ListResult(session, {0, 1, 2, 3}, buffer);
    return ListResult(session, {0}, buffer);
}

// 76: the longest separation-sheet cycle when separation sheets are selectable.
intptr_t SeparationCycle(ApiSession* session, uint32_t, void*) {
    if (!IsItemSelectable(Context(session), 388, 0, 1)) return 0;
    const ImageRecord item = FindActiveImageItem(Context(session), 411);
    // Setting 388 decides whether there is a cycle at all, and 411 holds its limit. Selectable
    // sheets without a numeric limit are an error, not 0.
    if (!item || (item.U16(image::item::kKind) & image::kind::kBlockMask) != image::kind::kNumeric) return -1;
    return static_cast<int32_t>(item.Link(image::item::kValueBlock).U32(image::numeric_block::kMaximum));
}

// 77: the watermark controls of the model (none in this model: its control ids are 0).
intptr_t WatermarkControls(ApiSession*, uint32_t, void*) { return 0; }

// 80, 81: job-complete and job-error notices, selectable and shown.
intptr_t NoticeSwitch(ApiSession* session, uint32_t id, void*) {
    return IsItemSelectable(Context(session), id == 80 ? 530 : 531, 0, 3) ? 1 : 0;
}

// 82 and 92: the authentication modes; the model has no authentication page, so the secure mode is
// never offered.
intptr_t AuthenticationMode(ApiSession* session, uint32_t, void*) {
    return IsItemSelectable(Context(session), 10354, 0, 1) ? 1 : 0;
}
intptr_t AuthenticationModes(ApiSession* session, uint32_t, void* buffer) {
    if (!IsItemSelectable(Context(session), 10354, 0, 1)) return 0;
    return ListResult(session, {0, 1}, buffer);
}

// 56: the mark-sheet papers when capability 23 reports 1.
intptr_t MarkSheetPapers(ApiSession* session, uint32_t, void* buffer) {
    if (MarkSheet(session, 23, nullptr) != 1) return 0;
    std::vector<uint32_t> values;
    if (!GetModelOptionValues(Context(session), 122, values)) return buffer ? -1 : 2;
    const ImageRecord item = FindActiveImageItem(Context(session), 122);
    // The value 0 is added at the end, and only while option 0 of the item is not disabled.
    if (item && !IsOptionDisabled(item, 0, Context(session))) values.push_back(0);
    return ListResult(session, values, buffer);
}

// ---- Stamps and qualities, each applied in turn on a saved device mode -------------------------
constexpr uint32_t kMostEntries = 1000;
constexpr uint32_t kWorkingStamp = 256;
constexpr uint32_t kCapsQualityCode = 160;
constexpr int kCapsQualitySlot = 128;
// Codes count from here while quality entries count from 0, so code 32 is entry 0 and code 35 is
// entry 3.
constexpr uint32_t kFirstUserQualityCode = 32;

// The device mode as it was, whatever the visit did.
template <typename Visit>
void WithSavedDevMode(PrinterContext* context, Visit&& visit) {
    const bool pushed = PushDevMode(context);
    visit();
    // Pops only what was pushed, because a pop without its push would take an entry that belongs
    // to someone else.
    if (pushed) PopDevMode(context, true);
}

uint32_t StampCount(ApiSession* session) {
    const int count = GetStampCount(Context(session));
    // Bounds the loops over the stamps, each pass of which saves and restores a whole device mode.
    return count <= 0 ? 0 : std::min(static_cast<uint32_t>(count), kMostEntries);
}

// A text setting's bytes into a 64-byte ANSI entry that keeps its terminator.
void CopyTextSetting(PrinterContext* context, uint16_t setting, char* entry) {
    std::memset(entry, 0, kNameEntryBytes);
    const SettingItem* item = FindSettingItem(context, setting);
    const BYTE* field = item ? GetItemAddress(context, item) : nullptr;
    if (!field) return;
    // The field's size comes from its type word and is cut to 63 bytes. The bytes are copied
    // without conversion, so this suits only settings that hold ANSI text.
    const size_t size = std::min<size_t>(GetTypeWordSize(item->typeWord), kNameEntryBytes - 1);
    std::memcpy(entry, field, size);
    entry[kNameEntryBytes - 1] = 0;
}

// 32: the working stamp (256), then each stored stamp by its tdmWmID + 1.
intptr_t StampNumbers(ApiSession* session, uint32_t, void* buffer) {
    // One more than the stored stamps, for the working stamp at the front.
    const uint32_t count = StampCount(session) + 1;
    if (!buffer) return count;
    std::vector<uint32_t> numbers{kWorkingStamp};
    for (uint32_t i = 0; i + 1 < count; ++i) {
        // The number can only be read from the settings after the stamp has been applied, so each
        // stamp is loaded into a saved device mode and undone before the next.
        WithSavedDevMode(Context(session), [&] {
            ApplyStamp(Context(session), static_cast<int>(i));
            // The stored id counts from 0 and the reported number from 1, so an id of 4 is
            // reported as 5.
            numbers.push_back(static_cast<uint32_t>(GetItemValue(Context(session), 118)) + 1);
        });
    }
    return ListResult(session, numbers, buffer);
}

// 33: an empty first entry, then per stamp its text (kinds 1 and 128) or picture name (2 and 3).
intptr_t StampNames(ApiSession* session, uint32_t, void* buffer) {
    const uint32_t count = WritableEntries(session, StampCount(session) + 1);
    if (!buffer) return StampCount(session) + 1;
    auto* entries = static_cast<char*>(buffer);
    // The empty entry lines up with number 256 at the front of StampNumbers.
    std::memset(entries, 0, kNameEntryBytes);
    for (uint32_t i = 1; i < count; ++i) {
        char* entry = entries + size_t{i} * kNameEntryBytes;
        std::memset(entry, 0, kNameEntryBytes);
        WithSavedDevMode(Context(session), [&] {
            // Entry 1 belongs to stamp 0, because entry 0 is the working stamp.
            ApplyStamp(Context(session), static_cast<int>(i - 1));
            const LONG_PTR kind = GetItemValue(Context(session), 117);
            // The kind picks the field, 847 or 848; a stamp of another kind keeps an empty name.
            if (kind == 1 || kind == 128) CopyTextSetting(Context(session), 847, entry);
            if (kind == 2 || kind == 3) CopyTextSetting(Context(session), 848, entry);
        });
    }
    return count;
}

// 271: the API's quality slot (160), then, when user qualities are available, each quality entry's
// tdmUserPrintMacro.
void CollectQualityCodes(ApiSession* session, std::vector<uint32_t>& codes) {
    codes.assign(1, kCapsQualityCode);
    // Without user qualities the list still has its one fixed entry, 160.
    if (!IsSettingAvailable(Context(session), 179)) return;
    const int count = std::min(GetQualityCount(Context(session)), static_cast<int>(kMostEntries));
    for (int i = 0; i < count; ++i) {
        // Each quality starts from the same saved device mode, so values of one entry do not carry
        // over to the next.
        WithSavedDevMode(Context(session), [&] {
            ApplyQualityByIndex(Context(session), i);
            codes.push_back(static_cast<uint32_t>(GetItemValue(Context(session), 179)));
        });
    }
}

intptr_t QualityCodes(ApiSession* session, uint32_t, void* buffer) {
    std::vector<uint32_t> codes;
    CollectQualityCodes(session, codes);
    return ListResult(session, codes, buffer);
}

// 272: the names (wdmUserSetName) of the qualities the codes of 271 select.
intptr_t QualityNames(ApiSession* session, uint32_t, void* buffer) {
    std::vector<uint32_t> codes;
    // The codes are collected again in the same way as for 271, so that name i belongs to code i.
    CollectQualityCodes(session, codes);
    if (!buffer) return static_cast<intptr_t>(codes.size());
    const uint32_t count = WritableEntries(session, static_cast<uint32_t>(codes.size()));
    bool converted = true;
    for (uint32_t i = 0; i < count; ++i) {
        char* entry = static_cast<char*>(buffer) + size_t{i} * kNameEntryBytes;
        std::memset(entry, 0, kNameEntryBytes);
        WithSavedDevMode(Context(session), [&] {
            // Turns the code back into the index that ApplyQualityByIndex takes: 160 is slot 128,
            // and 34 is entry 34 - 32 = 2.
            const int index = codes[i] == kCapsQualityCode ? kCapsQualitySlot : static_cast<int>(codes[i]) - kFirstUserQualityCode;
            ApplyQualityByIndex(Context(session), index);
            WCHAR name[kNameEntryBytes] = {};
            GetItemText(Context(session), FindSettingItem(Context(session), 843), name, kNameEntryBytes);
            converted = ToAnsiEntry(name, kNameEntryBytes, entry) && converted;
        });
    }
    return converted ? static_cast<intptr_t>(count) : -1;
}

// ---- Value-map names ---------------------------------------------------------------------------
// Mode 0: the map keys below name a value by their driver string; mode 1: the first map entry of
// the value names it by its key.
struct MapKeyString {
    uint16_t key;
    uint16_t driverString;
};
// Pairs a map key with the driver string that names it; ValueMapNames reads this table in mode 0
// only.
constexpr MapKeyString kMapKeyStrings[] = {{2018, 68}, {2019, 69}, {2012, 74}, {2014, 75},
                                           {2013, 76}, {2015, 77}, {2031, 78}};

intptr_t ValueMapNames(ApiSession* session, uint16_t setting, int mode, void* buffer) {
    PrinterContext* context = Context(session);
    std::vector<uint32_t> values;
    if (!GetModelOptionValues(context, setting, values)) return -1;
    if (!buffer) return static_cast<intptr_t>(values.size());
    const SettingItem* item = FindSettingItem(context, setting);
    const ValueMapEntry* map = item ? item->valueMap : nullptr;
    const uint32_t count = WritableEntries(session, static_cast<uint32_t>(values.size()));
    bool converted = true;
    // Without a map there is nothing to name; the loop is skipped and the count is still returned.
    for (uint32_t i = 0; i < count && map; ++i) {
        uint16_t stringId = 0;
        // A map has no stored length; it ends at the entry whose optionValue is kValueMapEnd.
        for (const ValueMapEntry* entry = map; entry->optionValue != kValueMapEnd; ++entry) {
            if (entry->storedValue != values[i]) continue;
            if (mode == 1) {
                // In mode 1 the map key itself is the id of the driver string, and the first match
                // wins.
                stringId = entry->optionValue;
                break;
            }
            for (const MapKeyString& row : kMapKeyStrings) {
                // In mode 0 the search goes on, because the first entry for a value may have a key
                // without a string. With key 2012 the value is named by string 74; if several keys
                // fit, the last one counts.
                if (row.key == entry->optionValue) stringId = row.driverString;
            }
        }
        // A value without a string is stepped over, and later names keep the index of their value.
        if (stringId == 0) continue;
        WCHAR name[kNameEntryBytes] = {};
        LoadDriverString(context, stringId, name, kNameEntryBytes, ExpandValue::Yes);
        converted = ToAnsiEntry(name, kNameEntryBytes, static_cast<char*>(buffer) + size_t{i} * kNameEntryBytes) && converted;
    }
    // The number of all values, also when the buffer took fewer names.
    return converted ? static_cast<intptr_t>(values.size()) : -1;
}

// 267, 269: the print and balance macros' names; 279: the ICM intents' names when colour matching
// exists; 282: the matching modes' names with the adjust mode held off (no extra profiles here).
intptr_t MacroNames(ApiSession* session, uint32_t id, void* buffer) {
    return ValueMapNames(session, id == 267 ? 177 : 178, 0, buffer);
}
intptr_t IntentNames(ApiSession* session, uint32_t, void* buffer) {
    // Asks the handler directly, so the names disappear under the same conditions as capability
    // 276. The id passed is not used there.
    if (ColorMatching(session, 276, nullptr) == 0) return 0;
    return ValueMapNames(session, 132, 1, buffer);
}
intptr_t MatchingModeNames(ApiSession* session, uint32_t, void* buffer) {
    // Held until the function returns, so the options behind the names are read under the same
    // condition as the modes in ColorOptions.
    const AdjustModeHeldOff held(Context(session));
    const intptr_t result = ValueMapNames(session, 133, 1, buffer);
    // A failure becomes an empty list, in line with ColorOptions for id 281.
    return result < 0 ? 0 : result;
}

// 54: the resolution ids of the resolutions the model offers now (pairs without an id left out).
intptr_t ResolutionIds(ApiSession* session, uint32_t, void* buffer) {
    const int count = EnumResolutionPairs(Context(session), nullptr, ResolutionListForm::Ids);
    if (count <= 0 || static_cast<uint32_t>(count) > kMostListValues) return 0;
    std::vector<int32_t> listed(static_cast<size_t>(count));
    // The second call may report more than the first, so the number is held to the size of the
    // vector before the range is copied.
    const int filled = std::min(EnumResolutionPairs(Context(session), listed.data(), ResolutionListForm::Ids), count);
    const std::vector<uint32_t> ids(listed.begin(), listed.begin() + filled);
    return ListResult(session, ids, buffer);
}

OnGetCaps HandlerOf(uint32_t id) {
    // The tables come before the switch, so an id that has a row in one of them never reaches its
    // case below.
    if (SettingOf(kExistsIds, id)) return Exists;
    if (SettingOf(kSelectableIds, id)) return Selectable;
    if (SettingOf(kValueListIds, id)) return ValueList;
    // QualityLimit computes its setting from the id, so this range has to stay contiguous and in
    // the order of settings 138 to 141.
    if (id >= TAVLDRV_CAPS_BRIGHTNESS_MAX && id <= TAVLDRV_CAPS_COLOR_BALANCE_MIN) return QualityLimit;
    switch (id) {
        case TAVLDRV_CAPS_SETTINGS_FILE: case TAVLDRV_CAPS_NUP: case TAVLDRV_CAPS_WATERMARKS: return ScalarOne;
        case TAVLDRV_CAPS_COLOR_MACHINE: return ColorMachine;
        case TAVLDRV_CAPS_LANDSCAPE: return Orientation;
        case TAVLDRV_CAPS_COPIES_MAX: return MaxCopies;
        case TAVLDRV_CAPS_SCALE_MAX: case TAVLDRV_CAPS_SCALE_MIN: return ScaleLimits;
        case TAVLDRV_CAPS_DUPLEX_UNIT: return DuplexUnit;
        case TAVLDRV_CAPS_SHIFT: return ShiftRange;
        case TAVLDRV_CAPS_MODEL_FUNCTION: return Func1Bit2;
        case TAVLDRV_CAPS_TRACK_ID: return AboveLevel9;
        case TAVLDRV_CAPS_COVER: return CoverWithCollate;
        case TAVLDRV_CAPS_MARK_SHEET: return MarkSheet;
        case TAVLDRV_CAPS_ODD_MARGIN_MAX: case TAVLDRV_CAPS_ODD_MARGIN_MIN: case TAVLDRV_CAPS_EVEN_MARGIN_MAX:
        case TAVLDRV_CAPS_EVEN_MARGIN_MIN: case TAVLDRV_CAPS_SHIFT_X_MAX: case TAVLDRV_CAPS_SHIFT_X_MIN:
        case TAVLDRV_CAPS_SHIFT_Y_MAX: case TAVLDRV_CAPS_SHIFT_Y_MIN: return MarginLimit;
        case TAVLDRV_CAPS_ACTION_MERGE: return JobStackerInstalled;
        case TAVLDRV_CAPS_ACTION_PROOF: case TAVLDRV_CAPS_ACTION_SECURITY: return HardDiskOption;
        case TAVLDRV_CAPS_JOB_PASSWORD_LENGTH: case TAVLDRV_CAPS_AUTH_USER_NAME_LENGTH:
        case TAVLDRV_CAPS_AUTH_PASSWORD_LENGTH: return TextLength;
        case TAVLDRV_CAPS_AUTHENTICATION_STATE: return AuthenticationValue;
        case TAVLDRV_CAPS_TONER_SAVE: return TonerSavePage;
        case TAVLDRV_CAPS_COLOR_MATCHING: return ColorMatching;
        case TAVLDRV_CAPS_PAPER_SOURCE_NAMES: case TAVLDRV_CAPS_MEDIA_TYPE_NAMES: case TAVLDRV_CAPS_OUTPUT_TRAY_NAMES:
        case TAVLDRV_CAPS_OUTPUT_PAPER_NAMES: return ValueNames;
        case TAVLDRV_CAPS_PAPERS: return Papers;
        case TAVLDRV_CAPS_PAPER_NAMES: return PaperNames;
        case TAVLDRV_CAPS_PAPER_SIZES: return PaperSizes;
        case TAVLDRV_CAPS_CUSTOM_PAPER_MAX: case TAVLDRV_CAPS_CUSTOM_PAPER_MIN: return CustomExtent;
        case TAVLDRV_CAPS_PRINT_METHODS: return PrintMethods;
        case TAVLDRV_CAPS_RESOLUTIONS: return ResolutionIds;
        case TAVLDRV_CAPS_WATERMARK_NUMBERS: return StampNumbers;
        case TAVLDRV_CAPS_WATERMARK_NAMES: return StampNames;
        case TAVLDRV_CAPS_PRINT_MACRO_NAMES: case TAVLDRV_CAPS_BALANCE_MACRO_NAMES: return MacroNames;
        case TAVLDRV_CAPS_USER_QUALITIES: return QualityCodes;
        case TAVLDRV_CAPS_USER_QUALITY_NAMES: return QualityNames;
        case TAVLDRV_CAPS_ICM_INTENT_NAMES: return IntentNames;
        case TAVLDRV_CAPS_COLOR_MATCHING_MODE_NAMES: return MatchingModeNames;
        case TAVLDRV_CAPS_SCALE: return ScaleTypes;
        case TAVLDRV_CAPS_WATERMARK_KINDS: return WatermarkKinds;
        case TAVLDRV_CAPS_EMULATIONS: return Emulations;
        case TAVLDRV_CAPS_PRINT_AREAS: case TAVLDRV_CAPS_PRINT_MACROS: case TAVLDRV_CAPS_BALANCE_MACROS: return Options;
        case TAVLDRV_CAPS_MARK_SHEET_PAPERS: return MarkSheetPapers;
        case TAVLDRV_CAPS_COLOR_MODES: case TAVLDRV_CAPS_COLOR_MATCHING_MODES: return ColorOptions;
        case TAVLDRV_CAPS_STAPLE_OPTIONS: case TAVLDRV_CAPS_PUNCH_OPTIONS: return FinishingOptions;
        case TAVLDRV_CAPS_FOLD_TYPES: return FoldKinds;
        case TAVLDRV_CAPS_SEPARATION_CYCLE_MAX: return SeparationCycle;
        case TAVLDRV_CAPS_TWO_PLANE_WATERMARKS: return WatermarkControls;
        case TAVLDRV_CAPS_JOB_COMPLETE_NOTICE: case TAVLDRV_CAPS_JOB_ERROR_NOTICE: return NoticeSwitch;
        case TAVLDRV_CAPS_AUTHENTICATION: return AuthenticationMode;
        case TAVLDRV_CAPS_AUTHENTICATION_MODES: return AuthenticationModes;
        case TAVLDRV_CAPS_TONER_SAVE_LEVELS: return TonerSaveLevels;
        case TAVLDRV_CAPS_ICM_TYPES: case TAVLDRV_CAPS_ICM_INTENTS: return IcmOptions;
        case TAVLDRV_CAPS_PRESETS: return PresetNumbers;
        case TAVLDRV_CAPS_PRESET_NAMES: return PresetNames;
        // An id without a handler is not an error: DispatchApiCaps answers 0 for it.
        default: return nullptr;
    }
}

// The setting that a capability depends on, or 0 for none. DispatchApiCaps tests it just for the
// ids that IsConstraintGated names; for others, such as the presets with 37, the row carries the
// number but that test does not use it.
uint32_t ConstraintOf(uint32_t id) {
    switch (id) {
        case TAVLDRV_CAPS_COLOR_MACHINE: return 15;
        case TAVLDRV_CAPS_COLOR_PLANES: return 144;
        case TAVLDRV_CAPS_COLOR_MODES: case TAVLDRV_CAPS_COLOR_MATCHING_MODES:
        case TAVLDRV_CAPS_COLOR_MATCHING_MODE_NAMES: return id == TAVLDRV_CAPS_COLOR_MODES ? 134 : 133;
        case TAVLDRV_CAPS_SATURATION: case TAVLDRV_CAPS_SATURATION_MAX: case TAVLDRV_CAPS_SATURATION_MIN: return 140;
        case TAVLDRV_CAPS_COLOR_BALANCE: case TAVLDRV_CAPS_COLOR_BALANCE_MAX:
        case TAVLDRV_CAPS_COLOR_BALANCE_MIN: return 141;
        case TAVLDRV_CAPS_COLOR_REVISION: return 163;
        case TAVLDRV_CAPS_EMF_SPOOL: return 193;
        case TAVLDRV_CAPS_FOLD_TYPES: return 78;
        case TAVLDRV_CAPS_SEPARATION_CYCLE_MAX: return 388;
        case TAVLDRV_CAPS_TWO_PLANE_WATERMARKS: return 996;
        case TAVLDRV_CAPS_WATERMARK_ORDER: return 1013;
        case TAVLDRV_CAPS_HEADER_FOOTER_ORDER: return 103;
        case TAVLDRV_CAPS_JOB_COMPLETE_NOTICE: return 530;
        case TAVLDRV_CAPS_JOB_ERROR_NOTICE: return 531;
        case TAVLDRV_CAPS_AUTHENTICATION: return 10354;
        case TAVLDRV_CAPS_COPY_PROTECT: return 79;
        case TAVLDRV_CAPS_PRESETS: return 37;
        case TAVLDRV_CAPS_PRINT_MACROS: case TAVLDRV_CAPS_PRINT_MACRO_NAMES: return 177;
        case TAVLDRV_CAPS_BALANCE_MACROS: case TAVLDRV_CAPS_BALANCE_MACRO_NAMES: return 178;
        case TAVLDRV_CAPS_COLOR_MATCHING: return 130;
        case TAVLDRV_CAPS_ICM_TYPES: return 131;
        case TAVLDRV_CAPS_ICM_INTENTS: case TAVLDRV_CAPS_ICM_INTENT_NAMES: return 132;
        case TAVLDRV_CAPS_PRINTER_SIDE: return 196;
        default: return 0;
    }
}

// The lists read from the printer's settings INI: presets, stored watermarks, user qualities, and
// the paper names and sizes, which hold the user's custom sizes.
constexpr bool IsSettingsFileList(uint32_t id) {
    return id == TAVLDRV_CAPS_PRESETS || id == TAVLDRV_CAPS_PRESET_NAMES || id == TAVLDRV_CAPS_WATERMARK_NUMBERS ||
           id == TAVLDRV_CAPS_WATERMARK_NAMES || id == TAVLDRV_CAPS_USER_QUALITIES ||
           id == TAVLDRV_CAPS_USER_QUALITY_NAMES || id == TAVLDRV_CAPS_PAPER_NAMES || id == TAVLDRV_CAPS_PAPER_SIZES;
}

// These ids keep their rows, so that the index still follows from the id, but they are marked as
// not enabled and have no handler.
constexpr bool IsDisabledCaps(uint32_t id) { return id == 58 || id == 59 || id == 68 || id == 87; }

template <size_t N>
std::array<ApiCapsItem, N> BuildCapsBlock(uint32_t firstId) {
    std::array<ApiCapsItem, N> rows{};
    for (size_t i = 0; i < N; ++i) {
        // Row i holds id firstId + i without gaps, which is what lets FindRow use an index instead
        // of a search. With firstId 1, row 17 is id 18.
        const auto id = static_cast<uint32_t>(firstId + i);
        rows[i] = {id, IsDisabledCaps(id) ? 0u : 1u, 1, ConstraintOf(id), IsDisabledCaps(id) ? nullptr : HandlerOf(id)};
    }
    return rows;
}

const std::array<ApiCapsItem, 92>& FirstCapsBlock() {
    // Built on the first call and shared by all later ones; C++ guards the initialisation of a
    // local static against several threads.
    static const auto rows = BuildCapsBlock<92>(1);
    return rows;
}
const std::array<ApiCapsItem, 26>& SecondCapsBlock() {
    static const auto rows = BuildCapsBlock<26>(kSecondBlockFirstId);
    return rows;
}

template <typename Row, size_t N1, size_t N2>
const Row* FindRow(ApiItemKind kind, int32_t level, uint32_t id, const std::array<Row, N1>& first,
                   const std::array<Row, N2>& second) {
    bool inSecond = false;
    const int32_t index = FindApiRowIndex(kind, level, id, &inSecond);
    // A negative index means that there is no row for this id at the given level.
    if (index < 0) return nullptr;
    const auto row = static_cast<size_t>(index);
    // The index comes from the level counts and not from the array, so it is checked against the
    // number of rows before use.
    if (inSecond) return row < N2 ? &second[row] : nullptr;
    return row < N1 ? &first[row] : nullptr;
}

// Ids outside the range tested in IsConstraintGated. Each needs a setting in ConstraintOf, or the
// dispatcher would test setting 0.
constexpr uint32_t kGatedIds[] = {
    TAVLDRV_CAPS_COLOR_MACHINE, TAVLDRV_CAPS_COLOR_PLANES, TAVLDRV_CAPS_COLOR_MODES, TAVLDRV_CAPS_SATURATION,
    TAVLDRV_CAPS_COLOR_BALANCE, TAVLDRV_CAPS_COLOR_REVISION, TAVLDRV_CAPS_EMF_SPOOL, TAVLDRV_CAPS_FOLD_TYPES,
};

bool IsConstraintGated(uint32_t id) {
    // Covers 262 to 269, the saturation and colour balance limits and the macro lists with their
    // names. Brightness and contrast limits, 258 to 261, lie just before it and are not gated.
    if (id >= TAVLDRV_CAPS_SATURATION_MAX && id <= TAVLDRV_CAPS_BALANCE_MACRO_NAMES) return true;
    for (const uint32_t gated : kGatedIds) {
        if (gated == id) return true;
    }
    return false;
}

}  // namespace

const ApiCapsItem* FindApiCapsItem(int32_t level, uint32_t id) {
    return FindRow(ApiItemKind::Caps, level, id, FirstCapsBlock(), SecondCapsBlock());
}

intptr_t DispatchApiCaps(ApiSession* session, uint32_t id, void* buffer) {
    const ApiCapsItem* row = FindApiCapsItem(session->support.effectiveLevel, id);
    // An id that is unknown, disabled or without a handler answers 0 and leaves the last error as
    // it was.
    if (!row || !row->enabled || !row->handler) return 0;
    // Stands before the other checks and lives until the function returns, so the handler runs
    // within its lifetime.
    ApiSpoolerPrinter printer(session);
    if (!printer) {
        SetApiLastError(session, kApiErrorGeneral);
        return -1;
    }
    // An unavailable setting means that the capability is absent, so the result is 0 and not an
    // error.
    if (IsConstraintGated(id) && !IsSettingAvailable(session->context, static_cast<uint16_t>(row->constraintSetting))) {
        return 0;
    }
    // Capabilities 49 to 53 are reported as absent to a terminal server client, before any handler
    // runs.
    if (id >= 49 && id <= 53 && IsTerminalServerClient(session->context)) return 0;
    // Only the lists that depend on the settings file are held back when it is too large; other
    // capabilities can still be asked.
    if (IsSettingsFileList(id) && RefuseWhileSettingsFileTooLarge(session)) return -1;
    const int32_t kept = GetApiLastError(session);
    // The general error is set in advance, so a handler that returns just -1 still leaves a
    // reason. Emulations replaces it with its own.
    SetApiLastError(session, kApiErrorGeneral);
    const intptr_t result = row->handler(session, id, buffer);
    // Any other result puts the earlier error back, which also removes what a handler may have set
    // on the way to a good answer.
    if (result != -1) SetApiLastError(session, kept);
    return result;
}

}  // namespace tavl::exc
