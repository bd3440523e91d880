// tavl-model-summary on a large description: its compile loop (which numbers every line it does not
// take) against the compiler's own loop over the same text. The ratio summary/compile is reported as
// the counter "summary_per_compile" (the line numbers used to be counted from the start for every
// line, which made a 1.9 MB description take seconds).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "common/model_compiler/model_description_file.h"
#include "common/model_compiler/model_lexer.h"
#include "summary_compile.h"
#include "temporary_machine.h"

namespace {

using namespace tavl;

// About 1.9 MB of settings, command strings and lines the compiler refuses (which the summary numbers).
std::string LargeDescription() {
    std::string text = "*FileVersion: 1.00\n*UIResDLLName: \"TVK7K1us.DLL\"\n";
    for (int i = 0; text.size() < 1900 * 1000; ++i) {
        text += "*CommandString " + std::to_string(1 + i % 4000) + ": \"@PJL SET VALUE=" + std::to_string(i) + "<0D0A>\"\n";
        text += "*NotAKeyword" + std::to_string(i) + ": \"refused\"\n";
    }
    return text;
}

template <typename Body>
double Seconds(Body body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SummaryVersusCompile(benchmark::State& state) {
    summary::TemporaryMachine machine;
    const std::string text = LargeDescription();
    std::FILE* sink = std::fopen("/dev/null", "w");
    double summarySeconds = 0, compileSeconds = 0;
    for (auto _ : state) {
        summarySeconds += Seconds([&] {
            summary::CompileReport report;
            benchmark::DoNotOptimize(summary::CompileWithDiagnostics(text, report, sink));
        });
        compileSeconds += Seconds([&] {
            DescriptionReader reader(text.data(), text.size());
            benchmark::DoNotOptimize(ParseModelDescriptionFrom(reader));
        });
    }
    std::fclose(sink);
    state.counters["description_MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["summary_ms"] = 1000 * summarySeconds / static_cast<double>(state.iterations());
    state.counters["compile_ms"] = 1000 * compileSeconds / static_cast<double>(state.iterations());
    state.counters["summary_per_compile"] = summarySeconds / compileSeconds;
}
BENCHMARK(BM_SummaryVersusCompile)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
