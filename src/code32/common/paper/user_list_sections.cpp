// Sections of the custom-size and stamp entries and their counts.
#include "common/paper/user_list_sections.h"

#include <algorithm>
#include <iterator>

#include "common/context/printer_context.h"
#include "common/ini/ini_access.h"
#include "common/settings_files/preset_keep.h"
#include "common/settings_files/settings_file_load_save.h"
#include "common/resources/languages.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

// Builds the section names of numbered entries and moves one entry between an INI file and the
// context. The settings-file calls find their section through the context's printer name, so
// LoadEntrySection and SaveEntrySection put the entry's section there with a guard object for one
// call. During that call the context does not carry its real printer name. Counts take another
// way: they are read and written directly in the language section. Without a language code the
// name ends after the number, as in "Stamp2".
WCHAR* MakeEntrySection(PrinterContext* context, const WCHAR* format, int index, WCHAR (&section)[kSectionChars]) {
    const WCHAR* code = GetItemLanguageCode(context);
    FormatWide(section, std::size(section), format, index, code ? code : u"");
    return section;
}

// Puts a section name in the place of the context's printer name for one settings-file call.
class SectionAsPrinterName {
public:
    SectionAsPrinterName(PrinterContext* context, const WCHAR* section) : context_(context) {
        if (!context_ || !context_->workArea) return;
        WCHAR* slot = context_->workArea->printerName;
        // The name must be saved before the slot is overwritten. What goes back later is
        // GetPrinterName's answer, not the slot's former content.
        WideCopyN(saved_, std::size(saved_), GetPrinterName(context_));
        WideCopyN(slot, kNameSlotChars, section);
    }
    // Runs after the settings-file call has produced its result, on every way out. Without a work
    // area nothing was swapped, so nothing is written back.
    ~SectionAsPrinterName() {
        if (context_ && context_->workArea) WideCopyN(context_->workArea->printerName, kNameSlotChars, saved_);
    }
    // A copy would write the name back a second time, at the end of its own life.
    SectionAsPrinterName(const SectionAsPrinterName&) = delete;
    SectionAsPrinterName& operator=(const SectionAsPrinterName&) = delete;

private:
    PrinterContext* context_;
    WCHAR saved_[kNameSlotChars] = {};
};

}  // namespace

WCHAR* MakeFreeSizeSection(PrinterContext* context, int index, WCHAR (&section)[kSectionChars]) {
    return MakeEntrySection(context, u"FreeSize%d%s", index, section);
}

WCHAR* MakeStampSection(PrinterContext* context, int index, WCHAR (&section)[kSectionChars]) {
    return MakeEntrySection(context, u"Stamp%d%s", index, section);
}

BOOL LoadEntrySection(PrinterContext* context, const WCHAR* path, const WCHAR* section, uint32_t mask) {
    if (!context || !path || !section) return FALSE;
    // The guard needs a name: an unnamed temporary would end with this statement and restore the
    // printer name before the load.
    const SectionAsPrinterName swap(context, section);
    return LoadSettingsFile(context->printer, path, mask, context);
}

BOOL SaveEntrySection(PrinterContext* context, const WCHAR* path, const WCHAR* section, uint32_t mask) {
    if (!context || !path || !section) return FALSE;
    const SectionAsPrinterName swap(context, section);
    return SaveSettingsFile(context->printer, path, mask, context);
}

int ReadEntryCount(PrinterContext* context, const WCHAR* path, const WCHAR* key) {
    // Without a path the list counts as empty, so loops over the entries do nothing.
    if (!path || !path[0]) return 0;
    return std::clamp(ReadIniInt(GetItemLanguageCode(context), key, 0, path), 0, kMostListEntries);
}

void WriteEntryCount(PrinterContext* context, const WCHAR* key, int count) {
    // Room for any 32-bit int: "-2147483648" takes 11 characters and the terminator.
    WCHAR text[16];
    FormatWide(text, std::size(text), u"%d", count);
    WriteIniString(GetItemLanguageCode(context), key, text, GetSettingsIniPath(context));
}

}  // namespace tavl
