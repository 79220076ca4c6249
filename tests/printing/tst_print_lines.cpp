// The bill engine's print lines: line slots and page breaks, carry-forward lines, the offer's
// closing lines, notes and signatures, the wrapping of long texts, and pages drawn from the
// composed lines through a recording surface.
#include "accounting/accounting_state.h"
#include "accounting/works_data.h"
#include "accounting/works_data_file.h"
#include "core/documents.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "pricelists/article_lookup.h"
#include "prints/bill_print_engine.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QTest>

#include <memory>
#include <random>

using namespace quib;
using namespace quib::test;

namespace {

using Item = RecordingSurface::Item;

// Measures with real fonts and paints nowhere.
class TextMeasuringSurface : public PainterSurface {
public:
    QSize pageSize() const override { return {886, 1253}; }
    double unitsPerPoint() const override { return 96.0 / 72.0; }
    void beginPage() override { ++pages_; }
    int pageCount() const override { return pages_; }

private:
    int pages_ = 0;
};

// An engine drawing its page-bitmap target on a recording surface, in a data folder of its
// own, with the layout of kind 0.
struct Fixture {
    TempProgramFolder folder;
    ScriptedDialogs dialogs;
    TextMeasuringSurface measuring;
    RecordingSurface recording{measuring};
    BillPrintEngine engine;

    explicit Fixture(int kind = 0) {
        PrintDocumentKind = kind;
        SetDefaultPrintLayout();
        engine.Device.SetSurface(TargetPageBitmap, &recording);
    }
    PageGeometry& geometry() { return engine.Device.geometry(); }
    // A body of exactly `lines` lines a page: RowY[2] = 0, h = 10, RowY[3] = 10 (lines + 2).
    void squeezeBody(int lines) {
        PageGeometry& g = geometry();
        g.RowY[2] = 0;
        g.LineHeight = 10;
        g.RowY[3] = 10 * (lines + 2);
    }
    // A work line carrying the running total after adding amount.
    void workLine(const QString& text, double amount) {
        engine.AdvanceLine();
        engine.RunningTotal += amount;
        std::array<QString, 9> columns;
        columns[8] = FormatNumber(Settings.RoundBillAmounts, true, amount);
        engine.AddBillLine(columns, text, LineNormal, Asx);
    }
    QList<Item> textsOfPage(int page) {
        recording.clear();
        engine.DrawPage(page);
        return recording.texts();
    }
};

struct Placed {
    int page = 0;
    int line = 0;
    int kind = 0;
    QString text;
    QString amount;
};

QList<Placed> Lines(const BillPrintEngine& engine) {
    QList<Placed> out;
    for (const RigaStCmet& l : engine.BillLines.lines()) out << Placed{l.Npag, l.Nrig, l.Tipo, l.Slav, l.Scol[8]};
    return out;
}

QList<Placed> CategoryLines(const BillPrintEngine& engine, bool wide) {
    QList<Placed> out;
    for (const RigaStLcat& l : engine.CategoryLines.lines())
        out << Placed{l.Npag, l.Nrig, l.Tipo, l.Scol1d, wide ? l.Scol7b : l.Scol4a};
    return out;
}

QString BillAmount(double x) { return FormatNumber(Settings.RoundBillAmounts, true, x); }

const Item* FindText(const QList<Item>& items, const QString& text) {
    for (const Item& item : items)
        if (item.text == text) return &item;
    return nullptr;
}

// The reference cut: the longest prefix before a blank that fits, else the longest prefix
// that fits, measured one prefix after another.
QString ReferenceCut(PrintDevice& device, QString& text, int width) {
    const auto fits = [&](qsizetype n) { return device.TextWidthOnTarget(text.left(n)) <= width; };
    if (fits(text.size())) {
        const QString all = text;
        text.clear();
        return all;
    }
    for (qsizetype i = text.size() - 1; i >= 0; --i)
        if (text.at(i) == QLatin1Char(' ') && fits(i)) {
            const QString line = text.left(i);
            text = text.mid(i + 1);
            return line;
        }
    qsizetype n = 0;
    while (n < text.size() && fits(n + 1)) ++n;
    const QString line = text.left(n);
    text = n == 0 ? QString() : text.mid(n);
    return line;
}

}  // namespace

class TestPrintLines : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }

    // Line numbers and pages of a run of lines, by the room the body has.
    void pagination_data() {
        QTest::addColumn<int>("rowY3");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QList<int>>("pages");
        QTest::addColumn<QList<int>>("numbers");
        // RowY[2] = 0 and a line height of 10 throughout.
        QTest::newRow("a page holds 8 lines, 2 to 9")
            << 100 << 8 << QList<int>{1, 1, 1, 1, 1, 1, 1, 1} << QList<int>{2, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("the ninth opens page 2 at line 2")
            << 100 << 10 << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 2, 2} << QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 2, 3};
        QTest::newRow("RowY[3] between two slots: seven lines")
            << 95 << 9 << QList<int>{1, 1, 1, 1, 1, 1, 1, 2, 2} << QList<int>{2, 3, 4, 5, 6, 7, 8, 2, 3};
        QTest::newRow("one line a page") << 30 << 3 << QList<int>{1, 2, 3} << QList<int>{2, 2, 2};
        // A body lower than one line: each page still takes one, so the document ends.
        QTest::newRow("no room at all") << 5 << 3 << QList<int>{1, 2, 3} << QList<int>{2, 2, 2};
    }
    void pagination() {
        QFETCH(int, rowY3);
        QFETCH(int, lines);
        QFETCH(QList<int>, pages);
        QFETCH(QList<int>, numbers);
        Fixture f;
        f.engine.BeginComposition();
        f.geometry().RowY[2] = 0;
        f.geometry().LineHeight = 10;
        f.geometry().RowY[3] = rowY3;
        for (int i = 0; i < lines; ++i) f.engine.AddDescriptionLine(QStringLiteral("riga %1").arg(i + 1), Asx);
        f.engine.FinishComposition();
        QList<int> gotPages, gotNumbers;
        int pageEnds = 0;
        for (const Placed& p : Lines(f.engine)) {
            if (p.kind == LinePageEnd) {
                ++pageEnds;
                QVERIFY(p.text.isEmpty());  // carry-forward off: blank page ends
                continue;
            }
            QCOMPARE(p.kind, int(LineNormal));
            gotPages << p.page;
            gotNumbers << p.line;
        }
        QCOMPARE(gotPages, pages);
        QCOMPARE(gotNumbers, numbers);
        QCOMPARE(PrintPageCount, pages.last());
        QCOMPARE(pageEnds, pages.last() - 1);  // one at every break
    }

    // Carry-forward on: "a Riportare" closes every page but the last, "Riporto" opens every
    // page but the first, the last page closes with the final total.
    void carryLinesAtEveryBreak() {
        Fixture f;
        f.engine.CarryForward = true;
        f.engine.BeginComposition();
        f.squeezeBody(8);
        for (int i = 1; i <= 20; ++i) f.workLine(QStringLiteral("voce %1").arg(i), 10);
        f.engine.PageFooter(true);
        f.engine.FinishComposition();
        QCOMPARE(PrintPageCount, 3);

        const QString euro = CurrencyPrefix();
        QList<Placed> carry;
        for (const Placed& p : Lines(f.engine))
            if (p.kind == LinePageEnd || p.kind == LineCarryIn) carry << p;
        QCOMPARE(carry.size(), 5);
        const auto expect = [&](int i, int page, int kind, const QString& text, double amount) {
            QCOMPARE(carry[i].page, page);
            QCOMPARE(carry[i].kind, kind);
            QCOMPARE(carry[i].text, text);
            QCOMPARE(carry[i].amount, BillAmount(amount));
        };
        expect(0, 1, LinePageEnd, QStringLiteral("a Riportare ") + euro, 80);
        expect(1, 2, LineCarryIn, QStringLiteral("Riporto ") + euro, 80);
        expect(2, 2, LinePageEnd, QStringLiteral("a Riportare ") + euro, 160);
        expect(3, 3, LineCarryIn, QStringLiteral("Riporto ") + euro, 160);
        expect(4, 3, LinePageEnd, QStringLiteral("Totale ") + euro, 200);

        // The carry-in line needs its slot under the heads.
        f.engine.PrepareTarget(TargetPageBitmap);
        const PageGeometry& g = f.geometry();
        QCOMPARE(g.RowY[2], g.RowY[1] + g.LineHeight);
    }

    void finalTotalLine_data() {
        QTest::addColumn<bool>("labour");
        QTest::addColumn<bool>("lire");
        QTest::addColumn<bool>("amountColumn");
        QTest::addColumn<QString>("text");
        const QString euro = CurrencyPrefix();
        const QString total = QStringLiteral("Totale ") + euro;
        QTest::newRow("plain") << false << false << true << total;
        QTest::newRow("labour share")
            << true << false << true
            << QStringLiteral("(Manodopera: 25% ") + euro + QStringLiteral(" ") + BillAmount(50) + QStringLiteral(")   ") +
                   total;
        QTest::newRow("lire") << false << true << true
                              << QStringLiteral("(Lire ") + FormatNumber(Settings.RoundLireTotal, true, 387254) +
                                     QStringLiteral(")     ") + total;
        QTest::newRow("amount column off: blank") << true << true << false << QString();
    }
    void finalTotalLine() {
        QFETCH(bool, labour);
        QFETCH(bool, lire);
        QFETCH(bool, amountColumn);
        QFETCH(QString, text);
        Fixture f;
        PrintLayout.OptionFlags[12] = labour;
        PrintLayout.TotalInLire = lire;
        PrintLayout.ColumnPrintFlags[8] = amountColumn;
        f.engine.CarryForward = true;
        f.engine.BeginComposition();
        f.workLine(QStringLiteral("scavo"), 200);
        f.engine.LabourTotal = 50;
        f.engine.PageFooter(true);
        const RigaStCmet& last = *f.engine.BillLines.head();
        QCOMPARE(int(last.Tipo), int(LinePageEnd));
        QCOMPARE(last.Slav, text);
        QCOMPARE(last.Scol[8], amountColumn ? BillAmount(200) : QString());
        QCOMPARE(last.Allinea2, Adx);
        // A document on one page has that one page-end line.
        int pageEnds = 0;
        for (const Placed& p : Lines(f.engine)) pageEnds += p.kind == LinePageEnd;
        QCOMPARE(pageEnds, 1);
    }

    // Lines after the final total that need more pages: the unchanged total is carried at
    // each break, and the page holding "Totale" gets no second page-end line over it.
    void linesAfterTheFinalTotal() {
        Fixture f;
        f.engine.CarryForward = true;
        f.engine.BeginComposition();
        f.squeezeBody(8);
        for (int i = 1; i <= 6; ++i) f.workLine(QStringLiteral("voce %1").arg(i), 100);
        f.engine.PageFooter(true);
        for (int i = 0; i < 12; ++i) f.engine.AddDescriptionLine(QStringLiteral("nota %1").arg(i), Asx);
        f.engine.FinishComposition();
        QCOMPARE(PrintPageCount, 3);
        const QString euro = CurrencyPrefix();
        QStringList carry;
        for (const Placed& p : Lines(f.engine))
            if (p.kind == LinePageEnd || p.kind == LineCarryIn)
                carry << QStringLiteral("%1:%2%3").arg(p.page).arg(p.text, p.amount);
        QCOMPARE(carry, QStringList({QStringLiteral("1:Totale ") + euro + BillAmount(600),
                                     QStringLiteral("2:Riporto ") + euro + BillAmount(600),
                                     QStringLiteral("2:a Riportare ") + euro + BillAmount(600),
                                     QStringLiteral("3:Riporto ") + euro + BillAmount(600)}));
    }

    // Carry-forward off: no "Riporto", blank page ends, and the pages still get their number
    // and title.
    void carryForwardOff() {
        Fixture f;
        f.engine.BeginComposition();
        f.squeezeBody(4);
        for (int i = 1; i <= 6; ++i) f.workLine(QStringLiteral("voce %1").arg(i), 10);
        f.engine.PageFooter(true);
        f.engine.FinishComposition();
        for (const Placed& p : Lines(f.engine)) {
            QVERIFY(p.kind != LineCarryIn);
            if (p.kind == LinePageEnd) QVERIFY(p.text.isEmpty() && p.amount.isEmpty());
        }
        f.engine.PrepareTarget(TargetPageBitmap);
        const QList<Item> texts = f.textsOfPage(2);
        QVERIFY(FindText(texts, QStringLiteral(" Pag. 2")));
        QVERIFY(FindText(texts, GetPrintTitle()));
    }

    // The category list carries no amounts; the offer closes with its offered price and the
    // discount line, each blank line ruled across the table.
    void categoryListAndOffer_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("wide");
        QTest::newRow("offer, seven columns") << 7 << true;
        QTest::newRow("offer, four columns") << 7 << false;
        QTest::newRow("category list") << 6 << true;
    }
    void categoryListAndOffer() {
        QFETCH(int, kind);
        QFETCH(bool, wide);
        Fixture f(kind);
        f.engine.Family = BillFamily::CategoryList;
        f.engine.WideCategoryLayout = wide;
        f.engine.CarryForward = true;
        f.engine.BeginComposition();
        f.squeezeBody(10);
        for (int i = 1; i <= 12; ++i) {
            f.engine.AdvanceLine();
            f.engine.RunningTotal += 100;
            std::array<QString, 7> texts;
            texts[0] = QStringLiteral("articolo %1").arg(i);
            (wide ? texts[6] : texts[3]) = BillAmount(100);
            f.engine.AddCategoryLine(texts, LineNormal, Asx);
        }
        f.engine.PageFooter(true);
        f.engine.FinishComposition();

        const QString euro = CurrencyPrefix();
        const QString carried = kind == 6 ? QString() : BillAmount(1000);
        const QString total = kind == 6 ? QString() : BillAmount(1200);
        const QList<Placed> lines = CategoryLines(f.engine, wide);
        QStringList got;
        for (const Placed& p : lines)
            if (p.kind != LineNormal || !p.text.startsWith(QStringLiteral("articolo")))
                got << QStringLiteral("%1/%2:%3|%4").arg(p.page).arg(p.kind).arg(p.text, p.amount);
        QCOMPARE(got, QStringList({QStringLiteral("1/4:a Riportare ") + euro + QStringLiteral("|") + carried,
                                   QStringLiteral("2/3:Riporto ") + euro + QStringLiteral("|") + carried,
                                   QStringLiteral("2/0:|"),
                                   QStringLiteral("2/0:Prezzo complessivo offerto|") + total,
                                   QStringLiteral("2/0:|"),
                                   QStringLiteral("2/0:Conseguente ribasso in %|"),
                                   QStringLiteral("2/0:|"),
                                   QStringLiteral("2/4:|") + total}));
        int ruled = 0;
        for (const RigaStLcat& l : f.engine.CategoryLines.lines()) ruled += l.LineaSucc;
        QCOMPARE(ruled, 3);
    }

    // Notes at the start on a new page: page 1 is left with its frame and heads only.
    void notesAtTheStartOnANewPage() {
        Fixture f;
        PrintLayout.NotesPosition = 1;
        PrintLayout.NotesOnNewPage = true;
        QVERIFY(SaveDialogNotes(LayoutTarget::L, {QStringLiteral("Prezzi al netto di IVA"), QString(),
                                                  QStringLiteral("Oneri della sicurezza inclusi")}));
        f.engine.BeginComposition();
        f.engine.NotesAt(1);
        f.engine.AddDescriptionLine(QStringLiteral("Scavo di sbancamento"), Asx);
        f.engine.PageFooter(true);
        f.engine.FinishComposition();
        QCOMPARE(PrintPageCount, 2);
        QVERIFY(f.engine.BillLines.page(1).empty());
        QStringList page2;
        for (const RigaStCmet& l : f.engine.BillLines.page(2))
            if (l.Tipo == LineNormal) page2 << QStringLiteral("%1:%2").arg(l.Nrig).arg(l.Slav);
        QCOMPARE(page2, QStringList({QStringLiteral("2:Prezzi al netto di IVA"), QStringLiteral("3:"),
                                     QStringLiteral("4:Oneri della sicurezza inclusi"),
                                     QStringLiteral("5:Scavo di sbancamento")}));

        // Page 1 drawn: the frame, the heads and the furniture, no body text.
        f.engine.HeadTexts[0] = QStringLiteral("L  A  V  O  R  I");
        f.engine.PrepareTarget(TargetPageBitmap);
        f.recording.clear();
        f.engine.DrawPage(1);
        int boxes = 0;
        QStringList texts;
        for (const Item& item : f.recording.items()) {
            boxes += item.kind == RecordingSurface::ItemKind::Box;
            if (item.kind == RecordingSurface::ItemKind::Text) texts << item.text;
        }
        QCOMPARE(boxes, 2);
        QVERIFY(texts.contains(QStringLiteral("L  A  V  O  R  I")));
        QVERIFY(texts.contains(QStringLiteral(" Pag. 1")));
        QVERIFY(!texts.contains(QStringLiteral("Prezzi al netto di IVA")));
    }

    // Notes elsewhere: only at their position, after one blank line when not on a new page,
    // and nothing at all without a notes file.
    void notesAtTheirPositionOnly() {
        Fixture f;
        PrintLayout.NotesPosition = 2;
        PrintLayout.NotesOnNewPage = false;
        f.engine.BeginComposition();
        f.engine.NotesAt(2);  // no notes file
        QVERIFY(f.engine.BillLines.empty());
        QVERIFY(SaveDialogNotes(LayoutTarget::L, {QStringLiteral("Nota")}));
        f.engine.NotesAt(1);
        f.engine.NotesAt(3);
        QVERIFY(f.engine.BillLines.empty());
        f.engine.NotesAt(2);
        QCOMPARE(Lines(f.engine).size(), 2);
        QCOMPARE(Lines(f.engine)[0].text, QString());
        QCOMPARE(Lines(f.engine)[1].text, QStringLiteral("Nota"));
        QCOMPARE(f.engine.Npag, 1);
    }

    // With both the page signatures and the first header line the body ends five line
    // heights higher, and a page holds five lines less.
    void signatureBandsRaiseTheBodyEnd() {
        int bodyEnd[2] = {};
        int lineHeight[2] = {};
        int perPage[2] = {};
        for (int both = 0; both <= 1; ++both) {
            Fixture f;
            PrintLayout.PrintPageSignatures = both;
            Settings.PrintFirstHeaderLine = both;
            PrintLayout.PageNumberPosition = 1;
            f.engine.BeginComposition();
            bodyEnd[both] = f.geometry().RowY[3];
            lineHeight[both] = f.geometry().LineHeight;
            for (int i = 0; i < 200 && f.engine.Npag == 1; ++i) f.engine.AddDescriptionLine(QString(), Asx);
            perPage[both] = int(f.engine.BillLines.page(1).size()) - 1;  // less its page end
        }
        QCOMPARE(lineHeight[0], lineHeight[1]);
        QCOMPARE(bodyEnd[0] - bodyEnd[1], 5 * lineHeight[0]);
        QCOMPARE(perPage[0] - perPage[1], 5);
    }

    // The cut of a long text: the same as measuring one prefix after another, over texts of
    // many shapes; the pieces give the text back.
    void cutPrintLineFindsTheLongestPrefix() {
        Fixture f;
        f.engine.BeginComposition();
        const int full = f.engine.TableColumnSpan(0).second - f.engine.TableColumnSpan(0).first;
        const int width = int(std::nearbyint(full * 0.91));
        std::mt19937 random(7);
        const QString letters = QStringLiteral("abcdefghilmnopqrstuvzàèìòù WMIl.,");
        for (int n = 0; n < 200; ++n) {
            QString text;
            const int length = int(random() % 400);
            for (int i = 0; i < length; ++i) text += letters.at(int(random() % letters.size()));
            if (n % 5 == 0) text.remove(QLatin1Char(' '));  // no blank to break at
            QString ours = text;
            QString theirs = text;
            QStringList pieces;
            int guard = 0;
            do {
                QString line;
                Tallinea alignment = Asx;
                f.engine.CutPrintLine(ours, false, CutColumn::Description, line, alignment);
                QCOMPARE(line, ReferenceCut(f.engine.Device, theirs, width));
                QCOMPARE(ours, theirs);
                QVERIFY(f.engine.Device.TextWidthOnTarget(line) <= width);
                pieces << line;
            } while (!ours.isEmpty() && ++guard < 1000);
            if (!text.contains(QLatin1Char(' '))) QCOMPARE(pieces.join(QString()), text);
        }
    }

    // An amount is never cut at its thousands blank ("119" / "875,00"), wherever the line
    // ends: the whole number goes to the next line.
    void cutPrintLineKeepsNumbersWhole() {
        Fixture f;
        f.engine.BeginComposition();
        for (int filler = 0; filler < 25; ++filler) {
            QString text = QStringLiteral("A dedurre il ribasso del 12,35% ") + QString(filler, QLatin1Char('x')) +
                           QStringLiteral(" su euro 1 119 875,00 (esclusi gli oneri per la sicurezza) e 2 345,00");
            const QString whole = text;
            QStringList pieces;
            while (!text.isEmpty()) {
                QString line;
                Tallinea alignment = Asx;
                f.engine.CutPrintLine(text, false, CutColumn::Description, line, alignment);
                QVERIFY2(!(line.isEmpty() ? false : line.back().isDigit()) || text.isEmpty() || !text.front().isDigit(),
                         qPrintable(line + QStringLiteral(" / ") + text));
                pieces << line;
            }
            QCOMPARE(pieces.join(QLatin1Char(' ')), whole);
        }
    }

    void cutPrintLineEdges() {
        Fixture f;
        f.engine.BeginComposition();
        // Justified: every piece but the last is widened towards the column.
        QString text = QStringLiteral("Scavo a sezione obbligata eseguito con mezzi meccanici, compreso il carico, "
                                      "il trasporto e lo scarico a rifiuto dei materiali di risulta fino a qualsiasi "
                                      "distanza, compresi gli oneri di discarica ed ogni altro onere");
        QList<Tallinea> alignments;
        while (!text.isEmpty()) {
            QString line;
            Tallinea alignment = Agf;
            f.engine.CutPrintLine(text, true, CutColumn::Description, line, alignment);
            alignments << alignment;
        }
        QVERIFY(alignments.size() >= 2);
        for (int i = 0; i + 1 < alignments.size(); ++i) QCOMPARE(alignments[i], Agf);
        QCOMPARE(alignments.last(), Asx);

        // A column of 3 units or less takes nothing and empties the text.
        f.geometry().ColumnX[3] = f.geometry().ColumnX[2] + 3;
        text = QStringLiteral("testo");
        QString line = QStringLiteral("x");
        Tallinea alignment = Agf;
        f.engine.CutPrintLine(text, true, CutColumn::Description, line, alignment);
        QVERIFY(text.isEmpty() && line.isEmpty());
        QCOMPARE(alignment, Asx);
        // An empty text gives one empty line.
        f.engine.AddWrappedLines(QString(), Act);
        QCOMPARE(f.engine.BillLines.size(), std::size_t(1));
        QCOMPARE(f.engine.BillLines.head()->Allinea2, Act);
    }

    void endSignatures() {
        Fixture f;
        PrintLayout.PrintPlaceDate = true;
        PrintLayout.PrintPlace = QStringLiteral("Forlì");
        PrintLayout.PrintDate = QStringLiteral("12/03/2024");
        PrintLayout.PrintEndSignatures = true;
        PrintLayout.EndSignatures = {QStringLiteral("il Tecnico"), QString(), QStringLiteral("l'Impresa"),
                                     QString(), QString(), QString()};
        f.engine.BeginComposition();
        f.engine.AddEndSignatures();
        QStringList got;
        for (const RigaStCmet& l : f.engine.BillLines.lines())
            got << (l.Slav.isEmpty() ? QStringLiteral("-") : l.Slav + QLatin1Char('/') + QString::number(l.Allinea2));
        const QString centre = QString::number(Act);
        QCOMPARE(got, QStringList({"-", "-", QStringLiteral("Forlì  12/03/2024/0"), "-", "-",
                                   QStringLiteral("il Tecnico/") + centre, "-", "-", "-", QStringLiteral("-"), "-",
                                   "-", "-", QStringLiteral("l'Impresa/") + centre, "-", "-", "-"}));
    }

    // A page drawn from the lines: each text in its slot and column, the carry texts in their
    // bands, the rules, the title, the job's note, the page number and the frame.
    void drawPageFromTheLines() {
        Fixture f;
        BillFile = f.folder.path(QStringLiteral("lavoro"));
        WorksPage.JobNote = QStringLiteral("Committente: Comune di Cesena");
        QVERIFY(SaveWorksDataFile(BillFile));
        ResetWorksData();
        PrintLayout.FirstPageNumber = 5;
        Settings.PrintFirstHeaderLine = true;
        Settings.UserHeaderLines[0] = QStringLiteral("Studio Tecnico Rossi");
        f.engine.CarryForward = true;
        f.engine.BeginComposition();
        QVERIFY(f.engine.JobNoteOn);
        const int perPage = (f.geometry().RowY[3] - f.geometry().RowY[2]) / f.geometry().LineHeight - 2;
        for (int i = 1; i <= perPage + 2; ++i) f.workLine(QStringLiteral("voce %1").arg(i), 1);
        f.engine.RuleUnderValues();
        f.engine.PageFooter(true);
        f.engine.FinishComposition();
        QCOMPARE(PrintPageCount, 2);

        f.engine.PrepareTarget(TargetPageBitmap);
        f.recording.clear();
        f.engine.DrawPage(2);
        const PageGeometry& g = f.geometry();
        const QList<Item> texts = f.recording.texts();
        const auto description = f.engine.TableColumnSpan(0);
        const auto amount = f.engine.TableColumnSpan(9);

        const Item* carryIn = FindText(texts, QStringLiteral("Riporto ") + CurrencyPrefix());
        QVERIFY(carryIn);
        QCOMPARE(carryIn->rect, QRect(description.first, g.RowY[1], description.second - description.first,
                                      g.RowY[2] - g.RowY[1]));
        const Item* total = FindText(texts, QStringLiteral("Totale ") + CurrencyPrefix());
        QVERIFY(total);
        QCOMPARE(total->rect.top(), g.RowY[3]);
        QCOMPARE(total->rect.bottom() + 1, g.RowY[4]);

        // The two lines of page 2 in slots 2 and 3, their amounts right-aligned in column 9.
        for (int k = 0; k < 2; ++k) {
            const Item* line = FindText(texts, QStringLiteral("voce %1").arg(perPage + 1 + k));
            QVERIFY(line);
            QCOMPARE(line->rect.top(), f.engine.SlotTop(2 + k));
            QCOMPARE(line->rect.left(), description.first);
        }
        bool amountInColumn9 = false;
        for (const Item& item : texts)
            if (item.text == BillAmount(1) && item.rect.left() == amount.first)
                amountInColumn9 = item.x1 + f.engine.Device.TextWidthOnTarget(item.text) <= amount.second;
        QVERIFY(amountInColumn9);

        // The rule under the values of the last line.
        const int ruleY = f.engine.SlotBottom(3) - PrintLayout.RuleThickness;
        bool rule = false;
        for (const Item& item : f.recording.items())
            if (item.kind == RecordingSurface::ItemKind::Line && item.y1 == ruleY && item.y2 == ruleY &&
                item.x1 == g.ColumnX[3] && item.x2 == g.ColumnX[10])
                rule = true;
        QVERIFY(rule);

        // Furniture: the page number counted from 5, the title in the title font, the job's
        // note two points smaller than the body, the first header line.
        QVERIFY(FindText(texts, QStringLiteral(" Pag. 6")));
        const Item* title = FindText(texts, QStringLiteral("Computo Metrico Estimativo"));
        QVERIFY(title);
        QCOMPARE(title->font.family, QStringLiteral("Times New Roman"));
        const Item* note = FindText(texts, QStringLiteral("(Committente: Comune di Cesena)"));
        QVERIFY(note);
        const Item* body = FindText(texts, QStringLiteral("voce %1").arg(perPage + 1));
        QVERIFY(note->font.pixelSize < body->font.pixelSize);
        QVERIFY(FindText(texts, QStringLiteral("Studio Tecnico Rossi")));
        int boxes = 0;
        for (const Item& item : f.recording.items()) boxes += item.kind == RecordingSurface::ItemKind::Box;
        QCOMPARE(boxes, 2);
    }

    // Drawing a page uses only its lines: the lines of a page are one run of the list.
    void pageIndex() {
        PrintLineList<RigaStCmet> list;
        for (int page : {1, 1, 3, 3, 3, 4}) {
            RigaStCmet line;
            line.Npag = page;
            list.append(line);
        }
        QCOMPARE(list.page(1).size(), std::size_t(2));
        QCOMPARE(list.page(2).size(), std::size_t(0));
        QCOMPARE(list.page(3).size(), std::size_t(3));
        QCOMPARE(list.page(4).size(), std::size_t(1));
        QCOMPARE(list.page(5).size(), std::size_t(0));
        QCOMPARE(list.page(0).size(), std::size_t(0));
        QCOMPARE(list.page(-1).size(), std::size_t(0));
    }
};

QUIB_TEST_MAIN(TestPrintLines)
#include "tst_print_lines.moc"
