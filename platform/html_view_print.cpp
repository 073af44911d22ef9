// THtmlView's printing: the shown document laid out again on the printer's page, inside the
// view's print margins and at its print scale.

#include "platform/html_view.h"

#include "platform/cp1252.h"
#include "platform/modal.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextBlock>
#include <QTextDocument>

#include <cups/cups.h>

#include <algorithm>
#include <chrono>
#include <climits>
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

// The print layout is made at a resolution of its own and drawn scaled onto the printer's page.
// The text layout keeps its coordinates in fixed point, 1/64 of a unit in an int: at the
// printer's 1200 dpi that reaches only about 2,760 A4 sheets, past which the positions wrap and
// the count and the print come out wrong. At 96 dpi, the screen's, it reaches ten times
// further.
constexpr int kLayoutDpi = 96;
// The farthest coordinate the layout can hold, in layout units.
constexpr double kLayoutReach = static_cast<double>(INT_MAX / 64);

// How long the print system may take to answer whether it is there at all.
constexpr std::chrono::milliseconds kPrintServerBound{3000};

struct PrintLayout {
    std::unique_ptr<QTextDocument> doc;
    QPointF origin;     // top-left of the text area in the painter's coordinates
    QSizeF page;        // one page of text in layout units
    double scale = 1.0; // layout units to printer pixels
};

/// The device the print layout measures its fonts on: kLayoutDpi, whatever the printer's.
QPaintDevice& LayoutDevice() {
    static QImage* device = [] {
        auto* image = new QImage(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = qRound(kLayoutDpi / 0.0254);
        image->setDotsPerMeterX(dotsPerMeter);
        image->setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return *device;
}

/// Whether every block of the laid-out document lies where the layout could put it: inside the
/// document's height, which lies within the layout's reach. A document past the reach wraps
/// round and has blocks above its top or below its end.
bool WithinLayoutReach(QTextDocument& doc) {
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    const double height = layout->documentSize().height();
    if (!(height >= 0 && height < kLayoutReach)) {
        return false;
    }
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        if (box.top() < 0 || box.height() < 0 || box.bottom() > height + 1) {
            return false;
        }
    }
    return true;
}

/// Whether the print server answers a request within kPrintServerBound. A server that accepts
/// and never answers (a hung print service, a network server out of reach) would hold every
/// look-up of printers for minutes.
bool PrintServerAnswers() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + kPrintServerBound;
    int cancel = 0;
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                static_cast<int>(kPrintServerBound.count()), &cancel);
    if (http == nullptr) {
        return false;
    }
    // Asked again every quarter second while nothing comes; stops the wait at the deadline.
    httpSetTimeout(
        http, 0.25,
        [](http_t*, void* data) { return Clock::now() < *static_cast<const Clock::time_point*>(data) ? 1 : 0; },
        const_cast<Clock::time_point*>(&deadline));
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ipp_t* response = cupsDoRequest(http, request, "/");
    // Any answer will do, "no default printer" included: the server is there.
    const bool answered = response != nullptr;
    ippDelete(response);
    httpClose(http);
    return answered;
}

/// Why the job just ended on `printer` did not reach the print system, or empty when it did.
QString JobFailure(QPrinter& printer, bool painterEnded) {
    if (!painterEnded || printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted) {
        return QStringLiteral("Erro ao imprimir");
    }
    if (printer.outputFormat() == QPrinter::NativeFormat && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        const char* reason = cupsLastErrorString();
        return reason != nullptr && *reason != 0 ? QStringLiteral("Erro ao imprimir: ") + QString::fromUtf8(reason)
                                                 : QStringLiteral("Erro ao imprimir");
    }
    return QString();
}

} // namespace

QPrinter& THtmlView::PrinterForJob() {
    // The print system is asked first, within a bound: every look-up of printers below waits
    // on it with no bound of its own. A printer set to write a PDF file needs no print system.
    const bool toPdf = CurrentPrinterMade() && CurrentPrinter().outputFormat() == QPrinter::PdfFormat;
    if (!toPdf && !PrintServerAnswers()) {
        throw ViewError("Printer not available");
    }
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
    layout.doc.reset(source->clone(resourceOwner));
    layout.doc->setBaseUrl(source->baseUrl());
    // Glyph advances as the font designs them, not rounded to the layout's pixels: the sheets
    // are drawn at the printer's resolution.
    layout.doc->setUseDesignMetrics(true);
    layout.doc->documentLayout()->setPaintDevice(&LayoutDevice());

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
    layout.scale = scale * dpi / kLayoutDpi;
    layout.page = QSizeF(body.width() / layout.scale, body.height() / layout.scale);
    layout.doc->setPageSize(layout.page);
    if (!WithinLayoutReach(*layout.doc)) {
        throw ViewError("Esta p\xE1gina \xE9 longa demais para ser impressa");
    }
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
        if (page > from && !printer.newPage()) {
            painter.end();
            throw ViewError("Erro ao imprimir");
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
    // The job goes to the print system when the painter ends. That hand-over reports nothing
    // back through Qt; the print system's own last result tells. A known failure is set first,
    // so that a job that was never handed over reads as failed too.
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, nullptr, "/"));
    }
    const bool ended = painter.end();
    const QString failure = JobFailure(printer, ended);
    if (!failure.isEmpty()) {
        throw ViewError(ToCp1252(failure));
    }
}

} // namespace platform
