// What-if sets of job-command values.
#include "exclude/exc_value_trials.h"

#include <cstring>
#include <string>

#include "common/base/memory.h"
#include "common/capabilities/capability_conditions.h"
#include "common/capabilities/capability_values.h"
#include "common/devmode/devmode_layout.h"
#include "common/settings/setting_access.h"
#include "exclude/exc_command_engine.h"
#include "exclude/exc_model_items.h"
#include "exclude/exc_session.h"

namespace tavl::exc {
namespace {

constexpr uint32_t kFirstOptionNumber = 10000;

// The slots of a handle, put back when the keeper ends.
class SlotKeeper {
public:
    explicit SlotKeeper(ExcSession* session) : session_(session) {
        std::memcpy(present_, session->present, kSlotCount);
        std::memcpy(values_, session->values, sizeof values_);
    }
    ~SlotKeeper() {
        std::memcpy(session_->present, present_, kSlotCount);
        std::memcpy(session_->values, values_, sizeof values_);
    }
    SlotKeeper(const SlotKeeper&) = delete;
    SlotKeeper& operator=(const SlotKeeper&) = delete;

private:
    ExcSession* session_;
    uint8_t present_[kSlotCount];
    uint32_t values_[kSlotCount];
};

// The trial's test of an option: as IsOptionAvailable, except that a condition on settings the
// header's own lines decide (the bindings and the booklet on duplex, the N-up frame on N-up) is no
// fact of the printer. A set takes such an option whatever those lines say and leaves the value to
// the model's rules; the trial does the same, so that what it allows is what a set keeps.
bool MayTryOption(PrinterContext* context, const ExcCommand& command, const ExcCommandOption& option) {
    if (!TestsOnlyHeaderSettings(option.condition)) return IsOptionAvailable(context, command, &option);
    return !(option.flags & kOptionNeverOffered) && IsTakenByModel(context, command, option);
}

void TrySet(ExcSession* session, uint32_t setting, uint32_t value) {
    if (setting <= kLastDevModeSlot) SetItemValue(session->context, static_cast<uint16_t>(setting), value);
    StoreSlot(session, setting, value);
}

}  // namespace

DevModeKeeper::DevModeKeeper(PrinterContext* context) : context_(context) {
    DriverDevMode* devmode = GetContextDevMode(context);
    if (!devmode) return;
    copy_ = static_cast<uint8_t*>(AllocMemoryUnfilled(sizeof devmode->bytes));
    if (copy_) std::memcpy(copy_, devmode->bytes, sizeof devmode->bytes);
}

DevModeKeeper::~DevModeKeeper() {
    if (!copy_) return;
    if (DriverDevMode* devmode = GetContextDevMode(context_)) std::memcpy(devmode->bytes, copy_, sizeof devmode->bytes);
    FreeMemory(copy_);
}

bool IsOptionAvailable(PrinterContext* context, const ExcCommand& command, const ExcCommandOption* option) {
    if (!option || (option->flags & kOptionNeverOffered)) return false;
    if ((option->flags & kOptionAlternate) && option->condition.empty()) return false;
    if (!IsTakenByModel(context, command, *option)) return false;
    return ConditionHolds(context, option->condition);
}

bool IsOptionOffered(PrinterContext* context, const ExcCommandOption& option) {
    if (option.condition.empty()) return true;
    // An option the printer has installed is one it offers, also where the model names no support
    // for it: the device query counts the hard disk installed on a model without that support flag,
    // and the value it allows (COLLATE = SORT) would otherwise be missing from the list.
    if (EvaluateCapabilityCondition(context, option.condition) != 0) return true;
    return option.condition.front().setting >= kFirstOptionNumber &&
           EvaluateMappedCapabilityCondition(context, option.condition) != 0;
}

bool TrySetCommandValue(ExcSession* session, const ExcCommand& command, const ExcCommandOption* option,
                        uint32_t value, std::string_view text) {
    if (!session->context || session->baseLength == 0) return false;
    if (option && !MayTryOption(session->context, command, *option)) return false;
    const SlotKeeper slots(session);
    const DevModeKeeper devmode(session->context);
    if (!devmode.Saved()) return false;
    std::string requested;
    if (option) {
        if (!(option->flags & kOptionFallback)) TrySet(session, command.setting, option->value);
        for (const ExcPair& pair : command.prerequisites) TrySet(session, pair.setting, pair.value);
        for (const ExcPair& effect : option->sideEffects) TrySet(session, effect.setting, effect.value);
        AppendPjlSetLine(requested, command.name, option->name);
    } else {
        if (command.setting <= kLastDevModeSlot) {
            SetItemOptionValue(session->context, static_cast<uint16_t>(command.setting), value);
            StoreSlot(session, command.setting,
                      static_cast<uint32_t>(GetItemValue(session->context, static_cast<uint16_t>(command.setting))));
        }
        // The requested line in the engine's own form, as the rebuilt text writes the command.
        AppendPjlSetLine(requested, command.name, text);
    }
    if ((command.flags & kRowBookletKind) && IsSlotPresent(session, kSettingDuplexType)) {
        SetItemValue(session->context, kSettingDuplexType,
                     AdjustBindingForBooklet(session, SlotValue(session, kSettingDuplexType)));
    }
    SettleSlots(session);
    const std::string rebuilt = BuildCommandText(session);
    PjlSetLine line;
    const bool hasLine = ParsePjlSetLine(requested, line) > 0;
    const PjlLineIndex base(std::string_view(session->baseText, session->baseLength - 1));
    const PjlLineIndex settled(rebuilt);
    const PjlSetLine* requestedLine = hasLine ? &line : nullptr;
    // Allowed only as a set would keep it: no line of the base, nor the requested one, settled to
    // another value or to none.
    return DiffCommandText(base, settled, requestedLine).empty() &&
           KeepsEveryCommand(session, base, settled, requestedLine);
}

uint32_t SettleNumberValue(PrinterContext* context, const ExcCommand& command, uint32_t value) {
    if (!(command.flags & (kRowOptionList | kRowModelItem))) return value;
    const DevModeKeeper devmode(context);
    const auto setting = static_cast<uint16_t>(command.setting);
    if (command.flags & kRowModelItem) {
        SetItemOptionValue(context, setting, value);
    } else {
        SetItemValue(context, setting, value);
    }
    ResolveScratchSettings(context);
    return static_cast<uint32_t>(GetItemValue(context, setting));
}

}  // namespace tavl::exc
