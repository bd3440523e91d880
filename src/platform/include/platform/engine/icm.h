// The Windows colour-management calls (mscms) a printer graphics DLL makes for its colour
// transforms. This layer's stand-in is the identity: profiles and transforms are handles that
// carry no colour work; every call is recorded so that tests see what a driver asked for.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/winddi.h"

typedef HANDLE HPROFILE;
typedef HANDLE HTRANSFORM;

struct PROFILE {
    DWORD dwType;
    LPVOID pProfileData;
    DWORD cbDataSize;
};

#define PROFILE_FILENAME 1
#define PROFILE_MEMBUFFER 2
#define PROFILE_READ 1
#define PROFILE_READWRITE 2
#define PROOF_MODE 1
#define NORMAL_MODE 2
#define BEST_MODE 3

extern "C" {

// A profile from a file name or a memory buffer (PROFILE_MEMBUFFER with data); null for a missing
// or empty profile.
WINAPI_EXPORT HPROFILE OpenColorProfileW(PROFILE* pProfile, DWORD dwDesiredAccess, DWORD dwShareMode,
                                         DWORD dwCreationMode);
WINAPI_EXPORT BOOL CloseColorProfile(HPROFILE hProfile);
// A transform into the destination profile (the target profile may be null); null without one.
WINAPI_EXPORT HTRANSFORM CreateColorTransformW(LOGCOLORSPACEW* pLogColorSpace, HPROFILE hDestProfile,
                                               HPROFILE hTargetProfile, DWORD dwFlags);
WINAPI_EXPORT BOOL DeleteColorTransform(HTRANSFORM hColorTransform);

}  // extern "C"

namespace tavl::engine {

// The colour-management calls made so far, one line each ("OpenColorProfileW 2 128", ...), and
// the profiles and transforms still open.
WINAPI_EXPORT std::vector<std::string> ColourManagementCalls();
WINAPI_EXPORT void ClearColourManagementCalls();
WINAPI_EXPORT size_t OpenColourHandles();

}  // namespace tavl::engine
