// tavl-model-summary: compiles a model description file and prints a readable summary of the
// compiled image (items, options, rules, command templates, fonts) and the lines it did not take.
#include <cstdio>
#include <string>

#include "common/model_image/model_image.h"
#include "common/model_image/model_image_builder.h"
#include "common/model_image/model_image_validation.h"
#include "description_input.h"
#include "platform/base/wide_string.h"
#include "summary_compile.h"
#include "summary_print.h"
#include "temporary_machine.h"
#include "tool_command_line.h"

namespace {

using namespace tavl;

const tools::ToolDescription kTool = {
    "tavl-model-summary", "MODEL_DESCRIPTION_FILE",
    "Compiles a model description file as the driver does and prints what the compiler made of it:\n"
    "items and options, rules, command templates and fonts, with the line number of every line it did\n"
    "not take, and whether a cache file of the image would be refused (and why).\n"
    "\n"
    "Exits 0 when every line was taken, 1 when a line was not taken or the file cannot be read or is\n"
    "not a text model description, 2 on a wrong command line. Files over 16 MiB are refused unread.\n"};

int Fail(const std::string& path, const std::string& why) {
    std::fprintf(stderr, "%s: %s: %s\n", kTool.name, path.c_str(), why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string path;
    if (const auto exitCode = tools::ReadToolCommandLine(argc, argv, kTool, path)) return *exitCode;
    std::string text, why;
    if (!summary::ReadDescriptionInput(path, text, why)) return Fail(path, why);

    summary::TemporaryMachine machine;
    if (!machine.Ready()) return Fail(path, "cannot set up a temporary machine");
    summary::CompileReport report;
    const std::unique_ptr<ParseState> state = summary::CompileWithDiagnostics(text, report, stdout);
    if (!state) return Fail(path, "out of memory");
    if (report.linesTaken == 0) return Fail(path, "no statement taken, not a model description");
    const ModelImageBlock built = BuildModelImage(*state);
    if (!built) return Fail(path, "the compiled model does not fit one image");

    const ModelImageView view(built.get());
    const char16_t* uiDll = view.UiResDllName();
    const char16_t* excDll = view.ExcDepDllName();
    const char* refusal = nullptr;
    const bool cacheable = ValidateModelImage(view.Bytes(), refusal);
    std::printf("\n%s: FileVersion %s, image of %u bytes%s%s%s\n", path.c_str(), Utf8FromWide(view.FileVersion()).c_str(),
                view.TotalSize(), cacheable ? "" : " (a cache file of it would be refused: ", cacheable ? "" : refusal,
                cacheable ? "" : ")");
    std::printf("UIResDLLName %s, ExcDepDLLName %s\n", uiDll ? Utf8FromWide(uiDll).c_str() : "(none)",
                excDll ? Utf8FromWide(excDll).c_str() : "(none)");
    summary::PrintItems(view);
    summary::PrintRules(*state, view);
    summary::PrintTemplates(view);
    std::printf("\n%zu line(s) not taken\n", report.linesRefused);
    if (report.linesRefused != 0) {
        std::fflush(stdout);
        return Fail(path, std::to_string(report.linesRefused) + " line(s) not taken");
    }
    return 0;
}
