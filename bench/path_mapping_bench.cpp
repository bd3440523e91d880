// The path mapping under every file call: CreateFileW + CloseHandle of a file deep in the machine
// (its folders already resolved once) against the host's own open + close of the same file.
// Reports the ratio as the counter "vs_host_open". To count system calls per call, run one
// benchmark under strace, e.g.
//   strace -c -f bench/path_mapping_bench --benchmark_filter=CreateFileW/iterations:20000
// and divide the totals by the iterations.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/kernel32.h"
#include "platform/machine/machine_control.h"

namespace {

constexpr char16_t kDeepFile[] = u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\TAVL5000.ini";

// A machine root in a temporary folder, removed at exit.
class BenchMachine {
public:
    BenchMachine() {
        std::string base = std::filesystem::temp_directory_path().string() + "/tavl-bench-XXXXXX";
        if (!mkdtemp(base.data())) std::abort();
        root_ = base;
        if (!tavl::machine::Create(root_) || !tavl::machine::SetRoot(root_)) std::abort();
        std::ofstream(tavl::machine::HostPath(kDeepFile)) << "[s]\r\nk=v\r\n";
    }
    ~BenchMachine() {
        tavl::machine::SetRoot("");
        std::filesystem::remove_all(root_);
    }
    std::string Host() const { return tavl::machine::HostPath(kDeepFile); }

private:
    std::string root_;
};

BenchMachine& Machine() {
    static BenchMachine machine;
    return machine;
}

double SecondsPerHostOpen(const std::string& host) {
    constexpr int kRounds = 20000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) {
        const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRounds;
}

void CreateFileW(benchmark::State& state) {
    BenchMachine& machine = Machine();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        HANDLE file = ::CreateFileW(kDeepFile, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) state.SkipWithError("CreateFileW failed");
        CloseHandle(file);
    }
    const double perCall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                           static_cast<double>(state.iterations());
    state.counters["vs_host_open"] = perCall / SecondsPerHostOpen(machine.Host());
}
BENCHMARK(CreateFileW);
BENCHMARK(CreateFileW)->Iterations(20000);

void GetFileAttributesW(benchmark::State& state) {
    Machine();
    for (auto _ : state) benchmark::DoNotOptimize(::GetFileAttributesW(kDeepFile));
}
BENCHMARK(GetFileAttributesW);

void HostOpenClose(benchmark::State& state) {
    const std::string host = Machine().Host();
    for (auto _ : state) {
        const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
        ::close(fd);
    }
}
BENCHMARK(HostOpenClose);

}  // namespace
