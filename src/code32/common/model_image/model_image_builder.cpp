// Sizes a ParseState and serialises it into the one-block ModelImage with offset references.
//
// Regions after the header: the two DLL names (first, so the UTF-16 text stays 2-byte aligned),
// the rule lists, the items with their value blocks, then the command data. Lists are written from
// their last node to their first, each node after its own data; the links give the list order.
#include "common/model_image/model_image_builder.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tavl {
namespace {

using namespace image;

// ---- String sizes ---------------------------------------------------------------------------------

// A string is stored up to its first zero byte, plus the terminator.
uint64_t AnsiSizeWithNul(const ByteString& text) {
    const size_t zero = text.find('\0');
    return (zero == ByteString::npos ? text.size() : zero) + 1;
}
uint64_t AnsiSizeWithNul(const OptionalBytes& text) { return text ? AnsiSizeWithNul(*text) : 0; }

uint64_t WideSizeWithNul(const std::optional<std::u16string>& text) {
    if (!text) return 0;
    const size_t zero = text->find(u'\0');
    return 2 * ((zero == std::u16string::npos ? text->size() : zero) + 1);
}

// ---- The writer -----------------------------------------------------------------------------------

// Hands out consecutive regions of the block and writes into them; writes that would fall outside
// the block are dropped by MutableBytes, and the caller checks that the cursor ends at the size.
class ImageWriter {
public:
    ImageWriter(MutableBytes bytes, uint64_t start) : bytes_(bytes), cursor_(start) {}

    uint64_t Cursor() const { return cursor_; }
    uint32_t Reserve(uint64_t size) {
        const uint64_t at = cursor_;
        cursor_ += size;
        return static_cast<uint32_t>(at);
    }
    void U16(uint32_t offset, uint16_t value) const { bytes_.PutU16(offset, value); }
    void U32(uint32_t offset, uint32_t value) const { bytes_.PutU32(offset, value); }
    uint32_t ReadU32(uint32_t offset) const { return bytes_.View().U32(offset); }

    // Moves a string into the image; its offset, 0 for none.
    uint32_t PutAnsi(const ByteString& text) {
        const uint64_t size = AnsiSizeWithNul(text);
        const uint32_t at = Reserve(size);
        bytes_.PutBytes(at, text.data(), size - 1);
        return at;
    }
    uint32_t PutAnsi(const OptionalBytes& text) { return text ? PutAnsi(*text) : 0; }
    uint32_t PutWide(const std::optional<std::u16string>& text) {
        if (!text) return 0;
        const uint64_t size = WideSizeWithNul(text);
        const uint32_t at = Reserve(size);
        for (uint64_t i = 0; i + 1 < size / 2; ++i) U16(static_cast<uint32_t>(at + 2 * i), (*text)[i]);
        return at;
    }

private:
    MutableBytes bytes_;
    uint64_t cursor_;
};

// Writes nodes from the last to the first with write(index) -> offset (0 = node left out), then
// links the written nodes in list order through their next field; the first node's offset.
template <typename Write>
uint32_t WriteLinkedList(ImageWriter& w, size_t count, uint32_t nextField, Write&& write) {
    std::vector<uint32_t> offsets;
    offsets.reserve(count);
    for (size_t i = count; i-- > 0;) {
        if (const uint32_t at = write(i)) offsets.push_back(at);
    }
    std::reverse(offsets.begin(), offsets.end());
    for (size_t i = 0; i + 1 < offsets.size(); ++i) w.U32(offsets[i] + nextField, offsets[i + 1]);
    return offsets.empty() ? 0 : offsets.front();
}

// ---- Value blocks ---------------------------------------------------------------------------------

// The u32 fields an option of a list kind carries after its first 12 bytes.
using OptionExtraFields = std::array<uint32_t, 3>;

struct OptionExtras {
    uint16_t kind;
    uint64_t (*measure)(const ParsedOption& option);
    OptionExtraFields (*write)(ImageWriter& w, const ParsedOption& option);
};

uint64_t MeasurePageExtras(const ParsedOption& option) { return uint64_t{page_area::kSize} * option.areas.size(); }
uint64_t MeasureSlotExtras(const ParsedOption& option) { return 2 * uint64_t{option.papers.size()}; }
uint64_t MeasureFontTableExtras(const ParsedOption& option) {
    uint64_t size = 8 * uint64_t{option.pairs.size()};
    for (const ParsedFontPair& pair : option.pairs) size += AnsiSizeWithNul(pair.first) + AnsiSizeWithNul(pair.second);
    return size;
}

OptionExtraFields SerializePageAreas(ImageWriter& w, const ParsedOption& option) {
    const uint32_t first = WriteLinkedList(w, option.areas.size(), page_area::kNext, [&](size_t i) {
        const ParsedPageArea& area = option.areas[i];
        const uint32_t at = w.Reserve(page_area::kSize);
        w.U16(at + page_area::kFirstValue, area.firstValue);
        w.U16(at + page_area::kSecondValue, area.secondValue);
        w.U16(at + page_area::kConditionKey, area.conditionKey);
        w.U16(at + page_area::kConditionValue, area.conditionValue);
        for (size_t k = 0; k < area.area.size(); ++k) w.U32(at + page_area::kAreas + 4 * k, area.area[k]);
        for (size_t k = 0; k < area.further.size(); ++k) w.U32(at + page_area::kFurther + 4 * k, area.further[k]);
        return at;
    });
    return {option.width, option.height, first};
}

OptionExtraFields SerializeSlotPapers(ImageWriter& w, const ParsedOption& option) {
    const uint32_t count = static_cast<uint32_t>(option.papers.size());
    if (count == 0) return {};
    const uint32_t at = w.Reserve(2 * uint64_t{count});
    for (uint32_t i = 0; i < count; ++i) w.U16(at + 2 * i, option.papers[i]);
    return {count, at, 0};
}

OptionExtraFields SerializeFontPairs(ImageWriter& w, const ParsedOption& option) {
    const uint32_t count = static_cast<uint32_t>(option.pairs.size());
    if (count == 0) return {};
    std::vector<uint32_t> firsts, seconds;
    for (const ParsedFontPair& pair : option.pairs) {
        firsts.push_back(w.PutAnsi(pair.first));
        seconds.push_back(w.PutAnsi(pair.second));
    }
    const uint32_t firstArray = w.Reserve(4 * uint64_t{count});
    const uint32_t secondArray = w.Reserve(4 * uint64_t{count});
    for (uint32_t i = 0; i < count; ++i) {
        w.U32(firstArray + 4 * i, firsts[i]);
        w.U32(secondArray + 4 * i, seconds[i]);
    }
    return {count, firstArray, secondArray};
}

constexpr OptionExtras kOptionExtras[] = {
    {kind::kPickPage, MeasurePageExtras, SerializePageAreas},
    {kind::kPickSlot, MeasureSlotExtras, SerializeSlotPapers},
    {kind::kFontTable, MeasureFontTableExtras, SerializeFontPairs},
};

const OptionExtras* FindOptionExtras(uint16_t blockKind) {
    for (const OptionExtras& row : kOptionExtras) {
        if (row.kind == blockKind) return &row;
    }
    return nullptr;
}

uint64_t MeasureOptionList(const ParsedValueBlock& block, uint16_t blockKind) {
    const OptionExtras* extras = FindOptionExtras(blockKind);
    uint64_t size = 0;
    for (const ParsedOption& option : block.options) {
        size += OptionNodeSize(blockKind) + AnsiSizeWithNul(option.command);
        if (extras) size += extras->measure(option);
    }
    return size;
}

uint32_t SerializeOptionList(ImageWriter& w, const ParsedValueBlock& block, uint16_t blockKind) {
    const OptionExtras* extras = FindOptionExtras(blockKind);
    const uint32_t nodeSize = OptionNodeSize(blockKind);
    return WriteLinkedList(w, block.options.size(), option::kNext, [&](size_t i) {
        const ParsedOption& node = block.options[i];
        const OptionExtraFields fields = extras ? extras->write(w, node) : OptionExtraFields{};
        const uint32_t command = w.PutAnsi(node.command);
        const uint32_t at = w.Reserve(nodeSize);
        w.U16(at + option::kValueId, node.valueId);
        w.U32(at + option::kCommand, command);
        for (uint32_t k = 0; option::kSize + 4 * k < nodeSize; ++k) w.U32(at + option::kSize + 4 * k, fields[k]);
        return at;
    });
}

uint64_t MeasureBooleanBlock(const ParsedValueBlock& block, uint16_t) {
    if (!block.boolean) return 0;
    return boolean_block::kSize + AnsiSizeWithNul(block.boolean->trueCommand) +
           AnsiSizeWithNul(block.boolean->falseCommand);
}

uint32_t SerializeBooleanBlock(ImageWriter& w, const ParsedValueBlock& block, uint16_t) {
    if (!block.boolean) return 0;
    const uint32_t onTrue = w.PutAnsi(block.boolean->trueCommand);
    const uint32_t onFalse = w.PutAnsi(block.boolean->falseCommand);
    const uint32_t at = w.Reserve(boolean_block::kSize);
    w.U32(at + boolean_block::kDefault, block.boolean->defaultValue);
    w.U32(at + boolean_block::kTrueCommand, onTrue);
    w.U32(at + boolean_block::kFalseCommand, onFalse);
    return at;
}

uint64_t MeasureNumericBlock(const ParsedValueBlock& block, uint16_t) {
    return block.numeric ? numeric_block::kSize : 0;
}

uint32_t SerializeNumericBlock(ImageWriter& w, const ParsedValueBlock& block, uint16_t) {
    if (!block.numeric) return 0;
    const ParsedNumericBlock& numeric = *block.numeric;
    const uint32_t at = w.Reserve(numeric_block::kSize);
    w.U16(at + numeric_block::kUnitLabel, numeric.unitLabel);
    w.U16(at + numeric_block::kEditWidth, numeric.editWidth);
    w.U16(at + numeric_block::kScale, numeric.scale);
    for (size_t k = 0; k < numeric.further.size(); ++k) w.U16(at + numeric_block::kExtra + 2 * k, numeric.further[k]);
    w.U32(at + numeric_block::kDefault, numeric.defaultValue);
    w.U32(at + numeric_block::kMinimum, numeric.minimum);
    w.U32(at + numeric_block::kMaximum, numeric.maximum);
    return at;
}

uint64_t MeasureStringBlock(const ParsedValueBlock& block, uint16_t) {
    return block.string ? string_block::kSize : 0;
}

uint32_t SerializeStringBlock(ImageWriter& w, const ParsedValueBlock& block, uint16_t) {
    if (!block.string) return 0;
    const uint32_t at = w.Reserve(string_block::kSize);
    w.U16(at + string_block::kDefaultValueId, block.string->defaultValueId);
    w.U16(at + string_block::kMaxLength, block.string->maxLength);
    w.U16(at + string_block::kCharacterSet, block.string->characterSet);
    w.U16(at + string_block::kDisplay, block.string->display);
    return at;
}

// The value-block writers by kind (the kind with the Identity and TypeUnknown bits cleared).
struct ValueBlockWriter {
    uint16_t kind;
    uint64_t (*measure)(const ParsedValueBlock& block, uint16_t blockKind);
    uint32_t (*write)(ImageWriter& w, const ParsedValueBlock& block, uint16_t blockKind);
};

constexpr ValueBlockWriter kValueBlockWriters[] = {
    {kind::kPickOne, MeasureOptionList, SerializeOptionList},
    {kind::kPickMany, MeasureOptionList, SerializeOptionList},
    {kind::kBoolean, MeasureBooleanBlock, SerializeBooleanBlock},
    {kind::kNumeric, MeasureNumericBlock, SerializeNumericBlock},
    {kind::kString, MeasureStringBlock, SerializeStringBlock},
    {kind::kPickPage, MeasureOptionList, SerializeOptionList},
    {kind::kPickSlot, MeasureOptionList, SerializeOptionList},
    {kind::kFontTable, MeasureOptionList, SerializeOptionList},
};
static_assert(std::size(kValueBlockWriters) == 8);

const ValueBlockWriter* FindValueBlockWriter(uint16_t itemKind) {
    for (const ValueBlockWriter& row : kValueBlockWriters) {
        if (row.kind == (itemKind & kind::kBlockMask)) return &row;
    }
    return nullptr;
}

// ---- Rules ----------------------------------------------------------------------------------------

// The offset each rule number resolves to: the offset of the first rule whose number has those
// low 16 bits (a search of the rules in file order would find the same).
// Kept as pairs sorted by number, one per number, so that indexing many rules allocates once.
using RuleNumberIndex = std::vector<std::pair<uint16_t, uint32_t>>;

// Where each rule of the state landed: the tagged offset of each Judge's code and of each
// numbered rule's first entry by rule number, and the plain offset of the first exclusive record
// of each option key.
struct RuleOffsets {
    RuleNumberIndex judges, items, actions, transacts, alertActions, alerts;
    std::unordered_map<uint16_t, uint32_t> exclusives;
};

bool NumberBefore(const std::pair<uint16_t, uint32_t>& a, const std::pair<uint16_t, uint32_t>& b) {
    return a.first < b.first;
}

template <typename Rule>
RuleNumberIndex IndexRuleNumbers(const std::vector<Rule>& rules, const std::vector<uint32_t>& offsets) {
    RuleNumberIndex index;
    index.reserve(rules.size());
    for (size_t i = 0; i < rules.size(); ++i) index.emplace_back(static_cast<uint16_t>(rules[i].number), offsets[i]);
    // The stable sort keeps file order among equal numbers, so the first of each run is the
    // first rule with that number.
    std::stable_sort(index.begin(), index.end(), NumberBefore);
    const auto sameNumber = [](const auto& a, const auto& b) { return a.first == b.first; };
    index.erase(std::unique(index.begin(), index.end(), sameNumber), index.end());
    return index;
}

// A reference names the first rule whose number has the same low 16 bits; number 0, no such
// rule or a rule without entries give 0.
uint32_t ResolveReference(const RuleNumberIndex& rules, RuleReference reference) {
    const uint16_t number = static_cast<uint16_t>(reference);
    if (number == 0) return 0;
    const auto found = std::lower_bound(rules.begin(), rules.end(), std::pair<uint16_t, uint32_t>{number, 0}, NumberBefore);
    return found != rules.end() && found->first == number ? found->second : 0;
}

// Writes each rule's entries one after the other, linked by tagged next fields.
template <typename Entry, typename Fill>
std::vector<uint32_t> SerializeEntryLists(ImageWriter& w, const std::vector<NumberedRule<Entry>>& rules,
                                          uint32_t entrySize, Fill&& fill) {
    std::vector<uint32_t> firsts;
    for (const NumberedRule<Entry>& rule : rules) {
        uint32_t previous = 0;
        uint32_t first = 0;
        for (const Entry& entry : rule.entries) {
            const uint32_t at = w.Reserve(entrySize);
            fill(at, entry);
            if (previous) w.U32(previous, TagReference(at));  // next is at offset 0 of every entry
            if (!first) first = at;
            previous = at;
        }
        firsts.push_back(TagReference(first));
    }
    return firsts;
}

template <typename Entry>
uint64_t MeasureEntries(const std::vector<NumberedRule<Entry>>& rules, uint64_t entrySize) {
    uint64_t size = 0;
    for (const NumberedRule<Entry>& rule : rules) size += entrySize * rule.entries.size();
    return size;
}

RuleOffsets SerializeRuleLists(ImageWriter& w, const ParseState& state) {
    RuleOffsets r;
    std::vector<uint32_t> judgeCodes;
    for (const JudgeRecord& judge : state.judges) {
        if (judge.code.empty()) {
            judgeCodes.push_back(0);
            continue;
        }
        const uint32_t at = w.Reserve(condition::kEntrySize * uint64_t{judge.code.size()});
        for (size_t i = 0; i < judge.code.size(); ++i) {
            w.U16(at + 4 * i + condition::kOp, judge.code[i].op);
            w.U16(at + 4 * i + condition::kArg, judge.code[i].arg);
        }
        judgeCodes.push_back(TagReference(at));
    }
    r.judges = IndexRuleNumbers(state.judges, judgeCodes);
    const auto judge = [&](RuleReference ref) { return ResolveReference(r.judges, ref); };

    r.items = IndexRuleNumbers(state.itemRules, SerializeEntryLists(w, state.itemRules, option_rule::kSize,
                                                                     [&](uint32_t at, const ParsedOptionRule& e) {
        w.U16(at + option_rule::kValueId, e.valueId);
        w.U32(at + option_rule::kFirstCondition, judge(e.firstCondition));
        w.U32(at + option_rule::kSecondCondition, judge(e.secondCondition));
    }));
    r.actions = IndexRuleNumbers(state.actionRules, SerializeEntryLists(w, state.actionRules, action_set::kSize,
                                                                         [&](uint32_t at, const ParsedActionSet& e) {
        w.U16(at + action_set::kTargetId, e.targetId);
        w.U16(at + action_set::kTargetKind, e.targetKind);
        w.U32(at + action_set::kValue, e.value);
    }));
    r.transacts = IndexRuleNumbers(state.transactRules, SerializeEntryLists(w, state.transactRules, action_rule::kSize,
                                                                             [&](uint32_t at, const ParsedActionRule& e) {
        w.U32(at + action_rule::kCondition, judge(e.condition));
        w.U32(at + action_rule::kSets, ResolveReference(r.actions, e.setList));
    }));
    r.alertActions = IndexRuleNumbers(state.alertActionRules, SerializeEntryLists(
        w, state.alertActionRules, alert_action::kSize, [&](uint32_t at, const ParsedAlertActionRule& e) {
            w.U16(at + alert_action::kOptionKey, e.optionKey);
            w.U32(at + alert_action::kActions, ResolveReference(r.transacts, e.actionList));
            w.U16(at + alert_action::kPageId, e.pageId);
            w.U16(at + alert_action::kControlId, e.controlId);
        }));
    r.alerts = IndexRuleNumbers(state.alertRules, SerializeEntryLists(w, state.alertRules, alert_rule::kSize,
                                                                       [&](uint32_t at, const ParsedAlertRule& e) {
        w.U32(at + alert_rule::kCondition, judge(e.condition));
        w.U16(at + alert_rule::kMessageId, e.messageId);
        w.U16(at + alert_rule::kIcon, e.icon);
        w.U16(at + alert_rule::kButtons, e.buttons);
        w.U16(at + alert_rule::kMode, e.mode);
        w.U32(at + alert_rule::kAlertActions, ResolveReference(r.alertActions, e.alertActions));
    }));

    // The exclusive records are contiguous; the last one's next stays 0, so the list ends.
    uint32_t previous = 0;
    for (const ParsedExclusive& e : state.exclusives) {
        const uint32_t at = w.Reserve(exclusive::kSize);
        w.U32(previous != 0 ? previous + exclusive::kNext : header::kFirstExclusive, at);
        previous = at;
        r.exclusives.emplace(e.optionKey, at);
        w.U16(at + exclusive::kOptionKey, e.optionKey);
        w.U32(at + exclusive::kDisableCondition, judge(e.firstCondition));
        w.U32(at + exclusive::kHideCondition, judge(e.secondCondition));
        w.U32(at + exclusive::kOptionRules, ResolveReference(r.items, e.optionRules));
        w.U32(at + exclusive::kAlerts, ResolveReference(r.alerts, e.alerts));
        w.U32(at + exclusive::kFirstActions, ResolveReference(r.transacts, e.firstActions));
        w.U32(at + exclusive::kSecondActions, ResolveReference(r.transacts, e.secondActions));
    }
    return r;
}

// The first serialised exclusive record of an option key, 0 when none has it.
uint32_t FindSerializedExclusive(const RuleOffsets& r, uint16_t optionKey) {
    const auto found = r.exclusives.find(optionKey);
    return found != r.exclusives.end() ? found->second : 0;
}

// ---- Items ----------------------------------------------------------------------------------------

// The key under which an item with a non-zero variant field finds its value block: the shared
// item's key for Identity items, its own option key for variants.
uint16_t SharedValueKey(const ParsedItem& item) {
    return (item.kind & kind::kIdentity) ? static_cast<uint16_t>(item.variant) : item.optionKey;
}

// The list order of the image: every item with a non-zero variant field that stands behind a base
// item moves to the head (each moved item becoming the new head), so that, writing from the last
// item to the first, base items are written before the items that share their value blocks.
std::vector<const ParsedItem*> CollectSharedValueKeys(const ParseState& state, std::map<uint16_t, uint32_t>& shared) {
    std::vector<const ParsedItem*> moved, rest;
    bool seenBase = false;
    for (const auto& item : state.items) {
        if (item->variant != 0) shared.emplace(SharedValueKey(*item), 0);
        if (item->variant != 0 && seenBase) {
            moved.push_back(item.get());
        } else {
            rest.push_back(item.get());
        }
        if (item->variant == 0) seenBase = true;
    }
    std::vector<const ParsedItem*> order(moved.rbegin(), moved.rend());
    order.insert(order.end(), rest.begin(), rest.end());
    return order;
}

void SerializeItems(ImageWriter& w, const ParseState& state, const RuleOffsets& rules) {
    std::map<uint16_t, uint32_t> shared;
    const std::vector<const ParsedItem*> order = CollectSharedValueKeys(state, shared);
    const uint32_t first = WriteLinkedList(w, order.size(), item::kNext, [&](size_t i) {
        const ParsedItem& item = *order[i];
        uint32_t block = 0;
        if (item.variant == 0) {
            const ValueBlockWriter* writer = FindValueBlockWriter(item.kind);
            if (writer && item.values) block = writer->write(w, *item.values, item.kind & kind::kBlockMask);
            if (auto entry = shared.find(item.optionKey); entry != shared.end()) entry->second = block;
        } else if (auto entry = shared.find(SharedValueKey(item)); entry != shared.end()) {
            block = entry->second;
        }
        uint32_t pair = 0;
        if (item.commands) {
            const uint32_t firstCommand = w.PutAnsi(item.commands->first);
            const uint32_t secondCommand = w.PutAnsi(item.commands->second);
            pair = w.Reserve(command_pair::kSize);
            w.U32(pair + command_pair::kFirst, firstCommand);
            w.U32(pair + command_pair::kSecond, secondCommand);
        }
        const uint32_t at = w.Reserve(item::kSize);
        w.U16(at + item::kOptionKey, item.optionKey);
        w.U16(at + item::kVariant, static_cast<uint16_t>(item.variant));
        w.U16(at + item::kItemId, item.itemId);
        w.U16(at + item::kKind, item.kind);
        w.U16(at + item::kDefaultIndex, item.defaultIndex);
        w.U32(at + item::kCommandPair, pair);
        w.U32(at + item::kRules, FindSerializedExclusive(rules, item.optionKey));
        w.U32(at + item::kValueBlock, block);
        // Written last to first: the slot ends with the first base item of the id, or the first
        // item of the id when it has no base item.
        if (const uint32_t slot = ItemSlotOffset(item.itemId)) {
            if (item.variant == 0 || w.ReadU32(slot) == 0) w.U32(slot, at);
        }
        return at;
    });
    w.U32(header::kFirstItem, first);
}

// ---- Command data ---------------------------------------------------------------------------------

// Where the CommandString records landed: the stored length and offset of the first record of
// each number.
using CommandStringPlaces = std::unordered_map<uint32_t, std::pair<uint32_t, uint32_t>>;

// The first CommandString record of a number: its stored length and offset, or {0, 0}.
std::pair<uint32_t, uint32_t> FindCommandString(const CommandStringPlaces& places, uint32_t number) {
    const auto found = places.find(number);
    return found != places.end() ? found->second : std::pair<uint32_t, uint32_t>{0, 0};
}

// Size of a stored node of a command list, 0 for a node that is left out.
uint64_t MeasureCommandBlock(const ParsedCommandBlock* block);
uint64_t MeasureCommandNode(const ParsedCommandNode& node) {
    if (node.kind == command_node::kKindNested && !node.nested) return 0;
    const uint64_t size = CommandNodeSize(node.kind);
    return size && node.nested && node.kind == command_node::kKindNested ? size + MeasureCommandBlock(node.nested.get())
                                                                          : size;
}

uint64_t MeasureCommandBlock(const ParsedCommandBlock* block) {
    if (!block) return 0;
    uint64_t size = command_block::kSize;
    for (const auto* list : {&block->first, &block->second}) {
        for (const ParsedCommandNode& node : *list) size += MeasureCommandNode(node);
    }
    return size;
}

class CommandBlockWriter {
public:
    CommandBlockWriter(ImageWriter& w, const RuleOffsets& rules, const CommandStringPlaces& strings)
        : w_(w), rules_(rules), strings_(strings) {}

    // A block is written after its two lists; a nested block before the node that holds it.
    uint32_t Write(const ParsedCommandBlock* block) {
        if (!block) return 0;
        const uint32_t first = WriteNodes(block->first);
        const uint32_t second = WriteNodes(block->second);
        const uint32_t at = w_.Reserve(command_block::kSize);
        w_.U32(at + command_block::kCondition, ResolveReference(rules_.judges, block->condition));
        w_.U32(at + command_block::kFirstList, first);
        w_.U32(at + command_block::kSecondList, second);
        return at;
    }

private:
    uint32_t WriteNodes(const std::vector<ParsedCommandNode>& nodes) {
        return WriteLinkedList(w_, nodes.size(), command_node::kNext, [&](size_t i) -> uint32_t {
            const ParsedCommandNode& node = nodes[i];
            if (MeasureCommandNode(node) == 0) return 0;
            const uint32_t nested = node.kind == command_node::kKindNested ? Write(node.nested.get()) : 0;
            const uint32_t at = w_.Reserve(CommandNodeSize(node.kind));
            w_.U16(at + command_node::kKind, node.kind);
            switch (node.kind) {
                case command_node::kKindGroup:
                    w_.U16(at + command_node::kGroupOptionKey, node.optionKey);
                    w_.U16(at + command_node::kGroupVariant, static_cast<uint16_t>(node.number));
                    break;
                case command_node::kKindString: {
                    const auto [length, data] = FindCommandString(strings_, node.stringNumber);
                    w_.U32(at + command_node::kStringLength, length);
                    w_.U32(at + command_node::kStringData, data);
                    break;
                }
                case command_node::kKindNested: w_.U32(at + command_node::kNestedBlock, nested); break;
                default: break;
            }
            return at;
        });
    }

    ImageWriter& w_;
    const RuleOffsets& rules_;
    const CommandStringPlaces& strings_;
};

uint64_t MeasureFontList(const std::vector<ParsedFontRecord>& fonts) {
    uint64_t size = 4 * uint64_t{fonts.size()};
    for (const ParsedFontRecord& font : fonts) size += font_record::kSize + AnsiSizeWithNul(font.name);
    return size;
}

// Each record after its name, then the array of record offsets; no fonts leave count and table 0.
void SerializeFontList(ImageWriter& w, const std::vector<ParsedFontRecord>& fonts, uint32_t countField,
                       uint32_t tableField) {
    if (fonts.empty()) return;
    std::vector<uint32_t> records;
    for (const ParsedFontRecord& font : fonts) {
        const uint32_t name = w.PutAnsi(font.name);
        const uint32_t at = w.Reserve(font_record::kSize);
        w.U32(at + font_record::kId, font.id);
        w.U32(at + font_record::kName, name);
        records.push_back(at);
    }
    const uint32_t table = w.Reserve(4 * uint64_t{records.size()});
    for (size_t i = 0; i < records.size(); ++i) w.U32(table + 4 * i, records[i]);
    w.U32(countField, static_cast<uint32_t>(records.size()));
    w.U32(tableField, table);
}

void SerializeCommandData(ImageWriter& w, const ParseState& state, const RuleOffsets& rules) {
    CommandStringPlaces strings;
    strings.reserve(state.commandStrings.size());
    for (const CommandStringRecord& record : state.commandStrings) {
        const uint32_t length = static_cast<uint32_t>(AnsiSizeWithNul(record.data));
        strings.emplace(record.number, std::pair<uint32_t, uint32_t>{length, w.PutAnsi(record.data)});
    }
    CommandBlockWriter blocks(w, rules, strings);
    for (uint32_t point = 0; point < kCommandPointCount; ++point) {
        w.U32(CommandBlockField(static_cast<CommandPoint>(point)), blocks.Write(state.commandBlocks[point].get()));
    }
    SerializeFontList(w, state.deviceFonts, header::kDeviceFontCount, header::kDeviceFontTable);
    SerializeFontList(w, state.cartridgeFonts, header::kCartridgeFontCount, header::kCartridgeFontTable);
}

}  // namespace

// ---- Entry points -----------------------------------------------------------------------------------

uint64_t MeasureItems(const ParseState& state) {
    uint64_t size = 0;
    for (const auto& item : state.items) {
        size += item::kSize;
        if (item->commands) {
            size += command_pair::kSize + AnsiSizeWithNul(item->commands->first) +
                    AnsiSizeWithNul(item->commands->second);
        }
        const ValueBlockWriter* writer = FindValueBlockWriter(item->kind);
        if (item->variant == 0 && writer && item->values) {
            size += writer->measure(*item->values, item->kind & kind::kBlockMask);
        }
    }
    return size;
}

uint64_t MeasureRuleLists(const ParseState& state) {
    uint64_t size = uint64_t{exclusive::kSize} * state.exclusives.size();
    for (const JudgeRecord& judge : state.judges) size += condition::kEntrySize * uint64_t{judge.code.size()};
    return size + MeasureEntries(state.itemRules, option_rule::kSize) +
           MeasureEntries(state.actionRules, action_set::kSize) +
           MeasureEntries(state.transactRules, action_rule::kSize) +
           MeasureEntries(state.alertActionRules, alert_action::kSize) +
           MeasureEntries(state.alertRules, alert_rule::kSize);
}

uint64_t MeasureCommandData(const ParseState& state) {
    uint64_t size = WideSizeWithNul(state.uiResDllName) + WideSizeWithNul(state.excDepDllName);
    for (const CommandStringRecord& record : state.commandStrings) size += AnsiSizeWithNul(record.data);
    for (const auto& block : state.commandBlocks) size += MeasureCommandBlock(block.get());
    return size + MeasureFontList(state.deviceFonts) + MeasureFontList(state.cartridgeFonts);
}

uint64_t MeasureModelImage(const ParseState& state) {
    return header::kSize + MeasureItems(state) + MeasureRuleLists(state) + MeasureCommandData(state);
}

bool SerializeModelImage(MutableBytes block, const ParseState& state) {
    const uint64_t size = MeasureModelImage(state);
    if (block.Size() != size || size > kMaxImageSize) return false;
    // The FileVersion field as the parser filled it, always terminated.
    block.PutBytes(header::kFileVersion, state.header.data(), 2 * (header::kFileVersionChars - 1));
    block.PutU32(header::kTotalSize, static_cast<uint32_t>(size));

    ImageWriter w(block, header::kSize);
    w.U32(header::kUiResDllName, w.PutWide(state.uiResDllName));
    w.U32(header::kExcDepDllName, w.PutWide(state.excDepDllName));
    const RuleOffsets rules = SerializeRuleLists(w, state);
    SerializeItems(w, state, rules);
    SerializeCommandData(w, state, rules);
    return w.Cursor() == size;
}

ModelImageBlock BuildModelImage(const ParseState& state) {
    const uint64_t size = MeasureModelImage(state);
    if (size > kMaxImageSize) return nullptr;
    ModelImageBlock block(static_cast<ModelImage*>(AllocMemory(size)));
    if (!block) return nullptr;
    if (!SerializeModelImage(MutableBytes(reinterpret_cast<uint8_t*>(block.get()), size), state)) return nullptr;
    return block;
}

}  // namespace tavl
