// THtmlView's printing: the shown document laid out again on the printer's page, inside the
// view's print margins and at its print scale.

#include "platform/html_view.h"

#include "platform/modal.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

#include <algorithm>
#include <memory>

namespace platform {

void THtmlView::SetPrintMargins(double leftCm, double topCm, double rightCm, double bottomCm) {
    m_printMargins[0] = leftCm;
    m_printMargins[1] = topCm;
    m_printMargins[2] = rightCm;
    m_printMargins[3] = bottomCm;
}

void THtmlView::SetPrintScale(double scale) {
    m_printScale = scale > 0 ? scale : 1.0;
}

namespace {

struct PrintLayout {
    std::unique_ptr<QTextDocument> doc;
    QPointF origin; // top-left of the text area in the painter's coordinates
    QSizeF page;    // one page of text in layout units
    double scale = 1.0;
};

} // namespace

QPrinter& THtmlView::PrinterForJob() {
    QPrinter& printer = CurrentPrinter();
    // Without a system printer Qt falls back to PDF output; that counts as a printer only
    // when a file was named for it.
    const bool available = printer.outputFormat() == QPrinter::PdfFormat
                               ? !printer.outputFileName().isEmpty()
                               : !QPrinterInfo::availablePrinters().isEmpty() && printer.isValid();
    if (!available) {
        throw ViewError("Printer not available");
    }
    return printer;
}

namespace {

PrintLayout LayOut(QTextDocument* source, QObject* resourceOwner, QPrinter& printer, const double (&marginsCm)[4],
                   double scale) {
    PrintLayout layout;
    layout.scale = scale;
    layout.doc.reset(source->clone(resourceOwner));
    layout.doc->setBaseUrl(source->baseUrl());
    layout.doc->documentLayout()->setPaintDevice(&printer);

    const int dpi = printer.resolution();
    const QPageLayout pageLayout = printer.pageLayout();
    const QRectF paper = pageLayout.fullRectPixels(dpi);
    const QRectF printable = pageLayout.paintRectPixels(dpi);
    const auto px = [dpi](double cm) { return cm / 2.54 * dpi; };
    QRectF body = paper.adjusted(px(marginsCm[0]), px(marginsCm[1]), -px(marginsCm[2]), -px(marginsCm[3]));
    body = body.intersected(printable);
    if (body.width() < 1 || body.height() < 1) {
        body = printable;
    }
    layout.origin = body.topLeft() - (printer.fullPage() ? paper.topLeft() : printable.topLeft());
    layout.page = QSizeF(body.width() / scale, body.height() / scale);
    layout.doc->setPageSize(layout.page);
    return layout;
}

} // namespace

int THtmlView::CountPrintPages() {
    if (document()->isEmpty()) {
        return 0;
    }
    return CountPrintPages(PrinterForJob());
}

int THtmlView::CountPrintPages(QPrinter& printer) {
    if (document()->isEmpty()) {
        return 0;
    }
    return LayOut(document(), this, printer, m_printMargins, m_printScale).doc->pageCount();
}

void THtmlView::PrintPageRange(int first, int last) {
    if (document()->isEmpty()) {
        return;
    }
    PrintPageRange(PrinterForJob(), first, last);
}

void THtmlView::PrintPageRange(QPrinter& printer, int first, int last) {
    if (document()->isEmpty()) {
        return;
    }
    const PrintLayout layout = LayOut(document(), this, printer, m_printMargins, m_printScale);
    const int from = std::max(first, 1);
    const int to = std::min(last, layout.doc->pageCount());
    if (from > to) {
        return;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        throw ViewError("Printer not available");
    }
    for (int page = from; page <= to; ++page) {
        if (page > from) {
            printer.newPage();
        }
        const QRectF clip(0, (page - 1) * layout.page.height(), layout.page.width(), layout.page.height());
        painter.save();
        painter.translate(layout.origin);
        painter.scale(layout.scale, layout.scale);
        painter.translate(0, -clip.top());
        painter.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        context.palette.setColor(QPalette::Text, Qt::black);
        layout.doc->documentLayout()->draw(&painter, context);
        painter.restore();
        // Keep the window painting while a long document prints.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    painter.end();
}

} // namespace platform
