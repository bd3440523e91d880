// Dialog units: a template's coordinates are in units of its own font, a quarter of the font's
// average character width across and an eighth of its height down (the dialog base units).
#pragma once

#include "dialogs/dialog_template.h"
#include "platform/base/win_types.h"

namespace tavl::platform {

// The base units of a template's font (of the system font for a template without DS_SETFONT):
// cx the average width of the 52 Latin letters rounded, cy the font's line height, in pixels.
SIZE TemplateBaseUnits(const DialogTemplate& dialogTemplate);
// A rectangle of dialog units in pixels: x * cx / 4 and y * cy / 8, rounded.
RECT DialogUnitsToPixels(const SIZE& baseUnits, short x, short y, short cx, short cy);

}  // namespace tavl::platform
