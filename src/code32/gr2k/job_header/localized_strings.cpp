// The process's LocalizedStringTable.
#include "gr2k/job_header/localized_strings.h"

namespace tavl::gr {
namespace {

LocalizedStringRow gLocalizedStrings[] = {
    {731, 27392, {}},
    {733, 27393, {}},
    {735, 27394, {}},
    {0, 0, {}},
};

constexpr size_t kTextChars = sizeof LocalizedStringRow::text / sizeof(WCHAR);

}  // namespace

LocalizedStringRow* LocalizedStringTable() { return gLocalizedStrings; }

void CopyLocalizedStrings(LocalizedStringRow* rendererTable, const LocalizedStringRow* receivedTable) {
    if (!rendererTable || !receivedTable) return;
    for (size_t row = 0; rendererTable[row].optionValue != 0; ++row) {
        for (size_t i = 0; i < kTextChars; ++i) rendererTable[row].text[i] = receivedTable[row].text[i];
        rendererTable[row].text[kTextChars - 1] = 0;
    }
}

LocalizedStringRow* FindLocalizedString(uint16_t optionValue) {
    for (LocalizedStringRow* row = gLocalizedStrings; row->optionValue != 0; ++row) {
        if (row->optionValue == optionValue) return row;
    }
    return nullptr;
}

}  // namespace tavl::gr
