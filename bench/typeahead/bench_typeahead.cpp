// Typing in the query box with a million articles: from the keystroke to the grid repainted,
// beside the same keystroke over a ten-article collection, in the same run, in each edition's main
// window. The frame budget the typing must stay under is 16 ms.
//
// Each iteration selects the query box's text and types one letter over it, alternating between
// two letters whose rows lie far apart, so every keystroke runs the type-ahead (trim, upper-case,
// FindKey) and moves and scrolls the grid; then the grid's visible rows are painted at once.

#include "bench/collection_generator.h"
#include "forms/form_main.h"
#include "forms/form_main_brindamor.h"
#include "platform/layout_widgets.h"
#include "platform/modal.h"
#include "platform/string_grid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

class SilentModal : public platform::ModalHost {
  public:
    void MessageBox(QWidget*, const QString&, const QString&, platform::MessageIcon) override {}
    bool RunSaveDialog(QWidget*, platform::SaveDialogRequest&) override { return false; }
    bool RunPrintDialog(QWidget*, platform::PrintDialogRequest&) override { return false; }
};

struct Window {
    std::unique_ptr<TformMainBase> form;
};

// The windows live until the end of main, before the application object goes.
std::map<std::pair<bench::Edition, std::size_t>, Window> g_windows;

TformMainBase& WindowFor(bench::Edition edition, std::size_t articles) {
    Window& w = g_windows[{edition, articles}];
    if (!w.form) {
        const std::string output = bench::CachedCollection({edition, articles, /*listsOnly=*/true, 1});
        MainWindowContext context;
        context.executablePath = (std::filesystem::path(output).parent_path() / bench::EditionName(edition)).string();
        context.screenSize = [] { return QSize(1280, 1024); };
        if (edition == bench::Edition::Quarvelo) {
            auto form = std::make_unique<TformMain>(std::move(context));
            form->show();
            form->BitBtn3Click(form->BitBtn3); // its search panel starts hidden
            w.form = std::move(form);
        } else {
            w.form = std::make_unique<brindamor::TformMain>(std::move(context));
            w.form->show();
        }
        w.form->activateWindow();
        w.form->editSearch->setFocus();
        QApplication::processEvents();
    }
    return *w.form;
}

std::map<std::pair<bench::Edition, std::size_t>, double> g_msPerKey;

void BM_TypeAhead(benchmark::State& state, bench::Edition edition) {
    const auto articles = static_cast<std::size_t>(state.range(0));
    TformMainBase& form = WindowFor(edition, articles);
    const char letters[] = {'d', 'p'};
    int next = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        form.editSearch->selectAll();
        QTest::keyClick(form.editSearch, letters[next]);
        form.GridNomes->viewport()->repaint();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        next ^= 1;
    }
    const double ms = seconds * 1000 / static_cast<double>(state.iterations());
    g_msPerKey[{edition, articles}] = ms;
    state.counters["ms_per_key"] = ms;
    state.counters["rows"] = form.GridNomes->RowCount();
}
BENCHMARK_CAPTURE(BM_TypeAhead, quarvelo, bench::Edition::Quarvelo)
    ->Arg(10)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_TypeAhead, brindamor, bench::Edition::Brindamor)
    ->Arg(10)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    SilentModal modal;
    platform::SetModalHost(&modal);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%-44s %12s %12s %8s %s\n", "benchmark", "measured", "floor", "ratio", "target");
    for (bench::Edition edition : {bench::Edition::Quarvelo, bench::Edition::Brindamor}) {
        if (g_msPerKey.count({edition, 10}) && g_msPerKey.count({edition, 1'000'000})) {
            const double floor = g_msPerKey[{edition, 10}];
            const double million = g_msPerKey[{edition, 1'000'000}];
            const std::string name = std::string(bench::EditionName(edition)) + ": keystroke to repaint, 1,000,000";
            std::printf("%-44s %9.3f ms %9.3f ms %8.2f %s\n", name.c_str(), million, floor,
                        floor > 0 ? million / floor : 0.0, million < 16.0 ? "PASS (< 16 ms)" : "FAIL (>= 16 ms)");
        }
    }
    g_windows.clear();
    platform::SetModalHost(nullptr);
    return 0;
}
