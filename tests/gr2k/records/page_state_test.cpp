// The state caches across the pages of a job: every page starts without state.
#include <gtest/gtest.h>

#include "gr2k/document/print_job_fixture.h"
#include "gr2k/records/state_setters.h"

namespace tavl::gr::test {
namespace {

// The opcodes behind the page-setup record of the record's open page.
std::string PageStateOpcodes(const DeviceRecord& record) {
    const OutputStream& stream = record.stream;
    std::string opcodes;
    for (const uint8_t* at = stream.firstBlockData + 16; at < stream.firstBlock.writePosition;) {
        opcodes += static_cast<char>(*at);
        at += *at == 0x33 || *at == 0x36 ? 8 : 4;
    }
    return opcodes;
}

TEST_F(PrintJobTest, EachPageSendsItsFirstLineAndRopAgain) {
    Enable();
    LineState line{};
    line.dashUnit = 1;
    line.width = 3;
    line.dashPattern = 0xFFFFFFFF;
    ASSERT_TRUE(host_.StartDoc(u"", 1));
    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(host_.StartPage());
        for (int shape = 0; shape < 2; ++shape) {
            ASSERT_TRUE(SetLineState(Record(), line));
            ASSERT_TRUE(SetRop(Record(), 0xF0));
        }
        EXPECT_EQ(PageStateOpcodes(*Record()), "\x33\x34\x35\x36\x31");
        ASSERT_TRUE(host_.SendPage());
    }
    ASSERT_TRUE(host_.EndDoc());
    EXPECT_EQ(DecodedJob().pages, 2u);
}

}  // namespace
}  // namespace tavl::gr::test
