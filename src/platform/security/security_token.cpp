// Identity: GetUserNameW, process and thread tokens, and the thread's impersonation state.
#include "security/security_token.h"

#include <cstring>
#include <optional>

#include "machine/machine_state.h"
#include "security/security_sid.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

namespace tavl::platform {
namespace {

// What a thread impersonates since ImpersonateSelf: the process's identity at that moment.
struct Impersonation {
    SECURITY_IMPERSONATION_LEVEL level;
    std::u16string userName;
    bool administrator;
};

thread_local std::optional<Impersonation> threadImpersonation;
thread_local int spoolerClientCalls = 0;
thread_local int systemIdentityScopes = 0;

bool IsCurrentProcess(HANDLE process) { return process == GetCurrentProcess(); }
bool IsCurrentThread(HANDLE thread) { return thread == GetCurrentThread(); }

// Hands out a new handle to a token; FALSE with ERROR_INVALID_PARAMETER for a null out pointer.
BOOL HandOut(std::shared_ptr<TokenObject> token, PHANDLE result) {
    if (!result) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *result = RegisterHandle(std::move(token));
    return TRUE;
}

}  // namespace

std::shared_ptr<TokenObject> LookupToken(HANDLE handle) { return LookupHandle<TokenObject>(handle); }

void ImpersonateUser(const std::u16string& userName, bool administrator) {
    threadImpersonation = Impersonation{SecurityImpersonation, userName, administrator};
}

machine::User EffectiveUser() {
    if (!threadImpersonation) return Answers().user;
    return machine::User{threadImpersonation->userName, threadImpersonation->administrator};
}

machine::User SystemUser() { return machine::User{u"SYSTEM", true}; }

SidBytes SystemOrUserSid(const std::u16string& userName, bool administrator) {
    const machine::User system = SystemUser();
    if (administrator && userName == system.name) return SystemSid();
    return UserSid(userName);
}

SystemIdentityScope::SystemIdentityScope() : impersonating_(threadImpersonation.has_value()) {
    if (impersonating_) {
        previous_ = machine::User{threadImpersonation->userName, threadImpersonation->administrator};
        previousLevel_ = threadImpersonation->level;
    }
    const machine::User system = SystemUser();
    ImpersonateUser(system.name, system.administrator);
    ++systemIdentityScopes;
}

SystemIdentityScope::~SystemIdentityScope() {
    --systemIdentityScopes;
    if (impersonating_) {
        threadImpersonation = Impersonation{previousLevel_, previous_.name, previous_.administrator};
    } else {
        threadImpersonation.reset();
    }
}

SpoolerClientScope::SpoolerClientScope() { ++spoolerClientCalls; }
SpoolerClientScope::~SpoolerClientScope() { --spoolerClientCalls; }
bool InSpoolerClientCall() { return spoolerClientCalls > 0; }
bool InSpoolerScope() { return spoolerClientCalls > 0 || systemIdentityScopes > 0; }

bool UserHoldsSid(const machine::User& user, const void* sid) {
    return SidEquals(sid, EveryoneSid()) || SidEquals(sid, SystemOrUserSid(user.name, user.administrator)) ||
           (user.administrator && SidEquals(sid, AdministratorsSid()));
}

SidBytes CreatorSid(const machine::User& user) { return user.administrator ? AdministratorsSid() : UserSid(user.name); }

}  // namespace tavl::platform

using namespace tavl::platform;

extern "C" {

// The calling thread's token; FALSE with ERROR_NO_TOKEN unless the thread impersonates, and with
// ERROR_CANT_OPEN_ANONYMOUS when it impersonates at the anonymous level.
BOOL OpenThreadToken(HANDLE thread, DWORD, BOOL, PHANDLE token) {
    if (!IsCurrentThread(thread)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!threadImpersonation) {
        SetLastError(ERROR_NO_TOKEN);
        return FALSE;
    }
    if (threadImpersonation->level == SecurityAnonymous) {
        SetLastError(ERROR_CANT_OPEN_ANONYMOUS);
        return FALSE;
    }
    return HandOut(std::make_shared<TokenObject>(threadImpersonation->userName, threadImpersonation->administrator,
                                                 TokenKind::Impersonation),
                   token);
}

// The process's primary token, for the machine's current user.
BOOL OpenProcessToken(HANDLE process, DWORD, PHANDLE token) {
    if (!IsCurrentProcess(process)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const tavl::machine::User user = Answers().user;
    return HandOut(std::make_shared<TokenObject>(user.name, user.administrator, TokenKind::Primary), token);
}

// The calling thread impersonates the process's own identity until RevertToSelf.
BOOL ImpersonateSelf(SECURITY_IMPERSONATION_LEVEL level) {
    const int value = static_cast<int>(level);
    if (value < static_cast<int>(SecurityAnonymous) || value > static_cast<int>(SecurityDelegation)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const tavl::machine::User user = Answers().user;
    threadImpersonation = Impersonation{level, user.name, user.administrator};
    return TRUE;
}

BOOL RevertToSelf() {
    threadImpersonation.reset();
    return TRUE;
}

BOOL GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS infoClass, LPVOID buffer, DWORD size, LPDWORD needed) {
    const std::shared_ptr<TokenObject> object = LookupToken(token);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (infoClass != TokenUser || !needed) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const SidBytes sid = SystemOrUserSid(object->UserName(), object->IsAdministrator());
    const DWORD total = static_cast<DWORD>(sizeof(TOKEN_USER) + sid.size());
    *needed = total;
    if (!buffer || size < total) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    BYTE* bytes = static_cast<BYTE*>(buffer);
    std::memcpy(bytes + sizeof(TOKEN_USER), sid.data(), sid.size());
    const TOKEN_USER user{{bytes + sizeof(TOKEN_USER), 0}};
    std::memcpy(bytes, &user, sizeof user);
    return TRUE;
}

// *chars is the buffer's capacity and becomes the name's length with its terminator; FALSE with
// ERROR_INSUFFICIENT_BUFFER (and the size needed) when the name does not fit.
BOOL GetUserNameW(LPWSTR buffer, LPDWORD chars) {
    if (!chars) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::u16string name = EffectiveUser().name;
    const DWORD needed = static_cast<DWORD>(name.size() + 1);
    if (!buffer || *chars < needed) {
        *chars = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    tavl::WideCopyN(buffer, needed, name.c_str());
    *chars = needed;
    return TRUE;
}

}  // extern "C"
