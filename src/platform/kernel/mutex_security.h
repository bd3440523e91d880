// The security of named mutexes: the default list a new mutex gets from its creator, the check of
// an open against it, and the record of both in the mutex's lock file, with the mark of a mutex the
// machine's spooler made and keeps.
#pragma once

#include <optional>

#include "platform/machine/machine_control.h"
#include "security/security_stored.h"

namespace tavl::platform {

// Where a mutex's lock file keeps its record (after the owner record).
inline constexpr off_t kMutexSecurityOffset = 64;

// What a mutex's lock file records of it: its security, and whether the machine's spooler made it
// (and so keeps it for as long as the machine runs, as Windows' spooler holds its objects from the
// machine's start).
struct MutexRecord {
    ObjectSecurity security;
    bool keptBySpooler = false;
};

// The default security a mutex gets from its creator's token (CreateMutexW without a descriptor):
// owned as the creator's objects are (CreatorSid), its DACL giving all access to that owner and to
// the local system. The local system's mutexes are so open to the system and the administrators
// only; a standard user's to her and the system.
ObjectSecurity DefaultMutexSecurity(const machine::User& creator);

// What an open of a mutex is given: the rights of its handle, or the error that refuses it.
struct MutexGrant {
    DWORD error = 0;
    ACCESS_MASK rights = 0;
};

// The rights an open asking for desired is granted, as Windows checks an open against the object's
// DACL: generic rights mapped as for mutexes; MAXIMUM_ALLOWED stands for every right the DACL gives
// the user; an open granted no right at all, or not every right it asks, gets ERROR_ACCESS_DENIED.
// ACCESS_SYSTEM_SECURITY needs the security privilege enabled, which no token here has:
// ERROR_PRIVILEGE_NOT_HELD. A mutex without a recorded security gives every mutex right.
MutexGrant GrantMutexAccess(const std::optional<MutexRecord>& record, const machine::User& user, ACCESS_MASK desired);

// Writes the record into the lock file; false on failure.
bool WriteMutexRecord(int fd, const MutexRecord& record);
// The record the lock file holds; nothing when it holds none. A record that does not read whole is
// owned by the administrators with an empty DACL, so that nobody is let in by a damaged file.
std::optional<MutexRecord> ReadMutexRecord(int fd);

}  // namespace tavl::platform
