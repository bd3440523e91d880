// The run-time flags of settings and controls, the preset value map, shared option keys, converted
// kind data and shared storage, set up once per context before the first page binds its controls.
#include "ui2k/controls/control_bindings.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "common/context/printer_context.h"
#include "common/model_tables/page_control_kind_data.h"
#include "common/model_tables/page_lookup.h"
#include "common/model_tables/page_table.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_lookup.h"
#include "ui2k/controls/control_kinds.h"

namespace tavl {
namespace {

// Settings' run-time flags.
constexpr uint32_t kBothChangeGroups = 0x30000;
constexpr uint32_t kMarginSetting = 0x80000000;
constexpr uint32_t kOutputOptionType = 0x100000;

// Both ends belong to the range, so a single id is written with first equal to last, as in {13,
// 13}.
struct IdRange {
    uint16_t first;
    uint16_t last;
};
constexpr IdRange kChangeGroupSettings[] = {
    {7, 8},         {13, 13},       {46, 46},       {54, 56},       {58, 58},       {91, 91},
    {94, 94},       {209, 209},     {10013, 10014}, {10018, 10018}, {10020, 10021}, {10023, 10023},
    {10047, 10049}, {10056, 10059}, {10062, 10062}, {10066, 10070}, {10143, 10206},
};
constexpr uint16_t kMarginSettings[] = {96, 97, 98, 99};
// Both ids also lie in kChangeGroupSettings, so their rows collect both flags: 0x30000 | 0x100000
// = 0x130000.
constexpr uint16_t kOutputOptionSettings[] = {10062, 10070};

// Control ids of the control flags.
constexpr uint16_t kPrintTypeList = 2006;
constexpr uint16_t kSavePresetButton = 2025;
constexpr uint16_t kNoArrowStepEdits[] = {2063, 2065, 2243, 2246, 2249, 2252, 2254, 2256, 2419,
                                          2422, 2425, 2442, 2465, 2547, 2549, 2551, 2553, 2616};
constexpr uint16_t kFileNameEdits[] = {2439, 2456};
constexpr uint16_t kHeaderFooterTextPage = 1036;
constexpr uint16_t kHeaderFooterTextEdit = 2532;
constexpr uint16_t kVersionPage = 1040;
constexpr uint16_t kVersionTriggers[] = {2602, 2613};
constexpr uint16_t kSettingVersionTrigger = 634;
// The page-order and binding-edge lists of the layout page, the portrait ones and the landscape
// ones the model gives items of their own: their options are pictures, and a row is its picture.
constexpr uint16_t kLayoutLists[] = {2084, 2086, 2097, 2098};
constexpr uint16_t kPresetNameLists[] = {2123, 2023};

// Preset number and its copies.
constexpr uint16_t kSettingPresetNumber = 37;
constexpr uint16_t kMaintenancePage = 1012;
constexpr uint16_t kPresetIconList = 2171;
constexpr uint16_t kPresetNameCombo = 2023;
constexpr uint16_t kSetupPage = 1001;
constexpr uint16_t kPresetNameCopyPages[] = {1002, 1003};
constexpr uint16_t kSavePresetPage = 1013;
constexpr uint16_t kSavePresetName = 2193;
constexpr uint16_t kMaintenanceName = 2177;
// The two bits form one small field, so its value 1 is written as 0x4 and the field has to be
// cleared through kPresetStateBits before it is set.
constexpr uint16_t kPresetSettingState = 0x4;  // state bits 2-3 = 1
constexpr uint16_t kPresetStateBits = 0xC;

// Converted kind data.
constexpr uint16_t kBalancePage = 1015;
constexpr uint16_t kColourSample = 2241;
constexpr uint16_t kDefaultAdjustmentSettings[6] = {138, 139, 140, 141, 142, 143};
constexpr uint16_t kPaperPreview = 2026;
constexpr uint16_t kOtherPreview = 2182;
constexpr uint16_t kSettingStampFontName = 861;

// Shared storage.
constexpr uint16_t kCustomSizePage = 1023;
// The follower gives up its own place in storage and takes the leader's; the leader's row is only
// read.
struct SharedPair {
    uint16_t follower;
    uint16_t leader;
};
constexpr SharedPair kSharedControls[] = {{2317, 2304}, {2318, 2305}, {2319, 2308}, {2320, 2309}};
// None of these leaders is itself a follower in the list, so the pairs can be applied in any
// order.
constexpr SharedPair kSharedSettings[] = {{870, 92}, {871, 94}, {872, 120}, {873, 121}};

// The end is marked in the second member, because 0 in the first is also a real stored value.
// Every real row is the stored number plus 119, which makes -1 (0xFFFFFFFF) option 118.
constexpr ValueMapEntry kPresetValueMap[] = {
    {0xFFFFFFFFu, 118}, {0, 119},  {1, 120},  {2, 121},  {3, 122},  {4, 123},  {5, 124},  {6, 125},  {7, 126},
    {8, 127},           {9, 128},  {10, 129}, {11, 130}, {12, 131}, {13, 132}, {14, 133}, {15, 134}, {0, kValueMapEnd},
};

// The converted kind data every context's set-up rewrites with the same values.
ColourSampleData g_colourSample{};
// Control records keep pointers to these blocks after the set-up returns, so they need static
// lifetime. Their addresses also serve as the mark that a record was converted already.
StampKeyData g_stampBinding{};

template <size_t N>
bool IsOneOf(uint16_t id, const uint16_t (&ids)[N]) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// A missing table gives an empty span, so loops over it simply do nothing. The count is tested
// before the cast, since a negative one would become a huge size.
std::span<PageRecord> Pages(PrinterContext* context) {
    if (!context->pages || !context->pages->rows || context->pages->count <= 0) return {};
    return {context->pages->rows, static_cast<size_t>(context->pages->count)};
}

std::span<SettingItem> Settings(PrinterContext* context) {
    if (!context->settingItems || !context->settingItems->rows || context->settingItems->count <= 0) return {};
    return {context->settingItems->rows, static_cast<size_t>(context->settingItems->count)};
}

// Clears every row first and then adds bits, so a repeated run ends with the same flags and a
// setting in two lists keeps both bits. Ids the model has no row for are skipped.
void SetSettingFlags(PrinterContext* context) {
    for (SettingItem& row : Settings(context)) row.flags = 0;
    for (const IdRange& range : kChangeGroupSettings) {
        // The counter is wider than the ids, so a range ending at 65535 would still end; a 16-bit
        // counter would wrap to 0 and go on forever.
        for (uint32_t id = range.first; id <= range.last; ++id) {
            if (SettingItem* row = FindSettingItem(context, static_cast<uint16_t>(id))) row->flags |= kBothChangeGroups;
        }
    }
    for (uint16_t id : kMarginSettings) {
        if (SettingItem* row = FindSettingItem(context, id)) row->flags |= kMarginSetting;
    }
    for (uint16_t id : kOutputOptionSettings) {
        if (SettingItem* row = FindSettingItem(context, id)) row->flags |= kOutputOptionType;
    }
}

// Adds bits to whatever the control records already hold; unlike the settings' flags they are not
// cleared first. Setting 634 is read once, before the loop, so every page sees the same answer.
void SetControlFlags(PrinterContext* context) {
    const bool versionTriggers = GetItemValue(context, kSettingVersionTrigger) == 0;
    for (PageRecord& page : Pages(context)) {
        for (ControlRecord& control : ControlsOf(page)) {
            const uint16_t id = control.controlId;
            // Assigned rather than added, so flags the record had before are dropped here.
            if (id == kPrintTypeList) control.flags = kControlPrintTypeList;
            if (id == kSavePresetButton) control.flags |= kControlSavePresetButton;
            if (IsOneOf(id, kNoArrowStepEdits)) control.flags |= kControlNoArrowStep;
            if (IsOneOf(id, kFileNameEdits)) control.flags |= kControlFileNameEdit;
            // The page is tested as well as the id, because the same control id can stand on
            // several pages, as 2023 does.
            if (page.pageId == kHeaderFooterTextPage && id == kHeaderFooterTextEdit) control.flags |= kControlKeepSpaces;
            if (page.pageId == kVersionPage && IsOneOf(id, kVersionTriggers) && versionTriggers)
                control.flags |= kControlVersionTrigger;
            if (control.kind == kKindPictureList && IsOneOf(id, kLayoutLists)) control.flags |= kControlPictureOnlyList;
            // Relies on the numeric order of the kinds: any kind numbered between the list box and
            // the check list counts as a list here.
            if (control.kind >= kKindListBox && control.kind <= kKindCheckList && IsOneOf(id, kPresetNameLists))
                control.flags |= kControlPresetNameList;
        }
    }
}

// Works from the tables alone and skips each page, control or setting the model lacks. The keys
// copied here decide which setting row later lookups by option key find for these controls.
void SetPresetBindings(PrinterContext* context) {
    if (SettingItem* row = FindSettingItem(context, kSettingPresetNumber)) row->valueMap = kPresetValueMap;
    PageRecord* maintenance = FindPage(context, kMaintenancePage);
    // The icon list's setting is found through its option key, so it gets the map even when its
    // row is not the one of setting 37.
    if (ControlRecord* icons = maintenance ? FindControl(context, maintenance, kPresetIconList) : nullptr) {
        if (SettingItem* row = FindSettingItemByKey(context, icons->optionKey)) row->valueMap = kPresetValueMap;
    }
    // Copies of a control on several pages share the first one's option key.
    PageRecord* setup = FindPage(context, kSetupPage);
    // With the key copied, the combos of pages 1002 and 1003 lead to the same setting row as the
    // one on page 1001. If page 1001 lacks the combo, the copies keep their own keys.
    if (ControlRecord* name = setup ? FindControl(context, setup, kPresetNameCombo) : nullptr) {
        for (uint16_t pageId : kPresetNameCopyPages) {
            PageRecord* page = FindPage(context, pageId);
            if (ControlRecord* copy = page ? FindControl(context, page, kPresetNameCombo) : nullptr)
                copy->optionKey = name->optionKey;
        }
    }
    ControlRecord* maintenanceName = maintenance ? FindControl(context, maintenance, kMaintenanceName) : nullptr;
    if (maintenanceName) {
        PageRecord* save = FindPage(context, kSavePresetPage);
        if (ControlRecord* copy = save ? FindControl(context, save, kSavePresetName) : nullptr)
            copy->optionKey = maintenanceName->optionKey;
        // Only bits 2 and 3 change: a state of 0xF becomes 0x3 once they are cleared, then 0x7.
        if (SettingItem* row = FindSettingItemByKey(context, maintenanceName->optionKey))
            row->state = static_cast<uint16_t>((row->state & ~kPresetStateBits) | kPresetSettingState);
    }
}

// The setting id of the control with that id on any page; 0 when no page holds it or it has no
// setting.
uint16_t SettingIdOfControl(PrinterContext* context, uint16_t controlId) {
    const ControlRecord* control = FindControl(context, nullptr, controlId);
    const SettingItem* row = control ? FindSettingItemByKey(context, control->optionKey) : nullptr;
    return row ? row->settingId : 0;
}

// Turns the block's control ids into setting ids in a static copy and points the record at that
// copy; the model's own block stays as it was.
void ConvertColourSample(PrinterContext* context) {
    PageRecord* page = FindPage(context, kBalancePage);
    ControlRecord* sample = page ? FindControl(context, page, kColourSample) : nullptr;
    const void* block = sample ? GetKindData(sample, kKindDataColourSample) : nullptr;
    // Without the address test a second run would take the setting ids already in the copy for
    // control ids and look them up again.
    if (!block || block == &g_colourSample) return;  // none, or converted already
    std::memcpy(&g_colourSample, block, sizeof g_colourSample);
    for (size_t i = 0; i < std::size(g_colourSample.adjustments); ++i) {
        const uint16_t entry = g_colourSample.adjustments[i];
        // Entry 0 takes the default of its position, so a 0 at index 2 becomes setting 140. Any
        // other entry is a control id, and becomes 0 when that control has no setting.
        g_colourSample.adjustments[i] = entry == 0 ? kDefaultAdjustmentSettings[i] : SettingIdOfControl(context, entry);
    }
    // The copy begins with the same type word as the model's block, so GetKindData still
    // recognises it.
    sample->kindData = &g_colourSample;
}

// Converts the block of the setup page's preview once, then hands that one copy to the previews of
// all pages. Without such a block on the setup page, no preview is touched.
void ConvertStampBinding(PrinterContext* context) {
    PageRecord* setup = FindPage(context, kSetupPage);
    ControlRecord* preview = setup ? FindControl(context, setup, kPaperPreview) : nullptr;
    const void* block = preview ? GetKindData(preview, kKindDataStampKeys) : nullptr;
    if (!block) return;
    // When the block is converted already only this part is skipped; the pages below still get
    // their pointer.
    if (block != &g_stampBinding) {
        std::memcpy(&g_stampBinding, block, sizeof g_stampBinding);
        // An option key without a setting leaves the feature absent (0).
        for (uint16_t& entry : g_stampBinding.keys) {
            if (entry == 0) continue;
            const SettingItem* row = FindSettingItemByKey(context, entry);
            entry = row ? row->settingId : 0;
        }
        // Set after the loop, because 861 is a setting id already and the loop would look it up as
        // an option key.
        g_stampBinding.keys[kStampFontName] = kSettingStampFontName;
    }
    // At most one preview per page gets the block: control 2026 if the page has it, otherwise
    // 2182. Whatever kind data it had before is replaced.
    for (PageRecord& page : Pages(context)) {
        ControlRecord* target = FindControl(context, &page, kPaperPreview);
        if (!target) target = FindControl(context, &page, kOtherPreview);
        if (target) target->kindData = &g_stampBinding;
    }
}

// Type word and offset move together, since the offset alone would have the follower read the
// leader's field as its own type. The follower's other members, such as its flags and value map,
// stay its own. If either row is missing, nothing changes.
void ShareStorage(SettingItem* follower, const SettingItem* leader) {
    if (!follower || !leader) return;
    follower->typeWord = leader->typeWord;
    follower->offset = leader->offset;
}

// The first pairs name controls of page 1023, whose settings are found through their option keys;
// the second pairs name settings directly. After this, control 2317's setting uses the storage of
// control 2304's.
void SetSharedStorage(PrinterContext* context) {
    if (PageRecord* page = FindPage(context, kCustomSizePage)) {
        for (const SharedPair& pair : kSharedControls) {
            const ControlRecord* follower = FindControl(context, page, pair.follower);
            const ControlRecord* leader = FindControl(context, page, pair.leader);
            if (follower && leader)
                ShareStorage(FindSettingItemByKey(context, follower->optionKey), FindSettingItemByKey(context, leader->optionKey));
        }
    }
    for (const SharedPair& pair : kSharedSettings)
        ShareStorage(FindSettingItem(context, pair.follower), FindSettingItem(context, pair.leader));
}

}  // namespace

const ValueMapEntry* GetPresetValueMap() { return kPresetValueMap; }

// The preset bindings come before the conversions and the shared storage, because those look
// settings up by option key and must see the copied keys. Running it again is harmless to the
// converted blocks, which are recognised by address.
void InitControlBindings(PrinterContext* context) {
    if (!context) return;
    SetSettingFlags(context);
    SetControlFlags(context);
    SetPresetBindings(context);
    ConvertColourSample(context);
    ConvertStampBinding(context);
    SetSharedStorage(context);
}

}  // namespace tavl
