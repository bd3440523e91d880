// The document and page sequence through the output plug-in of the sample printer.
#include <gtest/gtest.h>

#include <filesystem>

#include "gr2k/document/print_job_fixture.h"
#include "gr2k/document/page_sequence.h"
#include "gr2k/records/command_record_layout.h"
#include "gr2k/stream/job_name_packet.h"
#include "gr2k/stream/stream_packet.h"
#include "platform/machine/machine_control.h"
#include "platform/processes/processenv.h"
#include "platform/spooler/spooler_jobs_control.h"
#include "platform/spooler/winspool.h"

namespace tavl::gr::test {
namespace {

std::string Packet(PacketType type, const std::string& body = {}) {
    const StreamPacketHeader header = MakePacketHeader(type, static_cast<uint32_t>(body.size()));
    return std::string(reinterpret_cast<const char*>(header.bytes), sizeof header.bytes) + body;
}

// The sample model's templates with its default settings and the fixture's clock: the names of the
// driver and the printer, the settings file and the driver's folder, then every setting the printer
// acts on.
const std::string kJobHeader =
    "\x1B%-12345X@PJL\r\n"
    "@PJL JOB NAME=\"TAVL Office 5000\"\r\n"
    "@PJL SET TAVLDRIVERNAME = \"TAVL Office 5000 Driver\" \r\n"
    "@PJL SET TAVLPRINTERNAME = \"TAVL Office 5000\" \r\n"
    "@PJL SET TAVLSETTINGSFILE = \"C:\\_tavl\\TVK7K170.ini\" \r\n"
    "@PJL SET TAVLDRIVERFOLDER = \"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\\" \r\n"
    "@PJL SET DATE = \"2026/03/02\" \r\n"
    "@PJL SET TIME = \"09:30:15\" \r\n"
    "@PJL SET JOBMODE = NORMAL \r\n"
    "@PJL SET RESOLUTION = 600 \r\n"
    "@PJL SET PRINTQUALITY = STANDARD \r\n"
    "@PJL SET RENDERMODE = COLOR \r\n"
    "@PJL SET ECONOMODE = OFF \r\n"
    "@PJL SET APLPAGELAYOUT = PORTRAIT \r\n"
    "@PJL SET APLPAGESIZE = A4 \r\n"
    "@PJL SET LOCALE = US \r\n"
    "@PJL SET PAPER = SAME \r\n"
    "@PJL SET SCALETYPE = OFF \r\n"
    "@PJL SET PAPERSCALEW = 100 \r\n"
    "@PJL SET PAPERSCALEH = 100 \r\n"
    "@PJL SET TRAY = ALL \r\n"
    "@PJL SET MEDIATYPE = PLAIN \r\n"
    "@PJL SET PRINTAREA = STANDARD \r\n"
    "@PJL SET COPIES = 1 \r\n"
    "@PJL SET COLLATE = SORT \r\n"
    "@PJL SET PAGEORDER = NORMAL \r\n"
    "@PJL SET OUTPUTFACE = FACEDOWN \r\n"
    "@PJL SET DUPLEX = OFF \r\n"
    "@PJL SET WATERMARK = OFF \r\n"
    "@PJL SET JAMRECOVERY = ON \r\n"
    "@PJL SET FONTMODE = SUBSTITUTE \r\n"
    "@PJL SET SUBFONTTABLE = \"Arial+Univers/Times New Roman+CG Times/Courier New+Courier\" \r\n"
    "@PJL ENTER LANGUAGE=TAVL\r\n"
    "@PJL SET DEVFONTID = \"1+Courier/2+CG Times/3+Univers/4+Letter Gothic\" \r\n";
const std::string kPageHeader = "@PJL SET RENDERMODE = COLOR \r\n";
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

// A long title reaches the printer whole; only a name whose Shift-JIS bytes would pass the job
// record's 16-bit length is cut, at a character.
TEST_F(PrintJobTest, LongDocumentNamesAreCutOnlyWhereTheirLengthStopsFitting) {
    Enable();
    struct Case {
        std::u16string document;
        size_t units;  // kept
    };
    const Case cases[] = {
        {std::u16string(300, u'\u66F8'), 300},
        {std::u16string(40000, u'\u66F8'), kMaxJobNameUnits},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        ASSERT_TRUE(SetJobName(Record(), reinterpret_cast<const WCHAR*>(c.document.c_str())));
        EXPECT_EQ(Record()->jobNameLength, static_cast<int16_t>(2 * c.units));
        std::string bytes;
        for (size_t i = 0; i < c.units; ++i) bytes += "\x8F\x91";
        EXPECT_EQ(std::string(Record()->jobName), bytes);
    }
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
    EXPECT_EQ(DecodedJob().text.find("    @PJL SET COPIES = 99"), std::string::npos);
}

// The value of printer data, or empty.
std::string PrinterData(HANDLE printer, const char16_t* name) {
    DWORD type = 0, needed = 0;
    std::string value(4096, '\0');
    if (GetPrinterDataW(printer, const_cast<LPWSTR>(name), &type, reinterpret_cast<LPBYTE>(value.data()),
                        static_cast<DWORD>(value.size()), &needed) != ERROR_SUCCESS) {
        return {};
    }
    return value.substr(0, needed);
}

void SetBinaryPrinterData(HANDLE printer, const char16_t* name, std::string value) {
    ASSERT_EQ(SetPrinterDataW(printer, const_cast<LPWSTR>(name), REG_BINARY, reinterpret_cast<LPBYTE>(value.data()),
                              static_cast<DWORD>(value.size())),
              static_cast<DWORD>(ERROR_SUCCESS));
}

// A font name field of 32 wide characters holding the name.
void PutFontName(std::string& field, size_t at, const std::u16string& name) {
    for (size_t i = 0; i < 32; ++i) {
        const char16_t unit = i < name.size() ? name[i] : u'\0';
        field[at + 2 * i] = static_cast<char>(unit & 0xFF);
        field[at + 2 * i + 1] = static_cast<char>(unit >> 8);
    }
}

// Font names from printer data that try to end their quoted list and their line: they stay inside
// their list, and the job header holds exactly the lines of the templates.
TEST_F(PrintJobTest, HostileFontNamesAddNoPjlLine) {
    const std::u16string hostile = u"\"\r\n@PJL SET COPIES=99\x7F\x01";
    std::string deviceFonts = PrinterData(printer_, u"DeviceFont");
    ASSERT_GE(deviceFonts.size(), 68u);
    PutFontName(deviceFonts, 4, u"Courier" + hostile);
    ASSERT_NO_FATAL_FAILURE(SetBinaryPrinterData(printer_, u"DeviceFont", deviceFonts));
    std::string face = PrinterData(printer_, u"TTFontTable1");
    ASSERT_EQ(face.size(), 64u);
    PutFontName(face, 0, u"Arial" + hostile);
    ASSERT_NO_FATAL_FAILURE(SetBinaryPrinterData(printer_, u"TTFontTable1", face));

    Enable();
    ASSERT_TRUE(host_.StartDoc(u"", 1));
    ASSERT_TRUE(host_.StartPage());
    ASSERT_TRUE(host_.SendPage());
    ASSERT_TRUE(host_.EndDoc());
    std::string header = kJobHeader;
    header.replace(header.find("Arial+"), 6, "Arial@PJL SET COPIES=99+");
    header.replace(header.find("1+Courier/"), 10, "1+Courier@PJL SET COPIES=99/");
    EXPECT_EQ(JobBytes().substr(0, 8 + header.size()), Packet(PacketType::JobHeader, header));
    EXPECT_EQ(DecodedJob().text.find("    @PJL SET COPIES=99"), std::string::npos);
}

// With EMF spooling the engine's document name is the spool file's; the job's name is the one the
// spooler holds for the job, when it holds one.
TEST_F(PrintJobTest, WithEmfSpoolingTheJobIsNamedAsTheSpoolerHasIt) {
    ASSERT_TRUE(machine::AddPrintJob(setup::kSamplePrinterName, 7, u"alice", u"Quarterly report"));
    ASSERT_TRUE(machine::AddPrintJob(setup::kSamplePrinterName, 8, u"alice", u""));
    const struct {
        LONG_PTR emfSpooling;
        DWORD jobId;
        const char* name;
    } cases[] = {{1, 7, "Quarterly report"}, {0, 7, "00007.SPL"}, {1, 8, "00007.SPL"}, {1, 9, "00007.SPL"}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.jobId);
        // EMF spooling follows the spool type: 3 spools EMF on every port, 2 never.
        Enable({{kSettingSpoolType, testCase.emfSpooling ? 3 : 2}});
        ASSERT_EQ(Record()->emfSpooling, static_cast<uint32_t>(testCase.emfSpooling));
        ASSERT_TRUE(host_.StartDoc(u"00007.SPL", testCase.jobId));
        ASSERT_TRUE(host_.StartPage());
        ASSERT_TRUE(host_.SendPage());
        ASSERT_TRUE(host_.EndDoc());
        const std::string name = std::string("@PJL SET JOBNAME = \"") + testCase.name + "\"\r\n";
        EXPECT_EQ(JobBytes().substr(8 + kJobHeader.size(), 8 + name.size()), Packet(PacketType::JobHeader, name));
        host_.DisablePDEV();
    }
}

TEST_F(PrintJobTest, AFailedPluginWriteAbortsTheJob) {
    Enable();
    SetWriteLimit(12);
    ASSERT_TRUE(host_.StartDoc(u"Aborted", 1));
    EXPECT_FALSE(host_.StartPage());
    EXPECT_TRUE(Record()->jobFlags & kJobOutputAborted);
    host_.SendPage();
    EXPECT_FALSE(host_.StartPage());
    // The document's end fails with the plug-in's reason: no success for a lost job.
    SetLastError(0);
    EXPECT_FALSE(host_.EndDoc());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    // The plug-in keeps no job it could not take whole.
    EXPECT_FALSE(std::filesystem::exists(machine_.HostPath(kJobFile)));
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
