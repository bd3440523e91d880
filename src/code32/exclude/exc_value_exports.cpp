// The value queries of the Exc family: the values of a job command, the options the printer
// offers and one printer value.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "common/computed/finishing_positions.h"
#include "common/settings/setting_access.h"
#include "exclude/exc_command_engine.h"
#include "exclude/exc_exports.h"
#include "exclude/exc_model_items.h"
#include "exclude/exc_session.h"
#include "exclude/exc_value_trials.h"
#include "exclude/multi_string.h"

namespace tavl::exc {
namespace {

// With allowedOnly only the value a set keeps: the one the finishing derives, and none while no
// staple or punch calls for a FORCEFEED line (the base then drops every one).
void ListForceFeed(ExcSession* session, bool allowedOnly, MultiString& list) {
    if (allowedOnly && !CallsForForceFeed(session)) return;
    PrinterContext* context = session->context;
    const bool first = IsFinishingFeedDirection1(context);
    const bool second = IsFinishingFeedDirection2(context);
    const bool holds[3] = {first, second, !first && !second};
    for (size_t i = 0; i < 3; ++i) {
        if (!allowedOnly || holds[i]) list.Add(kForceFeedValues[i]);
    }
}

// With allowedOnly a name is listed once, when one of its options (an alternate with a condition
// too, such as a binding of a booklet) is kept.
void ListTableOptions(ExcSession* session, const ExcCommand& command, bool allowedOnly, MultiString& list) {
    std::vector<std::string_view> listed;
    for (const ExcCommandOption& option : command.options) {
        const bool alternate = (option.flags & kOptionAlternate) != 0;
        if (allowedOnly) {
            if (alternate && option.condition.empty()) continue;
            if (std::find(listed.begin(), listed.end(), option.name) != listed.end()) continue;
            if (TrySetCommandValue(session, command, &option, option.value, option.name)) {
                list.Add(option.name);
                listed.push_back(option.name);
            }
        } else {
            if (alternate) continue;
            if ((command.access & kAccessPrinterOption) && !IsOptionOffered(session->context, option)) continue;
            list.Add(option.name);
        }
    }
}

void ListModelItem(ExcSession* session, const ExcCommand& command, bool allowedOnly, MultiString& list) {
    PrinterContext* context = session->context;
    const ImageRecord item = FindCommandNode(context, command.setting, command.variant);
    if (!item) return;
    std::string text;
    switch (command.kind) {
        case kKindPick:
            ForEachModelOption(item, [&](uint16_t id, std::string_view optionText) {
                if (!allowedOnly || TrySetCommandValue(session, command, nullptr, id, optionText)) list.Add(optionText);
                return true;
            });
            return;
        case kKindBoolean:
            for (const uint32_t value : {0u, 1u}) {
                const std::string_view booleanText = BooleanText(item, value != 0);
                if (!allowedOnly || TrySetCommandValue(session, command, nullptr, value, booleanText)) list.Add(booleanText);
            }
            return;
        case kKindNumber: {
            // A gate on a setting the header's lines decide (the scales on the scale type) is left to
            // the model, as a set leaves it: the set keeps a scale whatever the scale type.
            if (allowedOnly && !TestsOnlyHeaderSettings(command.gate) && !ConditionHolds(context, command.gate)) return;
            uint32_t minimum = NumericMinimum(item);
            uint32_t maximum = NumericMaximum(item);
            if (allowedOnly) {
                minimum = SettleNumberValue(context, command, minimum);
                maximum = SettleNumberValue(context, command, maximum);
            }
            for (const uint32_t value : {minimum, maximum, NumericThird(item)}) {
                if (ModelValueToText(context, command, item, value, text)) list.Add(text);
            }
            return;
        }
        default: return;
    }
}

}  // namespace
}  // namespace tavl::exc

using tavl::exc::ExcSession;

extern "C" int ExcGetCommandValue(ExcSession* session, const char* name, int allowedOnly, int bufferSize,
                                  char* buffer, int* needed) {
    using namespace tavl;
    using namespace tavl::exc;
    if (!session) return -1;
    if (needed) *needed = 0;
    if (!name || !session->context) return 0;
    const ExcCommand* command = FindExcCommand(session, name, kAccessJobCommand);
    if (!command || (allowedOnly && !IsCommandApplicable(session, *command))) return 0;
    MultiString list;
    if (command->setting == 0 && (command->flags & kRowDerivedFeed)) {
        ListForceFeed(session, allowedOnly != 0, list);
    } else if (command->flags & kRowModelItem) {
        ListModelItem(session, *command, allowedOnly != 0, list);
    } else {
        ListTableOptions(session, *command, allowedOnly != 0, list);
    }
    return list.HandOut(bufferSize, buffer, needed);
}

extern "C" int ExcGetPrinterOption(ExcSession* session, const char* name, int bufferSize, char* buffer, int* needed) {
    using namespace tavl;
    using namespace tavl::exc;
    if (!session) return -1;
    if (needed) *needed = 0;
    if (!name || !session->context) return 0;
    const ExcCommand* command = FindExcCommand(session, name, kAccessPrinterOption);
    if (!command || command->options.empty()) return 0;
    MultiString list;
    for (const ExcCommandOption& option : command->options) {
        if (IsOptionAvailable(session->context, *command, &option)) list.Add(option.name);
    }
    return list.HandOut(bufferSize, buffer, needed);
}

extern "C" int ExcGetPrinterValue(ExcSession* session, const char* name, int bufferSize, char* buffer, int* needed) {
    using namespace tavl;
    using namespace tavl::exc;
    if (!session) return -1;
    if (needed) *needed = 0;
    if (!name || !session->context) return 0;
    const ExcCommand* command = FindExcCommand(session, name, kAccessPrinterValue);
    if (!command) return 0;
    PrinterContext* context = session->context;
    std::string text;
    if (command->prerequisites.empty()) {
        if (command->flags & kRowModelItem) {
            const ImageRecord item = FindCommandNode(context, command->setting, command->variant);
            const auto value = static_cast<uint32_t>(GetItemOptionValue(context, static_cast<uint16_t>(command->setting)));
            if (item && !ModelValueToText(context, *command, item, value, text)) text.clear();
        } else {
            const auto value = static_cast<uint32_t>(GetItemValue(context, static_cast<uint16_t>(command->setting)));
            if (const ExcCommandOption* option = ChooseOption(nullptr, *command, value)) text = option->name;
        }
    }
    return HandOutBytes(text.c_str(), text.empty() ? 0 : static_cast<uint32_t>(text.size() + 1), bufferSize, buffer, needed);
}
