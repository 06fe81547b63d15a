// ShowNode of 1,000 to 100,000 phonebook records into the windowless list control, against the
// same rows built straight into the container the control keeps them in.
#include "BenchFrontEnd.h"
#include "views/ListContent.h"
#include "views/TelvaneViewCore.h"

#include <benchmark/benchmark.h>
#include <deque>
#include <string>
#include <vector>

namespace {

void BM_CoreShowNode(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    BenchContext bench;
    ListContentRecorder list;
    TelvaneViewCore view(bench.Context(), list);
    FillPhoneBook(view.Data(), records);
    for (auto _ : state) {
        view.ShowNode(kBenchNode, false);
        benchmark::DoNotOptimize(list.rows.size());
    }
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_CoreShowNode)->Apply(ListSizes);

// The floor: the previous rows dropped and one row of the four texts per record put at the top,
// last record first, with no column sets, no list control and no view.
void BM_BareRowsFill(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    CTelvaneViewData data;
    FillPhoneBook(data, records);
    std::deque<std::vector<std::string>> rows;
    for (auto _ : state) {
        rows.clear();
        const auto& records = data.PhoneBook(kBenchNode);
        for (auto it = records.rbegin(); it != records.rend(); ++it) {
            const CPhoneBook& record = **it;
            rows.push_front({std::to_string(record.m_nLocation), record.m_strMemory,
                             record.m_strName, record.m_strNumber});
        }
        benchmark::DoNotOptimize(rows.size());
    }
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_BareRowsFill)->Apply(ListSizes);

} // namespace

BENCHMARK_MAIN();
