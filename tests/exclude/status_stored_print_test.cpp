// The stored print (print method 3) set through the application API on a custom paper: it is
// refused only when the print method's alert answers with the stored-print message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/devmode/devmode_layout.h"
#include "exclude/status/record_layouts.h"
#include "status_record_helpers.h"
#include "tavldrv_fixture.h"

namespace tavl::test {
namespace {

using exc::OutputPaperRecord;
using exc::PaperRecord;
using exc::PrintMethodRecord;

constexpr uint32_t kStatusPaper = 7;
constexpr uint32_t kStatusOutputPaper = 8;
constexpr uint32_t kStatusPrintMethod = 10;
constexpr uint32_t kOutputSameAsPaper = 1024;
constexpr uint32_t kStoredPrint = 3;

// A print method the model takes as a number (0 to 7) whose alert answers a stored print with the
// stored-print message, unless more than five copies raise the copies message first; a print size
// that may follow the paper; and a custom paper size.
constexpr char kModelExtension[] = R"(
*OpenUI *TPD_IDC_PAPER_CHOICE_PRINTSIZE: PickOne
*TPD_IDC_PAPER_CHOICE_PRINTSIZE IDS_PRINTSIZE_SAME: ""
*TPD_IDC_PAPER_CHOICE_PRINTSIZE IDS_PAPERSIZE_A4: ""
*DefaultTPD_IDC_PAPER_CHOICE_PRINTSIZE: IDS_PRINTSIZE_SAME
*CloseUI: *TPD_IDC_PAPER_CHOICE_PRINTSIZE
*OpenUI *TPD_IDC_SETUP_CHOICE_PRINTTYPE: Numeric
*NumericValue: 0 "1 0 0 7"
*CloseUI: *TPD_IDC_SETUP_CHOICE_PRINTTYPE
*Judge 901=StoredPrint: TPD_IDC_SETUP_CHOICE_PRINTTYPE == 3
*Judge 902=StoredManyCopies: StoredPrint && (TPD_IDC_PAPER_EDIT_COPIES > 5)
*Alert 11=StoredAlert: { {StoredManyCopies TPD_CopiesIllegalMessage MB_ICONINFORMATION MB_OK AlertAtOnce NULL} {StoredPrint TPD_StoredIllegalMessage MB_ICONEXCLAMATION MB_OK AlertAtOnce NULL} }
*Exclusive: { TPD_IDC_SETUP_CHOICE_PRINTTYPE NULL NULL NULL StoredAlert NULL NULL }
)";

class StoredPrint : public TavlDrvApi {
protected:
    void SetUp() override {
        TavlDrvApi::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        const std::u16string model = DriverFolderFile(u"TAVL5000.TPD");
        std::string text = machine_.ReadHostFile(model);
        const size_t paperDefault = text.find(kPaperDefaultLine);
        ASSERT_NE(paperDefault, std::string::npos);
        text.insert(paperDefault, kCustomPaperOption);
        // The model's own print-method list and its rule make way for the numeric one below.
        const size_t open = text.find("*OpenUI *TPD_IDC_SETUP_CHOICE_PRINTTYPE:");
        const size_t close = text.find("*CloseUI: *TPD_IDC_SETUP_CHOICE_PRINTTYPE", open);
        ASSERT_NE(close, std::string::npos);
        text.erase(open, text.find('\n', close) + 1 - open);
        const size_t rule = text.find("{TPD_IDC_SETUP_CHOICE_PRINTTYPE NULL NULL NULL NULL OnPrintMethod NULL}");
        if (rule != std::string::npos) {
            const size_t lineStart = text.rfind('\n', rule) + 1;
            text.erase(lineStart, text.find('\n', rule) + 1 - lineStart);
        }
        text += kModelExtension;
        ASSERT_TRUE(machine_.WriteHostFile(model, text));
        DeleteFileW(DriverFolderFile(u"TAVL5000.TIB").c_str());
        SetModelApiVersion(u"12");
    }
    // The handle's copies, as an application merges its device mode.
    void SetCopies(TAVLDrvHandle* handle, short copies) {
        std::vector<uint8_t> devmode(GetFullDevModeSize());
        ASSERT_GT(drv_.GetDevmode(handle, TAVLDRV_DM_CURRENT, devmode.data()), 0);
        auto* publicPart = reinterpret_cast<DEVMODEW*>(devmode.data());
        publicPart->dmCopies = copies;
        publicPart->dmFields |= DM_COPIES;
        std::vector<uint8_t> merged(devmode.size());
        ASSERT_GT(drv_.GetDevmodeEx(handle, TAVLDRV_DM_VALIDATE, merged.data(), devmode.data(), nullptr), 0);
        ASSERT_EQ(reinterpret_cast<DEVMODEW*>(merged.data())->dmCopies, copies);
    }
    void SetPaper(TAVLDrvHandle* handle, uint32_t paper) {
        auto record = MakeRecord<PaperRecord>(1);
        record.paper = paper;
        record.width = 1500;
        record.length = 2000;
        ASSERT_EQ(drv_.SetStatus(handle, kStatusPaper, &record, nullptr, 0), 0) << drv_.GetLastError(handle);
        auto output = MakeRecord<OutputPaperRecord>(1);
        output.paper = kOutputSameAsPaper;
        ASSERT_EQ(drv_.SetStatus(handle, kStatusOutputPaper, &output, nullptr, 0), 0) << drv_.GetLastError(handle);
    }
    int SetMethod(TAVLDrvHandle* handle, uint32_t method) {
        auto record = MakeRecord<PrintMethodRecord>(2);
        record.method = method;
        return drv_.SetStatus(handle, kStatusPrintMethod, &record, nullptr, 0);
    }
    uint32_t ReadMethod(TAVLDrvHandle* handle) {
        auto record = MakeRecord<PrintMethodRecord>(2);
        EXPECT_GT(drv_.GetStatus(handle, kStatusPrintMethod, &record, 0), 0);
        return record.method;
    }
};

TEST_F(StoredPrint, RefusedOnACustomPaperOnlyByTheStoredPrintMessage) {
    TAVLDrvHandle* handle = EnableAt(12);
    ASSERT_NE(handle, nullptr);
    const struct {
        const char* what;
        uint32_t paper;
        short copies;
        int result;
    } rows[] = {
        {"a paper of the model", 9, 1, 0},
        {"a custom paper: the stored-print message", 256, 1, -1},
        {"a custom paper whose alert answers with the copies message", 256, 10, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_EQ(SetMethod(handle, 0), 0) << drv_.GetLastError(handle);
        SetPaper(handle, row.paper);
        SetCopies(handle, row.copies);
        EXPECT_EQ(SetMethod(handle, kStoredPrint), row.result) << drv_.GetLastError(handle);
        EXPECT_EQ(ReadMethod(handle), row.result == 0 ? kStoredPrint : 0u);
    }
}

}  // namespace
}  // namespace tavl::test
