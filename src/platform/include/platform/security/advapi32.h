// advapi32 stand-in: the registry (kept under the machine root in REGEDIT4 text), tokens, SIDs,
// security descriptors and access checks mapped onto the emulated users and POSIX permissions.
#pragma once

#include "platform/base/kernel32.h"  // SECURITY_ATTRIBUTES, GENERIC_* rights
#include "platform/base/win_types.h"

extern "C" {

// ---- Registry ------------------------------------------------------------------------------
#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000003u)))

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_MULTI_SZ 7

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F
#define REG_OPTION_NON_VOLATILE 0x00000000
#define REG_CREATED_NEW_KEY 0x00000001
#define REG_OPENED_EXISTING_KEY 0x00000002

typedef LONG LSTATUS;

// Results are Windows error codes (ERROR_SUCCESS, ERROR_FILE_NOT_FOUND, ERROR_MORE_DATA, ...).
// Key names are case-insensitive; sizes are exact byte counts of the stored data.
WINAPI_EXPORT LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, ACCESS_MASK access,
                                    PHKEY result);
WINAPI_EXPORT LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR className,
                                      DWORD options, ACCESS_MASK access,
                                      LPSECURITY_ATTRIBUTES security, PHKEY result,
                                      LPDWORD disposition);
// A null data pointer asks for the size; a too-small buffer gives ERROR_MORE_DATA with the size.
WINAPI_EXPORT LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type,
                                       LPBYTE data, LPDWORD dataSize);
WINAPI_EXPORT LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type,
                                     const BYTE* data, DWORD dataSize);
WINAPI_EXPORT LSTATUS RegDeleteValueW(HKEY key, LPCWSTR valueName);
// Deletes a key without subkeys.
WINAPI_EXPORT LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey);
WINAPI_EXPORT LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameChars,
                                    LPDWORD reserved, LPWSTR className, LPDWORD classChars,
                                    FILETIME* lastWrite);
WINAPI_EXPORT LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameChars,
                                    LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);
// Counts and sizes of a key, for sizing the buffers of the enumerations. Keys have no class
// names, stored security descriptors or write times here: those come back empty and 0.
WINAPI_EXPORT LSTATUS RegQueryInfoKeyW(HKEY key, LPWSTR className, LPDWORD classChars, LPDWORD reserved,
                                       LPDWORD subKeys, LPDWORD maxSubKeyChars, LPDWORD maxClassChars,
                                       LPDWORD values, LPDWORD maxValueNameChars, LPDWORD maxValueBytes,
                                       LPDWORD securityDescriptorBytes, FILETIME* lastWrite);
// Writes the key's hive through to its REGEDIT4 file (the change log folded into the text).
WINAPI_EXPORT LSTATUS RegFlushKey(HKEY key);
WINAPI_EXPORT LSTATUS RegCloseKey(HKEY key);

// ---- Tokens and identity -------------------------------------------------------------------
#define TOKEN_QUERY 0x0008
#define TOKEN_IMPERSONATE 0x0004
#define TOKEN_DUPLICATE 0x0002

enum SECURITY_IMPERSONATION_LEVEL {
    SecurityAnonymous,
    SecurityIdentification,
    SecurityImpersonation,
    SecurityDelegation
};

// The calling thread's token exists only while the thread impersonates (ERROR_NO_TOKEN otherwise).
WINAPI_EXPORT BOOL OpenThreadToken(HANDLE thread, DWORD access, BOOL openAsSelf, PHANDLE token);
WINAPI_EXPORT BOOL OpenProcessToken(HANDLE process, DWORD access, PHANDLE token);
WINAPI_EXPORT BOOL ImpersonateSelf(SECURITY_IMPERSONATION_LEVEL level);
WINAPI_EXPORT BOOL RevertToSelf();
WINAPI_EXPORT BOOL GetUserNameW(LPWSTR buffer, LPDWORD chars);

enum TOKEN_INFORMATION_CLASS { TokenUser = 1 };
struct SID_AND_ATTRIBUTES {
    void* Sid;
    DWORD Attributes;
};
struct TOKEN_USER {
    SID_AND_ATTRIBUTES User;
};
// TokenUser only: a TOKEN_USER whose SID (the token's user) follows it in the caller's buffer. A
// short buffer fails with ERROR_INSUFFICIENT_BUFFER and the size in *needed; another class with
// ERROR_INVALID_PARAMETER, a handle that is no token with ERROR_INVALID_HANDLE.
WINAPI_EXPORT BOOL GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS infoClass, LPVOID buffer, DWORD size,
                                       LPDWORD needed);

// ---- SIDs, ACLs and security descriptors -----------------------------------------------------
struct SID_IDENTIFIER_AUTHORITY {
    BYTE Value[6];
};
#define SECURITY_WORLD_SID_AUTHORITY {{0, 0, 0, 0, 0, 1}}
#define SECURITY_NT_AUTHORITY {{0, 0, 0, 0, 0, 5}}
#define SECURITY_WORLD_RID 0x00000000
#define SECURITY_LOCAL_SYSTEM_RID 0x00000012
#define SECURITY_BUILTIN_DOMAIN_RID 0x00000020
#define DOMAIN_ALIAS_RID_ADMINS 0x00000220
#define DOMAIN_ALIAS_RID_USERS 0x00000221

struct ACL {
    BYTE AclRevision;
    BYTE Sbz1;
    WORD AclSize;
    WORD AceCount;
    WORD Sbz2;
};
typedef ACL* PACL;
static_assert(sizeof(ACL) == 8);
#define ACL_REVISION 2
#define ACL_REVISION_DS 4
#define SECURITY_DESCRIPTOR_REVISION 1
#define SECURITY_DESCRIPTOR_MIN_LENGTH 40

struct ACE_HEADER {
    BYTE AceType;
    BYTE AceFlags;
    WORD AceSize;
};
struct ACCESS_ALLOWED_ACE {
    ACE_HEADER Header;
    ACCESS_MASK Mask;
    DWORD SidStart;
};
static_assert(sizeof(ACCESS_ALLOWED_ACE) == 12);
#define ACCESS_ALLOWED_ACE_TYPE 0x0
#define OBJECT_INHERIT_ACE 0x1
#define CONTAINER_INHERIT_ACE 0x2

typedef DWORD SECURITY_INFORMATION;
#define OWNER_SECURITY_INFORMATION 0x00000001
#define GROUP_SECURITY_INFORMATION 0x00000002
#define DACL_SECURITY_INFORMATION 0x00000004

#define MAXIMUM_ALLOWED 0x02000000u
#define ACCESS_SYSTEM_SECURITY 0x01000000u
#define READ_CONTROL 0x00020000u
#define ERROR_UNKNOWN_REVISION 1305L
#define ERROR_INVALID_OWNER 1307L
#define ERROR_NO_IMPERSONATION_TOKEN 1309L
#define ERROR_ALLOTTED_SPACE_EXCEEDED 1344L
#define ERROR_GENERIC_NOT_MAPPED 1798L

struct GENERIC_MAPPING {
    ACCESS_MASK GenericRead;
    ACCESS_MASK GenericWrite;
    ACCESS_MASK GenericExecute;
    ACCESS_MASK GenericAll;
};
struct PRIVILEGE_SET;

WINAPI_EXPORT BOOL AllocateAndInitializeSid(const SID_IDENTIFIER_AUTHORITY* authority, BYTE count,
                                            DWORD a0, DWORD a1, DWORD a2, DWORD a3, DWORD a4,
                                            DWORD a5, DWORD a6, DWORD a7, PSID* sid);
WINAPI_EXPORT PSID FreeSid(PSID sid);
WINAPI_EXPORT DWORD GetLengthSid(PSID sid);
WINAPI_EXPORT BOOL IsValidSid(PSID sid);
WINAPI_EXPORT BOOL EqualSid(PSID a, PSID b);
WINAPI_EXPORT BOOL InitializeAcl(PACL acl, DWORD size, DWORD revision);
WINAPI_EXPORT BOOL AddAccessAllowedAce(PACL acl, DWORD revision, DWORD mask, PSID sid);
WINAPI_EXPORT BOOL AddAccessAllowedAceEx(PACL acl, DWORD revision, DWORD flags, DWORD mask, PSID sid);
// The absolute security descriptor is at least SECURITY_DESCRIPTOR_MIN_LENGTH bytes and holds
// pointers to its owner, group and DACL, which the caller owns.
WINAPI_EXPORT BOOL InitializeSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor, DWORD revision);
WINAPI_EXPORT BOOL SetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR descriptor, BOOL present, PACL dacl,
                                             BOOL defaulted);
WINAPI_EXPORT BOOL GetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR descriptor, LPBOOL present,
                                             PACL* dacl, LPBOOL defaulted);
WINAPI_EXPORT BOOL SetSecurityDescriptorOwner(PSECURITY_DESCRIPTOR descriptor, PSID owner,
                                              BOOL defaulted);
WINAPI_EXPORT BOOL GetSecurityDescriptorOwner(PSECURITY_DESCRIPTOR descriptor, PSID* owner,
                                              LPBOOL defaulted);
WINAPI_EXPORT BOOL SetSecurityDescriptorGroup(PSECURITY_DESCRIPTOR descriptor, PSID group,
                                              BOOL defaulted);
WINAPI_EXPORT BOOL IsValidSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor);
// Maps the descriptor onto the file's POSIX owner and mode (see docs/platform.md): owner
// Administrators gives the file to the administrators' account; a DACL granting Everyone full
// control becomes the safe shared form (a folder: world-writable with the sticky bit, so nobody
// deletes another's files; a file: readable by all, writable by its owner).
WINAPI_EXPORT BOOL SetFileSecurityW(LPCWSTR path, SECURITY_INFORMATION what,
                                    PSECURITY_DESCRIPTOR descriptor);
// The owner and DACL of a file or folder (as SECURITY_INFORMATION asks) as a self-relative descriptor
// (SE_SELF_RELATIVE: header, then the owner and the DACL at their offsets); needs READ_CONTROL. A
// buffer smaller than *needed gets nothing: FALSE with ERROR_INSUFFICIENT_BUFFER.
WINAPI_EXPORT BOOL GetFileSecurityW(LPCWSTR path, SECURITY_INFORMATION what, PSECURITY_DESCRIPTOR descriptor,
                                    DWORD length, LPDWORD needed);
WINAPI_EXPORT BOOL AccessCheck(PSECURITY_DESCRIPTOR descriptor, HANDLE token, DWORD desired,
                               GENERIC_MAPPING* mapping, PRIVILEGE_SET* privileges,
                               LPDWORD privilegesLength, LPDWORD granted, LPBOOL status);

}  // extern "C"
