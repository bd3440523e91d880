// The whole print path of an application's document: tavl-print-sample's three pages printed
// through GDI's printer device context (CreateDCW, the pages' drawing calls played back through the
// engine to the renderer's hooks, the job written by the output plug-in), in vector and in raster
// mode, against a plain memcpy of the job's bytes into a buffer of their size (counters
// "pages_per_second" and "ratio"), each side timed warm.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_layout.h"
#include "common/settings/setting_access.h"
#include "machine_setup.h"
#include "scratch_machine.h"
#include "platform/spooler/winspool.h"
#include "platform/machine/machine_control.h"
#include "sample_document.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kPages = 3;

void SelectSampleMachine() {
    static const bool ready = [] {
        if (!tavl::setup::UseScratchSampleMachine("print-sample-bench")) std::abort();
        return true;
    }();
    (void)ready;
}

constexpr uint16_t kImagePrintSetting = 174;  // tdmImagePrint: banded raster output

// The printer's device mode with raster output on or off, as the driver's own sheets would set it.
std::vector<BYTE> DevModeForMode(bool raster) {
    std::u16string name = tavl::setup::kSamplePrinterName;
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name.data(), &printer, nullptr)) return {};
    std::vector<BYTE> bytes;
    if (tavl::PrinterContext* context = tavl::OpenPrinterContext(printer, printer, nullptr, tavl::kAccessPropertySheets)) {
        tavl::SetItemValue(context, kImagePrintSetting, raster ? 1 : 0);
        bytes.assign(context->devMode->bytes, context->devMode->bytes + tavl::GetDevModeBufferSize());
        tavl::ClosePrinterContext(context);
    }
    tavl::FlushContextCache(1);
    ClosePrinter(printer);
    return bytes;
}

std::string JobBytes() {
    std::ifstream file(tavl::machine::HostPath(tavl::sample::kSampleJobFile), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// A memcpy of the job's bytes into the buffer.
double CopySeconds(const std::string& job, std::vector<char>& copy) {
    const auto start = Clock::now();
    std::memcpy(copy.data(), job.data(), job.size());
    benchmark::DoNotOptimize(copy.data());
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_SampleDocumentThroughGdiVersusMemcpy(benchmark::State& state) {
    SelectSampleMachine();
    tavl::sample::SampleOptions options;
    options.baseDevMode = DevModeForMode(state.range(0) != 0);
    options.colour = static_cast<short>(state.range(1));
    std::string report;
    // Both sides are warm when timed: the print after an untimed first print, the copy after an
    // untimed copy right before it. A copy into pages not written since a fork costs a page fault
    // per page, which outweighs the copy itself many times; and every print forks, as its document
    // start runs the printer's status utility.
    if (!tavl::sample::PrintSampleDocument(options, report)) state.SkipWithError(report.c_str());
    const std::string job = JobBytes();
    std::vector<char> copy(job.size());
    double printSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!tavl::sample::PrintSampleDocument(options, report)) state.SkipWithError(report.c_str());
        printSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        CopySeconds(job, copy);
        copySeconds += CopySeconds(job, copy);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["pages_per_second"] = kPages * n / printSeconds;
    state.counters["job_bytes"] = static_cast<double>(job.size());
    state.counters["ratio"] = copySeconds > 0 ? printSeconds / copySeconds : 0;
}
// Vector (0) and raster (1) output, in colour (2) and monochrome (1).
BENCHMARK(BM_SampleDocumentThroughGdiVersusMemcpy)
    ->ArgNames({"raster", "colour"})
    ->Args({0, 2})
    ->Args({0, 1})
    ->Args({1, 2})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
