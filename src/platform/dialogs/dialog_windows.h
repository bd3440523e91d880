// Dialog windows made from parsed templates and the headless modal loop, shared by the dialog calls
// and the property sheets.
#pragma once

#include <functional>
#include <optional>

#include "dialogs/dialog_template.h"
#include "platform/windows/user32.h"

namespace tavl::platform {

// The module's RT_DIALOG template, parsed; nullopt with the FindResourceW error or ERROR_INVALID_DATA.
std::optional<DialogTemplate> LoadDialogTemplate(HINSTANCE instance, LPCWSTR templateName);

// Makes the dialog window (hidden) and its controls from the template and sends WM_INITDIALOG with
// param; null with the last error.
HWND MakeDialogFromTemplate(const DialogTemplate& dialogTemplate, HINSTANCE instance, HWND owner,
                            DLGPROC dialogProc, LPARAM param);

// Disables the owner's top-level window (may be null), shows the dialog, runs the headless modal
// loop until the dialog is ended, calls beforeDestroy (when given), then destroys the dialog and
// enables the owner; the EndDialog result.
INT_PTR RunModalDialog(HWND dialog, HWND ownerRoot, const std::function<void()>& beforeDestroy = {});

}  // namespace tavl::platform
