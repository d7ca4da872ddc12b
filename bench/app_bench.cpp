// What opening a big list costs: the list file read, then its strings put in the list panel's
// model. Both must grow with the number of entries, not its square (a list of 953 000
// distinct strings once never opened a window).
#include <benchmark/benchmark.h>

#include <QList>
#include <QString>
#include <string>
#include <vector>

#include "app/SiteSwapListModel.h"
#include "patterns/PatternFile.h"

namespace {

// n distinct short strings, most of them siteswaps, some not, as a list file holds them.
std::string listFile(int64_t n) {
    std::string text = "[";
    for (int64_t i = 0; i < n; ++i) {
        text += i == 0 ? "\"" : ",\"";
        text += std::to_string(i * 7 + 3);
        text += '"';
    }
    return text + "]";
}

void BM_ReadListFile(benchmark::State& state) {
    const std::string text = listFile(state.range(0));
    for (auto _ : state) {
        auto contents = patternfile::read(text, patternfile::Format::ListFile);
        benchmark::DoNotOptimize(contents);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadListFile)->RangeMultiplier(4)->Range(1 << 12, 1 << 18)->Complexity();

void BM_FillListModel(benchmark::State& state) {
    QList<ListEntry> entries;
    for (int64_t i = 0; i < state.range(0); ++i) {
        entries.append(ListEntry::plain(QString::number(i * 7 + 3)));
    }
    for (auto _ : state) {
        SiteSwapListModel model;
        (void)model.appendEntries(entries);
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FillListModel)
    ->RangeMultiplier(4)
    ->Range(1 << 12, 1 << 18)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
