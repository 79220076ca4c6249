// The cover models window: the module it needs, "Inizializza" and the last-use file, and the
// way from the main window and from the bill's print settings to a cover the preview shows.
#include "accounting/accounting_state.h"
#include "accounting/works_data.h"
#include "accounting/works_data_file.h"
#include "accounting/works_data_form.h"
#include "app/main_commands.h"
#include "app/main_window.h"
#include "core/access_control.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/paths.h"
#include "core/settings.h"
#include "documents/cover_models.h"
#include "documents/page_model.h"
#include "documents/page_model_renderer.h"
#include "documents/ui/cover_models_window.h"
#include "documents/ui/model_list_window.h"
#include "estimating/bill_fixture.h"
#include "printing/page_preview.h"
#include "printing/page_surface.h"
#include "prints/print_chooser.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "prints/print_settings.h"
#include "prints/ui/bill_preview_window.h"
#include "prints/ui/estimate_print_chooser.h"
#include "printing/ui/page_preview_window.h"
#include "prints/ui/print_settings_window.h"
#include "support/dialog_checks.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// Puts the shipped models and their bitmaps where the program looks for them. QVERIFY in a helper
// returns from the helper only, so after a failed copy the calling case still goes on.
void CopyShippedCoverModels(const TempProgramFolder& folder) {
    const QDir shipped(QStringLiteral(QUIB_SHIPPED_DATA));
    for (const QString& name : shipped.entryList({QStringLiteral("*.pcp"), QStringLiteral("*.bmp")}, QDir::Files))
        QVERIFY(QFile::copy(shipped.filePath(name), folder.path(name)));
}

// The names the last-use file holds.
std::array<QString, kCoverSlots> StoredCoverNames() {
    // Loading the last session writes into the global CoverModelNames, so the names in memory are
    // set aside and put back. A caller can then compare memory and file independently.
    const auto kept = CoverModelNames;
    LoadLastSession();
    const auto stored = CoverModelNames;
    CoverModelNames = kept;
    return stored;
}

// Tells whether call() opens a modal window, and closes it so that call() can return. The zero
// timer is queued first and fires in the window's own event loop; a window opened with no such
// timer waiting would block the run.
bool AnyModalShown(const std::function<void()>& call) {
    bool shown = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            shown = true;
            w->close();
        }
    });
    call();
    // If no window opened, the timer is still pending. It has to fire here, while the local it
    // refers to exists; it then finds no modal window and shown stays false.
    QCoreApplication::processEvents();
    return shown;
}

// The texts a model drawing puts on the page.
QStringList DrawnTexts(const std::function<void()>& draw) {
    // 254 dots per inch are 10 per millimetre, so 2100 by 2970 dots is an A4 page of 210 by 297
    // mm.
    PageBitmapSurface bitmap;
    bitmap.setPageFormat(QSize(2100, 2970), 254);
    // The recorder is built on the bitmap and keeps the texts drawn through it, so a case can
    // search words instead of pixels.
    RecordingSurface recording(bitmap);
    recording.beginPage();
    SetPageModelSurface(&recording);
    draw();
    // The renderer was given the address of a local, so it must be taken back before this function
    // returns.
    SetPageModelSurface(nullptr);
    QStringList out;
    for (const auto& item : recording.texts()) out << item.text;
    return out;
}

// Closes the simple preview when it shows, counting it.
void ClosePreviewWhenShown(int& count) {
    // Works for one preview only, so it is armed again before each click that opens one. The
    // counter is held by reference and must outlive the timer; another kind of modal window is
    // neither counted nor closed.
    QTimer::singleShot(0, [&count] {
        if (auto* preview = qobject_cast<TFormAntpSt*>(QApplication::activeModalWidget())) {
            ++count;
            preview->reject();
        }
    });
}

}  // namespace

class TestCoverModelsWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }
    // Also runs after a case that stopped at a failed check, so hooks that refer to that case's
    // locals or windows are not left for the next one.
    void cleanup() {
        SetWorksDataWindow({});
        SetPrintSettingsWindow(nullptr);
        SetEstimateChooserWindow(nullptr);
        SetPageModelSurface(nullptr);
    }

    // Each side needs its own module: without module 3 the accounting page shows nothing at
    // all; the estimating page, allowed, shows only its own page.
    void moduleCheck() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        AccessControlOn = true;
        CurrentUser = "MARIO";
        // Only the third letter differs from the others, and module 3 is the one the message below
        // says is refused.
        UserTable[0] = UserSlot{"LLBLLL", "Rossi Mario", "MARIO", "PW", true};
        // The argument picks the side: false opens the accounting page, true the estimating page.
        QVERIFY(!AnyModalShown([] { ShowCoverModels(false); }));
        QCOMPARE(dialogs.messages(),
                 QStringList{"Utente non autorizzato all'utilizzo del modulo \"" + ModuleName(3) + "\""});
        dialogs.clear();
        bool estimatingOnly = false;
        // ShowCoverModels returns only when its window is closed, so the handler that inspects and
        // closes it is set up beforehand. The flag starts false, so a handler that never ran fails
        // the check.
        OnModal<TFormDefCop>([&](TFormDefCop* w) {
            estimatingOnly = w->PageControl1->isTabVisible(0) && !w->PageControl1->isTabVisible(1) &&
                             w->PageControl1->currentIndex() == 0 && w->windowTitle() == "Modelli Copertina";
            w->CloseButton->click();
        });
        ShowCoverModels(true);
        QVERIFY(estimatingOnly);
        QVERIFY(dialogs.messages().isEmpty());
    }

    // "Inizializza" on the estimating page then "Chiudi": slots 1-10 at their defaults, 11-19
    // as they were, and the last-use file holds them. "Chiudi" alone writes nothing.
    void initialiseThenClose() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // Slots are numbered from 1 but stored from 0, so index 0 holds "Vecchio-1". Distinct
        // names make a shifted or swapped slot visible.
        for (int k = 0; k < kCoverSlots; ++k) CoverModelNames[std::size_t(k)] = QStringLiteral("Vecchio-%1").arg(k + 1);
        OnModal<TFormDefCop>([](TFormDefCop* w) { w->CloseButton->click(); });
        ShowCoverModels(true);
        // The folder is new, so the file could only have come from this opening and closing.
        QVERIFY(!QFileInfo::exists(folder.path(QStringLiteral("UltimaSL.DAT"))));

        // The answer has to be queued before the window opens, because "Inizializza" asks its
        // question inside the handler below.
        dialogs.answers << AnswerYes;
        QStringList shownAfter;
        OnModal<TFormDefCop>([&](TFormDefCop* w) {
            // Index 3 is slot 4. Its text was typed but not confirmed, and the reset must replace
            // it with the default like the other rows.
            w->shownPage().edits.at(3)->setText(QStringLiteral("Scritto e non confermato"));
            w->shownPage().resetButton->click();
            for (QLineEdit* e : w->shownPage().edits) shownAfter << e->text();
            w->CloseButton->click();
        });
        ShowCoverModels(true);
        QCOMPARE(dialogs.messages(), QStringList{"Confermi l\u2019assegnazione delle copertine di default"});
        const QStringList defaults{"Preventivazione-03B", "Preventivazione-03B", "Preventivazione-03B",
                                   "Preventivazione-03B", "Preventivazione-01B", "Preventivazione-01B",
                                   "Preventivazione-01B", "Preventivazione-01B", "Preventivazione-01B",
                                   "Preventivazione-03B"};
        QCOMPARE(shownAfter, defaults);
        const auto stored = StoredCoverNames();
        // Slot 10 is the last to take a default, from defaults.at(9); slot 11 must still read
        // "Vecchio-11". Both memory and file are checked, since either could be right alone.
        for (int k = 1; k <= kCoverSlots; ++k) {
            const QString expected = k <= 10 ? defaults.at(k - 1) : QStringLiteral("Vecchio-%1").arg(k);
            QCOMPARE(CoverModelNames[std::size_t(k - 1)], expected);
            QCOMPARE(stored[std::size_t(k - 1)], expected);
        }
    }

    // "OK" on the accounting page stores every edit, the hidden page's names unchanged; a
    // typed name is active-row coloured; "Chiudi" after typing keeps the old name.
    void okStoresTheEdits() {
        TempProgramFolder folder;
        SetDefaultCoverModelNames(1);
        QString caption;
        bool red = false;
        OnModal<TFormDefCop>([&](TFormDefCop* w) {
            // The accounting page begins at slot 11, so its edit at index 2 is slot 13, stored at
            // index 12 of the names. Within the page the same row is number 3, as activeRow counts
            // from 1.
            TFormDefCop::CoverPage& p = w->shownPage();
            caption = w->PageControl1->tabText(1);
            // A real click is sent because it is what makes the row active; setting the text alone
            // would not show that the caption turns red and the edit changes colour.
            QTest::mouseClick(p.edits.at(2), Qt::LeftButton);
            red = p.activeRow == 3 && p.captions.at(2)->palette().color(QPalette::WindowText) == QColor(Qt::red) &&
                  p.edits.at(2)->palette().color(QPalette::Base) == QColor(0xFE, 0xD2, 0xCB) &&
                  p.captions.at(2)->text() == "Stato di avanzamento dei lavori finale";
            p.edits.at(2)->setText(QStringLiteral("C_Sal-01"));
            w->OkButton->click();
        });
        ShowCoverModels(false);
        QCOMPARE(caption, QStringLiteral("Copertine Elaborati della Contabilità"));
        QVERIFY(red);
        QCOMPARE(GetCoverModelName(13), QStringLiteral("C_Sal-01"));
        // Slot 1 belongs to the page that was not shown, so storing the visible edits must leave
        // it at its default.
        QCOMPARE(GetCoverModelName(1), QStringLiteral("Preventivazione-03B"));
        QCOMPARE(StoredCoverNames()[12], QStringLiteral("C_Sal-01"));

        // Opened a second time and left with "Chiudi", so the name stored by "OK" has to survive a
        // later edit that was not confirmed.
        OnModal<TFormDefCop>([](TFormDefCop* w) {
            w->shownPage().edits.at(2)->setText(QStringLiteral("Altro"));
            w->CloseButton->click();
        });
        ShowCoverModels(false);
        QCOMPARE(GetCoverModelName(13), QStringLiteral("C_Sal-01"));
    }

    // From the main window on the fixture bill: the model picked in the list is the slot's,
    // kept in the last-use file, and the bill's preview shows it on page 0; a works description
    // typed in "Dati ..." shows in the next "Anteprima" of the slot.
    void fromTheMainWindow() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        CopyShippedCoverModels(folder);
        const QString bill = WriteFixtureJob(folder.path(QStringLiteral("job")));
        SetDefaultCoverModelNames(1);
        Settings.AllowCovers = true;
        BillPrintCover = true;
        TForm1 main(folder.path(), {});
        InstallEstimateChooserWindow(&main);
        InstallPrintSettingsWindows(&main);
        // With no bill open, the path comes from the open dialog, which the script answers with
        // the fixture bill.
        BillFile.clear();
        dialogs.openFiles << bill;
        const QString description = QStringLiteral("Nuova pavimentazione del sagrato");
        // Takes the place of the works data window: it writes the description into the field with
        // code 18 and confirms the form as a user would. It runs when "Dati ..." is clicked.
        SetWorksDataWindow([&](WorksFormState& form) {
            form.Values[std::size_t(WorksFieldIndex(u"18"))] = description;
            return ConfirmWorksDataForm(form);
        });

        QStringList listItems;
        QString picked;
        QStringList before, after;
        OnModal<TFormDefCop>([&](TFormDefCop* w) {
            TFormDefCop::CoverPage& p = w->shownPage();
            QTest::mouseClick(p.edits.at(0), Qt::LeftButton);  // row 1
            QVERIFY(p.usePreviewBox->isChecked());
            // Set up inside the outer handler, because the list opens only from the browse button
            // below, while the covers window is still open.
            OnModal<TFormLeggiPdp>([&](TFormLeggiPdp* list) {
                for (int i = 0; i < list->ListBox1->count(); ++i) listItems << list->ListBox1->item(i)->text();
                // The row is looked up by the name as listed, with a small b. The edit and the
                // slot receive it with a capital B, as the later checks show.
                list->previewRow(int(listItems.indexOf(QStringLiteral("Preventivazione-01b"))));
                list->OkButton->click();
            });
            p.browseButton->click();
            picked = p.edits.at(0)->text();
            // "Anteprima" before and after "Dati ...": the texts drawn.
            int previews = 0;
            ClosePreviewWhenShown(previews);
            // The same button is pressed before and after the works data change, so the
            // description is the difference to look for in the two sets of texts.
            before = DrawnTexts([&] { p.previewButton->click(); });
            p.dataButton->click();
            ClosePreviewWhenShown(previews);
            after = DrawnTexts([&] { p.previewButton->click(); });
            // Both previews must really have opened; otherwise the recorded texts would not come
            // from what the user sees.
            QCOMPARE(previews, 2);
            w->OkButton->click();
        });
        // The command returns after the covers window has closed, so the values captured in the
        // handler are complete from here on.
        main.RunCommand(Action::BillCovers);
        QCOMPARE(listItems, QStringList({"Preventivazione-01b", "Preventivazione-03b"}));
        QCOMPARE(picked, QStringLiteral("Preventivazione-01B"));
        QCOMPARE(GetCoverModelName(1), QStringLiteral("Preventivazione-01B"));
        QCOMPARE(StoredCoverNames()[0], QStringLiteral("Preventivazione-01B"));
        QVERIFY2(!before.join('|').contains(description), qPrintable(before.join('|')));
        QVERIFY2(after.join('|').contains(description), qPrintable(after.join('|')));
        // Also shows that the first drawing produced texts at all; an empty list would pass the
        // check that the description is absent.
        QVERIFY(before.contains(QStringLiteral("ELABORATI DI PROGETTO")));  // the heading of the model picked

        // The bill's preview: page 0 is the chosen model.
        QImage cover;
        QString title;
        // The windows nest: the chooser opens the preview, and the chooser comes back when the
        // preview closes. Each handler is therefore set up before the click or trigger that leads
        // to its window, the last one only to close the chooser.
        WhenModal<TForm17>([&](TForm17* chooser) {
            WhenModal<TForm16>([&](TForm16* preview) {
                preview->ScrollBar1->setValue(0);
                // The page image and the title are copied out while the preview is open, since the
                // title is needed to draw the same cover again below.
                cover = preview->pageImage();
                title = ModelDocumentTitle;
                preview->ExitButton->trigger();
                WhenModal<TForm17>([](TForm17* again) { again->CloseButton->click(); });
            });
            chooser->Items->button(0)->click();  // "Computo metrico estimativo"
            chooser->PreviewButton->click();
        });
        main.RunCommand(Action::PrintBill);
        QVERIFY(!cover.isNull());
        // Line thickness is a global of the renderer, set here so that the comparison drawing does
        // not depend on what the preview left behind.
        ModelThickLines = false;
        QVERIFY(RenderPageModel(QStringLiteral("Preventivazione-01B"), title, true, false, false, false));
        QCOMPARE(cover, PreviewBitmap);
        // Drawing the other model replaces PreviewBitmap. It must differ from the captured cover,
        // which proves that the equality above depends on the model chosen and not on two blank
        // pages.
        QVERIFY(RenderPageModel(QStringLiteral("Preventivazione-03B"), title, true, false, false, false));
        QVERIFY(cover != PreviewBitmap);
    }

    // The bill's print settings: "Copertine" opens the estimating page with AllowCovers;
    // without it the button opens the job's text cover instead (tested with the merge keys).
    void printSettingsButton_data() {
        QTest::addColumn<bool>("allow");
        QTest::newRow("AllowCovers") << true;
        QTest::newRow("no AllowCovers") << false;
    }
    void printSettingsButton() {
        QFETCH(bool, allow);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Settings.AllowCovers = allow;
        BillFile = QStringLiteral("/lavori/Strada.c6d");
        PrintDocumentKind = 0;
        // The form is prepared by hand in the order the window needs: the dialog for kind 0, the
        // saved layout, the adaptation to the kind, then the values shown. The window is built
        // from it only afterwards.
        PrintSettingsForm form;
        form.Dialog = PrintSettingsDialogOf(0);
        LoadPrintLayout(LayoutTarget::D);
        AdaptDialogToKind(form);
        ShowLayoutInDialog(form);
        TFormDtStCmet w(form);
        QVERIFY(w.CoversButton->isEnabled());
        // Without AllowCovers the case ends once the button is known to be enabled; clicking it
        // would lead to the text cover instead of the window handled below.
        if (!allow) return;
        QCOMPARE(w.CoversButton->toolTip(),
                 QStringLiteral("Visualizza i modelli relativi alle Copertine degli elaborati"));
        bool estimating = false;
        OnModal<TFormDefCop>([&](TFormDefCop* cop) {
            // Checks both the side the window was opened for and the page it displays, because the
            // button must lead to the estimating models.
            estimating = cop->estimatingSide() && cop->PageControl1->isTabVisible(0);
            cop->CloseButton->click();
        });
        w.CoversButton->click();
        QVERIFY(estimating);
    }
};

QUIB_TEST_MAIN(TestCoverModelsWindow)
#include "tst_cover_models_window.moc"
