// Access tokens: handle-table objects carrying the identity of an emulated user.
#pragma once

#include <memory>
#include <string>

#include "kernel/handle_table.h"
#include "platform/security/advapi32.h"
#include "platform/machine/machine_control.h"
#include "security/security_sid.h"

namespace tavl::platform {

enum class TokenKind { Primary, Impersonation };

// A token holds a snapshot of the user it was opened for.
class TokenObject : public KernelObject {
public:
    TokenObject(std::u16string userName, bool administrator, TokenKind kind)
        : userName_(std::move(userName)), administrator_(administrator), kind_(kind) {}

    const std::u16string& UserName() const { return userName_; }
    bool IsAdministrator() const { return administrator_; }
    TokenKind Kind() const { return kind_; }

private:
    std::u16string userName_;
    bool administrator_;
    TokenKind kind_;
};

// The token behind a handle; null when the handle is not a token.
std::shared_ptr<TokenObject> LookupToken(HANDLE handle);
// The calling thread impersonates the user (at the impersonation level) until RevertToSelf.
void ImpersonateUser(const std::u16string& userName, bool administrator);
// The user the calling thread acts as: its impersonation's user, else the machine's user.
machine::User EffectiveUser();

// The local system (the spooler and services acting as themselves): an administrator of the machine.
machine::User SystemUser();

// A user's own SID: S-1-5-18 for the local system, else the user's machine account.
SidBytes SystemOrUserSid(const std::u16string& userName, bool administrator);

// The calling thread acts as the local system for the length of the scope, as Windows' spooler
// acts as itself when it writes its own keys and files for a client; the thread's identity before
// (its impersonation, or none) is taken back when the scope ends.
class SystemIdentityScope {
public:
    SystemIdentityScope();
    ~SystemIdentityScope();
    SystemIdentityScope(const SystemIdentityScope&) = delete;
    SystemIdentityScope& operator=(const SystemIdentityScope&) = delete;

private:
    bool impersonating_ = false;
    machine::User previous_;
    SECURITY_IMPERSONATION_LEVEL previousLevel_ = SecurityImpersonation;
};

// The spooler runs code for a client (a printer context's document calls reach the driver, the
// print processor plays a job) for the length of the scope: inside, RevertToPrinterSelf gives the
// thread the spooler's own identity, as in Windows' spooler; outside it there is no spooler
// identity to take, and a program's RevertToPrinterSelf only ends its own impersonation.
class SpoolerClientScope {
public:
    SpoolerClientScope();
    ~SpoolerClientScope();
    SpoolerClientScope(const SpoolerClientScope&) = delete;
    SpoolerClientScope& operator=(const SpoolerClientScope&) = delete;
};
bool InSpoolerClientCall();
// Whether the calling thread runs the spooler's code: a client call or the spooler acting as itself.
bool InSpoolerScope();

// The SIDs a user's token stands for: Everyone, the user's own SID and, for an administrator,
// BUILTIN\Administrators.
bool UserHoldsSid(const machine::User& user, const void* sid);

// The owner of what the user creates: BUILTIN\Administrators for an administrator (the default
// owner of an elevated administrator's token, so that what one administrator installs is every
// administrator's), else the user's own SID.
SidBytes CreatorSid(const machine::User& user);

}  // namespace tavl::platform
