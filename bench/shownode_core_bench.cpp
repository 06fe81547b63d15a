// ShowNode of 10,000 phonebook records into the windowless list control.
#include "BenchFrontEnd.h"
#include "views/ListContent.h"
#include "views/TelvaneViewCore.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CoreShowNode(benchmark::State& state) {
    BenchContext bench;
    ListContentRecorder list;
    TelvaneViewCore view(bench.Context(), list);
    FillPhoneBook(view.Data());
    for (auto _ : state) {
        view.ShowNode(kBenchNode, false);
        benchmark::DoNotOptimize(list.rows.data());
    }
    state.SetItemsProcessed(state.iterations() * kBenchRecords);
}
BENCHMARK(BM_CoreShowNode)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
