// Reading fields of the context's compiled model image.
#include "common/model_image/model_image_access.h"

#include "common/model_image/model_image.h"
#include "common/context/printer_context.h"

namespace tavl {

const WCHAR* GetImageResourceDllName(const PrinterContext* context) {
    if (!context || !context->modelImage) return nullptr;
    return ModelImageView(context->modelImage).UiResDllName();
}

}  // namespace tavl
