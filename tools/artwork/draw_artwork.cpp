// Draws the artwork of both editions and the small illustrations of the sample collections,
// with QPainter only:
//  - first edition: banner, bottom bar, search panel background and the five button glyphs;
//  - second edition: the two logo pictures of the banner and the back and forward triangles.
//
//   draw_artwork [repository-root]
//     -> <root>/resources/quarvelo/*.png, <root>/resources/brindamor/*.png
//     -> <root>/samples/quarvelo/output/dados/img/*.png, *.jpg
//     -> <root>/samples/brindamor/output/dados/img/*.png, *.jpg
//
// Everything is drawn from code and system fonts (Liberation, through fontconfig), so the
// pictures can be made again at any time and carry nothing from elsewhere.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QtMath>

#include <cstdio>
#include <functional>

namespace {

const QColor kDeepBlue(24, 62, 122);
const QColor kMidBlue(58, 112, 178);
const QColor kSoftBlue(170, 200, 232);
const QColor kPaleBlue(226, 238, 250);
const QColor kPanelGrey(119, 119, 119);

// Writes the image and reports the result, on stdout when it succeeds and on stderr when it fails.
// No format is passed, so Qt picks it from the file suffix. A failure returns false instead of
// stopping the program, so main still tries every other file. A quality of -1 keeps the encoder's
// default; main passes 90 only for the .jpg files.
bool save(const QImage& image, const QString& path, int quality = -1) {
    if (!image.save(path, nullptr, quality)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("wrote %s (%dx%d)\n", qPrintable(path), image.width(), image.height());
    return true;
}

// Every picture starts as a premultiplied ARGB buffer, so transparent fills and antialiased edges
// blend properly. Most drawers convert to RGB32 before they return, which drops the alpha.
// drawGlyph returns the buffer as it is, so the glyphs stay transparent around the icon and the
// word.
QImage canvas(int w, int h, const QColor& fill) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// Sizes are given in pixels rather than points, so the lettering has the same height in the saved
// picture whatever resolution the platform reports.
QFont font(const QString& family, int pixelSize, bool bold, bool italic = false) {
    QFont f(family);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// ---------------------------------------------------------------- banner

// A compass rose: the emblem beside the title lettering.
void drawCompass(QPainter& p, QPointF c, qreal r) {
    // The painter state is saved and restored around the whole rose, so the caller keeps its own
    // pen and brush.
    p.save();
    p.setPen(QPen(kDeepBlue, 1.5));
    p.setBrush(kPaleBlue);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(kSoftBlue, 1));
    p.setBrush(Qt::NoBrush);
    // The inner ring sits at 78% of the radius. The cardinal points drawn next reach past it to
    // 95%.
    p.drawEllipse(c, r * 0.78, r * 0.78);
    // There are eight points, one every 45 degrees. The angle starts at -90 degrees and y grows
    // downwards, so i = 0 points straight up. Even i are the cardinal points, at 95% of the
    // radius; odd i are the diagonals, at 60%. For r = 22 that is 20.9 and 13.2 pixels.
    for (int i = 0; i < 8; ++i) {
        const qreal a = qDegreesToRadians(45.0 * i - 90.0);
        const qreal len = (i % 2 == 0) ? r * 0.95 : r * 0.6;
        const qreal side = r * 0.16;
        const QPointF tip(c.x() + len * qCos(a), c.y() + len * qSin(a));
        // left and right lie a quarter turn either side of the point's direction, at 16% of the
        // radius. Each point is therefore a thin kite, split along its axis into two triangles.
        const QPointF left(c.x() + side * qCos(a - M_PI / 2), c.y() + side * qSin(a - M_PI / 2));
        const QPointF right(c.x() + side * qCos(a + M_PI / 2), c.y() + side * qSin(a + M_PI / 2));
        QPainterPath half1;
        half1.moveTo(c);
        half1.lineTo(left);
        half1.lineTo(tip);
        half1.closeSubpath();
        QPainterPath half2;
        half2.moveTo(c);
        half2.lineTo(right);
        half2.lineTo(tip);
        half2.closeSubpath();
        p.setPen(Qt::NoPen);
        // The two halves of each point get different shades, so it looks lit from one side.
        // Cardinal points use the darker pair.
        p.setBrush(i % 2 == 0 ? kDeepBlue : kMidBlue);
        p.drawPath(half1);
        p.setBrush(i % 2 == 0 ? kMidBlue : kSoftBlue);
        p.drawPath(half2);
    }
    // A white hub at 12% of the radius covers the centre, where all sixteen triangles meet.
    p.setBrush(Qt::white);
    p.setPen(QPen(kDeepBlue, 1));
    p.drawEllipse(c, r * 0.12, r * 0.12);
    p.restore();
}

// The title "Quarvelo" as lettering, with a light shadow and an underline swash.
void drawTitle(QPainter& p, const QRectF& box) {
    p.save();
    const QFont title = font(QStringLiteral("Liberation Serif"), 34, true, true);
    p.setFont(title);
    const QString text = QStringLiteral("Quarvelo");
    // The text box starts 50 pixels in, leaving room for the compass: it is centred at box.left()
    // + 24 with radius 22, so it spans box.left() + 2 to box.left() + 46. The box also stops 12
    // pixels short of the bottom, which leaves room for the swash and the caption.
    const QRectF textBox(box.left() + 50, box.top(), box.width() - 50, box.height() - 12);

    // The shadow is the same word, offset by (2, 2) in black at alpha 40. It is drawn first, so
    // the lettering covers it.
    p.setPen(QColor(0, 0, 0, 40));
    p.drawText(textBox.translated(2, 2), Qt::AlignLeft | Qt::AlignVCenter, text);

    // The gradient runs down the text box, from mid blue at the top of the letters to deep blue at
    // the bottom. Text is drawn with the pen, so the gradient goes in as the pen's brush.
    QLinearGradient ink(textBox.topLeft(), textBox.bottomLeft());
    ink.setColorAt(0.0, kMidBlue);
    ink.setColorAt(1.0, kDeepBlue);
    p.setPen(QPen(QBrush(ink), 1));
    p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, text);

    // Swash under the word.
    QPainterPath swash;
    // The swash lies 12 pixels above the box's bottom edge. It starts just right of where the text
    // starts and ends 4 pixels short of the right edge. Its two control points pull it down and
    // then up, giving a shallow S.
    const qreal y = box.bottom() - 12;
    swash.moveTo(box.left() + 52, y);
    swash.cubicTo(box.left() + 90, y + 4, box.left() + 150, y - 4, box.right() - 4, y);
    p.setPen(QPen(kMidBlue, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(swash);

    // The caption sits right-aligned in a 12-pixel strip along the bottom of the box, under the
    // swash's right end.
    p.setFont(font(QStringLiteral("Liberation Sans"), 10, false));
    p.setPen(kMidBlue);
    p.drawText(QRectF(box.left() + 50, box.bottom() - 11, box.width() - 54, 12), Qt::AlignRight | Qt::AlignBottom,
               QStringLiteral("enciclop\u00E9dia"));
    p.restore();

    // The compass comes last, after the title's state has been restored. With the banner's box
    // (57, 2, 203, 56) it is centred at (81, 29).
    drawCompass(p, QPointF(box.left() + 24, box.top() + 27), 22);
}

QImage drawBanner() {
    const int w = 1500;
    const int h = 94;
    QImage image = canvas(w, h, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Soft blue wash that fades in towards the right.
    QLinearGradient wash(0, 0, w, 0);
    // The wash stays white over the first quarter of the width (up to x = 375), where the title
    // stands. From there it fades to pale blue at the right edge.
    wash.setColorAt(0.0, Qt::white);
    wash.setColorAt(0.25, Qt::white);
    wash.setColorAt(1.0, kPaleBlue);
    p.fillRect(image.rect(), wash);

    // Waves: the decorative motif across the banner.
    for (int band = 0; band < 4; ++band) {
        QPainterPath wave;
        const qreal base = 50 + band * 9;
        wave.moveTo(0, h);
        for (int x = 0; x <= w; x += 4) {
            // Two sines with different periods make the line irregular. Shifting the phase per
            // band, by 37 and 11 pixels, keeps the bands from running parallel. Together the sines
            // move the line up to 9 pixels above or below the base.
            const qreal y = base + 6 * qSin((x + band * 37) / 48.0) + 3 * qSin((x - band * 11) / 17.0);
            wave.lineTo(x, y);
        }
        wave.lineTo(w, h);
        wave.closeSubpath();
        // Transparent under the title, full strength from a third of the way across.
        QColor c = kSoftBlue;
        // The alpha is 40, 62, 84 and 106 for bands 0 to 3, so the lower bands are stronger.
        c.setAlpha(40 + band * 22);
        QColor clear = c;
        clear.setAlpha(0);
        // The gradient stays clear up to 17% of the width (x = 255). It then ramps up to full
        // strength at 35% (x = 525).
        QLinearGradient fade(0, 0, w, 0);
        fade.setColorAt(0.0, clear);
        fade.setColorAt(0.17, clear);
        fade.setColorAt(0.35, c);
        fade.setColorAt(1.0, c);
        p.setPen(Qt::NoPen);
        p.setBrush(fade);
        p.drawPath(wave);
    }

    // A row of small dots, like stars over the sea.
    QRandomGenerator rng(1234);
    // The fixed seed places the dots the same way on every run, so the saved banner does not
    // change between runs. The pen is still Qt::NoPen from the wave loop, so the dots have no
    // outline.
    for (int i = 0; i < 70; ++i) {
        // The integer bounded(1190) gives 0 to 1189, so x runs from 300 to 1489, to the right of
        // the title. y runs from 6 to 39. The double bounded(1.6) gives a real value, so r lies
        // between 0.8 and just under 2.4.
        const qreal x = 300 + rng.bounded(1190);
        const qreal y = 6 + rng.bounded(34);
        const qreal r = 0.8 + rng.bounded(1.6);
        QColor c = kMidBlue;
        c.setAlpha(60 + rng.bounded(100));
        p.setBrush(c);
        p.drawEllipse(QPointF(x, y), r, r);
    }

    // Thin rules at the bottom edge.
    // The top panel is a few pixels lower than the picture, so the rules stand above its edge.
    p.fillRect(QRect(0, 83, w, 2), kSoftBlue);
    // The bottom rows end up like this: rows 83–84 soft blue, row 85 whatever the waves left, rows
    // 86–88 deep blue, and rows 89–93 (h - 89 = 5 rows) pale blue.
    p.fillRect(QRect(0, 86, w, 3), kDeepBlue);
    p.fillRect(QRect(0, 89, w, h - 89), kPaleBlue);

    // The title box reaches x = 260, which is inside the stretch where the waves are still fully
    // clear.
    drawTitle(p, QRectF(57, 2, 203, 56));
    p.end();
    // Every pixel was already opaque from the white fill, so dropping the alpha changes no colour.
    return image.convertToFormat(QImage::Format_RGB32);
}

// ---------------------------------------------------------------- bars

QImage drawBottomBar() {
    const int w = 1498;
    const int h = 46;
    QImage image = canvas(w, h, kPaleBlue);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, h);
    // The bar runs from near white at the top to a light blue at the bottom. The next two fills
    // put a 2-pixel deep blue edge and a 1-pixel soft blue line across its top.
    g.setColorAt(0.0, QColor(236, 243, 251));
    g.setColorAt(1.0, QColor(196, 216, 238));
    p.fillRect(image.rect(), g);
    p.fillRect(QRect(0, 0, w, 2), kDeepBlue);
    p.fillRect(QRect(0, 2, w, 1), kSoftBlue);
    p.setRenderHint(QPainter::Antialiasing);
    QColor dot = kMidBlue;
    dot.setAlpha(50);
    p.setPen(Qt::NoPen);
    p.setBrush(dot);
    // Dots are placed every 14 pixels from x = 500 on. A gentle sine moves each one between y = 36
    // and y = 40, and they are drawn at alpha 50.
    for (int x = 500; x < w; x += 14) {
        p.drawEllipse(QPointF(x, 38 + 2 * qSin(x / 30.0)), 1.5, 1.5);
    }
    p.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage drawSearchPanel() {
    const int w = 612;
    const int h = 1271;
    QImage image = canvas(w, h, kPanelGrey);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // A slightly lighter strip behind the query row, then a dividing line above the grid.
    QLinearGradient top(0, 0, 0, 50);
    top.setColorAt(0.0, QColor(132, 132, 132));
    top.setColorAt(1.0, kPanelGrey);
    p.fillRect(QRect(0, 0, w, 50), top);
    // Two 1-pixel lines, light on row 49 and dark on row 50, are inset 6 pixels from each side.
    // Together they read as an engraved groove.
    p.fillRect(QRect(6, 49, w - 12, 1), QColor(150, 150, 150));
    p.fillRect(QRect(6, 50, w - 12, 1), QColor(98, 98, 98));

    // Faint diagonal hatching far down the panel, below where the grid usually ends.
    QColor hatch(255, 255, 255, 14);
    p.setPen(QPen(hatch, 1));
    // Each line climbs at 45 degrees from the bottom edge to 400 pixels above it, so the hatching
    // fills only the lowest 400 rows. The lines are 12 pixels apart along x.
    for (int x = -h; x < w; x += 12) {
        p.drawLine(QPointF(x, h), QPointF(x + 400, h - 400));
    }
    // A pale compass ring in the lower corner as a watermark.
    p.setPen(QPen(QColor(255, 255, 255, 24), 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(120, h - 120), 80, 80);
    p.drawEllipse(QPointF(120, h - 120), 60, 60);
    p.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

// ---------------------------------------------------------------- glyphs

using IconPainter = std::function<void(QPainter&)>;

// Icons are drawn in a space about 22 pixels square; drawGlyph first shifts the painter by (2, 2).
// The white highlight is a 70-degree arc starting at 100 degrees, on the lens's upper left. Qt
// measures these angles in sixteenths of a degree, counter-clockwise from three o'clock.
void iconMagnifier(QPainter& p) {
    p.setPen(QPen(kDeepBlue, 2.2));
    p.setBrush(QColor(220, 236, 252));
    p.drawEllipse(QPointF(9, 10), 6, 6);
    p.setPen(QPen(kDeepBlue, 3.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(13.5, 14.5), QPointF(19, 20));
    p.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(5.5, 6.5, 7, 7), 100 * 16, 70 * 16);
}

void iconSheets(QPainter& p) {
    // Each sheet is an 11 x 14 page whose top-right corner is cut off by 3 pixels, with three
    // ruled lines. The second sheet is offset by (5, 5) and drawn after the first, so it overlaps
    // it.
    auto sheet = [&p](qreal x, qreal y) {
        QPainterPath path;
        path.moveTo(x, y);
        path.lineTo(x + 8, y);
        path.lineTo(x + 11, y + 3);
        path.lineTo(x + 11, y + 14);
        path.lineTo(x, y + 14);
        path.closeSubpath();
        p.setPen(QPen(kDeepBlue, 1.2));
        p.setBrush(Qt::white);
        p.drawPath(path);
        p.setPen(QPen(kSoftBlue, 1));
        for (int i = 0; i < 3; ++i) {
            p.drawLine(QPointF(x + 2, y + 6 + i * 3), QPointF(x + 9, y + 6 + i * 3));
        }
    };
    sheet(3, 3);
    sheet(8, 8);
}

void iconPrinter(QPainter& p) {
    // The drawing order builds the depth. The paper behind comes first, then the rounded body over
    // its lower part, then the output sheet in front. A green light sits at the right of the body.
    p.setPen(QPen(kDeepBlue, 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6, 3, 10, 6));
    p.setBrush(kMidBlue);
    p.drawRoundedRect(QRectF(2, 9, 18, 8), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6, 14, 10, 7));
    p.setPen(QPen(kSoftBlue, 1));
    p.drawLine(QPointF(8, 17), QPointF(14, 17));
    p.drawLine(QPointF(8, 19), QPointF(13, 19));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 220, 120));
    p.drawEllipse(QPointF(17, 11.5), 1, 1);
}

void iconArrow(QPainter& p, bool left) {
    // Both arrows are seven-point outlines, and the right arrow mirrors the left about x = 11. The
    // tip is at x = 2 or 20, on y = 11, the head spans y = 3 to 19, and the shaft spans y = 7.5 to
    // 14.5.
    QPainterPath path;
    if (left) {
        path.moveTo(2, 11);
        path.lineTo(10, 3);
        path.lineTo(10, 7.5);
        path.lineTo(19, 7.5);
        path.lineTo(19, 14.5);
        path.lineTo(10, 14.5);
        path.lineTo(10, 19);
    } else {
        path.moveTo(20, 11);
        path.lineTo(12, 3);
        path.lineTo(12, 7.5);
        path.lineTo(3, 7.5);
        path.lineTo(3, 14.5);
        path.lineTo(12, 14.5);
        path.lineTo(12, 19);
    }
    path.closeSubpath();
    // The gradient is set in icon coordinates and spans the arrow's full height, from y = 3 to y =
    // 19.
    QLinearGradient g(0, 3, 0, 19);
    g.setColorAt(0.0, kMidBlue);
    g.setColorAt(1.0, kDeepBlue);
    p.setPen(QPen(kDeepBlue, 1));
    p.setBrush(g);
    p.drawPath(path);
}

// The picture is 88 x 26 on a transparent background. The shift for the icon is undone by
// restore(), so the word is placed in the glyph's own coordinates. The word goes in bold 12-pixel
// text, vertically centred, from x = 26 to one pixel short of the right edge.
QImage drawGlyph(const IconPainter& icon, const QString& word) {
    const int w = 88;
    const int h = 26;
    QImage image = canvas(w, h, Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.save();
    p.translate(2, 2);
    icon(p);
    p.restore();
    p.setFont(font(QStringLiteral("Arial"), 12, true));
    p.setPen(kDeepBlue);
    p.drawText(QRect(26, 0, w - 27, h), Qt::AlignLeft | Qt::AlignVCenter, word);
    p.end();
    return image;
}

// ---------------------------------------------------------------- illustrations (160 x 120)

QImage drawPlanet() {
    QImage image = canvas(160, 120, QColor(10, 14, 40));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A fixed seed gives the same 60 stars on every run. Their alpha varies between 80 and 249.
    QRandomGenerator rng(77);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 60; ++i) {
        p.setBrush(QColor(255, 255, 255, 80 + rng.bounded(170)));
        p.drawEllipse(QPointF(rng.bounded(160), rng.bounded(120)), 0.7, 0.7);
    }
    const QPointF c(80, 60);
    p.setPen(QPen(QColor(230, 200, 140), 3));
    p.setBrush(Qt::NoBrush);
    // The ring is drawn in two halves. The upper half goes down before the planet, so the body
    // hides its middle. The lower half is drawn after the body, so it crosses in front.
    p.drawArc(QRectF(20, 44, 120, 32), 0, 180 * 16); // ring behind
    // The gradient's centre sits up and to the left of the body's centre (80, 60), which lights
    // that side.
    QRadialGradient body(QPointF(68, 48), 40);
    body.setColorAt(0.0, QColor(250, 214, 150));
    body.setColorAt(1.0, QColor(170, 100, 50));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawEllipse(c, 30, 30);
    p.setPen(QPen(QColor(190, 120, 70, 160), 2));
    // The bands stay inside the disc of radius 30. At y = 52 the disc spans x = 51.1 to 108.9, and
    // the band runs from 53 to 107. At y = 64 the disc spans 50.3 to 109.7, and the band runs from
    // 51 to 109.
    p.drawLine(QPointF(53, 52), QPointF(107, 52));
    p.drawLine(QPointF(51, 64), QPointF(109, 64));
    p.setPen(QPen(QColor(230, 200, 140), 3));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(20, 44, 120, 32), 180 * 16, 180 * 16); // ring in front
    p.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage drawMap() {
    QImage image = canvas(160, 120, QColor(150, 196, 230));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    // The grid lines fall every 20 pixels: x = 0 to 140 and y = 0 to 100.
    for (int x = 0; x < 160; x += 20) {
        p.drawLine(x, 0, x, 120);
    }
    for (int y = 0; y < 120; y += 20) {
        p.drawLine(0, y, 160, y);
    }
    // Five cubic curves make the coastline, and the last one ends where the first began, at (40,
    // 18).
    QPainterPath land;
    land.moveTo(40, 18);
    land.cubicTo(70, 8, 110, 14, 118, 34);
    land.cubicTo(130, 52, 112, 62, 120, 78);
    land.cubicTo(126, 96, 96, 108, 78, 100);
    land.cubicTo(60, 92, 58, 76, 44, 70);
    land.cubicTo(24, 60, 22, 30, 40, 18);
    p.setPen(QPen(QColor(90, 110, 60), 1.5));
    p.setBrush(QColor(170, 200, 120));
    p.drawPath(land);
    p.setPen(QPen(QColor(60, 110, 200), 1.6));
    p.setBrush(Qt::NoBrush);
    QPainterPath river;
    // The river runs from the north of the land to near its southern shore. The red dot marks (72,
    // 70), where its two curves join.
    river.moveTo(100, 30);
    river.cubicTo(90, 50, 70, 50, 72, 70);
    river.cubicTo(74, 84, 86, 90, 84, 100);
    p.drawPath(river);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 40, 40));
    p.drawEllipse(QPointF(72, 70), 3, 3);
    // North arrow.
    QPainterPath north;
    // The north arrow is an arrowhead pointing up, with a notch in its base.
    north.moveTo(145, 8);
    north.lineTo(150, 22);
    north.lineTo(145, 19);
    north.lineTo(140, 22);
    north.closeSubpath();
    p.setBrush(kDeepBlue);
    p.drawPath(north);
    p.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage drawLeaf() {
    QImage image = canvas(160, 120, QColor(246, 242, 228));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath leaf;
    // Two curves run from the base (30, 95) out to the tip (135, 20) and back again. The gradient
    // follows the same axis, from dark at the base to light at the tip.
    leaf.moveTo(30, 95);
    leaf.cubicTo(40, 30, 100, 10, 135, 20);
    leaf.cubicTo(130, 60, 90, 105, 30, 95);
    QLinearGradient g(30, 95, 135, 20);
    g.setColorAt(0.0, QColor(40, 120, 40));
    g.setColorAt(1.0, QColor(120, 190, 70));
    p.setPen(QPen(QColor(30, 90, 30), 1.5));
    p.setBrush(g);
    p.drawPath(leaf);
    p.setPen(QPen(QColor(210, 235, 180), 1.5));
    // The midrib starts below and left of the leaf's base, so its first few pixels show as a stem.
    p.drawLine(QPointF(22, 103), QPointF(130, 24));
    for (int i = 1; i <= 5; ++i) {
        // The veins branch from five points along the rib, at t = 1/6 to 5/6. For i = 1 the point
        // is about (40, 89.8). From each point one vein goes up and slightly left, and one goes
        // right and down.
        const qreal t = i / 6.0;
        const QPointF a(22 + t * 108, 103 - t * 79);
        p.drawLine(a, a + QPointF(-4, -16));
        p.drawLine(a, a + QPointF(14, 6));
    }
    p.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage drawMountains() {
    QImage image = canvas(160, 120, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 120);
    sky.setColorAt(0.0, QColor(120, 170, 230));
    sky.setColorAt(1.0, QColor(230, 240, 250));
    // The sky gradient covers the whole white canvas.
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 90));
    p.drawEllipse(QPointF(125, 28), 12, 12);
    QPainterPath back;
    // The far range has two peaks, at (40, 40) and (100, 30), and is closed along the bottom edge.
    back.moveTo(0, 100);
    back.lineTo(40, 40);
    back.lineTo(70, 80);
    back.lineTo(100, 30);
    back.lineTo(160, 95);
    back.lineTo(160, 120);
    back.lineTo(0, 120);
    back.closeSubpath();
    p.setBrush(QColor(110, 120, 140));
    p.drawPath(back);
    QPainterPath snow;
    // The snow cap hangs from the higher peak at (100, 30), with a jagged lower edge between y =
    // 42 and y = 48.
    snow.moveTo(100, 30);
    snow.lineTo(88, 44);
    snow.lineTo(96, 42);
    snow.lineTo(102, 48);
    snow.lineTo(112, 43);
    snow.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(snow);
    QPainterPath front;
    front.moveTo(0, 120);
    front.lineTo(0, 95);
    front.cubicTo(40, 80, 90, 105, 160, 90);
    front.lineTo(160, 120);
    front.closeSubpath();
    p.setBrush(QColor(70, 140, 70));
    p.drawPath(front);
    p.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage drawRiver() {
    QImage image = canvas(160, 120, QColor(90, 160, 80));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The fixed seed gives the same 40 bushes on every run. Each one has random radii of 5 to 10
    // across and 4 to 7 down.
    QRandomGenerator rng(5);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 40; ++i) {
        p.setBrush(QColor(40 + rng.bounded(40), 110 + rng.bounded(50), 40));
        p.drawEllipse(QPointF(rng.bounded(160), rng.bounded(120)), 5 + rng.bounded(6), 4 + rng.bounded(4));
    }
    QPainterPath river;
    river.moveTo(60, 0);
    river.cubicTo(20, 40, 120, 60, 70, 120);
    // One curve is stroked twice: first 16 pixels wide, then 3 pixels wide in a paler blue as a
    // highlight down its middle. It runs from the top edge to the bottom edge of the picture.
    p.setPen(QPen(QColor(80, 140, 210), 16, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(river);
    p.setPen(QPen(QColor(170, 210, 250), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(river);
    p.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

// ---------------------------------------------------------------- second edition

// The second edition's bar colour (command bar, search panel, strip under the view) and the
// yellow of its navigation triangles.
const QColor kBarRed(148, 20, 22);
// The deep red darkens the bottom of the banner background and the nearest hill. The cream is used
// only for the caption of the right-hand logo.
const QColor kDeepRed(96, 10, 12);
const QColor kSunYellow(255, 206, 2);
const QColor kCream(252, 235, 235);

// A sun with short rays: the emblem beside the title and the motif of the right-hand logo.
void drawSun(QPainter& p, QPointF c, qreal r, int rays, const QColor& colour) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // Rays start at angle 0, pointing right. Each ray is a triangle with its base at 1.15 r and
    // its tip at 1.75 r, spanning ±0.45·π/rays around its angle; for 12 rays that is ±6.75
    // degrees. Rays do not touch each other or the disc, so a colour with alpha is never painted
    // twice anywhere.
    for (int i = 0; i < rays; ++i) {
        const qreal a = 2 * M_PI * i / rays;
        const qreal da = M_PI / rays * 0.45;
        QPainterPath ray;
        ray.moveTo(c.x() + r * 1.15 * qCos(a - da), c.y() + r * 1.15 * qSin(a - da));
        ray.lineTo(c.x() + r * 1.75 * qCos(a), c.y() + r * 1.75 * qSin(a));
        ray.lineTo(c.x() + r * 1.15 * qCos(a + da), c.y() + r * 1.15 * qSin(a + da));
        ray.closeSubpath();
        p.drawPath(ray);
    }
    p.drawEllipse(c, r, r);
    p.restore();
}

// The banner's background: the bar colour darkening downwards, a band of fine diagonal lines
// and a yellow rule along the bottom, so that the two logo pictures join without a seam.
void drawLogoBackground(QPainter& p, int w, int h) {
    QLinearGradient g(0, 0, 0, h);
    // The gradient runs from the bar red lightened by 18% down to deep red.
    g.setColorAt(0.0, kBarRed.lighter(118));
    g.setColorAt(1.0, kDeepRed);
    p.fillRect(QRect(0, 0, w, h), g);
    p.setPen(QPen(QColor(255, 255, 255, 16), 1));
    // The lines rise at 45 degrees from the bottom edge to the top, 7 pixels apart. Starting at x
    // = -h makes the first line reach the top exactly at x = 0, so the left corner is covered too.
    for (int x = -h; x < w; x += 7) {
        p.drawLine(QPointF(x, h), QPointF(x + h, 0));
    }
    // The top panel is two pixels lower than the pictures: the rules stand above its edge.
    p.fillRect(QRect(0, 80, w, 3), kSunYellow);
    p.fillRect(QRect(0, 83, w, h - 83), kDeepRed);
}

QImage drawBrindamorLogo() {
    const int w = 1280;
    const int h = 87;
    QImage image = canvas(w, h, kBarRed);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawLogoBackground(p, w, h);

    // A faint row of suns across the far side of the banner, fading out towards the title.
    for (int i = 0; i < 14; ++i) {
        // The alpha climbs from 10 for the sun at x = 420 to 49 for the one at x = 1226. A sine
        // moves each sun up to 8 pixels above or below y = 40.
        QColor c = kSunYellow;
        c.setAlpha(10 + i * 3);
        drawSun(p, QPointF(420 + i * 62, 40 + 8 * qSin(i * 0.9)), 9, 10, c);
    }

    // The emblem is built in three layers: a 12-rayed sun of radius 15, then a bar-red disc of
    // radius 9, then a yellow disc of radius 5. The result is a ring around a dot. The rays reach
    // 26.25 pixels from the centre, so the emblem stays above the yellow rule at row 80.
    drawSun(p, QPointF(38, 39), 15, 12, kSunYellow);
    p.setBrush(kBarRed);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(38, 39), 9, 9);
    p.setBrush(kSunYellow);
    p.drawEllipse(QPointF(38, 39), 5, 5);

    const QString title = QStringLiteral("Brindamor");
    const QRectF box(76, 4, 320, 58);
    p.setFont(font(QStringLiteral("Liberation Serif"), 40, true, true));
    p.setPen(QColor(0, 0, 0, 90));
    // As in the first edition, the shadow is drawn first, offset by (2, 2), here at alpha 90.
    p.drawText(box.translated(2, 2), Qt::AlignLeft | Qt::AlignVCenter, title);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, title);

    p.setFont(font(QStringLiteral("Liberation Sans"), 12, true));
    p.setPen(kSunYellow);
    // The subtitle's strip covers y = 58 to 76, just above the yellow rule.
    p.drawText(QRectF(78, 58, 320, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("cronologia do Brasil"));
    p.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

// The right-hand end of the banner. The window shows its left 184 pixels; the rest continues
// the pattern for a wider panel.
QImage drawBrindamorLogo2() {
    const int w = 223;
    const int h = 87;
    QImage image = canvas(w, h, kBarRed);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawLogoBackground(p, w, h);

    // A rising sun over three hills, clipped by the yellow rule.
    p.save();
    p.setClipRect(QRect(0, 0, w, 80));
    QColor glow = kSunYellow;
    glow.setAlpha(60);
    // The sun is centred on row 80, the clip's bottom edge, so only its upper half shows. The
    // faint outer sun has radius 34, with rays out to 59.5. The solid sun of radius 24 is drawn
    // over it.
    drawSun(p, QPointF(92, 80), 34, 16, glow);
    drawSun(p, QPointF(92, 80), 24, 16, kSunYellow);
    const QColor hills[] = {kDeepRed.lighter(150), kDeepRed.lighter(125), kDeepRed};
    for (int i = 0; i < 3; ++i) {
        QPainterPath hill;
        // The hill bases are 62, 68 and 74. Each hill is lower and darker than the one before and
        // drawn over it, and each spans the full width down to row 80.
        const qreal base = 62 + i * 6;
        hill.moveTo(0, 80);
        hill.lineTo(0, base + 6);
        hill.cubicTo(50 + i * 20, base - 10, 120 - i * 15, base + 12, w, base - 4 + i * 3);
        hill.lineTo(w, 80);
        hill.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(hills[i]);
        p.drawPath(hill);
    }
    p.restore();

    p.setFont(font(QStringLiteral("Liberation Sans"), 10, true));
    p.setPen(kCream);
    // The caption is right-aligned and ends at x = 178, inside the 184 pixels the window shows.
    p.drawText(QRectF(8, 6, 170, 14), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("hist\u00F3ria e cultura"));
    p.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

// The back (pointing left) and forward (pointing right) pictures under the view: a yellow
// triangle on the bar colour, 38 x 17.
QImage drawTriangle(bool left) {
    const int w = 38;
    const int h = 17;
    QImage image = canvas(w, h, kBarRed);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The triangle spans x = 11 to 27 and y = 1.5 to 15.5, with its tip at y = 8.5. That makes it
    // 16 wide, 14 tall and centred at x = 19, which is half of w.
    const qreal tip = left ? 11.0 : 27.0;
    const qreal base = left ? 27.0 : 11.0;
    QPainterPath triangle;
    triangle.moveTo(tip, 8.5);
    triangle.lineTo(base, 1.5);
    triangle.lineTo(base, 15.5);
    triangle.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kSunYellow);
    p.drawPath(triangle);
    p.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

int main(int argc, char** argv) {
    // When QT_QPA_PLATFORM is unset or empty, the offscreen platform is chosen, so the tool runs
    // without a display. The application object must exist before any font or text drawing.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);

    // The first argument is the repository root. Without it, the REPO_ROOT macro is used, which
    // the build must define.
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(REPO_ROOT);
    const QString art = QDir(root).filePath(QStringLiteral("resources/quarvelo"));
    const QString img = QDir(root).filePath(QStringLiteral("samples/quarvelo/output/dados/img"));
    const QString art2 = QDir(root).filePath(QStringLiteral("resources/brindamor"));
    const QString img2 = QDir(root).filePath(QStringLiteral("samples/brindamor/output/dados/img"));
    // mkpath creates any missing parent folders and succeeds if the folder already exists. If any
    // folder fails, the program stops before drawing anything.
    if (!QDir().mkpath(art) || !QDir().mkpath(img) || !QDir().mkpath(art2) || !QDir().mkpath(img2)) {
        std::fprintf(stderr, "cannot create the output folders under %s\n", qPrintable(root));
        return 1;
    }

    // With bool operands, &= acts as a logical and. Each save still runs after an earlier one has
    // failed, so every file is attempted.
    bool ok = true;
    ok &= save(drawBanner(), art + QStringLiteral("/banner.png"));
    ok &= save(drawBottomBar(), art + QStringLiteral("/bottom_bar.png"));
    ok &= save(drawSearchPanel(), art + QStringLiteral("/search_panel.png"));
    ok &= save(drawGlyph(iconMagnifier, QStringLiteral("Localizar")), art + QStringLiteral("/glyph_localizar.png"));
    ok &= save(drawGlyph(iconSheets, QStringLiteral("Copiar")), art + QStringLiteral("/glyph_copiar.png"));
    ok &= save(drawGlyph(iconPrinter, QStringLiteral("Imprimir")), art + QStringLiteral("/glyph_imprimir.png"));
    // iconArrow takes a second argument, so lambdas fit it to IconPainter's single-parameter
    // signature.
    ok &= save(drawGlyph([](QPainter& p) { iconArrow(p, true); }, QStringLiteral("Anterior")),
               art + QStringLiteral("/glyph_anterior.png"));
    ok &= save(drawGlyph([](QPainter& p) { iconArrow(p, false); }, QStringLiteral("Pr\u00F3ximo")),
               art + QStringLiteral("/glyph_proximo.png"));

    // The planet and the map are saved as PNG. The other illustrations are saved as JPEG at
    // quality 90.
    ok &= save(drawPlanet(), img + QStringLiteral("/planeta.png"));
    ok &= save(drawMap(), img + QStringLiteral("/mapa.png"));
    ok &= save(drawLeaf(), img + QStringLiteral("/folha.jpg"), 90);
    ok &= save(drawMountains(), img + QStringLiteral("/montanha.jpg"), 90);
    ok &= save(drawRiver(), img + QStringLiteral("/rio.jpg"), 90);

    ok &= save(drawBrindamorLogo(), art2 + QStringLiteral("/logo.png"));
    ok &= save(drawBrindamorLogo2(), art2 + QStringLiteral("/logo2.png"));
    ok &= save(drawTriangle(true), art2 + QStringLiteral("/volta.png"));
    ok &= save(drawTriangle(false), art2 + QStringLiteral("/vai.png"));

    // The second sample's articles use three of the same illustrations.
    ok &= save(drawMap(), img2 + QStringLiteral("/mapa.png"));
    ok &= save(drawMountains(), img2 + QStringLiteral("/montanha.jpg"), 90);
    ok &= save(drawRiver(), img2 + QStringLiteral("/rio.jpg"), 90);
    // The program exits with 1 if any file could not be written.
    return ok ? 0 : 1;
}
