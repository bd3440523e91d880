// Whether a default preset or quality file applies: its [disable] section per driver and its
// [condition] section of symbolic condition names.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Characters of a condition name's buffer (the name is cut to fit).
constexpr size_t kConditionNameChars = 260;

// One operand of a condition line: blanks and tabs skipped, '!' right before the name negates it,
// the name up to a blank, tab, '|', '&' or the end, then blanks and a '|' or '&' connector ('&'
// sets isAnd). Returns the characters consumed; an empty name ends the line.
size_t ParseConditionToken(const char* text, char* name, size_t nameCapacity, bool* negate, bool* isAnd);

// The answer for a condition name: its condition now, or nothing for an unknown name.
using ConditionNameTest = std::function<std::optional<bool>(std::string_view name)>;
// The value of a condition line started with the running result (left to right, '|' skipping an
// operand after a TRUE result, an unknown name FALSE with or without '!', a FALSE '&' operand
// ending the line).
bool EvaluateConditionLine(const char* line, bool running, const ConditionNameTest& test);
// The line text of group g and line n ('0'-'9'); empty when absent.
using ConditionLineReader = std::function<std::string(char group, char line)>;
// Groups joined by AND, consecutive lines of a group by OR; a group without line 0 is ignored.
bool EvaluateConditionGroups(const ConditionLineReader& read, const ConditionNameTest& test);

// The file's conditions over the context, judged by the disabling conditions of the options of the
// model's "TPD_ConditionOption" item; TRUE when the model has no such item.
BOOL EvaluateConditionOptions(const WCHAR* file, PrinterContext* context);
// The integer under the driver's name in the file's [disable] section is 0 (absent counts as 0).
BOOL IsSettingsFileEnabled(const WCHAR* file, PrinterContext* context);

}  // namespace tavl
