#pragma once
// The second edition's main window: a banner of two logo pictures, a bar of hover labels under
// it ("Página Inicial", "Copiar", "Imprimir", "Créditos", "Sair"), the search panel always shown
// with its chronology grid, and the view with back and forward triangles under it.
//
// The search panel, the view and the handlers both editions share are TformMainBase's
// (form_main_base.h); this form adds its own creation order (the home page right after the list
// files are read, unguarded), its hover colours, its splitter rule and its command bar.

#include "forms/form_main_base.h"

namespace platform {
class TImage;
} // namespace platform

namespace brindamor {

class TformMain : public TformMainBase {
    Q_OBJECT
  public:
    /// Builds the declaration, then runs FormCreate (TformMainBase::Create); a failure inside
    /// FormCreate reaches the default error box, the steps after it do not run, and the creation
    /// completes all the same.
    explicit TformMain(MainWindowContext context, QWidget* parent = nullptr);

    // Components, by their declared names (those both editions have are TformMainBase's).
    platform::TImage* imageLogo = nullptr;  // fills panelTop left of imageLogo2
    platform::TImage* imageLogo2 = nullptr; // docked right in panelTop
    platform::TPanel* panelBtn = nullptr;   // the command bar
    TFocusLabel* FocusLabel1 = nullptr;     // "Página Inicial"; its dynamic property "Hint" is "principal.htm"
    TFocusLabel* labelCopiar = nullptr;     // "Copiar"
    TFocusLabel* labelImprimir = nullptr;   // "Imprimir"
    TFocusLabel* labelCreditos = nullptr;   // "Créditos"; its "Hint" is "creditos.html"
    TFocusLabel* labelSair = nullptr;       // "Sair", docked right
    platform::TPanel* panelNavegar = nullptr;
    platform::TImage* imageVolta = nullptr; // back
    platform::TImage* imageVai = nullptr;   // forward, docked right

    // Handlers: window and layout.
    void FormCreate(QObject* sender) override;
    /// The grid keeps 6 pixels to the panel's right edge, as to its left.
    void Splitter1Moved(QObject* sender) override;

    // Handlers: the command bar and the hover colours of its labels and of "ok".
    /// The page-by-hint command of "Página Inicial" and "Créditos".
    void labelClick(QObject* sender);
    void labelSairClick(QObject* sender);
    void labelImparcialidadeMouseEnter(TFocusLabel* sender) override;
    void labelImparcialidadeMouseLeave(TFocusLabel* sender) override;

  private:
    void createComponents() override;
    void createTopPanel();
    void createButtonBar();
    void createSearchPanel();
    void createBasePanel();
    void bindEvents() override;
    void alignControls() override;
};

} // namespace brindamor
