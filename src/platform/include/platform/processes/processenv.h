// Environment variables of the emulated process (kernel32's GetEnvironmentVariableW and
// SetEnvironmentVariableW). The emulated process starts with an empty environment: the host's
// variables hold host paths, which mean nothing inside the machine.
#pragma once

#include "platform/base/win_types.h"

#ifndef ERROR_ENVVAR_NOT_FOUND
#define ERROR_ENVVAR_NOT_FOUND 203L
#endif

extern "C" {

// Copies the value of a variable (names compare case-insensitively) and returns the characters
// stored, without the terminator. When the buffer is too small, returns the size needed, with the
// terminator, and stores nothing. An unknown name returns 0 with ERROR_ENVVAR_NOT_FOUND.
WINAPI_EXPORT DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size);
// The process's current folder: the folder CreateProcessW started it in (its creator's when none was
// named), else the system folder; the machine has no SetCurrentDirectoryW. A buffer of size
// characters that cannot hold it and its terminator gets nothing: the result is then the size
// needed with the terminator; otherwise the length without it.
WINAPI_EXPORT DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer);
// Sets a variable, or deletes it when value is null. FALSE with ERROR_INVALID_PARAMETER for a
// missing or empty name or one that holds '='.
WINAPI_EXPORT BOOL SetEnvironmentVariableW(LPCWSTR name, LPCWSTR value);

}
