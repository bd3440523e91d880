// Registry calls against the size of the hive: RegSetValueExW in a 10,000-value hive against a
// 10-value hive, and RegQueryValueExW in a key of 10,000 values against a key of 10 values. Each
// benchmark reports its time per call; the ratio benchmarks run both sizes interleaved in one run
// and report "ratio" (large over small), which should stay within 3.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/machine/machine_control.h"
#include "platform/base/win32.h"

namespace {

using namespace tavl;

constexpr int kSmall = 10;
constexpr int kLarge = 10000;

// A fresh machine root in a temporary folder for one benchmark.
class BenchMachine {
public:
    BenchMachine() {
        char pattern[] = "/tmp/tavl-registry-bench-XXXXXX";
        root_ = mkdtemp(pattern) ? pattern : "";
        machine::Create(root_);
        machine::SetRoot(root_);
    }
    ~BenchMachine() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

private:
    std::string root_;
};

std::u16string ValueName(int i) { return WideFromUtf8("Value" + std::to_string(i)); }

// A key under HKLM\SOFTWARE holding count DWORD values; the opened key.
HKEY FilledKey(const char16_t* path, int count) {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    for (int i = 0; i < count; ++i) {
        DWORD number = static_cast<DWORD>(i);
        RegSetValueExW(key, ValueName(i).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4);
    }
    return key;
}

void SetOne(HKEY key, int i) {
    DWORD number = static_cast<DWORD>(i);
    RegSetValueExW(key, u"Changing", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4);
}

void QueryOne(HKEY key, int count, int i) {
    DWORD number = 0;
    DWORD size = sizeof number;
    RegQueryValueExW(key, ValueName(i % count).c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size);
    benchmark::DoNotOptimize(number);
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Runs small and large calls interleaved, a batch of each per iteration, and reports both times
// per call and their ratio.
template <typename Small, typename Large>
void Interleaved(benchmark::State& state, Small small, Large large) {
    constexpr int kBatch = 50;
    double smallTime = 0;
    double largeTime = 0;
    int64_t calls = 0;
    int i = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < kBatch; ++k) small(i + k);
        auto middle = std::chrono::steady_clock::now();
        for (int k = 0; k < kBatch; ++k) large(i + k);
        auto end = std::chrono::steady_clock::now();
        smallTime += Seconds(middle - start);
        largeTime += Seconds(end - middle);
        calls += kBatch;
        i += kBatch;
    }
    state.counters["small_us"] = smallTime / static_cast<double>(calls) * 1e6;
    state.counters["large_us"] = largeTime / static_cast<double>(calls) * 1e6;
    state.counters["ratio"] = largeTime / smallTime;
}

void BM_SetValueRatio(benchmark::State& state) {
    BenchMachine machine;
    HKEY small = FilledKey(u"SOFTWARE\\Small", kSmall);
    RegFlushKey(HKEY_LOCAL_MACHINE);
    // The large case is a separate hive: HKCU holds 10,000 values, HKLM only 10.
    HKEY large = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Large", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &large, nullptr);
    for (int i = 0; i < kLarge; ++i) {
        DWORD number = static_cast<DWORD>(i);
        RegSetValueExW(large, ValueName(i).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4);
    }
    RegFlushKey(HKEY_CURRENT_USER);
    Interleaved(state, [&](int i) { SetOne(small, i); }, [&](int i) { SetOne(large, i); });
    RegCloseKey(small);
    RegCloseKey(large);
}
BENCHMARK(BM_SetValueRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_QueryValueRatio(benchmark::State& state) {
    BenchMachine machine;
    HKEY small = FilledKey(u"SOFTWARE\\Small", kSmall);
    HKEY large = FilledKey(u"SOFTWARE\\Large", kLarge);
    RegFlushKey(HKEY_LOCAL_MACHINE);
    Interleaved(state, [&](int i) { QueryOne(small, kSmall, i); }, [&](int i) { QueryOne(large, kLarge, i * 7919); });
    RegCloseKey(small);
    RegCloseKey(large);
}
BENCHMARK(BM_QueryValueRatio)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
