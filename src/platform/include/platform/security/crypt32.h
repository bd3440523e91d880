// crypt32 stand-in: the data protection calls (dpapi.h), as authenticated encryption under a key of
// the machine.
#pragma once

#include "platform/base/win_types.h"

extern "C" {

typedef struct _CRYPTOAPI_BLOB {
    DWORD cbData;
    BYTE* pbData;
} DATA_BLOB, *PDATA_BLOB;

typedef struct _CRYPTPROTECT_PROMPTSTRUCT {
    DWORD cbSize;
    DWORD dwPromptFlags;
    HWND hwndApp;
    LPCWSTR szPrompt;
} CRYPTPROTECT_PROMPTSTRUCT, *PCRYPTPROTECT_PROMPTSTRUCT;

#define CRYPTPROTECT_UI_FORBIDDEN 0x1
#define CRYPTPROTECT_LOCAL_MACHINE 0x4
#define CRYPTPROTECT_AUDIT 0x10

// The key of a blob is not the key of this machine (or user).
#define NTE_BAD_KEY_STATE static_cast<DWORD>(0x8009000BL)

// Protects pDataIn: with CRYPTPROTECT_LOCAL_MACHINE any user of this machine can unprotect it, else
// only the user who protected it. szDataDescr (optional) is kept in the blob; pOptionalEntropy
// (optional) must be given again to unprotect. pDataOut->pbData is freed with LocalFree. FALSE with
// ERROR_INVALID_PARAMETER for a missing input or output, ERROR_NOT_ENOUGH_MEMORY, or the error of
// reading or creating the machine key.
WINAPI_EXPORT BOOL CryptProtectData(DATA_BLOB* pDataIn, LPCWSTR szDataDescr, DATA_BLOB* pOptionalEntropy,
                                    LPVOID pvReserved, CRYPTPROTECT_PROMPTSTRUCT* pPromptStruct,
                                    DWORD dwFlags, DATA_BLOB* pDataOut);
// Unprotects a blob of CryptProtectData; *ppszDataDescr (when asked for) receives its description,
// freed with LocalFree. FALSE with ERROR_INVALID_DATA for a blob that is malformed, altered or
// protected with other entropy, and NTE_BAD_KEY_STATE for one protected under another machine's
// (or user's) key.
WINAPI_EXPORT BOOL CryptUnprotectData(DATA_BLOB* pDataIn, LPWSTR* ppszDataDescr, DATA_BLOB* pOptionalEntropy,
                                      LPVOID pvReserved, CRYPTPROTECT_PROMPTSTRUCT* pPromptStruct,
                                      DWORD dwFlags, DATA_BLOB* pDataOut);

}  // extern "C"
