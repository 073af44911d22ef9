#pragma once
// The first edition's main window: a banner with a click area to the home page, a bottom bar of
// five picture buttons, and a search panel that starts hidden (shown and hidden by BitBtn3).
// The search panel, the view, the copy and print commands, the view's context menu and the
// handlers both editions share are TformMainBase's (form_main_base.h, with the data's road
// through the window).
//
// Every component keeps the program's own name; behaviour lives in the handlers named after the
// component and the event. bindEvents is the one guard layer: it runs every handler through
// TApplication::Guard, or TApplication::Silent where the handler must fail without a message, so
// no exception crosses Qt's event loop.

#include "forms/form_main_base.h"
#include "platform/bit_btn.h"

namespace platform {
class TImage;
} // namespace platform

class TformMain : public TformMainBase {
    Q_OBJECT
  public:
    /// Builds the declaration, then runs FormCreate; a failure inside FormCreate reaches the
    /// default error box and the creation completes all the same.
    explicit TformMain(MainWindowContext context, QWidget* parent = nullptr);
    ~TformMain() override;

    // Components, by their declared names.
    platform::TImage* Image1 = nullptr; // banner
    platform::TImage* Image4 = nullptr; // click area over the banner's title; its dynamic property
                                        // "Hint" (a QString) is "principal.htm"
    platform::TPanel* panelBottom = nullptr;
    platform::TImage* Image2 = nullptr;   // bottom bar picture
    platform::TBitBtn* BitBtn3 = nullptr; // Localizar: show or hide the search panel
    platform::TBitBtn* BitBtn1 = nullptr; // Copiar
    platform::TBitBtn* BitBtn2 = nullptr; // Imprimir
    platform::TBitBtn* BitBtn5 = nullptr; // Anterior
    platform::TBitBtn* BitBtn6 = nullptr; // Próximo
    platform::TImage* Image3 = nullptr;   // search panel picture

    // Handlers: window and layout.
    void FormCreate(QObject* sender);
    void Splitter1Moved(QObject* sender);
    void BitBtn3Click(QObject* sender);

    // Handlers: the hover look of "ok".
    void labelImparcialidadeMouseEnter(TFocusLabel* sender);
    void labelImparcialidadeMouseLeave(TFocusLabel* sender);

    // Handlers: links and page commands.
    void Image4Click(QObject* sender);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void createComponents();
    void createTopPanel();
    void createBottomPanel();
    void createBasePanel();
    void createSearchPanel();
    void bindEvents();
    void alignControls();
};
