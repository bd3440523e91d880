// CreateFileW + CloseHandle of an existing file against a host open + close of the same file,
// interleaved in one run. Counter "ratio": CreateFileW over the host, goal at most 2. Cases: reading
// with others allowed to read, and writing with nobody else allowed in.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/base/win32.h"
#include "platform/machine/machine_control.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr char16_t kFile[] = u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\TVBENCH.DAT";

// Each iteration times a batch of CreateFileW pairs, then a batch of host pairs on the same file,
// so that a slow spell of the machine falls on both sums. The caller picks hostFlags to match
// access.
void OpenAndClose(benchmark::State& state, DWORD access, DWORD share, int hostFlags) {
    // mkdtemp writes the chosen name over the six X's, so this has to be a writable array.
    char pattern[] = "/tmp/tavl-file-open-bench-XXXXXX";
    std::string root = mkdtemp(pattern) ? pattern : "";
    tavl::machine::Create(root);
    tavl::machine::SetRoot(root);
    // Makes the file that OPEN_EXISTING needs below. This handle shares with nobody, so it must be
    // closed before the timed opens start.
    HANDLE made = CreateFileW(kFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(made, "bench", 5, &written, nullptr);
    CloseHandle(made);
    // Resolved once, outside the timing, so the host side pays for open and close alone.
    const std::string host = tavl::machine::HostPath(kFile);
    constexpr int kBatch = 100;
    Clock::duration ours{};
    Clock::duration theirs{};
    bool opened = true;
    for (auto _ : state) {
        auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            HANDLE file = CreateFileW(kFile, access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            // Failures only clear a flag here; the error is reported after the loop, outside the
            // timed spans.
            opened = opened && file != INVALID_HANDLE_VALUE;
            CloseHandle(file);
        }
        auto middle = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            int fd = ::open(host.c_str(), hostFlags | O_CLOEXEC);
            opened = opened && fd >= 0;
            ::close(fd);
        }
        auto end = Clock::now();
        ours += middle - start;
        theirs += end - middle;
    }
    if (!opened) state.SkipWithError("an open failed");
    // 10 iterations make 1,000 calls of each kind, so 0.002 s in total comes out as 2 us per call.
    const double calls = static_cast<double>(state.iterations()) * kBatch;
    state.counters["createfile_us"] = std::chrono::duration<double>(ours).count() / calls * 1e6;
    state.counters["host_us"] = std::chrono::duration<double>(theirs).count() / calls * 1e6;
    state.counters["ratio"] = std::chrono::duration<double>(ours).count() / std::chrono::duration<double>(theirs).count();
    tavl::machine::SetRoot("");
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

void BM_CreateFileReadVersusHostOpen(benchmark::State& state) {
    OpenAndClose(state, GENERIC_READ, FILE_SHARE_READ, O_RDONLY);
}
// The time shown per iteration covers 100 pairs of both kinds; the cost of one call is in the
// counters.
BENCHMARK(BM_CreateFileReadVersusHostOpen)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_CreateFileWriteVersusHostOpen(benchmark::State& state) {
    // With a share mode of 0, each open relies on the previous handle being closed already.
    OpenAndClose(state, GENERIC_WRITE, 0, O_RDWR);
}
BENCHMARK(BM_CreateFileWriteVersusHostOpen)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
