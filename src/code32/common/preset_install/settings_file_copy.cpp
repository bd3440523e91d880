// Filling a settings file from another through the context's settings.
#include "common/preset_install/settings_file_copy.h"

#include "common/context/printer_context.h"
#include "common/ini/ini_access.h"
#include "common/preset_install/ini_section_copy.h"
#include "common/settings_files/devmode_stack.h"
#include "common/settings_files/settings_file_load_save.h"
#include "common/settings_files/settings_file_mask.h"
#include "common/settings_files/user_list_files.h"
#include "common/system/printer_identity.h"
#include "platform/base/win32.h"

namespace tavl {
namespace {

// Fills one settings file from another by using the context as the carrier. Two sections are
// copied directly as INI text, while the settings go through a load into the context and a save
// out of it. That load overwrites the context's settings, so it stands between PushDevMode and
// PopDevMode, and a return added between the two would leave the stack unbalanced.
constexpr size_t kReadonlyChars = 260;
constexpr const WCHAR* kCopiedSections[] = {u"condition", u"disable"};

}  // namespace

BOOL CopySettingsFile(const WCHAR* target, const WCHAR* source, uint32_t mask, PrinterContext* context) {
    if (!target || !source || !context) return FALSE;
    for (const WCHAR* name : kCopiedSections) {
        // Clears the section first, so keys the source lacks do not survive in the target.
        WriteIniString(name, nullptr, nullptr, target);
        CopyIniSection(source, name, target, name);
    }
    PushDevMode(context);
    const uint32_t part = mask | kPartLanguageBound;
    LoadSettingsFile(context->printer, source, part, context);
    SaveSettingsFile(context->printer, target, part, context);
    WCHAR readonly[kReadonlyChars] = {};
    ReadIniString(GetLanguageSection(context), u"Readonly", u"", readonly, kReadonlyChars, source);
    // An empty or absent source value leaves the target's own "Readonly" as it is.
    if (readonly[0]) WriteIniString(GetPrinterSection(context), u"Readonly", readonly, target);
    PopDevMode(context, true);
    return TRUE;
}

}  // namespace tavl
