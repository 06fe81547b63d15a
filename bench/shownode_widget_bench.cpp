// ShowNode of 1,000 to 100,000 records into CListCtrlEx through CTelvaneView, against a plain
// QTreeWidget given the same headings and strings (offscreen platform).
#include "BenchFrontEnd.h"
#include "app/views/PhoneWorker.h"
#include "app/views/TelvaneView.h"
#include "views/ListContent.h"
#include "views/TelvaneViewCore.h"

#include <QApplication>
#include <QStringList>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

void BM_ViewShowNode(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    BenchContext bench;
    CTelvaneDoc doc;
    CPhoneWorker worker;
    CTelvaneView view(doc, bench.Context(), worker);
    view.resize(800, 600);
    view.show();
    FillPhoneBook(view.Core().Data(), records);
    for (auto _ : state) {
        view.ShowNode(kBenchNode, false);
        benchmark::DoNotOptimize(view.List()->GetItemCount());
    }
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_ViewShowNode)->Apply(ListSizes);

// The strings ShowNode puts into the list, taken from the windowless recorder.
ListContentRecorder Expected(int records) {
    BenchContext bench;
    ListContentRecorder list;
    TelvaneViewCore view(bench.Context(), list);
    FillPhoneBook(view.Data(), records);
    view.ShowNode(kBenchNode, false);
    return list;
}

// The toolkit alone: a plain QTreeWidget emptied and given the same headings and strings, each
// row built whole and all rows added in one call.
void BM_BareWidgetFill(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    const ListContentRecorder content = Expected(records);
    QTreeWidget list;
    list.setRootIsDecorated(false);
    list.setUniformRowHeights(true);
    list.resize(800, 600);
    list.show();
    for (auto _ : state) {
        list.clear();
        QStringList headings;
        for (const auto& heading : content.headings)
            headings << QString::fromLocal8Bit(heading);
        list.setColumnCount(static_cast<int>(headings.size()));
        list.setHeaderLabels(headings);
        QList<QTreeWidgetItem*> items;
        items.reserve(static_cast<qsizetype>(content.rows.size()));
        for (const auto& row : content.rows) {
            QStringList cells;
            for (const auto& cell : row)
                cells << QString::fromLocal8Bit(cell);
            items << new QTreeWidgetItem(cells);
        }
        list.addTopLevelItems(items);
        benchmark::DoNotOptimize(list.topLevelItemCount());
    }
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_BareWidgetFill)->Apply(ListSizes);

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
