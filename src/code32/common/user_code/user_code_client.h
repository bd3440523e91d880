// The user-code provider as a context holds it between the calls of one query, and the codes it
// keeps from one query to the next.
#pragma once

#include "common/user_code/user_code_provider_api.h"

namespace tavl {

struct UserCodeProviderClient {
    HMODULE module;
    ZucOpenUcDataFn open;
    ZucCloseUcDataFn close;
    ZucGetClientUserCodeFn getClientCode;
    DWORD dataHandle;  // 0: not open
    char savedUserCode[kZucCodeBytes];     // the user's own code before the provider's replaced it
    char providerUserCode[kZucCodeBytes];  // the provider's code of the last query
};

}  // namespace tavl
