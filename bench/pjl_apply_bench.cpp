// The job-command engine's throughput in MB/s of job-header text: a header applied to the sample
// printer with ExcSetCommandBase and its change text handed out, against splitting the same text
// into lines with memchr (counter "ratio": engine time over split time). Headers of 64 KiB, 256 KiB
// and 1 MiB: a ratio that stays the same across sizes shows the engine linear in its input. The
// 1 KiB header shows the fixed cost of each set: the handle's context is opened afresh from the
// printer's stored settings; its counter "of_file_open" is its time over one bare open and close
// of a file of the machine (the host's open and close, in the same run). The goals: the 1 KiB call
// within 0.8 ms, the engine at 50 MB/s or more from 64 KiB.
// An update of one line over a settled base of 9 and of 1,000 lines (the colour flipped each time,
// so each update writes a setting and runs its actions), with its change text handed out; its
// counter "of_file_open" is its time over the same bare open and close, so runs of two builds on
// one machine compare by it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "common/feature_modules/feature_module_table.h"
#include "common/feature_modules/pageless_feature_modules.h"
#include "common/library_variant/library_variant.h"
#include "exclude/exc_exports.h"
#include "machine_setup.h"
#include "scratch_machine.h"
#include "platform/machine/machine_control.h"

namespace {

using Clock = std::chrono::steady_clock;
using tavl::exc::ExcSession;

ExcSession* SampleSession() {
    static ExcSession* session = [] {
        tavl::InstallLibraryVariant(&tavl::ApplicationLibraryVariant());
        tavl::InstallFeatureModuleTable(&tavl::ApplicationFeatureModules());
        if (!tavl::setup::UseScratchSampleMachine("pjl-apply-bench")) std::abort();
        const std::u16string wide(tavl::setup::kSamplePrinterName);
        ExcSession* opened = ExcGetExclusive(std::string(wide.begin(), wide.end()).c_str());
        if (!opened) std::abort();
        return opened;
    }();
    return session;
}

// A header of about kilobytes KiB: the required commands with duplex on an A5 page printed on A5
// paper (the model turns duplex off on that small sheet, so a change text is produced), then job
// commands and names the table lacks, repeated.
std::string Header(size_t kilobytes) {
    std::string text =
        "@PJL SET APLPAGESIZE = A5 \r\n@PJL SET APLPAGELAYOUT = PORTRAIT \r\n@PJL SET PAPER = A5 \r\n"
        "@PJL SET TRAY = TRAY1 \r\n@PJL SET DUPLEX = ON \r\n";
    const std::string repeated =
        "@PJL SET COLLATE = OFF \r\n@PJL SET NUP = 4IN1P1 \r\n@PJL SET MEDIATYPE = PLAIN \r\n"
        "@PJL SET COLORSELECT = COLOR \r\n@PJL SET JOBNAME = REPORT \r\n@PJL SET RESOLUTION = 600 \r\n";
    while (text.size() < kilobytes << 10) text += repeated;
    return text;
}

// One bare open and close of the machine's settings file: the least a call that reads a file pays.
void OpenFileBare() {
    static const std::string path = tavl::machine::Root() + "/machine.ini";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) std::abort();
    ::close(fd);
}

size_t SplitLines(const std::string& text) {
    size_t lines = 0;
    const char* at = text.data();
    const char* end = at + text.size();
    while (const void* found = std::memchr(at, '\n', static_cast<size_t>(end - at))) {
        ++lines;
        at = static_cast<const char*>(found) + 1;
    }
    return lines;
}

void BM_PjlHeaderApplied(benchmark::State& state) {
    ExcSession* session = SampleSession();
    const std::string text = Header(static_cast<size_t>(state.range(0)));
    std::string change(1 << 16, '\0');
    double engine = 0, baseline = 0, fileOpen = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        int changeSize = 0;
        if (ExcSetCommandBase(session, text.c_str(), &changeSize) != 1) state.SkipWithError("no change text");
        int needed = 0;
        if (ExcGetCommandChange(session, static_cast<int>(change.size()), change.data(), &needed) != 0) {
            state.SkipWithError("change text not handed out");
        }
        engine += std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        benchmark::DoNotOptimize(SplitLines(text));
        baseline += std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        OpenFileBare();
        fileOpen += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["MBps"] = static_cast<double>(state.iterations() * text.size()) / 1e6 / engine;
    state.counters["ratio"] = engine / baseline;
    state.counters["call_ms"] = engine * 1e3 / static_cast<double>(state.iterations());
    state.counters["of_file_open"] = engine / fileOpen;
}
// A settled base of lines lines: the required commands, the colour and a resolution, then copies.
std::string UpdateBase(size_t lines) {
    std::string text =
        "@PJL SET APLPAGESIZE = A4 \r\n@PJL SET APLPAGELAYOUT = PORTRAIT \r\n@PJL SET PAPER = A4 \r\n"
        "@PJL SET TRAY = TRAY1 \r\n@PJL SET COLORSELECT = COLOR \r\n@PJL SET DSTRESOLUTIONW = 600 \r\n"
        "@PJL SET MEDIATYPE = PLAIN \r\n";
    for (size_t line = 7; line < lines; ++line) text += "@PJL SET COPIES = 2 \r\n";
    return text;
}

void BM_PjlLineUpdated(benchmark::State& state) {
    ExcSession* session = SampleSession();
    const std::string base = UpdateBase(static_cast<size_t>(state.range(0)));
    int changeSize = 0;
    if (ExcSetCommandBase(session, base.c_str(), &changeSize) != 0) state.SkipWithError("the base is not settled");
    const char* lines[] = {"@PJL SET COLORSELECT = MONO \r\n", "@PJL SET COLORSELECT = COLOR \r\n"};
    std::string change(1 << 16, '\0');
    double engine = 0, fileOpen = 0;
    size_t flip = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        if (ExcUpdateCommand(session, lines[flip++ & 1], &changeSize) < 0) state.SkipWithError("update failed");
        int needed = 0;
        if (ExcGetCommandChange(session, static_cast<int>(change.size()), change.data(), &needed) != 0) {
            state.SkipWithError("change text not handed out");
        }
        engine += std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        OpenFileBare();
        fileOpen += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["call_ms"] = engine * 1e3 / static_cast<double>(state.iterations());
    state.counters["of_file_open"] = engine / fileOpen;
}
BENCHMARK(BM_PjlLineUpdated)->Arg(9)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_PjlHeaderApplied)->Arg(1)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
