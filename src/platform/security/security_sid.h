// SIDs in their binary layout (revision 1): reading, comparing and the well-known SIDs the layer
// recognises.
#pragma once

#include <string>
#include <vector>

#include "platform/base/win_types.h"

namespace tavl::platform {

using SidBytes = std::vector<BYTE>;

constexpr BYTE kSidRevision = 1;
constexpr BYTE kSidMaxSubAuthorities = 15;

// A SID is: revision (1), sub-authority count, 6-byte big-endian authority, then the 32-bit
// sub-authorities. Valid means revision 1 and at most 15 sub-authorities.
bool SidValid(const void* sid);
// 8 + 4 bytes per sub-authority; the SID must be valid.
size_t SidLength(const void* sid);
// Both valid and byte for byte the same.
bool SidEquals(const void* a, const void* b);
bool SidEquals(const void* a, const SidBytes& b);

SidBytes MakeSid(const BYTE (&authority)[6], const std::vector<DWORD>& subAuthorities);
// S-1-1-0
const SidBytes& EveryoneSid();
// S-1-5-32-544
const SidBytes& AdministratorsSid();
// S-1-5-18: the local system account (the spooler and services); no emulated user is it.
const SidBytes& SystemSid();
// S-1-3-0: stands, in an inheritable entry, for whoever owns the entry that inherits it.
const SidBytes& CreatorOwnerSid();
// The machine account of an emulated user: S-1-5-21-a-b-c-1000, with a, b and c taken from a hash
// of the user name (compared without regard to case), so that each user has a stable SID.
SidBytes UserSid(const std::u16string& userName);

// The SID in its text form, "S-1-5-21-..."; the SID must be valid.
std::string SidText(const void* sid);

}  // namespace tavl::platform
