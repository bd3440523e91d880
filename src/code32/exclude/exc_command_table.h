// The job commands the application library translates between PJL text and settings: one row per
// PJL variable, with its setting, its value names and the settings each value brings along.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "common/capabilities/capability_entry.h"

namespace tavl::exc {

// A setting and a value: a side effect of an option or a prerequisite of a row.
struct ExcPair {
    uint32_t setting;
    uint32_t value;
};
using ExcPairs = std::span<const ExcPair>;

// Flags of an option.
enum : uint32_t {
    kOptionFallback = 0x1,    // chosen for any value when its side effects match
    kOptionAlternate = 0x10,  // a further stored value for a name an earlier option carries
    kOptionNeverOffered = 0x100,
};

struct ExcCommandOption {
    uint32_t flags;
    uint32_t value;
    const char* name;
    ExcPairs sideEffects;
    CapabilityConditionList condition;  // empty: holds
};
using ExcOptionList = std::span<const ExcCommandOption>;

// Flags of a row.
enum : uint32_t {
    kRowOptionList = 0x1,      // values from the row's option list
    kRowModelItem = 0x2,       // values and text from the setting's model item
    kRowDerivedFeed = 0x100,   // FORCEFEED, derived from the finishing
    kRowBookletBinding = 0x800,
    kRowBookletKind = 0x1000,
    kRowSpecial = 0x10000,
};

// Access bits of a row.
enum : uint32_t {
    kAccessJobCommand = 0x1,
    kAccessPrinterOption = 0x2,
    kAccessPrinterValue = 0x4,
};

// Value kinds of a row (the model item's kinds).
enum : uint32_t {
    kKindPick = 1,
    kKindBoolean = 4,
    kKindNumber = 8,
    kKindString = 16,
};

struct ExcCommand {
    uint32_t setting;  // 0 for FORCEFEED, kBookletKindSlot for BOOKLET
    uint32_t variant;  // model-item variant of kRowModelItem rows
    uint32_t flags;
    uint32_t access;
    uint32_t kind;
    const char* name;
    ExcPairs prerequisites;
    ExcOptionList options;
    CapabilityConditionList gate;          // kRowModelItem number rows: when the range is offered
    CapabilityConditionList availability;  // printer-option rows: must hold
};

// Slots: one per setting id 1-640; ids up to 638 also live in the device mode.
constexpr uint32_t kSlotCount = 640;
constexpr uint32_t kLastDevModeSlot = 638;
constexpr uint32_t kBookletKindSlot = 640;

// Settings the engine names.
constexpr uint32_t kSettingSortType = 119;
constexpr uint32_t kSettingFuncSort = 61;
constexpr uint32_t kSettingFuncStaple = 63;
constexpr uint32_t kSettingFuncPunch = 62;
constexpr uint32_t kSettingDuplexType = 94;
constexpr uint32_t kSettingDstResolutionW = 38;
constexpr uint32_t kSettingUserCode = 203;

std::span<const ExcCommand> ExcCommandTable();
// The settings a base must carry: APLPAGESIZE, APLPAGELAYOUT, PAPER, TRAY.
std::span<const uint32_t> RequiredCommandSettings();
// Whether every test of the condition names a setting that lines of a job header decide: the
// setting of a job command, or one an option of a job command sets (duplex, N-up, the scale type).
// An empty condition names none (false).
bool TestsOnlyHeaderSettings(CapabilityConditionList condition);

// The FORCEFEED variable and its value names in the order they are tried.
constexpr std::string_view kForceFeedName = "FORCEFEED";
constexpr std::string_view kForceFeedValues[3] = {"SEF", "LEF", "ALL"};

// Alias: a present slot of the first setting is written as the command of the second.
struct ExcAlias {
    uint32_t setting;
    uint32_t writtenAs;
};
std::span<const ExcAlias> ExcAliasTable();

// Booklet kinds and the binding value each starts from.
struct BookletRow {
    uint32_t kind;
    uint32_t bindingBase;
};
std::span<const BookletRow> BookletTable();

}  // namespace tavl::exc
