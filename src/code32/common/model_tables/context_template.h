// The static printer-context template a new context is copied from, and the model's static record.
#pragma once

#include "common/model_tables/model_record.h"
#include "common/context/printer_context.h"

namespace tavl {

// The template every new context starts from: the static tables filled in, every handle null.
const PrinterContext& GetContextTemplate();

// The model's static record (file names, defaults, limits); never null.
const ModelRecord* GetTemplateModelRecord();

}  // namespace tavl
