// The utility programs started as the user's clicks start them: each with its command line in the
// programs' fixed format, whose values arrive whole (read back from what the package's stand-in
// programs read from the line), however the names are spelled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/bidi/bidi_query.h"
#include "common/context/printer_context.h"
#include "common/fixtures/sample_context_fixture.h"
#include "common/ini/ini_access.h"
#include "common/model_tables/page_lookup.h"
#include "common/module_ini/model_name.h"
#include "common/resources/languages.h"
#include "common/scenario/run_program.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "platform/processes/processes.h"
#include "support/child_processes.h"
#include "ui2k/utility/utility_action.h"
#include "common/system/utility_command_lines.h"
#include "ui2k/utility/utility_launch.h"
#include "ui2k/utility/utility_page.h"

namespace tavl {
namespace {

// A run of a stand-in program: its name and the values it read from its line, each as
// "<name> <value>" ("unknown <part>" for a part its format does not have).
struct ProgramRun {
    std::string program;
    std::vector<std::string> values;
    bool operator==(const ProgramRun&) const = default;
};

std::u16string RecordPath() {
    WCHAR folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    return std::u16string(folder) + u"tavl_utility_runs.txt";
}

std::string Unescaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The runs the stand-in programs recorded, oldest first.
std::vector<ProgramRun> RecordedRuns() {
    HANDLE file = CreateFileW(RecordPath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    std::vector<ProgramRun> runs;
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t end = bytes.find('\n', at);
        const std::string line = bytes.substr(at, end - at);
        at = end == std::string::npos ? bytes.size() : end + 1;
        if (line.rfind("program ", 0) == 0) runs.push_back({line.substr(8), {}});
        else if (line != "end" && !runs.empty()) runs.back().values.push_back(Unescaped(line));
    }
    return runs;
}

std::string Utf8(const WCHAR* text) { return Utf8FromWide(text ? std::u16string(text) : std::u16string()); }

class UtilityLaunch : public test::SampleContext {
protected:
    void SetUp() override {
        test::SampleContext::SetUp();
        DeleteFileW(RecordPath().c_str());
    }
    // The runs recorded once the started program has ended (the page starts it without waiting; it
    // is a child process of this one).
    std::vector<ProgramRun> RunsAfterStart() {
        EXPECT_TRUE(test::WaitForChildProcessesToEnd());
        return RecordedRuns();
    }
};

// The lines are the programs' fixed format; a name's quotes are doubled and the backslashes before
// a quote doubled, so a program reading the line by the command-line rules gets each name whole.
TEST(UtilityCommandLines, NamesGoBetweenQuotesAndReadBackWhole) {
    EXPECT_EQ(StatusUtilityCommandLine(u"TAVL Office 5000", u"TV \"X\"", 1, u"us"),
              u"/P\"TAVL Office 5000\" /M\"TV \"\"X\"\"\" /R1 /Lus");
    EXPECT_EQ(MaintenanceUtilityCommandLine(1, u"Office", 2, false, u"jp", u"TV 7", 0xABCD),
              u"1 \"Office\" D2 1 0 jp \"TV 7\" \"\" 0000ABCD 0001");
    const std::u16string names[] = {u"plain",          u"",       u"two words", u"say \"hi\"",   u"C:\\folder\\",
                                    u"\\\\server\\share", u"a\\\\\"b", u"\"",         u"\" /R9 /X\"", u"ünï\ttab"};
    for (const std::u16string& name : names) {
        SCOPED_TRACE(Utf8FromWide(name));
        const std::vector<std::u16string> split =
            platform::SplitCommandLine(u"program.exe " + StatusUtilityCommandLine(name, name, 0, u"us"));
        EXPECT_EQ(split, (std::vector<std::u16string>{u"program.exe", u"/P" + name, u"/M" + name, u"/R0", u"/Lus"}));
    }
}

// Each button of the utility page starts its program with its function code's argument vector.
TEST_F(UtilityLaunch, UtilityPageButtonsStartTheirProgramsWithArgumentVectors) {
    // A model name with quotes, blanks and backslashes: it arrives whole.
    ASSERT_TRUE(WriteIniString(u"Models", GetDriverName(context_), u"TV \"Model\" /R9 \\\" 7\\", GetModelIniPath(context_)));
    PageRecord* page = FindPage(context_, 1004);
    ASSERT_NE(page, nullptr);
    const std::string printer = Utf8(GetPrinterName(context_));
    const std::string model = Utf8(GetModelName(context_));
    EXPECT_EQ(model, "TV \"Model\" /R9 \\\" 7\\");
    const std::string language = Utf8(GetLanguageCode(static_cast<uint32_t>(GetItemValue(context_, kSettingDspLanguageId))));
    struct Case {
        uint16_t controlId;
        ProgramRun run;
    };
    const auto maintenance = [&](const char* function) {
        return ProgramRun{"TVK7K1Z0.exe",
                          {std::string("function ") + function, "printer " + printer, "class D3", "region 1", "fixed 0",
                           "language " + language, "model " + model, "empty ", "window 00000000", "version 0001"}};
    };
    const auto status = [&](const char* mode) {
        return ProgramRun{"TVK7K1Z1.exe",
                          {"printer " + printer, "model " + model, std::string("mode ") + mode, "language " + language}};
    };
    const Case cases[] = {{2108, maintenance("1")}, {2105, maintenance("7")}, {2101, status("0")}, {25523, status("4")}};
    for (const Case& c : cases) {
        DeleteFileW(RecordPath().c_str());
        ControlRecord* control = FindControl(context_, page, c.controlId);
        ASSERT_NE(control, nullptr) << c.controlId;
        EXPECT_EQ(UtilityModulePageMessage(context_, page, control, WM_COMMAND, MAKEWPARAM(c.controlId, BN_CLICKED), 0,
                                           nullptr),
                  1);
        const std::vector<ProgramRun> runs = RunsAfterStart();
        ASSERT_EQ(runs.size(), 1u) << c.controlId;
        EXPECT_EQ(runs[0], c.run) << c.controlId;
    }
}

// A printer name the line's format must carry: its quotes and the backslashes before them arrive
// as they are and add no part to the line.
TEST_F(UtilityLaunch, HostileNamesArriveWhole) {
    const std::u16string printer = u"Printer \" /Q injected\\";
    const std::u16string model = u"Model\\\" /R9 x";
    const std::u16string program = std::u16string(GetDriverDirectory(context_)) + u"\\TVK7K1Z1.exe";
    HANDLE process = RunProgram(program.c_str(), StatusUtilityCommandLine(printer, model, 1, u"us").c_str(), 0);
    ASSERT_NE(process, nullptr);
    EXPECT_TRUE(WaitForUtility(process));
    CloseHandle(process);
    const std::vector<ProgramRun> runs = RecordedRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].values, (std::vector<std::string>{"printer " + Utf8FromWide(printer), "model " + Utf8FromWide(model),
                                                        "mode 1", "language us"}));
}

TEST_F(UtilityLaunch, StatusUtilityForThePrinterWaitsAndRefusesOtherModes) {
    EXPECT_TRUE(LaunchUtility(printer_, 1, 1));
    std::vector<ProgramRun> runs = RecordedRuns();
    ASSERT_EQ(runs.size(), 1u) << "waited for its end";
    EXPECT_EQ(runs[0].program, "TVK7K1Z1.exe");
    ASSERT_EQ(runs[0].values.size(), 4u);
    EXPECT_EQ(runs[0].values[0], "printer " + Utf8(GetPrinterName(context_)));
    EXPECT_EQ(runs[0].values[2], "mode 1");
    EXPECT_FALSE(LaunchUtility(printer_, 2, 1));
    EXPECT_EQ(RecordedRuns().size(), 1u);
    EXPECT_EQ(GetUtilityProgram1(191), nullptr);
    EXPECT_EQ(GetUtilityProgram2(198), nullptr);
}

// Action 900 copies the printer's gamma values into the gamma settings only when the printer
// answered; other actions are not the module's.
TEST_F(UtilityLaunch, GammaActionCopiesOnlyAnsweredValues) {
    const bool answered = QueryPrinterGamma(context_, nullptr, false) == 1;
    for (uint16_t i = 0; i < 4; ++i) SetItemValue(context_, 10281 + i, 3 + i);
    const LONG_PTR before = GetItemValue(context_, 399);
    EXPECT_EQ(UtilityAction(context_, 900, nullptr), 1);
    EXPECT_EQ(GetItemValue(context_, 399), answered ? GetItemValue(context_, 10281) : before);
    EXPECT_EQ(UtilityAction(context_, 251, nullptr), 0);
    EXPECT_EQ(UtilityAction(context_, 309, nullptr), 1);
}

}  // namespace
}  // namespace tavl
