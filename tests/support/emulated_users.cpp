// Emulated users for tests: acting as a user, their profiles, and the table of actions tried.
#include "support/emulated_users.h"

#include <cstdio>

#include "platform/base/kernel32.h"
#include "platform/security/advapi32.h"

namespace tavl::test {
namespace {

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

std::string ResultText(DWORD error) {
    switch (error) {
    case 0: return "allowed";
    case ERROR_ACCESS_DENIED: return "refused (5)";
    default: return "error " + std::to_string(error);
    }
}

}  // namespace

std::string FileSecurityOf(const char16_t* path) {
    DWORD needed = 0;
    GetFileSecurityW(path, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, nullptr, 0, &needed);
    std::string bytes(needed, '\0');
    if (!GetFileSecurityW(path, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, bytes.data(), needed, &needed)) {
        return {};
    }
    return bytes;
}

void ActAs(const machine::User& user) { machine::SetCurrentUser(user); }

bool CreateProfiles(const std::vector<machine::User>& users) {
    ActAs(kAdministrator);
    for (const machine::User& user : users) {
        const std::u16string profile = u"C:\\Users\\" + user.name;
        if (!CreateDirectoryW(profile.c_str(), nullptr)) return false;
    }
    return true;
}

void PrintActionTable(const std::string& title, const std::vector<ActionOutcome>& outcomes) {
    std::printf("%s\n%-7s | %-58s | %-12s | %s\n", title.c_str(), "user", "action", "expected", "result");
    for (const ActionOutcome& row : outcomes) {
        std::printf("%-7s | %-58s | %-12s | %s\n", Narrow(row.actor).c_str(), row.action.c_str(),
                    ResultText(row.expected).c_str(), ResultText(row.got).c_str());
    }
}

}  // namespace tavl::test
