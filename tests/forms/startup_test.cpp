// The start-up sequence and the status window.

#include "app/editions.h"
#include "app/program.h"
#include "forms/form_main.h"
#include "forms/zore_copiar.h"
#include "forms/zore_status.h"
#include "platform/html_view.h"
#include "platform/string_grid.h"
#include "tests/forms/form_fixture.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>

#include <vector>

namespace {

using app::StartedForms;
using app::StartUpStep;

/// Counts the paints of the widget it watches.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    // Counts paint events and then defers to the base filter, which returns false, so every paint
    // still reaches the label.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
};

/// What the observer saw of the windows at each step.
struct Seen {
    StartUpStep step = StartUpStep::StatusCreated;
    bool statusVisible = false;
    bool mainExists = false;
    bool mainVisible = false;
    bool copiarVisible = false;
    // A snapshot of the counter's running total, so a later step's count includes all earlier
    // paints.
    int statusPaints = 0;
    QString statusCaption;
    QString statusText;
};

class StartUpTest : public formtest::CollectionFixture {
  protected:
    // Runs the start-up with a fixed 1024x768 screen and an observer that appends one Seen per
    // reported step; the tests read `seen` once this returns.
    StartedForms Start() {
        app::StartUpOptions options;
        options.executablePath = executablePath();
        options.screenSize = [] { return QSize(1024, 768); };
        options.observer = [this](StartUpStep step, const StartedForms& forms) {
            if (step == StartUpStep::StatusCreated) {
                // Installed at the first step, so every paint of the label from its creation on is
                // counted, including those before StatusPainted.
                forms.status->lStatus->installEventFilter(&counter);
            }
            Seen s;
            s.step = step;
            // At early steps some of the forms are still null, so each pointer is checked before
            // it is used.
            s.statusVisible = forms.status && forms.status->isVisible();
            s.mainExists = forms.main != nullptr;
            s.mainVisible = forms.main && forms.main->isVisible();
            s.copiarVisible = forms.copiar && forms.copiar->isVisible();
            s.statusPaints = counter.paints;
            if (forms.status) {
                s.statusCaption = forms.status->windowTitle();
                s.statusText = forms.status->lStatus->text();
            }
            seen.push_back(s);
        };
        return app::StartUp(app::QuarveloEdition(), app::QuarveloForms(), options);
    }

    // Returns the first record of the given step; if the step was never reported it adds a
    // non-fatal failure and returns a default-built static record, so the caller's expectations
    // still run, against false and empty values.
    const Seen& At(StartUpStep step) const {
        for (const Seen& s : seen) {
            if (s.step == step) {
                return s;
            }
        }
        static const Seen none;
        ADD_FAILURE() << "step not reported";
        return none;
    }

    // Declared before `seen` and kept for the fixture's whole life, since the label holds a
    // pointer to it as its event filter.
    PaintCounter counter;
    std::vector<Seen> seen;
};

TEST_F(StartUpTest, NormalStartPaintsStatusBeforeReadingThenHidesIt) {
    StartedForms forms = Start();
    QPointer<TformStatus> status = forms.status;

    // Exactly five steps, in this order; the loop below runs only once the count is known to
    // match.
    ASSERT_EQ(seen.size(), 5u);
    const std::vector<StartUpStep> order = {StartUpStep::StatusCreated, StartUpStep::StatusPainted,
                                            StartUpStep::MainCreated, StartUpStep::CopiarCreated,
                                            StartUpStep::MainShown};
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(seen[i].step, order[i]);
    }

    // Not yet shown, but already captioned.
    const Seen& created = At(StartUpStep::StatusCreated);
    EXPECT_FALSE(created.statusVisible);
    EXPECT_EQ(created.statusCaption, QStringLiteral("Quarvelo"));

    // Shown, captioned and painted with the message, before the main window (which reads the
    // lists) exists.
    const Seen& painted = At(StartUpStep::StatusPainted);
    EXPECT_TRUE(painted.statusVisible);
    EXPECT_FALSE(painted.mainExists);
    EXPECT_GT(painted.statusPaints, 0);
    EXPECT_EQ(painted.statusCaption, QStringLiteral("Quarvelo"));
    EXPECT_EQ(painted.statusText, QStringLiteral("Aguarde. Iniciando base de dados..."));

    const Seen& mainCreated = At(StartUpStep::MainCreated);
    // Hidden again once the main window exists and before it is shown.
    EXPECT_FALSE(mainCreated.statusVisible);
    EXPECT_FALSE(mainCreated.mainVisible);

    const Seen& shown = At(StartUpStep::MainShown);
    EXPECT_TRUE(shown.mainVisible);
    EXPECT_FALSE(shown.statusVisible);
    EXPECT_FALSE(shown.copiarVisible);

    // The fixture's global form pointers must name the same objects that StartUp returned.
    EXPECT_EQ(formMain, forms.main);
    EXPECT_EQ(formStatus, forms.status);
    EXPECT_EQ(formCopiar, forms.copiar);
    EXPECT_EQ(forms.main->windowTitle(), QStringLiteral("Quarvelo"));
    EXPECT_EQ(forms.copiar->windowTitle(), QStringLiteral("Copiar para..."));
    // Three rows in the names grid on a normal start; the missing-list case below expects five.
    EXPECT_EQ(forms.main->GridNomes->RowCount(), 3);
    EXPECT_TRUE(modal.messages.empty());

    // QPointer becomes null once the status widget is deleted, which tells deletion apart from the
    // global pointer merely being cleared.
    app::ShutDown(forms);
    EXPECT_TRUE(status.isNull()) << "the main window's destroy handler frees the status window";
    EXPECT_EQ(formStatus, nullptr);
    EXPECT_EQ(formMain, nullptr);
}

TEST_F(StartUpTest, MissingNamesListShowsErrorBoxAndLeavesStatusOnScreen) {
    // With the names list gone, start-up must report exactly one error box and still finish.
    RemoveOutputFile("lista_nome.txt");
    StartedForms forms = Start();

    ASSERT_EQ(modal.messages.size(), 1u);
    EXPECT_EQ(modal.messages[0].text, QString::fromStdString("Cannot open file " + outputPath() + "lista_nome.txt."));
    EXPECT_EQ(modal.messages[0].caption, QStringLiteral("Quarvelo"));
    EXPECT_EQ(modal.messages[0].icon, platform::MessageIcon::Error);

    const Seen& shown = At(StartUpStep::MainShown);
    EXPECT_TRUE(shown.mainVisible) << "the window opens all the same";
    // Unlike a normal start, the status window is not hidden after the error.
    EXPECT_TRUE(shown.statusVisible) << "the status window stays beside it";
    EXPECT_FALSE(shown.copiarVisible);
    EXPECT_EQ(forms.main->GridNomes->RowCount(), 5);
    EXPECT_EQ(forms.main->lists().ArticleCount(), 0u);
    // No article was opened, so the viewer has no file name and no text.
    EXPECT_EQ(forms.main->viewer->DocumentFileName(), "");
    EXPECT_TRUE(forms.main->viewer->toPlainText().isEmpty());

    app::ShutDown(forms);
    EXPECT_EQ(formStatus, nullptr);
}

// The status window is fixed at 256x50 by equal minimum and maximum sizes, has a title bar without
// a system menu or buttons, and its label covers the whole client area.
TEST(StatusWindowTest, DeclarationFixedFrameNoButtonsLabelOverTheClientArea) {
    TformStatus status;
    const Qt::WindowFlags flags = status.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_EQ(status.minimumSize(), QSize(256, 50));
    EXPECT_EQ(status.maximumSize(), QSize(256, 50));
    // With WA_QuitOnClose cleared, closing this window never counts toward ending the program.
    EXPECT_FALSE(status.testAttribute(Qt::WA_QuitOnClose)) << "never keeps the program alive";

    EXPECT_EQ(status.lStatus->geometry(), QRect(0, 0, 256, 50));
    EXPECT_EQ(status.lStatus->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(status.lStatus->autoFillBackground());
    EXPECT_EQ(status.lStatus->palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(status.lStatus->font().pixelSize(), 15);
    EXPECT_TRUE(status.lStatus->font().bold());
    EXPECT_FALSE(status.isVisible());
}

} // namespace
