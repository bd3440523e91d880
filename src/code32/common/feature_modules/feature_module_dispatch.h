// Loading a context's feature modules and handing actions, page messages and notifications to them.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;
struct PageRecord;
struct ControlRecord;

// Gives the context its own copy of the library's rows, each with its zero-filled private data,
// after clearing the module buffer and forgetting the kept preset items. When memory is short the
// context has no modules, and every dispatch to it does nothing.
void LoadFeatureModules(PrinterContext* context);
// Frees the module buffer, the kept preset items and the copy with its private data.
void UnloadFeatureModules(PrinterContext* context);

// OnAction of each module in order until one answers non-zero. Nothing without a copy.
void RunFeatureModuleAction(PrinterContext* context, uint16_t code);
// The document-start check of the user interface first (it acts only for a null context); then,
// for a context with a copy, OnPageMessage of each module in order until one answers non-zero.
// Returns that answer, or 0.
LRESULT SendFeatureModuleMessage(PrinterContext* context, PageRecord* page, ControlRecord* control,
                                 UINT message, WPARAM wParam, LPARAM lParam);
// OnNotification of each module in order until one answers non-zero; codes 1 and 2 are never
// delivered. parameter is a record whose answer a module may set. Nothing without a copy.
void NotifyFeatureModules(PrinterContext* context, uint32_t code, void* parameter);

}  // namespace tavl
