// One printer, one answer: what the Exc calls list and take, what the TAVLDrv capabilities and status
// items answer and what the spooler's capabilities say agree on the sample printer, and the device
// modes handed out are whole.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "exclude/tavldrv_fixture.h"
#include "platform/spooler/devmode.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "platform/windows/user32.h"
#include "tavl/tavldrv_caps.h"
#include "tavl/tavldrv_status.h"
#include "support/printer_info.h"

namespace tavl::test {
namespace {

using Names = std::vector<std::string>;

class ApiAgreement : public TavlDrvApi {
protected:
    // The values of a job command (allowedOnly 0: every value the printer offers; 1: those the rules
    // accept with the base).
    Names Values(ExcHandle* handle, const char* name, int allowedOnly) {
        std::string buffer(4096, '\0');
        int needed = 0;
        EXPECT_EQ(api_.GetCommandValue(handle, name, allowedOnly, static_cast<int>(buffer.size()), buffer.data(), &needed), 0);
        Names names;
        for (size_t at = 0; needed > 1 && at + 1 < static_cast<size_t>(needed) && buffer[at];) {
            names.emplace_back(buffer.data() + at);
            at += names.back().size() + 1;
        }
        return names;
    }
    std::vector<int32_t> CapsList(TAVLDrvHandle* handle, uint32_t id) {
        const intptr_t count = drv_.GetCaps(handle, id, nullptr);
        if (count <= 0 || count > 512) return {};
        std::vector<int32_t> list(static_cast<size_t>(count));
        EXPECT_EQ(drv_.GetCaps(handle, id, list.data()), count);
        return list;
    }
    std::vector<WORD> SpoolerList(WORD capability) {
        const int count = DeviceCapabilitiesW(setup::kSamplePrinterName, u"LPT1:", capability, nullptr, nullptr);
        if (count <= 0) return {};
        std::vector<WORD> list(static_cast<size_t>(count));
        DeviceCapabilitiesW(setup::kSamplePrinterName, u"LPT1:", capability, reinterpret_cast<LPWSTR>(list.data()), nullptr);
        return list;
    }
};

constexpr char kWholeBase[] =
    "@PJL SET APLPAGESIZE = A4 \r\n@PJL SET APLPAGELAYOUT = PORTRAIT \r\n@PJL SET PAPER = SAME \r\n"
    "@PJL SET TRAY = ALL \r\n@PJL SET DUPLEX = OFF \r\n@PJL SET COPIES = 1 \r\n@PJL SET SCALETYPE = PAPERSCALE \r\n"
    "@PJL SET PAPERSCALEW = 100 \r\n@PJL SET PAPERSCALEH = 100 \r\n";

// The job commands list what the capabilities offer: the papers, the trays, duplex both ways, the
// scale limits and copies' limits with their step of 1.
TEST_F(ApiAgreement, CommandValuesAreWhatTheCapabilitiesOffer) {
    TAVLDrvHandle* drv = EnableAt(12);
    ASSERT_NE(drv, nullptr);
    ExcHandle* handle = Open();
    ASSERT_NE(handle, nullptr);
    int changeSize = 0;
    ASSERT_EQ(api_.SetCommandBase(handle, kWholeBase, &changeSize), 0);

    // The papers (dmPaperSize) of both sides: A3, A4, A5, B4, B5, Letter, Legal, the ten custom sizes
    // and a custom paper of the device mode's own (CUSTOM to the job commands).
    const std::vector<int32_t> papers = CapsList(drv, TAVLDRV_CAPS_PAPERS);
    const std::vector<WORD> spoolerPapers = SpoolerList(DC_PAPERS);
    EXPECT_EQ(std::vector<int32_t>(spoolerPapers.begin(), spoolerPapers.end()), papers);
    // Every page size of the command's table is named; the printer takes the model's papers.
    EXPECT_EQ(Values(handle, "APLPAGESIZE", 0),
              (Names{"A0",     "A1",     "A2",     "A3WIDE", "A3",         "A4",          "A5",          "A6",
                     "JPOST",  "JPOSTD", "JISB1",  "JISB2",  "JISB3",      "JISB4",       "JISB5",       "JISB6",
                     "LETTER", "LEGAL",  "HALFLETTER", "LEDGER", "JISENVLONG3", "JISENVLONG4", "JISENVSQUARE2", "CUSTOM"}));
    EXPECT_EQ(Values(handle, "APLPAGESIZE", 1), (Names{"A3", "A4", "A5", "JISB4", "JISB5", "LETTER", "LEGAL", "CUSTOM"}));
    for (const int allowed : {0, 1}) {
        SCOPED_TRACE(allowed);
        // The bypass is supported, and the sample printer's device query reports one fitted.
        EXPECT_EQ(Values(handle, "TRAY", allowed), (Names{"ALL", "TRAY1", "TRAY2", "MANUAL"}));
        EXPECT_EQ(Values(handle, "DUPLEX", allowed), (Names{"ON", "OFF"}));
        EXPECT_EQ(Values(handle, "PAPERSCALEW", allowed), (Names{"25", "400", "1"}));
        EXPECT_EQ(Values(handle, "PAPERSCALEH", allowed), (Names{"25", "400", "1"}));
        EXPECT_EQ(Values(handle, "COPIES", allowed), (Names{"1", "999", "1"}));
    }
    // The trays: ALL, TRAY1, TRAY2 and MANUAL are the sources 7, 1, 3 and 4.
    const std::vector<WORD> bins = SpoolerList(DC_BINS);
    EXPECT_EQ(std::vector<int32_t>(bins.begin(), bins.end()), (std::vector<int32_t>{7, 1, 3, 4}));
    EXPECT_EQ(CapsList(drv, TAVLDRV_CAPS_PAPER_SOURCES), (std::vector<int32_t>{1, 3, 4, 7}));
    // The output papers: the paper itself, the five papers the PAPER command names and a size of the
    // job's own; the command takes each of them.
    EXPECT_EQ(CapsList(drv, TAVLDRV_CAPS_OUTPUT_PAPERS), (std::vector<int32_t>{1, 5, 9, 11, 13, 448, 1024}));
    EXPECT_EQ(Values(handle, "PAPER", 1), (Names{"SAME", "A4", "A5", "JISB5", "LETTER", "LEGAL", "CUSTOM"}));
    // The scale limits {width, length} and the copy limit.
    EXPECT_EQ(drv_.GetCaps(drv, TAVLDRV_CAPS_SCALE_MAX, nullptr), 400 | 400 << 16);
    EXPECT_EQ(drv_.GetCaps(drv, TAVLDRV_CAPS_SCALE_MIN, nullptr), 25 | 25 << 16);
    EXPECT_EQ(drv_.GetCaps(drv, TAVLDRV_CAPS_COPIES_MAX, nullptr), 999);
}

// Every value a job command's allowed list offers is one a set keeps: a header with the command at
// that value is taken whole (no change) and holds it. On the sample printer a single resolution
// line other than SRCRESOLUTIONW (which the others follow) settles back to the printer's
// resolution, and no staple or punch calls for a FORCEFEED line, so those are not offered alone.
TEST_F(ApiAgreement, AllowedValuesAreKeptBySets) {
    const char* commands[] = {"COLLATE", "OUTBIN", "TRAY", "DUPLEX", "APLPAGESIZE", "APLPAGELAYOUT", "PAPER",
                              "SCALETYPE", "BINDING", "NUP", "NUPENCLOSURE", "MEDIATYPE", "DSTRESOLUTIONH",
                              "DSTRESOLUTIONW", "SRCRESOLUTIONH", "SRCRESOLUTIONW", "COLORSELECT",
                              "SIMPLEXBINDING", "FORCEFEED", "BOOKLET"};
    ExcHandle* handle = Open();
    ASSERT_NE(handle, nullptr);
    int changeSize = 0;
    int offered = 0;
    for (const char* command : commands) {
        SCOPED_TRACE(command);
        const std::string prefix = std::string("@PJL SET ") + command + " = ";
        for (const std::string& first : Values(handle, command, 0)) {
            // A base that names the command (allowedOnly answers only for a command of the base).
            std::string named = kWholeBase;
            if (named.find(prefix) == std::string::npos) named += prefix + first + " \r\n";
            if (api_.SetCommandBase(handle, named.c_str(), &changeSize) < 0) continue;
            const std::string base = Base(handle).bytes;
            const Names allowed = Values(handle, command, 1);
            for (const std::string& value : allowed) {
                SCOPED_TRACE(value);
                ++offered;
                std::string header = base.substr(0, base.size() - 1);
                const size_t at = header.find(prefix);
                const std::string line = prefix + value + " \r\n";
                if (at == std::string::npos) {
                    header += line;
                } else {
                    header.replace(at, header.find("\r\n", at) + 2 - at, line);
                }
                ExcHandle* check = Open();
                ASSERT_NE(check, nullptr);
                EXPECT_EQ(api_.SetCommandBase(check, header.c_str(), &changeSize), 0) << Change(check).bytes;
                EXPECT_NE(Base(check).bytes.find(line), std::string::npos);
            }
            break;
        }
    }
    EXPECT_GT(offered, 20);
}

// A command whose options depend on another line (the binding and the booklet on duplex, the N-up
// frame on N-up, the simplex binding on duplex, the scales on the scale type, the page orders on
// the orientation) lists exactly the values a set of the base with that value keeps, each once,
// whatever the deciding line says. A number command's listed minimum and maximum are its values.
TEST_F(ApiAgreement, AllowedValuesAreExactlyThoseSetsKeepWhateverLineDecides) {
    const struct {
        const char* deciding;  // lines after the required header
        const char* command;
    } rows[] = {
        {"@PJL SET DUPLEX = OFF \r\n", "BINDING"},
        {"@PJL SET DUPLEX = ON \r\n", "BINDING"},
        {"@PJL SET DUPLEX = ON \r\n@PJL SET BOOKLET = BOOKLETC \r\n", "BINDING"},
        {"@PJL SET DUPLEX = OFF \r\n", "BOOKLET"},
        {"@PJL SET DUPLEX = ON \r\n", "BOOKLET"},
        {"@PJL SET DUPLEX = ON \r\n@PJL SET BINDING = TOP \r\n", "BOOKLET"},
        {"", "NUPENCLOSURE"},
        {"@PJL SET NUP = OFF \r\n", "NUPENCLOSURE"},
        {"@PJL SET NUP = 4IN1P2 \r\n", "NUPENCLOSURE"},
        {"@PJL SET DUPLEX = OFF \r\n", "SIMPLEXBINDING"},
        {"@PJL SET DUPLEX = ON \r\n", "SIMPLEXBINDING"},
        {"@PJL SET SCALETYPE = OFF \r\n", "PAPERSCALEW"},
        {"@PJL SET SCALETYPE = PAPERSCALE \r\n", "PAPERSCALEW"},
        {"@PJL SET SCALETYPE = PAPERDEFSCALE \r\n", "PAPERSCALEH"},
        {"@PJL SET APLPAGELAYOUT = LANDSCAPE \r\n", "NUP"},
        {"@PJL SET DUPLEX = ON \r\n", "TRAY"},
        {"@PJL SET DUPLEX = ON \r\n", "MEDIATYPE"},
    };
    const auto replaceLine = [](std::string header, const std::string& name, const std::string& value) {
        const std::string prefix = "@PJL SET " + name + " = ";
        const std::string line = prefix + value + " \r\n";
        const size_t at = header.find(prefix);
        if (at == std::string::npos) return header + line;
        return header.replace(at, header.find("\r\n", at) + 2 - at, line);
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.command) + " after " + row.deciding);
        ExcHandle* handle = Open();
        ASSERT_NE(handle, nullptr);
        const Names every = Values(handle, row.command, 0);
        ASSERT_FALSE(every.empty());
        const bool number = std::string(row.command).rfind("PAPERSCALE", 0) == 0;
        // The deciding line replaces the required header's own line of its name.
        std::string base = kRequiredHeader;
        for (std::string_view rest = row.deciding; !rest.empty();) {
            const std::string line(rest.substr(0, rest.find("\r\n") + 2));
            rest.remove_prefix(line.size());
            const size_t nameEnd = line.find(" = ");
            base = replaceLine(base, line.substr(9, nameEnd - 9), line.substr(nameEnd + 3, line.size() - nameEnd - 6));
        }
        base = replaceLine(base, row.command, every.front());
        int changeSize = 0;
        ASSERT_GE(api_.SetCommandBase(handle, base.c_str(), &changeSize), 0);
        const Names allowed = Values(handle, row.command, 1);
        Names once = allowed;
        std::sort(once.begin(), once.end());
        EXPECT_TRUE(std::adjacent_find(once.begin(), once.end()) == once.end()) << "listed " << testing::PrintToString(allowed);
        const Names values = number ? Names(every.begin(), every.begin() + 2) : every;
        const Names listed = number && allowed.size() >= 2 ? Names(allowed.begin(), allowed.begin() + 2) : allowed;
        for (const std::string& value : values) {
            SCOPED_TRACE(value);
            ExcHandle* check = Open();
            ASSERT_NE(check, nullptr);
            const std::string header = replaceLine(base, row.command, value);
            const bool kept = api_.SetCommandBase(check, header.c_str(), &changeSize) == 0 &&
                              Base(check).bytes.find("@PJL SET " + std::string(row.command) + " = " + value + " \r\n") !=
                                  std::string::npos;
            EXPECT_EQ(std::find(listed.begin(), listed.end(), value) != listed.end(), kept)
                << "listed " << testing::PrintToString(allowed) << "; change " << Change(check).bytes;
        }
    }
}

// A value the printer does not take is not kept quietly: the change names what the printer prints
// instead, as TAVLDrvSetStatus refuses it.
TEST_F(ApiAgreement, ValuesThePrinterDoesNotTakeAreReportedAsChanged) {
    TAVLDrvHandle* drv = EnableAt(12);
    ASSERT_NE(drv, nullptr);
    ExcHandle* handle = Open();
    ASSERT_NE(handle, nullptr);
    const struct {
        const char* paper;
        int result;
        const char* change;
    } rows[] = {
        {"A0", 1, "@PJL SET APLPAGESIZE = A4 \r\n"},         {"A6", 1, "@PJL SET APLPAGESIZE = A4 \r\n"},
        {"LEDGER", 1, "@PJL SET APLPAGESIZE = A4 \r\n"},     {"HALFLETTER", 1, "@PJL SET APLPAGESIZE = A4 \r\n"},
        {"JISB6", 1, "@PJL SET APLPAGESIZE = A4 \r\n"},      {"A5", 0, ""},
        {"JISB4", 0, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.paper);
        const std::string base = std::string("@PJL SET APLPAGESIZE = ") + row.paper +
                                 " \r\n@PJL SET APLPAGELAYOUT = PORTRAIT \r\n@PJL SET PAPER = SAME \r\n@PJL SET TRAY = MANUAL \r\n";
        int changeSize = -7;
        EXPECT_EQ(api_.SetCommandBase(handle, base.c_str(), &changeSize), row.result);
        const std::string expected = *row.change ? std::string(row.change) + '\0' : "";
        EXPECT_EQ(Change(handle).bytes, expected);
    }
    // An output paper the printer does not print on, and an update to one, are reported the same way.
    int changeSize = 0;
    const std::string outputA6 = std::string(kRequiredHeader).replace(std::string(kRequiredHeader).find("PAPER = A4"), 10, "PAPER = A6");
    EXPECT_EQ(api_.SetCommandBase(handle, outputA6.c_str(), &changeSize), 1);
    EXPECT_EQ(Change(handle).bytes, std::string("@PJL SET PAPER = SAME \r\n") + '\0');
    ASSERT_EQ(api_.SetCommandBase(handle, kRequiredHeader, &changeSize), 0);
    EXPECT_EQ(api_.UpdateCommand(handle, "@PJL SET APLPAGESIZE = A6 \r\n", &changeSize), 1);
    EXPECT_EQ(Change(handle).bytes, std::string("@PJL SET APLPAGESIZE = A4 \r\n") + '\0');

    // The status item refuses A6 as well.
    TAVLDrvPaperRecord paper{1, 70, 0, 0, 0, 0, 0, {}};
    EXPECT_EQ(drv_.SetStatus(drv, TAVLDRV_STATUS_PAPER, &paper, nullptr, 0), -1);
}

// Collation: the record read from status item 19 sets back, sorting turns off and on again, and the
// capabilities, the spooler and the default device mode agree that it is on.
TEST_F(ApiAgreement, CollationTurnsOffAndBackOn) {
    TAVLDrvHandle* drv = EnableAt(12);
    ASSERT_NE(drv, nullptr);
    EXPECT_EQ(DeviceCapabilitiesW(setup::kSamplePrinterName, u"LPT1:", DC_COLLATE, nullptr, nullptr), 1);
    EXPECT_EQ(CapsList(drv, TAVLDRV_CAPS_SORT_TYPES), (std::vector<int32_t>{0, 1}));
    TAVLDrvSwitchedRecord read{2, 0, 0, 0, {}, 0};
    ASSERT_EQ(drv_.GetStatus(drv, TAVLDRV_STATUS_SORT, &read, 2), 32);
    EXPECT_EQ(read.first, 1u);  // sorted by the driver
    EXPECT_NE(read.on, 0u);
    EXPECT_EQ(drv_.SetStatus(drv, TAVLDRV_STATUS_SORT, &read, nullptr, 0), 0) << drv_.GetLastError(drv);
    TAVLDrvSwitchedRecord off{2, 1, 0, 0, {}, 0};
    EXPECT_EQ(drv_.SetStatus(drv, TAVLDRV_STATUS_SORT, &off, nullptr, 0), 0);
    TAVLDrvSwitchedRecord on{2, 1, 0, 0, {}, 1};
    EXPECT_EQ(drv_.SetStatus(drv, TAVLDRV_STATUS_SORT, &on, nullptr, 0), 0) << drv_.GetLastError(drv);
    TAVLDrvSwitchedRecord back{2, 0, 0, 0, {}, 0};
    ASSERT_EQ(drv_.GetStatus(drv, TAVLDRV_STATUS_SORT, &back, 2), 32);
    EXPECT_EQ(back.first, 1u);
    EXPECT_NE(back.on, 0u);
    std::vector<uint8_t> devmode(2048, 0);
    ASSERT_GT(drv_.GetDevmode(drv, TAVLDRV_DM_CURRENT, devmode.data()), 0);
    EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(devmode.data())->dmCollate, DMCOLLATE_TRUE);
}

// Sorting is one answer: the printer sorts (DC_COLLATE, the sort types, status item 19), and the job
// commands list SORT among every value, allow it with the base and take it without a change.
TEST_F(ApiAgreement, CollateListsTheSortItTakes) {
    TAVLDrvHandle* drv = EnableAt(12);
    ASSERT_NE(drv, nullptr);
    ExcHandle* handle = Open();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(DeviceCapabilitiesW(setup::kSamplePrinterName, u"LPT1:", DC_COLLATE, nullptr, nullptr), 1);
    EXPECT_EQ(CapsList(drv, TAVLDRV_CAPS_SORT_TYPES), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(Values(handle, "COLLATE", 0), (Names{"SORT", "OFF"}));
    std::string options(64, '\0');
    int needed = 0;
    ASSERT_EQ(api_.GetPrinterOption(handle, "COLLATE", static_cast<int>(options.size()), options.data(), &needed), 0);
    EXPECT_EQ(SplitList(options.substr(0, static_cast<size_t>(needed))), (Names{"SORT", "OFF"}));
    for (const char* value : {"SORT", "OFF"}) {
        SCOPED_TRACE(value);
        const std::string base = std::string(kWholeBase) + "@PJL SET COLLATE = " + value + " \r\n";
        int changeSize = -7;
        EXPECT_EQ(api_.SetCommandBase(handle, base.c_str(), &changeSize), 0);
        EXPECT_EQ(Change(handle).bytes, "");
        EXPECT_EQ(Values(handle, "COLLATE", 1), (Names{"SORT", "OFF"}));
        EXPECT_EQ(Values(handle, "COLLATE", 0), (Names{"SORT", "OFF"}));
    }
}

// A paper of the caller's own size: the range the capabilities and the spooler advertise is the one
// status item 7 takes, and the handle's device mode carries the size it took.
TEST_F(ApiAgreement, CustomPaperWithinTheAdvertisedRangeIsTaken) {
    TAVLDrvHandle* drv = EnableAt(12);
    ASSERT_NE(drv, nullptr);
    const intptr_t largest = drv_.GetCaps(drv, TAVLDRV_CAPS_CUSTOM_PAPER_MAX, nullptr);
    const intptr_t smallest = drv_.GetCaps(drv, TAVLDRV_CAPS_CUSTOM_PAPER_MIN, nullptr);
    EXPECT_EQ(DeviceCapabilitiesW(setup::kSamplePrinterName, u"LPT1:", DC_MAXEXTENT, nullptr, nullptr), largest);
    EXPECT_EQ(DeviceCapabilitiesW(setup::kSamplePrinterName, u"LPT1:", DC_MINEXTENT, nullptr, nullptr), smallest);
    const auto width = [](intptr_t pair) { return static_cast<int16_t>(pair & 0xFFFF); };
    const auto length = [](intptr_t pair) { return static_cast<int16_t>(pair >> 16); };
    ASSERT_LT(width(smallest), width(largest));
    ASSERT_LT(length(smallest), length(largest));
    const struct {
        int16_t width;
        int16_t length;
        int result;
    } rows[] = {
        {1500, 2000, 0},
        {width(smallest), length(smallest), 0},
        {width(largest), length(largest), 0},
        {static_cast<int16_t>(width(smallest) - 1), 2000, -1},
        {1500, static_cast<int16_t>(length(largest) + 1), -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << " x " << row.length);
        TAVLDrvPaperRecord paper{1, 256, row.width, 0, row.length, 0, 0, {}};
        EXPECT_EQ(drv_.SetStatus(drv, TAVLDRV_STATUS_PAPER, &paper, nullptr, 0), row.result) << drv_.GetLastError(drv);
        if (row.result != 0) continue;
        TAVLDrvPaperRecord back{1, 0, 0, 0, 0, 0, 0, {}};
        ASSERT_EQ(drv_.GetStatus(drv, TAVLDRV_STATUS_PAPER, &back, 1), 32);
        EXPECT_EQ(back.paper, 256u);
        EXPECT_EQ(back.width, row.width);
        EXPECT_EQ(back.length, row.length);
        std::vector<uint8_t> devmode(2048, 0);
        ASSERT_GT(drv_.GetDevmode(drv, TAVLDRV_DM_CURRENT, devmode.data()), 0);
        const DEVMODEW* publicPart = reinterpret_cast<const DEVMODEW*>(devmode.data());
        EXPECT_EQ(publicPart->dmPaperSize, 256);
        EXPECT_EQ(publicPart->dmPaperWidth, row.width);
        EXPECT_EQ(publicPart->dmPaperLength, row.length);
        EXPECT_EQ(publicPart->dmFields & (DM_PAPERWIDTH | DM_PAPERLENGTH), static_cast<DWORD>(DM_PAPERWIDTH | DM_PAPERLENGTH));
    }
}

// A value status item 14 or 11 keeps other than asked is the one it reads back and the one the change
// report names: two pages a sheet follow the orientation, one scale both ways reads back as one.
TEST_F(ApiAgreement, ValuesTakenOtherThanAskedAreReportedAndReadBack) {
    TAVLDrvHandle* drv = EnableAt(12);
    ASSERT_NE(drv, nullptr);
    const auto marked = [](const uint8_t* report, uint32_t id) { return (report[(id - 1) >> 3] & (0x80u >> ((id - 1) & 7))) != 0; };
    const struct {
        uint32_t orientation;
        uint32_t asked;
        uint32_t kept;
    } layouts[] = {
        {DMORIENT_PORTRAIT, 1, 1},  {DMORIENT_PORTRAIT, 2, 2},  {DMORIENT_PORTRAIT, 3, 1},  {DMORIENT_PORTRAIT, 33, 33},
        {DMORIENT_LANDSCAPE, 1, 3}, {DMORIENT_LANDSCAPE, 2, 3}, {DMORIENT_LANDSCAPE, 3, 3}, {DMORIENT_LANDSCAPE, 37, 37},
    };
    for (const auto& row : layouts) {
        SCOPED_TRACE(testing::Message() << "orientation " << row.orientation << ", layout " << row.asked);
        TAVLDrvValueRecord orientation{1, row.orientation, {}};
        ASSERT_EQ(drv_.SetStatus(drv, TAVLDRV_STATUS_ORIENTATION, &orientation, nullptr, 0), 0);
        TAVLDrvSwitchedRecord nup{2, row.asked, 0, 0, {}, 1};
        uint8_t report[64] = {};
        ASSERT_EQ(drv_.SetStatus(drv, TAVLDRV_STATUS_NUP, &nup, report, 0), 0) << drv_.GetLastError(drv);
        EXPECT_EQ(marked(report, TAVLDRV_STATUS_NUP), row.kept != row.asked);
        TAVLDrvSwitchedRecord back{2, 0, 0, 0, {}, 0};
        ASSERT_EQ(drv_.GetStatus(drv, TAVLDRV_STATUS_NUP, &back, 2), 32);
        EXPECT_EQ(back.first, row.kept);
        EXPECT_NE(back.on, 0u);
    }

    const struct {
        uint32_t type;
        uint32_t second;
        uint32_t third;
        int result;
        uint32_t readSecond;
        uint32_t readThird;
    } scales[] = {
        {1, 50, 150, 0, 50, 50}, {3, 50, 150, 0, 50, 150}, {1, 400, 0, 0, 400, 400}, {3, 25, 400, 0, 25, 400},
        {1, 401, 0, -1, 0, 0},   {1, 24, 0, -1, 0, 0},     {3, 100, 401, -1, 0, 0},  {3, 401, 100, -1, 0, 0},
    };
    for (const auto& row : scales) {
        SCOPED_TRACE(testing::Message() << "scale type " << row.type << " {" << row.second << ", " << row.third << "}");
        TAVLDrvSwitchedRecord scale{1, row.type, row.second, row.third, {}, 1};
        EXPECT_EQ(drv_.SetStatus(drv, TAVLDRV_STATUS_SCALE, &scale, nullptr, 0), row.result);
        if (row.result != 0) {
            EXPECT_EQ(drv_.GetLastError(drv), TAVLDRV_ERROR_NOT_ALLOWED);
            continue;
        }
        TAVLDrvSwitchedRecord back{1, 0, 0, 0, {}, 0};
        ASSERT_EQ(drv_.GetStatus(drv, TAVLDRV_STATUS_SCALE, &back, 1), 32);
        EXPECT_EQ(back.first, row.type);
        EXPECT_EQ(back.second, row.readSecond);
        EXPECT_EQ(back.third, row.readThird);
    }
}

// EMF spooling follows the spool type and the port: the capability says the printer has it, the
// status item reads it and takes that value, and refuses the other without changing the device mode.
TEST_F(ApiAgreement, EmfSpoolingFollowsThePort) {
    for (const char16_t* port : {u"LPT1:", u"USB001"}) {
        SCOPED_TRACE(std::string(port, port + std::char_traits<char16_t>::length(port)));
        ASSERT_TRUE(test::ChangePrinterInfo(setup::kSamplePrinterName, [&](PRINTER_INFO_2W& info) {
            info.pPortName = const_cast<LPWSTR>(port);
        }));

        TAVLDrvHandle* drv = EnableAt(12);
        ASSERT_NE(drv, nullptr);
        EXPECT_EQ(drv_.GetCaps(drv, TAVLDRV_CAPS_EMF_SPOOL, nullptr), 1);
        const uint32_t spooled = port[0] == u'U' ? 1 : 0;
        TAVLDrvValueRecord read{1, 7, {}};
        ASSERT_EQ(drv_.GetStatus(drv, TAVLDRV_STATUS_EMF_SPOOL, &read, 1), 32);
        EXPECT_EQ(read.value, spooled);
        TAVLDrvValueRecord same{1, spooled, {}};
        EXPECT_EQ(drv_.SetStatus(drv, TAVLDRV_STATUS_EMF_SPOOL, &same, nullptr, 0), 0);
        std::vector<uint8_t> before(2048, 0), after(2048, 0);
        ASSERT_GT(drv_.GetDevmode(drv, TAVLDRV_DM_CURRENT, before.data()), 0);
        TAVLDrvValueRecord other{1, 1 - spooled, {}};
        EXPECT_EQ(drv_.SetStatus(drv, TAVLDRV_STATUS_EMF_SPOOL, &other, nullptr, 0), -1);
        EXPECT_EQ(drv_.GetLastError(drv), TAVLDRV_ERROR_NOT_ALLOWED);
        ASSERT_GT(drv_.GetDevmode(drv, TAVLDRV_DM_CURRENT, after.data()), 0);
        EXPECT_EQ(after, before);
        TAVLDrvValueRecord again{1, 7, {}};
        ASSERT_EQ(drv_.GetStatus(drv, TAVLDRV_STATUS_EMF_SPOOL, &again, 1), 32);
        EXPECT_EQ(again.value, spooled);
    }
}

// Every device mode the API hands out names the printer.
TEST_F(ApiAgreement, DeviceModesNameThePrinter) {
    TAVLDrvHandle* drv = EnableAt(12);
    ASSERT_NE(drv, nullptr);
    for (const uint32_t request : {TAVLDRV_DM_STORED, TAVLDRV_DM_DEFAULT, TAVLDRV_DM_CURRENT}) {
        SCOPED_TRACE(request);
        std::vector<uint8_t> devmode(2048, 0xCC);
        ASSERT_GT(drv_.GetDevmode(drv, request, devmode.data()), 0);
        const DEVMODEW* publicPart = reinterpret_cast<const DEVMODEW*>(devmode.data());
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(publicPart->dmDeviceName)), setup::kSamplePrinterName);
    }
}

// A form name is read only where DM_FORMNAME announces it; no device mode handed out announces one
// that names another paper, also after the paper changed or a caller's device mode named a form.
TEST_F(ApiAgreement, NoDeviceModeAnnouncesAFormOfAnotherPaper) {
    TAVLDrvHandle* drv = EnableAt(12);
    ASSERT_NE(drv, nullptr);
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer, nullptr));
    LPWSTR name = const_cast<LPWSTR>(setup::kSamplePrinterName);
    const LONG size = DocumentPropertiesW(nullptr, printer, name, nullptr, nullptr, 0);
    ASSERT_GT(size, 0);
    const struct {
        short paper;
        const char16_t* form;
    } papers[] = {{DMPAPER_A4, u"A4"}, {DMPAPER_A3, u"A3"}, {DMPAPER_LETTER, u"Letter"}};
    const auto formOf = [&](short paper) -> std::u16string {
        for (const auto& row : papers) {
            if (row.paper == paper) return row.form;
        }
        return u"";
    };
    const auto expectFormNamesPaper = [&](const DEVMODEW* devmode) {
        if (!(devmode->dmFields & DM_FORMNAME)) return;
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(devmode->dmFormName)), formOf(devmode->dmPaperSize));
    };
    for (const auto& row : papers) {
        for (const bool namedForm : {false, true}) {
            SCOPED_TRACE(testing::Message() << "paper " << row.paper << (namedForm ? ", a form named" : ""));
            std::vector<uint8_t> input(static_cast<size_t>(size)), output(static_cast<size_t>(size));
            auto* request = reinterpret_cast<DEVMODEW*>(input.data());
            ASSERT_EQ(DocumentPropertiesW(nullptr, printer, name, request, nullptr, DM_OUT_BUFFER), IDOK);
            request->dmPaperSize = row.paper;
            request->dmFields |= DM_PAPERSIZE;
            if (namedForm) {
                // A form of another paper beside the paper, and a form alone.
                const std::u16string other = row.paper == DMPAPER_LETTER ? u"A4" : u"Letter";
                std::fill(std::begin(request->dmFormName), std::end(request->dmFormName), 0);
                std::copy(other.begin(), other.end(), request->dmFormName);
                request->dmFields |= DM_FORMNAME;
            }
            ASSERT_EQ(DocumentPropertiesW(nullptr, printer, name, reinterpret_cast<DEVMODEW*>(output.data()), request,
                                          DM_IN_BUFFER | DM_OUT_BUFFER),
                      IDOK);
            expectFormNamesPaper(reinterpret_cast<const DEVMODEW*>(output.data()));
            std::vector<uint8_t> validated(TAVLDRV_DEVMODE_SIZE, 0);
            ASSERT_GT(drv_.GetDevmodeEx(drv, TAVLDRV_DM_VALIDATE, validated.data(), request, nullptr), 0);
            expectFormNamesPaper(reinterpret_cast<const DEVMODEW*>(validated.data()));
            if (namedForm) {
                request->dmFields &= ~static_cast<DWORD>(DM_PAPERSIZE);
                ASSERT_GT(drv_.GetDevmodeEx(drv, TAVLDRV_DM_VALIDATE, validated.data(), request, nullptr), 0);
                expectFormNamesPaper(reinterpret_cast<const DEVMODEW*>(validated.data()));
            }
            TAVLDrvPaperRecord paper{1, static_cast<uint32_t>(row.paper), 0, 0, 0, 0, 0, {}};
            ASSERT_EQ(drv_.SetStatus(drv, TAVLDRV_STATUS_PAPER, &paper, nullptr, 0), 0);
            for (const uint32_t kind : {TAVLDRV_DM_CURRENT, TAVLDRV_DM_STORED, TAVLDRV_DM_DEFAULT}) {
                std::vector<uint8_t> handedOut(TAVLDRV_DEVMODE_SIZE, 0);
                ASSERT_GT(drv_.GetDevmode(drv, kind, handedOut.data()), 0);
                expectFormNamesPaper(reinterpret_cast<const DEVMODEW*>(handedOut.data()));
            }
        }
    }
    ClosePrinter(printer);
}

}  // namespace
}  // namespace tavl::test
