// The rebar schedule's print: which rows print, the diameter sub-columns, the rows' figures and
// the totals lines, its settings dialog, its PDF and export, the book left untouched, and the
// print started from the main window.
//
// Every expected figure is worked in the test from the rows: product = the non-zero factors
// multiplied, weight = kg/m of the diameter x product (two decimals each), the total the sum
// of the rows' weights; kg/m from the default table.
#include "accounting/book_print_fixture.h"
#include "estimating/book_rows.h"
#include "accounting/rebar_file.h"
#include "accounting/rebar_state.h"
#include "accounting/ui/rebar_editor_window.h"
#include "accounting/works_data.h"
#include "accounting/works_data_file.h"
#include "app/main_commands.h"
#include "app/main_window.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/paths.h"
#include "core/settings.h"
#include "estimating/row_file.h"
#include "prints/accounting_print.h"
#include "printing/export_table.h"
#include "printing/print_layout.h"
#include "prints/print_settings.h"
#include "prints/rebar_schedule_print.h"
#include "prints/ui/bill_preview_window.h"
#include "printing/ui/export_window.h"
#include "prints/ui/print_settings_window.h"
#include "support/dialog_checks.h"
#include "support/file_bytes.h"
#include "support/pdf_tools.h"
#include "support/scripted_dialogs.h"
#include "support/shipped_models.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>
#include <QRectF>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <map>
#include <set>

using namespace quib;
using namespace quib::test;

namespace {

struct RebarFixtureRow {
    const char* structure;
    int diameter;
    double similar, length, equal;
};
using RebarFixture = QList<RebarFixtureRow>;

// kg/m of the default table, as the schedule file carries it.
double RebarKgm(int diameter) {
    static const std::map<int, double> kgm = {{8, 0.395},  {10, 0.617}, {12, 0.888}, {14, 1.21},
                                              {16, 1.58},  {20, 2.47},  {24, 3.55},  {26, 4.17}};
    return kgm.at(diameter);
}

double Round2(double x) { return std::round(x * 100) / 100; }

// Two decimals with a decimal comma (the figures stay below 1 000).
QString Text2(double x) { return QString::number(Round2(x), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')); }

double Product(const RebarFixtureRow& r) {
    double p = 1;
    bool any = false;
    for (double f : {r.similar, r.length, r.equal})
        if (f != 0) {
            p *= f;
            any = true;
        }
    return any ? Round2(p) : 0;
}

// Six rows of five diameters, then three more diameters.
RebarFixture FiveDiameters() {
    return {{"Plinto P1", 12, 2, 2.5, 4},  {"Plinto P1 staffe", 8, 2, 1.2, 10}, {"Trave T1", 16, 0, 6.35, 3},
            {"Trave T1 staffe", 8, 0, 1.4, 20}, {"Pilastro", 20, 4, 3.1, 4}, {"Solaio", 10, 0, 4.75, 12}};
}
RebarFixture EightDiameters() {
    return FiveDiameters() + RebarFixture{{"Muro", 26, 0, 2, 3}, {"Cordolo", 14, 0, 5, 4}, {"Scala", 24, 0, 1.5, 6}};
}

// Writes the schedule (codes 12) and makes it the print in hand: kind 45, BookFile naming it.
void WriteRebarSchedule(const QString& path, const RebarFixture& rows) {
    Settings.RoundRebarNumbers = Settings.RoundRebarLengths = Settings.RoundRebarWeights = 12;
    RebarFile = path;
    FreeRebarRows();
    SetDefaultRebarDiameterTable();
    for (const RebarFixtureRow& r : rows) {
        RLfer row;
        row.Struttura6 = QString::fromUtf8(r.structure);
        row.Diametro = r.diameter;
        row.Psimili = r.similar;
        row.Lungh = r.length;
        row.Puguali = r.equal;
        CalcRebarRowProduct(row);
        RebarRows.push_back(row);
    }
    QVERIFY(SaveRebarSchedule());
    FreeRebarRows();
    BookFile = RebarFile;
    PrintDocumentKind = 45;
}

// The layout of kind 45 with its defaults, changed by layout, as the print in hand.
void RebarLayout(const std::function<void(PrintLayoutRecord&)>& layout = {}) {
    PrintDocumentKind = 45;
    LoadPrintLayout(LayoutTarget::D);
    if (layout) layout(PrintLayout);
    SavePrintLayout(LayoutTarget::L);
}

const RigaStLmis* LineWith(const AccountingPrintEngine& engine, const QString& description) {
    for (const RigaStLmis& line : engine.BillLines.lines())
        if (line.Slav == description) return &line;
    return nullptr;
}

}  // namespace

class TestRebarPrint : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }

    // Which rows print, the diameters given a column, and every figure of the rows and totals.
    void composition_data() {
        QTest::addColumn<RebarFixture>("rows");
        QTest::addColumn<QList<int>>("options");       // OptionFlags ticked
        QTest::addColumn<QList<int>>("diameterRange"); // {} "Tutti", {from, to} "dal Diametro"
        QTest::addColumn<QList<int>>("itemRange");     // {} "Tutte", {from, to}
        QTest::addColumn<QList<int>>("printed");       // the order numbers printed
        QTest::addColumn<QList<int>>("columns");       // the diameters with a column, in order
        const QList<int> none;
        QTest::newRow("five diameters, in table order") << FiveDiameters() << QList<int>{2} << none << none
                                                        << QList<int>{1, 2, 3, 4, 5, 6} << QList<int>{8, 10, 12, 16, 20};
        QTest::newRow("eight diameters: seven columns, the message once")
            << EightDiameters() << QList<int>{2} << none << none << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}
            << QList<int>{8, 10, 12, 14, 16, 20, 24};
        QTest::newRow("\"dal Diametro\" 8 to 16") << EightDiameters() << QList<int>{2} << QList<int>{8, 16} << none
                                                  << QList<int>{1, 2, 3, 4, 6, 8} << QList<int>{8, 10, 12, 14, 16};
        QTest::newRow("items 2 to 4") << FiveDiameters() << QList<int>{2} << none << QList<int>{2, 4}
                                      << QList<int>{2, 3, 4} << QList<int>{8, 16};
        QTest::newRow("\"P.Simili + N.Ferri Ug.\", no total weight line")
            << FiveDiameters() << QList<int>{0} << none << none << QList<int>{1, 2, 3, 4, 5, 6}
            << QList<int>{8, 10, 12, 16, 20};
    }
    void composition() {
        QFETCH(RebarFixture, rows);
        QFETCH(QList<int>, options);
        QFETCH(QList<int>, diameterRange);
        QFETCH(QList<int>, itemRange);
        QFETCH(QList<int>, printed);
        QFETCH(QList<int>, columns);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WriteRebarSchedule(folder.path(QStringLiteral("Ferri")), rows);
        RebarLayout([&](PrintLayoutRecord& l) {
            // Seven lengths columns leave the description room with 4 % each.
            l.ColumnPercents[5] = 4;
            l.OptionFlags.fill(false);
            for (int i : options) l.OptionFlags[std::size_t(i)] = true;
            l.ShortDescription = !diameterRange.isEmpty();
            l.DiameterFrom = diameterRange.isEmpty() ? 5 : diameterRange[0];
            l.DiameterTo = diameterRange.isEmpty() ? 42 : diameterRange[1];
            l.ItemRangeOn = !itemRange.isEmpty();
            if (l.ItemRangeOn) l.ItemFrom = itemRange[0], l.ItemTo = itemRange[1];
        });
        const auto engine = NewAccountingPrintEngine(45);
        auto& rebar = static_cast<RebarSchedulePrintEngine&>(*engine);
        QVERIFY(ComposeAccountingDocument(*engine));

        // The message once when more than seven diameters would print.
        std::set<int> diameters;
        for (int n : printed) diameters.insert(rows[n - 1].diameter);
        QCOMPARE(dialogs.messages().count(ErrorText(QString::fromLatin1(TooManyDiametersMessage))),
                 diameters.size() > 7 ? 1 : 0);
        QList<int> shown;
        for (int k = 1; k <= RebarPrintDiameterCount; ++k) shown << RebarPrintDiameters[std::size_t(k)].Diameter;
        QCOMPARE(shown, columns);

        // The rows: number, diameter, factors, the product under its diameter, the weight.
        const bool similarTimesEqual = options.contains(0);
        QCOMPARE(PrintLayout.ColumnPrintFlags[2], !similarTimesEqual);
        QList<int> numbers;
        std::map<int, double> lengths, allLengths;
        double total = 0;
        for (const RigaStLmis& line : engine->BillLines.lines()) {
            if (line.Scol[0].isEmpty()) continue;
            const int n = line.Scol[0].toInt();
            numbers << n;
            const RebarFixtureRow& r = rows[n - 1];
            const double product = Product(r), weight = Round2(RebarKgm(r.diameter) * product);
            QCOMPARE(line.Slav, QString::fromUtf8(r.structure));
            QCOMPARE(line.Scol[1], QString::number(r.diameter));
            QCOMPARE(line.Scol[3], Text2(r.length));
            const double equal = similarTimesEqual && r.similar != 0 ? r.similar * r.equal : r.equal;
            QCOMPARE(line.Scol[4], Text2(equal));
            QCOMPARE(line.Scol[6], Text2(weight));
            const int slot = int(columns.indexOf(r.diameter));
            for (int k = 0; k < 7; ++k)
                QCOMPARE(rebar.ListDiam(line)[std::size_t(k)], k == slot ? Text2(product) : QString());
            if (slot >= 0) lengths[r.diameter] += product;
            allLengths[r.diameter] += product;
        }
        // The weight total: the per-diameter weights summed, a diameter without a column too.
        for (const auto& [d, metres] : allLengths) total += Round2(RebarKgm(d) * Round2(metres));
        QCOMPARE(numbers, printed);

        // The totals lines, sub-column by sub-column.
        const RigaStLmis* metres = LineWith(*engine, QStringLiteral("Totale m"));
        const RigaStLmis* unit = LineWith(*engine, QStringLiteral("Pesi unitari Kg/m "));
        const RigaStLmis* weights = LineWith(*engine, QStringLiteral("Pesi totali Kg"));
        QVERIFY(metres && unit && weights);
        for (int k = 0; k < columns.size(); ++k) {
            const int d = columns[k];
            QCOMPARE(rebar.ListDiam(*metres)[std::size_t(k)], Text2(lengths[d]));
            QCOMPARE(rebar.ListDiam(*unit)[std::size_t(k)], QString::number(RebarKgm(d), 'f', 2).replace('.', ','));
            QCOMPARE(rebar.ListDiam(*weights)[std::size_t(k)], Text2(RebarKgm(d) * lengths[d]));
        }
        QCOMPARE(weights->Scol[6], Text2(total));
        QCOMPARE(metres->Allinea2, Adx);
        const RigaStLmis* caption = LineWith(*engine, QStringLiteral("PESO TOTALE FERRO Kg ") + Text2(total));
        QCOMPARE(caption != nullptr, options.contains(2));
        // No carry lines; the stored ranges stay as they were.
        for (const RigaStLmis& line : engine->BillLines.lines())
            if (line.Tipo == LinePageEnd || line.Tipo == LineCarryIn) QVERIFY(line.Slav.isEmpty());
        QCOMPARE(PrintLayout.DiameterFrom, diameterRange.isEmpty() ? 5 : diameterRange[0]);
        QCOMPARE(PrintLayout.DiameterTo, diameterRange.isEmpty() ? 42 : diameterRange[1]);
    }

    // A negative product prints in the negative colour with "Evidenzia valori negativi".
    void negativeProductHighlighted() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WriteRebarSchedule(folder.path(QStringLiteral("Ferri")), {{"Trave", 12, 0, 2, 3}, {"Storno", 12, 0, -2, 1}});
        RebarLayout([](PrintLayoutRecord& l) {
            l.OptionFlags.fill(false);
            l.OptionFlags[1] = true;
            l.ColourPrint = true;
            l.NegativeColour = 255;
        });
        const auto engine = NewAccountingPrintEngine(45);
        QVERIFY(ComposeAccountingDocument(*engine));
        QCOMPARE(LineWith(*engine, QStringLiteral("Trave"))->Colore, 0);
        QCOMPARE(LineWith(*engine, QStringLiteral("Storno"))->Colore, 255);
    }

    // TFormDtStLmis for kind 45: its texts, and "Tutti" stores the range as it was.
    void settingsDialog() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WriteRebarSchedule(folder.path(QStringLiteral("Ferri")), FiveDiameters());
        PrintDocumentKind = 45;
        LoadPrintLayout(LayoutTarget::D);
        PrintLayout.DiameterFrom = 8;
        PrintLayout.DiameterTo = 16;
        SavePrintLayout(LayoutTarget::D);
        PrintSettingsForm form;
        form.Dialog = PrintSettingsDialogOf(45);
        QCOMPARE(form.Dialog, PrintSettingsDialog::Lmis);
        LoadPrintLayout(LayoutTarget::D);
        AdaptDialogToKind(form);
        ShowLayoutInDialog(form);
        QCOMPARE(form.Caption, QStringLiteral("Libretto dei Ferri - ") + RebarFile);
        QCOMPARE(form.DescriptionTitle, QStringLiteral("Stampa Ferri"));
        QCOMPARE(form.DescriptionChoices, (QStringList{QStringLiteral("dal Diametro"), QStringLiteral("Tutti")}));
        QVERIFY(form.DiameterRangeShown);
        QCOMPARE(form.SortItems, (QStringList{"Nessuno", "Struttura", "Diametro", "Lunghezza", "Prodotto", "Figura"}));
        QCOMPARE(form.OptionItems,
                 (QStringList{"P.Simili + N.Ferri Ug.", "Evidenzia valori negativi", "Riporta Peso Totale"}));
        QVERIFY(!form.WidthShown[8]);
        QVERIFY(form.WidthShown[7]);
        QCOMPARE(form.DiameterFrom, 8);
        QCOMPARE(form.DiameterTo, 16);
        form.DescriptionChoice = 1;  // "Tutti"
        QVERIFY(PressPrintButton(form, true));
        LoadPrintLayout(LayoutTarget::L);
        QVERIFY(!PrintLayout.ShortDescription);
        QCOMPARE(PrintLayout.DiameterFrom, 8);
        QCOMPARE(PrintLayout.DiameterTo, 16);
        // The window shows the range in place of the line limit and the code.
        PrintSettingsForm shown;
        shown.Dialog = PrintSettingsDialog::Lmis;
        AdaptDialogToKind(shown);
        ShowLayoutInDialog(shown);
        TFormDtStLmis window(shown);
        auto* from = window.findChild<QSpinBox*>(QStringLiteral("SpinEdit19"));
        auto* to = window.findChild<QSpinBox*>(QStringLiteral("SpinEdit20"));
        QVERIFY(from && to);
        QCOMPARE(from->value(), 8);
        QCOMPARE(to->value(), 16);
        QCOMPARE(window.ShortButton->text(), QStringLiteral("dal Diametro"));
        QCOMPARE(window.WholeButton->text(), QStringLiteral("Tutti"));
        QVERIFY(window.LimitLinesBox->isHidden());
    }

    // The PDF has the composition's pages, the last one the total weight; the export has a
    // column per diameter printed.
    void pdfAndExport() {
        if (!HavePoppler()) QSKIP("poppler-utils missing");
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        RebarFixture rows;
        for (int i = 0; i < 12; ++i) rows += FiveDiameters();
        WriteRebarSchedule(folder.path(QStringLiteral("Ferri")), rows);
        RebarLayout([](PrintLayoutRecord& l) { l.OptionFlags[2] = true; });
        const auto engine = NewAccountingPrintEngine(45);
        QVERIFY(ComposeAccountingDocument(*engine));
        QVERIFY(PrintPageCount >= 2);
        double total = 0;
        for (const RebarFixtureRow& r : rows) total += Round2(RebarKgm(r.diameter) * Product(r));
        TForm29 form(*engine);
        const QString pdf = folder.path(QStringLiteral("ferri.pdf"));
        dialogs.saveFiles.enqueue(pdf);
        form.PdfAllButton->trigger();
        QCOMPARE(dialogs.fileRequests.last().fileName, QStringLiteral("Ferri_Lfer"));
        const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(PrintPageCount))), qPrintable(info));
        const QString last = QString::number(PrintPageCount);
        const QString text = RunTool(QStringLiteral("pdftotext"), {"-layout", "-f", last, "-l", last, pdf, "-"});
        QString totalText = QString::number(total, 'f', 2).replace('.', ',');
        if (total >= 1000) totalText.insert(totalText.indexOf(',') - 3, QLatin1Char(' '));
        QVERIFY2(text.contains(QStringLiteral("PESO TOTALE FERRO Kg ") + totalText), qPrintable(text));
        QVERIFY(PdfText(pdf).contains(QStringLiteral("Lunghezze in m")));

        QTimer::singleShot(0, [] {
            if (FormExpoSt) FormExpoSt->reject();
        });
        form.ExportButton->trigger();
        QStringList heads;
        for (int c = 0; c < ExportTable.columnCount(); ++c) heads << ExportTable.cell(0, c);
        // The defaults tick "P.Simili + N.Ferri Ug.": no column of similar parts.
        QCOMPARE(heads.join('|'), (QStringList{"N.", "STRUTTURA", "d.", "Lung.", "N.ferri", "d 8", "d 10", "d 12",
                                     "d 16", "d 20", "Peso", "Fig."}).join('|'));
        QCOMPARE(ExportTable.rowCount(), int(engine->BillLines.size()) + 1);
        QCOMPARE(ExportTable.cell(1, 1), QStringLiteral("Plinto P1"));
        QCOMPARE(ExportTable.cell(1, 4), QStringLiteral("8,00"));   // 2 x 4 bars
        QCOMPARE(ExportTable.cell(1, 7), QStringLiteral("20,00"));  // d 12
        FreeRebarRows();
    }

    // Five to eight diameters on the default widths, through "Anteprima" and "Pdf tutto": no
    // layout message, every diameter with a column in the PDF (seven at most, the message
    // "Troppi diametri" once beyond), the weight total the sum of the per-diameter weights
    // (worked here from the rows), and the figures of a line clear of each other. Widths that
    // cannot leave the description its fifth: one message naming " Colonne in % ", no
    // preview, no file.
    void diametersOnTheDefaultWidths_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("tooWide");
        QTest::newRow("5") << 5 << false;
        QTest::newRow("6") << 6 << false;
        QTest::newRow("7") << 7 << false;
        QTest::newRow("8") << 8 << false;
        QTest::newRow("7, a weight column of 40 %") << 7 << true;
    }
    void diametersOnTheDefaultWidths() {
        QFETCH(int, count);
        QFETCH(bool, tooWide);
        if (!HavePoppler()) QSKIP("poppler-utils missing");
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        TForm1 main(folder.path(), {});
        InstallPrintSettingsWindows(&main);
        // Seven equal rows a diameter, so that the rows' rounded weights sum apart from the
        // diameter's weight: 7 x 0,85 m of d 10 weigh 7 x 0,52 = 3,64 by rows, 5,95 x 0,617
        // = 3,67 by the diameter.
        static const int diameters[] = {8, 10, 12, 14, 16, 20, 24, 26};
        RebarFixture rows;
        for (int k = 0; k < count; ++k)
            for (int i = 0; i < 7; ++i) rows += RebarFixtureRow{"Trave", diameters[k], 0, 0.33 + 0.52 * k, 1};
        WriteRebarSchedule(folder.path(QStringLiteral("Ferri")), rows);
        RebarLayout([&](PrintLayoutRecord& l) {
            l.OptionFlags[2] = true;  // "Riporta Peso Totale"
            if (tooWide) l.ColumnPercents[6] = 40;
        });
        if (tooWide) {
            // The composition behind "Anteprima" is refused: nothing to preview or write.
            const auto engine = NewAccountingPrintEngine(45);
            QVERIFY(!ComposeAccountingDocument(*engine));
            QCOMPARE(dialogs.messages().size(), 1);
            const QString m = dialogs.messages().constFirst();
            QVERIFY2(m.startsWith(QStringLiteral("Errore: Definizione colonne di stampa: in \"Libretto dei Ferri\"")),
                     qPrintable(m));
            QVERIFY(m.contains(QStringLiteral("\" Colonne in % \"")));
            QVERIFY(m.contains(QStringLiteral("PDF non creato")));
            FreeRebarRows();
            return;
        }
        BookFile.clear();
        const QString pdf = folder.path(QStringLiteral("ferri.pdf"));
        dialogs.saveFiles.enqueue(pdf);
        bool previewed = false;
        WhenModal<TFormDtStLmis>([&](TFormDtStLmis* settings) {
            WhenModal<TForm29>([&](TForm29* preview) {
                previewed = true;
                // The pages alone: the schedule's cover has a test of its own.
                if (preview->CheckBox_Cop->isChecked()) preview->CheckBox_Cop->click();
                preview->PdfAllButton->trigger();
                preview->ExitButton->trigger();
            });
            settings->PreviewButton->click();
        });
        main.RunCommand(Action::PrintRebar);
        QVERIFY(previewed);
        QStringList expected;
        if (count > 7) expected << ErrorText(QString::fromLatin1(TooManyDiametersMessage));
        expected << QStringLiteral("File ") + pdf + QStringLiteral(" creato");
        QCOMPARE(dialogs.messages(), expected);
        const QString text = PdfText(pdf);
        // pdftotext may close up "d 8" (a narrow gap in the head).
        for (int k = 0; k < std::min(count, 7); ++k)
            QVERIFY2(text.contains(QRegularExpression(QStringLiteral("\\bd ?%1\\b").arg(diameters[k]))),
                     qPrintable(text));
        double total = 0;
        for (int k = 0; k < count; ++k) total += Round2(RebarKgm(diameters[k]) * Round2(7 * (0.33 + 0.52 * k)));
        QVERIFY2(text.contains(QStringLiteral("PESO TOTALE FERRO Kg ") + Text2(total)), qPrintable(text));

        // The words of the totals lines: no two boxes touch.
        const QString boxes = RunTool(QStringLiteral("pdftotext"), {"-bbox", pdf, "-"});
        const QRegularExpression word(QStringLiteral(
            "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
        int seen = 0;
        for (const QString& page : boxes.split(QStringLiteral("<page "), Qt::SkipEmptyParts)) {
            QList<QRectF> figures;
            QStringList texts;
            for (auto it = word.globalMatch(page); it.hasNext();) {
                const auto m = it.next();
                if (!m.captured(5).contains(QLatin1Char(','))) continue;
                figures << QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                  QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
                texts << m.captured(5);
            }
            seen += int(figures.size());
            // Two figures of one line (their middles at one height) leave a gap between them.
            for (int i = 0; i < figures.size(); ++i)
                for (int j = i + 1; j < figures.size(); ++j) {
                    if (std::abs(figures[i].center().y() - figures[j].center().y()) > 1) continue;
                    QVERIFY2(figures[i].right() < figures[j].left() || figures[j].right() < figures[i].left(),
                             qPrintable(texts[i] + QStringLiteral(" / ") + texts[j]));
                }
        }
        QVERIFY(seen > 3 * 7 * std::min(count, 7));
    }

    // "Stampa" of a schedule after a definitive book print: BookFile and the SAL in use come
    // back (later merges read it), and the book's files keep their bytes, whether the dialog
    // previews or is cancelled.
    void bookUntouched_data() {
        QTest::addColumn<bool>("preview");
        QTest::newRow("previewed") << true;
        QTest::newRow("dialog cancelled") << false;
    }
    void bookUntouched() {
        QFETCH(bool, preview);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString book = WriteDatedBook(folder.path(QStringLiteral("Lavori")));
        const QString works = WorksDataPath(book);
        const QString bookRows = ChangeExt(book, QString::fromLatin1(BookRowFileExt));
        const QByteArray worksBytes = ReadFileBytes(works), rowBytes = ReadFileBytes(bookRows);
        QVERIFY(!worksBytes.isEmpty() && !rowBytes.isEmpty());
        DefinitivePrint = true;  // left on by an earlier book print
        CurrentSalNumber = 2;
        WriteRebarSchedule(folder.path(QStringLiteral("Ferri")), FiveDiameters());
        BookFile = book;
        SetAccountingPrintRunner(RunAccountingPrint);
        QString caption;
        SetPrintSettingsWindow([&](PrintSettingsForm& form) {
            caption = form.Caption;
            if (!preview) return;
            OnModal<TForm29>([](TForm29* form) { form->reject(); });
            PressPrintButton(form, true);
        });
        PrintRebarSchedule();
        QCOMPARE(caption, QStringLiteral("Libretto dei Ferri - ") + RebarFile);
        QCOMPARE(BookFile, book);
        QCOMPARE(ReadFileBytes(works), worksBytes);
        QCOMPARE(ReadFileBytes(bookRows), rowBytes);
        QVERIFY(RebarRows.empty());
        QCOMPARE(CurrentSalNumber, 2);
    }

    // The schedule's cover: the job of the book open, read from its file (not a job left in
    // memory); with no book open its job fields are blank.
    void coverJob_data() {
        QTest::addColumn<bool>("bookOpen");
        QTest::newRow("book open") << true;
        QTest::newRow("no book") << false;
    }
    void coverJob() {
        QFETCH(bool, bookOpen);
        if (!HavePoppler()) QSKIP("poppler-utils missing");
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QVERIFY(CopyShippedModels(folder.path()));
        const QString book = WriteDatedBook(folder.path(QStringLiteral("Lavori")));
        LoadWorksDataFile(book);
        WorksPage.value(u"18") = QStringLiteral("Ponte sul torrente");
        QVERIFY(SaveWorksDataFile(book));
        WorksPage.value(u"18") = QStringLiteral("Lavoro rimasto in memoria");
        WriteRebarSchedule(folder.path(QStringLiteral("Ferri")), FiveDiameters());
        BookFile = bookOpen ? book : QString();
        SetDefaultCoverModelNames(2);
        Settings.AllowCovers = true;
        AccountingPrintCover = true;
        SetAccountingPrintRunner(RunAccountingPrint);
        const QString pdf = folder.path(QStringLiteral("ferri.pdf"));
        dialogs.saveFiles.enqueue(pdf);
        SetPrintSettingsWindow([&](PrintSettingsForm& form) {
            OnModal<TForm29>([](TForm29* preview) {
                TriggerAction(preview, QStringLiteral("Crea Pdf di tutto"));
                preview->ExitButton->trigger();
            });
            PressPrintButton(form, true);
        });
        PrintRebarSchedule();
        SetPrintSettingsWindow(nullptr);
        QVERIFY2(dialogs.messages().contains(QStringLiteral("File ") + pdf + QStringLiteral(" creato")),
                 qPrintable(dialogs.messages().join('\n')));
        const QString cover = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                                    QStringLiteral("-l"), QStringLiteral("1"), pdf,
                                                                    QStringLiteral("-")});
        QVERIFY2(cover.contains(QStringLiteral("LIBRETTO DEI FERRI")), qPrintable(cover));
        QVERIFY2(!cover.contains(QStringLiteral("Lavoro rimasto in memoria")), qPrintable(cover));
        QCOMPARE(cover.contains(QStringLiteral("Ponte sul torrente")), bookOpen);
        QVERIFY(!cover.contains(QStringLiteral("Plinto P1")));
        QCOMPARE(BookFile, bookOpen ? book : QString());
    }

    // Rows that weigh nothing (a diameter the table has not) or not what their bars weigh (bars
    // but no length: 2 x 0 x 4 counts 8 m) are named in one message as the schedule is opened,
    // and once more as it is printed.
    void problemRowsNamedOnOpenAndOnPrint() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        TForm1 main(folder.path(), {});
        InstallPrintSettingsWindows(&main);
        WriteRebarSchedule(folder.path(QStringLiteral("Ferri")), {{"Trave", 12, 2, 2.5, 4},
                                                                  {"Pilastro", 31, 0, 3, 4},
                                                                  {"Staffe", 8, 2, 0, 4},
                                                                  {"Solaio", 31, 2, 0, 3},
                                                                  {"Cordolo", 31, 0, 0, 0}});
        BookFile.clear();
        // Row 5 has no bars: it weighs nothing and is not named.
        const QString named = ErrorText(QStringLiteral("Diametro inesistente in tabella, peso nullo, alle righe: "
                                                       "2 (31), 4 (31)\nFerri senza lunghezza alle righe: 3, 4"));

        dialogs.openFiles.enqueue(folder.path(QStringLiteral("Ferri.LdF")));
        bool opened = false;
        OnModal<TForm34>([&](TForm34* editor) {
            opened = true;
            QCOMPARE(dialogs.messages(), QStringList{named});
            editor->reject();
        });
        main.RunCommand(Action::OpenRebar);
        QVERIFY(opened);
        QCOMPARE(dialogs.messages(), QStringList{named});

        bool previewed = false;
        WhenModal<TFormDtStLmis>([&](TFormDtStLmis* settings) {
            WhenModal<TForm29>([&](TForm29* preview) {
                previewed = true;
                preview->ExitButton->trigger();
            });
            settings->PreviewButton->click();
        });
        main.RunCommand(Action::PrintRebar);
        QVERIFY(previewed);
        QCOMPARE(dialogs.messages(), (QStringList{named, named}));
    }

    // From the main window: "Stampa" of the rebar schedule, "&Anteprima", "Crea Pdf di tutto".
    void printFromMainWindow() {
        if (!HavePoppler()) QSKIP("poppler-utils missing");
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const MainCommand* command = FindMainCommand(Action::PrintRebar);
        QVERIFY(command && command->built);
        TForm1 main(folder.path(), {});
        InstallPrintSettingsWindows(&main);
        WriteRebarSchedule(folder.path(QStringLiteral("Ferri")), FiveDiameters());
        BookFile.clear();
        const QString pdf = folder.path(QStringLiteral("ferri.pdf"));
        dialogs.saveFiles.enqueue(pdf);
        QString caption;
        WhenModal<TFormDtStLmis>([&](TFormDtStLmis* settings) {
            caption = settings->windowTitle();
            WhenModal<TForm29>([&](TForm29* preview) {
                QVERIFY(TriggerAction(preview, QStringLiteral("Crea Pdf di tutto")));
                preview->ExitButton->trigger();
            });
            settings->PreviewButton->click();
        });
        main.RunCommand(Action::PrintRebar);
        QVERIFY2(caption.startsWith(QStringLiteral("Libretto dei Ferri - ")), qPrintable(caption));
        QVERIFY2(dialogs.messages().contains(QStringLiteral("File ") + pdf + QStringLiteral(" creato")),
                 qPrintable(dialogs.messages().join('\n')));
        const QString text = PdfText(pdf);
        QVERIFY(text.contains(QStringLiteral("Plinto P1 staffe")));
        QVERIFY(text.contains(QStringLiteral("Pesi totali Kg")));
        QVERIFY(BookFile.isEmpty());
    }
};

QUIB_TEST_MAIN(TestRebarPrint)
#include "tst_rebar_print.moc"
