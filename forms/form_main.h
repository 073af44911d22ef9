#pragma once
// The first edition's main window: a banner with a click area to the home page, a bottom bar of
// five picture buttons, and a search panel that starts hidden (shown and hidden by BitBtn3).
// The search panel, the view, the copy and print commands, the view's context menu and the
// handlers both editions share are TformMainBase's (form_main_base.h, with the data's road
// through the window).
//
// Every component keeps the program's own name; behaviour lives in the handlers named after the
// component and the event. No exception crosses Qt's event loop; the guards stand here:
// BindGuarded (bind_guarded.h) binds a component's event to its handler through
// TApplication::Guard; the grid's click and painting are bound through TApplication::Silent, as
// they must fail without a message; the view's link click has a guard of its own, so that a
// failure also takes the link; and TformMainBase guards FormCreate in Create (run by the
// constructor), FormResize in resizeEvent and the query box's key presses in eventFilter.

#include "forms/form_main_base.h"
#include "platform/bit_btn.h"

namespace platform {
class TImage;
} // namespace platform

class TformMain : public TformMainBase {
    Q_OBJECT
  public:
    /// Builds the declaration, then runs FormCreate (TformMainBase::Create); a failure inside
    /// FormCreate reaches the default error box and the creation completes all the same.
    explicit TformMain(MainWindowContext context, QWidget* parent = nullptr);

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
    void FormCreate(QObject* sender) override;
    void Splitter1Moved(QObject* sender) override;
    void BitBtn3Click(QObject* sender);

    // Handlers: the hover look of "ok".
    void labelImparcialidadeMouseEnter(TFocusLabel* sender) override;
    void labelImparcialidadeMouseLeave(TFocusLabel* sender) override;

    // Handlers: links and page commands.
    void Image4Click(QObject* sender);

  private:
    void createComponents() override;
    void createTopPanel();
    void createBottomPanel();
    void createBasePanel();
    void createSearchPanel();
    void bindEvents() override;
    void alignControls() override;
};
