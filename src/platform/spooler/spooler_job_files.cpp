// The spooler's job files in the spool folder (see spooler_job_files.h).
#include "spooler/spooler_job_files.h"

#include <cstdio>
#include <vector>

#include "platform/base/kernel32.h"
#include "platform/security/advapi32.h"
#include "security/security_acl.h"
#include "security/security_token.h"

namespace tavl::platform::spooler {
namespace {

// Names, creates and deletes the job files. Creation notes the client's user, then works as the
// spooler: it opens the file for writing and replaces its DACL so that the client can read it. A
// file that cannot be given that DACL is deleted again, so a caller gets a secured file or
// INVALID_HANDLE_VALUE.
constexpr ACCESS_MASK kFileGenericRead = 0x00120089;

// Owner unchanged; the DACL: the client reads, the administrators and the system have full control.
bool GiveClientTheReading(const std::u16string& path, const machine::User& client) {
    std::vector<BYTE> acl = BuildAcl({
        {ACCESS_ALLOWED_ACE_TYPE, 0, kFileGenericRead, SystemOrUserSid(client.name, client.administrator)},
        {ACCESS_ALLOWED_ACE_TYPE, 0, FILE_ALL_ACCESS, AdministratorsSid()},
        {ACCESS_ALLOWED_ACE_TYPE, 0, FILE_ALL_ACCESS, SystemSid()},
    });
    if (acl.empty()) return false;
    // The descriptor only points at the ACL's bytes, so acl must stay alive until SetFileSecurityW
    // returns.
    alignas(8) BYTE descriptor[SECURITY_DESCRIPTOR_MIN_LENGTH] = {};
    return InitializeSecurityDescriptor(descriptor, SECURITY_DESCRIPTOR_REVISION) &&
           SetSecurityDescriptorDacl(descriptor, TRUE, reinterpret_cast<PACL>(acl.data()), FALSE) &&
           SetFileSecurityW(reinterpret_cast<LPCWSTR>(path.c_str()), DACL_SECURITY_INFORMATION, descriptor);
}

}  // namespace

std::u16string JobSpoolPath(DWORD jobId) {
    char16_t folder[260] = {};
    const UINT length = GetSystemDirectoryW(folder, 260);
    if (length == 0 || length >= 260) return {};
    char number[16];
    // Five digits is a minimum width: job 123456 gives 123456.SPL, and a DWORD's ten digits still
    // fit the buffer.
    std::snprintf(number, sizeof number, "%05u", static_cast<unsigned>(jobId));
    std::u16string path(folder, length);
    path += u"\\spool\\PRINTERS\\";
    for (const char* c = number; *c; ++c) path += static_cast<char16_t>(*c);
    return path + u".SPL";
}

HANDLE CreateClientJobFile(const std::u16string& path, DWORD creation) {
    // Taken before the scope below changes the thread's identity; afterwards the client would no
    // longer be the effective user.
    const machine::User client = EffectiveUser();
    const SystemIdentityScope spooler;
    const LPCWSTR name = reinterpret_cast<LPCWSTR>(path.c_str());
    const HANDLE file = CreateFileW(name, GENERIC_WRITE, 0, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return file;
    if (!GiveClientTheReading(path, client)) {
        // Saved because the cleanup calls can change the last error. The close comes before the
        // delete because the file was opened without sharing.
        const DWORD error = GetLastError();
        CloseHandle(file);
        DeleteFileW(name);
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

bool DeleteJobFile(const std::u16string& path) {
    const SystemIdentityScope spooler;
    return DeleteFileW(reinterpret_cast<LPCWSTR>(path.c_str())) != FALSE;
}

}  // namespace tavl::platform::spooler
