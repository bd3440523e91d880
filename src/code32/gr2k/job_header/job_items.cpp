// The job-item tables.
#include "gr2k/job_header/job_items.h"

namespace tavl::gr {
namespace {

// Fixed tables of setting ids that decide which job texts outlive the settings reload and which
// items move to a new context at a device reset. The membership test searches both copy tables, so
// an id added to either one also counts as text already in the printer's encoding.
constexpr JobTextItem kKeptJobTextItems[] = {
    {202, 8},   // tdmUserID
    {203, 8},   // tdmUserCode
    {207, 8},   // tdmJOBPassword
    {208, 8},   // tdmStoredPassword
    {204, 16},  // tdmOwnerName
    {206, 16},  // tdmDocumentName
    {231, 64},  // tdmTelNo
};

constexpr uint16_t kCopiedJobItems[] = {203, 204, 207, 202, 206, 231, 232, 208};
// wdmAuthenticationUserName, wdmAuthenticationNetworkKey, wdmAuthenticationPassword
constexpr uint16_t kCopiedExtendedJobItems[] = {1027, 1029, 1028};

}  // namespace

// The tables have static storage, so the returned views stay valid for the whole run.
std::span<const JobTextItem> KeptJobTextItems() { return kKeptJobTextItems; }
std::span<const uint16_t> CopiedJobItems() { return kCopiedJobItems; }
std::span<const uint16_t> CopiedExtendedJobItems() { return kCopiedExtendedJobItems; }

bool KeepsPrinterText(uint16_t settingId) {
    for (uint16_t id : kCopiedJobItems) {
        if (id == settingId) return true;
    }
    for (uint16_t id : kCopiedExtendedJobItems) {
        if (id == settingId) return true;
    }
    return false;
}

}  // namespace tavl::gr
