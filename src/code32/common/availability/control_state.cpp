// Control states from the compiled rules.
#include "common/availability/control_state.h"

#include <cstdint>

#include "common/context/printer_context.h"
#include "common/context/printer_context_steps.h"
#include "common/model_tables/page_table.h"
#include "common/rules/rules_items.h"
#include "common/rules/rules_option_state.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_lookup.h"

namespace tavl {
namespace {

using namespace image;

// The low two bits of a setting's state are compared as one value, so only the value 1 counts as
// changed: a state of 0x5 gives 1 and matches, while 0x3 gives 3 and does not.
constexpr uint16_t kChangedMask = 0x3;
constexpr uint16_t kChanged = 1;

// Only the low byte of the kind word decides, so bits in the high byte do not matter: 0x0102 is
// still a list item.
bool IsListItem(ImageRecord item) {
    const uint16_t low = item.U16(item::kKind) & 0xFF;
    return low == 1 || low == 2;
}
bool IsStringItem(ImageRecord item) { return (item.U16(item::kKind) & 0xFF) == kind::kString; }

// Where a stale test finds its condition: in the rules record, and in each option rule.
struct ConditionFields {
    // Both members are field positions that TaggedLink follows to a condition code, not the
    // conditions themselves.
    uint32_t recordField;
    uint32_t optionRuleField;
};
constexpr ConditionFields kDisablingFields{exclusive::kDisableCondition, option_rule::kFirstCondition};
constexpr ConditionFields kHidingFields{exclusive::kHideCondition, option_rule::kSecondCondition};

// Whether a condition code names, before its end code, a setting whose change mark is set.
bool NamesChangedSetting(PrinterContext* context, ImageRecord code) {
    // The code is scanned, not evaluated: a setting counts wherever it is pushed, even if its
    // value would not alter the condition's outcome.
    if (!code) return false;
    const ConstBytes bytes = code.Bytes();
    // The bounds test also ends the scan when no end entry is found before the image's bytes run
    // out.
    for (uint64_t at = code.Offset(); bytes.Contains(at, condition::kEntrySize); at += condition::kEntrySize) {
        const uint16_t op = bytes.U16(at + condition::kOp);
        const uint16_t arg = bytes.U16(at + condition::kArg);
        // Both op and argument must match; other operators fall through to the next test and are
        // skipped.
        if (op == condition::kOpOperator && arg == condition::kOperatorEnd) return false;
        if (op != condition::kOpPushSetting) continue;
        const SettingItem* row = FindSettingItem(context, arg);
        // A setting without a row is passed over and the scan goes on, since a later entry may
        // still name a changed one.
        if (row && (row->state & kChangedMask) == kChanged) return true;
    }
    return false;
}

// Whether the item's condition of that kind, or the same condition of one of its option rules,
// names a changed setting.
bool RulesNameChangedSetting(PrinterContext* context, ImageRecord item, ConditionFields fields) {
    const ImageRecord rules = item.Link(item::kRules);
    if (!rules) return false;
    if (NamesChangedSetting(context, rules.TaggedLink(fields.recordField))) return true;
    bool named = false;
    ForEachInList(ModelImageView(rules.Bytes()), rules.TaggedLink(exclusive::kOptionRules), option_rule::kNext,
                  LinkForm::Tagged, [&](ImageRecord rule) {
                      named = NamesChangedSetting(context, rule.TaggedLink(fields.optionRuleField));
                      // Each rule overwrites the flag, so the walk has to stop at the first hit or
                      // a later rule would erase it.
                      return !named;
                  });
    return named;
}

// Shifts the pair down to 0-3 so that it compares directly with a computed state: 0x9 masks to 0x8
// and gives 2.
int32_t StoredHiddenState(const ControlRecord& control) {
    return (control.state & kControlHiddenBits) >> kControlHiddenShift;
}

}  // namespace

ImageRecord GetControlImageItem(const PrinterContext* context, const ControlRecord* control) {
    if (!context || !control || !control->itemNode || !context->modelImage) return {};
    const ConstBytes bytes = ImageBytes(context->modelImage);
    const auto base = reinterpret_cast<uintptr_t>(bytes.Data());
    const auto node = reinterpret_cast<uintptr_t>(control->itemNode);
    // Testing against the base first keeps the unsigned subtraction from wrapping; it also rejects
    // offset 0. The whole item must fit, not just its first byte.
    if (node <= base || !bytes.Contains(node - base, item::kSize)) return {};
    return ImageRecord(bytes, static_cast<uint32_t>(node - base));
}

// The control is unbound before the checks, so a rejected item leaves it without one. Only the
// item's offset is used, so the item must come from this context's image.
void SetControlImageItem(const PrinterContext* context, ControlRecord* control, ImageRecord item) {
    if (!control) return;
    control->itemNode = nullptr;
    if (!context || !context->modelImage || !item) return;
    const ConstBytes bytes = ImageBytes(context->modelImage);
    if (!bytes.Contains(item.Offset(), item::kSize)) return;
    control->itemNode = reinterpret_cast<const ImageItem*>(bytes.Data() + item.Offset());
}

uint16_t FindItemOptionNode(ImageRecord item, ImageRecord node, ImageRecord* ruleList) {
    if (ruleList) *ruleList = {};
    uint16_t id = 0;
    if (IsListItem(item))
        id = node.U16(option::kValueId);
    else if (IsStringItem(item))
        id = node.U16(string_block::kDefaultValueId);
    if (id != 0 && ruleList) *ruleList = item.Link(item::kRules).TaggedLink(exclusive::kOptionRules);
    return id;
}

ImageRecord GetNextOptionNode(ImageRecord item, ImageRecord node) {
    return IsListItem(item) ? node.Link(option::kNext) : ImageRecord();
}

bool IsOptionKeyDisabled(PrinterContext* context, uint16_t optionKey) {
    // Key 0 means no item; below, option id 0 asks about the item itself rather than one of its
    // options.
    if (optionKey == 0) return false;
    const ImageRecord item = GetImageItemByKey(context, optionKey);
    return item && IsOptionDisabled(item, 0, context) != 0;
}

int32_t IsItemOrOptionDisabled(PrinterContext* context, ImageRecord item, uint16_t optionId) {
    if (!item) return 0;
    const int32_t own = IsOptionDisabled(item, 0, context);
    // The item's own state takes precedence, so an option's state is asked for only when the item
    // is not disabled.
    if (own != 0 || !IsListItem(item)) return own;
    return IsOptionDisabled(item, optionId, context);
}

int32_t ComputeControlHiddenState(PrinterContext* context, PageRecord* page, ControlRecord* control) {
    if (!control) return 0;
    // Saved before the notification because a module may answer by writing these very bits into
    // the control.
    const uint16_t remembered = control->state & kControlHiddenBits;
    ControlHiddenQuery query{control, page, 0};
    NotifyFeatureModules(context, kNotifyControlHidden, &query);
    const ImageRecord item = GetControlImageItem(context, control);
    int32_t hidden = 0;
    if (query.answer != 0 || !item) {
        // Reads the bits as they stand after the notification, which is how a module's answer gets
        // through. With no item there are no rules to compute from, so the stored state stands.
        hidden = StoredHiddenState(*control);
    } else {
        hidden = IsOptionHidden(item, 0, context);
        if (hidden == 0 && IsListItem(item)) hidden = IsOptionHidden(item, control->controlId, context);
    }
    // Puts the saved hidden bits back, so the staleness test can still compare the result with the
    // old state.
    control->state = static_cast<uint16_t>((control->state & ~kControlHiddenBits) | remembered);
    return hidden;
}

bool IsControlHiddenStateStale(PrinterContext* context, PageRecord* page, ControlRecord* control) {
    if (!control) return false;
    // The computation must restore the hidden bits, as the stored state is read here for
    // comparison. Equal states are not enough: a changed setting named in the rules also makes the
    // control stale.
    if (ComputeControlHiddenState(context, page, control) != StoredHiddenState(*control)) return true;
    return RulesNameChangedSetting(context, GetControlImageItem(context, control), kHidingFields);
}

bool IsControlDisabledStateStale(PrinterContext* context, ControlRecord* control) {
    if (!control) return false;
    const ImageRecord item = GetControlImageItem(context, control);
    // The disabled pair sits in bits 0-1 and needs no shift. Without an item the computed state is
    // 0, so any stored disabled bit counts as stale.
    if (IsItemOrOptionDisabled(context, item, control->controlId) != (control->state & kControlDisabledBits)) return true;
    return RulesNameChangedSetting(context, item, kDisablingFields);
}

}  // namespace tavl
