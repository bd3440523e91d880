// tavl-job-view: reads a job file and draws each of its pages into a PNG file beside it, so that a
// person can look at what the printer would print.
#include <cstdio>
#include <string>

#include "job_file.h"
#include "job_renderer.h"
#include "job_stream_reader.h"
#include "png_page.h"
#include "tool_command_line.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// fontconfig, which cairo asks for the faces of printer characters, keeps blocks it allocated until
// the process ends; they are not this program's leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
// Quietly: the tools' output is read by the tests.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
#endif

namespace {

using namespace tavl;

const tools::ToolDescription kTool = {
    "tavl-job-view", "JOB_FILE",
    "Reads a job file and draws each page from its command records, as the printer would print it:\n"
    "band images exactly, rectangles, paths with their line attributes, clips, brush patterns and\n"
    "raster operations, text the engine drew into glyph bitmaps or outlines, and characters of the\n"
    "printer's own fonts. Each face the printer prints, its own or the one its substitution table\n"
    "(\"@PJL SET SUBFONTTABLE\") prints for a face of the machine, is drawn in the machine's free face\n"
    "of its kind: sans serif in Liberation Sans, serif in Liberation Serif, fixed pitch in\n"
    "Liberation Mono, Gothic in IPAGothic, proportional Gothic in IPAPGothic, Mincho in IPAMincho,\n"
    "proportional Mincho in IPAPMincho; a character the face lacks in the face of its kind that has\n"
    "it (Japanese in a serif face in Mincho, in the others in Gothic), within the room the job gives\n"
    "it. Of the job header it also honours the colour mode, the output paper and the scaling onto\n"
    "it: after \"@PJL SET RENDERMODE = GRAYSCALE\" pages are drawn in grey; after\n"
    "\"@PJL SET PAPER = A5\" each page is printed on A5 paper (turned as the page is; CUSTOMWIDTH and\n"
    "CUSTOMLENGTH give a custom one), fitted to it unless \"@PJL SET SCALETYPE = PAPERSCALE\" scales it\n"
    "by PAPERSCALEW and PAPERSCALEH per cent (\"PAPERDEFSCALE\" fits it to the output paper, \"OFF\"\n"
    "leaves it unscaled on its own paper). It does not draw what the printer adds to the page itself\n"
    "(the stamp, the header and footer texts, date and page numbers, several pages to a sheet,\n"
    "margins and shifts, colour adjustments, economy mode) nor two-sided printing and finishing;\n"
    "tavl-job-decode shows those lines. Page N\n"
    "is written as the PNG file JOB_FILE-pageN.png (the job file's name without its extension) and\n"
    "its path printed.\n"
    "\n"
    "The job is read in one pass with the decoder of tavl-job-decode; only a regular file is read.\n"
    "\n"
    "Exits 0 when the whole job was drawn, 1 when it is malformed (the offset of the fault is\n"
    "printed; a job that stops inside a packet, a page without its page trailer and an empty file are\n"
    "malformed), cannot be read, or a page cannot be drawn or written, 2 on a wrong command line.\n"};

int Fail(const std::string& path, const std::string& why) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s: %s\n", kTool.name, path.c_str(), why.c_str());
    return 1;
}

// The job file's path without its extension.
std::string PageStem(const std::string& job) {
    const size_t slash = job.find_last_of('/');
    const size_t dot = job.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1) ? job.substr(0, dot) : job;
}

class PngFiles : public view::PageSink {
public:
    explicit PngFiles(std::string stem) : stem_(std::move(stem)) {}
    bool OnPage(uint32_t number, const view::PageCanvas& page) override {
        const std::string path = stem_ + "-page" + std::to_string(number) + ".png";
        if (!view::WritePagePng(page, path)) return false;
        std::printf("%s\n", path.c_str());
        return true;
    }

private:
    std::string stem_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string path;
    if (const auto exitCode = tools::ReadToolCommandLine(argc, argv, kTool, path)) return *exitCode;
    PngFiles pages(PageStem(path));
    view::JobRenderer renderer(pages);
    decoder::JobStreamReader reader(renderer, decoder::Ending::Whole);
    std::string why;
    uint64_t total = 0;
    const decoder::JobFileResult read = decoder::ReadJobFile(
        path, [&](std::string_view piece) { return reader.Read(piece) && !renderer.Fault(); }, why, total);
    if (read == decoder::JobFileResult::Refused || read == decoder::JobFileResult::Failed) return Fail(path, why);
    if (!renderer.Fault() && !reader.Finish()) {
        char where[48];
        std::snprintf(where, sizeof where, "offset 0x%llX: ", static_cast<unsigned long long>(reader.FaultOffset()));
        return Fail(path, where + std::string(reader.Fault()));
    }
    if (!renderer.Finish()) return Fail(path, renderer.Fault());
    if (renderer.Pages() == 0) return Fail(path, "the job holds no page");
    if (renderer.RecordsNotDrawn()) {
        std::fprintf(stderr, "%s: %llu records not drawn (characters of no font selection or too large a one, malformed or\n"
                     "oversized drawings, drawing outside a page or past its work)\n", kTool.name,
                     static_cast<unsigned long long>(renderer.RecordsNotDrawn()));
    }
    return std::fflush(stdout) == 0 ? 0 : Fail(path, "cannot write the output");
}
