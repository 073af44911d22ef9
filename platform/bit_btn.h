#pragma once
// TBitBtn: a push button drawn as a raised button face with a glyph picture and no caption.
//
//   released: a raised bevel (light top and left edges, dark bottom and right), the glyph
//             centred on the face
//   pressed:  a sunken bevel, the glyph one pixel right and down
//   focused:  a focus rectangle inside the bevel
//
// The glyph is cut off at the bevel, so the frame shows whatever the glyph's size; its
// transparent pixels show the button face. Every press is a click (clicked()), as for any push
// button, a double click included.

#include <QPixmap>
#include <QPushButton>

namespace platform {

class TBitBtn : public QPushButton {
    Q_OBJECT
  public:
    explicit TBitBtn(QWidget* parent = nullptr);

    /// Loads the glyph picture (a resource path such as ":/quarvelo/glyph_copiar.png"); a
    /// picture that cannot be read leaves the face empty.
    void SetGlyph(const QString& fileName);
    const QPixmap& Glyph() const { return m_glyph; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap m_glyph;
};

} // namespace platform
