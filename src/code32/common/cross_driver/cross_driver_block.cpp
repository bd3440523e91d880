// Writing the cross-driver block of a new device mode.
#include "common/cross_driver/cross_driver_block.h"

#include <cstring>

#include "common/base/text_convert.h"
#include "common/context/printer_context.h"
#include "common/library_variant/library_variant.h"
#include "common/devmode/devmode_steps.h"
#include "common/model_tables/build_switches.h"
#include "common/model_tables/model_record.h"

namespace tavl {
namespace {

// Fills the cross-driver block of the context's device mode with model texts, the mark and
// version, and an empty request and report. Without a device mode nothing is written; without a
// model record the three texts become empty. The tag and the job stacker bytes are not touched
// here.
void CopyModelText(char (&field)[16], const WCHAR* text) {
    std::memset(field, 0, sizeof field);
    if (text) CopyWideToAnsi(field, text, sizeof field);
}

}  // namespace

CrossDriverBlock* GetCrossDriverBlock(DriverDevMode* devmode) {
    return devmode ? reinterpret_cast<CrossDriverBlock*>(GetPrivatePart(devmode)) : nullptr;
}

void InitCrossDriverBlock(PrinterContext* context) {
    CrossDriverBlock* block = GetCrossDriverBlock(GetContextDevMode(context));
    if (!block) return;
    const ModelRecord* model = context->modelRecord;
    CopyModelText(block->iniFileName, model ? model->settingsIniName : nullptr);
    CopyModelText(block->cdcVersion, model ? model->firstVersionText : nullptr);
    CopyModelText(block->tpjlVersion, model ? model->secondVersionText : nullptr);
    std::memset(block->commonMark, 0, sizeof block->commonMark);
    block->commonVersion = 0;
    // The libraries without a user interface never answer a request, so they announce no block.
    if (IsCommonBlockEnabled() && !GetLibraryVariant().leavesCrossDriverTagEmpty) {
        // sizeof counts the closing null, so these 8 bytes fill commonMark exactly.
        std::memcpy(block->commonMark, kCommonMark, sizeof kCommonMark);
        block->commonVersion = kCommonBlockVersion;
    }
    // A zero in request byte 1 differs from kRequestPresent, so a new device mode carries no
    // request until an application writes one.
    std::memset(block->request, 0, sizeof block->request);
    std::memset(block->report, 0, sizeof block->report);
}

}  // namespace tavl
