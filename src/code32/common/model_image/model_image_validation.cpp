// Validation of an image block: every reference, count, tag, string and list checked in place.
#include "common/model_image/model_image_validation.h"

#include <cassert>
#include <cstring>
#include <map>
#include <memory>
#include <new>

#include "common/model_image/offset_table.h"

namespace tavl {
namespace {

using namespace image;

// Command blocks nest through their nodes; deeper nesting than this is refused, so a reader may walk
// nested blocks recursively. A block that contains itself nests without end and is refused too.
constexpr int kMaxCommandNesting = 64;

enum class Link { Plain, Tagged };

// Work bounded by the block's size. In an image the builder wrote, every string, code, array and
// list node that a check walks afresh occupies bytes of its own, so the fresh walks of one kind
// cover at most the block once; a block that needs more (records pointing into the middle of one
// long string, or lists joining one long tail, over and over, or a list that runs in a circle) is
// refused, which keeps the check linear in the file.
class ScanBudget {
public:
    explicit ScanBudget(uint64_t bytes = 0) : left_(bytes) {}
    bool Spend(uint64_t bytes) {
        if (bytes > left_) return false;
        left_ -= bytes;
        return true;
    }

private:
    uint64_t left_;
};

// What the check remembers at an offset: the forms of record found sound there. A string, a
// condition code or the first node of a rule list has one form (the low three bits); an option list
// may be read in several forms by the items that share it (one bit per form above them). Only what
// several records may name is remembered, at its first byte, so it is checked once.
enum Mark : uint8_t {
    kMarkText = 1,
    kMarkCondition,
    kMarkOptionRules,
    kMarkAlerts,
    kMarkAlertActions,
    kMarkActionRules,
    kMarkActionSets,
};
constexpr uint8_t kSingleFormMask = 0x07;

// The list walks, each with a budget of its own.
enum Walk {
    kWalkItems,
    kWalkExclusives,
    kWalkOptionRules,
    kWalkAlerts,
    kWalkAlertActions,
    kWalkActionRules,
    kWalkActionSets,
    kWalkPageAreas,
    kWalkCommandNodes,
    kWalkShortOptions,
    kWalkPageOptions,
    kWalkSlotOptions,
    kWalkFontOptions,
    kWalkCount,
};

// The option list forms: node size, mark and walk of each value-block kind that holds a list.
struct OptionForm {
    uint16_t blockKind;
    uint32_t nodeSize;
    uint8_t mark;
    Walk walk;
};
constexpr OptionForm kOptionForms[] = {
    {kind::kPickOne, option::kSize, 0x10, kWalkShortOptions},
    {kind::kPickMany, option::kSize, 0x10, kWalkShortOptions},
    {kind::kPickPage, option::kPageSize, 0x20, kWalkPageOptions},
    {kind::kPickSlot, option::kSlotSize, 0x40, kWalkSlotOptions},
    {kind::kFontTable, option::kFontSize, 0x80, kWalkFontOptions},
};

class ImageValidator {
public:
    explicit ImageValidator(ConstBytes bytes)
        : b_(bytes), textBudget_(bytes.Size()), codeBudget_(bytes.Size()), arrayBudget_(bytes.Size()) {
        for (ScanBudget& walk : walkBudgets_) walk = ScanBudget(bytes.Size());
    }

    // The part of the image that fails the check, in the order checked; null when the image is sound.
    const char* FirstFault() {
        if (b_.Size() <= header::kSize || b_.Size() > kMaxImageSize) return "block size out of range";
        if (b_.U32(header::kTotalSize) != b_.Size()) return "header size is not the block size";
        if (b_.U16(header::kFileVersion + 2 * (header::kFileVersionChars - 1)) != 0) {
            return "FileVersion does not end inside its field";
        }
        marks_.reset(new (std::nothrow) uint8_t[b_.Size()]());
        if (!marks_) return "no memory for the check";
        if (!WideText(b_.U32(header::kUiResDllName)) || !WideText(b_.U32(header::kExcDepDllName))) {
            return "a DLL name is outside the block or has no end";
        }
        if (!Exclusives()) return "an exclusive record or its rules are damaged";
        if (!Items()) return "an item or its value block is damaged";
        if (!Slots()) return "an item slot names no item of its id";
        if (!CommandBlocks()) return "a command template is damaged";
        if (!FontTable(header::kDeviceFontCount, header::kDeviceFontTable) ||
            !FontTable(header::kCartridgeFontCount, header::kCartridgeFontTable)) {
            return "a font table is damaged";
        }
        return nullptr;
    }

private:
    // A record of size bytes at offset: past the header and wholly inside the block.
    bool Fits(uint64_t offset, uint64_t size) const {
        return offset >= header::kSize && b_.Contains(offset, size);
    }
    // Fields of the header and of records already found to fit: read without a second bounds check.
    uint32_t U32(uint64_t offset) const {
        assert(b_.Contains(offset, 4));
        const uint8_t* p = b_.Data() + offset;
        return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
    }
    uint16_t U16(uint64_t offset) const {
        assert(b_.Contains(offset, 2));
        const uint8_t* p = b_.Data() + offset;
        return static_cast<uint16_t>(p[0] | p[1] << 8);
    }

    // Whether a record of the form was found sound at offset (an offset inside the block).
    bool Known(uint32_t offset, uint8_t mark) const {
        const uint8_t marks = marks_[offset];
        return (mark & kSingleFormMask) ? (marks & kSingleFormMask) == mark : (marks & mark) != 0;
    }
    // Remembers a sound record. An offset found sound in another single form keeps that one (a
    // built image never has two there); a second form is then checked again at each reference.
    void Remember(uint32_t offset, uint8_t mark) {
        uint8_t& marks = marks_[offset];
        if (!(mark & kSingleFormMask) || !(marks & kSingleFormMask)) marks |= mark;
    }

    // None, or a NUL-terminated byte string inside the block.
    bool Text(uint32_t offset) {
        if (offset == 0) return true;
        if (!Fits(offset, 1)) return false;
        if (Known(offset, kMarkText)) return true;
        const int64_t length = b_.AnsiLength(offset);
        if (length < 0 || !textBudget_.Spend(static_cast<uint64_t>(length) + 1)) return false;
        Remember(offset, kMarkText);
        return true;
    }
    bool WideText(uint32_t offset) const {
        return offset == 0 || (offset % 2 == 0 && Fits(offset, 2) && b_.WideLength(offset) >= 0);
    }

    // The offset a reference field names in its form; false for a tagged field without its tag.
    static bool Untag(uint32_t raw, Link form, uint32_t& offset) {
        if (form == Link::Plain) {
            offset = raw;
            return true;
        }
        if (!IsTaggedForm(raw)) return false;
        offset = UntagReference(raw);
        return true;
    }

    // Walks a list from its first reference; check(offset) validates one node of at least
    // nodeSize bytes. Every step is paid from the walk's budget, so a list that runs in a circle
    // fails when the budget runs out.
    template <typename Check>
    bool List(uint32_t firstRaw, Link form, uint32_t nodeSize, uint32_t nextField, Walk walk, Check&& check) {
        ScanBudget& budget = walkBudgets_[walk];
        for (uint32_t raw = firstRaw; raw != 0;) {
            uint32_t at = 0;
            if (!Untag(raw, form, at) || !budget.Spend(nodeSize) || !Fits(at, nodeSize) || !check(at)) return false;
            raw = U32(uint64_t{at} + nextField);
        }
        return true;
    }
    // A list that several records may name: checked at its first reference and remembered at its
    // first node.
    template <typename Check>
    bool SharedList(uint32_t firstRaw, Link form, uint32_t nodeSize, uint32_t nextField, Walk walk, uint8_t mark,
                    Check&& check) {
        uint32_t first = 0;
        if (firstRaw == 0) return true;
        if (!Untag(firstRaw, form, first)) return false;
        if (Fits(first, nodeSize) && Known(first, mark)) return true;
        if (!List(firstRaw, form, nodeSize, nextField, walk, check)) return false;
        Remember(first, mark);
        return true;
    }

    // ---- Conditions and rules ----

    // A tagged reference to a postfix code: ops 1 and 2 push (depth below 128), 5 needs one
    // operand, the other operators two, and {3, 10} ends the code with exactly one value left.
    bool Condition(uint32_t raw) {
        uint32_t at = 0;
        if (!Untag(raw, Link::Tagged, at)) return false;
        if (at == 0) return true;
        if (!Fits(at, condition::kEntrySize)) return false;
        if (Known(at, kMarkCondition)) return true;
        const uint64_t room = (b_.Size() - at) / condition::kEntrySize;  // entries that fit in the block
        uint32_t depth = 0;
        uint64_t entries = 0;
        for (uint64_t entry = at;; entry += condition::kEntrySize) {
            if (entries++ == room) return false;
            const uint16_t op = U16(entry + condition::kOp);
            const uint16_t arg = U16(entry + condition::kArg);
            if (op == condition::kOpPushSetting || op == condition::kOpPushConstant) {
                if (++depth >= condition::kMaxDepth) return false;
            } else if (op != condition::kOpOperator) {
                return false;
            } else if (arg == condition::kOperatorEnd) {
                if (depth != 1) return false;
                break;
            } else if (arg == condition::kOperatorNot) {
                if (depth < 1) return false;
            } else if (arg >= condition::kOperatorEqual && arg <= condition::kOperatorLessEqual) {
                if (depth < 2) return false;
                --depth;
            } else {
                return false;
            }
        }
        // One walk stays inside the block; the budget bounds the walks from all fresh offsets.
        if (!codeBudget_.Spend(entries * condition::kEntrySize)) return false;
        Remember(at, kMarkCondition);
        return true;
    }

    bool ActionSets(uint32_t raw) {
        return SharedList(raw, Link::Tagged, action_set::kSize, action_set::kNext, kWalkActionSets, kMarkActionSets,
                          [](uint32_t) { return true; });
    }
    bool ActionRules(uint32_t raw) {
        return SharedList(raw, Link::Tagged, action_rule::kSize, action_rule::kNext, kWalkActionRules,
                          kMarkActionRules, [&](uint32_t at) {
                              return Condition(U32(at + action_rule::kCondition)) &&
                                     ActionSets(U32(at + action_rule::kSets));
                          });
    }
    bool AlertActions(uint32_t raw) {
        return SharedList(raw, Link::Tagged, alert_action::kSize, alert_action::kNext, kWalkAlertActions,
                          kMarkAlertActions, [&](uint32_t at) { return ActionRules(U32(at + alert_action::kActions)); });
    }
    bool Alerts(uint32_t raw) {
        return SharedList(raw, Link::Tagged, alert_rule::kSize, alert_rule::kNext, kWalkAlerts, kMarkAlerts,
                          [&](uint32_t at) {
                              return Condition(U32(at + alert_rule::kCondition)) &&
                                     AlertActions(U32(at + alert_rule::kAlertActions));
                          });
    }
    bool OptionRules(uint32_t raw) {
        return SharedList(raw, Link::Tagged, option_rule::kSize, option_rule::kNext, kWalkOptionRules,
                          kMarkOptionRules, [&](uint32_t at) {
                              return Condition(U32(at + option_rule::kFirstCondition)) &&
                                     Condition(U32(at + option_rule::kSecondCondition));
                          });
    }

    // The exclusive records are contiguous: each next is 0 or the record right behind it.
    bool Exclusives() {
        firstExclusive_ = U32(header::kFirstExclusive);
        return List(firstExclusive_, Link::Plain, exclusive::kSize, exclusive::kNext, kWalkExclusives,
                    [&](uint32_t at) {
                        const uint32_t next = U32(at + exclusive::kNext);
                        ++exclusiveCount_;
                        return (next == 0 || next == at + exclusive::kSize) &&
                               Condition(U32(at + exclusive::kDisableCondition)) &&
                               Condition(U32(at + exclusive::kHideCondition)) &&
                               OptionRules(U32(at + exclusive::kOptionRules)) &&
                               Alerts(U32(at + exclusive::kAlerts)) &&
                               ActionRules(U32(at + exclusive::kFirstActions)) &&
                               ActionRules(U32(at + exclusive::kSecondActions));
                    });
    }
    // One of the exclusive records of the header's list.
    bool IsExclusiveRecord(uint32_t at) const {
        const uint64_t distance = uint64_t{at} - firstExclusive_;
        return at >= firstExclusive_ && distance % exclusive::kSize == 0 &&
               distance / exclusive::kSize < exclusiveCount_;
    }

    // ---- Items and value blocks ----

    // An array of count elements of elementSize bytes; none allowed only for count 0.
    bool Array(uint32_t offset, uint32_t count, uint32_t elementSize) const {
        return count == 0 || Fits(offset, uint64_t{count} * elementSize);
    }

    bool PageAreas(uint32_t first) {
        return List(first, Link::Plain, page_area::kSize, page_area::kNext, kWalkPageAreas,
                    [](uint32_t) { return true; });
    }
    bool SlotPapers(uint32_t at) {
        return Array(U32(at + option::kSlotPapers), U32(at + option::kSlotPaperCount), 2);
    }
    bool FontPairs(uint32_t at) {
        const uint32_t count = U32(at + option::kFontPairCount);
        for (const uint32_t field : {option::kFontFirstStrings, option::kFontSecondStrings}) {
            const uint32_t array = U32(at + field);
            if (!Array(array, count, 4) || !arrayBudget_.Spend(uint64_t{count} * 4)) return false;
            for (uint32_t i = 0; i < count; ++i) {
                if (!Text(U32(uint64_t{array} + 4 * i))) return false;
            }
        }
        return true;
    }

    bool OptionList(uint32_t first, const OptionForm& form) {
        return SharedList(first, Link::Plain, form.nodeSize, option::kNext, form.walk,
                          form.mark, [&](uint32_t at) {
                              if (!Text(U32(at + option::kCommand))) return false;
                              switch (form.blockKind) {
                                  case kind::kPickPage: return PageAreas(U32(at + option::kPageAreas));
                                  case kind::kPickSlot: return SlotPapers(at);
                                  case kind::kFontTable: return FontPairs(at);
                                  default: return true;
                              }
                          });
    }
    bool BooleanBlock(uint32_t at) {
        return Fits(at, boolean_block::kSize) && Text(U32(at + boolean_block::kTrueCommand)) &&
               Text(U32(at + boolean_block::kFalseCommand));
    }

    // A value block in the form of its item's kind; kinds without a form hold none.
    bool ValueBlock(uint32_t at, uint16_t itemKind) {
        const uint16_t blockKind = itemKind & kind::kBlockMask;
        if (at == 0) return true;
        for (const OptionForm& form : kOptionForms) {
            if (form.blockKind == blockKind) return OptionList(at, form);
        }
        switch (blockKind) {
            case kind::kBoolean: return BooleanBlock(at);
            case kind::kNumeric: return Fits(at, numeric_block::kSize);
            case kind::kString: return Fits(at, string_block::kSize);
            default: return false;
        }
    }

    // Each item whose slot names it is counted, so that Slots can tell whether every filled slot
    // names an item of the list (the items of a list that ends are all different).
    bool Items() {
        return List(U32(header::kFirstItem), Link::Plain, item::kSize, item::kNext, kWalkItems, [&](uint32_t at) {
            const uint32_t pair = U32(at + item::kCommandPair);
            const uint32_t rules = U32(at + item::kRules);
            if (pair != 0 && !(Fits(pair, command_pair::kSize) && Text(U32(pair + command_pair::kFirst)) &&
                               Text(U32(pair + command_pair::kSecond)))) {
                return false;
            }
            if (rules != 0 && !IsExclusiveRecord(rules)) return false;
            const uint32_t slot = ItemSlotOffset(U16(at + item::kItemId));
            if (slot != 0 && U32(slot) == at) ++slottedItems_;
            return ValueBlock(U32(at + item::kValueBlock), U16(at + item::kKind));
        });
    }

    // Every filled slot names an item of the list whose id has that slot.
    bool Slots() const {
        uint32_t filled = 0;
        for (uint32_t slot = header::kSlotsLow; slot < header::kUiResDllName; slot += 4) {
            if (U32(slot) != 0) ++filled;
        }
        return filled == slottedItems_;
    }

    // ---- Command data ----

    // A string node's data: none with length 0, or a string whose first zero byte is its last.
    bool NodeString(uint32_t data, uint32_t length) {
        if (data == 0) return length == 0;
        if (const uint32_t* known = nodeStringLengths_.find(data)) return *known == length;
        if (length == 0 || !Fits(data, length) || !textBudget_.Spend(length)) return false;
        const uint8_t* text = b_.Data() + data;
        if (std::memchr(text, 0, length) != text + length - 1) return false;
        nodeStringLengths_.insert(data, length);
        return true;
    }

    bool CommandNode(uint32_t at, int depth) {
        const uint16_t nodeKind = U16(at + command_node::kKind);
        const uint32_t size = CommandNodeSize(nodeKind);
        if (size == 0 || !Fits(at, size)) return false;
        if (nodeKind == command_node::kKindString) {
            return NodeString(U32(at + command_node::kStringData), U32(at + command_node::kStringLength));
        }
        if (nodeKind == command_node::kKindNested) {
            return CommandBlock(U32(at + command_node::kNestedBlock), depth + 1);
        }
        return true;
    }

    bool CommandBlock(uint32_t at, int depth) {
        // A block checked at some depth is sound at every smaller depth too.
        if (auto checked = blocks_.find(at); at == 0 || (checked != blocks_.end() && checked->second >= depth)) {
            return true;
        }
        if (depth > kMaxCommandNesting || !Fits(at, command_block::kSize)) return false;
        bool sound = Condition(U32(at + command_block::kCondition));
        for (const uint32_t field : {command_block::kFirstList, command_block::kSecondList}) {
            sound = sound && List(U32(at + field), Link::Plain, command_node::kFontSize, command_node::kNext,
                                  kWalkCommandNodes, [&](uint32_t node) { return CommandNode(node, depth); });
        }
        if (sound) blocks_[at] = depth;
        return sound;
    }

    bool CommandBlocks() {
        for (uint32_t point = 0; point < kCommandPointCount; ++point) {
            if (!CommandBlock(U32(CommandBlockField(static_cast<CommandPoint>(point))), 0)) return false;
        }
        return true;
    }

    bool FontTable(uint32_t countField, uint32_t tableField) {
        const uint32_t count = U32(countField);
        const uint32_t table = U32(tableField);
        if (!Array(table, count, 4)) return false;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t record = U32(uint64_t{table} + 4 * i);
            if (record == 0) break;  // an empty entry ends the table
            if (!Fits(record, font_record::kSize) || !Text(U32(record + font_record::kName))) return false;
        }
        return true;
    }

    ConstBytes b_;
    ScanBudget textBudget_, codeBudget_, arrayBudget_;
    ScanBudget walkBudgets_[kWalkCount];
    std::unique_ptr<uint8_t[]> marks_;  // one byte per byte of the block (Mark)
    uint32_t firstExclusive_ = 0;
    uint64_t exclusiveCount_ = 0;
    uint32_t slottedItems_ = 0;
    OffsetTable<uint32_t> nodeStringLengths_;  // string nodes' data checked so far
    std::map<uint32_t, int> blocks_;           // command block -> the deepest nesting it was found sound at
};

}  // namespace

bool ValidateModelImage(ConstBytes bytes) { return ImageValidator(bytes).FirstFault() == nullptr; }

bool ValidateModelImage(ConstBytes bytes, const char*& reason) {
    reason = ImageValidator(bytes).FirstFault();
    return reason == nullptr;
}

}  // namespace tavl
