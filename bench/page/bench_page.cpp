// The view's pages: the preparation of a 4 MB page of each hostile kind (stray close tags, deep
// nesting, long words, many attributes) beside the same preparation of a plain page of the same
// size, and the opening of a 40 MB result page, up to its first part painted, beside the
// opening of a 4 MB result page; each pair in the same run, subject and floor alternating
// iteration by iteration. Targets: every hostile kind within 2 times the plain page, and the
// 40 MB page within 1.3 times the 4 MB one.
//
// The preparation is what the view does with a page file's bytes before its HTML reader sees
// them: DecodePage, MarkStyleSheetLinks and LimitPageStructure.

#include "bench/bench_timing.h"
#include "collection/file_io.h"
#include "platform/html_view.h"
#include "platform/page_source.h"
#include "platform/page_structure.h"

#include <QApplication>
#include <QByteArray>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::Clock;
using bench::Median;
using bench::Timed;
constexpr std::size_t kPageBytes = 4u * 1024 * 1024;
constexpr double kPreparationTarget = 2.0;
constexpr double kLargePageTarget = 1.3;

/// `unit(i)` for i = 0, 1, ... until the page holds `bytes`, then cut to exactly that.
std::string Fill(std::size_t bytes, const std::function<std::string(std::size_t)>& unit) {
    std::string page;
    for (std::size_t i = 0; page.size() < bytes; ++i) {
        page += unit(i);
    }
    page.resize(bytes);
    return page;
}

/// An article's running text: paragraphs with a little markup and some accents, CR LF breaks.
std::string PlainPage() {
    return "<html><head><title>Artigo</title><link rel=\"stylesheet\" href=\"main.css\"></head><body>\r\n" +
           Fill(kPageBytes, [](std::size_t i) {
               return "<p>Par\xE1grafo " + std::to_string(i) +
                      ": texto corrido da <b>enciclop\xE9"
                      "dia</b>, com <a href=\"a\\01.htm\">palavras</a> comuns e alguns n\xFAmeros.</p>\r\n";
           });
}

/// The hostile kinds, each of 4 MB.
std::map<std::string, std::string> HostilePages() {
    std::map<std::string, std::string> pages;
    std::string closes;
    while (closes.size() < kPageBytes / 2) {
        closes += "<i>";
    }
    while (closes.size() < kPageBytes) {
        closes += "</q>";
    }
    pages["stray closes (<i> x n, </q> x n)"] = closes;
    const std::string opens = "<div><span><b><table><tr><td><ul><li><font size=2><blockquote><dl><dd><p>";
    pages["deep nesting (a dozen kinds)"] = Fill(kPageBytes, [&](std::size_t) { return opens + "Fundo "; });
    pages["long words (one of 4 MB)"] = "<p>" + std::string(kPageBytes, 'x');
    pages["many attributes (200 a tag)"] = Fill(kPageBytes, [](std::size_t i) {
        std::string tag = i % 2 == 0 ? "<link rel=stylesheet" : "<p";
        for (int a = 0; a < 200; ++a) {
            tag += a % 3 == 0 ? " a=v" : a % 3 == 1 ? " b=\"v w\"" : " c='v'";
        }
        return tag + ">palavra ";
    });
    return pages;
}

void Prepare(const QByteArray& page) {
    benchmark::DoNotOptimize(
        platform::LimitPageStructure(platform::MarkStyleSheetLinks(platform::DecodePage(page))).size());
}

/// A result page of the search: its head, the heading and lines of hits, `bytes` in all (cut at
/// the end of a line).
std::string ResultPage(std::size_t bytes) {
    std::string page = "<head><title>Resultado da Busca</title><link rel=\"stylesheet\" type=\"text/css\" "
                       "href=\"main.css\" /></head>\r\n<h1>Resultado da Busca</h1>\r\n";
    for (std::size_t i = 0; page.size() < bytes; ++i) {
        page += "<p><li><a href=\"" + std::to_string(i % 256) + "\\" + std::to_string(i) + ".htm\">Artigo n\xFAmero " +
                std::to_string(i) + "</a></li><br><b>Categoria:</b> Hist\xF3ria\r\n";
    }
    page.resize(platform::FirstPartLength(std::string_view(page).substr(0, bytes)));
    return page;
}

struct Pair {
    std::vector<double> subject;
    std::vector<double> floor;
    std::string floorName;
    double target = 0;
};
std::map<std::string, Pair> g_pairs;

/// One subject beside its floor, alternating which runs first.
void RunPair(benchmark::State& state, const std::string& name, const std::string& floorName, double target,
             const std::function<void()>& subject, const std::function<void()>& floor) {
    Pair& pair = g_pairs[name];
    pair.floorName = floorName;
    pair.target = target;
    bool forward = true;
    for (auto _ : state) {
        double s = 0;
        double f = 0;
        if (forward) {
            s = Timed(subject);
            f = Timed(floor);
        } else {
            f = Timed(floor);
            s = Timed(subject);
        }
        forward = !forward;
        pair.subject.push_back(s);
        pair.floor.push_back(f);
        state.SetIterationTime(s);
    }
    state.counters["floor_ms"] = Median(pair.floor) * 1e3;
    state.counters["ratio"] = Median(pair.subject) / Median(pair.floor);
}

void RegisterPreparation() {
    static const QByteArray plain = QByteArray::fromStdString(PlainPage());
    static const std::map<std::string, std::string> hostile = HostilePages();
    for (const auto& [kind, bytes] : hostile) {
        const QByteArray page = QByteArray::fromStdString(bytes);
        const std::string name = "prepare: " + kind;
        benchmark::RegisterBenchmark(name.c_str(),
                                     [name, page](benchmark::State& state) {
                                         RunPair(
                                             state, name, "plain 4 MB page", kPreparationTarget, [&] { Prepare(page); },
                                             [&] { Prepare(plain); });
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(12);
    }
}

struct Pages {
    QTemporaryDir dir;
    std::string large; // 40 MB
    std::string limit; // just under the 4 MB the view lays out
    Pages() {
        large = dir.path().toStdString() + "/search-40mb.html";
        limit = dir.path().toStdString() + "/search-4mb.html";
        collection::WriteWholeFile(large, ResultPage(40u * 1024 * 1024));
        collection::WriteWholeFile(limit, ResultPage(platform::THtmlView::kMaxPageBytes));
    }
};

/// Opens the page and paints the view: the first part shown.
void OpenAndPaint(platform::THtmlView& view, const std::string& page) {
    view.ClearDocument();
    view.OpenDocumentFile(page);
    benchmark::DoNotOptimize(view.grab().size());
}

void BM_OpenLargeResultPage(benchmark::State& state) {
    static Pages* pages = new Pages(); // lives to the end, before the application object goes
    static platform::THtmlView* view = [] {
        auto* v = new platform::THtmlView();
        v->SetDefFontName(QStringLiteral("Arial"));
        v->SetDefFontSize(10);
        v->resize(800, 600);
        v->show();
        return v;
    }();
    RunPair(
        state, "open: 40 MB result page, to its first part painted", "4 MB result page", kLargePageTarget,
        [&] { OpenAndPaint(*view, pages->large); }, [&] { OpenAndPaint(*view, pages->limit); });
}
BENCHMARK(BM_OpenLargeResultPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    RegisterPreparation();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    bool ok = true;
    std::printf("\n%-54s %11s %11s %-18s %7s %s\n", "benchmark", "measured", "floor", "(floor)", "ratio", "target");
    for (const auto& [name, pair] : g_pairs) {
        const double s = Median(pair.subject) * 1e3;
        const double f = Median(pair.floor) * 1e3;
        const double ratio = f > 0 ? s / f : 0;
        const bool pass = ratio <= pair.target;
        ok = ok && pass;
        std::printf("%-54s %8.1f ms %8.1f ms %-18s %7.2f %s (<= %.1f)\n", name.c_str(), s, f, pair.floorName.c_str(),
                    ratio, pass ? "PASS" : "FAIL", pair.target);
    }
    return ok ? 0 : 1;
}
