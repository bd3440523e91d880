// The renderer's device-mode merge.
#include "gr2k/variants/renderer_devmode_merge.h"

#include "common/devmode/devmode_merge.h"

namespace tavl::gr {

// Fixes the build to Renderer and passes the shared merge's result back unchanged.
int RendererMergeInputDevMode(PrinterContext* context, const DriverDevMode* input, uint32_t flags) {
    return MergeInputDevMode(context, input, flags, MergeBuild::Renderer);
}

}  // namespace tavl::gr
