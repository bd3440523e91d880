// Exc handles and the two exports without one: life of a handle, the settings INI's name and the
// device mode an application is handed.
#include <cstring>
#include <string>

#include "common/context/context_cache.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_layout.h"
#include "common/job_control/job_control.h"
#include "common/settings/setting_access.h"
#include "exclude/exc_library_fixture.h"

namespace tavl::test {
namespace {

TEST_F(ExcLibrary, HandlesOpenOnlyOnAnInstalledPrinter) {
    EXPECT_EQ(api_.GetExclusive(nullptr), nullptr);
    EXPECT_EQ(api_.GetExclusive(""), nullptr);
    EXPECT_EQ(api_.GetExclusive("No Such Printer"), nullptr);
    EXPECT_EQ(api_.GetExclusive(std::string(300, 'P').c_str()), nullptr);
    api_.FreeExclusive(nullptr);
    ExcHandle* handle = api_.GetExclusive(PrinterName().c_str());
    ASSERT_NE(handle, nullptr);
    api_.FreeExclusive(handle);
}

TEST_F(ExcLibrary, TwoHandlesOnOnePrinterKeepTheirOwnTexts) {
    ExcHandle* first = Open();
    ExcHandle* second = Open();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    int changeSize = 0;
    ASSERT_EQ(api_.SetCommandBase(first, (std::string(kRequiredHeader) + "@PJL SET DUPLEX = ON \r\n").c_str(), &changeSize), 0);
    EXPECT_EQ(Base(second).size, 0);
    ASSERT_EQ(api_.SetCommandBase(second, kRequiredHeader, &changeSize), 0);
    EXPECT_EQ(api_.UpdateCommand(first, "@PJL SET PAPER = A5 \r\n", &changeSize), 1);
    // The second handle's context never saw the first one's values.
    EXPECT_EQ(api_.UpdateCommand(second, "@PJL SET PAPER = A5 \r\n", &changeSize), 0);
    EXPECT_EQ(Change(second).size, 0);
    EXPECT_EQ(Change(first).bytes, std::string("@PJL SET DUPLEX = OFF \r\n") + '\0');
}

TEST_F(ExcLibrary, IniFileNameFollowsTheBufferContract) {
    const Answer whole = Ask([&](int size, char* buffer, int* needed) {
        return api_.GetIniFileName(PrinterName().c_str(), size, buffer, needed);
    });
    ASSERT_EQ(whole.result, 0);
    ASSERT_GT(whole.size, 5);
    EXPECT_EQ(whole.bytes.back(), '\0');
    EXPECT_EQ(whole.bytes.substr(whole.bytes.size() - 5), std::string(".ini") + '\0');
    for (const int bufferSize : {0, whole.size - 1, whole.size}) {
        std::string buffer(static_cast<size_t>(whole.size), '#');
        int needed = -7;
        EXPECT_EQ(api_.GetIniFileName(PrinterName().c_str(), bufferSize, buffer.data(), &needed), bufferSize < whole.size ? 1 : 0);
        EXPECT_EQ(needed, whole.size);
    }
    // A null buffer is never written, whatever size comes with it: the size is stored, 1 answered.
    int needed = -7;
    EXPECT_EQ(api_.GetIniFileName(PrinterName().c_str(), whole.size, nullptr, &needed), 1);
    EXPECT_EQ(needed, whole.size);
    EXPECT_EQ(api_.GetIniFileName("No Such Printer", 0, nullptr, &needed), -1);
}

uint16_t U16At(const std::string& bytes, size_t offset) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[offset]) | static_cast<uint8_t>(bytes[offset + 1]) << 8);
}

TEST_F(ExcLibrary, DriverDevmodeComesInTheAnsiLayout) {
    constexpr int kAnsiSize = 1236 - 64;
    int needed = -7;
    EXPECT_EQ(api_.GetDriverDevmode(PrinterName().c_str(), 1, 0, nullptr, &needed), 1);
    EXPECT_EQ(needed, kAnsiSize);
    std::string devmode(kAnsiSize, '#');
    EXPECT_EQ(api_.GetDriverDevmode(PrinterName().c_str(), 1, kAnsiSize - 1, devmode.data(), &needed), 1);
    EXPECT_EQ(devmode, std::string(kAnsiSize, '#'));
    EXPECT_EQ(api_.GetDriverDevmode(PrinterName().c_str(), 2, kAnsiSize, devmode.data(), &needed), -1);
    ASSERT_EQ(api_.GetDriverDevmode(PrinterName().c_str(), 1, kAnsiSize, devmode.data(), &needed), 0);
    const std::string name = PrinterName().substr(0, 31);
    EXPECT_EQ(std::string(devmode.c_str()), name);
    EXPECT_EQ(U16At(devmode, 36), 156);   // dmSize of the ANSI public part
    EXPECT_EQ(U16At(devmode, 38), 1016);  // dmDriverExtra
    EXPECT_EQ(devmode.substr(156, 4), "TAVL");  // the private part follows the public part
    EXPECT_EQ(api_.GetDriverDevmode("No Such Printer", 1, kAnsiSize, devmode.data(), &needed), -1);
}

}  // namespace
}  // namespace tavl::test

namespace tavl::test {
namespace {

// Passwords in the printer's default device mode never travel in the device mode handed out.
TEST_F(ExcLibrary, DriverDevmodeCarriesNoPasswords) {
    char secret[9] = "s3cr3t!";
    ASSERT_TRUE(StorePrinterDefault([&](PrinterContext* context) {
        for (const uint16_t id : {uint16_t{207}, uint16_t{208}}) SetItemValue(context, id, reinterpret_cast<LONG_PTR>(secret));
    }));
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer, nullptr));
    PrinterContext* context = OpenPrinterContext(printer, printer, nullptr, 0x100000);
    ASSERT_NE(context, nullptr);
    const std::string kept(reinterpret_cast<const char*>(GetItemValue(context, 207)));
    ClosePrinterContext(context);
    FlushContextCache(1);
    ClosePrinter(printer);
    ASSERT_EQ(kept, secret);  // the context of the printer holds the password

    std::string devmode(1236 - 64, '\0');
    int size = 0;
    ASSERT_EQ(api_.GetDriverDevmode(PrinterName().c_str(), 1, static_cast<int>(devmode.size()), devmode.data(), &size), 0);
    EXPECT_EQ(devmode.find("s3cr3t!"), std::string::npos);
}

}  // namespace
}  // namespace tavl::test
