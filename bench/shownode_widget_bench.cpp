// ShowNode of 10,000 records into CListCtrlEx through CTelvaneView, against a bare fill of the
// same widget with the same strings in the same order (offscreen platform).
#include "BenchFrontEnd.h"
#include "app/views/TelvaneView.h"
#include "views/ListContent.h"
#include "views/TelvaneViewCore.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

void BM_ViewShowNode(benchmark::State& state) {
    BenchContext bench;
    CTelvaneDoc doc;
    CTelvaneView view(doc, bench.Context());
    view.resize(800, 600);
    view.show();
    FillPhoneBook(view.Core().Data());
    for (auto _ : state) {
        view.ShowNode(kBenchNode, false);
        benchmark::DoNotOptimize(view.List()->GetItemCount());
    }
    state.SetItemsProcessed(state.iterations() * kBenchRecords);
}
BENCHMARK(BM_ViewShowNode)->Unit(benchmark::kMillisecond);

// The strings ShowNode puts into the list, taken from the windowless recorder.
ListContentRecorder Expected() {
    BenchContext bench;
    ListContentRecorder list;
    TelvaneViewCore view(bench.Context(), list);
    FillPhoneBook(view.Data());
    view.ShowNode(kBenchNode, false);
    return list;
}

void BM_BareWidgetFill(benchmark::State& state) {
    const ListContentRecorder content = Expected();
    CListCtrlEx list;
    list.resize(800, 600);
    list.show();
    for (auto _ : state) {
        list.DeleteAllItems();
        while (list.GetColumnCount() > 0)
            list.DeleteColumn(0);
        for (std::size_t c = 0; c < content.headings.size(); ++c)
            list.InsertColumn(static_cast<int>(c), content.headings[c]);
        // Rows go in at the top, so the last row is inserted first.
        for (auto row = content.rows.rbegin(); row != content.rows.rend(); ++row)
            for (std::size_t c = 0; c < row->size(); ++c)
                list.SetItemText(0, static_cast<int>(c), (*row)[c]);
        benchmark::DoNotOptimize(list.GetItemCount());
    }
    state.SetItemsProcessed(state.iterations() * kBenchRecords);
}
BENCHMARK(BM_BareWidgetFill)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
