// Packets of the stream: the job-name packet and its cleaned name, and the template packets.
#include <gtest/gtest.h>

#include <cstring>

#include "common/context/printer_context.h"
#include "gr2k/stream/job_name_packet.h"
#include "gr2k/stream/template_packets.h"
#include "stream_fixture.h"

namespace tavl::gr::test {
namespace {

std::string Header(PacketType type, uint32_t length) {
    const StreamPacketHeader header = MakePacketHeader(type, length);
    return std::string(reinterpret_cast<const char*>(header.bytes), sizeof header.bytes);
}

TEST_F(StreamTest, AJobNameOf10BytesGivesAJobHeaderPacketOfLength33) {
    ASSERT_TRUE(WriteJobNamePacket(stream_, "Report.doc", 10));
    EXPECT_EQ(log_.bytes, Header(PacketType::JobHeader, 33) + "@PJL SET JOBNAME = \"Report.doc\"\r\n");
}

TEST(CleanJobName, KeepsTheNameInsideItsQuotesAndItsLine) {
    const struct {
        std::u16string name;
        std::u16string clean;
    } rows[] = {
        {u"Report.doc", u"Report.doc"},
        {u"a\"\r\n@PJL SET COPIES = 99\r\n\"b", u"a@PJL SET COPIES = 99b"},
        {u"tab\there\x1B" u"E", u"tabhereE"},
        {u"del\x7F c1\x85 end", u"del c1 end"},
        {u"\xD800 lone and pair \xD83D\xDE00", u" lone and pair \xD83D\xDE00"},
        {u"\"\"\r\n", u""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::PrintToString(std::string(row.clean.begin(), row.clean.end())));
        EXPECT_EQ(CleanJobName(row.name), row.clean);
    }
}

TEST(CleanJobName, BoundsTheLengthAtACharacterBoundary) {
    // Only the job record's 16-bit byte length bounds a name: a long title stays whole.
    static_assert(2 * kMaxJobNameUnits <= 0x7FFF);
    EXPECT_EQ(CleanJobName(std::u16string(1000, u'n')).size(), 1000u);
    EXPECT_EQ(CleanJobName(std::u16string(40000, u'n')).size(), kMaxJobNameUnits);
    // A surrogate pair that would straddle the bound is left out whole.
    const std::u16string name = std::u16string(kMaxJobNameUnits - 1, u'n') + u"\xD83D\xDE00";
    EXPECT_EQ(CleanJobName(name), std::u16string(kMaxJobNameUnits - 1, u'n'));
}

TEST_F(StreamTest, WithoutAModelImageEveryTemplatePacketIsEmpty) {
    PrinterContext context{};  // no model image
    for (PrinterContext* owner : {static_cast<PrinterContext*>(nullptr), &context}) {
        log_.bytes.clear();
        ASSERT_TRUE(WriteJobHeaderPacket(stream_, owner));
        ASSERT_TRUE(WritePageHeaderPacket(stream_, owner));
        ASSERT_TRUE(WritePageTrailerPacket(stream_, owner));
        EXPECT_EQ(log_.bytes, Header(PacketType::JobHeader, 0) + Header(PacketType::PageHeader, 0) +
                                  Header(PacketType::Separator, 0) + Header(PacketType::PageTrailer, 0));
    }
}

// A fill pass that writes less than its size pass measured sends what it wrote, with that length.
TEST_F(StreamTest, AShorterFillPassSendsOnlyWhatItWrote) {
    const auto shrinking = [](BOOL fill, char* buffer, DWORD* size) {
        if (!fill) {
            *size = 40;
            return 1;
        }
        std::memcpy(buffer, "@PJL\r\n", 7);
        *size = 6;
        return 1;
    };
    ASSERT_TRUE(WriteTemplatePacket(stream_, PacketType::PageHeader, shrinking));
    EXPECT_EQ(log_.bytes, Header(PacketType::PageHeader, 6) + "@PJL\r\n");
}

TEST_F(StreamTest, AFailedTemplateWriteAbortsTheJob) {
    log_.acceptLimit = 4;
    EXPECT_FALSE(WriteJobHeaderPacket(stream_, nullptr));
    EXPECT_TRUE(record_->jobFlags & kJobOutputAborted);
}

}  // namespace
}  // namespace tavl::gr::test
