// The payment certificate's print: its file read back by sections, the box of the previous
// certificates, a missing file, and the settings dialog "Stampa Certificato" with its named
// configuration, its buttons and the certificate file it must leave alone.
#include "accounting/book_print_fixture.h"
#include "estimating/book_rows.h"
#include "accounting/payment_certificate.h"
#include "accounting/works_data_file.h"
#include "core/line_file.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "prints/accounting_print.h"
#include "prints/certificate_print.h"
#include "printing/export_table.h"
#include "printing/print_layout.h"
#include "prints/print_settings.h"
#include "prints/ui/certificate_settings_window.h"
#include "prints/ui/print_settings_window.h"
#include "support/dialog_checks.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

const QString CertMarker = QString::fromLatin1(CertificateSectionEnd);

// A certificate file as the composer writes it: two heading lines, two recitals, three
// amount rows (the middle one empty), the certifying lines, date, signer, insurance.
QStringList CertFileLines() {
    return {QStringLiteral("Comune di Roccabella"), QStringLiteral("Provincia di Teramo"), CertMarker,
            QStringLiteral("CERTIFICATO N. 25 per il pagamento della Venticinquesima rata di euro  1 000,00"),
            QStringLiteral("Il sottoscritto DIRETTORE DEI LAVORI"), QStringLiteral("VISTO il Contratto"), CertMarker,
            QStringLiteral("Per lavori e somministrazioni"), QStringLiteral("1 200,00"), QString(), QString(), QString(),
            QString(), QStringLiteral("RISULTA IL CREDITO DELL'IMPRESA in euro"), QString(), QStringLiteral("1 000,00"),
            CertMarker, QStringLiteral("C E R T I F I C A"), QStringLiteral("che si puo' pagare"), CertMarker,
            QStringLiteral("10/10/2024"), QStringLiteral("1"), QStringLiteral("Gli operai sono assicurati"), CertMarker};
}

// SALs 1 to 25 dated, each certificate k of k x 1 000,00 on day k of October 2023 (25: none
// yet), the advance 5 000,00; the certificate file written; the layout of kind 32 in hand.
void CertTwentyFiveSals(const QString& folder) {
    WriteDatedBook(folder, FixtureBookRows(), [] {
        for (int k = 1; k <= 25; ++k) {
            DateSal(k, 1 + (k - 1) % 28, 1 + (k - 1) / 28, 2024);
            if (k < 25) {
                SalTable[k].TOTCPG = 1000.0 * k;
                SalTable[k].EGG = std::uint16_t(k);
                SalTable[k].EMM = 10;
                SalTable[k].EAA = 2023;
            }
        }
        ContractAdvance = 5000;
    });
    PrintDocumentKind = 32;
    LoadPrintLayout(LayoutTarget::D);
    SavePrintLayout(LayoutTarget::L);
    QVERIFY(WriteLineFile(CertificateTempFile(), CertFileLines()));
}

// The layout the golden "~08" was written from (tests/data/golden_print_config.py).
void CertScenarioLayout() {
    PrintDocumentKind = 32;
    SetDefaultPrintLayout();
    PrintLayoutRecord& l = PrintLayout;
    l.ColourPrint = true;
    l.OptionFlags[0] = false;
    l.OptionFlags[1] = true;
    l.FitColumnsToFont = true;
    l.Justified = false;
    l.LabelColour = 0x010203;
    l.RuleColour = 0x040506;
    l.RuleThickness = 24;
    l.TopMarginPercent = 13;
    l.BottomMarginPercent = 14;
    l.LeftMarginPercent = 11;
    l.RightMarginPercent = 12;
    l.ColumnPercents = {21, 22, 23, 24, 25, 26, 27, 28, 29};
}

PrintSettingsForm CertShownForm() {
    PrintSettingsForm form;
    form.Dialog = PrintSettingsDialog::Cert;
    AdaptDialogToKind(form);
    ShowLayoutInDialog(form);
    return form;
}

}  // namespace

class TestCertificatePrint : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }
    void cleanup() {
        SetAccountingPrintRunner(nullptr);
        SetPrintSettingsWindow(nullptr);
    }

    // Each section stops at its marker or at the end of the file.
    void reader_data() {
        QTest::addColumn<int>("keep");
        QTest::addColumn<int>("amounts");
        QTest::addColumn<QString>("signer");
        QTest::addColumn<bool>("insuranceEmpty");
        QTest::newRow("whole") << int(CertFileLines().size()) << 3 << QStringLiteral("1") << false;
        QTest::newRow("cut in the amounts") << 10 << 1 << QString() << true;
        QTest::newRow("cut after the signer") << 22 << 3 << QStringLiteral("1") << true;
    }
    void reader() {
        QFETCH(int, keep);
        QFETCH(int, amounts);
        QFETCH(QString, signer);
        QFETCH(bool, insuranceEmpty);
        const CertificateFile file = ReadCertificateLines(CertFileLines().mid(0, keep));
        QCOMPARE(file.Heading, QStringList({"Comune di Roccabella", "Provincia di Teramo"}));
        QVERIFY(file.CertificateLine.startsWith(QStringLiteral("CERTIFICATO N. 25")));
        QCOMPARE(int(file.Amounts.size()), amounts);
        QCOMPARE(file.Amounts[0].Partial, QStringLiteral("1 200,00"));
        QCOMPARE(file.Signer, signer);
        QCOMPARE(file.InsuranceEmpty, insuranceEmpty);
        QCOMPARE(CertificateSignerLine(signer), signer == QLatin1String("1") ? QStringLiteral("IL DIRETTORE DEI LAVORI")
                                                                            : QStringLiteral("IL RESPONSABILE DEL PROCEDIMENTO"));
    }

    // The certificate of SAL 25: the box lists SAL 5 to 24 where the certificate line left it,
    // but its "Totale" is every previous certificate: 1 000 x (1 + ... + 24) = 300 000,00.
    void previousCertificatesOfSal25() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        CertTwentyFiveSals(folder.path(QStringLiteral("job")));
        CurrentSalNumber = 25;
        AccountingPrintEngine engine;
        QVERIFY(ComposeAccountingDocument(engine));
        QStringList numbers;
        const RigaStCpag* title = nullptr;
        const RigaStCpag* certificateLine = nullptr;
        QString total, advance;
        int boxRows = 0;
        for (const RigaStCpag& line : engine.CertificateLines) {
            if (line.Slav.startsWith(QStringLiteral("CERTIFICATO N. 25"))) certificateLine = &line;
            if (line.TipoDesc != CertificateBoxRow) continue;
            if (line.Slav == QLatin1String("Certificati Precedenti")) title = &line;
            if (line.TipoLineeSx == CertificateBoxThreeCells && line.Slav != QLatin1String("N.")) {
                ++boxRows;
                if (!line.Slav.isEmpty()) numbers << line.Slav;
            }
            if (line.Slav == QLatin1String("Totale")) total = line.s5;
            if (line.Slav == QLatin1String("Anticipaz.")) advance = line.s5;
        }
        QVERIFY(title && certificateLine);
        QCOMPARE(title->Npag, certificateLine->Npag);
        QVERIFY(title->Nrig > certificateLine->Nrig);
        QCOMPARE(boxRows, PreviousCertificateRows);
        QStringList expected;
        for (int k = 5; k <= 24; ++k) expected << QString::number(k);
        QCOMPARE(numbers, expected);
        QCOMPARE(total.remove(QLatin1Char(' ')).remove(QLatin1Char('.')), QStringLiteral("300000,00"));
        QCOMPARE(advance.remove(QLatin1Char(' ')).remove(QLatin1Char('.')), QStringLiteral("5000,00"));
        // SAL 5's row: its date and amount.
        for (const RigaStCpag& line : engine.CertificateLines)
            if (line.TipoDesc == CertificateBoxRow && line.Slav == QLatin1String("5")) {
                QCOMPARE(line.s5, QStringLiteral("05/10/2023"));
                QCOMPARE(QString(line.s6).remove(QLatin1Char(' ')).remove(QLatin1Char('.')), QStringLiteral("5000,00"));
            }
        // The export table: one row per line, text and the two values.
        FillExportFromCertificateLines(engine.CertificateLines);
        QCOMPARE(ExportTable.rowCount(), int(engine.CertificateLines.size()));
        QCOMPARE(ExportTable.columnCount(), 3);
        QVERIFY(dialogs.shown.isEmpty());
        FreeBookRows();
    }

    // Without its file the certificate is not printed, and a definitive print records nothing.
    void missingFileStopsThePrint() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        CertTwentyFiveSals(folder.path(QStringLiteral("job")));
        QVERIFY(QFile::remove(CertificateTempFile()));
        CurrentSalNumber = 25;
        DefinitivePrint = true;
        CertificateAmount = 1000;
        AccountingPrintEngine engine;
        QVERIFY(!ComposeAccountingDocument(engine));
        QVERIFY(engine.CertificateLines.empty());
        QVERIFY2(!dialogs.messages().filter(CertificateTempFile().section(QLatin1Char('/'), -1)).isEmpty(),
                 qPrintable(dialogs.messages().join(QLatin1Char('\n'))));
        FreeBookRows();
        ResetWorksData();
        QVERIFY(LoadWorksData());
        QVERIFY(!SalTable[25].StampatoCpag);
        QCOMPARE(SalTable[25].TOTCPG, 0.0);
    }

    // "~08": the dialog's fifteen controls, the text of "Interlinea" as typed, no notes part;
    // read back it gives the same layout.
    void goldenConfiguration() {
        TempProgramFolder folder;
        CertScenarioLayout();
        PrintSettingsForm form = CertShownForm();
        QCOMPARE(form.Caption, QStringLiteral("Stampa Certificato"));
        QCOMPARE(form.Thickness, 3);  // 24 shown modulo 21
        form.Thickness = 4;
        form.LineSpacingText = QStringLiteral("1,5");
        const QString path = folder.path(QStringLiteral("Prova.~08"));
        QVERIFY(SaveNamedPrintSettings(form, path));
        QCOMPARE(ReadFileBytes(path), ReadFileBytes(FixturePath(QStringLiteral("golden_print_config.~08"))));

        SetDefaultPrintLayout();
        PrintSettingsForm other = CertShownForm();
        QVERIFY(LoadNamedPrintSettings(other, path));
        QCOMPARE(other.LineSpacingText, QStringLiteral("1,5"));
        StoreDialogInLayout(other);
        const PrintLayoutRecord& l = PrintLayout;
        QVERIFY(!l.OptionFlags[0] && l.OptionFlags[1] && l.ColourPrint && l.FitColumnsToFont);
        QCOMPARE(l.ColumnPercents[0], 21);
        QCOMPARE(l.ColumnPercents[4], 25);
        QCOMPARE(l.ColumnPercents[5], 26);
        QCOMPARE(l.ColumnPercents[3], 3);  // the gap is no control: the default of kind 32 stays
        QCOMPARE(l.LineSpacingFactor, 1.5);
        QCOMPARE(l.RuleThickness, 4);
    }

    // Every way through the dialog leaves the certificate file as the composer wrote it; in
    // the edit mode "&Anteprima" starts the print while the dialog is still on the screen.
    void certificateFileUntouched_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<bool>>("runs");
        QTest::newRow("edit, preview") << 1 << QStringLiteral("&Anteprima") << QList<bool>{true};
        QTest::newRow("edit, defaults saved, cancelled")
            << 1 << QStringLiteral("Salva configurazione") << QList<bool>{};
        QTest::newRow("direct preview") << 2 << QString() << QList<bool>{true};
        QTest::newRow("direct print") << 3 << QString() << QList<bool>{false};
    }
    void certificateFileUntouched() {
        QFETCH(int, mode);
        QFETCH(QString, button);
        QFETCH(QList<bool>, runs);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        CertTwentyFiveSals(folder.path(QStringLiteral("job")));
        FreeBookRows();
        const QByteArray before = ReadFileBytes(CertificateTempFile());
        QVERIFY(!before.isEmpty());
        InstallPrintSettingsWindows(nullptr);
        QList<bool> started;
        bool dialogShown = false;
        SetAccountingPrintRunner([&](bool preview) {
            started << preview;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<TFormDtStCert*>(w) && w->isVisible()) dialogShown = true;
        });
        if (mode == PrintSettingsEdit)
            WhenModal<TFormDtStCert>([&](TFormDtStCert* w) {
                QCOMPARE(w->PageControl1->tabText(w->PageControl1->currentIndex()), QStringLiteral("Dimensioni"));
                for (QPushButton* b : w->findChildren<QPushButton*>())
                    if (b->text() == button) b->click();
                if (w->isVisible()) w->CancelButton->click();
            });
        ShowCertificatePrintSettings(mode);
        QCOMPARE(started, runs);
        if (mode == PrintSettingsEdit && !runs.isEmpty()) QVERIFY(dialogShown);
        QCOMPARE(ReadFileBytes(CertificateTempFile()), before);
        // The print in hand is the layout the dialog had.
        QVERIFY(LoadPrintLayout(LayoutTarget::L));
    }
};

QUIB_TEST_MAIN(TestCertificatePrint)
#include "tst_certificate_print.moc"
