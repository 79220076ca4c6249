// The print-settings windows and the bill's print chooser on screen: what they show for a
// kind, the states that follow a tick, the buttons and the files they leave.
#include "accounting/book_print_fixture.h"
#include "accounting/works_data_file.h"
#include "core/config_sets.h"
#include "core/documents.h"
#include "core/line_file.h"
#include "core/dates.h"
#include "core/paths.h"
#include "core/ui/date_calculator_window.h"
#include "estimating/book_rows.h"
#include "estimating/row_file.h"
#include "prints/accounting_print.h"
#include "prints/print_chooser.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "prints/print_settings.h"
#include "printing/printer_page.h"
#include "prints/ui/estimate_print_chooser.h"
#include "prints/ui/print_settings_window.h"
#include "printing/ui/program_printer.h"
#include "support/dialog_checks.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace quib;
using namespace quib::test;

namespace {

QStringList StoredLines(const QString& path) {
    QStringList lines;
    if (!ReadLineFile(path, lines)) return {QStringLiteral("<none>")};
    return lines;
}

// Prepares the form a settings window is built on, without going through the program's own entry.
// The kind goes into the global PrintDocumentKind first because neither the form's constructor nor
// LoadPrintLayout is handed it. The layout and notes are then read from the defaults (target D),
// fitted to the kind and finally shown in the form's values. Callers set BillFile and similar
// state before calling.
PrintSettingsForm FormOfKind(int kind) {
    PrintDocumentKind = kind;
    PrintSettingsForm form;
    form.Dialog = PrintSettingsDialogOf(kind);
    LoadPrintLayout(LayoutTarget::D);
    form.Notes = LoadDialogNotes(LayoutTarget::D);
    AdaptDialogToKind(form);
    ShowLayoutInDialog(form);
    return form;
}

// Types the number as keystrokes, so the box's own input handling runs instead of a plain
// setValue. Selecting everything first makes the digits replace the old text; without it, typing
// 12 into a box holding 5 would mix the two numbers.
void SetSpin(QSpinBox* box, int value) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::number(value));
}

// A page of the dialog opened as the user opens it: a click on its tab.
void ClickTab(QTabWidget* pages, const QString& caption) {
    // Captions are compared trimmed because some carry a trailing space, as "Dati " does in the
    // bill's dialog.
    QTabBar* bar = pages->tabBar();
    for (int i = 0; i < bar->count(); ++i)
        if (bar->tabText(i).trimmed() == caption) {
            // tabRect is in the tab bar's coordinates, so the click goes to the bar and not to the
            // tab widget.
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
            return;
        }
    // QFAIL returns from this helper only. The failure is recorded, but the calling test goes on
    // with whichever page was already open.
    QFAIL(qPrintable(QStringLiteral("no page ") + caption));
}

// A radio button or tick box clicked where the user clicks it, on its caption (a click past
// the caption's end does nothing).
void ClickOnCaption(QAbstractButton* button) {
    // The style is asked where it draws the caption, so the click lands on the text whatever the
    // indicator's size. initFrom copies the widget's state and rectangle but not its text, which
    // is therefore set by hand.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
    const QRect contents = button->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, button);
    // Half the caption's width past the left edge of the contents: with contents starting at x =
    // 20 and a caption 60 pixels wide, the click falls at x = 50. The middle of the whole widget
    // could lie past the end of a short caption.
    const int middle = contents.left() + button->fontMetrics().horizontalAdvance(button->text()) / 2;
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(middle, contents.center().y()));
}

// A book of four rows of four articles, each its own group, all of SAL 1 (31/01/2024), whose
// every key gives its own order (R1 to R4 in the book's order):
//        article        code  alpha  work body/category/sub  measured  registered
//   R1   Scavo          300   C.01   3/2/1                   01/01     20/01
//   R2   Muratura       400   A.01   1/4/4                   03/01     25/01
//   R3   Intonaco       100   D.01   1/3/3                   02/01     15/01
//   R4   Tinteggiatura  200   B.01   4/1/2                   04/01     30/01
const FixtureArticle OrderArticles[] = {
    {300, "C.01", "Scavo di fondazione", 10, "m³"},
    {400, "A.01", "Muratura portante", 20, "m²"},
    {100, "D.01", "Intonaco civile", 30, "m²"},
    {200, "B.01", "Tinteggiatura", 40, "m²"},
};
// One word from each description in OrderArticles, in the same order, so index i stands for row
// R(i+1). Each word must occur in one description only, or PrintedRowOrder would take one row for
// another.
const char* const OrderWords[] = {"Scavo", "Muratura", "Intonaco", "Tinteggiatura"};

// Writes the order book and its two price lists under the folder, then selects the book and dates
// SAL 1. The checks inside return from this helper only, so a failed save is recorded while the
// calling test still runs on.
void WriteOrderBook(const QString& folder) {
    struct Row {
        int category;
        int measured, registered;
    };
    // The category code packs the three levels as body * 1000000 + category * 1000 + sub: R1's
    // 3/2/1 becomes 3002001 and R4's 4/1/2 becomes 4001002. The two other numbers are days of
    // January 2024. Any change here also changes the orders expected in bookPrintOrders_data.
    const Row keys[] = {{3002001, 1, 20}, {1004004, 3, 25}, {1003003, 2, 15}, {4001002, 4, 30}};
    RowList rows;
    for (int i = 0; i < 4; ++i) {
        const FixtureArticle& a = OrderArticles[i];
        RowNode row = DatedRow(a.code, a.alpha, {QStringLiteral("1")}, a.price, keys[i].measured, 1, 2024);
        row.RegisterDate = FixtureDate(keys[i].registered, 1, 2024);
        row.CategoryCode = keys[i].category;
        rows.push_back(row);
    }
    // Creates the job folder together with "Prezzari" below it, since the files that follow are
    // written into both.
    QDir().mkpath(folder + QStringLiteral("/Prezzari"));
    const QString reference = folder + QStringLiteral("/Prezzari/Regionale");
    const QString book = folder + QStringLiteral("/Ordini");
    WritePriceList(reference, 1, OrderArticles);
    WritePriceList(book, 0, OrderArticles);
    QVERIFY(SaveRowFile(book + QStringLiteral(".L6d"), rows, FixtureHeader(reference)));
    // The two lists are dropped from memory and their file names cleared before the book is
    // selected, so that selection does not start from the lists handled while writing.
    FreeArticleList(0);
    FreeArticleList(1);
    PriceListFile[0].clear();
    PriceListFile[1].clear();
    ResetArticleData(false);
    SelectMeasurementBook(book + QStringLiteral(".L6d"));
    ResetWorksData();
    // SAL 1 ends on 31/01/2024, after the latest measurement (04/01) and the latest registration
    // (30/01), so all four rows fall within it. The date is set after the reset, which would
    // otherwise come on top of it, and then saved.
    DateSal(1, 31, 1, 2024);
    QVERIFY(SaveWorksData());
}

// The rows of the order book in the order a composed document first prints their articles.
QString PrintedRowOrder(const AccountingPrintEngine& engine) {
    // Only the first line naming an article counts. Lines naming Intonaco, Scavo and Intonaco
    // again give "R3 R1", so a later repetition of an article does not disturb the result. An
    // article that is never printed leaves its row out, and the comparison with four rows fails.
    QStringList order;
    for (const RigaStCmet& line : engine.BillLines.lines())
        for (int i = 0; i < 4; ++i) {
            const QString row = QStringLiteral("R%1").arg(i + 1);
            if (line.Slav.contains(QLatin1String(OrderWords[i])) && !order.contains(row)) order << row;
        }
    return order.join(QLatin1Char(' '));
}

}  // namespace

// The tests either build a window directly on a form from FormOfKind, or install callbacks and
// start from the program's entries. They share program globals such as BillFile, PrintDocumentKind
// and PrintLayout, so each test has to set the ones it depends on.
class TestPrintSettingsWindow : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and again before every data row, so no row
    // sees the globals left by the one before it.
    void init() { ResetProgramState(); }
    // Many of the callbacks capture a test's local variables by reference, and those are gone once
    // the test returns. Qt Test runs this after a failed check too, so the callbacks are removed
    // in that case as well.
    void cleanup() {
        SetPrintSettingsWindow(nullptr);
        SetEstimatePrintRunner(nullptr);
        SetEstimateChooserWindow(nullptr);
        SetConfigurationDialog(nullptr);
        SetAccountingPrintRunner(nullptr);
    }

    // Compares the bill dialog of kind 0 with the default layout, then clicks the controls that
    // enable, disable or reveal others. Captions are compared exactly, trailing space included.
    void billDialogShowsTheLayout() {
        TempProgramFolder folder;
        BillFile = QStringLiteral("/lavori/Strada.c6d");
        PrintSettingsForm form = FormOfKind(0);
        TFormDtStCmet w(form);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Stampa Computo Metrico - ") + DisplayFileName(BillFile));
        QCOMPARE(w.PageControl1->tabText(w.PageControl1->currentIndex()), QStringLiteral("Dati "));
        QCOMPARE(w.ColumnList->count(), 9);
        QCOMPARE(w.OptionList->count(), 13);
        QCOMPARE(w.OptionList->item(0)->checkState(), Qt::Unchecked);  // "solo Somme" off for kind 0
        QCOMPARE(w.OptionList->item(2)->checkState(), Qt::Checked);
        QCOMPARE(w.SortGroup->buttons().size(), 4);
        QCOMPARE(w.WidthLabels[8]->text(), QStringLiteral("Importo"));
        QCOMPARE(w.WidthEdits[8]->value(), 12);
        QCOMPARE(w.LineSpacingBox->currentText(), QStringLiteral("1,10"));
        QCOMPARE(w.TitleBox->currentText(), QStringLiteral("Computo Metrico Estimativo"));
        QCOMPARE(w.EndSignatureBoxes[0]->currentText(), QStringLiteral("il Tecnico"));
        QVERIFY(w.CoversButton->isEnabled() && w.CalendarButton->isEnabled());  // AllowCovers by default
        QCOMPARE(w.CoversButton->toolTip(), QStringLiteral("Visualizza i modelli relativi alle Copertine degli elaborati"));
        QVERIFY(w.findChild<QCheckBox*>(QStringLiteral("CheckBox16"))->isChecked());  // "Stampa note lavoro"

        // The dependent states follow the ticks.
        QVERIFY(!w.MaxLinesEdit->isEnabled());
        w.LimitLinesBox->click();
        QVERIFY(w.MaxLinesEdit->isEnabled());
        QVERIFY(!w.ItemFromEdit->isEnabled());
        w.ItemRangeButton->click();
        QVERIFY(w.ItemFromEdit->isEnabled() && w.ItemToEdit->isEnabled());
        QVERIFY(w.FirstPageEdit->isEnabled());
        w.PageNumberGroup->button(0)->click();
        QVERIFY(!w.FirstPageEdit->isEnabled());
        // A widget on a closed page counts as not visible whatever its own state. The page is
        // opened first so that isVisible tells whether the box itself is hidden or shown.
        w.PageControl1->setCurrentIndex(5);
        QVERIFY(!w.LumpSumOnNewPageBox->isVisible());
        w.HighlightLumpSumBox->click();
        QVERIFY(w.LumpSumOnNewPageBox->isVisible());
    }

    // Margin and title changed, "&Anteprima": the print in hand is written, the defaults not.
    void previewWritesThePrintInHand() {
        TempProgramFolder folder;
        BillFile = QStringLiteral("/lavori/Strada.c6d");
        // The window writes its outcome into this form, which the test reads after the button is
        // pressed. The form is declared before the window so that it also outlives it.
        PrintSettingsForm form = FormOfKind(0);
        TFormDtStCmet w(form);
        w.show();
        w.PageControl1->setCurrentIndex(3);
        SetSpin(w.LeftEdit, 12);
        w.PageControl1->setCurrentIndex(4);
        w.TitleBox->setEditText(QStringLiteral("Lavori di via Roma"));
        w.PageControl1->setCurrentIndex(2);
        w.NotesMemo->setPlainText(QStringLiteral("Prima nota\nSeconda nota"));
        w.PreviewButton->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(form.PrintRequested && form.Preview);
        const QStringList layout = StoredLines(PrintLayoutFilePath(LayoutTarget::L));
        // The layout file holds one value per line: the left margin is at index 0 and the title at
        // index 75. Inserting a value before one of them moves the index and breaks this check.
        QCOMPARE(layout.at(0), QStringLiteral("12"));
        QCOMPARE(layout.at(75), QStringLiteral("Lavori di via Roma"));
        QCOMPARE(StoredLines(PrintNotesFilePath(LayoutTarget::L)), QStringList({"Prima nota", "Seconda nota"}));
        QVERIFY(!QFileInfo::exists(PrintLayoutFilePath(LayoutTarget::D)));
    }

    // The top margin is changed before cancelling, so there is an edit that could have been
    // written. Neither the print in hand (L) nor the defaults (D) may have a file afterwards.
    void cancelLeavesTheFiles() {
        TempProgramFolder folder;
        BillFile = QStringLiteral("/lavori/Strada.c6d");
        PrintSettingsForm form = FormOfKind(0);
        TFormDtStCmet w(form);
        w.show();
        SetSpin(w.TopEdit, 20);
        w.CancelButton->click();
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QVERIFY(!form.PrintRequested);
        QVERIFY(!QFileInfo::exists(PrintLayoutFilePath(LayoutTarget::L)));
        QVERIFY(!QFileInfo::exists(PrintLayoutFilePath(LayoutTarget::D)));
    }

    // "Calendario" opens the date calculator on "data"; the date computed and taken back
    // replaces it, a calculator closed otherwise leaves it.
    void calendarReplacesTheDate_data() {
        QTest::addColumn<bool>("riporta");
        QTest::addColumn<QString>("date");
        QTest::newRow("calcola e riporta") << true << "15/07/2024";
        QTest::newRow("chiudi") << false << "15/01/2024";
    }
    void calendarReplacesTheDate() {
        QFETCH(bool, riporta);
        QFETCH(QString, date);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // The Italian locale is set before the date order is detected, so that 15/01/2024 is read
        // with the day first.
        SetDateLocale(QLocale(QLocale::Italian, QLocale::Italy));
        DetectDateOrder();
        BillFile = QStringLiteral("/lavori/Strada.c6d");
        PrintSettingsForm form = FormOfKind(0);
        TFormDtStCmet w(form);
        w.show();
        w.DateEdit->setText(QStringLiteral("15/01/2024"));
        QString opensOn;
        // The handler is registered before the click on "Calendario", because that click does not
        // return until the calculator is closed. The handler has to close it by one of its two
        // buttons.
        WhenModal<TFormCalcDate>([&](TFormCalcDate* dates) {
            // The opening text is copied out for checking after the click, since a QCOMPARE in
            // here would return from the handler before it reached the button that closes the
            // calculator.
            opensOn = dates->Edit1->text();
            QVERIFY(dates->BitBtn2->isVisible());
            // Six months after 15/01/2024 is 15/07/2024. Both data rows compute it, so the
            // "chiudi" row shows that a date computed but not taken back leaves the field at
            // 15/01/2024.
            QTest::mouseClick(dates->Button1n, Qt::LeftButton);  // six months on, as it opens
            QTest::mouseClick(riporta ? dates->BitBtn2 : dates->BitBtn1n, Qt::LeftButton);
        });
        QTest::mouseClick(w.CalendarButton, Qt::LeftButton);
        QCOMPARE(opensOn, QStringLiteral("15/01/2024"));
        QCOMPARE(w.DateEdit->text(), date);
        QVERIFY(dialogs.shown.isEmpty());
        // Drops the date state that the Italian locale brought in above.
        ResetDateState();
    }

    // The font buttons open the font dialog (through the seam) on the font's own family, size
    // and style: "OK" unchanged keeps the font; a change keeps the family's own name.
    void fontsAndColoursThroughTheDialogs() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        BillFile = QStringLiteral("/lavori/Strada.c6d");
        PrintSettingsForm form = FormOfKind(0);
        TFormDtStCmet w(form);
        w.show();
        // Copies taken before any click, because the font buttons act on PrintLayout itself and
        // the later checks need the fonts as they were.
        const RecFontPrSt fonts[] = {PrintLayout.DefaultFont, PrintLayout.DescriptionFont, PrintLayout.TitleFont};
        for (int i = 0; i < 3; ++i) {
            // One scripted reply is queued for each click. Returning true without touching the
            // font stands for "OK" with nothing changed.
            dialogs.fontChoices << [](QFont&) { return true; };
            w.FontButtons[i]->click();
            const QFont& shown = dialogs.fontRequests.last();
            QCOMPARE(shown.family(), fonts[i].Cart);
            QCOMPARE(shown.pointSize(), fonts[i].Size);
            // Styl is 1 for bold, 2 for italic and 3 for both, so a font with Styl 3 must open the
            // dialog with both set.
            QCOMPARE(shown.bold(), fonts[i].Styl == 1 || fonts[i].Styl == 3);
            QCOMPARE(shown.italic(), fonts[i].Styl == 2 || fonts[i].Styl == 3);
        }
        QCOMPARE(PrintLayout.DefaultFont, fonts[0]);
        QCOMPARE(PrintLayout.DescriptionFont, fonts[1]);
        QCOMPARE(PrintLayout.TitleFont, fonts[2]);  // Times New Roman 14, bold italic

        dialogs.fontChoices << [](QFont& f) {
            f.setBold(true);
            f.setPointSize(12);
            return true;
        };
        w.FontButtons[0]->click();
        // Bold without italic gives style 1 and the new size is 12. The family and the colour must
        // be those from before, since the reply changed neither.
        QCOMPARE(PrintLayout.DefaultFont, (RecFontPrSt{QStringLiteral("Arial"), 1, 12, fonts[0].Colr}));
        w.FontButtons[1]->click();  // cancelled: nothing changes
        QCOMPARE(PrintLayout.DescriptionFont, fonts[1]);

        // Kept before the click because the reply overwrites form.RuleColour, while the next check
        // needs the colour the dialog was opened on.
        const int rule = form.RuleColour;
        dialogs.colourReplies << 0x112233;
        w.ColourPanels[1]->click();
        QCOMPARE(dialogs.colourRequests, QList<qint32>{ColourDialogStart(rule)});
        QCOMPARE(form.RuleColour, 0x112233);
    }

    // Here the window's own pickers are replaced instead of the dialogs behind them. The chosen
    // colour and font must reach the defaults file (D) by "save defaults", which leaves the window
    // open.
    void saveDefaultsAndColours() {
        TempProgramFolder folder;
        BillFile = QStringLiteral("/lavori/Strada.c6d");
        PrintSettingsForm form = FormOfKind(1);
        TFormDtStCmet w(form);
        int startColour = -1;
        w.colourPicker = [&startColour](int& colour) {
            // The colour arrives as the starting value and leaves as the choice through the same
            // reference, so it has to be noted before it is overwritten.
            startColour = colour;
            colour = 0x112233;
            return true;
        };
        w.fontPicker = [](FontDialogValues& v) {
            v.family = QStringLiteral("Courier New");
            v.bold = true;
            v.italic = false;
            return true;
        };
        w.show();
        w.ColourPanels[0]->click();
        QCOMPARE(startColour, 0x008080);  // the dialog starts on the label colour
        w.FontButtons[2]->click();
        w.SaveDefaultsButton->click();
        QVERIFY(w.isVisible());
        const QStringList d = StoredLines(PrintLayoutFilePath(LayoutTarget::D));
        QCOMPARE(PrintKindCodeOf(1), QStringLiteral("CmQt"));
        // Colours are stored as decimal text: 0x112233 is written as 1122867.
        QCOMPARE(d.at(48), QString::number(0x112233));
        QCOMPARE(d.at(103), QStringLiteral("Courier New"));
        // Bold without italic is style 1, stored on the line after the family.
        QCOMPARE(d.at(104), QStringLiteral("1"));
        // "Ripristina conf. iniziale" shows the defaults again and writes nothing.
        w.RestoreButton->click();
        // The defaults file now holds 0x112233, which would show as #332211. Going back to the
        // starting colour shows that the restored values are not read from the file just saved.
        QVERIFY(w.ColourPanels[0]->styleSheet().contains(QStringLiteral("#808000")));  // 0x008080 is BGR
        QCOMPARE(StoredLines(PrintLayoutFilePath(LayoutTarget::D)), d);
    }

    // Saves a named configuration, changes the same values in the window, then loads it back. The
    // margin goes from 9 to 2 and the notes are cleared in between; otherwise a load that did
    // nothing would pass as well.
    void namedConfigurationRoundTrip() {
        TempProgramFolder folder;
        BillFile = QStringLiteral("/lavori/Strada.c6d");
        const QString file = folder.path(QStringLiteral("Mia.~04"));
        // Stands in for the file dialog of both saving and loading, so both use the same path. A
        // request for any extension other than "~04" gets an empty name, and the file check below
        // would then fail.
        SetConfigurationDialog([&](const ConfigDialogRequest& r) {
            return r.extension == QLatin1String("~04") ? file : QString();
        });
        PrintSettingsForm form = FormOfKind(0);
        TFormDtStCmet w(form);
        w.show();
        SetSpin(w.RightEdit, 9);
        w.NotesMemo->setPlainText(QStringLiteral("nota salvata"));
        w.SaveNamedButton->click();
        QVERIFY(QFileInfo::exists(file));
        SetSpin(w.RightEdit, 2);
        w.ClearNotesButton->click();
        QVERIFY(w.NotesMemo->toPlainText().isEmpty());
        w.LoadNamedButton->click();
        QCOMPARE(w.RightEdit->value(), 9);
        QCOMPARE(w.NotesMemo->toPlainText(), QStringLiteral("nota salvata"));
    }

    // The recaps' dialog: the list dialog's widgets under its own names, one widget per
    // control of its configurations; the share's panel edits the negative colour.
    void recapDialog() {
        TempProgramFolder folder;
        BillFile = QStringLiteral("/lavori/Strada.c6d");
        PrintSettingsForm form = FormOfKind(10);
        QCOMPARE(form.Dialog, PrintSettingsDialog::Riep);
        TFormDtStRiep w(form);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Stampa Riepilogo x Categorie"));
        QCOMPARE(w.PageControl1->tabText(w.PageControl1->currentIndex()), QStringLiteral("Data/Firme"));
        QVERIFY(!w.PageControl1->isTabVisible(5));
        for (const QString& name : PrintSettingsControlNames(PrintSettingsDialog::Riep)) {
            // Configurations refer to controls by object name, so each name must lead to exactly
            // one widget. None found would be a control left out, and two would make the name
            // ambiguous.
            const QList<QWidget*> found = w.findChildren<QWidget*>(name);
            QVERIFY2(found.size() == 1, qPrintable(name));
        }
        QCOMPARE(w.SortGroup->buttons().size(), 4);
        QCOMPARE(w.SortGroup->button(1)->text(), QStringLiteral("Codice "));
        QCOMPARE(w.OptionList->count(), 4);
        QVERIFY(!w.LimitLinesBox->isVisible());
        w.PageControl1->setCurrentIndex(3);
        // Page 3 is open at this point, so a width that is not visible is hidden for this kind and
        // not merely on a closed page.
        QVERIFY(w.WidthEdits[7]->isVisible() && !w.WidthEdits[2]->isVisible());
        QCOMPARE(w.WidthLabels[7]->text(), QStringLiteral("Percentuale"));
        w.PageControl1->setCurrentIndex(1);
        QVERIFY(w.TotalInLireBox->isVisible() && w.PrintWorkNotesBox->isVisible());

        // Set before "Panel5" is clicked below, so that the click gets its colour from here.
        w.colourPicker = [](int& colour) {
            colour = 0x123456;
            return true;
        };
        SetSpin(w.WidthEdits[8], 33);
        SetSpin(w.ThicknessEdit, 25);
        w.findChild<QPushButton*>(QStringLiteral("Panel5"))->click();
        QList<bool> previews;
        SetEstimatePrintRunner([&](bool preview) { previews << preview; });
        w.PreviewButton->click();
        QCOMPARE(previews, QList<bool>{});  // the entry starts the engine, not the window
        // Reads the file written by "&Anteprima" back into PrintLayout, so the three values
        // checked next are the stored ones.
        QVERIFY(LoadPrintLayout(LayoutTarget::L));
        QCOMPARE(PrintLayout.NegativeColour, 0x123456);
        QCOMPARE(PrintLayout.ColumnPercents[8], 33);
        QCOMPARE(PrintLayout.RuleThickness, 25);
    }

    // The accounting dialog: one widget per control of its configurations, its own lists;
    // "Totale in Lire" hidden for the book only.
    void bookDialog_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("lire");
        QTest::newRow("book") << 30 << false;
        QTest::newRow("register") << 33 << true;
    }
    void bookDialog() {
        QFETCH(int, kind);
        QFETCH(bool, lire);
        TempProgramFolder folder;
        PrintSettingsForm form = FormOfKind(kind);
        QCOMPARE(form.Dialog, PrintSettingsDialog::Lmis);
        TFormDtStLmis w(form);
        w.show();
        QCOMPARE(w.PageControl1->tabText(w.PageControl1->currentIndex()), QStringLiteral("Dati"));
        for (const QString& name : PrintSettingsControlNames(PrintSettingsDialog::Lmis)) {
            // These two names are exempt from the check; every other name in the list must match
            // exactly one widget.
            if (name == QLatin1String("SpinEdit19") || name == QLatin1String("SpinEdit20")) continue;
            const QList<QWidget*> found = w.findChildren<QWidget*>(name);
            QVERIFY2(found.size() == 1, qPrintable(name));
        }
        QCOMPARE(w.EndSignatureBoxes[0]->count(), 7);
        QCOMPARE(w.EndSignatureBoxes[0]->itemText(6), QStringLiteral("l'Appaltatore"));
        QCOMPARE(w.TitleBox->itemText(0), QStringLiteral("Libretto delle Misure"));
        QCOMPARE(w.SortGroup->buttons().size(), 6);
        QVERIFY(w.SummaryOnNewPageBox->isHidden());
        // isHidden reports only whether the box itself was hidden, so the answer holds while its
        // page is closed. isVisible would be false there for both kinds.
        QCOMPARE(!w.TotalInLireBox->isHidden(), lire);
        SetSpin(w.RightEdit, 9);
        w.PreviewButton->click();
        QVERIFY(LoadPrintLayout(LayoutTarget::L));
        QCOMPARE(PrintLayout.RightMarginPercent, 9);
    }

    // Each button of " Ordinamento stampa " of the book, the SAL, the register and its summary,
    // clicked as the user clicks it, then "&Anteprima": the settings file holds the button's
    // place, and the rows print in the order of the key its label names (the order book's
    // table, worked by hand). "Categoria" takes the level chosen on "Preferenze".
    void bookPrintOrders_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<int>("level");  // "Categorie da utilizzare nelle stampe"; -1 as it is
        QTest::addColumn<QString>("rows");
        // The expected rows follow from the order book's table. By numeric code, 100, 200, 300,
        // 400 gives R3 R4 R1 R2. By category at level 1, only the middle number counts: 1, 2, 3, 4
        // gives R4 R1 R3 R2, so R4 comes first although its work body is the highest.
        struct Order {
            const char* name;
            int button;
            bool ascending;
            int level;
            const char* rows;
        };
        const Order orders[] = {
            {"Nessuno", 0, true, -1, "R1 R2 R3 R4"},
            {"Codice Numerico", 1, true, -1, "R3 R4 R1 R2"},
            {"Codice Alfanumerico", 2, true, -1, "R2 R4 R1 R3"},
            {"Categoria", 3, true, 1, "R4 R1 R3 R2"},
            {"data Misura", 4, true, -1, "R1 R3 R2 R4"},
            {"data Registro", 5, true, -1, "R3 R1 R2 R4"},
        };
        // Six orders for four kinds make 24 rows. The rows after them use kind 30 only and cover
        // the descending direction and the other category levels.
        for (const int kind : {30, 31, 33, 34})
            for (const Order& o : orders)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(kind).arg(QLatin1String(o.name))))
                    << kind << o.button << o.ascending << o.level << QString::fromLatin1(o.rows);
        // The exact reverse of the ascending order by category, R4 R1 R3 R2.
        QTest::newRow("30, Categoria, descending") << 30 << 3 << false << 1 << QStringLiteral("R2 R3 R1 R4");
        QTest::newRow("30, data Registro, descending") << 30 << 5 << false << -1 << QStringLiteral("R4 R2 R1 R3");
        // Equal work bodies keep the book's order; all three levels order by the whole code.
        QTest::newRow("30, Categoria, Corpi d'opera") << 30 << 3 << true << 0 << QStringLiteral("R2 R3 R1 R4");
        // By the last number alone: 1 for R1, 2 for R4, 3 for R3 and 4 for R2.
        QTest::newRow("30, Categoria, Sub-categorie") << 30 << 3 << true << 2 << QStringLiteral("R1 R4 R3 R2");
        // By the whole code: 1003003, 1004004, 3002001, 4001002. Here R3 comes before R2, while
        // ordering by work body alone leaves them in the book's order.
        QTest::newRow("30, Categoria, Tutte") << 30 << 3 << true << 3 << QStringLiteral("R3 R2 R1 R4");
    }
    // Both callbacks are installed first, then ShowAccountingPrintSettings starts the run. It
    // calls the window callback, where the settings are clicked and "&Anteprima" stores them, and
    // then the print runner, which composes the document from the stored layout. The results come
    // back through "stored" and "printed".
    void bookPrintOrders() {
        QFETCH(int, kind);
        QFETCH(int, button);
        QFETCH(bool, ascending);
        QFETCH(int, level);
        QFETCH(QString, rows);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WriteOrderBook(folder.path(QStringLiteral("job")));
        PrintDocumentKind = kind;
        CurrentSalNumber = 1;
        // These values remain if the runner is never called. Neither can match a data row, so a
        // print that did not start fails the final checks.
        QString printed = QStringLiteral("<not printed>");
        int stored = -1;
        SetAccountingPrintRunner([&](bool preview) {
            QVERIFY(preview);
            // The order is read from the file and not from what the window left in memory, and the
            // engine then composes with that same layout.
            QVERIFY(LoadPrintLayout(LayoutTarget::L));
            stored = PrintLayout.SortOrder;
            const std::unique_ptr<AccountingPrintEngine> engine = NewAccountingPrintEngine(kind);
            QVERIFY(ComposeAccountingDocument(*engine));
            // The order is read while the engine and the book's rows still exist; the rows are
            // freed only afterwards.
            printed = PrintedRowOrder(*engine);
            FreeBookRows();
        });
        SetPrintSettingsWindow([&](PrintSettingsForm& form) {
            TFormDtStLmis w(form);
            w.show();
            // The clicks below go to computed positions, so the window must be on screen and laid
            // out before the first one.
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            ClickTab(w.PageControl1, QStringLiteral("Articoli"));
            QAbstractButton* order = w.SortGroup->button(button);
            // A failed check returns from this callback only. "&Anteprima" is then not clicked,
            // and the comparisons after the entry fail too.
            QVERIFY(order && order->isVisible());
            ClickOnCaption(order);
            QVERIFY(order->isChecked());
            // A click toggles the box, so it is made only when the state differs from the wanted
            // one.
            if (w.AscendingBox->isChecked() != ascending) ClickOnCaption(w.AscendingBox);
            QCOMPARE(w.AscendingBox->isChecked(), ascending);
            // A level of -1 leaves "Preferenze" unopened and the category level as loaded.
            if (level >= 0) {
                ClickTab(w.PageControl1, QStringLiteral("Preferenze"));
                ClickOnCaption(w.CategoryGroup->button(level));
                QVERIFY(w.CategoryGroup->button(level)->isChecked());
            }
            QTest::mouseClick(w.PreviewButton, Qt::LeftButton);
        });
        ShowAccountingPrintSettings(PrintSettingsEdit);
        QCOMPARE(stored, button);
        QCOMPARE(printed, rows);
    }

    // In the list dialog the meaning of the width fields depends on "Totale in Lire": ticking it
    // turns the first from "Quantità" into "Codice" and shows more fields, and clearing it must
    // bring back the earlier labels and hide them again.
    void listDialogRelabelsWidths() {
        TempProgramFolder folder;
        BillFile = QStringLiteral("/lavori/Strada.c6d");
        PrintSettingsForm form = FormOfKind(7);
        TFormDtStLcat w(form);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Stampa Stima Categorie - ") + DisplayFileName(BillFile));
        // This dialog has no column list, so the member is null and must not be used here.
        QVERIFY(!w.ColumnList);
        QCOMPARE(w.OptionList->count(), 8);
        QCOMPARE(w.SortGroup->buttons().size(), 7);
        w.PageControl1->setCurrentIndex(3);
        QCOMPARE(w.WidthLabels[0]->text(), QStringLiteral("Quantità"));
        QVERIFY(w.WidthEdits[2]->isVisible() && !w.WidthEdits[3]->isVisible());
        w.TotalInLireBox->setChecked(true);
        QCOMPARE(w.WidthLabels[0]->text(), QStringLiteral("Codice"));
        QVERIFY(w.WidthEdits[5]->isVisible());
        w.TotalInLireBox->setChecked(false);
        QCOMPARE(w.WidthLabels[2]->text(), QStringLiteral("Importo"));
        QVERIFY(!w.WidthEdits[3]->isVisible());
        // The thickness is kept as typed.
        SetSpin(w.ThicknessEdit, 25);
        w.PrintButton->click();
        // The print button differs from "&Anteprima" only in leaving Preview false; both request a
        // print.
        QVERIFY(form.PrintRequested && !form.Preview);
        QCOMPARE(StoredLines(PrintLayoutFilePath(LayoutTarget::L)).at(47), QStringLiteral("25"));
    }

    // The chooser: its items, the remembered one, the modes its buttons hand over.
    void chooser() {
        TempProgramFolder folder;
        BillFile = QStringLiteral("/lavori/Strada.c6d");
        QList<QPair<int, bool>> printed;  // kind, preview
        // The kind is read from the global at the moment of the call, so the list shows which item
        // the chooser had set before starting each print.
        SetEstimatePrintRunner([&](bool preview) { printed << qMakePair(PrintDocumentKind, preview); });
        QList<int> dialogs;
        QList<PrintSettingsDialog> shapes;
        // Instead of opening a window, this acts as if the preview button had been pressed at
        // once. Each click on the settings button therefore adds one entry to "dialogs" and one
        // preview to "printed".
        SetPrintSettingsWindow([&](PrintSettingsForm& form) {
            dialogs << form.Kind;
            shapes << form.Dialog;
            PressPrintButton(form, true);
        });
        {
            TForm17 w;
            w.show();
            QCOMPARE(w.windowTitle(), QStringLiteral("Stampa - ") + DisplayFileName(BillFile));
            QCOMPARE(w.Items->buttons().size(), 12);
            QCOMPARE(w.Items->button(9)->text(), QStringLiteral("Riepilogo corpi d'opera"));
            QCOMPARE(w.Items->checkedId(), 0);
            QVERIFY(w.Items->button(8)->isEnabled());
            for (int i = 9; i < 12; ++i) QVERIFY(w.Items->button(i)->isEnabled());
            w.Items->button(5)->click();
            w.PreviewButton->click();
            w.Items->button(2)->click();
            w.PrintButton->click();
            w.SettingsButton->click();
            w.Items->button(10)->click();
            w.PreviewButton->click();
            w.Items->button(11)->click();
            w.SettingsButton->click();
            QVERIFY(w.isVisible());  // stays open until "Chiudi"
            w.CloseButton->click();
            QVERIFY(!w.isVisible());
        }
        // Preview on item 5, print on item 2, settings on item 2, preview on item 10, settings on
        // item 11. Only the direct print has false, and only the two settings clicks passed
        // through a dialog.
        QCOMPARE(printed, (QList<QPair<int, bool>>{{5, true}, {2, false}, {2, true}, {10, true}, {11, true}}));
        QCOMPARE(dialogs, (QList<int>{2, 11}));
        QCOMPARE(shapes, (QList<PrintSettingsDialog>{PrintSettingsDialog::Cmet, PrintSettingsDialog::Riep}));
        QCOMPARE(LastEstimatePrintItem, 11);
        // A second chooser, built after the first was destroyed at the end of its block, must open
        // on the last item used and not on item 0.
        TForm17 again;
        QCOMPARE(again.Items->checkedId(), 11);
    }

    // The installed windows run modally from the entries.
    void modalEntries() {
        TempProgramFolder folder;
        BillFile = QStringLiteral("/lavori/Strada.c6d");
        InstallEstimateChooserWindow(nullptr);
        InstallPrintSettingsWindows(nullptr);
        bool previewed = false;
        SetEstimatePrintRunner([&](bool preview) { previewed = preview; });
        // ShowEstimatePrintChooser does not return while the chooser is open, so the steps are
        // queued beforehand and run inside the modal loops.
        QTimer::singleShot(0, [] {
            auto* chooser = qobject_cast<TForm17*>(QApplication::activeModalWidget());
            QVERIFY(chooser);
            // Queued before the settings button is clicked, since that click blocks in turn until
            // the settings dialog is closed.
            QTimer::singleShot(0, [chooser] {
                auto* dialog = qobject_cast<TFormDtStCmet*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                dialog->PreviewButton->click();
                // The chooser stays open after the preview, so it has to be closed separately.
                // Queuing the click lets the settings dialog finish first; without it,
                // ShowEstimatePrintChooser would not return.
                QTimer::singleShot(0, [chooser] { chooser->CloseButton->click(); });
            });
            chooser->SettingsButton->click();
        });
        ShowEstimatePrintChooser();
        QVERIFY(previewed);
        QVERIFY(QFileInfo::exists(PrintLayoutFilePath(LayoutTarget::L)));
    }

    // With the print windows installed, the pages are laid out on the sheet of the program's
    // printer, so the orientation chosen with "Scelta stampante" reaches the preview.
    void thePagesFollowTheProgramPrinter() {
        // Clears the page source first, so that the page read below comes from the source the
        // install puts in place.
        SetPrinterPageSource({});
        InstallPrintSettingsWindows(nullptr);
        ProgramPrinter().setPageOrientation(QPageLayout::Landscape);
        const PrinterPage page = CurrentPrinterPage();
        // The printer is shared by the whole program, so portrait is set again before the checks.
        // A failed check would otherwise leave landscape for whatever runs next; the page was
        // already copied above.
        ProgramPrinter().setPageOrientation(QPageLayout::Portrait);
        SetPrinterPageSource({});
        QCOMPARE(page.orientation, QPageLayout::Landscape);
        QVERIFY(page.dots.width() > page.dots.height());
    }
};

// Qt Test finds the private slots through the class's meta-object. As the class is declared in a
// .cpp file, the generated .moc must be included after it, or the meta-object code would not be
// linked.
QUIB_TEST_MAIN(TestPrintSettingsWindow)
#include "tst_print_settings_window.moc"
