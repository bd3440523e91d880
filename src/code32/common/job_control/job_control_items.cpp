// The JobControlItemTable and the interface versions asked for.
#include "common/job_control/job_control_items.h"

#include "common/job_control/job_control.h"

namespace tavl {
namespace {

// Text buffers are the setting's capacity in characters (terminator included) times 2 bytes.
constexpr uint16_t Chars(uint16_t count) { return static_cast<uint16_t>(count * 2); }

// For text rows, bufferBytes is both the work buffer's size and the byte count PutJobControlItem
// sends, so changing it changes what the store receives. Chars(9) gives 18 bytes: 8 characters and
// the terminator. The driver-version row's 32 bytes are 16 characters, the same room notification
// 57 offers a module, so the two must change together.
constexpr JobControlItem kJobControlItems[] = {
    // type                              mask bit                      setting  buffer     secret
    {kJobItemUserCode,                   kJobUserCode,                 203,     Chars(9),   false},  // tdmUserCode
    {kJobItemOwnerName,                  kJobOwnerName,                204,     Chars(17),  false},  // tdmOwnerName
    {kJobItemPassword,                   kJobPassword,                 207,     Chars(9),   true},   // tdmJOBPassword
    {kJobItemUserId,                     kJobUserId,                   202,     Chars(9),   false},  // tdmUserID
    {kJobItemDocumentName,               kJobDocumentName,             206,     Chars(17),  false},  // tdmDocumentName
    {kJobItemFaxNumber,                  kJobFaxNumber,                231,     Chars(65),  false},  // tdmTelNo
    {kJobItemFaxLine,                    kJobFaxLine,                  232,     32,         false},  // tdmTelLine, decimal text
    {kJobItemStoredPassword,             kJobStoredPassword,           208,     Chars(9),   true},   // tdmStoredPassword
    {kJobItemDriverType,                 kJobDriverType,               0,       32,         false},  // "TAVR"
    {kJobItemDriverVersion,              kJobDriverVersion,            1084,    32,         false},  // wdmDriverVersion
    {kJobItemDisplayLanguage,            kJobDisplayLanguage,          169,     4,          false},  // LANGID of tdmLanguageID
    {kJobItemAuthenticationUserName,     kJobAuthenticationUserName,   1027,    Chars(129), false},  // wdmAuthenticationUserName
    {kJobItemAuthenticationPassword,     kJobAuthenticationPassword,   1028,    Chars(193), true},   // wdmAuthenticationPassword
    {kJobItemAuthenticationNetworkKey,   kJobAuthenticationNetworkKey, 1029,    Chars(33),  true},   // wdmAuthenticationNetworkKey
};
// ForEachMaskedItem sees just a pointer and walks kJobControlItemCount rows; with fewer rows here
// it would read past the table, with more it would skip the last ones.
static_assert(sizeof kJobControlItems / sizeof kJobControlItems[0] == kJobControlItemCount);

// Newest first, because ObtainInterface stops at the first version the library accepts; the
// closing 0 ends its loop.
constexpr uint16_t kJobControlVersions[] = {0x104, 0x103, 0x102, 0x101, 0};

}  // namespace

const JobControlItem* GetJobControlItemTable() { return kJobControlItems; }

// Searches by type, since types are not row indexes: type 256 sits at index 8, ahead of type 9 at
// index 11. The pointer refers to the static table, so callers must not free it.
const JobControlItem* FindJobControlItem(uint32_t type) {
    for (const JobControlItem& item : kJobControlItems) {
        if (item.type == type) return &item;
    }
    return nullptr;
}

const uint16_t* GetJobControlVersionList() { return kJobControlVersions; }

}  // namespace tavl
