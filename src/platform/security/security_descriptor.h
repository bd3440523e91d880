// The absolute security descriptor's private layout and its reader.
#pragma once

#include "platform/security/advapi32.h"

namespace tavl::platform {

constexpr WORD kOwnerDefaulted = 0x0001;
constexpr WORD kGroupDefaulted = 0x0002;
constexpr WORD kDaclPresent = 0x0004;
constexpr WORD kDaclDefaulted = 0x0008;
constexpr WORD kSelfRelative = 0x8000;

// The absolute form: revision, control flags and pointers to the caller's owner, group and DACL.
// Read and written with memcpy, so the caller's block needs no particular alignment.
struct AbsoluteDescriptor {
    BYTE revision;
    BYTE reserved;
    WORD control;
    DWORD padding;
    PSID owner;
    PSID group;
    PACL sacl;
    PACL dacl;
};
static_assert(sizeof(AbsoluteDescriptor) <= SECURITY_DESCRIPTOR_MIN_LENGTH);

// Reads an initialised absolute descriptor; ERROR_SUCCESS, or the error a call reports (an unknown
// revision, a self-relative or null descriptor).
DWORD ReadDescriptor(const void* descriptor, AbsoluteDescriptor& out);
// Owner and group are null or valid SIDs; a present, non-null DACL is a well-formed ACL.
bool DescriptorValid(const AbsoluteDescriptor& descriptor);

}  // namespace tavl::platform
