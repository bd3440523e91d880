// kernel32 stand-in: last error, clock, OS version, code pages, folders, files, INI profile calls,
// modules, named mutexes and memory. Each call keeps the Windows contract documented beside it.
#pragma once

#include "platform/base/win_types.h"

extern "C" {

// ---- Last error (thread-local) ------------------------------------------------------------
WINAPI_EXPORT DWORD GetLastError();
WINAPI_EXPORT void SetLastError(DWORD code);

// ---- Clock (settable by tests through machine_control.h) -----------------------------------
WINAPI_EXPORT DWORD GetTickCount();
WINAPI_EXPORT void GetLocalTime(LPSYSTEMTIME time);
WINAPI_EXPORT void GetSystemTime(LPSYSTEMTIME time);
WINAPI_EXPORT void GetSystemTimeAsFileTime(LPFILETIME time);
WINAPI_EXPORT BOOL SystemTimeToFileTime(const SYSTEMTIME* system, LPFILETIME file);
WINAPI_EXPORT BOOL FileTimeToSystemTime(const FILETIME* file, LPSYSTEMTIME system);
WINAPI_EXPORT void Sleep(DWORD milliseconds);

// ---- OS version -----------------------------------------------------------------------------
#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2
#define VER_SUITE_TERMINAL 0x00000010
#define VER_SUITE_SINGLEUSERTS 0x00000100
#define VER_MINORVERSION 0x0000001
#define VER_MAJORVERSION 0x0000002
#define VER_BUILDNUMBER 0x0000004
#define VER_PLATFORMID 0x0000008
#define VER_SERVICEPACKMINOR 0x0000010
#define VER_SERVICEPACKMAJOR 0x0000020
#define VER_SUITENAME 0x0000040
#define VER_PRODUCT_TYPE 0x0000080
#define VER_EQUAL 1
#define VER_GREATER 2
#define VER_GREATER_EQUAL 3
#define VER_LESS 4
#define VER_LESS_EQUAL 5
#define VER_AND 6
#define VER_OR 7
#define ERROR_OLD_WIN_VERSION 1150L

struct OSVERSIONINFOW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
};
static_assert(sizeof(OSVERSIONINFOW) == 276);

struct OSVERSIONINFOEXW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
    WORD wServicePackMajor;
    WORD wServicePackMinor;
    WORD wSuiteMask;
    BYTE wProductType;
    BYTE wReserved;
};
static_assert(sizeof(OSVERSIONINFOEXW) == 284);

// Fills a 276- or 284-byte version block (by its size field) from the machine's answers; fails with
// ERROR_INSUFFICIENT_BUFFER for any other size, or when the machine is set to fail version queries.
WINAPI_EXPORT BOOL GetVersionExW(OSVERSIONINFOW* info);
// Compares the machine's version against the fields selected by typeMask with the conditions packed
// in conditionMask. FALSE with ERROR_OLD_WIN_VERSION when the comparison does not hold.
WINAPI_EXPORT BOOL VerifyVersionInfoW(OSVERSIONINFOEXW* info, DWORD typeMask, ULONGLONG conditionMask);
WINAPI_EXPORT ULONGLONG VerSetConditionMask(ULONGLONG conditionMask, DWORD typeMask, BYTE condition);

// ---- Code pages ----------------------------------------------------------------------------
#define CP_ACP 0
#define CP_OEMCP 1
#define CP_THREAD_ACP 3
#define CP_UTF8 65001
#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_NO_BEST_FIT_CHARS 0x00000400

// The ANSI code page of the machine: 1252 by default, 932 available (machine_control.h).
WINAPI_EXPORT UINT GetACP();
// Windows contract: cbMultiByte -1 converts through the terminator and counts it; a zero-sized
// output asks for the size; a too-small output fails with ERROR_INSUFFICIENT_BUFFER.
WINAPI_EXPORT int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int textBytes,
                                      LPWSTR wide, int wideChars);
WINAPI_EXPORT int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideChars,
                                      LPSTR text, int textBytes, LPCSTR defaultChar,
                                      LPBOOL usedDefault);
WINAPI_EXPORT BOOL IsDBCSLeadByteEx(UINT codePage, BYTE byte);
WINAPI_EXPORT BOOL IsDBCSLeadByte(BYTE byte);

// ---- Folders -------------------------------------------------------------------------------
// Each returns the length written (without terminator), or the size needed including the
// terminator when the buffer is too small.
WINAPI_EXPORT UINT GetWindowsDirectoryW(LPWSTR buffer, UINT size);
WINAPI_EXPORT UINT GetSystemDirectoryW(LPWSTR buffer, UINT size);
WINAPI_EXPORT UINT GetSystemWindowsDirectoryW(LPWSTR buffer, UINT size);
WINAPI_EXPORT DWORD GetTempPathW(DWORD size, LPWSTR buffer);

// ---- Files ---------------------------------------------------------------------------------
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define GENERIC_EXECUTE 0x20000000u
#define GENERIC_ALL 0x10000000u
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define FILE_READ_DATA 0x0001
#define FILE_WRITE_DATA 0x0002
#define FILE_READ_ATTRIBUTES 0x0080
#define FILE_WRITE_ATTRIBUTES 0x0100
#define FILE_ALL_ACCESS 0x001F01FF

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    WCHAR cFileName[MAX_PATH];
    WCHAR cAlternateFileName[14];
};
static_assert(sizeof(WIN32_FIND_DATAW) == 592);
typedef WIN32_FIND_DATAW* LPWIN32_FIND_DATAW;

// Paths are Windows paths ("C:\dir\file.ext", backslashes, case-insensitive per component) mapped
// into the machine root. Sharing is enforced between open handles of this process and of other
// processes using the same machine root; a read-only file refuses write access and deletion.
WINAPI_EXPORT HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD shareMode,
                                 LPSECURITY_ATTRIBUTES security, DWORD creation, DWORD flags,
                                 HANDLE templateFile);
WINAPI_EXPORT BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, void* overlapped);
WINAPI_EXPORT BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written,
                             void* overlapped);
WINAPI_EXPORT DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method);
WINAPI_EXPORT BOOL SetEndOfFile(HANDLE file);
WINAPI_EXPORT DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
WINAPI_EXPORT BOOL FlushFileBuffers(HANDLE file);
WINAPI_EXPORT BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME access, LPFILETIME write);
WINAPI_EXPORT BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* access,
                               const FILETIME* write);
WINAPI_EXPORT DWORD GetFileAttributesW(LPCWSTR path);
WINAPI_EXPORT BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes);
WINAPI_EXPORT BOOL DeleteFileW(LPCWSTR path);
// Copies data, attributes and the last-write time of the source.
WINAPI_EXPORT BOOL CopyFileW(LPCWSTR source, LPCWSTR target, BOOL failIfExists);
#define MOVEFILE_REPLACE_EXISTING 0x00000001
WINAPI_EXPORT BOOL MoveFileExW(LPCWSTR source, LPCWSTR target, DWORD flags);
WINAPI_EXPORT BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES security);
WINAPI_EXPORT BOOL RemoveDirectoryW(LPCWSTR path);
// Wildcards '*' and '?' in the last component, matched without regard to case; "." and ".." are
// listed for folders other than a drive root, as on Windows.
WINAPI_EXPORT HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data);
WINAPI_EXPORT BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data);
WINAPI_EXPORT BOOL FindClose(HANDLE find);
WINAPI_EXPORT DWORD GetFullPathNameW(LPCWSTR path, DWORD size, LPWSTR buffer, LPWSTR* filePart);

// File mapping for reading.
#define PAGE_READONLY 0x02
#define FILE_MAP_READ 0x0004
WINAPI_EXPORT HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect,
                                        DWORD maxSizeHigh, DWORD maxSizeLow, LPCWSTR name);
WINAPI_EXPORT LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow,
                                   SIZE_T bytes);
WINAPI_EXPORT BOOL UnmapViewOfFile(LPCVOID view);

// Closes any handle of the layer (file, find handles excluded, mapping, mutex, token).
WINAPI_EXPORT BOOL CloseHandle(HANDLE handle);

// ---- INI profile calls ---------------------------------------------------------------------
// Windows rules: a null section lists section names and a null key lists a section's keys as a
// double-NUL-ended multi-string (return size - 2 when cut); a cut single value returns size - 1;
// names compare without regard to case; values lose one pair of enclosing quotes; files are
// written in the ANSI code page. A null value deletes the key, a null key deletes the section, and
// all-null arguments flush the profile cache.
WINAPI_EXPORT DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue,
                                             LPWSTR buffer, DWORD size, LPCWSTR file);
WINAPI_EXPORT UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue,
                                         LPCWSTR file);
WINAPI_EXPORT DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR buffer, DWORD size,
                                              LPCWSTR file);
WINAPI_EXPORT DWORD GetPrivateProfileSectionNamesW(LPWSTR buffer, DWORD size, LPCWSTR file);
WINAPI_EXPORT BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value,
                                              LPCWSTR file);
WINAPI_EXPORT BOOL WritePrivateProfileSectionW(LPCWSTR section, LPCWSTR keysAndValues, LPCWSTR file);

// ---- Modules -------------------------------------------------------------------------------
#define DONT_RESOLVE_DLL_REFERENCES 0x00000001
#define LOAD_LIBRARY_AS_DATAFILE 0x00000002
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008
#define LOAD_LIBRARY_AS_IMAGE_RESOURCE 0x00000020

// A code DLL is one of our ELF shared objects installed under its Windows name (loaded with
// dlopen); a DLL loaded as a data file is a resource-only PE image. The names of the system DLLs
// the system loads by name ("UserEnv.dll", "SHFolder.dll", ...) resolve to this layer itself.
// Other names must be full paths.
WINAPI_EXPORT HMODULE LoadLibraryW(LPCWSTR path);
// LoadLibraryW of the name read in the ANSI code page.
WINAPI_EXPORT HMODULE LoadLibraryA(LPCSTR path);
WINAPI_EXPORT HMODULE LoadLibraryExW(LPCWSTR path, HANDLE reserved, DWORD flags);
WINAPI_EXPORT FARPROC GetProcAddress(HMODULE module, LPCSTR name);
WINAPI_EXPORT BOOL FreeLibrary(HMODULE module);
WINAPI_EXPORT DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);

// ---- Named mutexes (across processes of one machine root) -----------------------------------
#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
#define SYNCHRONIZE 0x00100000u
#define MUTEX_ALL_ACCESS 0x001F0001u
#define MUTEX_MODIFY_STATE 0x00000001u

// An open is granted the rights it asks (generic rights mapped as for mutexes), or with
// MAXIMUM_ALLOWED all the mutex's list gives the caller: asking nothing, or more than the list gives,
// fails with ERROR_ACCESS_DENIED, ACCESS_SYSTEM_SECURITY with ERROR_PRIVILEGE_NOT_HELD. The handle
// keeps what it was granted: a wait needs SYNCHRONIZE, a release SYNCHRONIZE or MUTEX_MODIFY_STATE.
WINAPI_EXPORT HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES security, BOOL initialOwner, LPCWSTR name);
WINAPI_EXPORT HANDLE OpenMutexW(DWORD access, BOOL inherit, LPCWSTR name);
WINAPI_EXPORT DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
WINAPI_EXPORT BOOL ReleaseMutex(HANDLE mutex);

// ---- Memory --------------------------------------------------------------------------------
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
// A block's handle is its address, also for GMEM_MOVEABLE blocks (nothing moves them); only moveable
// blocks (the kind the clipboard takes) keep their size and lock count for GlobalSize, GlobalLock and
// GlobalUnlock.
WINAPI_EXPORT HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
WINAPI_EXPORT HGLOBAL GlobalFree(HGLOBAL block);
// The size asked for a moveable block; 0 with ERROR_INVALID_HANDLE for any other.
WINAPI_EXPORT SIZE_T GlobalSize(HGLOBAL block);
// The block's address, counting one lock of a moveable block; null with ERROR_INVALID_HANDLE for null.
WINAPI_EXPORT LPVOID GlobalLock(HGLOBAL block);
// Counts one lock off; TRUE while locks remain, else FALSE with NO_ERROR (ERROR_NOT_LOCKED when none was
// held).
WINAPI_EXPORT BOOL GlobalUnlock(HGLOBAL block);
WINAPI_EXPORT HGLOBAL LocalFree(HGLOBAL block);

// ---- Process identity ------------------------------------------------------------------------
WINAPI_EXPORT DWORD GetCurrentProcessId();
WINAPI_EXPORT DWORD GetCurrentThreadId();
WINAPI_EXPORT HANDLE GetCurrentProcess();
WINAPI_EXPORT HANDLE GetCurrentThread();

}  // extern "C"
