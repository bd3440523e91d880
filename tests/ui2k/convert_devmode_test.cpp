// DrvConvertDevMode of tavlui on the sample printer: the conversion worker's status decides the
// answer, and a conversion of the printer's stored default runs the install work it needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "platform/spooler/devmode.h"
#include "platform/base/kernel32.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "common/files/settings_folders.h"
#include "common/system/printer_paths.h"
#include "support/emulated_users.h"
#include "ui2k/devmode_buffers.h"
#include "ui2k/sample_printer_fixture.h"

namespace tavl::test {
namespace {

constexpr DWORD kNoBuffer = 0xFFFFFFFF;  // the case passes a null output
using ConvertEntry = BOOL (*)(LPWSTR, DEVMODEW*, DEVMODEW*, LONG*, DWORD);
using PropertiesEntry = LONG (*)(HWND, HANDLE, LPWSTR, DEVMODEW*, DEVMODEW*, DWORD);

class ConvertDevMode : public SamplePrinter {
protected:
    void SetUp() override {
        SamplePrinter::SetUp();
        convert_ = UiEntry<ConvertEntry>("DrvConvertDevMode");
        ASSERT_NE(convert_, nullptr);
        const auto properties = UiEntry<PropertiesEntry>("DrvDocumentProperties");
        ASSERT_NE(properties, nullptr);
        current_.resize(kFullDevModeSize);
        ASSERT_EQ(properties(nullptr, printer_, Name(), Current(), nullptr, DM_OUT_BUFFER), 1);
    }
    DEVMODEW* Current() { return reinterpret_cast<DEVMODEW*>(current_.data()); }

    ConvertEntry convert_ = nullptr;
    std::vector<BYTE> current_;
};

struct ConvertCase {
    const char* what;
    DWORD mode;
    bool withInput;
    DWORD outputSize;  // bytes of the output buffer and of *needed; kNoBuffer: null output
    BOOL answer;
    DWORD error;       // the last error of a refusal
    LONG needed;       // *needed afterwards
};

constexpr ConvertCase kConvertCases[] = {
    {"convert into the same sizes", CDM_CONVERT, true, kFullDevModeSize, TRUE, 0, kFullDevModeSize},
    {"convert into a short buffer", CDM_CONVERT, true, 100, FALSE, ERROR_INVALID_PARAMETER, 100},
    {"convert without an input", CDM_CONVERT, false, kFullDevModeSize, FALSE, ERROR_INVALID_PARAMETER,
     kFullDevModeSize},
    {"convert to the NT 3.51 layout", CDM_CONVERT351, true, kFullDevModeSize, TRUE, 0, 188 + 1016},
    {"NT 3.51 layout into a short buffer", CDM_CONVERT351, true, 100, FALSE, ERROR_INSUFFICIENT_BUFFER, 188 + 1016},
    {"driver default into a short buffer", CDM_DRIVER_DEFAULT, false, 100, FALSE, ERROR_INSUFFICIENT_BUFFER,
     kFullDevModeSize},
    {"driver default without an output", CDM_DRIVER_DEFAULT, false, kNoBuffer, FALSE, ERROR_INSUFFICIENT_BUFFER,
     kFullDevModeSize},
    {"an unknown mode", 8, true, kFullDevModeSize, FALSE, 0, kFullDevModeSize},
};

TEST_F(ConvertDevMode, StatusOfTheWorkerDecides) {
    for (const ConvertCase& c : kConvertCases) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> output(kFullDevModeSize);
        DEVMODEW* target = reinterpret_cast<DEVMODEW*>(output.data());
        target->dmSize = sizeof(DEVMODEW);
        target->dmDriverExtra = static_cast<WORD>(kFullDevModeSize - sizeof(DEVMODEW));
        LONG needed = c.outputSize == kNoBuffer ? 0 : static_cast<LONG>(c.outputSize);
        SetLastError(0);
        EXPECT_EQ(convert_(Name(), c.withInput ? Current() : nullptr, c.outputSize == kNoBuffer ? nullptr : target,
                           &needed, c.mode),
                  c.answer);
        if (!c.answer) {
            EXPECT_EQ(GetLastError(), c.error);
        }
        EXPECT_EQ(needed, c.needed);
    }
}

TEST_F(ConvertDevMode, ConversionCopiesThePrintersSettings) {
    std::vector<BYTE> output(kFullDevModeSize);
    DEVMODEW* target = reinterpret_cast<DEVMODEW*>(output.data());
    target->dmSize = sizeof(DEVMODEW);
    target->dmDriverExtra = static_cast<WORD>(kFullDevModeSize - sizeof(DEVMODEW));
    target->dmDriverVersion = Current()->dmDriverVersion;  // the output's own sizes and version stay
    LONG needed = kFullDevModeSize;
    ASSERT_TRUE(convert_(Name(), Current(), target, &needed, CDM_CONVERT));
    EXPECT_EQ(output, current_);
}

// A conversion target announcing the given sizes in a buffer with room to spare after them.
std::vector<BYTE> Target(WORD publicSize, WORD privateSize) {
    std::vector<BYTE> bytes(kFullDevModeSize + kGuardBytes, kUnwritten);
    DEVMODEW* target = reinterpret_cast<DEVMODEW*>(bytes.data());
    target->dmSize = publicSize;
    target->dmDriverExtra = privateSize;
    return bytes;
}

bool WrittenFrom(const std::vector<BYTE>& bytes, size_t from) {
    for (size_t i = from; i < bytes.size(); ++i) {
        if (bytes[i] != kUnwritten) return true;
    }
    return false;
}

struct UnsoundConversion {
    const char* what;
    WORD inputSize, inputExtra;    // the input's announced sizes (the printer's own device mode otherwise)
    WORD targetSize, targetExtra;  // the sizes the target announces
};

constexpr UnsoundConversion kUnsound[] = {
    {"an input of no public layout", 219, 1016, 220, 1016},
    {"an input with dmSize 0", 0, 1016, 220, 1016},
    {"an input with a private part one byte short", 220, 1015, 220, 1016},
    {"an input without the private part the target asks for", 220, 0, 220, 1016},
    {"an older input layout", 212, 1016, 212, 1016},
    {"a target with a private part one byte short", 220, 1016, 220, 1015},
    {"a target with one private byte", 220, 1016, 220, 1},
    {"a target of no public layout", 220, 1016, 156, 1016},
    {"a target with dmSize 0", 220, 1016, 0, 0},
};

// A conversion that cannot fill every byte the target announces fails, and writes nothing past them.
TEST_F(ConvertDevMode, AnUnsoundInputOrTargetIsRefused) {
    for (const UnsoundConversion& c : kUnsound) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> input(2 * kFullDevModeSize, 0);
        std::memcpy(input.data(), current_.data(), kFullDevModeSize);
        reinterpret_cast<DEVMODEW*>(input.data())->dmSize = c.inputSize;
        reinterpret_cast<DEVMODEW*>(input.data())->dmDriverExtra = c.inputExtra;
        std::vector<BYTE> output = Target(c.targetSize, c.targetExtra);
        LONG needed = kFullDevModeSize;
        SetLastError(0);
        EXPECT_FALSE(convert_(Name(), reinterpret_cast<DEVMODEW*>(input.data()),
                              reinterpret_cast<DEVMODEW*>(output.data()), &needed, CDM_CONVERT));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        // The target's own sizes were written by the caller; nothing after them may change.
        EXPECT_FALSE(WrittenFrom(output, std::max<size_t>(offsetof(DEVMODEW, dmFields), size_t{c.targetSize} + c.targetExtra)));
    }
}

// A first conversion of an older device mode on a printer with machine settings hands the upgraded
// device mode back in the layout the target announces, and not a byte further.
TEST_F(ConvertDevMode, AnUpgradedDeviceModeStaysWithinTheTargetsLayout) {
    WCHAR settingsIni[260] = {};
    ASSERT_TRUE(BuildSettingsIniPath(settingsIni, 260, 0, printer_));
    ASSERT_TRUE(machine_.WriteHostFile(settingsIni, "[Printer]\r\n"));
    const DWORD olderVersion = 315;
    std::memcpy(current_.data() + 357, &olderVersion, sizeof olderVersion);
    std::vector<BYTE> output = Target(212, 1016);
    reinterpret_cast<DEVMODEW*>(output.data())->dmDriverVersion = Current()->dmDriverVersion;
    LONG needed = kFullDevModeSize;
    ASSERT_TRUE(convert_(Name(), Current(), reinterpret_cast<DEVMODEW*>(output.data()), &needed, CDM_CONVERT));
    const DEVMODEW* converted = reinterpret_cast<const DEVMODEW*>(output.data());
    EXPECT_EQ(converted->dmSize, 212);
    EXPECT_EQ(converted->dmDriverExtra, 1016);
    EXPECT_EQ(converted->dmSpecVersion, 0x400);
    DWORD version = 0;
    std::memcpy(&version, output.data() + 212 + 137, sizeof version);
    EXPECT_EQ(version, 317u);
    EXPECT_FALSE(WrittenFrom(output, 212 + 1016));
}

// The first conversion on a printer with machine settings repairs the settings root's security: the
// administrators own it and every user may add files, but no standard user deletes another user's files.
TEST_F(ConvertDevMode, RepairOfTheSettingsRootKeepsItClosedToOtherUsers) {
    ASSERT_TRUE(CreateProfiles({kAlice, kBob}));
    WCHAR settingsIni[260] = {};
    ASSERT_TRUE(BuildSettingsIniPath(settingsIni, 260, 0, printer_));
    ASSERT_TRUE(machine_.WriteHostFile(settingsIni, "[Printer]\r\n"));
    WCHAR root[260] = {};
    ASSERT_GT(GetSettingsRootDirectory(root, 260), 0u);
    const std::u16string alicesFile = std::u16string(root) + u"\\alice.tst";

    ActAs(kAlice);
    const HANDLE file = CreateFileW(alicesFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);

    ActAs(kAdministrator);
    std::vector<BYTE> output(kFullDevModeSize);
    DEVMODEW* target = reinterpret_cast<DEVMODEW*>(output.data());
    target->dmSize = sizeof(DEVMODEW);
    target->dmDriverExtra = static_cast<WORD>(kFullDevModeSize - sizeof(DEVMODEW));
    LONG needed = kFullDevModeSize;
    ASSERT_TRUE(convert_(Name(), Current(), target, &needed, CDM_CONVERT));

    ActAs(kBob);
    EXPECT_FALSE(DeleteFileW(alicesFile.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    ActAs(kAdministrator);
}

}  // namespace
}  // namespace tavl::test
