// The document and page sequence through the output plug-in of the sample printer.
#include <gtest/gtest.h>

#include "gr2k/document/print_job_fixture.h"
#include "gr2k/records/command_record_layout.h"
#include "gr2k/stream/stream_packet.h"
#include "platform/processes/processenv.h"

namespace tavl::gr::test {
namespace {

std::string Packet(PacketType type, const std::string& body = {}) {
    const StreamPacketHeader header = MakePacketHeader(type, static_cast<uint32_t>(body.size()));
    return std::string(reinterpret_cast<const char*>(header.bytes), sizeof header.bytes) + body;
}

// The sample model's templates with its default settings and the fixture's clock.
const std::string kJobHeader =
    "\x1B%-12345X@PJL\r\n"
    "@PJL JOB NAME=\"TAVL Office 5000\"\r\n"
    "@PJL SET DATE = \"2026/03/02\" \r\n"
    "@PJL SET TIME = \"09:30:15\" \r\n"
    "@PJL SET RESOLUTION=600\r\n"
    "@PJL SET RENDERMODE=COLOR\r\n"
    "@PJL SET PAPER=A4\r\n@PJL SET LOCALE=US\r\n"
    "@PJL SET MEDIASOURCE=AUTO\r\n"
    "@PJL SET BINDING=NONE\r\n"
    "@PJL SET DUPLEX=OFF\r\n"
    "@PJL SET FONTMODE=SUBSTITUTE\r\n"
    "@PJL SET SUBFONTTABLE = \"Arial+Univers/Times New Roman+CG Times/Courier New+Courier\" \r\n"
    "@PJL ENTER LANGUAGE=TAVL\r\n"
    "@PJL SET DEVFONTID = \"1+Courier/2+CG Times/3+Univers/4+Letter Gothic\" \r\n";
const std::string kPageHeader = "@PJL SET RENDERMODE=COLOR\r\n";
const std::string kPageTrailer = "\f";

std::string JobHeader() { return Packet(PacketType::JobHeader, kJobHeader); }
std::string PageTrailer() { return Packet(PacketType::PageTrailer, kPageTrailer); }

// The page-end record, and the page-setup record of the record's surface and resolution.
const std::string kPageEnd("\x61\0\0\0", 4);
std::string PageSetup(const DeviceRecord& record) {
    const PageSetupRecord setup{kOpPageSetup, {}, record.surfaceWidth, record.surfaceHeight, record.resolution,
                                record.resolution};
    return std::string(reinterpret_cast<const char*>(&setup), sizeof setup);
}

// A page without drawing: header, separator, its setup and end records, trailer.
std::string PageFraming(const DeviceRecord& record) {
    return Packet(PacketType::PageHeader, kPageHeader) + Packet(PacketType::Separator) +
           Packet(PacketType::CommandBlock, PageSetup(record) + kPageEnd) + PageTrailer();
}

std::u16string PathVariable() {
    char16_t value[4096] = {};
    const DWORD length = GetEnvironmentVariableW(u"PATH", value, 4096);
    return std::u16string(value, length < 4096 ? length : 0);
}

TEST_F(PrintJobTest, ATwoPageJobIsFramedAndNamed) {
    Enable();
    ASSERT_TRUE(host_.StartDoc(u"Quarterly report", 7));
    for (int page = 0; page < 2; ++page) {
        ASSERT_TRUE(host_.StartPage());
        ASSERT_TRUE(host_.SendPage());
    }
    EXPECT_EQ(Record()->pageCount, 2u);
    EXPECT_EQ(Record()->jobId, 7u);
    ASSERT_TRUE(host_.EndDoc());
    EXPECT_EQ(Record()->jobFlags & (kJobDocumentStarted | kJobPageOpen), 0u);
    EXPECT_EQ(Record()->jobName, nullptr);
    EXPECT_EQ(JobBytes(), JobHeader() +
                              Packet(PacketType::JobHeader, "@PJL SET JOBNAME = \"Quarterly report\"\r\n") +
                              PageFraming(*Record()) + PageFraming(*Record()));
    EXPECT_EQ(DecodedJob().pages, 2u);
}

TEST_F(PrintJobTest, ADocumentNameCannotAddPjlCommands) {
    Enable();
    ASSERT_TRUE(host_.StartDoc(u"a\"\r\n@PJL SET COPIES = 99\r\n@PJL ENTER LANGUAGE = X", 1));
    ASSERT_TRUE(host_.StartPage());
    ASSERT_TRUE(host_.SendPage());
    ASSERT_TRUE(host_.EndDoc());
    const std::string bytes = JobBytes();
    const std::string name = "@PJL SET JOBNAME = \"a@PJL SET COPIES = 99@PJL ENTER LANGUAGE = X\"\r\n";
    EXPECT_NE(bytes.find(Packet(PacketType::JobHeader, name)), std::string::npos);
    EXPECT_EQ(DecodedJob().text.find("    @PJL SET COPIES"), std::string::npos);
}

TEST_F(PrintJobTest, AFailedPluginWriteAbortsTheJob) {
    Enable();
    SetWriteLimit(12);
    ASSERT_TRUE(host_.StartDoc(u"Aborted", 1));
    EXPECT_FALSE(host_.StartPage());
    EXPECT_TRUE(Record()->jobFlags & kJobOutputAborted);
    host_.SendPage();
    EXPECT_FALSE(host_.StartPage());
    ASSERT_TRUE(host_.EndDoc());
    EXPECT_EQ(JobBytes().size(), 12u);
}

TEST_F(PrintJobTest, PagesAreCountedOnceWhateverTheOrderOfTheHooks) {
    Enable();
    ASSERT_TRUE(host_.StartDoc(u"", 1));
    ASSERT_TRUE(host_.StartPage());
    ASSERT_TRUE(host_.StartPage());  // a page already open counts once
    EXPECT_EQ(Record()->pageCount, 1u);
    ASSERT_TRUE(host_.SendPage());
    ASSERT_TRUE(host_.SendPage());  // a page sent without a start counts too
    EXPECT_EQ(Record()->pageCount, 2u);
    ASSERT_TRUE(host_.EndDoc());
    // No name, no job-name packet.
    EXPECT_EQ(JobBytes(), JobHeader() + PageFraming(*Record()) + Packet(PacketType::CommandBlock, kPageEnd) +
                              PageTrailer());
}

TEST_F(PrintJobTest, APassThroughJobsFirstPageHasOnlyTheJobHeader) {
    Enable({{tavl::test::kPassThroughSetting, 1}});
    ASSERT_EQ(Record()->passThrough, 1);
    ASSERT_TRUE(host_.StartDoc(u"", 1));
    for (int page = 0; page < 2; ++page) {
        ASSERT_TRUE(host_.StartPage());
        ASSERT_TRUE(host_.SendPage());
    }
    ASSERT_TRUE(host_.EndDoc());
    EXPECT_EQ(JobBytes(), JobHeader() + PageFraming(*Record()));
}

TEST_F(PrintJobTest, AContinuedJobSendsTheJobHeaderAgainWithoutTheName) {
    Enable();
    ASSERT_TRUE(host_.StartDoc(u"Before", 1));
    ASSERT_TRUE(host_.StartPage());
    ASSERT_TRUE(host_.SendPage());
    // The job moves to a new device record: the plug-in, its job and the page count stay.
    Record()->jobFlags |= kJobContinuedAfterReset;
    ASSERT_TRUE(host_.StartDoc(u"After", 1));
    ASSERT_TRUE(host_.StartPage());
    ASSERT_TRUE(host_.SendPage());
    EXPECT_EQ(Record()->pageCount, 2u);
    ASSERT_TRUE(host_.EndDoc());
    EXPECT_EQ(JobBytes(), JobHeader() + Packet(PacketType::JobHeader, "@PJL SET JOBNAME = \"Before\"\r\n") +
                              PageFraming(*Record()) + JobHeader() + PageFraming(*Record()));
}

TEST_F(PrintJobTest, TheDriverFolderJoinsPathOnce) {
    Enable();
    SetEnvironmentVariableW(u"PATH", u"C:\\WINDOWS");
    for (int job = 0; job < 2; ++job) {
        ASSERT_TRUE(host_.StartDoc(u"", 1));
        ASSERT_TRUE(host_.EndDoc());
    }
    EXPECT_EQ(PathVariable(), u"C:\\WINDOWS;C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3");
    SetEnvironmentVariableW(u"PATH", nullptr);
}

TEST_F(PrintJobTest, TheApplicationApiFlagIsReadAtTheStartOfTheDocument) {
    Enable({{243, 1}});
    ASSERT_TRUE(host_.StartDoc(u"", 1));
    EXPECT_EQ(Record()->apiFlag, 1u);
    ASSERT_TRUE(host_.EndDoc());
}

TEST_F(PrintJobTest, WithoutThePluginTheDocumentDoesNotStart) {
    Enable();
    Record()->pluginFileName = u"MISSING.DLL";
    EXPECT_FALSE(host_.StartDoc(u"", 1));
    EXPECT_EQ(Record()->stream.pluginModule, nullptr);
    Record()->pluginFileName = nullptr;
    EXPECT_FALSE(host_.StartDoc(u"", 1));
}

}  // namespace
}  // namespace tavl::gr::test
