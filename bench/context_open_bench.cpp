// Opening a printer context on the sample printer: a warm open (a parked context taken back) with
// its close, against a cold open (the whole open sequence) with its destruction.
//
// The warm/cold ratio and the absolute warm time are printed at the end, and the warm case also
// carries them as counters ("warm_us", "warm_of_cold").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "sample_machine_root.h"
#include "platform/machine/machine_control.h"
#include "platform/base/win32.h"

namespace {

using Clock = std::chrono::steady_clock;

// One sample machine for the whole program, removed at exit.
class SampleMachine {
public:
    SampleMachine() {
        if (!root_.Ready()) return;
        OpenPrinterW(const_cast<LPWSTR>(tavl::setup::kSamplePrinterName), &printer_, nullptr);
        // The test clock keeps a parked context in its lifetime however long a run takes.
        tavl::machine::SetTickCount(100000);
    }
    ~SampleMachine() {
        tavl::FlushContextCache(1);
        if (printer_) ClosePrinter(printer_);
    }
    HANDLE Printer() const { return printer_; }

private:
    SampleMachineRoot root_;
    HANDLE printer_ = nullptr;
};

SampleMachine& Machine() {
    static SampleMachine machine;
    return machine;
}

tavl::PrinterContext* Open() {
    return tavl::OpenPrinterContext(Machine().Printer(), Machine().Printer(), nullptr, tavl::kAccessPropertySheets);
}

// Mean seconds per iteration of each case, kept for the closing ratio.
double warmSeconds = 0;
double coldSeconds = 0;

double MeanSeconds(Clock::duration total, benchmark::IterationCount iterations) {
    return std::chrono::duration<double>(total).count() / static_cast<double>(iterations);
}

void ColdOpen(benchmark::State& state) {
    if (!Machine().Printer()) {
        state.SkipWithError("no sample printer");
        return;
    }
    tavl::FlushContextCache(1);
    Clock::duration total{};
    for (auto _ : state) {
        const auto start = Clock::now();
        tavl::PrinterContext* context = Open();
        tavl::FreePrinterContext(context, 0);
        total += Clock::now() - start;
        if (!context) state.SkipWithError("open failed");
    }
    coldSeconds = MeanSeconds(total, state.iterations());
}

void WarmOpen(benchmark::State& state) {
    if (!Machine().Printer()) {
        state.SkipWithError("no sample printer");
        return;
    }
    tavl::FlushContextCache(1);
    tavl::ClosePrinterContext(Open());  // parked
    Clock::duration total{};
    for (auto _ : state) {
        const auto start = Clock::now();
        tavl::PrinterContext* context = Open();
        tavl::ClosePrinterContext(context);
        total += Clock::now() - start;
        if (!tavl::IsContextParked(context)) state.SkipWithError("the context was not parked");
    }
    tavl::FlushContextCache(1);
    warmSeconds = MeanSeconds(total, state.iterations());
    state.counters["warm_us"] = warmSeconds * 1e6;
    if (coldSeconds > 0) state.counters["warm_of_cold"] = warmSeconds / coldSeconds;
}

BENCHMARK(ColdOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK(WarmOpen)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (warmSeconds > 0 && coldSeconds > 0) {
        std::printf("warm open+close: %.1f us; cold open+destroy: %.1f us; warm/cold: %.2f%%\n", warmSeconds * 1e6,
                    coldSeconds * 1e6, 100.0 * warmSeconds / coldSeconds);
    }
    return 0;
}
