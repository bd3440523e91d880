// The tray part of the full configuration query.
#pragma once

#include "common/bidi/bidi_fetch.h"

namespace tavl {

struct PrinterContext;

// Reads the trays (and, when a feature module asks for them, each tray's paper, media and
// attributes) into the tray settings, the default trays, the chapter-separator sets and the
// function flags. False only when a reply could not be taken (malformed, or no memory).
bool RunTrayQuery(PrinterContext* context, const BidiChannel& channel);

}  // namespace tavl
