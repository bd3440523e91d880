// The document and page sequence through the output plug-in of the sample printer.
#include "gr2k/document/page_sequence.h"

#include <gtest/gtest.h>

#include "common/settings/setting_access.h"
#include "gr2k/stream/stream_packet.h"
#include "platform/processenv.h"
#include "print_session_fixture.h"

namespace tavl::gr::test {
namespace {

std::string Packet(PacketType type, const std::string& body = {}) {
    const StreamPacketHeader header = MakePacketHeader(type, static_cast<uint32_t>(body.size()));
    return std::string(reinterpret_cast<const char*>(header.bytes), sizeof header.bytes) + body;
}

std::string PageFraming() {
    return Packet(PacketType::PageHeader) + Packet(PacketType::Separator) + Packet(PacketType::PageTrailer);
}

std::u16string PathVariable() {
    char16_t value[4096] = {};
    const DWORD length = GetEnvironmentVariableW(u"PATH", value, 4096);
    return std::u16string(value, length < 4096 ? length : 0);
}

TEST_F(PrintSessionTest, ATwoPageJobIsFramedAndNamed) {
    ASSERT_TRUE(StartDocument(Target(), u"Quarterly report", 7));
    for (int page = 0; page < 2; ++page) {
        ASSERT_TRUE(StartPage(Target()));
        ASSERT_TRUE(SendPage(Target()));
    }
    EXPECT_EQ(Job().pageCount, 2u);
    EXPECT_EQ(Job().jobId, 7u);
    ASSERT_TRUE(EndDocument(Target()));
    EXPECT_EQ(Job().jobFlags & (job_flag::kDocumentStarted | job_flag::kPageOpen), 0u);
    EXPECT_EQ(Job().jobName, nullptr);
    EXPECT_EQ(JobBytes(), Packet(PacketType::JobHeader) +
                              Packet(PacketType::JobHeader, "@PJL SET JOBNAME = \"Quarterly report\"\r\n") +
                              PageFraming() + PageFraming());
    EXPECT_EQ(DecodedJob().pages, 2u);
}

TEST_F(PrintSessionTest, ADocumentNameCannotAddPjlCommands) {
    ASSERT_TRUE(StartDocument(Target(), u"a\"\r\n@PJL SET COPIES = 99\r\n@PJL ENTER LANGUAGE = X", 1));
    ASSERT_TRUE(StartPage(Target()));
    ASSERT_TRUE(SendPage(Target()));
    ASSERT_TRUE(EndDocument(Target()));
    const std::string bytes = JobBytes();
    const std::string name = "@PJL SET JOBNAME = \"a@PJL SET COPIES = 99@PJL ENTER LANGUAGE = X\"\r\n";
    EXPECT_NE(bytes.find(Packet(PacketType::JobHeader, name)), std::string::npos);
    EXPECT_EQ(DecodedJob().text.find("    @PJL SET COPIES"), std::string::npos);
}

TEST_F(PrintSessionTest, AFailedPluginWriteAbortsTheJob) {
    SetWriteLimit(12);
    ASSERT_TRUE(StartDocument(Target(), u"Aborted", 1));
    EXPECT_FALSE(StartPage(Target()));
    EXPECT_TRUE(Job().jobFlags & job_flag::kOutputAborted);
    SendPage(Target());
    EXPECT_FALSE(StartPage(Target()));
    ASSERT_TRUE(EndDocument(Target()));
    EXPECT_EQ(JobBytes().size(), 12u);
}

TEST_F(PrintSessionTest, PagesAreCountedOnceWhateverTheOrderOfTheHooks) {
    ASSERT_TRUE(StartDocument(Target(), nullptr, 1));
    ASSERT_TRUE(StartPage(Target()));
    ASSERT_TRUE(StartPage(Target()));  // a page already open counts once
    EXPECT_EQ(Job().pageCount, 1u);
    ASSERT_TRUE(SendPage(Target()));
    ASSERT_TRUE(SendPage(Target()));  // a page sent without a start counts too
    EXPECT_EQ(Job().pageCount, 2u);
    ASSERT_TRUE(EndDocument(Target()));
    // No name, no job-name packet.
    EXPECT_EQ(JobBytes(), Packet(PacketType::JobHeader) + PageFraming() + Packet(PacketType::PageTrailer));
}

TEST_F(PrintSessionTest, APassThroughJobsFirstPageHasOnlyTheJobHeader) {
    Job().passThrough = 1;
    ASSERT_TRUE(StartDocument(Target(), nullptr, 1));
    for (int page = 0; page < 2; ++page) {
        ASSERT_TRUE(StartPage(Target()));
        ASSERT_TRUE(SendPage(Target()));
    }
    ASSERT_TRUE(EndDocument(Target()));
    EXPECT_EQ(JobBytes(), Packet(PacketType::JobHeader) + PageFraming());
}

TEST_F(PrintSessionTest, AContinuedJobSendsTheJobHeaderAgainWithoutTheName) {
    ASSERT_TRUE(StartDocument(Target(), u"Before", 1));
    ASSERT_TRUE(StartPage(Target()));
    ASSERT_TRUE(SendPage(Target()));
    // The job moves to a new device record: the plug-in, its job and the page count stay.
    Job().jobFlags |= job_flag::kContinuedAfterReset;
    ASSERT_TRUE(StartDocument(Target(), u"After", 1));
    ASSERT_TRUE(StartPage(Target()));
    ASSERT_TRUE(SendPage(Target()));
    EXPECT_EQ(Job().pageCount, 2u);
    ASSERT_TRUE(EndDocument(Target()));
    EXPECT_EQ(JobBytes(), Packet(PacketType::JobHeader) + Packet(PacketType::JobHeader, "@PJL SET JOBNAME = \"Before\"\r\n") +
                              PageFraming() + Packet(PacketType::JobHeader) + PageFraming());
}

TEST_F(PrintSessionTest, TheDriverFolderJoinsPathOnce) {
    SetEnvironmentVariableW(u"PATH", u"C:\\WINDOWS");
    for (int job = 0; job < 2; ++job) {
        ASSERT_TRUE(StartDocument(Target(), nullptr, 1));
        ASSERT_TRUE(EndDocument(Target()));
    }
    EXPECT_EQ(PathVariable(), u"C:\\WINDOWS;C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3");
    SetEnvironmentVariableW(u"PATH", nullptr);
}

TEST_F(PrintSessionTest, TheApplicationApiFlagIsReadAtTheStartOfTheDocument) {
    SetItemValue(Target().context, 243, 1);
    ASSERT_TRUE(StartDocument(Target(), nullptr, 1));
    EXPECT_EQ(Job().apiFlag, 1u);
    ASSERT_TRUE(EndDocument(Target()));
}

TEST_F(PrintSessionTest, WithoutThePluginTheDocumentDoesNotStart) {
    DocumentTarget target = Target();
    target.pluginFileName = u"MISSING.DLL";
    EXPECT_FALSE(StartDocument(target, nullptr, 1));
    EXPECT_EQ(target.stream->pluginModule, nullptr);
    target.pluginFileName = nullptr;
    EXPECT_FALSE(StartDocument(target, nullptr, 1));
}

}  // namespace
}  // namespace tavl::gr::test
