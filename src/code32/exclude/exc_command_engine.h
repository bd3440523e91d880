// The job-command engine over an Exc handle: PJL lines applied to the value slots and the context,
// the settled values written back as PJL text, and the change against the caller's text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "exclude/exc_command_table.h"
#include "exclude/exc_handle.h"
#include "exclude/pjl_set_lines.h"

namespace tavl {
struct PrinterContext;
}

namespace tavl::exc {

// The row of a name whose access fits the mask (the walk stops at the first row of that name);
// printer-option rows also need their availability condition. Null when none.
const ExcCommand* FindExcCommand(ExcSession* session, std::string_view name, uint32_t mask);
// The first row of the setting, when its access fits the mask.
const ExcCommand* FindExcCommandById(uint32_t setting, uint32_t mask);

bool IsSlotPresent(const ExcSession* session, uint32_t setting);
uint32_t SlotValue(const ExcSession* session, uint32_t setting);
// Marks the slot present with the value, without writing the context.
void StoreSlot(ExcSession* session, uint32_t setting, uint32_t value);
// The slot and (settings up to 638) the context's setting; with notify, only a new value is
// written, and then the setting's actions run and every present slot is read back.
void WriteSlot(ExcSession* session, uint32_t setting, uint32_t value, bool notify);
// Every present slot read back from the context; the booklet kind derived from the binding.
void RefreshSlots(ExcSession* session);
// A binding value moved to the binding range of the booklet kind in slot 640.
uint32_t AdjustBindingForBooklet(const ExcSession* session, uint32_t value);

// The option of a value name: the first of that name whose condition holds, else the first of that
// name; null when the row has no such name.
const ExcCommandOption* FindOptionByText(PrinterContext* context, const ExcCommand& command, std::string_view text);
// The option that names a value: the first whose value equals it or that is a fallback, and whose
// side effects agree with the present slots (not compared without a session). Null when none.
const ExcCommandOption* ChooseOption(const ExcSession* session, const ExcCommand& command, uint32_t value);
// Whether the condition holds (an empty one holds).
bool ConditionHolds(PrinterContext* context, CapabilityConditionList condition);
// Whether the printer takes the option's value (ModelListTakes); fallbacks and booklet rows always.
bool IsTakenByModel(PrinterContext* context, const ExcCommand& command, const ExcCommandOption& option);

// One line: the row's prerequisites, the option's side effects and the value written; with notify
// (an update), each setting written runs its actions.
void ApplyCommandLine(ExcSession* session, const ExcCommand& command, std::string_view value, bool notify);
// The context settled by the model's rules and the slots read back; an option value the rules
// moved has its own implied settings written, and is settled again, so the settled slots name a
// line of every command whatever the order of the lines that set them.
void SettleSlots(ExcSession* session);
// An update may name a command only when its slot (or FORCEFEED) and its prerequisites are present.
bool IsCommandApplicable(const ExcSession* session, const ExcCommand& command);

// The settled job commands as PJL text (no NUL).
std::string BuildCommandText(ExcSession* session);
// The lines of rebuilt whose values differ from any line of the base of that name (or from the
// line's value, for its own name).
std::string DiffCommandText(const PjlLineIndex& base, const PjlLineIndex& rebuilt, const PjlSetLine* line);
// Whether rebuilt holds a line of every job command the base names, and of the line's: a value the
// model settles to no line of its command drops the command from the base.
bool KeepsEveryCommand(ExcSession* session, const PjlLineIndex& base, const PjlLineIndex& rebuilt,
                       const PjlSetLine* line);
// Whether a FORCEFEED line is written at all: staple or punch is among the slots.
bool CallsForForceFeed(const ExcSession* session);
// The base's lines with the rebuilt values; job commands not rebuilt keep the line's or their own
// value when a line is given; every other line is dropped.
std::string MergeBaseText(ExcSession* session, const PjlLineIndex& base, const PjlLineIndex& rebuilt,
                          const PjlSetLine* line);
// Settles the context, rebuilds the text and stores the change: 1 a change text, 0 none, -1 when it
// cannot be stored. The base is rewritten unless a FORCEFEED line was refused.
int BuildCommandChange(ExcSession* session, const PjlSetLine* line);

// Copies text with its NUL into a fresh allocation; null when it fails.
char* CopyText(std::string_view text);

}  // namespace tavl::exc
