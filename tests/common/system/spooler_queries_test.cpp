// Spooler queries: information blocks, bidirectional and remote printers, "AdminChange".
#include "common/system/spooler_queries.h"

#include <gtest/gtest.h>

#include <string>

#include "common/base/memory.h"
#include "common/context/printer_context.h"
#include "platform/security/advapi32.h"
#include "platform/spooler/winspool.h"
#include "common/fixtures/printer_fixture.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

// The tests install a printer on a test machine and ask the spooler helpers about it through its
// handle or through a context that holds the handle. The information helpers return an allocated
// block whose strings lie inside it, so the caller compares first and then releases it with
// FreeMemory. The attribute tests give plain yes or no answers and turn a missing printer into no.
// The "AdminChange" reader reports both the stored number and whether it counts as set.
TEST(SpoolerQueries, InformationBlocksOfThePrinterAndDriver) {
    test::TestMachine machine;
    test::InstalledPrinter printer(machine);
    ASSERT_NE(printer.Handle(), nullptr);
    auto* info = reinterpret_cast<PRINTER_INFO_2W*>(GetPrinterInfo(printer.Handle(), 2));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(std::u16string(info->pPrinterName), u"Office Copier");
    EXPECT_EQ(std::u16string(info->pDriverName), u"TAVL Test Driver");
    FreeMemory(info);
    auto* driver = reinterpret_cast<DRIVER_INFO_3W*>(GetPrinterDriverInfo(printer.Handle(), 3));
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(std::u16string(driver->pDriverPath), std::u16string(test::kDriverFolder) + u"\\tavlgr.dll");
    FreeMemory(driver);
    EXPECT_EQ(GetPrinterInfo(nullptr, 2), nullptr);
    EXPECT_EQ(GetPrinterDriverInfo(nullptr, 3), nullptr);
}

TEST(SpoolerQueries, BidiAndRemoteFromThePrinterInformation) {
    struct Case {
        const char* what;
        const char16_t* name;  // a connection's full name holds its server
        DWORD attributes;
        const char16_t* server;
        bool bidi;
        bool remote;
    } cases[] = {
        {"local", u"Office Copier", PRINTER_ATTRIBUTE_LOCAL, u"", false, false},
        {"bidi", u"Office Copier", PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_ENABLE_BIDI, u"", true, false},
        {"connection", u"\\\\SRV-A\\Copier", PRINTER_ATTRIBUTE_NETWORK, u"SRV-A", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestMachine machine;
        // Machine and printer are created anew for each row, so the attributes and server of one
        // row cannot reach the next.
        test::InstalledPrinter printer(machine, {c.name, c.server, c.attributes});
        ASSERT_NE(printer.Handle(), nullptr);
        PrinterContext context{};
        context.printer = printer.Handle();
        EXPECT_EQ(IsBidiEnabled(&context), c.bidi);
        // One matching bit of the mask is enough: the "bidi" row has the first bit only, the
        // "connection" row the second only, and both answer yes. The "local" row has neither.
        EXPECT_EQ(HasPrinterAttribute(PRINTER_ATTRIBUTE_ENABLE_BIDI | PRINTER_ATTRIBUTE_NETWORK, &context),
                  c.bidi || c.remote);
        EXPECT_EQ(IsRemotePrinter(&context), c.remote);
        EXPECT_EQ(IsRemotePrinterHandle(printer.Handle()), c.remote);
    }
    // This context has no printer handle, so no information can be read, and both tests answer no.
    PrinterContext unreadable{};
    EXPECT_FALSE(IsBidiEnabled(&unreadable));
    EXPECT_FALSE(IsRemotePrinter(&unreadable));
}

TEST(SpoolerQueries, AdminChangeMustBeReadAndNonZero) {
    test::TestMachine machine;
    test::InstalledPrinter printer(machine);
    ASSERT_NE(printer.Handle(), nullptr);
    // The start value differs from both numbers stored later, so a 0 found in it afterwards was
    // really written by the reader.
    DWORD value = 0xcccccccc;
    EXPECT_FALSE(ReadAdminChangeValue(printer.Handle(), &value));  // absent
    // The name is a writable array because SetPrinterDataW takes a non-const string.
    WCHAR name[] = u"AdminChange";
    for (const DWORD stored : {0u, 7u}) {
        SCOPED_TRACE(stored);
        DWORD data = stored;
        ASSERT_EQ(SetPrinterDataW(printer.Handle(), name, REG_DWORD, reinterpret_cast<LPBYTE>(&data), 4),
                  static_cast<DWORD>(ERROR_SUCCESS));
        // A stored 0 is read successfully and delivered through the pointer, yet the function
        // returns false. The return value alone therefore cannot tell 0 from an absent value.
        EXPECT_EQ(ReadAdminChangeValue(printer.Handle(), &value), stored != 0);
        EXPECT_EQ(value, stored);
    }
}

}  // namespace
}  // namespace tavl
