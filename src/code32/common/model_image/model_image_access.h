// Reading fields of the context's compiled model image.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// The image header's resource DLL name (UIResDLLName); null without an image or name.
const WCHAR* GetImageResourceDllName(const PrinterContext* context);

}  // namespace tavl
