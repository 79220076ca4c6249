// "Crea Libretto" and "Aggiorna Dati" as a user runs them from the main window: the windows'
// captions and boxes, the choices made through the dialog seam, and what the documents hold
// afterwards (the new book opens in its editor with the bill's rows).
#include "accounting/book_editing.h"
#include "accounting/book_files.h"
#include "accounting/book_grid_columns.h"
#include "estimating/book_rows.h"
#include "accounting/book_fixture.h"
#include "accounting/ui/book_editor_window.h"
#include "app/main_commands.h"
#include "app/main_window.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/paths.h"
#include "core/settings.h"
#include "estimating/bill_state.h"
#include "estimating/row_file.h"
#include "estimating/bill_document.h"
#include "estimating/bill_recap.h"
#include "estimating/comparison_sums.h"
#include "estimating/hooks.h"
#include "estimating/ui/bill_recap_window.h"
#include "estimating/ui/comparison_sums_window.h"
#include "prints/estimate_print.h"
#include "estimating/bill_grid_columns.h"
#include "estimating/bill_summary_file.h"
#include "estimating/ui/bill_editor_window.h"
#include "estimating/ui/row_grid_view.h"
#include "pricelists/article_lookup.h"
#include "pricelists/price_list.h"
#include "pricelists/record_files.h"
#include "accounting/ui/document_conversion_window.h"
#include "support/dialog_checks.h"
#include "support/example_job.h"
#include "support/file_bytes.h"
#include "support/row_grid_driving.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <cmath>

using namespace quib;
using namespace quib::test;

class TestConversionWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    std::unique_ptr<TForm1> window_;
    QString job_;
    QString bill_;  // without extension

private slots:
    void init() {
        ResetProgramState();
        ResetBookEditorState();
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        window_ = std::make_unique<TForm1>(folder_->path(), QStringList{});
        Settings.AllJobsInWorkingFolder = false;
        Settings.BlankThousandsSep = false;
        Settings.UseLocalRounding = true;
        Settings.MaxDescriptionChars = 100;
        Settings.PrintArticleCode = 0;
        ShowFullDescription = false;
        BookAutoColumnWidths = false;
        job_ = folder_->path(QStringLiteral("Lavori/Scuola"));
        bill_ = StripExt(WriteFixtureJob(job_));
        CreateForm25(window_.get());
        CreateForm11(window_.get());
        InstallDocumentConversionWindows(window_.get());
    }
    void cleanup() {
        SetDocumentConversionWindow({});
        SetDetailUpdateWindow({});
        DestroyForm11();
        DestroyForm25();
        window_.reset();
        dialogs_.reset();
        folder_.reset();
    }

    // "Crea Libretto": the current bill is the source, the target chosen with "Sfoglia";
    // "&Crea" writes the book, which "Visualizza" then shows with the bill's rows.
    void bookFromBillOpensInItsEditor() {
        const MainCommand* command = FindMainCommand(Action::BillToBook);
        QVERIFY(command && command->built);
        BillFile = bill_;
        const QString book = job_ + QStringLiteral("/Libretto");
        dialogs_->saveFiles.enqueue(book + QStringLiteral(".L6d"));
        RecordedHelpPages help;
        bool seen = false;
        WhenModal<TForm38>([&](TForm38* w) {
            seen = true;
            QCOMPARE(w->windowTitle(), QStringLiteral("Crea Libretto delle Misure"));
            QCOMPARE(w->SourceFrame->title(), QStringLiteral(" Computo Metrico Origine "));
            QCOMPARE(w->TargetFrame->title(), QStringLiteral(" Libretto delle Misure da creare "));
            QCOMPARE(w->SourceLabel->text(), bill_);
            QCOMPARE(w->TargetEdit->text(), bill_);
            QTest::mouseClick(w->TargetBrowse, Qt::LeftButton);
            QCOMPARE(w->TargetEdit->text(), book);
            QTest::mouseClick(w->HelpButton, Qt::LeftButton);
            QCOMPARE(w->CreateButton->text(), QStringLiteral("&Crea"));
            QTest::mouseClick(w->CreateButton, Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
        window_->RunCommand(Action::BillToBook);
        QVERIFY(seen);
        QCOMPARE(help.pages, QStringList{QStringLiteral("computo\\crea_libretto.html")});
        QCOMPARE(dialogs_->messages(), QStringList());
        QCOMPARE(BookFile, book);
        QVERIFY(QFile::exists(book + QStringLiteral(".k7y")));

        bool shown = false;
        OnModal<TForm25>([&](TForm25* w) {
            shown = true;
            // Closed however the checks end.
            struct Closer {
                TForm25* w;
                ~Closer() {
                    SetBookModified(false, true);
                    w->reject();
                }
            } closer{w};
            // The fixture bill's twelve rows, codes, factors and amounts.
            QCOMPARE(BookGrid().lastFilledRow(), 12);
            QCOMPARE(BookGrid().cell(1, BookColComment), QStringLiteral("Piano terra"));
            QCOMPARE(BookGrid().cell(2, BookColLastCode), QStringLiteral("A.01"));
            QCOMPARE(BookGrid().cell(4, BookColNum), QStringLiteral("2*3"));
            QCOMPARE(BookGrid().cell(5, BookColAmount), QStringLiteral("2.550,00"));
            QCOMPARE(BookGrid().cell(11, BookColLastCode), QStringLiteral("D.01"));
            QCOMPARE(BookGrid().cell(12, BookColComment), QStringLiteral("Fine lavori"));
        });
        window_->RunCommand(Action::ViewBook);
        QVERIFY(shown);
    }

    // "Aggiorna Dati" with "Prezzo 2": the boxes' rules, then every row of an article of the
    // reference list takes its second price (twice the first in the fixture) and the bill
    // uses price column 2. Its summary file follows: the works amount doubles to 22.268,30
    // (10,50 + 8 + 9 m³ x 25 + 51 m² x 170 + 10.000 + 56 m² x 36,80 + 100 m² x 8,50), and the
    // net amount after the 10 % discount, the safety share 41,22 (2 % of 2.060,80) exempt,
    // is 41,22 + 0,9 x 22.227,08 = 20.045,59. With "Ricalcolo automatico" off the works
    // amount and the shares follow the rows all the same; the net amount and the typed lines
    // stay as typed, and the recap's "Calcola" computes from the new works amount.
    void detailUpdateWithSecondPrice_data() {
        QTest::addColumn<bool>("autoRecalc");
        QTest::addColumn<bool>("netWorkedOut");  // the net as the recap worked it out, not typed
        QTest::newRow("Ricalcolo automatico") << true << false;
        QTest::newRow("without Ricalcolo automatico") << false << false;
        QTest::newRow("without Ricalcolo automatico, the net worked out") << false << true;
    }
    void detailUpdateWithSecondPrice() {
        QFETCH(bool, autoRecalc);
        QFETCH(bool, netWorkedOut);
        const MainCommand* command = FindMainCommand(Action::UpdateBill);
        QVERIFY(command && command->built);
        BillFile = bill_;
        ResetBillSummary();
        BillVariationPercent = -10;
        BillWorksTotal = 11134.15;  // the figures of the rows before the update
        BillNetTotal = 10022.80;  // typed
        if (netWorkedOut) {
            // No variation: the net the recap works out is the works amount.
            BillVariationPercent = 0;
            BillNetTotal = 11134.15;
        }
        BillSums[0].Perc = 10;
        BillSums[0].Imp = 1002.28;
        BillSums[1] = {QStringLiteral("Allacciamenti"), 0, 2500};
        BillAutoRecalc = autoRecalc;
        QVERIFY(SaveBillSummary());
        // The shipped help page in the data folder.
        const QString helpFile = HelpFilePath(QStringLiteral("AggDati_cmet.rtf"));
        QVERIFY(QDir().mkpath(QFileInfo(helpFile).path()));
        QVERIFY(QFile::copy(QStringLiteral(QUIB_SHIPPED_DATA "/Help/AggDati_cmet.rtf"), helpFile));
        bool seen = false;
        WhenModal<TForm39>([&](TForm39* w) {
            seen = true;
            QCOMPARE(w->windowTitle(), QStringLiteral("Aggiorna dati Computo Metrico"));
            QCOMPARE(w->DocumentFrame->title(), QStringLiteral(" Computo Metrico "));
            QCOMPARE(w->DetailText->text(), QStringLiteral("del dettaglio del Computo Metrico (Lavoro)"));
            QCOMPARE(w->ListText->text(), QStringLiteral("dell'elenco prezzi (Lavoro) locale al Computo Metrico"));
            QVERIFY(w->HelpText->toPlainText().contains(QStringLiteral("Prezzo 1, 2 o 3")));
            QVERIFY(w->DetailBox->isChecked());
            QVERIFY(w->ListBox->isVisible());
            QVERIFY(w->UpdateButton->isEnabled());
            w->DetailBox->click();
            QVERIFY(!w->UpdateButton->isEnabled());
            w->ListBox->click();
            QVERIFY(w->UpdateButton->isEnabled());
            w->ListBox->click();
            w->DetailBox->click();
            QVERIFY(w->UpdateButton->isEnabled());
            // At most one price and one code.
            w->PriceBoxes[0]->click();
            w->PriceBoxes[1]->click();
            QVERIFY(!w->PriceBoxes[0]->isChecked());
            w->NumericCodeBox->click();
            w->AlphaCodeBox->click();
            QVERIFY(!w->NumericCodeBox->isChecked());
            w->AlphaCodeBox->click();
            QVERIFY(!w->AlphaCodeBox->isChecked());
            QTest::mouseClick(w->UpdateButton, Qt::LeftButton);
            QCOMPARE(w->Progress->value(), 100);
            QVERIFY(!w->isVisible());
        });
        window_->RunCommand(Action::UpdateBill);
        QVERIFY(seen);
        // The nine rows of the job's articles take their second price.
        QCOMPARE(dialogs_->messages(),
                 QStringList{QStringLiteral("Aggiornamento terminato\nRighe con il prezzo aggiornato: 9\nRighe che "
                                            "mantengono il proprio prezzo (\"Prezzo 2\" nullo o vuoto nell'elenco): 0"
                                            "\nLe nuove righe prenderanno il \"Prezzo 2\"")});
        ResetBillSummary();
        QVERIFY(LoadBillSummary());
        QCOMPARE(BillAutoRecalc, autoRecalc);
        QCOMPARE(std::llround(BillWorksTotal * 100), 2226830LL);
        QCOMPARE(std::llround(BillSafetyTotal * 100), 4122LL);
        // A net worked out follows the works; a typed one stays.
        QCOMPARE(std::llround(BillNetTotal * 100), autoRecalc ? 2004559LL : netWorkedOut ? 2226830LL : 1002280LL);
        // 10 % of the net amount, or as it was typed.
        QCOMPARE(std::llround(BillSums[0].Imp * 100), autoRecalc ? 200456LL : 100228LL);
        QCOMPARE(BillSums[1], (RRiepSomme{QStringLiteral("Allacciamenti"), 0, 2500}));
        QCOMPARE(BillVariationPercent, netWorkedOut ? 0.0 : -10.0);
        if (!autoRecalc) {
            // "Somme a Disposizione", "Calcola": from the rows' works amount.
            InstallBillRecapWindow();
            bool recapSeen = false;
            WhenModal<TForm22>([&](TForm22* r) {
                recapSeen = true;
                QCOMPARE(r->WorksEdit->text(), QStringLiteral("22.268,30"));
                QCOMPARE(r->NetEdit->text(), netWorkedOut ? QStringLiteral("22.268,30") : QStringLiteral("10.022,80"));
                QTest::mouseClick(r->CalculateButton, Qt::LeftButton);
                QCOMPARE(r->NetEdit->text(), netWorkedOut ? QStringLiteral("22.268,30") : QStringLiteral("20.045,59"));
                QTest::mouseClick(r->CloseButton, Qt::LeftButton);
            });
            window_->RunCommand(Action::BillRecap);
            QVERIFY(recapSeen);
            SetBillRecapWindow({});
        }

        RowList rows;
        RowFileHeader header;
        QCOMPARE(LoadRowFile(bill_ + QStringLiteral(".c6d"), rows, true, header), RowFileStatus::Loaded);
        QCOMPARE(header.PriceColumn, 1);
        QList<double> prices;
        for (const RowNode& row : rows)
            if (row.Code != 0) prices << row.Price;
        QCOMPARE(prices, (QList<double>{25, 25, 25, 170, 10000, 36.8, 170, 170, 8.5}));
    }

    // "Prezzo 2" where A.02 has none in either list: its three rows keep 85,00, the others take
    // their second price, and the bill keeps "Prezzo 1", as the message says. A row of A.02
    // typed afterwards in the editor takes 85,00, not an empty price.
    void partialSecondPriceKeepsTheColumnForNewRows() {
        for (const QString& list : {job_ + QStringLiteral("/Prezzari/Regionale"), bill_}) {
            LoadPriceList(list, 0);
            QVERIFY(FindArticle(QStringLiteral("A.02"), 102, LookupBoth, 0));
            QVERIFY(LoadCurrentArticle(0));
            ArticleData.Prices[1] = 0;
            int node = CurrentArticle[0];
            QVERIFY(OpenPriceListFiles(0));
            QVERIFY(SaveArticle(node, 0));
            ClosePriceListFiles();
            FreeArticleList(0);
            PriceListFile[0].clear();
        }
        BillFile = bill_;
        WhenModal<TForm39>([&](TForm39* w) {
            w->PriceBoxes[1]->click();
            QTest::mouseClick(w->UpdateButton, Qt::LeftButton);
        });
        window_->RunCommand(Action::UpdateBill);
        QCOMPARE(dialogs_->messages(),
                 QStringList{QStringLiteral("Aggiornamento terminato\nRighe con il prezzo aggiornato: 6\nRighe che "
                                            "mantengono il proprio prezzo (\"Prezzo 2\" nullo o vuoto nell'elenco): 3"
                                            "\nLe nuove righe prenderanno il \"Prezzo 1\"")});
        RowList rows;
        RowFileHeader header;
        QCOMPARE(LoadRowFile(bill_ + QStringLiteral(".c6d"), rows, true, header), RowFileStatus::Loaded);
        QCOMPARE(header.PriceColumn, 0);
        QList<double> prices;
        for (const RowNode& row : rows)
            if (row.Code != 0) prices << row.Price;
        QCOMPARE(prices, (QList<double>{25, 25, 25, 85, 10000, 36.8, 85, 85, 8.5}));

        dialogs_->clear();
        bool shown = false;
        OnModal<TForm11>([&](TForm11* w) {
            shown = true;
            struct Closer {
                TForm11* w;
                ~Closer() {
                    SetBillModified(false, true);
                    w->reject();
                }
            } closer{w};
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            ClickCell(w->Grid, 13, BillColFirstCode);
            TypeAndEnter(w->Grid, QStringLiteral("102"));
            QCOMPARE(BillGrid().cell(13, BillColPrice), QStringLiteral("85,00"));
            PressEnter(w->Grid);
            TypeAndEnter(w->Grid, QStringLiteral("2"));
            TypeAndEnter(w->Grid, QStringLiteral("3"));
            QCOMPARE(BillGrid().cell(13, BillColAmount), QStringLiteral("510,00"));
        });
        window_->RunCommand(Action::ViewBill);
        QVERIFY(shown);
        QCOMPARE(dialogs_->messages(), QStringList());
    }

    // The example's bill cut inside row 20 (as the fuzzing found it: its header and 19 whole
    // rows). It opens saying so in its title; printing and "Salva con nome" ask first; and
    // nothing writes over its files: not "Salva", not the recap's "OK" (from the editor and
    // from the main window), not "Aggiorna Dati", not the comparison's sums.
    void billReadInPartWritesNothing() {
        InstallBillRecapWindow();
        InstallComparisonSumsWindow();
        const QString job = folder_->path(QStringLiteral("Lavori/Esempio"));
        QVERIFY(CopyShippedExampleJob(job));
        const QString base = job + QStringLiteral("/Esempio 1");
        const QString rowFile = base + QStringLiteral(".c6d");
        {
            QFile cut(rowFile);
            QVERIFY(cut.resize(16320));  // 20 x 801 bytes and a part of row 20
        }
        const QByteArray rowsBefore = ReadFileBytes(rowFile);
        const QByteArray summaryBefore = ReadFileBytes(base + QStringLiteral(".c6t"));
        const QString loadError = ErrorText(QStringLiteral("Impossibile leggere il file ") + rowFile +
                                            QStringLiteral("\nIl documento non verrà salvato su questo file"));
        const QString question = QStringLiteral(
            "Il computo è stato letto solo in parte (19 righe su un file danneggiato): continuare?");
        const QString rowsRefused = ErrorText(QStringLiteral("Il file ") + rowFile +
                                              QStringLiteral(" non è stato letto per intero: il computo non viene "
                                                             "salvato su di esso"));
        const QString summaryRefused = ErrorText(QStringLiteral("Il file ") + rowFile +
                                                 QStringLiteral(" non è stato letto per intero: il riepilogo del "
                                                                "computo non viene salvato"));
        int printed = 0;
        SetEstimateChooserWindow([&printed] {
            EstimatePrintEngine engine;
            if (ComposeBillDocument(engine, 0)) ++printed;
            FreeBillRows();
        });
        const auto recapOk = [](TForm22* r) {
            QTest::mouseClick(r->OkButton, Qt::LeftButton);
            QVERIFY(r->isVisible());  // the summary was not stored: the window stays
            r->reject();
        };

        dialogs_->openFiles.enqueue(rowFile);
        bool seen = false;
        OnModal<TForm11>([&](TForm11* w) {
            seen = true;
            struct Closer {
                TForm11* w;
                ~Closer() {
                    SetBillModified(false, true);
                    w->reject();
                }
            } closer{w};
            QCOMPARE(dialogs_->messages(), QStringList{loadError});
            QCOMPARE(w->windowTitle(), QStringLiteral("Computo Metrico - ") + DisplayFileName(base) +
                                           QStringLiteral(" (letto in parte: 19 righe)"));
            QCOMPARE(BillGrid().lastFilledRow(), 19);
            // "S&tampe ...": asked; "No" prints nothing, "Si" prints what was read.
            for (const int answer : {AnswerNo, AnswerYes}) {
                dialogs_->clear();
                dialogs_->answers.enqueue(answer);
                w->MenuItem(QStringLiteral("S&tampe ..."))->trigger();
                QCOMPARE(dialogs_->messages(), (QStringList{loadError, question}));
            }
            QCOMPARE(printed, 1);
            // "Salva con &Nome": asked first; "No" goes no further.
            dialogs_->clear();
            dialogs_->answers.enqueue(AnswerNo);
            w->MenuItem(QStringLiteral("Salva con &Nome"))->trigger();
            QCOMPARE(dialogs_->messages(), QStringList{question});
            QVERIFY(dialogs_->fileRequests.isEmpty());
            // "Si" and the bill's own name: refused all the same.
            dialogs_->clear();
            dialogs_->answers.enqueue(AnswerYes);
            dialogs_->answers.enqueue(AnswerYes);  // "Confermi riscrittura"
            dialogs_->saveFiles.enqueue(rowFile);
            w->MenuItem(QStringLiteral("Salva con &Nome"))->trigger();
            QCOMPARE(dialogs_->messages().last(), rowsRefused);
            QVERIFY(w->windowTitle().endsWith(QStringLiteral(" (letto in parte: 19 righe)")));
            // "&Salva" and the recap's "OK".
            dialogs_->clear();
            w->MenuItem(QStringLiteral("&Salva"))->trigger();
            QCOMPARE(dialogs_->messages(), QStringList{rowsRefused});
            dialogs_->clear();
            OnModal<TForm22>(recapOk);
            w->MenuItem(QStringLiteral("&Riepilogo Somme"))->trigger();
            QCOMPARE(dialogs_->messages(), QStringList{summaryRefused});
        });
        window_->RunCommand(Action::OpenBill);
        QVERIFY(seen);

        // From the main window: the recap's "OK", "Aggiorna Dati", the comparison's sums.
        dialogs_->clear();
        OnModal<TForm22>([&](TForm22* r) {
            QVERIFY(r->windowTitle().endsWith(QStringLiteral(" (letto in parte: 19 righe)")));
            recapOk(r);
        });
        window_->RunCommand(Action::BillRecap);
        QCOMPARE(dialogs_->messages(), (QStringList{loadError, summaryRefused}));
        dialogs_->clear();
        WhenModal<TForm39>([](TForm39* u) {
            u->PriceBoxes[1]->click();
            QTest::mouseClick(u->UpdateButton, Qt::LeftButton);
        });
        window_->RunCommand(Action::UpdateBill);
        QCOMPARE(dialogs_->messages(), QStringList{loadError});
        dialogs_->clear();
        OnModal<TForm21>([](TForm21* c) {
            QTest::mouseClick(c->OkButton, Qt::LeftButton);
            c->reject();
        });
        window_->RunCommand(Action::ComparisonSums);
        QCOMPARE(dialogs_->messages(), QStringList{summaryRefused});

        QCOMPARE(ReadFileBytes(rowFile), rowsBefore);
        QCOMPARE(ReadFileBytes(base + QStringLiteral(".c6t")), summaryBefore);
        QVERIFY(!QFileInfo::exists(BackupName(rowFile)));
        QVERIFY(!QFileInfo::exists(BackupName(base + QStringLiteral(".c6t"))));
        SetEstimateChooserWindow({});
        SetBillRecapWindow({});
        SetComparisonSumsWindow({});
    }

    // "L'elenco " is not offered when the reference list is the bill's own.
    void localListHiddenForTheBillsOwnList() {
        BillFile = bill_;
        PriceListFile[1] = bill_;
        TForm39 w(DetailBill, 1, window_.get());
        QVERIFY(!w.ListBox->isVisibleTo(&w));
        QVERIFY(!w.ListText->isVisibleTo(&w));
        QVERIFY(!w.choice().LocalList);
        w.DetailBox->click();
        QVERIFY(!w.UpdateButton->isEnabled());
    }
};

QUIB_TEST_MAIN(TestConversionWindows)
#include "tst_conversion_windows.moc"
