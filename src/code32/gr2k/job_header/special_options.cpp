// The special-kind table and its writers.
#include "gr2k/job_header/special_options.h"

#include <cstdio>
#include <string>

#include "common/context/printer_context.h"
#include "common/resources/resource_dlls.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_item.h"
#include "common/system/printer_data.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "gr2k/job_header/decimal_text.h"
#include "gr2k/job_header/device_text.h"
#include "gr2k/job_header/localized_strings.h"
#include "gr2k/job_header/pjl_field_text.h"
#include "gr2k/job_header/pjl_lines.h"
#include "platform/base/kernel32.h"

namespace tavl::gr {
namespace {

constexpr size_t kPathBytes = 260;
constexpr size_t kNameBytes = 2 * 261;
constexpr size_t kLocalizedTextChars = 261;  // LoadDriverString keeps at most 260 characters
constexpr size_t kDateTextBytes = 10;         // "yyyy/mm/dd"

// Kind 1: a DATE line of its own, then the quoted time with the command's prefix and suffix.
void WriteDateAndTime(const OptionCommand& command, TextSink& sink) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char date[32];
    std::snprintf(date, sizeof date, "%04d/%02d/%02d", now.wYear, now.wMonth, now.wDay);
    WriteQuotedPjlSetLine("DATE", date, kDateTextBytes, sink);
    char time[32];
    std::snprintf(time, sizeof time, "\"%02d:%02d:%02d\"", now.wHour, now.wMinute, now.wSecond);
    WriteAffixedText(command, time, sink);
}

// value x multiplier x resolution / (divisor x 1200) in unsigned 32-bit arithmetic, negated when
// asked; nothing for a divisor of 0 (a damaged record).
void WriteMarginDots(const OptionCommand& command, bool negate, TextSink& sink) {
    if (NumericDivisor(command) == 0) return;
    const uint32_t divisor = NumericDivisor(command) * 1200u;
    const auto resolution = static_cast<uint32_t>(GetItemValue(command.context, kSettingDstResolutionW));
    uint32_t dots = static_cast<uint32_t>(command.optionValue) * NumericMultiplier(command) * resolution / divisor;
    if (negate) dots = 0u - dots;
    WriteAffixedText(command, DecimalText(dots), sink);
}

void WriteMargin(const OptionCommand& command, TextSink& sink) { WriteMarginDots(command, false, sink); }

bool ShiftDirectionIs(const OptionCommand& command, LONG_PTR first, LONG_PTR second) {
    const LONG_PTR direction = GetItemValue(command.context, kSettingShiftDir);
    return direction == first || direction == second;
}
void WriteShiftMarginX(const OptionCommand& command, TextSink& sink) {
    WriteMarginDots(command, ShiftDirectionIs(command, 2, 4), sink);
}
void WriteShiftMarginY(const OptionCommand& command, TextSink& sink) {
    WriteMarginDots(command, ShiftDirectionIs(command, 3, 4), sink);
}

// Kind 3: a TAVLDRIVERNAME line of its own, then the quoted printer name with prefix and suffix.
void WriteDriverAndPrinterNames(const OptionCommand& command, TextSink& sink) {
    WriteQuotedPjlSetLine("TAVLDRIVERNAME", PrinterText(GetDriverName(command.context), kNameBytes), kNameBytes, sink);
    const std::string printer = PjlFieldText(PrinterText(GetPrinterName(command.context), kNameBytes), kNameBytes);
    WriteAffixedText(command, "\"" + printer + "\"", sink);
}

void WriteSettingsIniPath(const OptionCommand& command, TextSink& sink) {
    WriteAffixedField(command, PrinterText(GetSettingsIniPath(command.context), kPathBytes), kPathBytes, sink);
}

std::string LogFileName(const OptionCommand& command) {
    WCHAR name[kPathBytes] = {};
    ReadPrinterDataText(command.context->printer, u"LogFileName", name, kPathBytes);
    return PrinterText(name, kPathBytes);
}

void WriteLogFileName(const OptionCommand& command, TextSink& sink) {
    WriteAffixedField(command, LogFileName(command), kPathBytes, sink);
}

// Kind 7: the log file's name with its last three characters replaced by "DLL".
void WriteDriverFileName(const OptionCommand& command, TextSink& sink) {
    std::string name = LogFileName(command);
    if (name.size() > 3) name.replace(name.size() - 3, 3, "DLL");
    WriteAffixedField(command, name, kPathBytes, sink);
}

// Kind 8: the setting's text without '-', '(' and ')'.
void WriteTextWithoutPunctuation(const OptionCommand& command, TextSink& sink) {
    std::string text;
    for (char character : SettingPrinterText(command)) {
        if (character != '-' && character != '(' && character != ')') text += character;
    }
    WriteAffixedField(command, text, SettingTextBytes(command), sink);
}

void WriteDriverFolder(const OptionCommand& command, TextSink& sink) {
    WriteAffixedField(command, PrinterText(GetDriverDirectory(command.context), kPathBytes), kPathBytes, sink);
}

// Kind 13: the option's command text, or for the options of the LocalizedStringTable its row's
// text reloaded from the language resource DLL.
void WritePageFormText(const OptionCommand& command, TextSink& sink) {
    LocalizedStringRow* row = FindLocalizedString(static_cast<uint16_t>(command.optionValue));
    if (!row) {
        WriteAffixedText(command, OptionCommandText(command, command.optionValue), sink);
        return;
    }
    LoadDriverString(command.context, row->stringId, row->text, kLocalizedTextChars, ExpandValue::No);
    WriteAffixedField(command, PrinterText(row->text, 2 * kLocalizedTextChars), 2 * kLocalizedTextChars, sink);
}

// Kind 101: handled, nothing written.
void AcceptWithoutOutput(const OptionCommand&, TextSink&) {}

constexpr SpecialOptionWriter kSpecialOptionWriters[] = {
    {1, WriteDateAndTime},
    {2, WriteMargin},
    {3, WriteDriverAndPrinterNames},
    {5, WriteSettingsIniPath},
    {6, WriteLogFileName},
    {7, WriteDriverFileName},
    {8, WriteTextWithoutPunctuation},
    {9, WriteShiftMarginX},
    {10, WriteShiftMarginY},
    {11, WriteChapterSettings},
    {12, WriteDriverFolder},
    {13, WritePageFormText},
    {101, AcceptWithoutOutput},
};

}  // namespace

bool WriteSpecialOption(const OptionCommand& command, TextSink& sink) {
    const uint16_t kind = command.item ? command.item->specialCode : 0;
    for (const SpecialOptionWriter& writer : kSpecialOptionWriters) {
        if (writer.kind != kind) continue;
        writer.write(command, sink);
        return true;
    }
    return false;
}

}  // namespace tavl::gr
