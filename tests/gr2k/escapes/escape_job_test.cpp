// Escapes sent through the engine to the installed renderer as GDI sends them on a printer device
// context: job values reach the job header only through its PJL gate, and a password set once
// serves every document printed on the context.
#include <gtest/gtest.h>

#include <string>

#include "common/settings/setting_access.h"
#include "gr2k/document/print_job_fixture.h"
#include "gr2k/escapes/escape_codes.h"

namespace tavl::gr::test {
namespace {

class EscapeJobTest : public PrintJobTest {
protected:
    ULONG Escape(ULONG code, const std::string& text) {
        auto escape = reinterpret_cast<decltype(&DrvEscape)>(reinterpret_cast<void*>(host_.Hook(INDEX_DrvEscape)));
        return escape(host_.Surface(), code, static_cast<ULONG>(text.size() + 1), const_cast<char*>(text.c_str()), 0,
                      nullptr);
    }
};

TEST_F(EscapeJobTest, JobValuesFromEscapesCannotAddPjlLines) {
    Enable();
    const std::string hostile = "v\"\r\n@PJL SET COPIES = 99\r\n";
    for (const JobValueEscape& row : kJobValueEscapes) {
        if (row.code != escape::kTelLine) {
            EXPECT_EQ(Escape(row.code, hostile), 1u) << row.code;
        }
    }
    ASSERT_TRUE(host_.StartDoc(u"escapes", 1));
    ASSERT_TRUE(host_.StartPage());
    ASSERT_TRUE(host_.SendPage());
    ASSERT_TRUE(host_.EndDoc());
    const std::string bytes = JobBytes();
    EXPECT_EQ(bytes.find("\n@PJL SET COPIES = 99"), std::string::npos);
    EXPECT_EQ(DecodedJob().text.find("    @PJL SET COPIES = 99"), std::string::npos);
}

// An application sets the job password once and prints two documents on one device context: the
// settings reload of each document's start keeps it, so both jobs are sent with it.
TEST_F(EscapeJobTest, APasswordSetOnceServesEveryDocumentOfTheContext) {
    Enable();
    EXPECT_EQ(Escape(113, "secret"), 1u);
    for (int document = 1; document <= 2; ++document) {
        SCOPED_TRACE(document);
        ASSERT_TRUE(host_.StartDoc(u"document", static_cast<DWORD>(document)));
        EXPECT_STREQ(reinterpret_cast<const char*>(GetItemValue(Record()->context, 207)), "secret");
        ASSERT_TRUE(host_.StartPage());
        ASSERT_TRUE(host_.SendPage());
        ASSERT_TRUE(host_.EndDoc());
        DecodedJob();
    }
}

}  // namespace
}  // namespace tavl::gr::test
