// "Anteprima" of the work order and of the fortnight list open the preview on the pages the
// printout counts; the settings changed on "Parametri" are the program's once the window
// closes and go into the last-use file; an unreadable line spacing is refused.
#include "accounting/economy_list.h"
#include "accounting/time_materials_print.h"
#include "accounting/ui/economy_fortnight_window.h"
#include "accounting/ui/economy_list_window.h"
#include "accounting/ui/time_materials_print_ui.h"
#include "accounting/ui/work_order_window.h"
#include "accounting/work_order.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/settings.h"
#include "documents/ui/cover_models_window.h"
#include "printing/print_kinds.h"
#include "accounting/economy_list_build.h"
#include "printing/ui/page_preview_window.h"
#include "printing/ui/program_printer.h"
#include "support/pdf_tools.h"
#include "support/dialog_checks.h"
#include "support/scripted_dialogs.h"
#include "support/shipped_models.h"
#include "support/test_main.h"
#include "support/test_state.h"
#include "work_order_driving.h"
#include "work_order_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// Opens the order of a day of August 2024, runs the checks and closes it with "Chiudi".
void OnPrintedOrder(int day, std::function<void(TFormBuonoLav*)> checks) {
    OnModal<TFormBuonoLav>([checks](TFormBuonoLav* w) {
        struct Closer {
            TFormBuonoLav* w;
            ~Closer() { w->CloseButton->click(); }
        } closer{w};
        checks(w);
    });
    ShowWorkOrder(day, 8, 2024, {});
}

// Presses a preview button; the preview's page label (empty for one page) is returned once the
// preview is closed.
QString PreviewLabel(QPushButton* button) {
    auto label = std::make_shared<QString>(QStringLiteral("no preview"));
    WhenModal<TFormAntpSt>([label](TFormAntpSt* p) {
        *label = p->Label1->isVisible() ? p->Label1->text() : QString();
        p->reject();
    });
    button->click();
    return *label;
}

}  // namespace

class TestTimeMaterialsPrintWindows : public QObject {
    Q_OBJECT

private slots:
    void init() {
        ResetProgramState();
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        WriteWorkOrderJob(folder_->path(QStringLiteral("job")));
    }
    void cleanup() {
        dialogs_.reset();
        folder_.reset();
    }

    // A one-page order and an order whose works run over pages: the preview shows the count.
    void orderPreview() {
        OnPrintedOrder(5, [](TFormBuonoLav* w) {
            QVERIFY(w->PreviewButton->isEnabled());
            QVERIFY(w->PrintButton->isEnabled());
            QCOMPARE(PreviewLabel(w->PreviewButton), QString());
            QStringList lines;
            for (int i = 1; i <= 150; ++i) lines << QStringLiteral("Lavoro %1").arg(i);
            w->WorksDoneMemo->setPlainText(lines.join(QLatin1Char('\n')));
            MmPageDrawing d;
            const auto printout = w->WorkOrderPrintoutInHand();
            const int pages = CountMmPreviewPages(d, *printout);
            QVERIFY(pages > 1);
            QCOMPARE(PreviewLabel(w->PreviewButton), QStringLiteral("1/%1").arg(pages));
        });
        QVERIFY(dialogs_->messages().isEmpty());
    }

    // Settings typed on "Parametri" are kept when the window closes, and saved.
    void orderSettingsKept() {
        OnPrintedOrder(5, [](TFormBuonoLav* w) {
            QCOMPARE(w->PrintBoxes->title(), QStringLiteral(" Stampa Buono Lavoro "));
            QCOMPARE(w->PrintBoxes->SpacingBox->currentText(), QStringLiteral(" 1,10"));
            w->PrintBoxes->CopiesBox->setValue(3);
            w->PrintBoxes->LeftBox->setValue(14);
            w->PrintBoxes->SpacingBox->setEditText(QStringLiteral(" 1,50"));
            w->PrintBoxes->LandscapeButton->setChecked(true);
        });
        QCOMPARE(WorkOrderPrint.Copies, 3);
        QCOMPARE(WorkOrderPrint.LeftMargin, 14);
        QCOMPARE(WorkOrderPrint.LineSpacing, 1.5);
        QCOMPARE(WorkOrderPrint.Orientation, 1);
        QVERIFY(SaveLastSession());
        WorkOrderPrint = SheetPrintOptions();
        LoadLastSession();
        QCOMPARE(WorkOrderPrint.Copies, 3);
        QCOMPARE(WorkOrderPrint.LeftMargin, 14);
        QCOMPARE(WorkOrderPrint.LineSpacing, 1.5);
        QCOMPARE(WorkOrderPrint.Orientation, 1);
    }

    // The colour panels ask through the colour dialog: a colour confirmed is kept, a cancelled
    // dialog keeps the colour, a value that is no colour is refused.
    void colourPanels() {
        dialogs_->colourReplies << 255 << -5;
        OnPrintedOrder(5, [this](TFormBuonoLav* w) {
            w->PrintBoxes->LineColourButton->click();
            w->PrintBoxes->TextColourButton->click();
            w->PrintBoxes->TextColourButton->click();  // cancelled: nothing queued
            QCOMPARE(dialogs_->colourRequests, (QList<qint32>{32768, 0, 0}));
        });
        QCOMPARE(WorkOrderPrint.LineColour, 255);
        QCOMPARE(WorkOrderPrint.TextColour, 0);
        QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Colore selezionato errato")});
    }

    // A line spacing that does not read: said, no preview, the spacing in force kept.
    void badLineSpacing() {
        OnPrintedOrder(5, [](TFormBuonoLav* w) {
            w->PrintBoxes->SpacingBox->setEditText(QStringLiteral("uno"));
            w->PreviewButton->click();  // said, and no preview comes: click() returns at once
            w->PrintBoxes->SpacingBox->setEditText(QStringLiteral(" 1,20"));
        });
        QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Errore: interlinea errata")});
        QCOMPARE(WorkOrderPrint.LineSpacing, 1.2);
    }

    // Settings read at opening are corrected: small fonts and spacing take their fallbacks.
    void openingCorrections() {
        WorkOrderPrint.ScreenFontSize = 2;
        WorkOrderPrint.PrinterFontSize = 3;
        WorkOrderPrint.LineSpacing = 0.2;
        OnPrintedOrder(5, [](TFormBuonoLav* w) {
            QCOMPARE(w->PrintBoxes->ScreenSizeBox->value(), 9);
            QCOMPARE(w->PrintBoxes->PrinterSizeBox->value(), 10);
            QCOMPARE(w->PrintBoxes->SpacingBox->currentText(), QStringLiteral(" 1,10"));
        });
        TFormListQu list;
        TimeListPrint.ScreenFontSize = 1;
        list.PrintBoxes->showSettings(TimeListPrint);
        QCOMPARE(list.PrintBoxes->ScreenSizeBox->value(), 10);
        QCOMPARE(list.PrintBoxes->title(), QStringLiteral("Parametri stampa :"));
    }

    // "Anteprima" of the list window opens the preview; its settings are kept on closing.
    void listPreviewAndSettings() {
        EconomyListMonth = 8;
        EconomyListYear = 2024;
        EconomyListFirstHalf = true;
        TFormListQu list;
        list.prepare();
        // The list alone: its cover has a test of its own.
        QVERIFY(list.CoverBox->isChecked());
        list.CoverBox->click();
        QCOMPARE(dialogs_->messages(), QStringList());
        QVERIFY(list.button(QStringLiteral("Anteprima"))->isEnabled());
        QVERIFY(list.button(QStringLiteral("Stampa"))->isEnabled());
        QCOMPARE(PreviewLabel(list.button(QStringLiteral("Anteprima"))), QString());
        QVERIFY2(dialogs_->messages().isEmpty(), qPrintable(dialogs_->messages().join('\n')));
        list.PrintBoxes->BottomBox->setValue(25);
        list.PrintBoxes->PortraitButton->setChecked(true);
        EconomyListModified = false;
        list.reject();
        QCOMPARE(TimeListPrint.BottomMargin, 25);
        QCOMPARE(TimeListPrint.Orientation, 0);
    }

    // "Copertine" of the list opens the cover models on their accounting page.
    void listCoversOpenTheAccountingPage() {
        EconomyListMonth = 8;
        EconomyListYear = 2024;
        EconomyListFirstHalf = true;
        Settings.AllowCovers = true;
        TFormListQu list;
        list.prepare();
        QVERIFY(list.button(QStringLiteral("Copertine"))->isEnabled());
        bool accounting = false;
        OnModal<TFormDefCop>([&](TFormDefCop* cop) {
            accounting = !cop->estimatingSide();
            cop->CloseButton->click();
        });
        list.button(QStringLiteral("Copertine"))->click();
        QVERIFY(accounting);
        EconomyListModified = false;
        list.reject();
    }

    // "Stampa": the printer preset to the settings' orientation; turned in the dialog, the page
    // is laid out as the printer lies; the printer's state comes back afterwards.
    void printFollowsThePrinter_data() {
        QTest::addColumn<bool>("turned");
        QTest::addColumn<QString>("size");
        QTest::newRow("landscape as set") << false << "842 x 595";
        QTest::newRow("turned to portrait") << true << "595 x 842";
    }
    void printFollowsThePrinter() {
        QFETCH(bool, turned);
        QFETCH(QString, size);
        if (!HavePoppler()) QSKIP("poppler-utils missing");
        const QString pdf = folder_->path(QStringLiteral("lista.pdf"));
        SetUpStandInPrinter(ProgramPrinter(), pdf);
        dialogs_->printReplies << PrintDialogReply{true, true, 0, 0};
        if (turned) dialogs_->onPrinter = [](QPrinter& p) { p.setPageOrientation(QPageLayout::Portrait); };
        EconomyListMonth = 8;
        EconomyListYear = 2024;
        EconomyListFirstHalf = true;
        TextGrid grid, totals;
        BuildEconomyList(EconomyList(), grid, totals, nullptr);
        SheetPrintOptions settings;
        settings.Orientation = 1;
        EconomyListPrintout printout(grid, totals, {QStringLiteral("Getto del solaio")}, QStringLiteral("01/08/2024"),
                                     QStringLiteral("15/08/2024"), settings);
        QVERIFY(PrintTimeMaterials(printout, settings, QStringLiteral("Lista di prova")));
        QCOMPARE(dialogs_->printRequests.size(), 1);
        QVERIFY(RunTool(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Page size:\\s+") + size)));
        QVERIFY(PdfText(pdf).contains(QStringLiteral("Getto del solaio")));
        QCOMPARE(ProgramPrinter().pageLayout().orientation(), QPageLayout::Portrait);
        QVERIFY(dialogs_->messages().isEmpty());
    }

    // The list's cover with "Copertina" ticked: the preview's first page and, on the printer,
    // the cover in front of the list with the list's total and half month, portrait before the
    // landscape list; unticked, no cover. The cover shows the list as the window does, a day
    // changed and not saved. The box's state is kept for the next start.
    void listCover_data() {
        QTest::addColumn<bool>("ticked");
        QTest::newRow("ticked") << true;
        QTest::newRow("unticked") << false;
    }
    void listCover() {
        QFETCH(bool, ticked);
        if (!HavePoppler()) QSKIP("poppler-utils missing");
        QVERIFY(CopyShippedModels(folder_->path()));
        SetDefaultCoverModelNames(2);
        Settings.AllowCovers = true;
        AccountingPrintCover = !ticked;
        EconomyListMonth = 8;
        EconomyListYear = 2024;
        EconomyListFirstHalf = true;
        TFormListQu list;
        list.prepare();
        QVERIFY(list.CoverBox && !list.CoverBox->isHidden());
        list.CoverBox->click();
        QCOMPARE(AccountingPrintCover, ticked);
        list.PrintBoxes->LandscapeButton->setChecked(true);
        // A day changed and not saved: 3 m³ of A.01 at 12,50 on Monday 5 add 37,50 to the list.
        const QString before = list.SumEdits[4]->text().trimmed();
        OnListDay(&list, 5, [](TFormBuonoLav* w) {
            w->Tabs->setCurrentIndex(1);
            TypeInOrderCell(w->MaterialsGrid, 1, MaterialAlphaCodeColumn, QStringLiteral("A.01"));
            TypeInOrderCell(w->MaterialsGrid, 1, MaterialQuantityColumn, QStringLiteral("3"));
        }, true);
        QVERIFY(EconomyListModified);
        const QString total = list.SumEdits[4]->text().trimmed();
        const auto cents = [](QString figure) {
            return qRound64(figure.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble() * 100);
        };
        QCOMPARE(cents(total), cents(before) + 3750);
        MmPageDrawing d;
        const int pages = CountMmPreviewPages(d, *list.EconomyListPrintoutInHand());
        const int shown = pages + (ticked ? 1 : 0);
        QCOMPARE(PreviewLabel(list.button(QStringLiteral("Anteprima"))),
                 shown > 1 ? QStringLiteral("1/%1").arg(shown) : QString());

        const QString pdf = folder_->path(QStringLiteral("lista.pdf"));
        SetUpStandInPrinter(ProgramPrinter(), pdf);
        dialogs_->printReplies << PrintDialogReply{true, true, 0, 0};
        list.PrintBoxes->CopiesBox->setValue(2);
        list.button(QStringLiteral("Stampa"))->click();
        QCOMPARE(dialogs_->printRequests.size(), 1);
        QVERIFY2(dialogs_->messages().isEmpty(), qPrintable(dialogs_->messages().join('\n')));
        const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(shown))), qPrintable(info));
        // The job carries the list's number line.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Lavoro in Economia - Lista N\\."))),
                 qPrintable(info));
        const QString first = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                                    QStringLiteral("-l"), QStringLiteral("1"), pdf,
                                                                    QStringLiteral("-")});
        QCOMPARE(first.contains(QStringLiteral("LAVORI IN ECONOMIA")), ticked);
        if (ticked) {
            QVERIFY2(first.contains(QStringLiteral("01/08/2024")), qPrintable(first));
            QVERIFY2(first.contains(QStringLiteral("15/08/2024")), qPrintable(first));
            QVERIFY2(first.contains(total), qPrintable(total + QStringLiteral(" / ") + first));
            QVERIFY2(first.contains(QStringLiteral("Lavoro in Economia - Lista N.")), qPrintable(first));
            const QString sizes = RunTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                                      QStringLiteral("-l"), QStringLiteral("2"), pdf});
            QVERIFY2(sizes.contains(QRegularExpression(QStringLiteral("Page +1 size:\\s+595"))), qPrintable(sizes));
            QVERIFY2(sizes.contains(QRegularExpression(QStringLiteral("Page +2 size:\\s+842"))), qPrintable(sizes));
        }
        QCOMPARE(PrintDocumentKind, 46);
        EconomyListModified = false;
        list.reject();
        // The box's state is the program's next time.
        QVERIFY(SaveLastSession());
        AccountingPrintCover = !ticked;
        LoadLastSession();
        TFormListQu again;
        QCOMPARE(again.CoverBox->isChecked(), ticked);
    }

    // "Stampa" cancelled in the dialog prints nothing.
    void printCancelled() {
        const QString pdf = folder_->path(QStringLiteral("niente.pdf"));
        SetUpStandInPrinter(ProgramPrinter(), pdf);
        dialogs_->printReplies << PrintDialogReply{false, true, 0, 0};
        WorkOrderDate = DateParts{5, 8, 2024};
        WorkOrderPrintout printout(WorkOrder(), QStringLiteral("Lunedi   05/08/2024"), SheetPrintOptions());
        QVERIFY(!PrintTimeMaterials(printout, SheetPrintOptions(), QStringLiteral("Buono di prova")));
        QVERIFY(!QFileInfo::exists(pdf));
    }

private:
    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
};

QUIB_TEST_MAIN(TestTimeMaterialsPrintWindows)
#include "tst_time_materials_print_windows.moc"
