// Single job values read from and written to the job-control library of the sample printer's
// package, bounded by their item's field.
#include <string>

#include "common/context/context_cache.h"
#include "common/context/printer_context_open.h"
#include "common/job_control/job_control.h"
#include "common/settings/setting_access.h"
#include "exclude/exc_exports.h"
#include "exclude/exc_library_fixture.h"
#include "exclude/exc_session.h"
#include "exclude/job_control_access.h"

namespace tavl::test {
namespace {

class JobControlAccess : public ExcLibrary {
protected:
    void SetUp() override {
        ExcLibrary::SetUp();
        ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer_, nullptr));
        // The printer's store in the library is prepared as the driver's install prepares it.
        PrinterContext* context = OpenPrinterContext(printer_, printer_, nullptr, 0x100000);
        ASSERT_NE(context, nullptr);
        PrepareJobControlStore(context);
        ClosePrinterContext(context);
        FlushContextCache(1);
    }
    void TearDown() override {
        if (printer_) ClosePrinter(printer_);
        ExcLibrary::TearDown();
    }
    bool Write(uint32_t itemCode, const std::u16string& text) {
        return exc::WriteJobControlValue(printer_, itemCode, 1, text.c_str(),
                                         static_cast<uint32_t>((text.size() + 1) * sizeof(char16_t))) == 1;
    }
    HANDLE printer_ = nullptr;
};

TEST_F(JobControlAccess, ValuesAreCutToTheirItemsField) {
    struct Case {
        uint32_t itemCode;
        size_t keptChars;  // limit / 2 - 1
    };
    for (const Case c : {Case{1, 8}, Case{2, 16}, Case{6, 64}}) {
        SCOPED_TRACE(c.itemCode);
        ASSERT_TRUE(Write(c.itemCode, std::u16string(200, u'7')));
        const uint32_t limit = exc::JobControlReadLimit(c.itemCode);
        std::u16string buffer(limit / 2 + 4, u'#');
        ASSERT_EQ(exc::ReadJobControlValue(printer_, c.itemCode, 1, buffer.data()), 1);
        EXPECT_EQ(std::u16string(buffer.c_str()), std::u16string(c.keptChars, u'7'));
        EXPECT_EQ(buffer.substr(limit / 2), std::u16string(4, u'#'));  // nothing past the field
    }
    ASSERT_TRUE(Write(1, u"1234"));
    char16_t code[10] = {};
    ASSERT_EQ(exc::ReadJobControlValue(printer_, 1, 1, code), 1);
    EXPECT_EQ(std::u16string(code), u"1234");
}

TEST_F(JobControlAccess, HandleTakesTheUserCodeOfTheLibrary) {
    ASSERT_TRUE(Write(1, u"4321"));
    // The handle's context is the library's own: this test opens one with the library's code linked in.
    exc::ExcSession* session = ExcGetExclusive(PrinterName().c_str());
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(GetItemValue(session->context, 203))), "4321");
    ExcFreeExclusive(session);
}

TEST_F(JobControlAccess, MissingLibraryReadsNothing) {
    // Neither the driver folder's copy nor the system folder's.
    ASSERT_TRUE(DeleteFileW(DriverFolderFile(u"ZORJC32.DLL").c_str()));
    ASSERT_TRUE(DeleteFileW(u"C:\\WINDOWS\\system32\\ZORJC32.DLL"));
    char16_t buffer[10] = {u'x', 0};
    EXPECT_EQ(exc::ReadJobControlValue(printer_, 1, 1, buffer), 0);
    EXPECT_EQ(buffer[0], u'x');
    EXPECT_EQ(exc::WriteJobControlValue(printer_, 1, 1, u"1", 4), 0);
    ExcHandle* handle = Open();
    EXPECT_NE(handle, nullptr);
}

}  // namespace
}  // namespace tavl::test
