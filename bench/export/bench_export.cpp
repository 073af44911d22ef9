// The copy dialog: the HTML export of a 10 MB page, and the text export and the clipboard copy
// of the whole text of a page just under the most the view shows (4 MB; of a larger page it
// shows only the first part), each through the dialog's own "OK" handler, beside a plain read and write of
// the same bytes in the same run (subject and floor alternate iteration by iteration). The HTML
// export must stay within 1.5 times its floor. Also, for information, CountPrintPages of a page
// of about 200 sheets on an A4 PDF printer.

#include "app/edition_forms.h"
#include "bench/bench_timing.h"
#include "collection/file_io.h"
#include "controls/Lblfocus.h"
#include "forms/zore_copiar.h"
#include "platform/html_view.h"
#include "platform/modal.h"
#include "platform/radio_group.h"
#include "platform/save_dialog.h"

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using bench::Clock;
using bench::Median;
using bench::Timed;
constexpr double kHtmlExportTarget = 1.5;

/// Answers the save dialog with the file type and target set here; every box closes at once.
class BenchModal : public platform::ModalHost {
  public:
    int filterIndex = 1;
    QString fileName;
    void MessageBox(QWidget*, const QString&, const QString&, platform::MessageIcon) override {}
    bool RunSaveDialog(QWidget*, platform::SaveDialogRequest& request) override {
        request.filterIndex = filterIndex;
        request.fileName = fileName;
        return true;
    }
    bool RunPrintDialog(QWidget*, platform::PrintDialogRequest&) override { return false; }
};

/// A plain read of a file and a plain write of its bytes: the floor.
void PlainCopy(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    std::string bytes(static_cast<std::size_t>(::lseek(in, 0, SEEK_END)), '\0');
    ::lseek(in, 0, SEEK_SET);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(in, bytes.data() + done, bytes.size() - done);
        if (got <= 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    ::close(in);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(out, bytes.data() + done, bytes.size() - done);
        if (put <= 0) {
            break;
        }
        done += static_cast<std::size_t>(put);
    }
    ::close(out);
}

/// A page of about `bytes` bytes: paragraphs of running text with `br` breaks, some accents.
std::string MakePage(std::size_t bytes, const std::string& br) {
    std::string page = "<html><body>" + br;
    for (std::size_t i = 0; page.size() < bytes; ++i) {
        page += "<p>Par\xE1grafo " + std::to_string(i) +
                ": texto corrido da enciclop\xE9"
                "dia, com palavras comuns e alguns n\xFAmeros para "
                "encher a linha e a p\xE1gina impressa.</p>" +
                br;
    }
    page += "</body></html>" + br;
    return page;
}

struct Fixture {
    QTemporaryDir dir;
    BenchModal modal;
    std::unique_ptr<platform::THtmlView> view;
    std::unique_ptr<platform::TSaveDialog> save;
    std::unique_ptr<TformCopiar> dialog;
    std::string page;      // CR LF breaks, as the collection's pages are written
    std::string lfPage;    // lone LF breaks: every line is rewritten
    std::string shownPage; // the largest page the view lays out, for the exports of its text

    Fixture() {
        platform::SetModalHost(&modal);
        page = dir.path().toStdString() + "/pagina.htm";
        lfPage = dir.path().toStdString() + "/pagina-lf.htm";
        collection::WriteWholeFile(page, MakePage(10u * 1024 * 1024, "\r\n"));
        collection::WriteWholeFile(lfPage, MakePage(10u * 1024 * 1024, "\n"));
        shownPage = dir.path().toStdString() + "/pagina-mostrada.htm";
        collection::WriteWholeFile(shownPage, MakePage(3900u * 1024, "\r\n"));
        view = std::make_unique<platform::THtmlView>();
        view->SetDefFontName(QStringLiteral("Arial"));
        view->SetDefFontSize(10);
        view->resize(800, 600);
        view->OpenDocumentFile(page);
        save = std::make_unique<platform::TSaveDialog>();
        save->Filter = QStringLiteral("Arquivo HTML|*.html|Arquivo Texto|*.txt");
        dialog = std::make_unique<TformCopiar>(app::QuarveloCopyDialog());
        dialog->SetTarget(view.get(), save.get());
    }
    ~Fixture() { platform::SetModalHost(nullptr); }

    std::string Target(const char* name) const { return dir.path().toStdString() + "/" + name; }

    /// "OK" in the copy dialog with the item and (for a file) the type chosen.
    void Ok(int item, int filterIndex, const std::string& target) {
        modal.filterIndex = filterIndex;
        modal.fileName = QString::fromStdString(target);
        dialog->radioCopia->SetItemIndex(item);
        dialog->labelOKClick(dialog.get());
    }
};

Fixture& TheFixture() {
    static Fixture* fixture = new Fixture(); // lives to the end, before the application object goes
    return *fixture;
}

struct Pair {
    std::vector<double> subject;
    std::vector<double> floor;
    double megabytes = 0;
};
std::map<std::string, Pair> g_pairs;

/// One subject beside its floor, alternating which runs first. `floorSource` is the file whose
/// bytes the floor reads and writes (the page itself, or the export's own output).
template <class Subject>
void RunPair(benchmark::State& state, const std::string& name, Subject subject, const std::string& floorSource) {
    Fixture& f = TheFixture();
    Pair& pair = g_pairs[name];
    bool forward = true;
    for (auto _ : state) {
        double s = 0;
        double fl = 0;
        if (forward) {
            s = Timed(subject);
            fl = Timed([&] { PlainCopy(floorSource, f.Target("floor.out")); });
        } else {
            fl = Timed([&] { PlainCopy(floorSource, f.Target("floor.out")); });
            s = Timed(subject);
        }
        forward = !forward;
        pair.subject.push_back(s);
        pair.floor.push_back(fl);
        state.SetIterationTime(s);
    }
    pair.megabytes = static_cast<double>(collection::ReadWholeFile(floorSource).size()) / 1e6;
    state.counters["floor_ms"] = Median(pair.floor) * 1e3;
    state.counters["ratio"] = Median(pair.subject) / Median(pair.floor);
    state.counters["MB"] = pair.megabytes;
}

void BM_HtmlExport(benchmark::State& state) {
    Fixture& f = TheFixture();
    RunPair(
        state, "HTML export, 10 MB page", [&] { f.Ok(1, 1, f.Target("export.html")); }, f.page);
}
BENCHMARK(BM_HtmlExport)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_HtmlExportLoneLf(benchmark::State& state) {
    Fixture& f = TheFixture();
    f.view->OpenDocumentFile(f.lfPage);
    RunPair(
        state, "lone-LF HTML export, 10 MB page", [&] { f.Ok(1, 1, f.Target("export.html")); }, f.lfPage);
    f.view->OpenDocumentFile(f.page);
}
BENCHMARK(BM_HtmlExportLoneLf)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_TextExport(benchmark::State& state) {
    Fixture& f = TheFixture();
    f.view->OpenDocumentFile(f.shownPage);
    f.Ok(1, 2, f.Target("export.txt")); // the floor copies the text export's own bytes
    RunPair(
        state, "text export, 3.9 MB page", [&] { f.Ok(1, 2, f.Target("export.txt")); }, f.Target("export.txt"));
    f.view->OpenDocumentFile(f.page);
}
BENCHMARK(BM_TextExport)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ClipboardCopy(benchmark::State& state) {
    Fixture& f = TheFixture();
    f.view->OpenDocumentFile(f.shownPage);
    f.Ok(1, 2, f.Target("clip.txt")); // the same characters as 8-bit text, for the floor
    RunPair(
        state, "clipboard copy, whole 3.9 MB page", [&] { f.Ok(0, 1, std::string()); }, f.Target("clip.txt"));
    f.view->OpenDocumentFile(f.page);
}
BENCHMARK(BM_ClipboardCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

int g_sheets = 0;
double g_countMs = 0;

void BM_CountPrintPages(benchmark::State& state) {
    static platform::THtmlView* view = [] {
        auto* v = new platform::THtmlView();
        v->SetDefFontName(QStringLiteral("Arial"));
        v->SetDefFontSize(10);
        std::string html;
        for (int i = 0; i < 9000; ++i) {
            html += "<p>Linha " + std::to_string(i) + " do documento longo</p>\n";
        }
        v->ShowHtmlText(html, "");
        return v;
    }();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(TheFixture().Target("count.pdf")));
    printer.setPageSize(QPageSize(QPageSize::A4));
    std::vector<double> times;
    for (auto _ : state) {
        const double t = Timed([&] { g_sheets = view->CountPrintPages(printer); });
        times.push_back(t);
        state.SetIterationTime(t);
    }
    g_countMs = Median(times) * 1e3;
    state.counters["sheets"] = g_sheets;
}
BENCHMARK(BM_CountPrintPages)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    bool ok = true;
    std::printf("\n%-36s %12s %12s %8s %s\n", "benchmark", "measured", "floor", "ratio", "target");
    for (const auto& [name, pair] : g_pairs) {
        const double s = Median(pair.subject) * 1e3;
        const double fl = Median(pair.floor) * 1e3;
        const double ratio = fl > 0 ? s / fl : 0;
        std::string verdict = "(information)";
        if (name.rfind("HTML", 0) == 0) {
            const bool pass = ratio <= kHtmlExportTarget;
            ok = ok && pass;
            verdict = pass ? "PASS (<= 1.5)" : "FAIL (> 1.5)";
        }
        std::printf("%-36s %9.1f ms %9.1f ms %8.2f %s\n", name.c_str(), s, fl, ratio, verdict.c_str());
    }
    if (g_sheets > 0) {
        std::printf("%-36s %9.1f ms %12s %8s (information: %d sheets)\n", "CountPrintPages, A4", g_countMs, "", "",
                    g_sheets);
    }
    return ok ? 0 : 1;
}
