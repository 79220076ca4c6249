/*
 * Drives three modal windows of the estimating module (document parameters, row range and sort
 * key) through the functions that open them, and checks what comes back in the caller's variables.
 * A test hands a script to OnModal first and then makes the call, because the call blocks until
 * the window closes; the script reads and clicks the window's controls and ends by closing it. The
 * rounding boxes open a second window from the first, so their script is nested in the outer one.
 * The windows have to be installed before the calls, which init does; without them the functions
 * behave as if the user had cancelled.
 */
#include "core/rounding_editor.h"
#include "core/settings.h"
#include "core/ui/rounding_code_editor.h"
#include "estimating/document_dialogs.h"
#include "estimating/ui/document_dialogs_window.h"
#include "support/dialog_checks.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// Expected colour of the rounding frame's title when the roundings are global. It is compared for
// exact equality, both with drawn pixels and with the palette.
const QColor kMaroon(128, 0, 0);

// The caller's variables of EditDocumentParameters.
struct Parameters {
    // Not the index of a price button: 4 shows as the second button and the third button gives 2,
    // as the tests below check.
    int priceColumn = 1;
    // The three codes differ from each other, so a mix-up between the boxes or the arguments shows
    // as a wrong number. Box 0 shows the first code, box 1 the second and box 2 the third.
    int firstCode = 12;
    int secondCode = 10;
    int thirdCode = 11;
    // The two flags start with opposite values for the same reason: if one were read or written in
    // place of the other, the checks would fail.
    bool noDiscountOnLabour = false;
    bool noDiscountOnSafety = true;
    // Lets a test take a copy before the call and compare the whole set at once afterwards, so a
    // field added here is covered by the cancel tests without further code.
    bool operator==(const Parameters&) const = default;
};

// Maps the fields to the call's argument order, which is not their own: the third code goes in
// right after the first, and the second code comes last. The fields are passed straight through,
// so changes made by the call land in p. Returns true when the window was confirmed.
bool Edit(Parameters& p, bool rebarMode) {
    return EditDocumentParameters(p.priceColumn, p.firstCode, p.thirdCode, rebarMode, p.noDiscountOnLabour,
                                  p.noDiscountOnSafety, p.secondCode);
}

// Clicks a rounding box and, in the editor that opens, chooses whole units (code 1).
void ChooseUnitsIn(TForm44* form, int box, const QString& expectedTitle) {
    // The script for the editor has to be registered before the click below, since that click
    // opens the editor and comes back when it has closed. The title is captured by value because
    // the script runs later, from inside the click.
    OnModal<TForm43>([expectedTitle](TForm43* editor) {
        QCOMPARE(editor->windowTitle(), QStringLiteral("Arrotondamento: ") + expectedTitle);
        editor->UseDecimalsBox->setChecked(false);
        editor->PageControl->setCurrentIndex(0);
        editor->IntegerButtons[1]->click();
        // Checked before "OK", so that a wrong choice in the editor can be told from a code lost
        // on its way back to the form.
        QCOMPARE(editor->code(), 1);
        editor->OkButton->click();
    });
    QTest::mouseClick(form->RoundingEdits[std::size_t(box)], Qt::LeftButton);
    // The editor is closed by now. The form must hold the new code and also show its text, because
    // the two could drift apart.
    QCOMPARE(form->code(box), 1);
    QCOMPARE(form->RoundingEdits[std::size_t(box)]->text(), RoundingCodeText(1));
}

// Pixels of the colour in the top band of a widget as it is drawn (where a frame's title is).
int PixelsOfColourInTitle(QWidget* widget, const QColor& colour) {
    // Renders the widget with its children into an image, so the test sees the colour really
    // painted and not just the one asked for in the palette.
    const QImage image = widget->grab().toImage();
    // The band is one text line plus 4 pixels. The minimum keeps the loop inside the image when
    // the widget is lower than that, as pixelColor needs valid coordinates.
    const int band = std::min(image.height(), widget->fontMetrics().height() + 4);
    int count = 0;
    for (int y = 0; y < band; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour) ++count;
    // Pixels blended at the edges of the letters do not match exactly and are not counted, so the
    // number depends on the font and is useful just as zero or more than zero.
    return count;
}

// Keeps the order of the buttons, so comparing the list with the expected one also checks their
// positions, which the sort window returns as the key.
QStringList Texts(const QList<QRadioButton*>& buttons) {
    QStringList texts;
    for (QRadioButton* b : buttons) texts << b->text();
    return texts;
}

// The ways a window is dismissed without confirming. The values travel through the int column of a
// data table, hence the casts there.
enum CloseBy { ByCancelButton, ByClosing };

}  // namespace

// Qt Test calls the private slots one by one, with init and cleanup around each data row and not
// just around each function. A slot whose name ends in _data fills the table for the slot of the
// same name.
class TestDocumentDialogs : public QObject {
    Q_OBJECT

private slots:
    void init() {
        ResetProgramState();
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        InstallDocumentDialogs();
    }
    void cleanup() {
        // Undoes init in reverse: first the windows, then the scripted dialogs, and the program
        // folder last.
        UninstallDocumentDialogs();
        dialogs_.reset();
        folder_.reset();
    }

    void seamsWithoutWindowsCancel() {
        // Takes away what init installed. cleanup will uninstall once more after this test, so
        // uninstalling twice has to stay harmless.
        UninstallDocumentDialogs();
        Parameters p;
        const Parameters before = p;
        QVERIFY(!Edit(p, false));
        QCOMPARE(p, before);

        // Three different numbers, so that both a change and a swap between the arguments would be
        // noticed.
        int first = 4, target = 9, last = 6;
        QVERIFY(!AskRowRange(RowRangeCopy, QStringLiteral("x"), first, target, last));
        QCOMPARE(first, 4);
        QCOMPARE(target, 9);
        QCOMPARE(last, 6);

        int key = 5;
        bool ascending = false;
        AskSortKey(key, ascending, SortListBill);
        // The sort key differs from the other two calls: it returns no result, so "cancelled" is
        // told by writing -1 over the 5 passed in. The variables of the other two keep their
        // values.
        QCOMPARE(key, -1);
        QVERIFY(!ascending);
    }

    // --- Document parameters ------------------------------------------------------------

    void parametersConfirmedGoToTheirVariables() {
        Parameters p;
        p.priceColumn = 4;  // shown as "prezzo 2"
        OnModal<TForm44>([](TForm44* form) {
            QCOMPARE(form->RoundingLabels[0]->text(), QStringLiteral("Prezzi Un."));
            QCOMPARE(form->RoundingLabels[1]->text(), QStringLiteral("Quantità"));
            QCOMPARE(form->RoundingLabels[2]->text(), QStringLiteral("Importi"));
            QCOMPARE(form->RoundingEdits[0]->text(), RoundingCodeText(12));
            QCOMPARE(form->RoundingEdits[1]->text(), RoundingCodeText(10));
            QCOMPARE(form->RoundingEdits[2]->text(), RoundingCodeText(11));
            QCOMPARE(form->PriceGroup->title(), QStringLiteral(" Nell'elaborato utilizzare il "));
            QVERIFY(form->PriceButtons[1]->isChecked());
            QCOMPARE(form->SafetyBox->text(), QStringLiteral("Non applicare ribasso sulla Sicurezza"));
            QCOMPARE(form->LabourBox->text(), QStringLiteral("Non applicare ribasso sulla Manodopera"));
            QVERIFY(form->SafetyBox->isChecked());
            QVERIFY(!form->LabourBox->isChecked());
            // The quantities' box edits the second code, passed last.
            ChooseUnitsIn(form, 1, QStringLiteral("Quantità"));
            form->PriceButtons[2]->click();
            form->SafetyBox->click();
            form->LabourBox->click();
            form->OkButton->click();
        });
        // The script above runs inside this call. The checks that follow therefore see what was
        // stored after "OK".
        QVERIFY(Edit(p, false));
        QCOMPARE(p.firstCode, 12);
        // Just box 1 was edited, so its code goes from 10 to 1 while the first and third stay at
        // 12 and 11.
        QCOMPARE(p.secondCode, 1);
        QCOMPARE(p.thirdCode, 11);
        // Third button clicked, column 2 returned: with the second button standing for 4, the
        // columns do not follow the order of the buttons.
        QCOMPARE(p.priceColumn, 2);
        QVERIFY(!p.noDiscountOnSafety);
        QVERIFY(p.noDiscountOnLabour);
    }

    void cancellingLeavesEveryVariable_data() {
        QTest::addColumn<int>("closeBy");
        QTest::addColumn<bool>("rebarMode");
        QTest::newRow("Annulla") << int(ByCancelButton) << false;
        QTest::newRow("closed") << int(ByClosing) << false;
        QTest::newRow("rebar, Annulla") << int(ByCancelButton) << true;
    }
    void cancellingLeavesEveryVariable() {
        QFETCH(int, closeBy);
        QFETCH(bool, rebarMode);
        Parameters p;
        const Parameters before = p;
        OnModal<TForm44>([closeBy](TForm44* form) {
            // The expected title is read from the form's own label, so the same script works in
            // rebar mode, where the labels have other texts.
            ChooseUnitsIn(form, 0, form->RoundingLabels[0]->text());
            ChooseUnitsIn(form, 2, form->RoundingLabels[2]->text());
            // click() does not need a visible button. The same steps therefore run in rebar mode
            // too, where these three controls are hidden, and still nothing may reach the caller.
            form->PriceButtons[0]->click();
            form->SafetyBox->click();
            form->LabourBox->click();
            if (closeBy == ByCancelButton)
                form->CancelButton->click();
            else
                form->close();
        });
        QVERIFY(!Edit(p, rebarMode));
        QCOMPARE(p, before);
    }

    void rebarModeShowsOnlyTheRebarCodes() {
        Parameters p;
        // Differs from the default of 1, so that writing back a default from the hidden price
        // buttons would be caught below.
        p.priceColumn = 7;
        OnModal<TForm44>([](TForm44* form) {
            QCOMPARE(form->RoundingLabels[0]->text(), QStringLiteral("Lunghezze"));
            QCOMPARE(form->RoundingLabels[1]->text(), QStringLiteral("Pesi"));
            QCOMPARE(form->RoundingLabels[2]->text(), QStringLiteral("Numeri"));
            QVERIFY(form->RoundingGroup->isVisible());
            QVERIFY(!form->PriceGroup->isVisible());
            QVERIFY(!form->SafetyBox->isVisible());
            QVERIFY(!form->LabourBox->isVisible());
            ChooseUnitsIn(form, 1, QStringLiteral("Pesi"));
            form->OkButton->click();
        });
        QVERIFY(Edit(p, true));
        QCOMPARE(p.secondCode, 1);
        QCOMPARE(p.firstCode, 12);
        QCOMPARE(p.thirdCode, 11);
        // Not shown, so not changed.
        QCOMPARE(p.priceColumn, 7);
        QVERIFY(p.noDiscountOnSafety);
        QVERIFY(!p.noDiscountOnLabour);
    }

    void captionAndFrameFollowTheRoundingScope_data() {
        QTest::addColumn<bool>("localRounding");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<bool>("maroon");
        QTest::newRow("local") << true << "Parametri locali all'elaborato"
                               << " Arrotondamenti locali " << false;
        QTest::newRow("global") << false << "Parametri"
                                << " ATTENZIONE! Arrotondamenti globali " << true;
    }
    void captionAndFrameFollowTheRoundingScope() {
        QFETCH(bool, localRounding);
        QFETCH(QString, caption);
        QFETCH(QString, frame);
        QFETCH(bool, maroon);
        // Set before the window opens, because caption and frame are already compared when the
        // script starts.
        Settings.UseLocalRounding = localRounding;
        Parameters p;
        OnModal<TForm44>([=](TForm44* form) {
            QCOMPARE(form->windowTitle(), caption);
            QCOMPARE(form->RoundingGroup->title(), frame);
            // The title as drawn; the labels and boxes inside keep the ordinary colours.
            QCOMPARE(PixelsOfColourInTitle(form->RoundingGroup, kMaroon) > 0, maroon);
            QCOMPARE(form->RoundingGroup->palette().color(QPalette::WindowText) == kMaroon, maroon);
            // In Qt a child widget inherits the palette of its parent. Colouring the frame would
            // colour its labels and boxes too unless they get the ordinary colours back, which is
            // what this loop guards.
            for (int i = 0; i < 3; ++i) {
                QVERIFY(form->RoundingLabels[std::size_t(i)]->palette().color(QPalette::WindowText) !=
                        kMaroon);
                QVERIFY(form->RoundingEdits[std::size_t(i)]->palette().color(QPalette::Text) != kMaroon);
            }
            form->CancelButton->click();
        });
        QVERIFY(!Edit(p, false));
    }

    // --- Row range ------------------------------------------------------------------------

    void rowRangeTextsByMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("helpPage");
        QTest::addColumn<bool>("targetShown");
        QTest::newRow("delete") << 0 << "Cancella righe computo"
                                << " Cancellare le righe "
                                << "computo/cancella_gruppo.html" << false;
        QTest::newRow("copy") << 1 << "Copia righe computo"
                              << " Copiare le righe "
                              << "computo/copia_gruppo.html" << true;
        // Shares the caption, frame and help page of the plain copy; the one difference is that
        // the target group is hidden, as the rows go to the clipboard and not to a place in the
        // grid.
        QTest::newRow("clipboard") << 2 << "Copia righe computo"
                                   << " Copiare le righe "
                                   << "computo/copia_gruppo.html" << false;
    }
    void rowRangeTextsByMode() {
        QFETCH(int, mode);
        QFETCH(QString, caption);
        QFETCH(QString, frame);
        QFETCH(QString, helpPage);
        QFETCH(bool, targetShown);
        // Lives through the whole call, so the page asked for by the help button is collected here
        // and can be compared after the window has closed.
        RecordedHelpPages help;
        OnModal<TForm3>([=](TForm3* form) {
            QCOMPARE(form->windowTitle(), caption);
            QCOMPARE(form->RangeGroup->title(), frame);
            QCOMPARE(form->TargetGroup->isVisible(), targetShown);
            QCOMPARE(form->TargetGroup->title(), QStringLiteral(" nelle righe "));
            QCOMPARE(form->FromSpin->value(), 7);
            // Both ends of the range start at the first row passed in (7). The 3 passed as the
            // last row is not shown, and it comes back as 3 after the cancel.
            QCOMPARE(form->ToSpin->value(), 7);
            QCOMPARE(form->TargetSpin->value(), 41);
            QVERIFY(form->FinalButton->isChecked());
            form->HelpButton->click();
            // A change made just before cancelling, to prove that an edited value does not leak
            // into the caller's variable.
            form->FromSpin->setValue(2);
            form->CancelButton->click();
        });
        int first = 7, target = 41, last = 3;
        QVERIFY(!AskRowRange(mode, QStringLiteral("computo"), first, target, last));
        QCOMPARE(help.pages, QStringList{helpPage});
        QCOMPARE(first, 7);
        QCOMPARE(target, 41);
        QCOMPARE(last, 3);
    }

    void allRowsOfADeleteRange() {
        OnModal<TForm3>([](TForm3* form) {
            form->AllBox->click();
            QCOMPARE(form->FromSpin->value(), 1);
            // The last row comes from the target: 41 is the row after the last filled one, so the
            // range ends at 41 - 1 = 40.
            QCOMPARE(form->ToSpin->value(), 40);
            QVERIFY(!form->FromSpin->isEnabled());
            QVERIFY(!form->ToSpin->isEnabled());
            // Unticking must give the two boxes back to the user. The tick is then set again so
            // that "OK" confirms the full range.
            form->AllBox->click();
            QVERIFY(form->FromSpin->isEnabled());
            QVERIFY(form->ToSpin->isEnabled());
            form->AllBox->click();
            form->OkButton->click();
        });
        // The caller passes the current row and the row after the last filled one (40).
        int first = 12, target = 41, last = 0;
        QVERIFY(AskRowRange(RowRangeDelete, QString(), first, target, last));
        QCOMPARE(first, 1);
        QCOMPARE(last, 40);
        // Deleting has no destination, so the target comes back as it went in.
        QCOMPARE(target, 41);
    }

    void copyTargetOnlyFromAChosenPosition_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("target");
        QTest::newRow("finali") << 1 << "" << 41;
        // Clicking in the box selects the position button but does not change the number, so the
        // result is still the 41 that was shown.
        QTest::newRow("click in the box") << 1 << "click" << 41;
        QTest::newRow("typed position") << 1 << "type 12" << 12;
        // Going back to the final rows drops the typed 12, and the target is 41 again.
        QTest::newRow("typed, then finali") << 1 << "type 12, finali" << 41;
        QTest::newRow("to the clipboard") << 2 << "" << 41;
    }
    void copyTargetOnlyFromAChosenPosition() {
        QFETCH(int, mode);
        QFETCH(QString, action);
        QFETCH(int, target);
        OnModal<TForm3>([action](TForm3* form) {
            form->FromSpin->setValue(3);
            form->ToSpin->setValue(5);
            if (action == QLatin1String("click")) {
                // Clicks 5 pixels from the left edge at half height, which lands in the text and
                // keeps clear of the arrows at the other end. An arrow would change the number as
                // well.
                QTest::mouseClick(form->TargetSpin, Qt::LeftButton, {},
                                  QPoint(5, form->TargetSpin->height() / 2));
                QVERIFY(form->PositionButton->isChecked());
            } else if (action.startsWith(QLatin1String("type 12"))) {
                form->TargetSpin->setFocus();
                // Without the selection the typed digits would join the 41 already in the box
                // instead of replacing it.
                form->TargetSpin->selectAll();
                QTest::keyClicks(form->TargetSpin, QStringLiteral("12"));
                QVERIFY(form->PositionButton->isChecked());
                if (action.endsWith(QLatin1String("finali"))) form->FinalButton->click();
            }
            form->OkButton->click();
        });
        int first = 8, targetRow = 41, last = 8;
        QVERIFY(AskRowRange(mode, QStringLiteral("computo"), first, targetRow, last));
        QCOMPARE(first, 3);
        QCOMPARE(last, 5);
        QCOMPARE(targetRow, target);
    }

    // --- Sort key ---------------------------------------------------------------------------

    void sortKeysByListKind_data() {
        QTest::addColumn<int>("listKind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("helpPage");
        QTest::addColumn<QStringList>("keys");
        // The order matters as much as the texts: the key returned to the caller is the position
        // in this list, so inserting an entry shifts the meaning of those after it.
        const QStringList bill = {"Codice Numerico", "Codice Alfanumerico", "Corpo d'opera",
                                  "Categoria",       "Sub-Categoria",       "Voce a Corpo",
                                  "Voce Sicurezza",  "Numero d'ordine"};
        const QStringList rebar = {"Numero d'ordine", "Descrizione",   "Diametro Ferri",
                                   "Parti Simili",    "Lunghezza",     "N. Feri Uguali",
                                   "Prodotto",        "Peso Unitario", "Peso Totale"};
        const QStringList book = {"Codice Numerico", "Codice Alfanumerico", "data Misura",   "data Registro",
                                  "Corpo d'opera",   "Categoria",           "Sub-Categoria", "Voce a Corpo",
                                  "Voce Sicurezza",  "Numero d'ordine"};
        QTest::newRow("bill") << 1 << "Ordina Computo Metrico"
                              << "computo/ordina_computo.html" << bill;
        QTest::newRow("rebar") << 3 << "Ordina Libretto dei Ferri"
                               << "allegati/ordina_libretto.html" << rebar;
        QTest::newRow("book") << 2 << "Ordina Libretto delle Misure"
                              << "contabilita/ordina_libretto.html" << book;
        // A kind that is none of the three above gets the texts and keys of the measurement book.
        QTest::newRow("any other") << 0 << "Ordina Libretto delle Misure"
                                   << "contabilita/ordina_libretto.html" << book;
    }
    void sortKeysByListKind() {
        QFETCH(int, listKind);
        QFETCH(QString, caption);
        QFETCH(QString, helpPage);
        QFETCH(QStringList, keys);
        RecordedHelpPages help;
        OnModal<TForm14>([=](TForm14* form) {
            QCOMPARE(form->windowTitle(), caption);
            QCOMPARE(form->SortGroup->title(), QStringLiteral(" Ordinare per ... "));
            QCOMPARE(Texts(form->KeyButtons), keys);
            for (QRadioButton* b : form->KeyButtons) QVERIFY(!b->isChecked());
            QCOMPARE(form->AscendingBox->text(), QStringLiteral("ordinamento crescente"));
            QVERIFY(form->AscendingBox->isChecked());
            form->HelpButton->click();
            // The last button proves that the index reaches the end of each list: 7 for the bill's
            // 8 keys, 8 for the rebar's 9 and 9 for the book's 10.
            form->KeyButtons.last()->click();
            form->SortButton->click();
        });
        int key = -1;
        // Starts as false, so the true expected below can come just from the ticked box of the
        // window.
        bool ascending = false;
        AskSortKey(key, ascending, listKind);
        QCOMPARE(key, keys.size() - 1);
        QVERIFY(ascending);
        QCOMPARE(help.pages, QStringList{helpPage});
    }

    void sortKeyOnlyFromOrdinaWithAChoice_data() {
        QTest::addColumn<int>("choose");  // -1: none
        QTest::addColumn<bool>("uncheckAscending");
        QTest::addColumn<QString>("closeWith");
        QTest::addColumn<int>("key");
        QTest::newRow("chosen, descending") << 3 << true << "Ordina" << 3;
        // Confirming without choosing a key gives the same -1 as cancelling, so the caller needs
        // to look at just that one value.
        QTest::newRow("Ordina without a key") << -1 << false << "Ordina" << -1;
        QTest::newRow("chosen, Annulla") << 2 << true << "Annulla" << -1;
        QTest::newRow("chosen, closed") << 2 << false << "close" << -1;
    }
    void sortKeyOnlyFromOrdinaWithAChoice() {
        QFETCH(int, choose);
        QFETCH(bool, uncheckAscending);
        QFETCH(QString, closeWith);
        QFETCH(int, key);
        OnModal<TForm14>([=](TForm14* form) {
            if (choose >= 0) form->KeyButtons[choose]->click();
            if (uncheckAscending) form->AscendingBox->click();
            if (closeWith == QLatin1String("Ordina"))
                form->SortButton->click();
            else if (closeWith == QLatin1String("Annulla"))
                form->CancelButton->click();
            else
                form->close();
        });
        // Neither a valid position nor -1, so the expected -1 must have been written by the call.
        int index = 99;
        bool ascending = uncheckAscending;  // the window's flag comes back in every case
        AskSortKey(index, ascending, SortListBill);
        QCOMPARE(index, key);
        // The variable went in with the opposite of this value, so a flag left untouched would
        // fail here, also after Annulla or closing.
        QCOMPARE(ascending, !uncheckAscending);
    }

private:
    // Held by pointer so that init can build a new one for each run and cleanup can choose when it
    // goes.
    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
};

QUIB_TEST_MAIN(TestDocumentDialogs)
#include "tst_document_dialogs.moc"
