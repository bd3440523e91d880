// Applying PJL lines to an Exc handle and writing the settled values back.
#include "exclude/exc_command_engine.h"

#include <bitset>
#include <cstring>

#include "common/base/memory.h"
#include "common/base/pjl_value_gate.h"
#include "common/capabilities/capability_conditions.h"
#include "common/capabilities/capability_values.h"
#include "common/computed/finishing_positions.h"
#include "common/rules/action_list.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_lookup.h"
#include "exclude/exc_model_items.h"
#include "exclude/exc_session.h"

namespace tavl::exc {
namespace {

bool HasSlot(uint32_t setting) { return setting >= 1 && setting <= kSlotCount; }

// Position of a binding value within its booklet range: 1 for 2, 18, 21; 2 for 3, 19, 22.
uint32_t BindingPosition(uint32_t value) {
    if (value == 2 || value == 18 || value == 21) return 1;
    if (value == 3 || value == 19 || value == 22) return 2;
    return 0;
}

const BookletRow* BookletRowOfKind(uint32_t kind) {
    for (const BookletRow& row : BookletTable()) {
        if (row.kind == kind) return &row;
    }
    return nullptr;
}

// The value the slot reads from the context: numbers as stored, text settings as 0.
uint32_t ContextValue(PrinterContext* context, uint32_t setting) {
    const SettingItem* row = nullptr;
    const LONG_PTR value = GetItemValue(context, static_cast<uint16_t>(setting), &row);
    return row && HoldsNumber(*row) ? static_cast<uint32_t>(value) : 0;
}

bool SideEffectsAgree(const ExcSession* session, const ExcCommandOption& option) {
    if (!session) return true;
    for (const ExcPair& effect : option.sideEffects) {
        if (effect.setting >= kBookletKindSlot) continue;
        if (IsSlotPresent(session, effect.setting) && SlotValue(session, effect.setting) != effect.value) return false;
    }
    return true;
}

// The FORCEFEED value the finishing needs now.
std::string_view DerivedForceFeed(PrinterContext* context) {
    if (IsFinishingFeedDirection1(context)) return kForceFeedValues[0];
    if (IsFinishingFeedDirection2(context)) return kForceFeedValues[1];
    return kForceFeedValues[2];
}

// FORCEFEED against the base: nothing to do (1) unless staple or punch is set and the base names
// FORCEFEED. A line naming FORCEFEED with another value than the base's is refused: the base's
// line is appended (once) and the result is 0. Else, with append, the derived line is appended; 1.
int AppendForceFeed(std::string& buffer, ExcSession* session, const PjlLineIndex& base, const PjlSetLine* line,
                    bool append) {
    const bool finishing = CallsForForceFeed(session);
    const std::string_view baseValue = base.Find(kForceFeedName);
    if (!finishing || baseValue.empty()) return 1;
    if (line && line->name == kForceFeedName) {
        if (line->value != baseValue) {
            std::string refusal;
            AppendPjlSetLine(refusal, kForceFeedName, baseValue);
            if (buffer.find(refusal) == std::string::npos) buffer += refusal;
        }
        return 0;
    }
    if (append) AppendPjlSetLine(buffer, kForceFeedName, DerivedForceFeed(session->context));
    return 1;
}

// The option naming the settled value whose implied settings the slots no longer hold: a pick
// row's option of that exact value (the printer takes it), when no option of the row agrees.
const ExcCommandOption* OptionLeftBehind(const ExcSession* session, const ExcCommand& command) {
    if (!(command.access & kAccessJobCommand) || !(command.flags & kRowOptionList) ||
        (command.flags & (kRowBookletBinding | kRowBookletKind)) || !IsSlotPresent(session, command.setting)) {
        return nullptr;
    }
    const uint32_t value = SlotValue(session, command.setting);
    if (ChooseOption(session, command, value)) return nullptr;
    for (const ExcCommandOption& option : command.options) {
        if (option.value == value && !(option.flags & kOptionNeverOffered) &&
            IsTakenByModel(session->context, command, option)) {
            return &option;
        }
    }
    return nullptr;
}

// The first option of the value that is offered at all, whatever its side effects.
const ExcCommandOption* OptionOfValue(const ExcCommand& command, uint32_t value) {
    for (const ExcCommandOption& option : command.options) {
        if (option.value == value && !(option.flags & (kOptionFallback | kOptionNeverOffered))) return &option;
    }
    return nullptr;
}

// At most this many rounds of implied settings written again; each round settles the context once.
constexpr int kImpliedSettingRounds = 4;

// tdmScaleType of a uniform scale: one percentage, the width's, for both directions.
constexpr LONG_PTR kScaleTypeUniform = 1;

// The model's actions run and, under a uniform scale, the length at the width's value. The model's
// rule for the pair is the width's own write, which pulls the length along; a set that takes no
// width line, an update of the length and an update that makes the scale uniform write no width,
// so the width is written again here whenever the length stands apart from it, and every settle
// (a set's, an update's, a what-if trial's) leaves the pair as a set of its base keeps it.
void ResolveWithUniformScale(PrinterContext* context) {
    ResolveScratchSettings(context);
    if (GetItemValue(context, kSettingScaleType) != kScaleTypeUniform) return;
    const LONG_PTR width = GetItemValue(context, kSettingScaleH);
    if (GetItemValue(context, kSettingScaleV) != width) SetItemValue(context, kSettingScaleH, width);
}

}  // namespace

const ExcCommand* FindExcCommand(ExcSession* session, std::string_view name, uint32_t mask) {
    for (const ExcCommand& command : ExcCommandTable()) {
        if (command.name != name) continue;
        if (!(command.access & mask)) return nullptr;
        if ((command.access & kAccessPrinterOption) && !command.availability.empty() &&
            !EvaluateMappedCapabilityCondition(session ? session->context : nullptr, command.availability)) {
            return nullptr;
        }
        return &command;
    }
    return nullptr;
}

const ExcCommand* FindExcCommandById(uint32_t setting, uint32_t mask) {
    for (const ExcCommand& command : ExcCommandTable()) {
        if (command.setting == setting) return (command.access & mask) ? &command : nullptr;
    }
    return nullptr;
}

bool IsSlotPresent(const ExcSession* session, uint32_t setting) {
    return HasSlot(setting) && session->present && session->present[setting - 1] != 0;
}

uint32_t SlotValue(const ExcSession* session, uint32_t setting) {
    return HasSlot(setting) && session->values ? session->values[setting - 1] : 0;
}

void StoreSlot(ExcSession* session, uint32_t setting, uint32_t value) {
    if (!HasSlot(setting) || !session->present || !session->values) return;
    session->present[setting - 1] = 1;
    session->values[setting - 1] = value;
}

void WriteSlot(ExcSession* session, uint32_t setting, uint32_t value, bool notify) {
    if (!HasSlot(setting)) return;
    if (notify && IsSlotPresent(session, setting) && SlotValue(session, setting) == value) return;
    StoreSlot(session, setting, value);
    if (setting <= kLastDevModeSlot) SetItemValue(session->context, static_cast<uint16_t>(setting), value);
    if (!notify) return;
    if (const ImageRecord item = FindVariantItem(session->context, setting, 0)) RunItemActions(item, session->context);
    RefreshSlots(session);
}

void RefreshSlots(ExcSession* session) {
    for (uint32_t setting = 1; setting <= kLastDevModeSlot; ++setting) {
        if (IsSlotPresent(session, setting)) session->values[setting - 1] = ContextValue(session->context, setting);
    }
    if (!IsSlotPresent(session, kSettingDuplexType) || !IsSlotPresent(session, kBookletKindSlot)) return;
    const uint32_t binding = SlotValue(session, kSettingDuplexType);
    const uint32_t base = binding - BindingPosition(binding);
    for (const BookletRow& row : BookletTable()) {
        if (row.bindingBase == base) {
            session->values[kBookletKindSlot - 1] = row.kind;
            return;
        }
    }
}

uint32_t AdjustBindingForBooklet(const ExcSession* session, uint32_t value) {
    if (!IsSlotPresent(session, kBookletKindSlot)) return value;
    const BookletRow* row = BookletRowOfKind(SlotValue(session, kBookletKindSlot));
    return row ? row->bindingBase + BindingPosition(value) : value;
}

bool IsTakenByModel(PrinterContext* context, const ExcCommand& command, const ExcCommandOption& option) {
    // Fallbacks keep the printer's own value; booklet bindings are values of the engine's making.
    if ((option.flags & kOptionFallback) || (command.flags & (kRowBookletBinding | kRowBookletKind))) return true;
    return ModelListTakes(context, command.setting, option.value);
}

bool ConditionHolds(PrinterContext* context, CapabilityConditionList condition) {
    return condition.empty() || EvaluateCapabilityCondition(context, condition) != 0;
}

const ExcCommandOption* FindOptionByText(PrinterContext* context, const ExcCommand& command, std::string_view text) {
    const ExcCommandOption* first = nullptr;
    for (const ExcCommandOption& option : command.options) {
        if (option.name != text) continue;
        if (ConditionHolds(context, option.condition)) return &option;
        if (!first) first = &option;
    }
    return first;
}

const ExcCommandOption* ChooseOption(const ExcSession* session, const ExcCommand& command, uint32_t value) {
    for (const ExcCommandOption& option : command.options) {
        if (option.value != value && !(option.flags & kOptionFallback)) continue;
        if (SideEffectsAgree(session, option)) return &option;
    }
    return nullptr;
}

void ApplyCommandLine(ExcSession* session, const ExcCommand& command, std::string_view value, bool notify) {
    PrinterContext* context = session->context;
    for (const ExcPair& pair : command.prerequisites) WriteSlot(session, pair.setting, pair.value, notify);
    if (command.flags & kRowModelItem) {
        const ImageRecord item = FindCommandNode(context, command.setting, command.variant);
        if (!item) return;
        if (command.kind == kKindString) {
            // Text that would break the quotes it is written back in never reaches the setting.
            if (HoldsPjlLineBreak(value)) return;
            WriteSettingText(context, command.setting, value);
        } else if (command.kind == kKindNumber) {
            // A number outside the item's limits is settled into them, and a text that is no
            // decimal number leaves the printer's value: the rebuilt line names what the printer
            // keeps, so the change reports it.
            uint32_t number = 0;
            if (ModelTextToNumber(context, command, item, value, number)) {
                SetItemOptionValue(context, static_cast<uint16_t>(command.setting), number);
            }
        } else {
            SetItemOptionValue(context, static_cast<uint16_t>(command.setting), ModelTextToValue(context, command, item, value));
        }
        StoreSlot(session, command.setting, ContextValue(context, command.setting));
        return;
    }
    if (command.kind == kKindPick || command.kind == kKindBoolean) {
        const ExcCommandOption* option = FindOptionByText(context, command, value);
        if (!option) return;
        if (!IsTakenByModel(context, command, *option)) {
            // A value the printer does not take stays unwritten: the setting keeps what the printer
            // has, and the rebuilt text names that, so the change reports it.
            StoreSlot(session, command.setting, ContextValue(context, command.setting));
            return;
        }
        for (const ExcPair& effect : option->sideEffects) WriteSlot(session, effect.setting, effect.value, notify);
        if (option->flags & kOptionFallback) {
            StoreSlot(session, command.setting, ContextValue(context, command.setting));
            return;
        }
        uint32_t settingValue = option->value;
        if (command.flags & kRowBookletBinding) settingValue = AdjustBindingForBooklet(session, settingValue);
        if ((command.flags & kRowBookletKind) && IsSlotPresent(session, kSettingDuplexType)) {
            // The kind is stored before the binding is written: a slot read back derives the kind
            // from the binding, so the binding must already be in the new kind's range when the
            // binding's actions run.
            StoreSlot(session, kBookletKindSlot, settingValue);
            WriteSlot(session, kSettingDuplexType, AdjustBindingForBooklet(session, SlotValue(session, kSettingDuplexType)),
                      notify);
        }
        WriteSlot(session, command.setting, settingValue, notify);
        return;
    }
    // Table rows of numbers and strings: none in this table, and no conversion without a model item.
}

void SettleSlots(ExcSession* session) {
    ResolveWithUniformScale(session->context);
    RefreshSlots(session);
    // A value the printer's rules moved (a resolution that follows the print quality) leaves
    // behind the settings its line implied (the quality macro of the resolution asked for), and
    // then no option names the settled value: the line would be lost, or kept, by the order the
    // header names its lines in. The settled value's own implications are written and the context
    // settled again, as a later line of that value in the header does.
    for (int round = 0; round < kImpliedSettingRounds; ++round) {
        bool wrote = false;
        for (const ExcCommand& command : ExcCommandTable()) {
            const ExcCommandOption* option = OptionLeftBehind(session, command);
            if (!option) continue;
            for (const ExcPair& effect : option->sideEffects) {
                if (effect.setting < kBookletKindSlot) WriteSlot(session, effect.setting, effect.value, false);
            }
            wrote = true;
        }
        if (!wrote) return;
        ResolveWithUniformScale(session->context);
        RefreshSlots(session);
    }
}

bool IsCommandApplicable(const ExcSession* session, const ExcCommand& command) {
    if (command.setting == 0) return (command.flags & kRowSpecial) != 0;
    if (!IsSlotPresent(session, command.setting)) return false;
    for (const ExcPair& pair : command.prerequisites) {
        if (!IsSlotPresent(session, pair.setting)) return false;
    }
    return true;
}

std::string BuildCommandText(ExcSession* session) {
    std::string text;
    const std::span<const ExcCommand> table = ExcCommandTable();
    std::bitset<64> written;
    std::string value;
    for (uint32_t setting = 1; setting <= kSlotCount; ++setting) {
        if (!IsSlotPresent(session, setting)) continue;
        const ExcCommand* command = FindExcCommandById(setting, kAccessJobCommand);
        if (!command) {
            for (const ExcAlias& alias : ExcAliasTable()) {
                if (alias.setting == setting) command = FindExcCommandById(alias.writtenAs, kAccessJobCommand);
            }
        }
        if (!command) continue;
        const size_t row = static_cast<size_t>(command - table.data());
        if (written[row]) continue;
        written[row] = true;
        const uint32_t slot = SlotValue(session, command->setting);
        if (command->flags & kRowModelItem) {
            // The value text comes from the model item, the line is the engine's own: a model's
            // command template ("@PJL SET COPIES=" with no blanks, or none at all) is not a line the
            // reader takes back, and a base line rebuilt in it would stop every later merge.
            const ImageRecord item = FindCommandNode(session->context, command->setting, command->variant);
            if (item && ModelValueToText(session->context, *command, item, slot, value)) {
                AppendPjlSetLine(text, command->name, value);
            }
        } else if (const ExcCommandOption* option = ChooseOption(session, *command, slot)) {
            AppendPjlSetLine(text, command->name, option->name);
        } else if (const ExcCommandOption* named = OptionOfValue(*command, slot)) {
            // The settings the value implies are held by another line's value (the quality macro
            // of the print quality beside a destination resolution the model moved): the line still
            // names the settled value, so no command of the base is dropped for want of a name.
            AppendPjlSetLine(text, command->name, named->name);
        }
    }
    return text;
}

std::string DiffCommandText(const PjlLineIndex& base, const PjlLineIndex& rebuilt, const PjlSetLine* line) {
    std::string out;
    for (const PjlSetLine& current : rebuilt.Lines()) {
        // A line of the base with an empty value is a value like any other: when the printer
        // settles another, the change names it.
        // Every line of the name counts, not only its first: a header that names a command twice
        // (a later line with a value the printer does not take) has a line the rebuilt value
        // rewrites, and that is a change like any other.
        if (!base.Has(current.name)) continue;
        const bool differs = line && line->name == current.name ? current.value != line->value
                                                               : !base.HoldsOnly(current.name, current.value);
        if (differs) AppendPjlSetLine(out, current.name, current.value);
    }
    return out;
}

bool KeepsEveryCommand(ExcSession* session, const PjlLineIndex& base, const PjlLineIndex& rebuilt,
                       const PjlSetLine* line) {
    const auto kept = [&](std::string_view name) {
        const ExcCommand* command = FindExcCommand(session, name, kAccessJobCommand);
        // FORCEFEED is written from the finishing, not from a slot (CallsForForceFeed).
        return !command || command->setting == 0 || rebuilt.Has(name);
    };
    for (const PjlSetLine& current : base.Lines()) {
        if (!kept(current.name)) return false;
    }
    return !line || kept(line->name);
}

bool CallsForForceFeed(const ExcSession* session) {
    return IsSlotPresent(session, kSettingFuncStaple) || IsSlotPresent(session, kSettingFuncPunch);
}

std::string MergeBaseText(ExcSession* session, const PjlLineIndex& base, const PjlLineIndex& rebuilt,
                          const PjlSetLine* line) {
    std::string out;
    for (const PjlSetLine& current : base.Lines()) {
        const std::string_view rebuiltValue = rebuilt.Find(current.name);
        if (!rebuiltValue.empty()) {
            AppendPjlSetLine(out, current.name, rebuiltValue);
        } else if (line && FindExcCommand(session, current.name, kAccessJobCommand)) {
            AppendPjlSetLine(out, current.name, line->name == current.name ? line->value : current.value);
        }
    }
    return out;
}

char* CopyText(std::string_view text) {
    auto* copy = static_cast<char*>(AllocMemoryUnfilled(text.size() + 1));
    if (!copy) return nullptr;
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

int BuildCommandChange(ExcSession* session, const PjlSetLine* line) {
    SettleSlots(session);
    const std::string_view baseText(session->baseText ? session->baseText : "",
                                    session->baseLength ? session->baseLength - 1 : 0);
    const PjlLineIndex base(baseText);
    std::string rebuiltText = BuildCommandText(session);
    AppendForceFeed(rebuiltText, session, base, line, true);
    const PjlLineIndex rebuilt(rebuiltText);
    std::string change = DiffCommandText(base, rebuilt, line);
    const int keepsBase = AppendForceFeed(change, session, base, line, false);
    std::string merged;
    if (keepsBase == 1) {
        merged = MergeBaseText(session, base, rebuilt, line);
        // A job command of the base that the settled base no longer holds (a value the model
        // settles to no line of the command, a FORCEFEED the finishing does not call for) is named
        // in the change with an empty value, so that no caller takes its header as kept whole.
        const PjlLineIndex kept(merged);
        for (const PjlSetLine& current : base.Lines()) {
            if (!kept.Find(current.name).empty() || !FindExcCommand(session, current.name, kAccessJobCommand)) continue;
            std::string dropped;
            AppendPjlSetLine(dropped, current.name, {});
            if (change.find(dropped) == std::string::npos) change += dropped;
        }
    }
    int result = 0;
    if (!change.empty()) {
        char* copy = CopyText(change);
        if (!copy) return -1;
        FreeMemory(session->changeText);
        session->changeText = copy;
        session->changeLength = static_cast<uint32_t>(change.size() + 1);
        result = 1;
    }
    if (keepsBase == 1) {
        if (char* copy = CopyText(merged)) {
            FreeMemory(session->baseText);
            session->baseText = copy;
            session->baseLength = static_cast<uint32_t>(merged.size() + 1);
        }
    }
    return result;
}

}  // namespace tavl::exc
