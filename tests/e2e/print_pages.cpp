// The number of sheets the first edition's view makes of a page on the current printer (the
// system's default queue), as the print command counts them, and optionally the same sheets as
// a PDF file laid out on that printer's page:
//
//   print_pages <executable path> <page file> [reference.pdf]   -> "7"
//
// The end-to-end print test compares them with the job that came out of the queue. It builds
// the real main window (offscreen) over the collection beside the executable path.

#include "forms/form_main.h"
#include "platform/application.h"
#include "platform/html_view.h"
#include "platform/modal.h"

#include <QApplication>
#include <QPrinter>

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: print_pages <executable path> <page file> [reference.pdf]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::TApplication::SetTitle("Quarvelo");
    MainWindowContext context;
    context.executablePath = argv[1];
    context.screenSize = [] { return QSize(1280, 1024); };
    TformMain window(std::move(context));
    try {
        window.viewer->OpenDocumentFile(argv[2]);
        const int count = window.viewer->CountPrintPages();
        std::printf("%d\n", count);
        if (argc == 4) {
            const QPrinter& queue = platform::CurrentPrinter();
            QPrinter pdf(QPrinter::HighResolution);
            pdf.setOutputFormat(QPrinter::PdfFormat);
            pdf.setOutputFileName(QString::fromLocal8Bit(argv[3]));
            pdf.setResolution(queue.resolution());
            pdf.setPageLayout(queue.pageLayout());
            window.viewer->PrintPageRange(pdf, 1, count);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
