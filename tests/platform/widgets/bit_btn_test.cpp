// TBitBtn drawn on a coloured panel: a raised frame around its glyph, sunken while pressed.

#include "platform/bit_btn.h"
#include "platform/layout_widgets.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const QColor kPanel(0, 160, 0);   // the panel behind the button
const QColor kGlyph(200, 30, 30); // a glyph as large as the button, every pixel opaque...
const QColor kMark(30, 30, 200);  // ...but one, at (40, 10)

int Lightness(QRgb pixel) {
    return qRed(pixel) + qGreen(pixel) + qBlue(pixel);
}

class BitBtnTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QImage glyph(88, 26, QImage::Format_ARGB32);
        glyph.fill(kGlyph);
        glyph.setPixelColor(40, 10, kMark);
        glyphFile = dir.filePath(QStringLiteral("glyph.png"));
        ASSERT_TRUE(glyph.save(glyphFile));

        panel = std::make_unique<platform::TPanel>();
        panel->SetColor(kPanel);
        panel->resize(120, 40);
        button = new platform::TBitBtn(panel.get());
        button->setGeometry(13, 5, 91, 27);
        button->SetGlyph(glyphFile);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    }

    /// The button as drawn on the panel, in the button's own coordinates.
    QImage Drawn() const { return panel->grab(button->geometry()).toImage().convertToFormat(QImage::Format_RGB32); }

    /// The outermost ring of pixels: top and left edges, then bottom and right edges.
    static std::vector<QRgb> Edge(const QImage& image, bool topLeft) {
        std::vector<QRgb> pixels;
        const int w = image.width();
        const int h = image.height();
        for (int x = 1; x < w - 1; ++x) {
            pixels.push_back(image.pixel(x, topLeft ? 0 : h - 1));
        }
        for (int y = 1; y < h - 1; ++y) {
            pixels.push_back(image.pixel(topLeft ? 0 : w - 1, y));
        }
        return pixels;
    }

    QTemporaryDir dir;
    QString glyphFile;
    std::unique_ptr<platform::TPanel> panel;
    platform::TBitBtn* button = nullptr;
};

TEST_F(BitBtnTest, ReleasedRaisedFrameAroundTheGlyph) {
    const QImage image = Drawn();
    ASSERT_EQ(image.size(), QSize(91, 27));
    const std::vector<QRgb> light = Edge(image, true);
    const std::vector<QRgb> dark = Edge(image, false);
    for (std::size_t i = 0; i < light.size(); ++i) {
        // The frame covers the panel and the glyph does not cover the frame.
        EXPECT_NE(QColor(light[i]), kPanel) << i;
        EXPECT_NE(QColor(dark[i]), kPanel) << i;
        EXPECT_NE(QColor(light[i]), kGlyph) << i;
        EXPECT_NE(QColor(dark[i]), kGlyph) << i;
        // Raised: lit from the top left.
        EXPECT_GT(Lightness(light[i]), Lightness(dark[i])) << i;
    }
    // Centred: the 88 by 26 glyph starts at (1, 0), cut off inside the frame.
    EXPECT_EQ(QColor(image.pixel(2, 2)), kGlyph);
    EXPECT_EQ(QColor(image.pixel(41, 10)), kMark);
}

TEST_F(BitBtnTest, PressedSunkenFrameAndTheGlyphMovesRightAndDown) {
    const QImage released = Drawn();
    button->setDown(true);
    const QImage pressed = Drawn();
    EXPECT_NE(pressed, released);
    const std::vector<QRgb> topLeft = Edge(pressed, true);
    const std::vector<QRgb> bottomRight = Edge(pressed, false);
    for (std::size_t i = 0; i < topLeft.size(); ++i) {
        EXPECT_LT(Lightness(topLeft[i]), Lightness(bottomRight[i])) << i;
    }
    EXPECT_EQ(QColor(pressed.pixel(42, 11)), kMark);

    button->setDown(false);
    EXPECT_EQ(Drawn(), released);
}

} // namespace
