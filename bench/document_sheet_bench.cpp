// The document sheet of the sample printer as an application opens it (DocumentPropertiesW with
// DM_IN_PROMPT): open and OK, which commits the settings, against open and Cancel, which does not.
//
// The OK case carries its time and the ratio to Cancel as counters ("ok_ms", "ok_of_cancel"); both
// are printed at the end. The goal for open + OK is under 10 ms. The first sheet after setup has the
// device's tray defaults pending and answers OK even when Cancel is pressed (once): it is opened and
// timed apart ("first_ms"), before any case, so that Cancel is measured on sheets without them. Each case also counts the INI writes
// one sheet asks for ("ini_writes") and those that changed a file ("ini_updates").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/context/context_cache.h"
#include "sample_machine_root.h"
#include "platform/base/profile_control.h"
#include "platform/base/win32.h"
#include "platform/machine/machine_control.h"
#include "platform/spooler/winddiui.h"
#include "platform/windows/window_control.h"

namespace {

using Clock = std::chrono::steady_clock;

// One sample machine for the whole program, removed at exit.
class SampleMachine {
public:
    SampleMachine() {
        if (!root_.Ready()) return;
        OpenPrinterW(Name(), &printer_, nullptr);
        tavl::machine::SetTickCount(100000);
    }
    ~SampleMachine() {
        tavl::FlushContextCache(1);
        if (printer_) ClosePrinter(printer_);
    }
    static LPWSTR Name() { return const_cast<LPWSTR>(tavl::setup::kSamplePrinterName); }
    HANDLE Printer() const { return printer_; }

private:
    SampleMachineRoot root_;
    HANDLE printer_ = nullptr;
};

SampleMachine& Machine() {
    static SampleMachine machine;
    return machine;
}

double okSeconds = 0;
double cancelSeconds = 0;

// Opens the first sheet after setup, once, and presses the button; its seconds (0 on failure).
double OpenFirstSheet(int button) {
    static const double seconds = [button] {
        if (!Machine().Printer()) return 0.0;
        const LONG size = DocumentPropertiesW(nullptr, Machine().Printer(), SampleMachine::Name(), nullptr, nullptr, 0);
        std::vector<BYTE> output(size > 0 ? static_cast<size_t>(size) : 0);
        tavl::machine::ScriptDialogActions({[button](HWND sheet) { SendMessageW(GetDlgItem(sheet, button), BM_CLICK, 0, 0); }});
        const auto start = Clock::now();
        const LONG answer = DocumentPropertiesW(nullptr, Machine().Printer(), SampleMachine::Name(),
                                                reinterpret_cast<DEVMODEW*>(output.data()), nullptr,
                                                DM_IN_PROMPT | DM_OUT_BUFFER);
        const double taken = std::chrono::duration<double>(Clock::now() - start).count();
        tavl::machine::ClearDialogActions();
        return answer > 0 ? taken : 0.0;
    }();
    return seconds;
}

// Opens the sheet and presses the button; the mean seconds per sheet.
double RunSheet(benchmark::State& state, int button) {
    if (!Machine().Printer()) {
        state.SkipWithError("no sample printer");
        return 0;
    }
    const double first = OpenFirstSheet(button);
    if (first <= 0) {
        state.SkipWithError("the first sheet did not open");
        return 0;
    }
    state.counters["first_ms"] = first * 1e3;
    const LONG size = DocumentPropertiesW(nullptr, Machine().Printer(), SampleMachine::Name(), nullptr, nullptr, 0);
    std::vector<BYTE> output(size > 0 ? static_cast<size_t>(size) : 0);
    const LONG expected = button == IDOK ? IDOK : IDCANCEL;
    Clock::duration total{};
    tavl::machine::ResetProfileWriteCounts();
    for (auto _ : state) {
        tavl::machine::ScriptDialogActions({[button](HWND sheet) { SendMessageW(GetDlgItem(sheet, button), BM_CLICK, 0, 0); }});
        const auto start = Clock::now();
        const LONG answer = DocumentPropertiesW(nullptr, Machine().Printer(), SampleMachine::Name(),
                                                reinterpret_cast<DEVMODEW*>(output.data()), nullptr,
                                                DM_IN_PROMPT | DM_OUT_BUFFER);
        total += Clock::now() - start;
        if (answer != expected) state.SkipWithError("the sheet did not answer the button pressed");
    }
    tavl::machine::ClearDialogActions();
    const tavl::machine::ProfileWriteCounts writes = tavl::machine::CountedProfileWrites();
    const auto sheets = static_cast<double>(state.iterations());
    state.counters["ini_writes"] = static_cast<double>(writes.calls) / sheets;
    state.counters["ini_updates"] = static_cast<double>(writes.updates) / sheets;
    return std::chrono::duration<double>(total).count() / sheets;
}

void OpenAndCancel(benchmark::State& state) { cancelSeconds = RunSheet(state, IDCANCEL); }

void OpenAndOk(benchmark::State& state) {
    okSeconds = RunSheet(state, IDOK);
    state.counters["ok_ms"] = okSeconds * 1e3;
    if (cancelSeconds > 0) state.counters["ok_of_cancel"] = okSeconds / cancelSeconds;
}

BENCHMARK(OpenAndCancel)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAndOk)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (okSeconds > 0 && cancelSeconds > 0) {
        std::printf("open+OK: %.2f ms; open+Cancel: %.2f ms; OK/Cancel: %.2f\n", okSeconds * 1e3, cancelSeconds * 1e3,
                    okSeconds / cancelSeconds);
    }
    return 0;
}
