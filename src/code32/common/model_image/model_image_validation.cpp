// Validation of an image block: every reference, count, tag, string and list checked in place.
#include "common/model_image/model_image_validation.h"

#include <map>
#include <set>
#include <vector>

#include "common/model_image/offset_set.h"

namespace tavl {
namespace {

using namespace image;

// Command blocks nest through their nodes; deeper nesting than this is refused, so a reader may walk
// nested blocks recursively. A block that contains itself is refused as well.
constexpr int kMaxCommandNesting = 64;

enum class Link { Plain, Tagged };

// Work bounded by the block's size. In an image the builder wrote, every string, condition code
// and string array that a check walks from a new offset occupies bytes of its own, so the fresh
// walks of one kind cover at most the block once; a block that needs more (records pointing into
// the middle of one long string, code or array, over and over) is refused, which keeps the check
// linear in the file. Walks from an offset checked before are answered from memory.
class ScanBudget {
public:
    explicit ScanBudget(uint64_t bytes) : left_(bytes) {}
    bool Spend(uint64_t bytes) {
        if (bytes > left_) return false;
        left_ -= bytes;
        return true;
    }

private:
    uint64_t left_;
};

class ImageValidator {
public:
    explicit ImageValidator(ConstBytes bytes)
        : b_(bytes), textBudget_(bytes.Size()), codeBudget_(bytes.Size()), arrayBudget_(bytes.Size()) {}

    bool Run() { return !FirstFault(); }

    // The part of the image that fails the check, in the order checked; null when the image is sound.
    const char* FirstFault() {
        if (b_.Size() <= header::kSize || b_.Size() > kMaxImageSize) return "block size out of range";
        if (b_.U32(header::kTotalSize) != b_.Size()) return "header size is not the block size";
        if (b_.U16(header::kFileVersion + 2 * (header::kFileVersionChars - 1)) != 0) {
            return "FileVersion does not end inside its field";
        }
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
    uint32_t U32(uint64_t offset) const { return b_.U32(offset); }
    uint16_t U16(uint64_t offset) const { return b_.U16(offset); }

    // None, or a NUL-terminated byte string inside the block.
    bool Text(uint32_t offset) { return offset == 0 || (Fits(offset, 1) && TextLength(offset) >= 0); }
    // Bytes of the string at offset before its terminator, or -1 when it does not end in the block.
    int64_t TextLength(uint32_t offset) {
        if (const int64_t* known = textLengths_.find(offset)) return *known;
        const int64_t length = b_.AnsiLength(offset);
        if (length < 0 || !textBudget_.Spend(static_cast<uint64_t>(length) + 1)) return -1;
        textLengths_.insert(offset, length);
        return length;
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
    // nodeSize bytes. Nodes already validated (in done) end the walk, so shared tails are checked
    // once; the step count is bounded by the block size, so a cycle fails. The nodes of the walks
    // in progress (a check may walk further lists) share one stack.
    template <typename Check>
    bool List(uint32_t firstRaw, Link form, uint32_t nodeSize, uint32_t nextField, OffsetSet& done,
              Check&& check) {
        const size_t base = walked_.size();
        const bool sound = WalkList(firstRaw, form, nodeSize, nextField, done, check);
        if (sound) done.insert(walked_.begin() + static_cast<std::ptrdiff_t>(base), walked_.end());
        walked_.resize(base);
        return sound;
    }
    template <typename Check>
    bool WalkList(uint32_t firstRaw, Link form, uint32_t nodeSize, uint32_t nextField, const OffsetSet& done,
                  Check& check) {
        const size_t base = walked_.size();
        const uint64_t maxSteps = b_.Size() / nodeSize + 1;
        for (uint32_t raw = firstRaw; raw != 0;) {
            uint32_t at = 0;
            if (!Untag(raw, form, at)) return false;
            if (done.count(at)) break;
            if (walked_.size() - base >= maxSteps || !Fits(at, nodeSize) || !check(at)) return false;
            walked_.push_back(at);
            raw = U32(uint64_t{at} + nextField);
        }
        return true;
    }

    // ---- Conditions and rules ----

    // A tagged reference to a postfix code: ops 1 and 2 push (depth below 128), 5 needs one
    // operand, the other operators two, and {3, 10} ends the code with exactly one value left.
    bool Condition(uint32_t raw) {
        uint32_t at = 0;
        if (!Untag(raw, Link::Tagged, at)) return false;
        if (at == 0 || conditions_.count(at)) return true;
        uint32_t depth = 0;
        for (uint64_t entry = at;; entry += condition::kEntrySize) {
            if (!Fits(entry, condition::kEntrySize) || !codeBudget_.Spend(condition::kEntrySize)) return false;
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
        conditions_.insert(at);
        return true;
    }

    bool ActionSets(uint32_t raw) {
        return List(raw, Link::Tagged, action_set::kSize, action_set::kNext, actionSets_,
                    [](uint32_t) { return true; });
    }
    bool ActionRules(uint32_t raw) {
        return List(raw, Link::Tagged, action_rule::kSize, action_rule::kNext, actionRules_, [&](uint32_t at) {
            return Condition(U32(at + action_rule::kCondition)) && ActionSets(U32(at + action_rule::kSets));
        });
    }
    bool AlertActions(uint32_t raw) {
        return List(raw, Link::Tagged, alert_action::kSize, alert_action::kNext, alertActions_,
                    [&](uint32_t at) { return ActionRules(U32(at + alert_action::kActions)); });
    }
    bool Alerts(uint32_t raw) {
        return List(raw, Link::Tagged, alert_rule::kSize, alert_rule::kNext, alerts_, [&](uint32_t at) {
            return Condition(U32(at + alert_rule::kCondition)) && AlertActions(U32(at + alert_rule::kAlertActions));
        });
    }
    bool OptionRules(uint32_t raw) {
        return List(raw, Link::Tagged, option_rule::kSize, option_rule::kNext, optionRules_, [&](uint32_t at) {
            return Condition(U32(at + option_rule::kFirstCondition)) &&
                   Condition(U32(at + option_rule::kSecondCondition));
        });
    }

    // The exclusive records are contiguous: each next is 0 or the record right behind it.
    bool Exclusives() {
        return List(U32(header::kFirstExclusive), Link::Plain, exclusive::kSize, exclusive::kNext, exclusives_,
                    [&](uint32_t at) {
                        const uint32_t next = U32(at + exclusive::kNext);
                        return (next == 0 || next == at + exclusive::kSize) &&
                               Condition(U32(at + exclusive::kDisableCondition)) &&
                               Condition(U32(at + exclusive::kHideCondition)) &&
                               OptionRules(U32(at + exclusive::kOptionRules)) &&
                               Alerts(U32(at + exclusive::kAlerts)) &&
                               ActionRules(U32(at + exclusive::kFirstActions)) &&
                               ActionRules(U32(at + exclusive::kSecondActions));
                    });
    }

    // ---- Items and value blocks ----

    // An array of count elements of elementSize bytes; none allowed only for count 0.
    bool Array(uint32_t offset, uint32_t count, uint32_t elementSize) const {
        return count == 0 || Fits(offset, uint64_t{count} * elementSize);
    }

    bool PageAreas(uint32_t first) {
        return List(first, Link::Plain, page_area::kSize, page_area::kNext, pageAreas_, [](uint32_t) { return true; });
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

    bool OptionList(uint32_t first, uint16_t blockKind) {
        return List(first, Link::Plain, OptionNodeSize(blockKind), option::kNext, options_[blockKind],
                    [&](uint32_t at) {
                        if (!Text(U32(at + option::kCommand))) return false;
                        switch (blockKind) {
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
        switch (blockKind) {
            case kind::kPickOne:
            case kind::kPickMany:
            case kind::kPickPage:
            case kind::kPickSlot:
            case kind::kFontTable: return OptionList(at, blockKind);
            case kind::kBoolean: return BooleanBlock(at);
            case kind::kNumeric: return Fits(at, numeric_block::kSize);
            case kind::kString: return Fits(at, string_block::kSize);
            default: return false;
        }
    }

    bool Items() {
        return List(U32(header::kFirstItem), Link::Plain, item::kSize, item::kNext, items_, [&](uint32_t at) {
            const uint32_t pair = U32(at + item::kCommandPair);
            const uint32_t rules = U32(at + item::kRules);
            if (pair != 0 && !(Fits(pair, command_pair::kSize) && Text(U32(pair + command_pair::kFirst)) &&
                               Text(U32(pair + command_pair::kSecond)))) {
                return false;
            }
            if (rules != 0 && !exclusives_.count(rules)) return false;
            return ValueBlock(U32(at + item::kValueBlock), U16(at + item::kKind));
        });
    }

    // Every filled slot names an item of the list whose id has that slot.
    bool Slots() const {
        for (uint32_t slot = header::kSlotsLow; slot < header::kUiResDllName; slot += 4) {
            const uint32_t at = U32(slot);
            if (at == 0) continue;
            if (!items_.count(at) || ItemSlotOffset(U16(at + item::kItemId)) != slot) return false;
        }
        return true;
    }

    // ---- Command data ----

    bool CommandNode(uint32_t at, int depth) {
        const uint16_t nodeKind = U16(at + command_node::kKind);
        const uint32_t size = CommandNodeSize(nodeKind);
        if (size == 0 || !Fits(at, size)) return false;
        if (nodeKind == command_node::kKindString) {
            const uint32_t length = U32(at + command_node::kStringLength);
            const uint32_t data = U32(at + command_node::kStringData);
            if (data == 0) return length == 0;
            return Fits(data, 1) && TextLength(data) + 1 == length;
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
        if (depth > kMaxCommandNesting || open_.count(at) || !Fits(at, command_block::kSize)) return false;
        open_.insert(at);
        bool sound = Condition(U32(at + command_block::kCondition));
        for (const uint32_t field : {command_block::kFirstList, command_block::kSecondList}) {
            sound = sound && List(U32(at + field), Link::Plain, command_node::kFontSize, command_node::kNext,
                                  nodes_[depth], [&](uint32_t node) { return CommandNode(node, depth); });
        }
        open_.erase(at);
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
    OffsetTable<int64_t> textLengths_;  // strings checked so far
    std::vector<uint32_t> walked_;      // nodes of the list walks in progress, innermost last
    OffsetSet conditions_, actionSets_, actionRules_, alertActions_, alerts_, optionRules_;
    OffsetSet exclusives_, items_, pageAreas_;
    std::set<uint32_t> open_;  // command blocks being checked (the walk leaves them again)
    std::map<uint32_t, int> blocks_;  // command block -> the deepest nesting it was found sound at
    std::map<uint16_t, OffsetSet> options_;  // per value-block kind
    // Command nodes per nesting depth: a node validated at one depth may lead deeper elsewhere.
    std::map<int, OffsetSet> nodes_;
};

}  // namespace

bool ValidateModelImage(ConstBytes bytes) { return ImageValidator(bytes).Run(); }

bool ValidateModelImage(ConstBytes bytes, const char*& reason) {
    reason = ImageValidator(bytes).FirstFault();
    return reason == nullptr;
}

}  // namespace tavl
