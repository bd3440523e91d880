// Files a standard user puts where the driver's work for other users goes, each user in a process of
// her own: a library she leaves in the shared settings root stays hers through the administrators'
// installs and runs in nobody else's process, and a record she makes first keeps no other user's
// utility runs from being recorded.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "machine_setup.h"
#include "platform/base/win32.h"
#include "platform/gdi/wingdi_printing.h"
#include "printer_initialize.h"
#include "support/child_processes.h"
#include "support/emulated_users.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

using test::kAdministrator;
using test::kAlice;
using test::kBob;

constexpr char16_t kPlantedLibrary[] = u"C:\\_tavl\\helper.dll";
constexpr char16_t kRecordName[] = u"tavl_utility_runs.txt";

DWORD WriteNewFile(const std::u16string& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    DWORD written = 0;
    const bool whole = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                       written == bytes.size();
    const DWORD error = whole ? 0 : GetLastError();
    CloseHandle(file);
    return error;
}

// The file's bytes as the calling user reads them through CreateFileW; the error when she cannot.
DWORD ReadWholeFile(const std::u16string& path, std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    bytes.assign(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    const bool whole = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    return whole ? 0 : GetLastError();
}


std::u16string TemporaryRecordPath() {
    WCHAR folder[MAX_PATH] = {};
    const DWORD length = GetTempPathW(MAX_PATH, folder);
    return length == 0 || length >= MAX_PATH ? std::u16string() : std::u16string(folder) + kRecordName;
}

class PlantedUserFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(test::CreateProfiles({kAlice, kBob})); }

    // The administrator adds the sample printer and the spooler has its driver initialise it (the
    // install, which repairs the settings root's security, runs as the system); nothing the install
    // started still runs after.
    static void InstallPrinter() {
        ASSERT_TRUE(test::RunInChildProcess([] {
            test::ActAs(kAdministrator);
            std::string report;
            const bool installed = setup::InstallSamplePrinter(report) &&
                                   setup::InitializePrinter(setup::kSamplePrinterName, report);
            return test::WaitForChildProcessesToEnd() && installed;
        }));
    }

    test::TestMachine machine_;
};

// Alice makes the settings root before any printer is installed (every user may add folders to the
// drive's root) and leaves a library in it; the administrator's install makes the root the
// machine's and repairs its security. Her file stays hers, as she made it, and the administrator's
// LoadLibraryW does not run it.
TEST_F(PlantedUserFiles, ALibraryAUserLeavesInTheSettingsRootRunsInNoOtherProcess) {
    std::ifstream built(std::string(TAVL_BINARY_DIR) + "/libtavltestmodule.so", std::ios::binary);
    const std::string library((std::istreambuf_iterator<char>(built)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(library.empty());
    ASSERT_TRUE(test::RunInChildProcess([&] {
        test::ActAs(kAlice);
        return CreateDirectoryW(u"C:\\_tavl", nullptr) && WriteNewFile(kPlantedLibrary, library) == 0;
    }));
    const std::string planted = test::FileSecurityOf(kPlantedLibrary);
    ASSERT_FALSE(planted.empty());
    InstallPrinter();
    test::ActAs(kAdministrator);
    EXPECT_EQ(test::FileSecurityOf(kPlantedLibrary), planted);
    EXPECT_TRUE(test::RunInChildProcess([] {
        test::ActAs(kAdministrator);
        SetLastError(0);
        HMODULE module = LoadLibraryW(kPlantedLibrary);
        if (module) FreeLibrary(module);
        return module == nullptr && GetLastError() == ERROR_ACCESS_DENIED;
    }));
}

// A one-page document through GDI, as the user's application prints it; its start runs the status
// utility in the user's name.
bool PrintOnePage() {
    HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, nullptr);
    if (!dc) return false;
    DOCINFOW info{sizeof(DOCINFOW), u"Runs", nullptr, nullptr, 0};
    const bool printed = StartDocW(dc, &info) > 0 && StartPage(dc) > 0 && EndPage(dc) > 0 && EndDoc(dc) > 0;
    DeleteDC(dc);
    return printed;
}

// Alice makes the utility's record first, where the runs of users used to be recorded and in every
// place she may reach. Bob's print still records his run, in a record only he (and the
// administrators) read; alice's own run is recorded in hers.
TEST_F(PlantedUserFiles, ARecordAUserMakesFirstKeepsNoOtherUsersRunsFromBeingRecorded) {
    InstallPrinter();
    ASSERT_TRUE(test::RunInChildProcess([] {
        test::ActAs(kAlice);
        for (const char16_t* folder : {u"C:\\WINDOWS\\temp\\", u"C:\\Users\\bob\\AppData\\Local\\Temp\\"}) {
            WriteNewFile(std::u16string(folder) + kRecordName, "planted\n");
        }
        return true;
    }));
    for (const machine::User& user : {kBob, kAlice}) {
        SCOPED_TRACE(std::string(user.name.begin(), user.name.end()));
        EXPECT_TRUE(test::RunInChildProcess([&] {
            test::ActAs(user);
            const bool printed = PrintOnePage();
            const bool ended = test::WaitForChildProcessesToEnd();
            std::string record;
            const DWORD error = ReadWholeFile(TemporaryRecordPath(), record);
            EXPECT_TRUE(printed);
            EXPECT_TRUE(ended);
            EXPECT_EQ(error, 0u);
            EXPECT_EQ(record, "program TVK7K1Z1.exe\nprinter TAVL Office 5000\nmodel TAVL Office 5000\nmode 1\n"
                              "language us\nend\n");
            return printed && ended && error == 0 && !::testing::Test::HasFailure();
        }));
    }
    // Neither reads the other's record.
    EXPECT_TRUE(test::RunInChildProcess([] {
        test::ActAs(kAlice);
        std::string record;
        return ReadWholeFile(u"C:\\Users\\bob\\AppData\\Local\\Temp\\tavl_utility_runs.txt", record) ==
               ERROR_ACCESS_DENIED;
    }));
}

}  // namespace
}  // namespace tavl
