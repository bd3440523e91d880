// The renderer's job-item table.
#include "gr2k/job_code/job_code_items.h"

namespace tavl::gr {
namespace {

constexpr JobCodeItem kJobCodeItems[] = {
    // type  buffer  setting
    {1,      18,     203},   // tdmUserCode
    {2,      34,     204},   // tdmOwnerName
    {3,      18,     207},   // tdmJOBPassword
    {4,      18,     202},   // tdmUserID
    {5,      34,     206},   // tdmDocumentName
    {6,      130,    231},   // tdmTelNo
    {7,      18,     232},   // tdmTelLine, stored as a number
    {8,      18,     208},   // tdmStoredPassword
    {9,      66,     1027},  // wdmAuthenticationUserName
    {10,     386,    1028},  // wdmAuthenticationPassword
    {11,     66,     1029},  // wdmAuthenticationNetworkKey
};

}  // namespace

const JobCodeItem* FindJobCodeItem(uint32_t type) {
    for (const JobCodeItem& item : kJobCodeItems) {
        if (item.type == type) return &item;
    }
    return nullptr;
}

}  // namespace tavl::gr
