/*
 * Checks the ".d7t" parameter file of a price list and the window that edits it. Rounding codes,
 * currencies and description lengths live in globals, while the notes travel as a string list.
 * Writing takes the globals to disk, ReadPriceListParameters fills them again from the path in
 * PriceListFile, and ApplyPriceListParameterLines does so from lines already in memory. Tests of
 * the modal window register an OnModal function first, because the call that opens the window
 * returns only once it is closed. Messages are recorded by ScriptedDialogs, so a test can count
 * them.
 */
#include "core/documents.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/rounding_editor.h"
#include "core/ui/field_help_pane.h"
#include "core/ui/rounding_code_editor.h"
#include "core/window_placement.h"
#include "pricelists/price_list_params.h"
#include "pricelists/ui/price_list_params_dialog.h"
#include "support/dialog_checks.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace quib;
using namespace quib::test;

namespace {

// A ".d7t" with the given four lengths (group head, group tail, short head, short tail).
QStringList ParameterLines(const QString& gh, const QString& gt, const QString& sh, const QString& st,
                           int reserved = 50) {
    // The order of the lines is fixed: three rounding codes, three currencies, four lengths, then
    // the reserved lines. The notes stand between the first marker and the second.
    QStringList lines = {"12", "12", "12", "euro ", "euro ", "lire ", gh, gt, sh, st};
    for (int i = 0; i < reserved; ++i) lines << QStringLiteral("0");
    lines << QStringLiteral("##FineDatiArch##") << QStringLiteral("nota")
          << QStringLiteral("##FineDatiArch##");
    return lines;
}

// Accents, an empty line and leading blanks are in here because a note has to come back exactly as
// it was written.
const QStringList kGoldenNotes = {QStringLiteral("Prima riga"), QStringLiteral("Città più però"), QString(),
                                  QStringLiteral("  rientrata")};

}  // namespace

// The tests work on the same globals, so each of them relies on init to undo what the one before
// has set.
class TestPriceListParams : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }

    void goldenFileIsWrittenByteForByte() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[1] = folder.path(QStringLiteral("Lista"));
        PriceColumnRounding = {12, 26, -50};
        PriceColumnCurrency = {QStringLiteral("euro "), QStringLiteral("$ "), QStringLiteral("lire ")};
        // The four lengths differ from one another, so two of them written in each other's place
        // would change the bytes.
        GroupDescHeadChars = 80;
        GroupDescTailChars = 40;
        ShortDescHeadChars = 120;
        ShortDescTailChars = 60;
        QVERIFY(WritePriceListParameters(1, kGoldenNotes));
        QCOMPARE(ReadFileBytes(folder.path(QStringLiteral("Lista.d7t"))),
                 ReadFileBytes(FixturePath(QStringLiteral("golden_params.d7t"))));
        QVERIFY(dialogs.shown.isEmpty());
    }

    void goldenFileReadsBack() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QVERIFY(QFile::copy(FixturePath(QStringLiteral("golden_params.d7t")),
                            folder.path(QStringLiteral("Lista.d7t"))));
        PriceListFile[0] = folder.path(QStringLiteral("Lista"));
        QStringList notes;
        QVERIFY(ReadPriceListParameters(0, &notes));
        QCOMPARE(PriceColumnRounding, (std::array<int, 3>{12, 26, -50}));
        QCOMPARE(PriceColumnCurrency[1], QStringLiteral("$ "));
        QCOMPARE(PriceColumnCurrency[2], QStringLiteral("lire "));
        QCOMPARE(GroupDescHeadChars, 80);
        QCOMPARE(GroupDescTailChars, 40);
        QCOMPARE(ShortDescHeadChars, 120);
        QCOMPARE(ShortDescTailChars, 60);
        QCOMPARE(notes, kGoldenNotes);
        QVERIFY(dialogs.shown.isEmpty());
    }

    // A pair of lengths is replaced as a whole when both are small: 3,5 becomes 50,45, while 3,6
    // stays, as does 7,0 in roundTripKeepsEveryValue. Of the short pairs 0,0 is replaced, but 0,20
    // stays.
    void lengthFallbacks_data() {
        QTest::addColumn<QStringList>("lengths");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("group 3,5 -> 50,45")
            << QStringList{"3", "5", "100", "50"} << QList<int>{50, 45, 100, 50};
        QTest::newRow("group 3,6 kept") << QStringList{"3", "6", "100", "50"} << QList<int>{3, 6, 100, 50};
        QTest::newRow("short 0,0 -> 100,50")
            << QStringList{"80", "40", "0", "0"} << QList<int>{80, 40, 100, 50};
        QTest::newRow("short 0,20 kept") << QStringList{"80", "40", "0", "20"} << QList<int>{80, 40, 0, 20};
        // Empty lines give the same values as lengths that are too small, and do not count as
        // faulty numbers.
        QTest::newRow("empty lines") << QStringList{"", "", "", ""} << QList<int>{50, 45, 100, 50};
    }
    void lengthFallbacks() {
        QFETCH(QStringList, lengths);
        QFETCH(QList<int>, expected);
        bool faulty = false;
        ApplyPriceListParameterLines(ParameterLines(lengths[0], lengths[1], lengths[2], lengths[3]), nullptr,
                                     faulty);
        QVERIFY(!faulty);
        QCOMPARE((QList<int>{GroupDescHeadChars, GroupDescTailChars, ShortDescHeadChars, ShortDescTailChars}),
                 expected);
    }

    void reservedLinesMayVaryAndNotesStopAtTheMarker() {
        QStringList notes;
        bool faulty = false;
        // With 3 reserved lines instead of 50 the note is still found, so its place is given by
        // the marker and not by a line count.
        ApplyPriceListParameterLines(ParameterLines("1", "1", "1", "1", 3), &notes, faulty);
        QCOMPARE(notes, QStringList{QStringLiteral("nota")});
        QStringList cut = ParameterLines("1", "1", "1", "1");
        // Both insertions go before the last line, so the end reads marker, nota, marker, persa,
        // marker. Reading stops at the second marker and "persa" is dropped.
        cut.insert(cut.size() - 1, QStringLiteral("##FineDatiArch##"));
        cut.insert(cut.size() - 1, QStringLiteral("persa"));
        ApplyPriceListParameterLines(cut, &notes, faulty);
        QCOMPARE(notes, QStringList{QStringLiteral("nota")});
        // No closing marker: the notes run to the end of the file.
        QStringList open = ParameterLines("1", "1", "1", "1");
        open.removeLast();
        open << QStringLiteral("ultima");
        ApplyPriceListParameterLines(open, &notes, faulty);
        QCOMPARE(notes, (QStringList{QStringLiteral("nota"), QStringLiteral("ultima")}));
    }

    void badNumbersReadZeroAndAreReported() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[1] = folder.path(QStringLiteral("Lista"));
        // Two numbers are bad, the group tail here and the second rounding code below, yet there
        // is one message and the read still returns true. The group tail of 0 stands, since the
        // head of 80 keeps the pair from being replaced.
        QStringList lines = ParameterLines("80", "x", "100", "50");
        lines[1] = QStringLiteral("dodici");
        QVERIFY(WriteLineFile(folder.path(QStringLiteral("Lista.d7t")), lines));
        QVERIFY(ReadPriceListParameters(1));
        QCOMPARE(PriceColumnRounding[1], 0);
        QCOMPARE(GroupDescHeadChars, 80);
        QCOMPARE(GroupDescTailChars, 0);
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(
            dialogs.messages().first().endsWith(QStringLiteral("Dati numerici errati: LoadParametriArch")));
    }

    void missingFileGivesTheFixedValues() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // The last-use file gave these lengths.
        ShortDescHeadChars = 70;
        ShortDescTailChars = 30;
        GroupDescHeadChars = 60;
        GroupDescTailChars = 20;
        // The lengths in force at this moment become the ones used for a list without a parameter
        // file.
        RememberSessionDescLengths();
        // A list with its own file is read first, so that the globals hold other values, such as
        // the rounding code -50. The checks after the second read would notice anything left over
        // from it.
        QVERIFY(QFile::copy(FixturePath(QStringLiteral("golden_params.d7t")),
                            folder.path(QStringLiteral("A.d7t"))));
        PriceListFile[1] = folder.path(QStringLiteral("A"));
        QVERIFY(ReadPriceListParameters(1));
        QCOMPARE(PriceColumnRounding[2], -50);
        PriceListFile[1] = folder.path(QStringLiteral("SenzaParametri"));
        // Old text in the list shows whether the notes are emptied when there is no file to read.
        QStringList notes = {QStringLiteral("vecchia")};
        // False means here that no file was read, not that something went wrong: usable values are
        // set and no message appears.
        QVERIFY(!ReadPriceListParameters(1, &notes));
        QCOMPARE(PriceColumnRounding, (std::array<int, 3>{12, 12, 12}));
        QCOMPARE(PriceColumnCurrency, (std::array<QString, 3>{"euro ", "euro ", "lire "}));
        QCOMPARE((QList<int>{ShortDescHeadChars, ShortDescTailChars, GroupDescHeadChars, GroupDescTailChars}),
                 (QList<int>{70, 30, 60, 20}));
        QVERIFY(notes.isEmpty());
        QVERIFY(dialogs.shown.isEmpty());
    }

    void roundTripKeepsEveryValue() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[1] = folder.path(QStringLiteral("Lista"));
        // Values that are easily lost: 0 and a negative code, blanks around a currency, an empty
        // currency, and lengths of 0 beside one large enough to keep the pair.
        PriceColumnRounding = {0, 23, -1000};
        PriceColumnCurrency = {QStringLiteral("€ "), QString(), QStringLiteral(" x")};
        GroupDescHeadChars = 7;
        GroupDescTailChars = 0;
        ShortDescHeadChars = 0;
        ShortDescTailChars = 9;
        // The "0" looks like a reserved line and "##Fine" is the start of the marker, but both are
        // ordinary notes.
        const QStringList notes = {QStringLiteral("a"), QString(), QStringLiteral("0"),
                                   QStringLiteral("##Fine")};
        QVERIFY(WritePriceListParameters(1, notes));
        // Without this the comparison would also pass on the values still in the globals.
        ResetPriceListParameters();
        QStringList read;
        QVERIFY(ReadPriceListParameters(1, &read));
        QCOMPARE(PriceColumnRounding, (std::array<int, 3>{0, 23, -1000}));
        QCOMPARE(PriceColumnCurrency, (std::array<QString, 3>{"€ ", "", " x"}));
        QCOMPARE((QList<int>{GroupDescHeadChars, GroupDescTailChars, ShortDescHeadChars, ShortDescTailChars}),
                 (QList<int>{7, 0, 0, 9}));
        QCOMPARE(read, notes);
    }

    void notesWithTheMarkerAreRefused() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[1] = folder.path(QStringLiteral("Lista"));
        QVERIFY(WritePriceListParameters(1, {QStringLiteral("prima")}));
        const QByteArray before = ReadFileBytes(folder.path(QStringLiteral("Lista.d7t")));
        // Written out, this marker would end the notes on the next read and lose "b". The write is
        // refused, and the earlier file keeps its bytes.
        QVERIFY(!WritePriceListParameters(
            1, {QStringLiteral("a"), QStringLiteral("##FineDatiArch##"), QStringLiteral("b")}));
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages().first().contains(QStringLiteral("##FineDatiArch##")));
        QCOMPARE(ReadFileBytes(folder.path(QStringLiteral("Lista.d7t"))), before);
    }

    void writeFailureNamesTheFile() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[1] = folder.path(QStringLiteral("manca/Lista"));
        QVERIFY(!WritePriceListParameters(1, {}));
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages().first().contains(QStringLiteral("Lista.d7t")));
    }

    void windowShowsAndStoresTheParameters() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QVERIFY(QFile::copy(FixturePath(QStringLiteral("golden_params.d7t")),
                            folder.path(QStringLiteral("Lista.d7t"))));
        // The copy may be read-only like its fixture, and the OK button has to write to it.
        QFile::setPermissions(folder.path(QStringLiteral("Lista.d7t")), QFile::ReadOwner | QFile::WriteOwner);
        PriceListFile[1] = folder.path(QStringLiteral("Lista"));
        CarryLastArticleData = false;

        OnModal<TForm2>([](TForm2* form) {
            QVERIFY(form->windowTitle().startsWith(QStringLiteral("Parametri: ")));
            QCOMPARE(form->PageControl->currentWidget(), form->PageNote);  // notes present
            QCOMPARE(form->RoundingEdits[1]->text(), RoundingCodeText(26));
            QCOMPARE(form->RoundingEdits[2]->text(), RoundingCodeText(-50));
            QCOMPARE(form->CurrencyEdits[1]->text(), QStringLiteral("$ "));
            QCOMPARE(form->GroupHeadSpin->value(), 80);
            QCOMPARE(form->NotesEdit->toPlainText(), kGoldenNotes.join(QLatin1Char('\n')));
            // The rounding editor of the first price, titled for it.
            OnModal<TForm43>([](TForm43* editor) {
                QCOMPARE(editor->windowTitle(), QStringLiteral("Arrotondamento: Primo prezzo Elenco"));
                editor->PageControl->setCurrentIndex(0);
                editor->IntegerButtons[1]->click();
                editor->OkButton->click();
            });
            // The click does not return while the rounding editor is open, so the function that
            // answers it had to be registered beforehand. Choosing IntegerButtons[1] there brings
            // back code 1.
            form->RoundingButtons[0]->click();
            QCOMPARE(form->RoundingEdits[0]->text(), RoundingCodeText(1));
            // The blanks typed around the currency are cut off on storing, so "dollari" is
            // expected below.
            form->CurrencyEdits[1]->setText(QStringLiteral("  dollari "));
            form->CarryLastBox->setChecked(true);
            form->ShortTailSpin->setValue(33);
            // The line equal to the marker makes the first OK fail. Correcting it lets the second
            // one through, which leaves exactly one message for the whole run.
            form->NotesEdit->setPlainText(QStringLiteral("nuova nota\n##FineDatiArch##"));
            form->OkButton->click();
            // Refused: the window is still open for the notes to be mended.
            QVERIFY(form->isVisible());
            QCOMPARE(form->PageControl->currentWidget(), form->PageNote);
            form->NotesEdit->setPlainText(QStringLiteral("nuova nota"));
            form->OkButton->click();
        });
        QVERIFY(EditPriceListParameters(1));
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(PriceColumnRounding[0], 1);
        QCOMPARE(PriceColumnCurrency[1], QStringLiteral("dollari"));
        QVERIFY(CarryLastArticleData);
        QCOMPARE(ShortDescTailChars, 33);

        // The file is read into cleared globals, to show that the window stored the values and did
        // not merely set them. The codes 26 and -50 were not touched in the window and must have
        // survived.
        ResetPriceListParameters();
        QStringList notes;
        QVERIFY(ReadPriceListParameters(1, &notes));
        QCOMPARE(PriceColumnRounding, (std::array<int, 3>{1, 26, -50}));
        QCOMPARE(PriceColumnCurrency[1], QStringLiteral("dollari"));
        QCOMPARE(ShortDescTailChars, 33);
        QCOMPARE(notes, QStringList{QStringLiteral("nuova nota")});
    }

    void cancelLeavesTheFileAlone() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[1] = folder.path(QStringLiteral("Vuota"));
        // Left-over values that the window must not show: the list has no file, so code 12 is
        // expected.
        PriceColumnRounding = {16, 16, 16};
        OnModal<TForm2>([](TForm2* form) {
            QCOMPARE(form->PageControl->currentWidget(), form->PageVari);  // no notes
            QCOMPARE(form->RoundingEdits[0]->text(), RoundingCodeText(12));
            form->CurrencyEdits[0]->setText(QStringLiteral("yen"));
            form->CancelButton->click();
        });
        QVERIFY(!EditPriceListParameters(1));
        QVERIFY(!QFile::exists(folder.path(QStringLiteral("Vuota.d7t"))));
        // The list's own values (here the fixed ones) are in force after "&Annulla".
        QCOMPARE(PriceColumnRounding[0], 12);
        QCOMPARE(PriceColumnCurrency[0], QStringLiteral("euro "));
    }

    void windowOffersHelpAndRemembersItsPlace() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        RecordedHelpPages help;
        PriceListFile[1] = folder.path(QStringLiteral("Vuota"));
        // Filled inside the modal function, which has finished by the time EditPriceListParameters
        // returns, so the captured reference stays valid.
        WindowBounds moved;
        OnModal<TForm2>([&moved](TForm2* form) {
            QCOMPARE(form->HelpButton->text(), QStringLiteral("&Help"));
            form->HelpButton->click();
            moved = MoveAndClose(form);
        });
        // Closing the window this way counts as cancelling: the result is false and no parameter
        // file appears, though the position is stored.
        QVERIFY(!EditPriceListParameters(1));
        QCOMPARE(help.pages, QStringList{QStringLiteral("elencoP\\parametri_ep.html")});
        WindowBounds stored;
        QVERIFY(ReadPosFile(QStringLiteral("Form2"), stored));
        QCOMPARE(stored, moved);
        QVERIFY(!QFile::exists(folder.path(QStringLiteral("Vuota.d7t"))));
    }

    // The help of the control under the mouse: its rich text, shown again in a new window.
    void contextHelpOfTheControls() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[1] = folder.path(QStringLiteral("Vuota"));
        // The RTF codes are checked by their result: \rquote becomes ’, \'e8 becomes è and \'f9
        // becomes ù, and the last \par adds no empty line.
        QVERIFY(WriteFileBytes(
            folder.path(QStringLiteral("Help/FormDatSys309.rtf")),
            "{\\rtf1\\ansi{\\b Dati dell\\rquote ultimo articolo}\\par Riporta i dati \\'e8 pi\\'f9.\\par}"));
        for (int round = 0; round < 2; ++round) {
            TForm2 form(1);
            QEvent enter(QEvent::Enter);
            // sendEvent delivers at once, so no real mouse is needed and the pane can be checked
            // straight away. It does not take ownership, which allows the same event to be sent
            // twice.
            QApplication::sendEvent(form.CarryLastBox, &enter);
            QCOMPARE(form.HelpPane->toPlainText(),
                     QStringLiteral("Dati dell’ultimo articolo\nRiporta i dati è più."));
            // The pane must be emptied here, or the help of the previous control would be taken
            // for that of this one.
            QApplication::sendEvent(form.JustifyBox, &enter);  // no help file
            QVERIFY(form.HelpPane->toPlainText().isEmpty());
        }
    }
};

// The windows are widgets, which Qt allows only with a QApplication in place.
QUIB_TEST_MAIN(TestPriceListParams)
#include "tst_price_list_params.moc"
