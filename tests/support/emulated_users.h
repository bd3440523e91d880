// Emulated users for tests of what one user may do with another's files: two standard users, an
// administrator and the local system, each the process's user in turn, and a printed table of the
// actions tried.
#pragma once

#include <string>
#include <vector>

#include "platform/machine/machine_control.h"

namespace tavl::test {

inline const machine::User kAlice{u"alice", false};
inline const machine::User kBob{u"bob", false};
inline const machine::User kAdministrator{u"admin", true};
// The local system, as services run.
inline const machine::User kSystem{u"SYSTEM", true};

// Makes the user the process's user (and so the user of every file, registry and security call).
void ActAs(const machine::User& user);

// Creates each user's profile folder C:\Users\<name> as an administrator would, then acts as the
// machine's administrator; false when a folder cannot be created.
bool CreateProfiles(const std::vector<machine::User>& users);

// The owner and access list of a file or folder as a self-relative descriptor, read with the
// process's present user; empty when it cannot be read.
std::string FileSecurityOf(const char16_t* path);

// One action tried by a user, with the Windows error expected and got (0 for success).
struct ActionOutcome {
    std::u16string actor;
    std::string action;
    DWORD expected;
    DWORD got;
};

// Prints the actions as a table (actor, action, expected and actual result) to the test's output.
void PrintActionTable(const std::string& title, const std::vector<ActionOutcome>& outcomes);

}  // namespace tavl::test
