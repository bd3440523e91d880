// The action-list walk of the rules runtime, and the item, key and whole-table entry points to it.
#include "common/rules/action_list.h"

#include "common/rules/condition_eval.h"
#include "common/context/printer_context.h"
#include "common/library_variant/library_variant.h"
#include "common/rules/refresh_action.h"
#include "common/rules/rules_items.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_text.h"

namespace tavl {
namespace {

using namespace image;

constexpr uint16_t kTargetPage = 1;

// Runs the sets of one rule; true with *page set when a set names a page, which ends the walk.
bool RunActionSets(ImageRecord first, PrinterContext* context, uint16_t* page) {
    bool stop = false;
    ForEachInList(ModelImageView(first.Bytes()), first, action_set::kNext, LinkForm::Tagged,
                  [&](ImageRecord set) {
                      const uint16_t target = set.U16(action_set::kTargetId);
                      const uint32_t value = set.U32(action_set::kValue);
                      if (set.U16(action_set::kTargetKind) == kTargetPage) {
                          *page = target;
                          stop = true;
                          return false;
                      }
                      // The refresh action is the user interface's; elsewhere the setting is
                      // written like any other.
                      if (target == kRefreshActionSetting && !GetLibraryVariant().writesRefreshActionSetting) {
                          RunRefreshAction(context, static_cast<uint16_t>(value & 0xFFFF));
                      } else {
                          SetItemFromDescription(context, target, static_cast<LONG_PTR>(value));
                      }
                      return true;
                  });
    return stop;
}

}  // namespace

uint16_t RunActionList(ImageRecord list, PrinterContext* context) {
    if (!list) return 0;
    // Consecutive rules often share a condition; one that failed is not evaluated again.
    uint32_t previousCondition = 0;
    bool hasPrevious = false;
    int32_t previousResult = 0;
    uint16_t page = 0;
    bool stopped = false;
    ForEachInList(ModelImageView(list.Bytes()), list, action_rule::kNext, LinkForm::Tagged, [&](ImageRecord rule) {
        const ImageRecord condition = rule.TaggedLink(action_rule::kCondition);
        int32_t result;
        if (!condition) {
            result = 1;
        } else if (hasPrevious && condition.Offset() == previousCondition && previousResult == 0) {
            return true;
        } else {
            result = EvaluateCondition(condition, context);
        }
        hasPrevious = true;
        previousCondition = condition.Offset();
        previousResult = result;
        if (result != 0 && RunActionSets(rule.TaggedLink(action_rule::kSets), context, &page)) {
            stopped = true;
            return false;
        }
        return true;
    });
    return stopped ? page : 0;
}

uint16_t RunItemActions(ImageRecord item, PrinterContext* context) {
    const ImageRecord rules = item.Link(image::item::kRules);
    return rules ? RunActionList(rules.TaggedLink(exclusive::kFirstActions), context) : 0;
}

uint16_t RunExclusiveActions(uint16_t optionKey, PrinterContext* context) {
    const ImageRecord rules = FindExclusiveRecord(context, optionKey);
    return rules ? RunActionList(rules.TaggedLink(exclusive::kFirstActions), context) : 0;
}

void RunAllItemActions(PrinterContext* context) {
    if (!context || !context->settingItems || !context->settingItems->rows) return;
    const SettingItemTable& table = *context->settingItems;
    for (int16_t i = 0; i < table.count; ++i) {
        const uint16_t id = table.rows[i].settingId;
        if (id == 0) continue;
        if (const ImageRecord found = FindActiveImageItem(context, id)) RunItemActions(found, context);
    }
}

}  // namespace tavl
