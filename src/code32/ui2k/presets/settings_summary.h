// The maintenance dialog's settings summary: one line per summary row whose conditions hold, each a
// label and the text of a setting's value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "common/model_tables/page_control_kind_data.h"
#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;
struct PageRecord;
struct ControlRecord;

// The most characters a summary holds, and the room below which it ends with kSummaryEllipsis.
constexpr size_t kSummaryChars = 10240;
constexpr size_t kSummaryTailRoom = 256;

// The summary of the rows whose conditions hold, lines separated by "\r\n", into text (at most
// kSummaryChars characters with the terminator).
void BuildSettingsSummary(PrinterContext* context, std::span<const SummaryRow> rows, WCHAR* text);
// Rebuilds the summary control's text (set only when it changed): from its summary rows, else the
// text of its setting; a multi-line control shows each "\n" as a line break.
void UpdateSettingsSummary(PrinterContext* context, PageRecord* page, ControlRecord* control);

}  // namespace tavl
