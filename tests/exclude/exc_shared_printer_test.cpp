// One printer used at once by an application's Exc handle, by a second process applying a job
// header with tavl-pjl-apply, and by an open document property sheet; and the tool's command line.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "exclude/exc_library_fixture.h"
#include "platform/spooler/devmode.h"
#include "platform/spooler/winddiui.h"
#include "platform/windows/user32.h"
#include "platform/windows/window_control.h"

namespace tavl::test {
namespace {

struct ToolRun {
    int exitCode;
    std::string output;
};

// Runs the tool on the machine with a header file and the given arguments; standard error joins
// standard output.
ToolRun RunTool(const std::string& arguments) {
    const std::string command = std::string(TAVL_BINARY_DIR) + "/tavl-pjl-apply " + arguments + " 2>&1";
    ToolRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char chunk[4096];
    for (size_t read = 0; (read = fread(chunk, 1, sizeof chunk, pipe)) > 0;) run.output.append(chunk, read);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class ExcSharedPrinter : public ExcLibrary {
protected:
    std::string WriteHeader(const std::string& text) {
        const std::string path = machine_.Root() + "/header.pjl";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

constexpr char kDuplexOnSmallPaper[] =
    "@PJL SET APLPAGESIZE = A4 \r\n@PJL SET APLPAGELAYOUT = PORTRAIT \r\n@PJL SET PAPER = A5 \r\n"
    "@PJL SET TRAY = TRAY1 \r\n@PJL SET DUPLEX = ON \r\n";

TEST_F(ExcSharedPrinter, HandleSecondProcessAndOpenSheetWorkOnOnePrinter) {
    ExcHandle* handle = Open();
    ASSERT_NE(handle, nullptr);
    int changeSize = 0;
    ASSERT_EQ(api_.SetCommandBase(handle, (std::string(kRequiredHeader) + "@PJL SET DUPLEX = ON \r\n").c_str(), &changeSize), 0);
    const std::string header = WriteHeader(kDuplexOnSmallPaper);
    int update = -7;
    ToolRun second{-1, {}};
    machine::ClearDialogActions();
    machine::ScriptDialogActions({[&](HWND sheet) {
        update = api_.UpdateCommand(handle, "@PJL SET PAPER = A5 \r\n", &changeSize);
        second = RunTool(machine_.Root() + " " + header);
        SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
    }});
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer, nullptr));
    std::string output(1236, '\0');
    DocumentPropertiesW(nullptr, printer, const_cast<LPWSTR>(setup::kSamplePrinterName),
                        reinterpret_cast<DEVMODEW*>(output.data()), nullptr, DM_IN_PROMPT | DM_OUT_BUFFER);
    ClosePrinter(printer);
    machine::ClearDialogActions();

    EXPECT_EQ(update, 1);
    EXPECT_EQ(Change(handle).bytes, std::string("@PJL SET DUPLEX = OFF \r\n") + '\0');
    EXPECT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(second.output.rfind("[change]\n@PJL SET DUPLEX = OFF \r\n[values]\n", 0), 0u) << second.output;
    EXPECT_NE(second.output.find("OUTBIN: UPPER\n"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("TRAYPAPER1: A4\n"), std::string::npos) << second.output;
}

TEST_F(ExcSharedPrinter, ToolKeepsEveryAcceptedLineOfTheHeader) {
    const std::string header = std::string(kRequiredHeader) + "@PJL SET COPIES = 5\r\n@PJL SET SCALETYPE = PAPERSCALE\r\n"
                               "@PJL SET PAPERSCALEW = 50\r\n@PJL SET PAPERSCALEH = 50\r\n";
    const ToolRun run = RunTool(machine_.Root() + " " + WriteHeader(header));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::string values = "[values]\n" + std::string(kRequiredHeader) +
                               "@PJL SET COPIES = 5 \r\n@PJL SET SCALETYPE = PAPERSCALE \r\n"
                               "@PJL SET PAPERSCALEW = 50 \r\n@PJL SET PAPERSCALEH = 50 \r\n[printer options]";
    EXPECT_NE(run.output.find(values), std::string::npos) << run.output;
}

TEST_F(ExcSharedPrinter, ToolReportsRefusalsAndCommandLineErrorsByExitCode) {
    EXPECT_EQ(RunTool("--help").exitCode, 0);
    EXPECT_EQ(RunTool("").exitCode, 2);
    EXPECT_EQ(RunTool("--bogus " + machine_.Root()).exitCode, 2);
    const ToolRun malformed = RunTool(machine_.Root() + " " + WriteHeader("@PJL SET TRAY=TRAY1\r\n"));
    EXPECT_EQ(malformed.exitCode, 1);
    EXPECT_NE(malformed.output.find("result -1"), std::string::npos) << malformed.output;
    const ToolRun missing = RunTool(machine_.Root() + " " + WriteHeader("@PJL SET TRAY = TRAY1\r\n"));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("result -2"), std::string::npos) << missing.output;
    // A NUL inside the header would end it there for the library: the whole header is refused.
    const ToolRun withNul =
        RunTool(machine_.Root() + " " + WriteHeader(std::string(kRequiredHeader) + '\0' + "@PJL SET TRAY=TRAY1\r\n"));
    EXPECT_EQ(withNul.exitCode, 1);
    EXPECT_NE(withNul.output.find("NUL byte at offset " + std::to_string(std::strlen(kRequiredHeader))), std::string::npos)
        << withNul.output;
    EXPECT_EQ(withNul.output.find("[change]"), std::string::npos) << withNul.output;
    EXPECT_EQ(RunTool("--printer Nobody " + machine_.Root() + " " + WriteHeader(kRequiredHeader)).exitCode, 1);
    EXPECT_EQ(RunTool(machine_.Root() + " " + machine_.Root() + "/no-such-file").exitCode, 1);
}

}  // namespace
}  // namespace tavl::test
