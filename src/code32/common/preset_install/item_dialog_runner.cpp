// The installed item-dialog runner.
#include "common/preset_install/item_dialog_runner.h"

#include <atomic>

namespace tavl {
namespace {

// Holds the one function pointer that RunItemDialog calls through, atomic so that it can be
// replaced while other threads call.
std::atomic<ItemDialogRunner> installedRunner{nullptr};

}  // namespace

void InstallItemDialogRunner(ItemDialogRunner runner) { installedRunner.store(runner); }

int RunItemDialog(PrinterContext* context, uint32_t kindMask, uint16_t pageId, HWND owner) {
    // Loaded once, so the pointer tested is the pointer called.
    const ItemDialogRunner runner = installedRunner.load();
    return runner ? runner(context, kindMask, pageId, owner) : 0;
}

}  // namespace tavl
