// The records a model description compilation collects (ParseState) before the image builder serialises them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/model_compiler/rule_name_index.h"
#include "common/model_image/model_image_layout.h"

namespace tavl {

// Byte strings decoded from quoted strings of the description file. The bytes are kept as decoded,
// without a terminator; they may hold zero bytes (written <00>), and the image stores each string
// up to and including its first zero byte. An absent string (std::nullopt) is "none".
using ByteString = std::string;
using OptionalBytes = std::optional<ByteString>;

// Item kinds are image::kind's words (kPickOne, kBoolean, ..., kIdentity, kTypeUnknown) and the
// header's five command points are image::CommandPoint (see model_image_layout.h).

// ---------------------------------------------------------------------------------------------
// Items and their value blocks
// ---------------------------------------------------------------------------------------------

// One paper area of a PickPage option (a PageValue line).
struct ParsedPageArea {
    uint16_t firstValue = 0;      // a value id, or a plain number
    uint16_t secondValue = 0;     // a value id
    uint16_t conditionKey = 0;    // option key of the condition, 0 = none
    uint16_t conditionValue = 0;
    std::array<uint32_t, 4> area{};     // the four area numbers
    std::array<uint32_t, 2> further{};  // the two further numbers
};

// One string pair of a FontTbl option (a TTFS line).
struct ParsedFontPair {
    ByteString first;
    ByteString second;
};

// One option of a list-kind item, in list order. Which of the per-kind members the builder writes
// depends on the item's kind: PickPage (width, height, areas), PickSlot (papers), FontTbl (pairs).
struct ParsedOption {
    uint16_t valueId = 0;
    OptionalBytes command;
    uint32_t width = 0;                    // PickPage
    uint32_t height = 0;                   // PickPage
    std::vector<ParsedPageArea> areas;     // PickPage, in file order
    std::vector<uint16_t> papers;          // PickSlot: paper value ids (count = size)
    std::vector<ParsedFontPair> pairs;     // FontTbl (count = size)
};

struct ParsedBooleanBlock {
    uint32_t defaultValue = 0;  // 1 True, 0 False
    OptionalBytes trueCommand;
    OptionalBytes falseCommand;
};

struct ParsedNumericBlock {
    uint16_t unitLabel = 0;   // number before the quotes (text resource id of the unit label)
    uint16_t editWidth = 0;   // first quoted number
    uint16_t scale = 0;       // fifth
    std::array<uint16_t, 3> further{};  // sixth to eighth
    uint32_t defaultValue = 0;  // second
    uint32_t minimum = 0;       // third
    uint32_t maximum = 0;       // fourth
};

struct ParsedStringBlock {
    uint16_t defaultValueId = 0;
    uint16_t maxLength = 0;
    uint16_t characterSet = 0;
    uint16_t display = 0;
};

// The value block of a base item. Only the part matching the item's kind (with bits 0x3000
// cleared) is ever filled: the option list for list kinds (an empty list is "no block"), the
// Boolean, Numeric or String block otherwise (nullopt is "no block").
struct ParsedValueBlock {
    std::vector<ParsedOption> options;  // list order, value ids unique
    std::optional<ParsedBooleanBlock> boolean;
    std::optional<ParsedNumericBlock> numeric;
    std::optional<ParsedStringBlock> string;
};

struct ParsedCommandPair {
    OptionalBytes first;
    OptionalBytes second;
};

// One item (ImageItem at parse time). Variants and Identity items share the value block of the
// item they were copied from (the same ParsedValueBlock object); each item owns its own command pair.
struct ParsedItem {
    uint16_t optionKey = 0;
    // Variant number (0 = base item); for an Identity item the option key of the shared item.
    int16_t variant = 0;
    uint16_t itemId = 0;
    uint16_t kind = 0;
    // Kinds with bit 0x01: the default value id while the UI block is open, the default option
    // index after CloseUI.
    uint16_t defaultIndex = 0;
    // While the UI block is open: defaultIndex is the option index taken over from the item this
    // one copies (a variant or an Identity item), until a default line of its own names a value id.
    bool defaultTakenOver = false;
    std::optional<ParsedCommandPair> commands;
    std::shared_ptr<ParsedValueBlock> values;  // never null
};

// ---------------------------------------------------------------------------------------------
// Rules
// ---------------------------------------------------------------------------------------------

// A rule reference as read from the file. Its low 16 bits are the number of the referenced rule
// (0 = none); the high 16 bits may hold the reference kind of a numbered reference (0x10000 Judge,
// 0x20000 Item, 0x30000 Action, 0x40000 Transact, 0x50000 Alert, 0x60000 AlertAction). The image
// builder resolves it by the low 16 bits to the first rule of the expected kind with that number.
using RuleReference = uint32_t;

// Kinds of a rule reference (high 16 bits), as ParseRuleReference gives them.
enum : uint32_t {
    kReferenceNone = 0,
    kReferenceJudge = 0x10000,
    kReferenceItem = 0x20000,
    kReferenceAction = 0x30000,
    kReferenceTransact = 0x40000,
    kReferenceAlert = 0x50000,
    kReferenceAlertAction = 0x60000,
    kReferenceName = 0x70000,  // no prefix matched: the word is a rule name
};

// One postfix entry of a ConditionCode.
struct ConditionEntry {
    uint16_t op;
    uint16_t arg;
    bool operator==(const ConditionEntry&) const = default;
};

// ConditionCode ops and operator codes.
enum : uint16_t {
    kConditionPushSetting = 1,   // arg: item id
    kConditionPushConstant = 2,  // arg: constant
    kConditionOperator = 3,      // arg: operator code
    kConditionCloseMarker = 4,   // compile-time only: end of a parenthesised part
};
enum : uint16_t {
    kOperatorEqual = 1,
    kOperatorNotEqual = 2,
    kOperatorAnd = 3,
    kOperatorOr = 4,
    kOperatorNot = 5,
    kOperatorGreater = 6,
    kOperatorLess = 7,
    kOperatorGreaterEqual = 8,
    kOperatorLessEqual = 9,
    kOperatorEnd = 10,
};

using ConditionCode = std::vector<ConditionEntry>;  // ends with {3, 10}; 4 bytes per entry

struct JudgeRecord {
    uint32_t number = 0;
    ConditionCode code;  // valid (checked); its size in bytes is code.size() * 4
};

// Item rule entry (OptionRule).
struct ParsedOptionRule {
    uint16_t valueId = 0;
    RuleReference firstCondition = 0;   // Judge
    RuleReference secondCondition = 0;  // Judge
};

// Action rule entry (ActionSet).
struct ParsedActionSet {
    uint16_t targetId = 0;
    uint16_t targetKind = 0;  // 0 item, 1 page
    uint32_t value = 0;
};

// Transact rule entry (ActionRule).
struct ParsedActionRule {
    RuleReference condition = 0;  // Judge
    RuleReference setList = 0;    // Action
};

// AlertAction rule entry (AlertActionRule).
struct ParsedAlertActionRule {
    uint16_t optionKey = 0;
    RuleReference actionList = 0;  // Transact
    uint16_t pageId = 0;
    uint16_t controlId = 0;
};

// Alert rule entry (AlertRule); icon, buttons and mode are 0xFFFF for names not in their tables.
struct ParsedAlertRule {
    RuleReference condition = 0;  // Judge
    uint16_t messageId = 0;
    uint16_t icon = 0;
    uint16_t buttons = 0;
    uint16_t mode = 0;
    RuleReference alertActions = 0;  // AlertAction
};

// One ExclusiveRecord of an Exclusive line.
struct ParsedExclusive {
    uint16_t optionKey = 0;
    RuleReference firstCondition = 0;   // Judge: the disabling condition
    RuleReference secondCondition = 0;  // Judge: the hiding condition
    RuleReference optionRules = 0;      // Item
    RuleReference alerts = 0;           // Alert
    RuleReference firstActions = 0;     // Transact
    RuleReference secondActions = 0;    // Transact
};

// A numbered rule line (Item, Action, Transact, AlertAction, Alert) with its entries in order.
template <typename Entry>
struct NumberedRule {
    uint32_t number = 0;  // 1-65535
    std::vector<Entry> entries;
};

using ItemRule = NumberedRule<ParsedOptionRule>;
using ActionRuleSet = NumberedRule<ParsedActionSet>;
using TransactRule = NumberedRule<ParsedActionRule>;
using AlertActionRule = NumberedRule<ParsedAlertActionRule>;
using AlertRuleList = NumberedRule<ParsedAlertRule>;

// ---------------------------------------------------------------------------------------------
// Command strings, command groups and fonts
// ---------------------------------------------------------------------------------------------

struct CommandStringRecord {
    uint32_t number = 0;
    ByteString data;      // decoded bytes, no terminator added
    uint32_t length = 0;  // bytes up to the first zero byte of data, plus one
};

// CommandNode kinds.
enum : uint16_t {
    kCommandGroupType = 1,
    kCommandStringType = 2,
    kCommandNested = 3,
    kCommandFontType = 4,
};

struct ParsedCommandBlock;

struct ParsedCommandNode {
    uint16_t kind = 0;
    uint16_t optionKey = 0;        // GroupType
    int16_t number = 0;            // GroupType: variant number of the named item (0 = base item)
    uint32_t stringNumber = 0;     // StringType: CommandString number
    std::unique_ptr<ParsedCommandBlock> nested;  // Nested: the block (never null for this kind)
};

struct ParsedCommandBlock {
    RuleReference condition = 0;  // Judge number, 0 = unconditional
    std::vector<ParsedCommandNode> first;   // used when the condition holds or there is none
    std::vector<ParsedCommandNode> second;  // used otherwise
};

struct ParsedFontRecord {
    uint32_t id = 0;
    ByteString name;
};

// ---------------------------------------------------------------------------------------------
// Rule names
// ---------------------------------------------------------------------------------------------

// Rule-name list index per kind.
enum RuleNameKind : size_t {
    kRuleNamesJudge = 0,
    kRuleNamesItem = 1,
    kRuleNamesAction = 2,
    kRuleNamesTransact = 3,
    kRuleNamesAlertAction = 4,
    kRuleNamesAlert = 5,
    kRuleNameKindCount = 6,
};

// ---------------------------------------------------------------------------------------------
// The state of one compilation
// ---------------------------------------------------------------------------------------------

// Everything one compilation collects, every list in file order. The builder serialises it.
struct ParseState {
    // The image header bytes. During parsing only its FileVersion field is written (with
    // image::PutFileVersion); every other header field is kept in the members below, and the
    // builder writes them as offsets.
    std::array<uint8_t, image::header::kSize> header{};

    // The open UI block: the OpenUI option without its '*', nullopt when no block is open.
    std::optional<std::string> openUiKeyword;
    uint16_t openOptionKey = 0;
    int16_t openVariant = 0;
    uint32_t lastKeywordRow = 0;  // index + 1 of the keyword row matched last, 0 = none

    // Items in list (file) order; pointers stay valid while the state lives.
    std::vector<std::unique_ptr<ParsedItem>> items;
    // The header slots while parsing: item id -> the base item stored for it last (ids with a
    // slot only, see HasItemSlot). The builder rebuilds the slots from the item list.
    std::map<uint16_t, ParsedItem*> itemSlots;

    std::optional<std::u16string> uiResDllName;
    std::optional<std::u16string> excDepDllName;
    // Command blocks of the five job points, indexed by image::CommandPoint (header order:
    // JobStart, JobEnd, DocReset, PageStart, PageEnd); null = none.
    std::array<std::unique_ptr<ParsedCommandBlock>, image::kCommandPointCount> commandBlocks;
    std::vector<ParsedFontRecord> deviceFonts;
    std::vector<ParsedFontRecord> cartridgeFonts;

    std::vector<CommandStringRecord> commandStrings;
    std::vector<JudgeRecord> judges;
    std::vector<ItemRule> itemRules;
    std::vector<ActionRuleSet> actionRules;
    std::vector<TransactRule> transactRules;
    std::vector<AlertActionRule> alertActionRules;
    std::vector<AlertRuleList> alertRules;
    std::vector<ParsedExclusive> exclusives;

    // Rule names known so far in this compilation (a name is known to the lines after its own).
    std::array<RuleNameIndex, kRuleNameKindCount> ruleNames;

    // Indexes of the lists above, kept by AppendParsedItem and AppendJudge: each key names the
    // first entry appended with it, which is what a search of the list in order finds.
    std::unordered_map<uint16_t, ParsedItem*> firstItemOfKey;
    std::unordered_map<uint32_t, ParsedItem*> firstItemOfVariant;  // key << 16 | (u16)variant
    std::unordered_map<uint16_t, ParsedItem*> firstItemOfId;
    std::unordered_map<uint32_t, size_t> firstJudgeOfNumber;      // index into judges
    // Entries of condition code held by the Judges so far (bounded, see judge_expression.h).
    size_t judgeCodeEntries = 0;
};

// True when an item id has a header slot (1-612, 10001-10385, 613-1327).
constexpr bool HasItemSlot(uint32_t itemId) { return image::ItemSlotOffset(itemId) != 0; }

}  // namespace tavl
