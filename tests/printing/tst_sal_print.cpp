// The progress statement (SAL) and, end to end, the definitive prints of a job's three SALs
// from the main window: book, register, SAL and payment certificate, each to PDF, and what the
// job records of them.
//
// The worked job: A.01 10,00 m³, A.02 152,35 m³ (20 % labour), S.01 500,00 cad (100 % safety); discount
// -12,37 %, safety not discounted, labour discounted; contract 86 613,34, advance 8 661,33;
// VAT 10 %, certificates rounded down to 10. Rows by SAL (31/03, 30/06, 30/09/2024):
// SAL 1 A.01 2000, A.02 100, S.01 2; SAL 2 A.01 1000, A.02 200, S.01 1; SAL 3 A.02 150, S.01 1,
// A.01 -200. Retentions typed per SAL ("Anticipazione del 10%", "Ritenuta per infortuni
// 0.5%"): 3 187,64 and 159,38; 6 784,03 and 339,20; 8 661,33 and 433,07. Every expected figure
// is worked below in whole cents from these data.
#include "accounting/book_print_fixture.h"
#include "estimating/book_rows.h"
#include "accounting/payment_certificate.h"
#include "accounting/works_data.h"
#include "accounting/ui/certificate_composer_window.h"
#include "accounting/works_data_file.h"
#include "app/main_commands.h"
#include "app/main_window.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/settings.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "documents/page_model_renderer.h"
#include "estimating/row_file.h"
#include "prints/accounting_print.h"
#include "prints/estimate_print.h"
#include "printing/print_layout.h"
#include "prints/ui/accounting_print_chooser.h"
#include "prints/ui/bill_preview_window.h"
#include "printing/ui/program_printer.h"
#include "support/dialog_checks.h"
#include "support/file_bytes.h"
#include "support/pdf_tools.h"
#include "support/preview_driving.h"
#include "support/scripted_dialogs.h"
#include "support/shipped_models.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScrollBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>

#include <functional>
#include <vector>

using namespace quib;
using namespace quib::test;

namespace {

// --- The worked job ------------------------------------------------------------------------------

const FixtureArticle SalArticles[] = {
    {101, "A.01", "Scavo di sbancamento", 10, "m³"},
    {102, "A.02", "Calcestruzzo per strutture", 152.35, "m³"},
    {301, "S.01", "Oneri per la sicurezza", 500, "cad"},
};
const qint64 SalPriceCents[] = {1000, 15235, 50000};

struct SalWorkedRow {
    int article;  // index in SalArticles
    int quantity;
    int day, month;
    int sal;
};
const SalWorkedRow SalWorkedRows[] = {
    {0, 2000, 10, 3, 1}, {1, 100, 31, 3, 1}, {2, 2, 15, 3, 1},  //
    {0, 1000, 20, 5, 2}, {1, 200, 30, 6, 2}, {2, 1, 1, 6, 2},   //
    {1, 150, 10, 8, 3},  {2, 1, 1, 9, 3},    {0, -200, 30, 9, 3},
};
const qint64 SalRetentions[3][2] = {{318764, 15938}, {678403, 33920}, {866133, 43307}};
const int SalCertificateDays[3][2] = {{5, 4}, {5, 7}, {4, 10}};
constexpr qint64 SalDiscount = -1237;  // hundredths of a percent
constexpr qint64 SalAdvance = 866133;
constexpr qint64 SalStep = 1000;
constexpr qint64 SalVat = 1000;  // 10 %

// a / b rounded half away from zero.
qint64 SalDivide(qint64 a, qint64 b) {
    const qint64 q = a / b, r = a % b;
    if (2 * (r < 0 ? -r : r) >= (b < 0 ? -b : b)) return q + ((a < 0) != (b < 0) ? -1 : 1);
    return q;
}
qint64 SalShare(qint64 cents, qint64 hundredths) { return SalDivide(cents * hundredths, 10000); }

// The worked figures of SAL n (every item up to its date), in cents.
struct SalFigures {
    qint64 gross = 0, safety = 0, variation = 0, net = 0;
    qint64 certificate = 0, vat = 0;
};
SalFigures WorkedSal(int n) {
    SalFigures f;
    for (const SalWorkedRow& r : SalWorkedRows) {
        if (r.sal > n) continue;
        const qint64 amount = r.quantity * SalPriceCents[r.article];
        f.gross += amount;
        if (r.article == 2) f.safety += amount;
    }
    f.variation = SalShare(f.gross - f.safety, SalDiscount);
    f.net = f.gross + f.variation;
    qint64 previous = 0;
    for (int k = 1; k < n; ++k) previous += WorkedSal(k).certificate;
    const qint64 credit = f.net - SalRetentions[n - 1][0] - SalRetentions[n - 1][1] - previous;
    f.certificate = n == 3 ? credit : credit / SalStep * SalStep;  // the final one is not rounded
    f.vat = SalShare(f.certificate, SalVat);
    return f;
}

// "1234567" cents as the program writes it without separators: "12345,67".
QString SalCents(qint64 cents) {
    const qint64 a = cents < 0 ? -cents : cents;
    return (cents < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) + QLatin1Char(',') +
           QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

RowList SalBookRows(double secondExcavationPrice = 10) {
    RowList rows;
    int i = 0;
    for (const SalWorkedRow& r : SalWorkedRows) {
        const FixtureArticle& a = SalArticles[r.article];
        double price = a.price;
        if (i++ == 3) price = secondExcavationPrice;
        RowNode row = DatedRow(a.code, a.alpha, {QString::number(r.quantity)}, price, r.day, r.month, 2024,
                               QStringLiteral("Misura %1").arg(i));
        if (r.article == 2) row.SafetyPercent = 100;
        if (r.article == 1) row.LabourPercent = 20;
        rows.push_back(row);
    }
    return rows;
}

// Writes the worked job (book "Strada" in folder/job) through the program's writers and makes
// it the current book.
void WriteSalJob(const QString& folder, const RowList& rows = SalBookRows(), bool safetyNotDiscounted = true) {
    QDir().mkpath(folder + QStringLiteral("/Prezzari"));
    const QString reference = folder + QStringLiteral("/Prezzari/Regionale");
    const QString book = folder + QStringLiteral("/Strada");
    WritePriceList(reference, 1, SalArticles);
    WritePriceList(book, 0, SalArticles);
    RowFileHeader header = FixtureHeader(reference);
    header.NoDiscountOnSafety = safetyNotDiscounted;
    SaveRowFile(book + QStringLiteral(".L6d"), rows, header);
    FreeArticleList(0);
    FreeArticleList(1);
    PriceListFile[0].clear();
    PriceListFile[1].clear();
    ResetArticleData(false);
    SelectMeasurementBook(book + QStringLiteral(".L6d"));
    ResetWorksData();
    DateSal(1, 31, 3, 2024);
    DateSal(2, 30, 6, 2024);
    DateSal(3, 30, 9, 2024);
    ContractAdvance = double(SalAdvance) / 100;
    TenderVariationPercent = double(SalDiscount) / 100;
    CertificateVatPercent = 10;
    CertificateRoundingStep = double(SalStep) / 100;
    CertificateShowVat = CertificateShowRounding = true;
    MainContract.Importo = 86613.34;
    for (int n = 1; n <= 3; ++n) {
        TRecSAL& sal = SalTable[n];
        sal.SommeRit[4] = double(SalRetentions[n - 1][0]) / 100;
        sal.SommeRit[5] = double(SalRetentions[n - 1][1]) / 100;
        sal.EGG = std::uint16_t(SalCertificateDays[n - 1][0]);
        sal.EMM = std::uint16_t(SalCertificateDays[n - 1][1]);
        sal.EAA = 2024;
    }
    QVERIFY(SaveWorksData());
}

// The SAL's layout of the print in hand: the defaults of kind 31 with measurement lines.
void SalLayout() {
    PrintDocumentKind = 31;
    LoadPrintLayout(LayoutTarget::D);
    PrintLayout.OptionFlags[0] = false;  // "solo Somme"
    SavePrintLayout(LayoutTarget::L);
}

qint64 SalToCents(double value) { return qRound64(value * 100); }

// pdftotext's lines with the thousands separators taken out of the figures.
QStringList SalPdfLines(const QString& pdf) {
    QString text = PdfText(pdf);
    text.replace(QRegularExpression(QStringLiteral(R"((?<=\d)[ .](?=\d{3}(?:[ ,.]|$)))"),
                                    QRegularExpression::MultilineOption),
                 QString());
    return text.split(QLatin1Char('\n'));
}

// Some line of the text holds the label and, after it, the figure.
void SalVerifyLine(const QStringList& lines, const QString& label, const QString& figure) {
    const QRegularExpression re(QRegularExpression::escape(label) + QStringLiteral(R"(.*(?<![\d,])-?)") +
                                QRegularExpression::escape(figure) + QStringLiteral(R"((?![\d,]))"));
    // On failure the lines with figures after a text (the recap's, the totals).
    const QStringList figures = lines.filter(QRegularExpression(QStringLiteral(R"([A-Za-z].*\d,\d\d)")));
    QVERIFY2(!lines.filter(re).isEmpty(), qPrintable(label + QStringLiteral(" ") + figure + QStringLiteral("\n") +
                                                     figures.join(QLatin1Char('\n'))));
}

// The composed SAL's dump (page, line and kind first, then the cells).
QStringList SalDump(AccountingPrintEngine& engine) {
    if (!ComposeAccountingDocument(engine)) return {};
    return DumpComposition(engine);
}


// --- The job with five SALs ------------------------------------------------------------------------

// The worked job with SAL 4 on 31/12/2024, A.01 107,35 m³ measured on 15/11/2024 (1 073,50),
// and SAL 5 on 31/01/2025 without rows of its own: the book holds 99 631,00 to its date.
struct FiveSalRow {
    int article;
    qint64 hundredths;  // the quantity
    int sal;
    int item;  // the order number: runs of one article are one item
};
std::vector<FiveSalRow> FiveSalRows() {
    std::vector<FiveSalRow> rows;
    int item = 0, previous = -1;
    for (const SalWorkedRow& r : SalWorkedRows) {
        if (r.article != previous) ++item;
        previous = r.article;
        rows.push_back({r.article, qint64(r.quantity) * 100, r.sal, item});
    }
    rows.push_back({0, 10735, 4, item});  // after A.01 -200: the same run
    return rows;
}

// Works, safety and labour of the rows chosen, in cents: every row here is whole cents, and
// so is 20 % of each A.02 amount.
struct FiveSalWorked {
    qint64 gross = 0, safety = 0, labour = 0;
    qint64 net() const { return gross + SalShare(gross - safety, SalDiscount); }
};
FiveSalWorked WorkedFive(const std::function<bool(const FiveSalRow&)>& chosen) {
    FiveSalWorked f;
    for (const FiveSalRow& r : FiveSalRows()) {
        if (!chosen(r)) continue;
        const qint64 amount = r.hundredths * SalPriceCents[r.article] / 100;
        f.gross += amount;
        if (r.article == 2) f.safety += amount;
        if (r.article == 1) f.labour += amount / 5;
    }
    return f;
}
FiveSalWorked WorkedFiveToDate(int n) {
    return WorkedFive([n](const FiveSalRow& r) { return r.sal <= n; });
}

// What was recorded before the print of SAL n.
enum class Recorded { InOrder, PreviousSkipped, Nothing };
// The certificate recorded for SAL 4 in order (its retentions are not part of the job).
constexpr qint64 FourthCertificate = 50000;

void WriteFiveSalJob(const QString& folder, int n, Recorded before) {
    RowList rows = SalBookRows();
    rows.push_back(DatedRow(101, "A.01", {QStringLiteral("107.35")}, 10, 15, 11, 2024, QStringLiteral("Misura 10")));
    WriteSalJob(folder, rows);
    DateSal(4, 31, 12, 2024);
    DateSal(5, 31, 1, 2025);
    for (int k = 1; k < n && before != Recorded::Nothing; ++k) {
        if (before == Recorded::PreviousSkipped && k == n - 1) continue;
        const FiveSalWorked f = WorkedFiveToDate(k);
        TRecSAL& sal = SalTable[k];
        sal.StampatoDsal = sal.StampatoCpag = true;
        sal.TotSAL2 = double(f.gross) / 100;
        sal.TotSicr = double(f.safety) / 100;
        sal.TOTCPG = double(k <= 3 ? WorkedSal(k).certificate : FourthCertificate) / 100;
    }
    QVERIFY(SaveWorksData());
}

// The payments a final SAL n deducts: the advance and the certificates recorded before.
qint64 RecordedPayments(int n, Recorded before) {
    qint64 paid = SalAdvance;
    for (int k = 1; k < n && before != Recorded::Nothing; ++k)
        if (!(before == Recorded::PreviousSkipped && k == n - 1)) paid += k <= 3 ? WorkedSal(k).certificate : FourthCertificate;
    return paid;
}

// --- Covers ------------------------------------------------------------------------------------

// The worked job in folder/job as the main window's book, with the works it is for, SALs 1 to
// recorded printed definitively with their certificates, the shipped cover models in their
// slots, covers allowed and "Copertina" ticked.
void SetUpCoveredSalJob(const TempProgramFolder& folder, TForm1& main, int recorded = 1) {
    QVERIFY(CopyShippedModels(folder.path()));
    WriteSalJob(folder.path(QStringLiteral("job")));
    WorksPage.value(u"18") = QStringLiteral("Sistemazione della strada comunale");
    for (int n = 1; n <= recorded; ++n) {
        TRecSAL& sal = SalTable[n];
        sal.StampatoLmis = sal.StampatoDsal = sal.StampatoCpag = sal.StampatoRcon = true;
        sal.TotSAL2 = double(WorkedSal(n).gross) / 100;
        sal.TotSicr = double(WorkedSal(n).safety) / 100;
        sal.TOTCPG = double(WorkedSal(n).certificate) / 100;
    }
    QVERIFY(SaveWorksData());
    // After the main window's start, which reads the settings.
    SetDefaultCoverModelNames(2);
    Settings.AllowCovers = true;
    AccountingPrintCover = true;
    InstallAccountingChooserWindows(&main);
    InstallCertificateComposerWindow(&main);
    SetAccountingPrintRunner(RunAccountingPrint);
}

// "Stampa Elaborati" of the book: the chooser's item for SAL 2, "Stampa definitiva" and "SAL
// Finale" / "Rata Finale" as asked, the composer confirmed for the certificate; then "&Anteprima"
// with inPreview acting before "Esci", or the direct "&Stampa" when inPreview is empty.
void PrintFromChooser(TForm1& main, int item, bool definitive, bool final, std::function<void(TForm29*)> inPreview,
                      bool allItems = true) {
    WhenModal<TForm48>([=](TForm48* chooser) {
        chooser->Items->button(item)->click();
        chooser->SalEdit->setValue(2);
        if (chooser->DefinitiveBox->isChecked() != definitive) chooser->DefinitiveBox->click();
        if (chooser->FinalBox->isEnabled() && chooser->FinalBox->isChecked() != final) chooser->FinalBox->click();
        if (chooser->AllItemsBox->isEnabled() && chooser->AllItemsBox->isChecked() != allItems)
            chooser->AllItemsBox->click();
        if (item == 2) WhenModal<TForm28>([](TForm28* composer) { composer->OkButton->click(); });
        if (inPreview) {
            WhenModal<TForm29>([inPreview](TForm29* preview) {
                inPreview(preview);
                preview->ExitButton->trigger();
            });
            chooser->PreviewButton->click();
        } else {
            chooser->PrintButton->click();
        }
        chooser->CloseButton->click();
    });
    main.RunCommand(Action::PrintBook);
}

int PdfPages(const QString& pdf) {
    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
    return 0;
}

QString PdfPageText(const QString& pdf, int page) {
    const QString n = QString::number(page);
    return RunTool(QStringLiteral("pdftotext"),
                   {QStringLiteral("-f"), n, QStringLiteral("-l"), n, QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

class SalTitleProbe : public AccountingPrintEngine {
public:
    using AccountingPrintEngine::PageTitle;
};

}  // namespace

class TestSalPrint : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }
    void cleanup() {
        SetAccountingPrintRunner(nullptr);
        PageModelDrawCheck = nullptr;
    }

    // Which rows a SAL lists and how they gather: SAL 1 and "Stampa tutte le voci" take every
    // row up to the date, else the period; rows of one article and price join one group
    // wherever they stand; at another price they make a group of their own. Without safety
    // outside the discount the recap is the short one.
    void composition_data() {
        QTest::addColumn<int>("sal");
        QTest::addColumn<bool>("allItems");
        QTest::addColumn<double>("secondPrice");
        QTest::addColumn<bool>("safetyApart");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        const QString sommano = QStringLiteral(R"(>Sommano m³\|)");
        QTest::newRow("SAL 1 lists its rows whatever the box")
            << 1 << false << 10.0 << true
            << QStringList{sommano + R"(2 000,00\|10,00\|20 000,00\|)", sommano + R"(100,00\|152,35\|15 235,00\|)",
                           R"(>Sommano cad\|2,00\|500,00\|1 000,00\|)"}
            << QStringList{R"(1 000,00\|10,00)"};
        QTest::newRow("SAL 2 by its period")
            << 2 << false << 10.0 << true
            << QStringList{sommano + R"(1 000,00\|10,00\|10 000,00\|)", sommano + R"(200,00\|152,35\|30 470,00\|)"}
            << QStringList{R"(2 000,00)", R"(3 000,00)"};
        QTest::newRow("SAL 2 with every item up to its date")
            << 2 << true << 10.0 << true
            << QStringList{sommano + R"(3 000,00\|10,00\|30 000,00\|)", sommano + R"(300,00\|152,35\|45 705,00\|)"}
            << QStringList{R"(>Sommano m³\|2 000,00)"};
        QTest::newRow("rows apart at one price: one group")
            << 3 << true << 10.0 << true
            << QStringList{R"(^p\d+ l\d+ t\d \|1\|\|\|<A\.01\))", sommano + R"(2 800,00\|10,00\|28 000,00\|)",
                           R"(^p\d+ l\d+ t\d \|2\|\|\|<A\.02\))", R"(^p\d+ l\d+ t\d \|3\|\|\|<S\.01\))"}
            << QStringList{R"(\|4\|\|\|<A\.01\))"};
        QTest::newRow("another price: two groups")
            << 2 << true << 11.0 << true
            << QStringList{sommano + R"(2 000,00\|10,00\|20 000,00\|)", R"(\|4\|\|\|<A\.01\))",
                           sommano + R"(1 000,00\|11,00\|11 000,00\|)"}
            << QStringList{R"(3 000,00)"};
        QTest::newRow("safety discounted: the short recap")
            << 1 << false << 10.0 << false
            << QStringList{R"(>Sommano i Lavori  euro *\|\|\|36 235,00\|)", R"(>Variazione d'Asta -12,37%\|\|\|-4 482,27\|)",
                           R"(>IMPORTO NETTO S\.A\.L\.  euro *\|\|\|31 752,73\|)"}
            << QStringList{R"(a cui si sommano)", R"(al netto)"};
    }
    void composition() {
        QFETCH(int, sal);
        QFETCH(bool, allItems);
        QFETCH(double, secondPrice);
        QFETCH(bool, safetyApart);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WriteSalJob(folder.path(QStringLiteral("job")), SalBookRows(secondPrice), safetyApart);
        SalLayout();
        CurrentSalNumber = sal;
        AccountingPrintAllItems = allItems;
        AccountingPrintEngine engine;
        const QStringList dump = SalDump(engine);
        const QString all = dump.join(QLatin1Char('\n'));
        for (const QString& pattern : present)
            QVERIFY2(!dump.filter(QRegularExpression(pattern)).isEmpty(), qPrintable(pattern + QLatin1Char('\n') + all));
        for (const QString& pattern : absent)
            QVERIFY2(dump.filter(QRegularExpression(pattern)).isEmpty(), qPrintable(pattern + QLatin1Char('\n') + all));
        // The last line is the empty end of the last page: no "Totale".
        QVERIFY(dump.last().contains(QStringLiteral(" t4 ")));
        QVERIFY(dump.filter(QStringLiteral(">Totale euro")).isEmpty());
    }

    // The final SAL's recap (the net, the certificates deducted, the residue) stands on one
    // page whatever the room left: with the body squeezed a step at a time, the recap from its
    // blank line to "Residuo credito" never holds a page's end, and where it does not fit under
    // the works it opens the next page, whose "Riporto" is the works' gross.
    void finalRecapOnOnePage() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WriteSalJob(folder.path(QStringLiteral("job")));
        SalLayout();
        CurrentSalNumber = 3;
        FinalSal = true;
        AccountingPrintAllItems = true;
        const QString gross = FormatNumber(12, true, double(WorkedSal(3).gross) / 100);
        bool moved = false;
        for (int bottom = 10; bottom <= 50; ++bottom) {
            PrintDocumentKind = 31;
            LoadPrintLayout(LayoutTarget::L);
            PrintLayout.BottomMarginPercent = bottom;
            PrintLayout.OptionFlags[7] = true;  // "Riporto"
            QVERIFY(SavePrintLayout(LayoutTarget::L));
            AccountingPrintEngine engine;
            const QStringList dump = SalDump(engine);
            const QString all = QStringLiteral("bottom margin %1 %:\n").arg(bottom) + dump.join(QLatin1Char('\n'));
            const qsizetype first = dump.indexOf(QRegularExpression(QStringLiteral(R"(.*>Sommano i Lavori.*)")));
            const qsizetype last = dump.indexOf(QRegularExpression(QStringLiteral(R"(.*>Residuo credito.*)")));
            QVERIFY2(first > 0 && last > first, qPrintable(all));
            const QRegularExpression place(QStringLiteral(R"(^p(\d+) l(\d+) t(\d))"));
            const auto at = [&](qsizetype i) { return place.match(dump[i]); };
            const QString page = at(first - 1).captured(1);
            for (qsizetype i = first - 1; i <= last; ++i) {
                const QRegularExpressionMatch m = at(i);
                QVERIFY2(m.captured(1) == page && m.captured(3) == QStringLiteral("0"),
                         qPrintable(dump[i] + QStringLiteral("\n") + all));
            }
            // Moved: the recap's blank line opens its page, after the carry-in.
            if (at(first - 1).captured(2) == QStringLiteral("2") && page != QStringLiteral("1")) {
                moved = true;
                QVERIFY2(dump[first - 2].contains(QStringLiteral(" t3 ")) && dump[first - 2].contains(gross),
                         qPrintable(all));
            }
        }
        QVERIFY(moved);
    }

    // A SAL printed by its period records its totals to date, as with every item.
    void periodRecordsTotalsToDate() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WriteSalJob(folder.path(QStringLiteral("job")));
        SalLayout();
        DefinitivePrint = true;
        QList<std::pair<qint64, qint64>> recorded;
        for (bool allItems : {true, false}) {
            AccountingPrintAllItems = allItems;
            for (int n = 1; n <= 2; ++n) {
                CurrentSalNumber = n;
                AccountingPrintEngine engine;
                QVERIFY(!SalDump(engine).isEmpty());
                QVERIFY(RecordDefinitivePrint(engine));
                FreeBookRows();
            }
            ResetWorksData();
            QVERIFY(LoadWorksData());
            recorded << std::pair{SalToCents(SalTable[2].TotSAL2), SalToCents(SalTable[2].TotSicr)};
            QVERIFY(SalTable[2].StampatoDsal);
            QCOMPARE(SalToCents(SalTable[2].TotMand), 0);  // labour is discounted
        }
        const SalFigures two = WorkedSal(2);
        QCOMPARE(recorded[0], (std::pair{two.gross, two.safety}));
        QCOMPARE(recorded[1], recorded[0]);
    }

    // A SAL printed from F7 as a user does, on every path: by period or with every item, final
    // or not, definitive or not, limited to items or not, after the earlier SALs were recorded
    // in order, with SAL n - 1 skipped or with nothing recorded. The PDF's net, net to date and
    // residue and the job's record are worked from the rows; the record is the same however
    // the SAL was printed.
    void everyPrintPath_data() {
        QTest::addColumn<int>("sal");
        QTest::addColumn<bool>("allItems");
        QTest::addColumn<bool>("final");
        QTest::addColumn<bool>("definitive");
        QTest::addColumn<int>("itemFrom");  // 0: no range
        QTest::addColumn<int>("itemTo");
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("warning");
        const int inOrder = int(Recorded::InOrder), skipped = int(Recorded::PreviousSkipped),
                  nothing = int(Recorded::Nothing);
        QTest::newRow("final SAL 3 by period, in order") << 3 << false << true << true << 0 << 0 << inOrder << QString();
        QTest::newRow("final SAL 3 with every item, in order")
            << 3 << true << true << true << 0 << 0 << inOrder << QString();
        QTest::newRow("final SAL 3 by period, SAL 2 skipped")
            << 3 << false << true << false << 0 << 0 << skipped
            << QStringLiteral("Certificato di pagamento N. 2 non registrato: gli acconti stampati non lo comprendono");
        QTest::newRow("SAL 5 by period, SAL 4 never printed")
            << 5 << false << false << true << 0 << 0 << skipped << QString();
        QTest::newRow("final SAL 5 by period, nothing recorded")
            << 5 << false << true << true << 0 << 0 << nothing
            << QStringLiteral("Certificati di pagamento N. 1, 2, 3, 4 non registrati: gli acconti stampati non li "
                              "comprendono");
        QTest::newRow("SAL 2 by period, items 4 to 5") << 2 << false << false << true << 4 << 5 << inOrder << QString();
        QTest::newRow("final SAL 4 with every item, items 1 to 3")
            << 4 << true << true << true << 1 << 3 << inOrder << QString();
        QTest::newRow("SAL 1, nothing recorded, not definitive")
            << 1 << false << false << false << 0 << 0 << nothing << QString();
    }
    void everyPrintPath() {
        QFETCH(int, sal);
        QFETCH(bool, allItems);
        QFETCH(bool, final);
        QFETCH(bool, definitive);
        QFETCH(int, itemFrom);
        QFETCH(int, itemTo);
        QFETCH(int, before);
        QFETCH(QString, warning);
        if (!HavePoppler()) QSKIP("poppler-utils missing");
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        TForm1 main(folder.path(), {});
        WriteFiveSalJob(folder.path(QStringLiteral("job")), sal, Recorded(before));
        SalLayout();
        if (itemFrom > 0) {
            PrintLayout.ItemRangeOn = true;
            PrintLayout.ItemFrom = itemFrom;
            PrintLayout.ItemTo = itemTo;
            // As "Dati st." stores it: the print takes the kind's stored settings.
            SavePrintLayout(LayoutTarget::D);
            SavePrintLayout(LayoutTarget::L);
        }
        const TRecSAL recordedBefore = SalTable[sal];
        InstallAccountingChooserWindows(&main);
        SetAccountingPrintRunner(RunAccountingPrint);

        const QString pdf = folder.path(QStringLiteral("sal.pdf"));
        dialogs.saveFiles.enqueue(pdf);
        WhenModal<TForm48>([&](TForm48* chooser) {
            chooser->Items->button(1)->click();
            chooser->SalEdit->setValue(sal);
            if (chooser->DefinitiveBox->isChecked() != definitive) chooser->DefinitiveBox->click();
            if (chooser->FinalBox->isChecked() != final) chooser->FinalBox->click();
            if (chooser->AllItemsBox->isChecked() != allItems) chooser->AllItemsBox->click();
            WhenModal<TForm29>([](TForm29* preview) { PdfOfAllPagesThenExit(preview); });
            chooser->PreviewButton->click();
            chooser->CloseButton->click();
        });
        main.RunCommand(Action::PrintBook);
        const QStringList messages = dialogs.messages();
        QVERIFY2(messages.contains(QStringLiteral("File ") + pdf + QStringLiteral(" creato")),
                 qPrintable(messages.join('\n')));
        if (warning.isEmpty())
            QVERIFY2(messages.filter(QStringLiteral("non registrat")).isEmpty(), qPrintable(messages.join('\n')));
        else
            QVERIFY2(messages.filter(warning).size() == 1, qPrintable(messages.join('\n')));

        // The figures the print must show, from the rows.
        const bool toDate = allItems || sal == 1;
        const auto inRange = [&](const FiveSalRow& r) { return itemFrom == 0 || (r.item >= itemFrom && r.item <= itemTo); };
        const FiveSalWorked printed = WorkedFive([&](const FiveSalRow& r) {
            return inRange(r) && (toDate ? r.sal <= sal : r.sal == sal);
        });
        const FiveSalWorked whole = WorkedFiveToDate(sal);
        const QStringList lines = SalPdfLines(pdf);
        if (printed.net() != 0) SalVerifyLine(lines, QStringLiteral("IMPORTO NETTO S.A.L."), SalCents(printed.net()));
        const QString toDateLabel = QStringLiteral("Importo netto dei lavori a tutto il ");
        if (final && printed.net() != whole.net())
            SalVerifyLine(lines, toDateLabel, SalCents(whole.net()));
        else
            QVERIFY2(lines.filter(toDateLabel).isEmpty(), qPrintable(lines.join('\n')));
        if (final)
            SalVerifyLine(lines, QStringLiteral("Residuo credito dell'Impresa"),
                          SalCents(whole.net() - RecordedPayments(sal, Recorded(before))));
        else
            QVERIFY(lines.filter(QStringLiteral("Residuo credito")).isEmpty());

        // The job's record of SAL n: the figures to date from every row, or what it held.
        ResetWorksData();
        QVERIFY(LoadWorksData());
        const TRecSAL& record = SalTable[sal];
        if (!definitive) {
            QCOMPARE(SalToCents(record.TotSAL2), SalToCents(recordedBefore.TotSAL2));
            QCOMPARE(record.StampatoDsal, recordedBefore.StampatoDsal);
            return;
        }
        QVERIFY(record.StampatoDsal);
        QCOMPARE(SalToCents(record.TotSAL2), whole.gross);
        QCOMPARE(SalToCents(record.TotSicr), whole.safety);
        QCOMPARE(SalToCents(record.TotMand), 0);  // labour is discounted
        // The file keeps four decimals of the percentage.
        QCOMPARE(qRound64(record.PercMan * 1e4), qRound64(double(whole.labour) * 1e6 / double(whole.gross)));
        if (sal == 5) QCOMPARE(whole.gross, 9963100);  // the figures of the brief, as a check of the working
        if (sal == 3) QCOMPARE(whole.net() - RecordedPayments(3, Recorded::InOrder), 1724201);
    }

    // The certificate composed in a user's orders. Before its SAL is printed definitively the
    // composer says SAL 1 has no works amount: a definitive certificate is refused at once, a
    // draft opens on the negative rate, whose "OK" is refused with the window kept; the
    // certificate file and the job stay as they were. After SAL 2 printed by its period and the
    // final SAL 3 by its period, the rates are the worked ones and are recorded.
    void certificateInUsersOrders() {
        if (!HavePoppler()) QSKIP("poppler-utils missing");
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        TForm1 main(folder.path(), {});
        WriteSalJob(folder.path(QStringLiteral("job")));
        InstallAccountingChooserWindows(&main);
        InstallCertificateComposerWindow(&main);
        SetAccountingPrintRunner(RunAccountingPrint);
        const QString noAmount =
            QStringLiteral("Importo del SAL 1 non registrato: stampare prima in definitivo lo Stato di avanzamento");
        const QString certificateFile = CertificateTempFile();
        const QByteArray fileBefore = ReadFileBytes(certificateFile);
        const QByteArray jobBefore = ReadFileBytes(WorksDataPath(BookFile));

        // item 1 the SAL, 2 the certificate; composer: what to do in the composer, if it opens.
        const auto print = [&](int item, int n, bool definitive, bool final, bool allItems,
                               const std::function<void(TForm28*)>& composer) {
            WhenModal<TForm48>([&, item, n, definitive, final, allItems](TForm48* chooser) {
                chooser->Items->button(item)->click();
                chooser->SalEdit->setValue(n);
                if (chooser->DefinitiveBox->isChecked() != definitive) chooser->DefinitiveBox->click();
                if (chooser->FinalBox->isChecked() != final) chooser->FinalBox->click();
                if (chooser->AllItemsBox->isVisible() && chooser->AllItemsBox->isChecked() != allItems)
                    chooser->AllItemsBox->click();
                if (composer) WhenModal<TForm28>(composer);
                chooser->PreviewButton->click();
                chooser->CloseButton->click();
            });
            main.RunCommand(Action::PrintBook);
        };
        const auto toPdf = [&](const QString& name) {
            dialogs.saveFiles.enqueue(folder.path(name));
            WhenModal<TForm29>([](TForm29* preview) { PdfOfAllPagesThenExit(preview); });
        };

        // Before the SAL: a definitive certificate is refused, nothing opens.
        print(2, 1, true, false, false, {});
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Errore: ") + noAmount});
        // A draft: the warning, then the composer with the negative rate; "OK" refused.
        dialogs.clear();
        bool keptOpen = false;
        QString proposed;
        print(2, 1, false, false, false, [&](TForm28* composer) {
            proposed = composer->Edit6->text();
            composer->OkButton->click();
            keptOpen = composer->isVisible();
            composer->CancelButton->click();
        });
        QCOMPARE(proposed, QStringLiteral("-3 340,00"));
        QVERIFY(keptOpen);
        QCOMPARE(dialogs.messages(), (QStringList{QStringLiteral("ATTENZIONE: ") + noAmount,
                                                  QStringLiteral("Errore: ") + QString::fromLatin1(CertificateNegativeTotal)}));
        QCOMPARE(ReadFileBytes(certificateFile), fileBefore);
        QCOMPARE(ReadFileBytes(WorksDataPath(BookFile)), jobBefore);

        // SAL 1 and its certificate, then SAL 2 by its period and its certificate.
        dialogs.clear();
        const auto confirm = [](TForm28* composer) { composer->OkButton->click(); };
        for (int n = 1; n <= 2; ++n) {
            toPdf(QStringLiteral("sal%1.pdf").arg(n));
            print(1, n, true, false, false, {});
            toPdf(QStringLiteral("certificato%1.pdf").arg(n));
            print(2, n, true, false, false, confirm);
        }
        // The final SAL 3 by its period, and the last certificate.
        toPdf(QStringLiteral("sal3.pdf"));
        print(1, 3, true, true, false, {});
        toPdf(QStringLiteral("certificato3.pdf"));
        print(2, 3, true, true, false, confirm);
        QVERIFY2(dialogs.messages().filter(QStringLiteral("non registrat")).size() == 0,
                 qPrintable(dialogs.messages().join('\n')));
        ResetWorksData();
        QVERIFY(LoadWorksData());
        for (int n = 1; n <= 3; ++n) {
            QCOMPARE(SalToCents(SalTable[n].TotSAL2), WorkedSal(n).gross);
            QCOMPARE(SalToCents(SalTable[n].TOTCPG), WorkedSal(n).certificate);
        }
        const QStringList sal3 = SalPdfLines(folder.path(QStringLiteral("sal3.pdf")));
        SalVerifyLine(sal3, QStringLiteral("Importo netto dei lavori a tutto il 30/09/2024"), SalCents(WorkedSal(3).net));
        SalVerifyLine(sal3, QStringLiteral("Residuo credito dell'Impresa"), QStringLiteral("17242,01"));
    }

    // The register's "Totale" carries the labour to date beside the works to date (A.02's 20 %:
    // 3 047,00 + 6 094,00 by SAL 2, + 4 570,50 by SAL 3), and warns of the certificates it
    // adds that were never recorded; a register summary with the kind's own layout ends on
    // its "Totale".
    void registerTotals_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("sal");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QString>("warning");
        QTest::newRow("register of SAL 2")
            << 33 << 2 << QStringLiteral("(Manodopera: 11,84% euro 9141,00)   Totale euro") << QStringLiteral("77205,00")
            << QStringLiteral("Certificato di pagamento N. 1 non registrato: gli acconti stampati non lo comprendono");
        QTest::newRow("register of SAL 3")
            << 33 << 3 << QStringLiteral("(Manodopera: 13,91% euro 13711,50)   Totale euro") << QStringLiteral("98557,50")
            << QStringLiteral("Certificati di pagamento N. 1, 2 non registrati: gli acconti stampati non li comprendono");
        QTest::newRow("register summary of SAL 3, fresh layout")
            << 34 << 3 << QStringLiteral("Totale euro") << QStringLiteral("98557,50") << QString();
    }
    void registerTotals() {
        QFETCH(int, kind);
        QFETCH(int, sal);
        QFETCH(QString, label);
        QFETCH(QString, figure);
        QFETCH(QString, warning);
        if (!HavePoppler()) QSKIP("poppler-utils missing");
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WriteSalJob(folder.path(QStringLiteral("job")));
        PrintDocumentKind = kind;
        CurrentSalNumber = sal;
        const QString pdf = folder.path(QStringLiteral("stampa.pdf"));
        dialogs.saveFiles.enqueue(pdf);
        WhenModal<TForm29>([](TForm29* preview) { PdfOfAllPagesThenExit(preview); });
        RunAccountingPrint(true);
        const QStringList lines = SalPdfLines(pdf);
        const QString last = lines.filter(QStringLiteral("Totale euro")).value(0).simplified();
        // In the register the amount paid to date follows in the last column.
        QVERIFY2((last + QLatin1Char(' ')).contains(QString(label).simplified() + QLatin1Char(' ') + figure + QLatin1Char(' ')),
                 qPrintable(last + QLatin1Char('\n') + lines.filter(QStringLiteral("Totale")).join('\n')));
        const QStringList warnings = dialogs.messages().filter(QStringLiteral("non registrat"));
        QCOMPARE(warnings.size(), warning.isEmpty() ? 0 : 1);
        if (!warning.isEmpty()) QVERIFY2(warnings.first().endsWith(warning), qPrintable(warnings.first()));
    }

    void title_data() {
        QTest::addColumn<int>("sal");
        QTest::addColumn<bool>("final");
        QTest::addColumn<QString>("title");
        QTest::newRow("SAL 2") << 2 << false << QStringLiteral("STATO DI AVANZAMENTO DEI LAVORI N. 2  A TUTTO IL 30/06/2024");
        QTest::newRow("final SAL 3") << 3 << true << QStringLiteral("STATO FINALE DEI LAVORI DEL 30/09/2024");
    }
    void title() {
        QFETCH(int, sal);
        QFETCH(bool, final);
        QFETCH(QString, title);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WriteSalJob(folder.path(QStringLiteral("job")));
        SalLayout();
        CurrentSalNumber = sal;
        FinalSal = final;
        SalTitleProbe engine;
        QVERIFY(ComposeAccountingDocument(engine));
        QCOMPARE(engine.PageTitle(), title);
    }

    // Every accounting document with a cover slot, from the main window with "Copertina"
    // ticked: the preview opens on page 1 and reaches the cover at page 0; "Crea Pdf di tutto"
    // puts the slot's model in front of the pages with the title the pages print and the job's
    // works; "Pdf pagina" has no cover.
    void coversOfEveryKind_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("final");
        QTest::addColumn<QString>("subtitle");  // the fixed text of the slot's shipped model
        QTest::addColumn<QString>("title");     // what the document's pages print
        QTest::addColumn<bool>("onePage");      // "Pdf pagina" too (one row is enough: one path)
        QTest::newRow("book") << 0 << false << QString::fromUtf8("CONTABILITÀ DEI LAVORI")
                              << QStringLiteral("LIBRETTO DELLE MISURE") << true;
        QTest::newRow("SAL 2") << 1 << false << QStringLiteral("STATO DI AVANZAMENTO LAVORI")
                               << QStringLiteral("STATO DI AVANZAMENTO DEI LAVORI N. 2  A TUTTO IL 30/06/2024") << false;
        QTest::newRow("final SAL 2") << 1 << true << QStringLiteral("STATO FINALE DEI LAVORI")
                                     << QStringLiteral("STATO FINALE DEI LAVORI DEL 30/06/2024") << false;
        QTest::newRow("certificate 2") << 2 << false << QStringLiteral("CERTIFICATO DI PAGAMENTO")
                                       << QStringLiteral("CERTIFICATO DI PAGAMENTO") << false;
        QTest::newRow("last instalment 2") << 2 << true << QStringLiteral("CERTIFICATO DI PAGAMENTO")
                                           << QStringLiteral("CERTIFICATO DI PAGAMENTO") << false;
        QTest::newRow("register") << 3 << false << QString::fromUtf8("REGISTRO DI CONTABILITÀ")
                                  << QStringLiteral("REGISTRO") << false;
        QTest::newRow("register summary") << 4 << false << QStringLiteral("SOMMARIO DEL REGISTRO")
                                          << QStringLiteral("SOMMARIO") << false;
        QTest::newRow("work bodies") << 6 << false << QStringLiteral("RIEPILOGO PER CATEGORIE")
                                     << QStringLiteral("RIEPILOGO") << false;
        QTest::newRow("categories") << 7 << false << QStringLiteral("RIEPILOGO PER CATEGORIE")
                                    << QStringLiteral("RIEPILOGO") << false;
        QTest::newRow("sub-categories") << 8 << false << QStringLiteral("RIEPILOGO PER CATEGORIE")
                                        << QStringLiteral("RIEPILOGO") << false;
    }
    void coversOfEveryKind() {
        QFETCH(int, item);
        QFETCH(bool, final);
        QFETCH(QString, subtitle);
        QFETCH(QString, title);
        QFETCH(bool, onePage);
        if (!HavePoppler()) QSKIP("poppler-utils missing");
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        TForm1 main(folder.path(), {});
        SetUpCoveredSalJob(folder, main, 2);  // SAL 2 recorded: its certificate can be drawn up
        if (QTest::currentTestFailed()) return;

        const QString all = folder.path(QStringLiteral("tutto.pdf"));
        const QString one = folder.path(QStringLiteral("pagina.pdf"));
        if (onePage) dialogs.saveFiles << one;
        dialogs.saveFiles << all;
        int pages = 0, minimum = -1;
        QString firstLabel, coverLabel;
        PrintFromChooser(main, item, false, final, [&](TForm29* preview) {
            pages = PrintPageCount;
            minimum = preview->ScrollBar1->minimum();
            firstLabel = preview->Label1->text();
            preview->ScrollBar1->setValue(0);
            coverLabel = preview->Label1->text();
            // "Pdf tutto" takes every page whichever is shown; "Pdf pagina" the page shown.
            if (onePage) {
                preview->ScrollBar1->setValue(1);
                preview->PdfPageButton->trigger();
            }
            preview->PdfAllButton->trigger();
        });
        QVERIFY2(dialogs.messages().contains(QStringLiteral("File ") + all + QStringLiteral(" creato")),
                 qPrintable(dialogs.messages().join('\n')));
        QVERIFY(pages >= 1);
        QCOMPARE(minimum, 0);
        QCOMPARE(firstLabel, QStringLiteral("1/%1").arg(pages));
        QCOMPARE(coverLabel, QStringLiteral("0/%1").arg(pages));
        QCOMPARE(PdfPages(all), pages + 1);
        const QString cover = PdfPageText(all, 1);
        QVERIFY2(cover.contains(subtitle), qPrintable(cover));
        QVERIFY2(cover.contains(QStringLiteral("Sistemazione della strada comunale")), qPrintable(cover));
        // pdftotext closes up the title's double space; the cover's title is the one the
        // document's first page prints (the certificate's pages have no page furniture).
        QVERIFY2(cover.simplified().contains(title.simplified(), Qt::CaseInsensitive), qPrintable(cover));
        if (item != 2)
            QVERIFY2(PdfPageText(all, 2).simplified().contains(title.simplified(), Qt::CaseInsensitive),
                     qPrintable(PdfPageText(all, 2)));
        if (onePage) {
            QCOMPARE(PdfPages(one), 1);
            QVERIFY(!PdfPageText(one, 1).contains(subtitle));
        }
    }

    // SAL 2 never printed, printed by its period: its cover's "SAL Importo" is the figure to
    // date its pages print, then the certificate's cover its date and amount; a definitive
    // print records them, another leaves the record as it was.
    void coversShowWhatThePagesPrint_data() {
        QTest::addColumn<bool>("definitive");
        QTest::newRow("definitive") << true;
        QTest::newRow("not definitive") << false;
    }
    void coversShowWhatThePagesPrint() {
        QFETCH(bool, definitive);
        if (!HavePoppler()) QSKIP("poppler-utils missing");
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        TForm1 main(folder.path(), {});
        SetUpCoveredSalJob(folder, main);
        if (QTest::currentTestFailed()) return;
        const QString sal = folder.path(QStringLiteral("sal2.pdf"));
        const QString certificate = folder.path(QStringLiteral("cert2.pdf"));
        const auto toPdf = [](TForm29* preview) { preview->PdfAllButton->trigger(); };
        const TRecSAL before = SalTable[2];
        dialogs.saveFiles << sal;
        PrintFromChooser(main, 1, definitive, false, toPdf, /*allItems=*/false);
        if (!definitive) {
            // A certificate is composed from a SAL recorded by its definitive print.
            dialogs.saveFiles << folder.path(QStringLiteral("sal2-definitiva.pdf"));
            PrintFromChooser(main, 1, true, false, toPdf, /*allItems=*/false);
        }
        dialogs.saveFiles << certificate;
        PrintFromChooser(main, 2, definitive, false, toPdf);
        ResetWorksData();
        QVERIFY(LoadWorksData());
        const TRecSAL& record = SalTable[2];
        QVERIFY(record.StampatoDsal);
        QCOMPARE(record.StampatoCpag, definitive);
        // The figures worked by hand from the rows.
        QCOMPARE(WorkedSal(2).gross, 7720500);
        QCOMPARE(WorkedSal(2).certificate, 3219000);
        QCOMPARE(SalToCents(record.TotSAL2), WorkedSal(2).gross);
        QCOMPARE(SalToCents(record.TOTCPG), definitive ? WorkedSal(2).certificate : SalToCents(before.TOTCPG));
        if (!definitive) QVERIFY(SalToCents(before.TOTCPG) != WorkedSal(2).certificate);
        const QString salCoverPage = PdfPageText(sal, 1);
        QVERIFY2(QString(salCoverPage).remove(QRegularExpression(QStringLiteral(R"((?<=\d)[ .](?=\d{3},))")))
                     .contains(QStringLiteral("77205,00")),
                 qPrintable(salCoverPage));
        const QString certificateCover =
            PdfPageText(certificate, 1).remove(QRegularExpression(QStringLiteral(R"((?<=\d)[ .](?=\d{3},))")));
        QVERIFY2(certificateCover.contains(QStringLiteral("05/07/2024")), qPrintable(certificateCover));
        QVERIFY2(certificateCover.contains(QStringLiteral("32190,00")), qPrintable(certificateCover));
    }

    // The direct "&Stampa" of a definitive SAL 2 through the print dialog (a stand-in printer
    // writing a PDF): the cover and the pages, and the record; a cover that cannot be drawn is
    // said once and the pages print and are recorded without it; a drawing that fails midway
    // ends the run with "Durante la stampa" and records nothing, as a cancelled dialog.
    void directPrintAndDamagedCovers_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");  // empty: none
        // The pages beside the SAL's: 1 the cover, 0 none; -1 nothing printed; -2 a run aborted
        // (the stand-in printer's file says nothing of an abort: not read).
        QTest::addColumn<int>("extraPages");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("cover drawn") << QString() << QString() << 1 << true;
        QTest::newRow("dialog cancelled") << QStringLiteral("cancel") << QString() << -1 << false;
        QTest::newRow("blank slot") << QStringLiteral("blank") << QStringLiteral("Errore: File parametri copertine non definito")
                                    << 0 << true;
        QTest::newRow("missing file") << QStringLiteral("missing")
                                      << QStringLiteral("Errore: Parametri foglio non definiti (C_Sal-01)") << 0 << true;
        QTest::newRow("bad first line") << QStringLiteral("header") << QStringLiteral("Errore: File parametri errato: %1")
                                        << 0 << true;
        QTest::newRow("cut short") << QStringLiteral("short") << QStringLiteral("Errore: File parametri errato: %1") << 0
                                   << true;
        QTest::newRow("drawing fails") << QStringLiteral("draw") << QStringLiteral("Errore: Durante la stampa") << -2
                                       << false;
    }
    void directPrintAndDamagedCovers() {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        QFETCH(int, extraPages);
        QFETCH(bool, recorded);
        if (!HavePoppler()) QSKIP("poppler-utils missing");
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        TForm1 main(folder.path(), {});
        SetUpCoveredSalJob(folder, main);
        if (QTest::currentTestFailed()) return;
        const QString model = folder.path(QStringLiteral("C_Sal-01.pcp"));
        if (damage == QLatin1String("blank")) {
            CoverModelNames[11 - 1].clear();  // the accounting fallback
            CoverModelNames[12 - 1].clear();
        } else if (damage == QLatin1String("missing")) {
            QVERIFY(QFile::remove(model));
        } else if (damage == QLatin1String("header")) {
            QByteArray bytes = ReadFileBytes(model);
            bytes.replace(0, bytes.indexOf('\r'), "File parametri di un altro programma");
            QVERIFY(WriteFileBytes(model, bytes));
            message = message.arg(model);
        } else if (damage == QLatin1String("short")) {
            // A whole first line and the page values, then nothing.
            QByteArray bytes = ReadFileBytes(model);
            int end = 0;
            for (int line = 0; line < 12; ++line) end = int(bytes.indexOf('\n', end)) + 1;
            QVERIFY(WriteFileBytes(model, bytes.left(end)));
            message = message.arg(model);
        } else if (damage == QLatin1String("draw")) {
            PageModelDrawCheck = [] { return false; };
        }
        const QString pdf = folder.path(QStringLiteral("stampa.pdf"));
        SetUpStandInPrinter(ProgramPrinter(), pdf);
        dialogs.printReplies << PrintDialogReply{damage != QLatin1String("cancel"), true, 0, 0};
        PrintFromChooser(main, 1, true, false, nullptr);
        PageModelDrawCheck = nullptr;
        const int pages = PrintPageCount;
        ProgramPrinter().setOutputFileName(QString());
        QCOMPARE(dialogs.printRequests.size(), 1);
        QCOMPARE(dialogs.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        if (extraPages == -1) {
            QVERIFY(!QFileInfo::exists(pdf));
        } else if (extraPages >= 0) {
            QVERIFY(pages >= 1);
            QCOMPARE(PdfPages(pdf), pages + extraPages);
            QCOMPARE(PdfPageText(pdf, 1).contains(QStringLiteral("STATO DI AVANZAMENTO LAVORI")), extraPages == 1);
        }
        ResetWorksData();
        QVERIFY(LoadWorksData());
        QCOMPARE(SalTable[2].StampatoDsal, recorded);
        QCOMPARE(SalToCents(SalTable[2].TotSAL2), recorded ? WorkedSal(2).gross : 0);
    }

    // The book printed definitively with and without its cover stamps the same rows: the cover
    // is no page of the book, and the job's files come out byte for byte the same.
    void bookStampsWithAndWithoutCover() {
        if (!HavePoppler()) QSKIP("poppler-utils missing");
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        TForm1 main(folder.path(), {});
        SetUpCoveredSalJob(folder, main);
        if (QTest::currentTestFailed()) return;
        const QString book = StripExt(BookFile);
        const QStringList exts{QStringLiteral(".L6d"), QStringLiteral(".L6t")};
        QList<QByteArray> before;
        for (const QString& ext : exts) before << ReadFileBytes(book + ext);
        QVERIFY(!before[0].isEmpty() && !before[1].isEmpty());
        QList<QByteArray> stamped[2];
        for (const bool cover : {true, false}) {
            for (int k = 0; k < exts.size(); ++k) QVERIFY(WriteFileBytes(book + exts[k], before[k]));
            const QString pdf = folder.path(cover ? QStringLiteral("con.pdf") : QStringLiteral("senza.pdf"));
            dialogs.saveFiles << pdf;
            PrintFromChooser(main, 0, true, false, [cover](TForm29* preview) {
                if (preview->CheckBox_Cop->isChecked() != cover) preview->CheckBox_Cop->click();
                preview->PdfAllButton->trigger();
            });
            QCOMPARE(PdfPages(pdf), PrintPageCount + (cover ? 1 : 0));
            for (const QString& ext : exts) stamped[cover ? 0 : 1] << ReadFileBytes(book + ext);
        }
        QVERIFY(stamped[0][0] != before[0]);  // the rows were stamped
        QCOMPARE(stamped[0][0], stamped[1][0]);
        QCOMPARE(stamped[0][1], stamped[1][1]);
        QVERIFY(dialogs.messages().filter(QStringLiteral("Errore")).isEmpty());
    }

    // The three SALs printed definitively from the main window, each document to PDF.
    void threeSalsFromMainWindow() {
        if (!HavePoppler()) QSKIP("poppler-utils missing");
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const MainCommand* command = FindMainCommand(Action::PrintBook);
        QVERIFY(command && command->built);
        TForm1 main(folder.path(), {});
        WriteSalJob(folder.path(QStringLiteral("job")));
        InstallAccountingChooserWindows(&main);
        InstallCertificateComposerWindow(&main);
        SetAccountingPrintRunner(RunAccountingPrint);

        const auto print = [&](int item, int n, bool final, const QString& pdf) {
            dialogs.saveFiles.enqueue(pdf);
            WhenModal<TForm48>([&, item, n, final](TForm48* chooser) {
                chooser->Items->button(item)->click();
                chooser->SalEdit->setValue(n);
                chooser->DefinitiveBox->setChecked(true);
                chooser->FinalBox->setChecked(final);
                if (item == 2) WhenModal<TForm28>([](TForm28* composer) { composer->OkButton->click(); });
                WhenModal<TForm29>([](TForm29* preview) { PdfOfAllPagesThenExit(preview); });
                chooser->PreviewButton->click();
                chooser->CloseButton->click();
            });
            main.RunCommand(Action::PrintBook);
            QVERIFY2(dialogs.messages().contains(QStringLiteral("File ") + pdf + QStringLiteral(" creato")),
                     qPrintable(dialogs.messages().join('\n')));
        };
        QStringList salPdfs, certificatePdfs;
        for (int n = 1; n <= 3; ++n) {
            const QString stem = folder.path(QStringLiteral("sal%1_").arg(n));
            print(0, n, false, stem + QStringLiteral("libretto.pdf"));
            print(3, n, false, stem + QStringLiteral("registro.pdf"));
            salPdfs << stem + QStringLiteral("sal.pdf");
            print(1, n, n == 3, salPdfs.last());
            certificatePdfs << stem + QStringLiteral("certificato.pdf");
            print(2, n, n == 3, certificatePdfs.last());
            if (QTest::currentTestFailed()) return;
        }

        // What the works data file holds.
        ResetWorksData();
        QVERIFY(LoadWorksData());
        for (int n = 1; n <= 3; ++n) {
            const SalFigures f = WorkedSal(n);
            const TRecSAL& sal = SalTable[n];
            QCOMPARE(SalToCents(sal.TotSAL2), f.gross);
            QCOMPARE(SalToCents(sal.TotSicr), f.safety);
            QCOMPARE(SalToCents(sal.TOTCPG), f.certificate);
            QCOMPARE(sal.EGG, std::uint16_t(SalCertificateDays[n - 1][0]));
            QCOMPARE(sal.EMM, std::uint16_t(SalCertificateDays[n - 1][1]));
            QCOMPARE(sal.EAA, std::uint16_t(2024));
            QVERIFY(sal.StampatoLmis && sal.StampatoRcon && sal.StampatoDsal && sal.StampatoCpag);
        }
        QCOMPARE(WorkedSal(1).gross, 3623500);  // the brief's figures, as a check of the working
        QCOMPARE(WorkedSal(3).certificate, 1680894);
        // The book's rows carry their stamps: book, page and "R.C.".
        QVERIFY(LoadWorksDataAndRows(true));
        QCOMPARE(int(BookRows.size()), int(std::size(SalWorkedRows)));
        for (const RowNode& row : BookRows) {
            QCOMPARE(row.BookNumber, 1);
            QVERIFY(row.BookPage >= 1);
            QCOMPARE(row.RegisterPage, row.OrderNumber);
        }
        FreeBookRows();

        // SAL 1: the recap with safety apart.
        const SalFigures one = WorkedSal(1);
        const QStringList sal1 = SalPdfLines(salPdfs[0]);
        SalVerifyLine(sal1, QStringLiteral("Sommano i Lavori (al netto della sicurezza)"),
                      SalCents(one.gross - one.safety));
        SalVerifyLine(sal1, QStringLiteral("Variazione d'Asta -12,37%"), SalCents(one.variation));
        SalVerifyLine(sal1, QStringLiteral("euro"), SalCents(one.gross - one.safety + one.variation));
        SalVerifyLine(sal1, QStringLiteral("a cui si sommano per la sicurezza"), SalCents(one.safety));
        SalVerifyLine(sal1, QStringLiteral("IMPORTO NETTO S.A.L."), SalCents(one.net));
        QVERIFY(sal1.filter(QStringLiteral("STATO DI AVANZAMENTO DEI LAVORI N. 1")).size() >= 1);
        // SAL 3, final: the net to date and what is left after the advance and certificates.
        const SalFigures three = WorkedSal(3);
        const QStringList sal3 = SalPdfLines(salPdfs[2]);
        SalVerifyLine(sal3, QStringLiteral("IMPORTO NETTO S.A.L."), SalCents(three.net));
        const qint64 paid = SalAdvance + WorkedSal(1).certificate + WorkedSal(2).certificate;
        SalVerifyLine(sal3, QStringLiteral("A detrarre gli acconti corrisposti"), SalCents(paid));
        SalVerifyLine(sal3, QStringLiteral("Residuo credito dell'Impresa"), SalCents(three.net - paid));
        QCOMPARE(three.net - paid, 1724201);
        QVERIFY(!sal3.filter(QStringLiteral("STATO FINALE DEI LAVORI DEL 30/09/2024")).isEmpty());
        // Each certificate: its amount, its VAT and the total.
        for (int n = 1; n <= 3; ++n) {
            const SalFigures f = WorkedSal(n);
            const QStringList lines = SalPdfLines(certificatePdfs[n - 1]);
            SalVerifyLine(lines, QStringLiteral("CERTIFICATO N. %1").arg(n), SalCents(f.certificate));
            SalVerifyLine(lines, QStringLiteral("I.V.A. al 10"), SalCents(f.vat));
            SalVerifyLine(lines, QStringLiteral("Totale I.V.A. compresa"), SalCents(f.certificate + f.vat));
        }
    }
};

QUIB_TEST_MAIN(TestSalPrint)
#include "tst_sal_print.moc"
