// A print server's new processes: on a machine with 1 printer and on one with 200 printers of the
// sample driver (the sample printer and 199 more, each installed and initialised by the driver),
//  - the first printer context of a new process: the time from the process's start to an open
//    context of the sample printer, and the process's peak memory ("open_ms_<n>", "peak_mb_<n>",
//    "open_ratio" and "peak_ratio" of 200 against 1; goal: each at most 2);
//  - a whole tavl-print-host process printing the test page ("host_ms_<n>", "host_peak_mb_<n>",
//    "host_ratio"; goal: at most 1.5).
// Each figure is the median of 5 processes.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "machine_setup.h"
#include "platform/base/wide_string.h"
#include "platform/base/win32.h"
#include "platform/machine/machine_control.h"
#include "printer_initialize.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 5;
constexpr char kChildFlag[] = "--open-first-context";
constexpr char kMeasureFlag[] = "--measure";

// A machine root with the sample printer and count - 1 more printers of its driver.
class ServerMachine {
public:
    explicit ServerMachine(int count) {
        std::string base = std::filesystem::temp_directory_path().string() + "/tavl-bench-XXXXXX";
        if (!mkdtemp(base.data())) return;
        root_ = base;
        std::string report;
        bool ready = tavl::setup::SetUpSampleMachine(root_, report);
        for (int i = 2; ready && i <= count; ++i) {
            WCHAR name[64];
            tavl::FormatWide(name, 64, u"Server Printer %d", i);
            tavl::machine::PrinterSetup printer;
            printer.name = name;
            printer.driverName = tavl::setup::kSampleDriverName;
            printer.runDriver = false;  // initialised through the setup's own step
            ready = tavl::machine::InstallPrinter(printer) && tavl::setup::InitializePrinter(name, report);
        }
        tavl::machine::SetRoot("");
        if (!ready) {
            std::fprintf(stderr, "server machine: %s\n", report.c_str());
            Remove();
        }
    }
    // TAVL_BENCH_KEEP_ROOTS=1 keeps the machine roots for a look from outside.
    ~ServerMachine() {
        if (std::getenv("TAVL_BENCH_KEEP_ROOTS")) {
            std::fprintf(stderr, "kept machine root: %s\n", root_.c_str());
            return;
        }
        Remove();
    }
    const std::string& Root() const { return root_; }

private:
    void Remove() {
        std::error_code error;
        if (!root_.empty()) std::filesystem::remove_all(root_, error);
        root_.clear();
    }
    std::string root_;
};

std::string BinFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path().string(); }

struct ProcessRun {
    double wallMs = -1;
    double peakMb = 0;
    std::string output;
};

// Runs a program to its end through this program's measuring mode (below); its wall time, peak
// memory and standard output.
ProcessRun Run(std::vector<std::string> arguments) {
    ProcessRun run;
    arguments.insert(arguments.begin(), {BinFolder() + "/print_server_bench", kMeasureFlag});
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    char buffer[4096];
    for (ssize_t got; spawned == 0 && (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, static_cast<size_t>(got));
    close(pipeFds[0]);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return run;
    // The last line is the measure: "<wall ms> <peak KiB>".
    const size_t last = run.output.find_last_of('\n', run.output.size() - 2);
    const std::string measure = run.output.substr(last == std::string::npos ? 0 : last + 1);
    run.output.resize(last == std::string::npos ? 0 : last + 1);
    double peakKb = 0;
    if (std::sscanf(measure.c_str(), "%lf %lf", &run.wallMs, &peakKb) != 2) run.wallMs = -1;
    run.peakMb = peakKb / 1024.0;
    return run;
}

// The measuring mode: runs the program named from a fresh process of its own, so that the peak
// memory the host reports for it is its own and not that of the benchmark process, and prints
// "<wall ms> <peak KiB>" after its output.
int Measure(char** program) {
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execv(program[0], program);
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("%f %ld\n", ms, usage.ru_maxrss);
    return 0;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The child: opens the sample printer's first context and prints the milliseconds since start.
int OpenFirstContext(const char* root, Clock::time_point start) {
    if (!tavl::machine::SetRoot(root)) return 1;
    HANDLE printer = nullptr;
    if (!OpenPrinterW(const_cast<LPWSTR>(tavl::setup::kSamplePrinterName), &printer, nullptr)) return 1;
    tavl::PrinterContext* context = tavl::OpenPrinterContext(printer, printer, nullptr, tavl::kAccessPropertySheets);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!context) return 1;
    std::printf("%f\n", ms);
    std::fflush(stdout);
    _exit(0);  // the figure is taken: no teardown
}

ServerMachine& Machine(int count) {
    static ServerMachine one(1);
    static ServerMachine many(200);
    return count == 1 ? one : many;
}

void BM_FirstContextInNewProcess(benchmark::State& state) {
    if (Machine(1).Root().empty() || Machine(200).Root().empty()) return state.SkipWithError("no server machine");
    for (auto _ : state) {
        double open[2] = {};
        double peak[2] = {};
        for (int which = 0; which < 2; ++which) {
            const int count = which == 0 ? 1 : 200;
            std::vector<double> opens, peaks;
            for (int i = 0; i < kRuns; ++i) {
                const ProcessRun run = Run({BinFolder() + "/print_server_bench", kChildFlag, Machine(count).Root()});
                if (run.wallMs < 0) return state.SkipWithError("the child failed");
                opens.push_back(std::atof(run.output.c_str()));
                peaks.push_back(run.peakMb);
            }
            open[which] = Median(opens);
            peak[which] = Median(peaks);
            state.counters["open_ms_" + std::to_string(count)] = open[which];
            state.counters["peak_mb_" + std::to_string(count)] = peak[which];
        }
        state.counters["open_ratio"] = open[1] / open[0];
        state.counters["peak_ratio"] = peak[1] / peak[0];
    }
}
BENCHMARK(BM_FirstContextInNewProcess)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PrintHostProcess(benchmark::State& state) {
    if (Machine(1).Root().empty() || Machine(200).Root().empty()) return state.SkipWithError("no server machine");
    for (auto _ : state) {
        double wall[2] = {};
        for (int which = 0; which < 2; ++which) {
            const int count = which == 0 ? 1 : 200;
            std::vector<double> walls, peaks;
            for (int i = 0; i < kRuns; ++i) {
                const ProcessRun run = Run({BinFolder() + "/tavl-print-host", Machine(count).Root()});
                if (run.wallMs < 0) return state.SkipWithError("tavl-print-host failed");
                walls.push_back(run.wallMs);
                peaks.push_back(run.peakMb);
            }
            wall[which] = Median(walls);
            state.counters["host_ms_" + std::to_string(count)] = wall[which];
            state.counters["host_peak_mb_" + std::to_string(count)] = Median(peaks);
        }
        state.counters["host_ratio"] = wall[1] / wall[0];
    }
}
BENCHMARK(BM_PrintHostProcess)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const auto start = Clock::now();
    if (argc == 3 && std::strcmp(argv[1], kChildFlag) == 0) return OpenFirstContext(argv[2], start);
    if (argc >= 3 && std::strcmp(argv[1], kMeasureFlag) == 0) return Measure(argv + 2);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
