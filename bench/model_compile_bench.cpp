// Throughput of the model description compiler (lexing, parsing and building the image) on
// descriptions generated in memory. Each case reports bytes_per_second; the cases that grow with
// a count run at two sizes, so equal throughput at both sizes shows the work is linear.
#include <benchmark/benchmark.h>

#include <string>

#include "common/model_compiler/model_description_file.h"
#include "common/model_image/model_image_builder.h"
#include "model_descriptions.h"

namespace tavl::bench {
namespace {

// Compiles the text into an image once per iteration; fails the run when it does not compile.
void CompileText(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        DescriptionReader reader(text.data(), text.size());
        std::unique_ptr<ParseState> parsed = ParseModelDescriptionFrom(reader);
        ModelImageBlock image = parsed ? BuildModelImage(*parsed) : nullptr;
        if (!image) {
            state.SkipWithError("the description did not compile");
            return;
        }
        benchmark::DoNotOptimize(image.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(text.size()) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

void BM_CompileSample(benchmark::State& state) { CompileText(state, SampleDescription()); }
BENCHMARK(BM_CompileSample);

void BM_CompileCommandStrings10MB(benchmark::State& state) { CompileText(state, CommandStringLines(10u << 20)); }
BENCHMARK(BM_CompileCommandStrings10MB)->Unit(benchmark::kMillisecond);

void BM_CompileRulesReferencedByName(benchmark::State& state) {
    CompileText(state, NamedRules(static_cast<size_t>(state.range(0))));
}
BENCHMARK(BM_CompileRulesReferencedByName)->Arg(8192)->Arg(65535)->Unit(benchmark::kMillisecond);

void BM_CompileRulesReferencedByNumber(benchmark::State& state) {
    CompileText(state, NumberedReferences(static_cast<size_t>(state.range(0))));
}
BENCHMARK(BM_CompileRulesReferencedByNumber)->Arg(8192)->Arg(65535)->Unit(benchmark::kMillisecond);

void BM_CompileCommandGroupOfStrings(benchmark::State& state) {
    CompileText(state, CommandGroupOfStrings(static_cast<size_t>(state.range(0))));
}
BENCHMARK(BM_CompileCommandGroupOfStrings)->Arg(8192)->Arg(65536)->Unit(benchmark::kMillisecond);

void BM_CompileVariantItems(benchmark::State& state) {
    CompileText(state, VariantItems(static_cast<size_t>(state.range(0))));
}
BENCHMARK(BM_CompileVariantItems)->Arg(8192)->Arg(65534)->Unit(benchmark::kMillisecond);

void BM_CompileItemsAndExclusives(benchmark::State& state) {
    CompileText(state, ItemsAndExclusives(static_cast<size_t>(state.range(0))));
}
BENCHMARK(BM_CompileItemsAndExclusives)->Arg(8192)->Arg(65534)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavl::bench
