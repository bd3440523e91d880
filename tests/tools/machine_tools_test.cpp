// The tools on a machine as a user makes it with tavl-machine-setup: what they show and how they
// refuse, run as the user runs them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/test_machine.h"
#include "tools/tool_runner.h"

namespace tavl {
namespace {

test::ToolRun RunNamed(const char* tool, const std::vector<std::string>& args, const std::string& environment = "") {
    return test::RunTool(std::string(TAVL_BINARY_DIR) + "/" + tool, args, environment);
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A Japanese machine from the start: a folder holding only the machine.ini of a Japanese Windows
// becomes a machine whose printer is installed in Japanese. The tools show its names as UTF-8.
// Set back to English, the rerun says what of the printer stays Japanese.
TEST(MachineTools, AJapaneseMachineFromAFolderHoldingItsMachineIni) {
    test::TestMachine scratch;
    const std::string root = scratch.Root() + "/japanese";
    std::filesystem::create_directory(root);
    WriteText(root + "/machine.ini", "AnsiCodePage=932\nUserLcid=1041\n");
    test::ToolRun run = RunNamed("tavl-machine-setup", {root});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("driver: TAVL Office 5000 Driver (help file TVK8KSjp.HLP)"), std::string::npos) << run.output;

    run = RunNamed("tavl-drv-info", {root});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("3 paper source names: \"トレイ 1\", \"トレイ 2\", \"手差し\", \"自動選択\""), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("working level: 12\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("259 brightness minimum: -50\n"), std::string::npos) << run.output;
    // The C sample shows the library's Shift-JIS names as UTF-8 too.
    run = RunNamed("tavl-api-sample", {root});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("1 \"トレイ 1\", 3 \"トレイ 2\", 4 \"手差し\""), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("\\x"), std::string::npos) << run.output;

    // The job header's locale is the printer's.
    const std::string job = root + "/drives/c/WINDOWS/system32/spool/PRINTERS/testpage.tavl";
    ASSERT_EQ(RunNamed("tavl-print-host", {root}).exitCode, 0);
    run = RunNamed("tavl-job-decode", {job});
    EXPECT_NE(run.output.find("    @PJL SET LOCALE = JP \n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("LOCALE = US"), std::string::npos) << run.output;

    WriteText(root + "/machine.ini", "AnsiCodePage=1252\nUserLcid=1033\n");
    run = RunNamed("tavl-machine-setup", {root});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("language: the machine is now English: the driver is registered again with the help file "
                              "TVK8KSus.HLP, but the printer TAVL Office 5000 keeps what it was installed with in Japanese"),
              std::string::npos)
        << run.output;
    // The printer stays Japanese, and so does its jobs' locale.
    ASSERT_EQ(RunNamed("tavl-print-host", {root}).exitCode, 0);
    run = RunNamed("tavl-job-decode", {job});
    EXPECT_NE(run.output.find("    @PJL SET LOCALE = JP \n"), std::string::npos) << run.output;
}

// A machine.ini value the machine cannot take is refused, naming the values it takes; the machine
// is left as it was.
TEST(MachineTools, TheSetupRefusesACodePageTheMachineHasNot) {
    test::TestMachine scratch;
    const std::string root = scratch.Root() + "/m";
    std::filesystem::create_directory(root);
    WriteText(root + "/machine.ini", "AnsiCodePage=abc\nUserLcid=x1\n");
    const test::ToolRun run = RunNamed("tavl-machine-setup", {root});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("AnsiCodePage=abc is not a code page of this machine: it takes 1252 (Western, English) or "
                              "932 (Japanese)"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("UserLcid=x1 is not a number"), std::string::npos) << run.output;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root), std::filesystem::directory_iterator()), 1);
}

// Every entry below a folder with what tells a write: its size, modification time and inode.
std::map<std::string, std::string> EntriesOf(const std::string& root) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        struct stat info {};
        if (lstat(entry.path().c_str(), &info) != 0) continue;
        entries[entry.path().string()] = std::to_string(info.st_size) + " " + std::to_string(info.st_mtim.tv_sec) + "." +
                                         std::to_string(info.st_mtim.tv_nsec) + " " + std::to_string(info.st_ino);
    }
    return entries;
}

// A damaged machine.ini of a Japanese machine is refused by the setup, naming the file and the line,
// before anything is written, and by the tools that read it; blanks around '=' and a key in another
// case are read as Windows reads them, and the machine stays Japanese.
TEST(MachineTools, ADamagedMachineIniIsRefusedAndTheMachineLeftAsItWas) {
    test::TestMachine scratch;
    const std::string root = scratch.Root() + "/japanese";
    const std::string answers = root + "/machine.ini";
    std::filesystem::create_directory(root);
    WriteText(answers, "ansicodepage = 932\nUserLcid=1041\n");
    test::ToolRun run = RunNamed("tavl-machine-setup", {root});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("(help file TVK8KSjp.HLP)"), std::string::npos) << run.output;
    const std::string japanese = "AnsiCodePage=932\nUserLcid=1041\n";
    const struct {
        std::string text;
        std::string fault;
    } damaged[] = {
        {japanese + "\x8e\xfd\xff\x01\x02garbage\n", " line 3: bytes that are no text (\\x8E at column 1)"},
        {japanese + std::string(512, '\0'), " line 3: bytes that are no text (\\x00 at column 1)"},
        {japanese + "OsMaj", " line 3: no '=' (each line is key=value)"},
        {"AnsiCodePage=932\nUserLcid=99999999999\n", " line 2: UserLcid=99999999999 is out of range: it takes 0 to 4294967295"},
    };
    for (const auto& row : damaged) {
        SCOPED_TRACE(row.fault);
        WriteText(answers, row.text);
        const auto before = EntriesOf(root);
        run = RunNamed("tavl-machine-setup", {root});
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(answers + row.fault + "\n"), std::string::npos) << run.output;
        EXPECT_EQ(EntriesOf(root), before);
        run = RunNamed("tavl-drv-info", {root});
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_EQ(run.output, "tavl-drv-info: " + answers + row.fault + "\n");
        EXPECT_EQ(EntriesOf(root), before);
    }
    for (const char* text : {"AnsiCodePage = 932\nUserLcid=1041\n", "ansicodepage=932\r\nuserlcid=\t1041\r\n"}) {
        SCOPED_TRACE(text);
        WriteText(answers, text);
        run = RunNamed("tavl-machine-setup", {root});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("machine.ini: kept AnsiCodePage=932 (default 1252)\n"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("(help file TVK8KSjp.HLP)"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("the machine is now English"), std::string::npos) << run.output;
    }
    run = RunNamed("tavl-drv-info", {root});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("\"トレイ 1\""), std::string::npos) << run.output;
}

// Below the levels that keep error codes and at level 0 the tool says what it works at.
TEST(MachineTools, DrvInfoSaysTheLevelItWorksAt) {
    test::TestMachine scratch;
    const std::string root = scratch.Root() + "/m";
    ASSERT_EQ(RunNamed("tavl-machine-setup", {root}).exitCode, 0);
    const test::ToolRun run = RunNamed("tavl-drv-info", {"--api-version", "0", root});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("requested version: 0\nworking level: 0\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("last error: none kept (the handle keeps error codes from level 9 on)"), std::string::npos)
        << run.output;
    const test::ToolRun missing = RunNamed("tavl-drv-info", {"--printer", "No Such Printer", root});
    EXPECT_EQ(missing.exitCode, 1) << missing.output;
    EXPECT_NE(missing.output.find("No Such Printer"), std::string::npos) << missing.output;
}

// With the printer's settings INI grown past the driver's bound (every user may write the shared
// one), each tool over the application library says why it cannot go on and which file to cut back.
TEST(MachineTools, ToolsNameASettingsFileRefusedForItsSize) {
    test::TestMachine scratch;
    const std::string root = scratch.Root() + "/m";
    ASSERT_EQ(RunNamed("tavl-machine-setup", {root}).exitCode, 0);
    std::ofstream(root + "/drives/c/_tavl/TVK7K170.ini", std::ios::binary | std::ios::app)
        << "[Grown]\r\nx=" << std::string(8u << 20, 'x') << "\r\n";
    const std::string header = scratch.Root() + "/header.txt";
    WriteText(header, "@PJL SET APLPAGESIZE = A5 \r\n@PJL SET APLPAGELAYOUT = PORTRAIT \r\n@PJL SET PAPER = A4 \r\n"
                      "@PJL SET TRAY = TRAY1 \r\n");
    const struct {
        const char* tool;
        std::vector<std::string> args;
        const char* call;
    } rows[] = {
        {"tavl-drv-info", {root}, "TAVLDrvEnable failed"},
        {"tavl-api-sample", {root}, "TAVLDrvEnable failed"},
        {"tavl-pjl-apply", {root, header}, "ExcGetExclusive failed"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tool);
        const test::ToolRun run = RunNamed(row.tool, row.args);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(row.call), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("223"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("the printer's settings INI C:\\_tavl\\TVK7K170.ini is larger than 8 MiB"),
                  std::string::npos)
            << run.output;
    }
}

// tavl-pjl-apply names the line it refuses and why; a folder is no header file.
TEST(MachineTools, PjlApplyNamesTheLineItRefuses) {
    test::TestMachine scratch;
    const std::string root = scratch.Root() + "/m";
    ASSERT_EQ(RunNamed("tavl-machine-setup", {root}).exitCode, 0);
    const struct {
        const char* name;
        std::string header;
        const char* refusal;
    } rows[] = {
        {"a line feed alone", "@PJL SET APLPAGESIZE = A5 \r\n@PJL SET APLPAGELAYOUT = PORTRAIT \n@PJL SET PAPER = A4 \r\n"
                              "@PJL SET TRAY = TRAY1 \r\n",
         "the header was refused: line 2 is malformed: it ends with a line feed alone, and every line must end with CR LF"},
        {"a malformed line", "@PJL SET APLPAGESIZE = A5 \r\n@PJL SET APLPAGELAYOUT = PORTRAIT \r\n@PJL SETT PAPER = A4 \r\n"
                             "@PJL SET TRAY = TRAY1 \r\n",
         "the header was refused: line 3 is malformed (a line is \"@PJL SET NAME = VALUE\" ended by CR LF)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string header = scratch.Root() + "/header.txt";
        WriteText(header, row.header);
        const test::ToolRun run = RunNamed("tavl-pjl-apply", {root, header});
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(row.refusal), std::string::npos) << run.output;
    }
    const test::ToolRun folder = RunNamed("tavl-pjl-apply", {root, scratch.Root()});
    EXPECT_EQ(folder.exitCode, 1) << folder.output;
    EXPECT_EQ(folder.output, "tavl-pjl-apply: " + scratch.Root() + ": is a folder, not a header file\n");
}

}  // namespace
}  // namespace tavl
