// The calling process's and thread's identities: ids and the pseudo handles that stand for them.
#include <unistd.h>

#include "platform/base/kernel32.h"

extern "C" {

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

DWORD GetCurrentThreadId() { return static_cast<DWORD>(gettid()); }

// The pseudo handles are constants valid only in the calling process (thread), as on Windows:
// (HANDLE)-1 for the process and (HANDLE)-2 for the thread.
HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)); }

HANDLE GetCurrentThread() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2)); }

}  // extern "C"
