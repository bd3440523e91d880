// Absolute security descriptors: initialise, set and get the owner, group and DACL, validate.
#include "security/security_descriptor.h"

#include <cstring>

#include "platform/base/kernel32.h"
#include "security/security_acl.h"
#include "security/security_sid.h"

namespace tavl::platform {
namespace {

void WriteDescriptor(void* descriptor, const AbsoluteDescriptor& value) {
    std::memcpy(descriptor, &value, sizeof(value));
}

WORD WithFlag(WORD control, WORD flag, bool on) {
    return static_cast<WORD>(on ? control | flag : control & ~flag);
}

// Reads the descriptor for a change; FALSE with the error set when it cannot be changed.
bool ReadForChange(const void* descriptor, AbsoluteDescriptor& out) {
    const DWORD error = ReadDescriptor(descriptor, out);
    if (error != ERROR_SUCCESS) SetLastError(error);
    return error == ERROR_SUCCESS;
}

// Sets one of the descriptor's SIDs (owner or group) and its "defaulted" control bit.
BOOL SetDescriptorSid(void* descriptor, PSID AbsoluteDescriptor::*part, WORD defaultedFlag, PSID sid,
                      BOOL defaulted) {
    AbsoluteDescriptor value{};
    if (!ReadForChange(descriptor, value)) return FALSE;
    value.*part = sid;
    value.control = WithFlag(value.control, defaultedFlag, defaulted != FALSE);
    WriteDescriptor(descriptor, value);
    return TRUE;
}

}  // namespace

DWORD ReadDescriptor(const void* descriptor, AbsoluteDescriptor& out) {
    if (!descriptor) return ERROR_INVALID_SECURITY_DESCR;
    std::memcpy(&out, descriptor, sizeof(out));
    if (out.revision != SECURITY_DESCRIPTOR_REVISION) return ERROR_UNKNOWN_REVISION;
    if (out.control & kSelfRelative) return ERROR_INVALID_SECURITY_DESCR;
    return ERROR_SUCCESS;
}

bool DescriptorValid(const AbsoluteDescriptor& descriptor) {
    if (descriptor.owner && !SidValid(descriptor.owner)) return false;
    if (descriptor.group && !SidValid(descriptor.group)) return false;
    if ((descriptor.control & kDaclPresent) && descriptor.dacl && !ReadAces(descriptor.dacl)) return false;
    return true;
}

}  // namespace tavl::platform

using namespace tavl::platform;

extern "C" {

// An empty absolute descriptor (no owner, group or DACL) in a block of at least
// SECURITY_DESCRIPTOR_MIN_LENGTH bytes; revision must be 1.
BOOL InitializeSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor, DWORD revision) {
    if (!descriptor) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (revision != SECURITY_DESCRIPTOR_REVISION) {
        SetLastError(ERROR_UNKNOWN_REVISION);
        return FALSE;
    }
    WriteDescriptor(descriptor, AbsoluteDescriptor{SECURITY_DESCRIPTOR_REVISION, 0, 0, 0, nullptr, nullptr,
                                                   nullptr, nullptr});
    return TRUE;
}

// present FALSE removes the DACL; present TRUE with a null DACL grants everyone everything.
BOOL SetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR descriptor, BOOL present, PACL dacl, BOOL defaulted) {
    AbsoluteDescriptor value{};
    if (!ReadForChange(descriptor, value)) return FALSE;
    value.control = WithFlag(value.control, kDaclPresent, present != FALSE);
    value.control = WithFlag(value.control, kDaclDefaulted, present && defaulted);
    value.dacl = present ? dacl : nullptr;
    WriteDescriptor(descriptor, value);
    return TRUE;
}

// *dacl and *defaulted are set only when a DACL is present.
BOOL GetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR descriptor, LPBOOL present, PACL* dacl, LPBOOL defaulted) {
    AbsoluteDescriptor value{};
    if (!present || !dacl || !defaulted) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!ReadForChange(descriptor, value)) return FALSE;
    *present = (value.control & kDaclPresent) ? TRUE : FALSE;
    if (*present) {
        *dacl = value.dacl;
        *defaulted = (value.control & kDaclDefaulted) ? TRUE : FALSE;
    }
    return TRUE;
}

BOOL SetSecurityDescriptorOwner(PSECURITY_DESCRIPTOR descriptor, PSID owner, BOOL defaulted) {
    return SetDescriptorSid(descriptor, &AbsoluteDescriptor::owner, kOwnerDefaulted, owner, defaulted);
}

BOOL GetSecurityDescriptorOwner(PSECURITY_DESCRIPTOR descriptor, PSID* owner, LPBOOL defaulted) {
    AbsoluteDescriptor value{};
    if (!owner || !defaulted) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!ReadForChange(descriptor, value)) return FALSE;
    *owner = value.owner;
    *defaulted = (value.control & kOwnerDefaulted) ? TRUE : FALSE;
    return TRUE;
}

BOOL SetSecurityDescriptorGroup(PSECURITY_DESCRIPTOR descriptor, PSID group, BOOL defaulted) {
    return SetDescriptorSid(descriptor, &AbsoluteDescriptor::group, kGroupDefaulted, group, defaulted);
}

// FALSE with ERROR_INVALID_SECURITY_DESCR when a part is malformed.
BOOL IsValidSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor) {
    AbsoluteDescriptor value{};
    if (ReadDescriptor(descriptor, value) != ERROR_SUCCESS || !DescriptorValid(value)) {
        SetLastError(ERROR_INVALID_SECURITY_DESCR);
        return FALSE;
    }
    return TRUE;
}

}  // extern "C"
