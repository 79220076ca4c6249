/*
 * Drives the text import dialog as a user would, with clicks and keystrokes on widgets, and checks
 * both the widgets and the files left in a temporary program folder. Handlers for modal windows
 * are set up before the command that opens them, since that command returns only once the window
 * has closed. One test goes through a whole import and a second opening, one stops a long run
 * midway, and one creates the target list first. Price list slot 1 and the loaded article are
 * global, so program state is reset before each test.
 */
#include "core/codepage.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "app/main_commands.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/scratch_notes.h"
#include "core/text.h"
#include "app/main_window.h"
#include "core/ui/notes_window.h"
#include "core/ui/shared_windows.h"
#include "core/ui/text_grid_model.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"
#include "pricelists/text_import.h"
#include "pricelists/ui/text_import_window.h"
#include "support/dialog_checks.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace quib;
using namespace quib::test;

namespace {

// Selecting everything first makes the typed text replace the old content. Key events are used
// rather than setText so that the box also emits the signals of a user's edit.
void Type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// Near the left edge: a check or radio box takes clicks on its box and caption only.
void Click(QAbstractButton* button) {
    // A 200 pixel wide button is clicked at x = 8; one only 10 pixels wide at x = 5, its middle,
    // so the point stays inside.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(std::min(8, button->width() / 2), button->height() / 2));
}

// The articles of slot 1 read back from its files: numeric code / alphanumeric code, unit,
// price 1 and the full description.
QStringList StoredArticlesWithCodes(const QString& list) {
    // Reloading replaces what slot 1 holds in memory, so the result shows what reached the disk.
    LoadPriceList(list, 1);
    QStringList out;
    for (std::size_t i = 0; i < ArticleList[1].size(); ++i) {
        // A failed load gives a one-entry list, which makes the caller's comparison fail with a
        // readable word instead of using the data of the previous article.
        if (!LoadArticleByNumber(ArticleList[1][i].ArticleNo, 1)) return {QStringLiteral("unreadable")};
        out << CodeToText(ArticleData.Code) + QLatin1Char('/') + ArticleData.AlphaCode + QLatin1Char('|') +
                   ArticleData.Unit + QLatin1Char('|') + QString::number(ArticleData.Prices[0]) + QLatin1Char('|') +
                   TrimBlanks(JoinDescriptionLines(ArticleData.FullText));
    }
    return out;
}

const QByteArray CsvText = "\"Codice\";\"Descrizione\";\"U.M.\";\"Prezzo\"\r\n"
                           "\"01.A\";\"Scavo di sbancamento\";\"mc\";\"12,50\"\r\n"
                           "\"01.B\";\"Rinterro con materiale \"\"arido\"\"\";\"mq\";\"0\"\r\n"
                           "\"02.A\";\"Recinzione di cantiere\r\nin rete metallica\";\"ml\";\"8\"\r\n";

}  // namespace

class TestTextImportWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }
    // Runs once before the first test, while init runs before each one; the shared windows
    // therefore stay installed until cleanupTestCase.
    void initTestCase() { InstallSharedWindows(); }
    void cleanupTestCase() { UninstallSharedWindows(); }

    // From "Importa EP": the options set on the pages and saved under a name, a run that
    // lists an error in the notes window, the Test page, and the imported articles found in
    // the list; the options come back at the next opening.
    void importFromMainWindow() {
        // Declared first so that it is destroyed last, after the main window that works on its
        // files.
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        RecordedHelpPages help;
        TForm1 main(folder.path(), {});
        const QString list = folder.path(QStringLiteral("Listino"));
        LoadPriceList(list, 1);
        QVERIFY(WriteFileBytes(list + QStringLiteral(".csv"), CsvText));
        // Pairs of lines, unit read and then unit to assign: "ml" gives "# m" and "MC" gives "m3".
        // The headings take row 0 of the table, so "m3" is at row 2, column 1.
        QVERIFY(WriteFileBytes(folder.path(QStringLiteral("TabConUM.Tab")), "ml\r\n# m\r\nMC\r\nm3\r\n"));
        // Notes that exist before the run, so that the end of the test can find them in the backup
        // file.
        QVERIFY(WriteFileBytes(ScratchNotesPath(), "Le mie note\r\n"));

        // A failing QVERIFY or QCOMPARE inside the lambda returns from the lambda only. This flag
        // is set on its last line, so the test function can tell whether the handler got that far.
        bool done = false;
        WhenModalThenClose<TFormImportaArtc>([&](TFormImportaArtc* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Importa Articoli"));
            QCOMPARE(w->TargetBox->text(), QLatin1Char(' ') + DisplayFileName(list));
            QCOMPARE(w->Edit3->text(), list + QStringLiteral(".txt"));
            QCOMPARE(w->LineCountLabel->text(), QStringLiteral("Importa le voci dal file di testo:"));
            QVERIFY(w->WarningLabel->isHidden());
            QVERIFY(!w->BackButton->isEnabled() && w->NextButton->isEnabled());
            QCOMPARE(w->unitTable().cell(2, 1), QStringLiteral("m3"));

            // " Parametri  ": a csv file with ";" and the double quote.
            Click(w->NextButton);
            // Two steps from page 0 to page 2. The pages run: 0 code and description, 1 numeric
            // data, 2 parameters, 3 import, 4 test.
            Click(w->NextButton);
            QCOMPARE(w->PageControl->currentIndex(), 2);
            Click(w->CheckBox_csv);
            QCOMPARE(w->RadioGroup4->title(), QStringLiteral(" Delimitatore di campo nel file csv "));
            // Line mode is chosen only to see its controls appear; the choice of button 3 below
            // goes back to the semicolon that CsvText uses.
            Click(w->DelimiterGroup->button(DelimiterLines));
            QVERIFY(w->CheckBox19->isVisible() && w->CheckBox20->isVisible() && !w->CheckBox25->isVisible());
            QCOMPARE(w->SpinEdit24->value(), 5);  // the maximum shown follows the positions in use
            Click(w->DelimiterGroup->button(3));
            QVERIFY(!w->CheckBox19->isVisible() && !w->CheckBox20->isVisible() && w->CheckBox25->isVisible());
            Click(w->QualifierGroup->button(QualifierDoubleQuote));
            Click(w->CheckBox27);
            QVERIFY(w->SpinEdit27->isVisible());
            // The save button depends on the settings name: hidden while the box is empty, shown
            // once "Regione" has been typed.
            QVERIFY(!w->SaveSettingsButton->isVisible());
            Type(w->Edit_FilePar, QStringLiteral("Regione"));
            QVERIFY(w->SaveSettingsButton->isVisible() && w->CheckBox17->isVisible());
            Click(w->CheckBox17);

            // "Dati numerici": no labour share; units through the table.
            Click(w->BackButton);
            QVERIFY(w->SpinEdit17->isVisible() && !w->Edit7->isVisible());
            // CsvText has four columns, while the labour share is read from position 5 by default.
            // Switching it off swaps the position box for the initial value box.
            Click(w->CheckBox21);
            QVERIFY(!w->SpinEdit17->isVisible() && w->Edit7->isVisible());
            QVERIFY(!w->ConversionGroup->isVisible());
            Click(w->CheckBox_UsaTabConv);
            QVERIFY(w->ConversionGroup->isVisible());
            QVERIFY(!w->CheckBox_MaggMax->isVisible());
            Click(w->CheckBox_AggTabConv);
            QVERIFY(w->CheckBox_MaggMax->isVisible());
            // "#" on the second row, and back.
            w->StringGrid_TabConv->setCurrentIndex(w->StringGrid_TabConv->model()->index(1, 1));
            // The view leaves out the heading row, so model row 1 is table row 2. The second click
            // has to take the mark off again: a marked "m3" would add the unit read to the
            // description of 01.A.
            Click(w->MarkButton);
            QCOMPARE(w->unitTable().cell(2, 1), QStringLiteral("# m3"));
            Click(w->MarkButton);
            QCOMPARE(w->unitTable().cell(2, 1), QStringLiteral("m3"));

            // "Codice e descrizione": both main-item rules ticked, neither offered.
            Click(w->BackButton);
            Click(w->CheckBox28);
            QVERIFY(!w->CheckBox29->isVisible() && !w->CheckBox31->isVisible() && !w->CheckBox30->isVisible());
            // Unticked again so that the import below runs without carrying main items.
            Click(w->CheckBox28);

            // "Salva" of the settings file.
            w->moveToPage(2);
            Click(w->SaveSettingsButton);
            QVERIFY(QFile::exists(folder.path(QStringLiteral("Regione.fpi"))));

            // "   Importa    ": the csv source, a zero price reported, and imported.
            w->moveToPage(3);
            Type(w->Edit3, list + QStringLiteral(".csv"));
            // The double click counts the lines of the file, not its records: 5, with the broken
            // description of 02.A counting as two.
            QTest::mouseDClick(w->LineCountLabel, Qt::LeftButton);
            QCOMPARE(w->LineCountLabel->text(), QStringLiteral("Importa le voci dal file di testo: (5 righe)"));
            Click(w->CheckBox16);
            QCOMPARE(w->BitBtn1n->text(), QStringLiteral("Controlla"));
            // One button starts both kinds of run; its caption changes from "Controlla" to
            // "Importa" with this choice.
            Click(w->ImportButton);
            QCOMPARE(w->BitBtn1n->text(), QStringLiteral("Importa"));
            QCOMPARE(w->CounterCaptions[2]->text(), QStringLiteral("Articolo creato"));
            bool notesShown = false;
            // Must be set up before the click that starts the run, because the notes window opens,
            // and is closed again, inside that click.
            WhenModalThenClose<TForm33>([&](TForm33* notes) {
                notesShown = notes->Memo1->toPlainText().contains(QStringLiteral("prezzo uguale a zero"));
            });
            Click(w->BitBtn1n);
            QVERIFY(notesShown);
            QVERIFY(!w->StopButton->isVisible());
            QVERIFY(!w->ProgressBar->isVisible());
            QVERIFY(w->ShowErrorsButton->isVisible());
            QCOMPARE(w->Counters[0]->text(), QStringLiteral("4"));
            QCOMPARE(w->Counters[1]->text(), QStringLiteral("1"));
            // The unit read that the table lacked is now in it.
            QCOMPARE(w->unitTable().cell(3, 0), QStringLiteral("mq"));

            // "    Test     ": the report below the text, the preview, a line shown and deleted.
            Click(w->NextButton);
            Click(w->ErrorViewerButton);
            QVERIFY(w->ErrorViewer->isVisible());
            QVERIFY(w->ErrorViewer->toPlainText().startsWith(QString::fromLatin1(ImportReportMark)));
            Click(w->ViewButton);
            QVERIFY(w->PreviewGrid->isVisible());
            // Columns count from 0 and their headings from 1, so column 3 is "Pos-4".
            QCOMPARE(w->PreviewGrid->model()->headerData(3, Qt::Horizontal), QVariant(QStringLiteral("Pos-4")));
            // The articles as the run reads them: the heading line skipped, quotes as stored.
            QCOMPARE(w->PreviewGrid->model()->index(0, 1).data().toString(), QStringLiteral("Scavo di sbancamento"));
            QCOMPARE(w->PreviewGrid->model()->index(2, 1).data().toString(),
                     QStringLiteral("Recinzione di cantiere in rete metallica"));
            // The file's own line numbers, as the report names them: the heading is line 1.
            w->LineNumber->setValue(2);
            Click(w->ViewLineButton);
            QCOMPARE(w->LineBox->text(), QStringLiteral("\"01.A\";\"Scavo di sbancamento\";\"mc\";\"12,50\""));
            w->LineNumber->setValue(6);
            Click(w->ViewLineButton);
            QCOMPARE(w->LineBox->text(), QString());
            Click(w->DeleteLineButton);
            w->LineNumber->setValue(2);
            // The import is already done, so removing the line of 01.A from the text does not
            // affect the stored articles checked below.
            Click(w->DeleteLineButton);
            QCOMPARE(w->LineBox->text(), QStringLiteral("  > > >  Riga Cancellata  < < <"));
            QVERIFY(w->TextEditor->toPlainText().startsWith(
                QStringLiteral("\"Codice\";\"Descrizione\";\"U.M.\";\"Prezzo\"\n\"01.B\"")));

            Click(w->HelpButton);
            Click(w->CloseButton);
            done = !w->isVisible();
        });
        main.RunCommand(Action::ImportPriceList);
        QVERIFY(done);
        // The whole list is compared, so an unexpected extra message fails too. The one error is
        // the zero price of 01.B, which is reported but does not keep the article from being
        // stored.
        QCOMPARE(dialogs.messages(), (QStringList{QStringLiteral("Errore: Rilevati 1 errori"),
                                                  QStringLiteral("Errore: Riga specificata non trovata")}));
        QCOMPARE(help.pages, QStringList{QStringLiteral("elencoP\\importa_ep.html")});
        QCOMPARE(LastImportSettingsName, QStringLiteral("Regione"));
        // The user's notes were kept.
        QCOMPARE(ReadFileBytes(BackupName(ScratchNotesPath())), QByteArray("Le mie note\r\n"));
        // "mc" finds the "MC" row despite the capitals and becomes "m3". "ml" becomes "m" and,
        // because of the "#", is also appended to the description. "mq" had no row and stays as
        // read.
        QCOMPARE(StoredArticlesWithCodes(list), (QStringList{"1/01.A|m3|12.5|Scavo di sbancamento",
                                                    "2/01.B|mq|0|Rinterro con materiale 'arido",
                                                    "3/02.A|m|8|Recinzione di cantiere in rete metallica ml"}));

        // The next opening: the options of "Regione", the source named after the list.
        WhenModalThenClose<TFormImportaArtc>([&](TFormImportaArtc* w) {
            QCOMPARE(w->Edit_FilePar->text(), QStringLiteral("Regione"));
            QVERIFY(w->CheckBox_csv->isChecked());
            QCOMPARE(w->DelimiterGroup->checkedId(), 3);
            QVERIFY(!w->CheckBox21->isChecked());
            QVERIFY(w->CheckBox17->isChecked());
            QCOMPARE(w->Edit3->text(), list + QStringLiteral(".csv"));
            // Hidden at the first opening, when the list was empty; shown now that it holds three
            // articles.
            QVERIFY(!w->WarningLabel->isHidden());
            QCOMPARE(w->WarningLabel->text(), QStringLiteral("Attenzione! E.P. con 3 art."));
            Click(w->CloseButton);
        });
        main.RunCommand(Action::ImportPriceList);
    }

    // While a run lasts only "Stop" takes input; it ends the run after the article in hand,
    // and the articles stored so far stay.
    void stopDuringRun() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString list = folder.path(QStringLiteral("Grande"));
        LoadPriceList(list, 1);
        QByteArray text;
        // Enough articles for the run to be still going when "Stop" is clicked. The tabs and the
        // order code, description, unit, price, labour fit the default options, so none need
        // setting.
        for (int i = 1; i <= 20000; ++i)
            text += "A." + QByteArray::number(i) + "\tArticolo numero " + QByteArray::number(i) + "\tm\t1,5\t10\r\n";
        QVERIFY(WriteFileBytes(list + QStringLiteral(".txt"), text));
        TFormImportaArtc w(1);
        // The window is shown directly rather than through a main window command, so the test does
        // this preparation itself.
        w.InitImportWindow();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.moveToPage(3);
        Click(w.ImportButton);
        bool stopSeen = false;
        // Queued before the run starts: the click on the run button does not return until the run
        // ends, so this fires from the events handled during the run.
        QTimer::singleShot(0, [&] {
            QVERIFY(w.running());
            QVERIFY(w.StopButton->isVisible());
            // These two clicks must have no effect: the checks after the run find the window still
            // visible and the import choice still ticked. "Stop" comes last because it ends the
            // run.
            Click(w.CloseButton);
            Click(w.CheckOnlyButton);
            Click(w.StopButton);
            stopSeen = true;
        });
        Click(w.BitBtn1n);
        QVERIFY(stopSeen);
        QVERIFY(w.isVisible());
        QVERIFY(w.ImportButton->isChecked());
        QVERIFY(!w.running());
        const std::size_t stored = ArticleList[1].size();
        // At least one, because the article in hand is finished; fewer than 20000, or the run was
        // not cut short.
        QVERIFY(stored >= 1 && stored < 20000);
        // The run says it was stopped, and how far it got.
        const QString count = IntToTextSep(int(stored));
        // How many articles get stored depends on timing, so the expected text is built from the
        // actual count, with a singular form for 1. With one line per article, both numbers are
        // the same.
        QCOMPARE(dialogs.messages(),
                 QStringList{stored == 1 ? QStringLiteral("Importazione interrotta con \"Stop\": importato 1 articolo, "
                                                          "letta 1 riga del file su 20 000")
                                         : "Importazione interrotta con \"Stop\": importati " + count +
                                               " articoli, lette " + count + " righe del file su 20 000"});
        // Loading the list again shows that the articles are in its files and not just in memory.
        LoadPriceList(list, 1);
        QCOMPARE(ArticleList[1].size(), stored);
    }

    // "Crea e Importa E.P." asks for a new list first; cancelled, the list stays.
    void createAndImport() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        TForm1 main(folder.path(), {});
        const QString before = folder.path(QStringLiteral("Vecchio"));
        LoadPriceList(before, 1);
        // No file name has been queued, so the scripted file dialog counts as cancelled, and no
        // import window handler is set up.
        main.RunCommand(Action::CreateAndImportPriceList);
        QCOMPARE(PriceListFile[1], before);
        QCOMPARE(dialogs.fileRequests.last().title, QStringLiteral("Nuovo Elenco Prezzi da importare"));

        const QString fresh = folder.path(QStringLiteral("Nuovo"));
        // The dialog hands over a name with its extension, while PriceListFile is expected to hold
        // the path without it.
        dialogs.openFiles.enqueue(fresh + QStringLiteral(".e7p"));
        QString target;
        WhenModalThenClose<TFormImportaArtc>([&](TFormImportaArtc* w) {
            // Copied out here because the window is closed by the time the comparison is made.
            target = w->TargetBox->text();
            Click(w->CloseButton);
        });
        main.RunCommand(Action::CreateAndImportPriceList);
        QCOMPARE(PriceListFile[1], fresh);
        QCOMPARE(target, QLatin1Char(' ') + DisplayFileName(fresh));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
QUIB_TEST_MAIN(TestTextImportWindow)
#include "tst_text_import_window.moc"
