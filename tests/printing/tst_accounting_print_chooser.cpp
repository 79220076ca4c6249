// The accounting print chooser and the choice of the SAL, driven as the user drives them: what
// they show for the job's statements, what their buttons hand over, and the certificate from the
// main window's "Stampa Elaborati" of the book to its file.
#include "accounting/book_print_fixture.h"
#include "accounting/certificate_fixture.h"
#include "accounting/payment_certificate.h"
#include "accounting/ui/certificate_composer_window.h"
#include "accounting/works_data_file.h"
#include "app/main_commands.h"
#include "app/main_window.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/rounding.h"
#include "prints/accounting_print_chooser.h"
#include "printing/grid_print_service.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "prints/accounting_print.h"
#include "prints/ui/accounting_print_chooser.h"
#include "prints/ui/bill_preview_window.h"
#include "prints/ui/certificate_settings_window.h"
#include "prints/ui/print_settings_window.h"
#include "support/dialog_checks.h"
#include "support/file_bytes.h"
#include "support/pdf_tools.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// The worked job saved as a book's works data (SAL 1 to 3 dated).
void SaveWorkedJob(const TempProgramFolder& folder) {
    QDir().mkpath(folder.path(QStringLiteral("job")));
    BookFile = folder.path(QStringLiteral("job/Strada"));
    SetUpWorkedJob();
    QVERIFY(SaveWorksDataFile(BookFile));
}

void Undate(int n) { SalTable[n].SGG = SalTable[n].SMM = SalTable[n].SAA = 0; }

// The words of a PDF's first page with their left edge, and the page's width, from
// `pdftotext -bbox`.
struct FirstPageWords {
    double width = 0;
    QList<std::pair<double, QString>> words;
};

FirstPageWords ReadFirstPageWords(const QString& pdf) {
    FirstPageWords page;
    const QString html = RunTool(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                  QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    const QRegularExpression pageTag(QStringLiteral("<page width=\"([0-9.]+)\""));
    if (const auto m = pageTag.match(html); m.hasMatch()) page.width = m.captured(1).toDouble();
    const QRegularExpression wordTag(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    for (auto it = wordTag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        page.words.append({m.captured(1).toDouble(), m.captured(2)});
    }
    return page;
}

}  // namespace

class TestAccountingPrintChooser : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }
    void cleanup() {
        SetAccountingChooserWindow(nullptr);
        SetSalChoiceWindow(nullptr);
        SetCertificateComposerWindow(nullptr);
    }

    // The chooser as it opens: the last dated SAL, the boxes and the period line.
    void opening_data() {
        QTest::addColumn<int>("datedSals");
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("allItems");
        QTest::addColumn<int>("sal");
        QTest::addColumn<bool>("allItemsShown");
        QTest::addColumn<QString>("period1");
        QTest::addColumn<QString>("period2");
        const QString rows = QStringLiteral("Verranno considerate le voci del Libretto delle Misure la cui data è");
        QTest::newRow("no dated SAL") << 0 << 1 << false << 1 << false
                                      << "* * *  Data del SAL da definire  * * *" << QString();
        QTest::newRow("SAL item, SAL 1") << 1 << 1 << true << 1 << false << rows << "precedente o uguale al 30/04/2026";
        QTest::newRow("SAL item, SAL 2, all rows")
            << 2 << 1 << true << 2 << true << rows << "precedente o uguale al 31/07/2026";
        QTest::newRow("SAL item, SAL 2, its period")
            << 2 << 1 << false << 2 << true << rows
            << "successiva al 30/04/2026 e precedente o uguale al 31/07/2026";
        QTest::newRow("book, SAL 2, all rows ticked")
            << 2 << 0 << true << 2 << false << rows
            << "successiva al 30/04/2026 e precedente o uguale al 31/07/2026";
    }
    void opening() {
        QFETCH(int, datedSals);
        QFETCH(int, item);
        QFETCH(bool, allItems);
        QFETCH(int, sal);
        QFETCH(bool, allItemsShown);
        QFETCH(QString, period1);
        QFETCH(QString, period2);
        TempProgramFolder folder;
        SetUpWorkedJob();
        for (int n = datedSals + 1; n <= 3; ++n) Undate(n);
        LastAccountingPrintItem = item;
        AccountingPrintAllItems = allItems;
        TForm48 chooser;
        QCOMPARE(chooser.windowTitle(), QStringLiteral("Stampa - ") + DisplayFileName(BookFile));
        QVERIFY(chooser.Items->button(item)->isChecked());
        QCOMPARE(chooser.SalEdit->value(), sal);
        QVERIFY(!chooser.DefinitiveBox->isChecked());
        QVERIFY(!chooser.FinalBox->isChecked());
        QCOMPARE(!chooser.AllItemsBox->isHidden(), allItemsShown);
        QCOMPARE(!chooser.FinalBox->isHidden(), item == 1);
        QCOMPARE(chooser.PeriodLabel1->text(), period1);
        QCOMPARE(chooser.PeriodLabel2->text(), period2);
    }

    // The period line says which rows the chosen document takes, as the user picks the
    // document, the SAL and "Stampa tutte le voci" (ticked on the SAL item, where it shows).
    void periodLinePerItem_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("sal");
        QTest::addColumn<bool>("allItems");
        QTest::addColumn<int>("undated");
        QTest::addColumn<QString>("period1");
        QTest::addColumn<QString>("period2");
        const QString rows = QStringLiteral("Verranno considerate le voci del Libretto delle Misure la cui data è");
        const QString book = QStringLiteral("Verranno considerate tutte le voci del Libretto delle Misure");
        const QString undated = QStringLiteral("* * *  Data del SAL da definire  * * *");
        const QString period2 = QStringLiteral("successiva al 30/04/2026 e precedente o uguale al 31/07/2026");
        const QString period3 = QStringLiteral("successiva al 31/07/2026 e precedente o uguale al 30/10/2026");
        QTest::newRow("book, SAL 2") << 0 << 2 << false << 0 << rows << period2;
        QTest::newRow("book, SAL 1") << 0 << 1 << false << 0 << rows << "precedente o uguale al 30/04/2026";
        QTest::newRow("SAL, SAL 3, its period") << 1 << 3 << false << 0 << rows << period3;
        QTest::newRow("SAL, SAL 3, all rows") << 1 << 3 << true << 0 << rows << "precedente o uguale al 30/10/2026";
        QTest::newRow("certificate, SAL 2") << 2 << 2 << false << 0 << rows << period2;
        QTest::newRow("register, SAL 3, all rows ticked") << 3 << 3 << true << 0 << rows << period3;
        QTest::newRow("register summary, SAL 2") << 4 << 2 << false << 0 << rows << "precedente o uguale al 31/07/2026";
        QTest::newRow("register summary, SAL 3, all rows ticked")
            << 4 << 3 << true << 0 << rows << "precedente o uguale al 30/10/2026";
        QTest::newRow("register summary, SAL 3 undated") << 4 << 3 << false << 3 << undated << QString();
        QTest::newRow("sheets to stamp") << 5 << 2 << false << 0 << QString() << QString();
        QTest::newRow("work bodies, SAL 2") << 6 << 2 << false << 0 << book << QString();
        QTest::newRow("categories, SAL 3, all rows ticked") << 7 << 3 << true << 0 << book << QString();
        QTest::newRow("sub-categories, SAL 3 undated") << 8 << 3 << false << 3 << book << QString();
    }
    void periodLinePerItem() {
        QFETCH(int, item);
        QFETCH(int, sal);
        QFETCH(bool, allItems);
        QFETCH(int, undated);
        QFETCH(QString, period1);
        QFETCH(QString, period2);
        TempProgramFolder folder;
        SetUpWorkedJob();
        if (undated > 0) Undate(undated);
        AccountingPrintAllItems = false;
        TForm48 chooser;
        chooser.Items->button(1)->click();
        chooser.SalEdit->setValue(sal);
        if (allItems) {
            QVERIFY(!chooser.AllItemsBox->isHidden());
            chooser.AllItemsBox->click();
        }
        chooser.Items->button(item)->click();
        QCOMPARE(chooser.PeriodLabel1->text(), period1);
        QCOMPARE(chooser.PeriodLabel2->text(), period2);
    }

    // "Stampa definitiva" ticked where the document of the SAL is printed definitively warns
    // once, as "Dati SAL" does; so does a document or SAL changed with the box ticked; a print
    // does not warn again, a new tick does.
    void definitiveAlreadyDoneWarnsOnce() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        SetUpWorkedJob();
        SalTable[2].StampatoDsal = true;
        SalTable[3].StampatoRcon = true;
        const QStringList once{QString::fromUtf8(DefinitiveDoneWarning)};
        TForm48 chooser;
        chooser.Items->button(1)->click();
        chooser.SalEdit->setValue(2);
        QVERIFY(dialogs.messages().isEmpty());
        chooser.DefinitiveBox->click();
        QCOMPARE(dialogs.messages(), once);
        chooser.SalEdit->setValue(3);
        chooser.SalEdit->setValue(2);
        chooser.Items->button(0)->click();
        chooser.Items->button(1)->click();
        QCOMPARE(dialogs.messages(), once);
        // The register of SAL 3 was printed definitively.
        chooser.Items->button(3)->click();
        QCOMPARE(dialogs.messages(), once);
        chooser.SalEdit->setValue(3);
        QCOMPARE(dialogs.messages(), once + once);
        chooser.Items->button(4)->click();  // the summary has no definitive print of its own
        chooser.Items->button(3)->click();
        QCOMPARE(dialogs.messages(), once + once);
        chooser.DefinitiveBox->click();
        chooser.DefinitiveBox->click();
        QCOMPARE(dialogs.messages(), once + once + once);
        QVERIFY(chooser.DefinitiveBox->isChecked());
    }

    // What each item shows; the box beside the SAL names the final statement or instalment.
    void visibility_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("settings");
        QTest::addColumn<bool>("salPanel");
        QTest::addColumn<QString>("finalCaption");
        QTest::newRow("book") << 0 << true << true << QString();
        QTest::newRow("SAL") << 1 << true << true << "SAL Finale";
        QTest::newRow("certificate") << 2 << true << true << "Rata Finale";
        QTest::newRow("register summary") << 4 << true << true << QString();
        QTest::newRow("sheets to stamp") << 5 << false << false << QString();
        QTest::newRow("sub-categories") << 8 << true << false << QString();
    }
    void visibility() {
        QFETCH(int, item);
        QFETCH(bool, settings);
        QFETCH(bool, salPanel);
        QFETCH(QString, finalCaption);
        TempProgramFolder folder;
        SetUpWorkedJob();
        TForm48 chooser;
        chooser.Items->button(item)->click();
        QCOMPARE(!chooser.SettingsButton->isHidden(), settings);
        QCOMPARE(!chooser.PreviewButton->isHidden(), settings);
        QVERIFY(!chooser.PrintButton->isHidden());
        QCOMPARE(!chooser.SalPanel->isHidden(), salPanel);
        QCOMPARE(!chooser.PrintedGroup->isHidden(), salPanel);
        QCOMPARE(!chooser.FinalBox->isHidden(), !finalCaption.isEmpty());
        if (!finalCaption.isEmpty()) QCOMPARE(chooser.FinalBox->text(), finalCaption);
    }

    // "Fogli da vidimare" only prints; a definitive print of a SAL without a date is refused and
    // stores nothing; the printed boxes only mirror the table.
    void dispatch() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        SetUpWorkedJob();
        Undate(3);
        SalTable[2].StampatoCpag = true;
        TForm48 chooser;
        chooser.Items->button(5)->click();
        chooser.PrintButton->click();
        QCOMPARE(PrintDocumentKind, 35);
        // The sheets to stamp go to their own window (none here), with no SAL to store.
        QVERIFY(dialogs.messages().isEmpty());
        QCOMPARE(CurrentSalNumber, 0);

        dialogs.clear();
        chooser.Items->button(0)->click();
        chooser.SalEdit->setValue(3);
        chooser.DefinitiveBox->setChecked(true);
        chooser.PrintButton->click();
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Errore: Data del SAL da definire")});
        QCOMPARE(CurrentSalNumber, 0);
        QVERIFY(!DefinitivePrint);
        QCOMPARE(LastAccountingPrintItem, 0);

        chooser.SalEdit->setValue(2);
        QVERIFY(chooser.PrintedBoxes[2]->isChecked());
        QVERIFY(!chooser.PrintedBoxes[0]->isChecked());
        chooser.PrintedBoxes[0]->click();
        chooser.PrintedBoxes[2]->click();
        QVERIFY(!chooser.PrintedBoxes[0]->isChecked());
        QVERIFY(chooser.PrintedBoxes[2]->isChecked());
    }

    // The choice of the SAL for each kind: caption and boxes.
    void salChoiceForKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("definitive");
        QTest::addColumn<bool>("final");
        QTest::addColumn<bool>("book");
        QTest::newRow("book") << 30 << "Selezionare SAL per la stampa del Libretto" << true << false << true;
        QTest::newRow("SAL") << 31 << "Selezionare SAL per la stampa " << true << true << false;
        QTest::newRow("certificate") << 32 << "Selezionare SAL per la stampa del Certificato" << true << false << false;
        QTest::newRow("register") << 33 << "Selezionare SAL per la stampa del Regostro" << true << false << false;
        QTest::newRow("summary") << 34 << "Selezionare SAL per la stampa del Sommario" << false << false << false;
    }
    void salChoiceForKind() {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(bool, definitive);
        QFETCH(bool, final);
        QFETCH(bool, book);
        TempProgramFolder folder;
        SaveWorkedJob(folder);
        SalChoiceState state = OpenSalChoice(kind);
        TForm31 window(state);
        QCOMPARE(window.windowTitle(), caption);
        QCOMPARE(!window.DefinitiveBox->isHidden(), definitive);
        QCOMPARE(!window.FinalBox->isHidden(), final);
        QCOMPARE(!window.BookNumberEdit->isHidden(), book);
        QCOMPARE(state.Table.cell(2, SalChoiceTotalColumn), QStringLiteral("77 205,00"));
        QCOMPARE(state.Table.cell(2, SalChoiceCertificateColumn), QStringLiteral("32 190,00"));
        QCOMPARE(state.Table.cell(3, SalChoiceCertificateColumn), QString());
        QCOMPARE(window.PeriodLabel2->text(), QStringLiteral("precedente o uguale al 30/04/2026"));
    }

    // "Stampa definitiva" on a SAL whose certificate was printed definitively warns; "OK" keeps
    // the book number of a definitive print in the job's file.
    void salChoiceWarningAndBookNumber() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        SaveWorkedJob(folder);
        SalTable[2].StampatoLmis = true;
        QVERIFY(SaveWorksDataFile(BookFile));
        SalChoiceState state = OpenSalChoice(30);
        TForm31 window(state);
        window.selectRow(2);
        QVERIFY(window.PrintedBoxes[0]->isChecked());
        QVERIFY(dialogs.messages().isEmpty());
        window.DefinitiveBox->click();
        QCOMPARE(dialogs.messages(), QStringList{QString::fromUtf8(DefinitiveDoneWarning)});
        // "Stampa Tabella": the table as report 7, titled by the window.
        QString title;
        InstallGraphicGridRenderer([&](const TextGrid&, int, int, int, int, int, const QSet<int>&, QString&,
                                       const QString&, const QString& t) { title = t; });
        window.PrintButton->click();
        InstallGraphicGridRenderer(nullptr);
        QCOMPARE(title, QStringLiteral("Selezionare SAL per la stampa del Libretto"));
        QCOMPARE(CurrentReportNumber, SalChoiceReportNumber);
        window.BookNumberEdit->setFocus();
        window.BookNumberEdit->selectAll();
        QTest::keyClicks(window.BookNumberEdit, QStringLiteral("3"));
        window.OkButton->click();
        QCOMPARE(window.chosen(), 2);
        QVERIFY(DefinitivePrint);
        QVERIFY(!FinalSal);
        LoadWorksData();
        QCOMPARE(SalTable[2].NumLibr, 3);
        QCOMPARE(SalTable[1].NumLibr, 1);
    }

    // "Dati SAL" asks for the SAL of the document selected in the chooser, whatever was
    // printed last; its choice comes back into the chooser.
    void salDataFromChooser() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        SaveWorkedJob(folder);
        InstallAccountingChooserWindows(nullptr);
        PrintDocumentKind = 30;
        TForm48 chooser;
        chooser.Items->button(2)->click();
        QString caption;
        WhenModal<TForm31>([&](TForm31* window) {
            caption = window->windowTitle();
            window->selectRow(2);
            window->DefinitiveBox->click();
            window->OkButton->click();
        });
        chooser.SalDataButton->click();
        QCOMPARE(caption, QStringLiteral("Selezionare SAL per la stampa del Certificato"));
        QCOMPARE(chooser.SalEdit->value(), 2);
        QVERIFY(chooser.DefinitiveBox->isChecked());
        QCOMPARE(PrintDocumentKind, 30);
    }

    // "Registro di contabilità", "&Dati st.": the register's settings dialog; a title and a
    // margin changed reach the print in hand with "&Anteprima", and "Annulla" leaves its files.
    void registerSettingsFromChooser() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        SaveWorkedJob(folder);
        InstallAccountingChooserWindows(nullptr);
        InstallPrintSettingsWindows(nullptr);
        QList<bool> previews;
        QString title;
        int margin = -1;
        SetAccountingPrintRunner([&](bool preview) {
            previews << preview;
            QVERIFY(LoadPrintLayout(LayoutTarget::L));
            title = GetPrintTitle();
            margin = PrintLayout.LeftMarginPercent;
        });
        TForm48 chooser;
        chooser.Items->button(3)->click();
        chooser.SalEdit->setValue(3);
        QVERIFY(chooser.SettingsButton->isEnabled());
        QString caption;
        WhenModal<TFormDtStLmis>([&](TFormDtStLmis* w) {
            caption = w->windowTitle();
            QVERIFY(!w->TotalInLireBox->isHidden());
            w->TitleBox->setEditText(QStringLiteral("Registro lavori di via Roma"));
            w->LeftEdit->setValue(17);
            w->PreviewButton->click();
        });
        chooser.SettingsButton->click();
        QCOMPARE(caption, QStringLiteral("Stampa Registro di Contabilità - ") + DisplayFileName(BookFile));
        QCOMPARE(PrintDocumentKind, 33);
        QCOMPARE(previews, QList<bool>{true});
        QCOMPARE(title, QStringLiteral("Registro lavori di via Roma"));
        QCOMPARE(margin, 17);

        QFile layoutFile(PrintLayoutFilePath(LayoutTarget::L));
        QVERIFY(layoutFile.open(QIODevice::ReadOnly));
        const QByteArray before = layoutFile.readAll();
        layoutFile.close();
        WhenModal<TFormDtStLmis>([&](TFormDtStLmis* w) {
            w->LeftEdit->setValue(3);
            w->CancelButton->click();
        });
        chooser.SettingsButton->click();
        QCOMPARE(previews.size(), 1);
        QVERIFY(layoutFile.open(QIODevice::ReadOnly));
        QCOMPARE(layoutFile.readAll(), before);
        SetAccountingPrintRunner(nullptr);
    }

    // The same from the job's saved rows through the real engine: the preview's "Crea Pdf di
    // tutto" writes a first page with the title typed and the wider left margin; "Annulla" then
    // leaves both L files as the preview wrote them.
    void registerPreviewToPdf() {
        if (!HavePoppler()) QSKIP("poppler-utils missing");
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WriteDatedBook(folder.path(QStringLiteral("job")));
        InstallAccountingChooserWindows(nullptr);
        InstallPrintSettingsWindows(nullptr);
        const QString pdf = folder.path(QStringLiteral("registro.pdf"));
        dialogs.saveFiles << pdf;
        const QString title = QStringLiteral("Registro lavori di via Roma");
        bool previewed = false;
        TForm48 chooser;
        chooser.Items->button(3)->click();  // "Registro di contabilità"
        chooser.SalEdit->setValue(3);
        WhenModal<TFormDtStLmis>([&](TFormDtStLmis* w) {
            w->TitleBox->setEditText(title);
            w->LeftEdit->setValue(17);
            w->NotesMemo->setPlainText(QStringLiteral("Nota del registro"));
            WhenModal<TForm29>([&](TForm29* preview) {
                previewed = true;
                // The register's pages alone: the covers have tests of their own.
                if (preview->CheckBox_Cop->isChecked()) preview->CheckBox_Cop->click();
                preview->PdfAllButton->trigger();
                preview->ExitButton->trigger();
            });
            w->PreviewButton->click();
        });
        chooser.SettingsButton->click();
        QVERIFY(previewed);
        QCOMPARE(PrintDocumentKind, 33);
        // The register adds the payments of SALs 1 and 2, whose certificates were never recorded.
        QCOMPARE(dialogs.messages(),
                 (QStringList{QStringLiteral("ATTENZIONE: Certificati di pagamento N. 1, 2 non registrati: gli acconti "
                                             "stampati non li comprendono"),
                              QStringLiteral("File ") + pdf + QStringLiteral(" creato")}));

        const FirstPageWords page = ReadFirstPageWords(pdf);
        QVERIFY(page.width > 0 && !page.words.isEmpty());
        QStringList text;
        double left = page.width;
        for (const auto& [x, word] : page.words) {
            text << word;
            left = std::min(left, x);
        }
        const QString joined = text.join(QLatin1Char(' '));
        QVERIFY2(joined.contains(title), qPrintable(joined));
        // 17 % of the width inside the sheet's edge, where the default leaves 5 %.
        QVERIFY2(left / page.width > 0.15 && left / page.width < 0.25,
                 qPrintable(QString::number(left) + QStringLiteral(" of ") + QString::number(page.width)));

        const QString layoutPath = PrintLayoutFilePath(LayoutTarget::L);
        const QString notesPath = PrintNotesFilePath(LayoutTarget::L);
        const QByteArray layoutBefore = ReadFileBytes(layoutPath);
        const QByteArray notesBefore = ReadFileBytes(notesPath);
        QVERIFY(!layoutBefore.isEmpty() && !notesBefore.isEmpty());
        WhenModal<TFormDtStLmis>([&](TFormDtStLmis* w) {
            w->TitleBox->setEditText(QStringLiteral("Altro titolo"));
            w->LeftEdit->setValue(3);
            w->NotesMemo->setPlainText(QStringLiteral("Altra nota"));
            w->CancelButton->click();
        });
        chooser.SettingsButton->click();
        QCOMPARE(ReadFileBytes(layoutPath), layoutBefore);
        QCOMPARE(ReadFileBytes(notesPath), notesBefore);
        QCOMPARE(dialogs.messages().size(), 2);  // the warning and the PDF's, nothing since
    }

    // From the main window: "Stampa Elaborati" of the book, "Certificato di pagamento", SAL 2,
    // "&Dati st.": the composer shows 32.190,00 and "&OK" writes the certificate file, which the
    // certificate's settings dialog then leaves as it is.
    void certificateFromMainWindow() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const MainCommand* command = FindMainCommand(Action::PrintBook);
        QVERIFY(command && command->built);
        TForm1 main(folder.path(), {});
        SaveWorkedJob(folder);
        InstallAccountingChooserWindows(&main);
        InstallCertificateComposerWindow(&main);
        QString amount, caption, settingsCaption;
        QByteArray written;
        WhenModal<TForm48>([&](TForm48* chooser) {
            WhenModal<TForm28>([&](TForm28* composer) {
                caption = composer->windowTitle();
                QVERIFY(FormulasInNumbers);  // typed amounts may be formulas
                amount = composer->Edit6->text();
                composer->OkButton->click();
            });
            // Then the certificate's settings, left with "Annulla".
            WhenModal<TFormDtStCert>([&](TFormDtStCert* settings) {
                written = ReadFileBytes(CertificateTempFile());
                settingsCaption = settings->windowTitle();
                settings->CancelButton->click();
            });
            chooser->Items->button(2)->click();
            chooser->SalEdit->setValue(2);
            chooser->SettingsButton->click();
            chooser->CloseButton->click();
        });
        main.RunCommand(Action::PrintBook);
        QCOMPARE(settingsCaption, QStringLiteral("Stampa Certificato"));
        QVERIFY(!written.isEmpty());
        QCOMPARE(ReadFileBytes(CertificateTempFile()), written);
        QCOMPARE(caption, QStringLiteral("Certificato di Pagamento - ") + DisplayFileName(BookFile));
        QCOMPARE(amount.remove(QLatin1Char(' ')), QStringLiteral("32190,00"));
        QCOMPARE(PrintDocumentKind, 32);
        QCOMPARE(CurrentSalNumber, 2);
        QVERIFY(QFileInfo::exists(folder.path(QStringLiteral("CpagstLa.dat"))));
        QCOMPARE(CertificateAmount, 32190.0);
        QVERIFY(!FormulasInNumbers);
        QVERIFY(dialogs.messages().isEmpty());
        QCOMPARE(LastAccountingPrintItem, 2);
    }
};

QUIB_TEST_MAIN(TestAccountingPrintChooser)
#include "tst_accounting_print_chooser.moc"
