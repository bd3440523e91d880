// The whole print path of an application's document: tavl-print-sample's three pages printed
// through GDI's printer device context (CreateDCW, the pages' drawing calls played back through the
// engine to the renderer's hooks, the job written by the output plug-in), in the printer's default
// output mode, against a plain memcpy of the job's bytes (counters "pages_per_second" and "ratio").
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "machine_setup.h"
#include "platform/machine/machine_control.h"
#include "sample_document.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kPages = 3;

void SelectSampleMachine() {
    static const bool ready = [] {
        const std::string root =
            (std::filesystem::temp_directory_path() / ("print-sample-bench-" + std::to_string(getpid()))).string();
        std::string report;
        if (!tavl::machine::Create(root) || !tavl::machine::SetRoot(root) || !tavl::setup::InstallSamplePrinter(report)) {
            std::abort();
        }
        return true;
    }();
    (void)ready;
}

std::string JobBytes() {
    std::ifstream file(tavl::machine::HostPath(tavl::sample::kSampleJobFile), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void BM_SampleDocumentThroughGdiVersusMemcpy(benchmark::State& state) {
    SelectSampleMachine();
    tavl::sample::SampleOptions options;
    options.colour = static_cast<short>(state.range(0));
    std::string report;
    if (!tavl::sample::PrintSampleDocument(options, report)) state.SkipWithError(report.c_str());
    const std::string job = JobBytes();
    std::vector<char> copy(job.size());
    double printSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        if (!tavl::sample::PrintSampleDocument(options, report)) state.SkipWithError(report.c_str());
        printSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        std::memcpy(copy.data(), job.data(), job.size());
        benchmark::DoNotOptimize(copy.data());
        copySeconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["pages_per_second"] = kPages * n / printSeconds;
    state.counters["job_bytes"] = static_cast<double>(job.size());
    state.counters["ratio"] = copySeconds > 0 ? printSeconds / copySeconds : 0;
}
// Colour (2) and monochrome (1) output.
BENCHMARK(BM_SampleDocumentThroughGdiVersusMemcpy)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
