// Printing a compiled model image for tavl-model-summary: items, rules, command templates, fonts.
#pragma once

#include "common/model_compiler/parse_records.h"
#include "common/model_image/model_image.h"

namespace tavl::summary {

void PrintItems(const ModelImageView& view);
void PrintRules(const ParseState& state, const ModelImageView& view);
void PrintTemplates(const ModelImageView& view);

}  // namespace tavl::summary
