// Expansion of the model's command templates (job header, page header, page trailer) into text.
#pragma once

#include "common/model_image/model_image.h"
#include "gr2k/job_header/text_sink.h"
#include "platform/base/win_types.h"

namespace tavl {
struct PrinterContext;
}

namespace tavl::gr {

// Results of the expansion and of a node.
constexpr int kTemplateFailed = -1;

// Nested templates deeper than this fail the expansion (the compiler writes at most 32 levels).
constexpr int kMaxTemplateDepth = 32;

// Expands a command template of the model image. The size pass (fill FALSE, no buffer) stores the
// byte count in *size and returns 1 when it is positive, else 0. The fill pass takes the size
// pass's count in *size, writes at most that many bytes and a terminating zero behind them into
// buffer (which holds *size + 1 bytes), and stores the count; it fails when the text came out
// longer. A negative result is a failure: a missing setting or option-command record, a node of
// an unknown kind, a node list that walks in a cycle, or templates nested too deeply.
int ExpandCommandTemplate(PrinterContext* context, ImageRecord templateRecord, BOOL fill, char* buffer,
                          DWORD* size);

// Writes the PJL command of one option-command node (kind 1): 0, or -1 when the node's setting or
// its option-command record is missing.
int FormatOptionCommand(PrinterContext* context, ImageRecord node, TextSink& sink);

}  // namespace tavl::gr
