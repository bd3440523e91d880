// The first registry query of a new process against a hive of 100,000 values (1,000 keys of 100
// values, as printer keys hold them), beside opening an SQLite database of the same values and
// running the same query. Each side runs in a child process forked for the purpose, so nothing is
// cached before its first call. Counters: "ratio" (registry time over SQLite time, goal at most 10),
// "registry_ms", "sqlite_ms", and "memory_ratio": the heap the registry keeps after the query (text
// included) over the size of the hive's text (goal at most 2), with "peak_ratio" the growth of the
// child's peak resident memory over the text's size.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/win32.h"
#include "platform/machine/machine_control.h"

namespace {

using namespace tavl;

constexpr int kKeys = 1000;
constexpr int kValuesPerKey = 100;

std::string KeyName(int k) { return "Key" + std::to_string(k); }
std::string ValueName(int v) { return "Value" + std::to_string(v); }
std::string ValueText(int k, int v) { return "Setting " + std::to_string(k) + "." + std::to_string(v) + " of the printer"; }

// What a child measured.
struct Sample {
    double seconds = 0;
    double heapBytes = 0;  // heap in use after the query minus before
    double peakBytes = 0;  // growth of the peak resident size during the query
    int found = 0;         // 1 when the query found the value with the expected data
};

long StatusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
    }
    return 0;
}

double HeapInUse() {
    struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// Runs body in a forked child and returns what it measured.
template <typename Body>
Sample InChild(Body body) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(pipeEnds[0]);
        {
            std::ofstream reset("/proc/self/clear_refs");
            reset << "5";  // the peak resident size starts again from the current one
        }
        Sample sample;
        const long residentBefore = StatusKilobytes("VmRSS");
        const double heapBefore = HeapInUse();
        auto start = std::chrono::steady_clock::now();
        sample.found = body();
        sample.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        sample.heapBytes = HeapInUse() - heapBefore;
        sample.peakBytes = static_cast<double>(StatusKilobytes("VmHWM") - residentBefore) * 1024.0;
        ssize_t ignored = write(pipeEnds[1], &sample, sizeof sample);
        (void)ignored;
        _exit(0);
    }
    close(pipeEnds[1]);
    Sample sample;
    if (read(pipeEnds[0], &sample, sizeof sample) != static_cast<ssize_t>(sizeof sample)) sample = {};
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return sample;
}

class BenchMachine {
public:
    BenchMachine() {
        char pattern[] = "/tmp/tavl-first-query-bench-XXXXXX";
        root_ = mkdtemp(pattern) ? pattern : "";
        machine::Create(root_);
        machine::SetRoot(root_);
    }
    ~BenchMachine() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    const std::string& Root() const { return root_; }

private:
    std::string root_;
};

// Fills HKLM\SOFTWARE\Bench through the registry calls (in a child, so this process keeps no
// copy of the hive) and folds the log into the text.
void FillHive() {
    InChild([] {
        for (int k = 0; k < kKeys; ++k) {
            HKEY key = nullptr;
            std::u16string path = WideFromUtf8("SOFTWARE\\Bench\\" + KeyName(k));
            RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
            for (int v = 0; v < kValuesPerKey; ++v) {
                std::u16string text = WideFromUtf8(ValueText(k, v));
                RegSetValueExW(key, WideFromUtf8(ValueName(v)).c_str(), 0, REG_SZ,
                               reinterpret_cast<const BYTE*>(text.c_str()), static_cast<DWORD>((text.size() + 1) * 2));
            }
            RegCloseKey(key);
        }
        return RegFlushKey(HKEY_LOCAL_MACHINE) == ERROR_SUCCESS ? 1 : 0;
    });
}

bool Check(int rc, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) std::fprintf(stderr, "sqlite %s: %d\n", what, rc);
    return rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW;
}

void FillDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    Check(sqlite3_open(path.c_str(), &db), "open");
    sqlite3_exec(db, "CREATE TABLE vals(key TEXT, name TEXT, type INTEGER, data BLOB, PRIMARY KEY(key, name));"
                     "BEGIN;", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO vals VALUES(?1, ?2, 1, ?3)", -1, &insert, nullptr);
    for (int k = 0; k < kKeys; ++k) {
        std::string key = "SOFTWARE\\Bench\\" + KeyName(k);
        for (int v = 0; v < kValuesPerKey; ++v) {
            std::u16string text = WideFromUtf8(ValueText(k, v));
            std::string name = ValueName(v);
            sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_blob(insert, 3, text.c_str(), static_cast<int>((text.size() + 1) * 2), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

constexpr int kQueryKey = 617;
constexpr int kQueryValue = 42;

int QueryRegistry() {
    HKEY key = nullptr;
    std::u16string path = WideFromUtf8("SOFTWARE\\Bench\\" + KeyName(kQueryKey));
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
    BYTE data[256];
    DWORD size = sizeof data;
    DWORD type = 0;
    LONG status = RegQueryValueExW(key, WideFromUtf8(ValueName(kQueryValue)).c_str(), nullptr, &type, data, &size);
    RegCloseKey(key);
    std::u16string expected = WideFromUtf8(ValueText(kQueryKey, kQueryValue));
    return status == ERROR_SUCCESS && size == (expected.size() + 1) * 2 &&
           std::char_traits<char16_t>::compare(reinterpret_cast<const char16_t*>(data), expected.c_str(), expected.size()) == 0;
}

int QueryDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return 0;
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "SELECT type, data FROM vals WHERE key = ?1 AND name = ?2", -1, &query, nullptr);
    std::string key = "SOFTWARE\\Bench\\" + KeyName(kQueryKey);
    std::string name = ValueName(kQueryValue);
    sqlite3_bind_text(query, 1, key.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(query, 2, name.c_str(), -1, SQLITE_STATIC);
    int found = 0;
    if (sqlite3_step(query) == SQLITE_ROW) {
        std::u16string expected = WideFromUtf8(ValueText(kQueryKey, kQueryValue));
        found = sqlite3_column_bytes(query, 1) == static_cast<int>((expected.size() + 1) * 2);
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return found;
}

void BM_FirstQueryVersusSqlite(benchmark::State& state) {
    BenchMachine machine;
    FillHive();
    const std::string database = machine.Root() + "/bench.sqlite";
    FillDatabase(database);
    struct stat hive {};
    stat((machine.Root() + "/registry/HKLM.reg").c_str(), &hive);
    const double textBytes = static_cast<double>(hive.st_size);
    double registrySeconds = 0, sqliteSeconds = 0, heap = 0, peak = 0;
    int runs = 0;
    bool allFound = true;
    for (auto _ : state) {
        Sample ours = InChild(QueryRegistry);
        Sample theirs = InChild([&] { return QueryDatabase(database); });
        allFound = allFound && ours.found && theirs.found;
        registrySeconds += ours.seconds;
        sqliteSeconds += theirs.seconds;
        heap += ours.heapBytes;
        peak += ours.peakBytes;
        ++runs;
    }
    if (!allFound) state.SkipWithError("a query did not find its value");
    state.counters["registry_ms"] = registrySeconds / runs * 1e3;
    state.counters["sqlite_ms"] = sqliteSeconds / runs * 1e3;
    state.counters["ratio"] = registrySeconds / sqliteSeconds;
    state.counters["text_mb"] = textBytes / 1e6;
    state.counters["memory_ratio"] = heap / runs / textBytes;
    state.counters["peak_ratio"] = peak / runs / textBytes;
}
BENCHMARK(BM_FirstQueryVersusSqlite)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
