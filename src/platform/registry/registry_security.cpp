// The registry's access check (see registry_security.h).
#include "registry/registry_security.h"

#include "machine/machine_state.h"
#include "platform/base/wide_string.h"
#include "platform/base/kernel32.h"
#include "platform/security/advapi32.h"
#include "security/security_token.h"

namespace tavl::platform::registry {

LONG CheckHiveWriteAccess(Hive hive) {
    const machine::User user = EffectiveUser();
    // The administrators and the system have full control of every hive.
    if (user.administrator) return ERROR_SUCCESS;
    // HKEY_CURRENT_USER is the process's user's hive (an impersonation does not change which hive
    // it opens): its user has full control, another user none.
    if (hive == Hive::CurrentUser && WideCompareNoCase(user.name.c_str(), Answers().user.name.c_str()) == 0) {
        return ERROR_SUCCESS;
    }
    return ERROR_ACCESS_DENIED;
}

bool AsksToChange(ACCESS_MASK access) {
    constexpr ACCESS_MASK kCreateLink = 0x0020;
    constexpr ACCESS_MASK kDelete = 0x00010000;
    constexpr ACCESS_MASK kWriteDac = 0x00040000;
    constexpr ACCESS_MASK kWriteOwner = 0x00080000;
    constexpr ACCESS_MASK kChanging = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | kCreateLink | kDelete | kWriteDac |
                                      kWriteOwner | GENERIC_WRITE | GENERIC_ALL;
    return (access & kChanging) != 0;
}

}  // namespace tavl::platform::registry
