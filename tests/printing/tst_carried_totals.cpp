// Every page adds up: on each page of a document that carries a figure, "a Riportare" at the
// foot is the sum of the amounts printed on that page and the pages before it, and "Riporto"
// at the top of the next page repeats it; the last page's total is the sum of them all.
//
// The example job's documents are printed with the page body squeezed (the bottom margin
// grown a step at a time) until a page breaks where a carried figure went wrong: between a
// group's "Sommano" and its "Manodopera: incidenza" line, just before an offer entry's first
// line, inside an article's description. Every composition met on the way is checked too.
// The figures are read from the pages as drawn (a recording surface over the page bitmap):
// each text by the cell it is drawn in, the amounts summed apart from the engine's totals.
//
// QUIB_KEEP_PAGES=<folder> writes the PDF of the first composition and of the one that broke
// where sought.
#include "core/settings.h"
#include "estimating/bill_document.h"
#include "estimating/book_rows.h"
#include "accounting/accounting_state.h"
#include "core/last_session.h"
#include "prints/accounting_print.h"
#include "prints/accounting_print_engine.h"
#include "prints/bill_preview.h"
#include "prints/estimate_print.h"
#include "printing/page_surface.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "support/example_job.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QTest>

#include <functional>
#include <map>
#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// One slot of a drawn page: the description and the amount column's text.
struct DrawnLine {
    QString description;
    bool descriptionFont = false;  // the description drawn in the (bold) description font
    QString amount;
};

struct DrawnPage {
    QString carryInText, carryInAmount;    // the "Riporto" band
    QString carryOutText, carryOutAmount;  // the page-end band
    std::vector<DrawnLine> body;           // the body's lines, top to bottom
};

bool SameCell(const QRect& rect, std::pair<int, int> cell) {
    return rect.left() == cell.first && rect.left() + rect.width() == cell.second;
}

// Page n as drawn: the texts of the description cell and of the amount cell, by band and slot.
DrawnPage DrawnPageOf(BillPrintEngine& engine, RecordingSurface& recording, int n, std::pair<int, int> description,
                   std::pair<int, int> amount) {
    recording.clear();
    engine.DrawPage(n);
    const PageGeometry& g = engine.Device.geometry();
    DrawnPage page;
    std::map<int, DrawnLine> bySlot;
    for (const RecordingSurface::Item& item : recording.texts()) {
        const bool inDescription = SameCell(item.rect, description);
        const bool inAmount = SameCell(item.rect, amount);
        if (!inDescription && !inAmount) continue;
        const int top = item.rect.top();
        if (top == g.RowY[1] && item.rect.height() == g.RowY[2] - g.RowY[1]) {
            (inDescription ? page.carryInText : page.carryInAmount) = item.text;
        } else if (top == g.RowY[3] && item.rect.height() == g.RowY[4] - g.RowY[3]) {
            (inDescription ? page.carryOutText : page.carryOutAmount) = item.text;
        } else if (top >= g.RowY[2] && top < g.RowY[3]) {
            DrawnLine& line = bySlot[top];
            if (inDescription) {
                line.description = item.text;
                line.descriptionFont = item.font.bold;
            } else {
                line.amount = item.text;
            }
        }
    }
    for (auto& [top, line] : bySlot) page.body.push_back(line);
    return page;
}

// Page n as composed: the same texts from the engine's print lines. amountColumn: the table
// column (1 to 9) of the amount; 0 for the category layouts' total column.
DrawnPage ComposedPage(const BillPrintEngine& engine, int n, int amountColumn) {
    DrawnPage page;
    const auto take = [&page](int kind, const QString& description, bool descriptionFont, const QString& amount) {
        if (kind == LineCarryIn) {
            page.carryInText = description;
            page.carryInAmount = amount;
        } else if (kind == LinePageEnd) {
            page.carryOutText = description;
            page.carryOutAmount = amount;
        } else {
            page.body.push_back({description, descriptionFont, amount});
        }
    };
    if (amountColumn == 0) {
        for (const RigaStLcat& line : engine.CategoryLines.page(n))
            take(line.Tipo, line.Scol1d, line.RigaDescrOk, engine.WideCategoryLayout ? line.Scol7b : line.Scol4a);
    } else {
        for (const RigaStCmet& line : engine.BillLines.page(n))
            take(line.Tipo, line.Slav, line.RigaDescrOk, line.Scol[std::size_t(amountColumn - 1)]);
    }
    return page;
}

// An amount as printed ("115 368,72", blank: 0) in cents; false when it is no amount.
bool Cents(const QString& text, qint64& cents) {
    QString plain;
    for (QChar c : text)
        if (!c.isSpace()) plain += c;
    cents = 0;
    if (plain.isEmpty()) return true;
    bool ok = false;
    const double value = plain.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    cents = qRound64(value * 100);
    return ok;
}

QString Euro(qint64 cents) {
    return QStringLiteral("%1%2,%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(std::abs(cents) / 100)
        .arg(std::abs(cents) % 100, 2, 10, QLatin1Char('0'));
}

// The register summary's article total at each SAL: it repeats the lines above it.
const QString SubtotalCaption = QStringLiteral("Totale al S.A.L.");

// Where a page break is sought.
enum class Break {
    Labour,       // a page ends on a "Sommano" line, the next begins with its labour line
    EntryStart,   // a page begins with the first line of an entry (it prints the amount)
    Description,  // a page ends and the next begins inside one description
    Subtotal,     // a page ends inside an article, the next begins with its "Totale al S.A.L."
};

bool BreakFalls(Break wanted, const DrawnLine& last, const DrawnLine& first) {
    switch (wanted) {
    case Break::Labour:
        return last.description.contains(QStringLiteral("Sommano")) &&
               first.description.startsWith(QStringLiteral("Manodopera: incidenza"));
    case Break::EntryStart: return !first.amount.trimmed().isEmpty();
    case Break::Description:
        return last.descriptionFont && first.descriptionFont && !last.description.trimmed().isEmpty() &&
               !first.description.trimmed().isEmpty() && first.amount.trimmed().isEmpty();
    case Break::Subtotal:
        return !last.amount.trimmed().isEmpty() && first.description.trimmed().startsWith(SubtotalCaption);
    }
    return false;
}

// The pages 1 to pages as read: "Riporto" repeats the "a Riportare" before it, and every
// "a Riportare" (and the final total) is the sum of the amounts read so far, summed in printed.
// found: a page broke where sought.
void CheckPages(int pages, const std::function<DrawnPage(int)>& read, Break wanted, const QString& where, bool& found,
                qint64& printed) {
    printed = 0;
    bool ended = false;
    bool recap = false;  // the SAL's recap: figures worked from the total, not added to it
    DrawnPage previous;
    for (int n = 1; n <= pages && !ended; ++n) {
        const DrawnPage page = read(n);
        const QString at = where + QStringLiteral("page %1 of %2: ").arg(n).arg(pages);
        if (n > 1) {
            QVERIFY2(page.carryInText.startsWith(QStringLiteral("Riporto")), qPrintable(at + page.carryInText));
            QVERIFY2(page.carryInAmount == previous.carryOutAmount,
                     qPrintable(at + QStringLiteral("\"Riporto\" %1, \"a Riportare\" %2")
                                         .arg(page.carryInAmount, previous.carryOutAmount)));
            if (!previous.body.empty() && !page.body.empty() && BreakFalls(wanted, previous.body.back(), page.body.front()))
                found = true;
        }
        for (const DrawnLine& line : page.body) {
            qint64 cents = 0;
            QVERIFY2(Cents(line.amount, cents), qPrintable(at + line.amount));
            if (line.description.trimmed().startsWith(QStringLiteral("Sommano i Lavori"))) recap = true;
            if (recap) continue;
            if (line.description.trimmed().startsWith(SubtotalCaption)) continue;
            // The offer's closing line repeats the total: checked, not added.
            if (line.description == QLatin1String(OfferTotalCaption)) {
                QVERIFY2(cents == printed, qPrintable(at + line.amount + QStringLiteral(" != ") + Euro(printed)));
                continue;
            }
            printed += cents;
        }
        qint64 carried = 0;
        QVERIFY2(Cents(page.carryOutAmount, carried), qPrintable(at + page.carryOutAmount));
        ended = !page.carryOutText.startsWith(QStringLiteral("a Riportare"));
        QVERIFY2(ended || n < pages, qPrintable(at + QStringLiteral("the last page carries \"a Riportare\"")));
        // The SAL's last page ends blank: its figures are its recap's.
        const bool blankEnd = ended && page.carryOutText.isEmpty() && page.carryOutAmount.isEmpty();
        QVERIFY2(blankEnd || carried == printed,
                 qPrintable(at + QStringLiteral("\"%1\" %2, printed so far %3")
                                     .arg(page.carryOutText.simplified(), page.carryOutAmount, Euro(printed))));
        previous = page;
    }
    QVERIFY2(ended, qPrintable(where + QStringLiteral("no final total")));
}

// The document of a row: composes it with the layout in hand (saved as the print's layout),
// and tells the engine, the amount column and the description column.
struct Document {
    // Outlives the engine that draws through it.
    std::unique_ptr<RecordingSurface> recording;
    std::unique_ptr<BillPrintEngine> engine;
    std::function<bool()> compose;
    std::function<std::pair<int, int>()> amountCell;
    std::function<std::pair<int, int>()> descriptionCell;
    int amountColumn = 0;  // in the print lines: the table column, 0 for the category layouts
};

}  // namespace

class TestCarriedTotals : public QObject {
    Q_OBJECT

private slots:
    void everyPageAddsUp_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("sortOrder");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<int>("wanted");
        QTest::addColumn<int>("from");  // the bottom margin squeezed from (%); 0: the layout's
        const auto row = [](const char* name, int kind, int sortOrder, bool wide, Break wanted, int from = 30) {
            QTest::newRow(name) << kind << sortOrder << wide << int(wanted) << from;
        };
        row("bill with labour: break before the labour line", 0, 0, false, Break::Labour);
        // The case met with the example bill as it is: page 4 ends on FI.04's "Sommano", page 5
        // opens with its labour line.
        row("bill by \"Codice Numerico\", as laid out: break before the labour line", 0, 1, false, Break::Labour, 0);
        row("bill: break inside a description", 0, 0, false, Break::Description);
        row("offer: break before an entry", 7, 0, false, Break::EntryStart);
        row("offer on seven columns: break before an entry", 7, 0, true, Break::EntryStart);
        row("offer: break inside a description", 7, 0, false, Break::Description);
        row("category list: break inside a description", 6, 0, false, Break::Description);
        row("recap by category: break before a category", 10, 0, false, Break::EntryStart, 60);
        row("book with labour: break before the labour line", 30, 0, false, Break::Labour);
        row("book: break inside a description", 30, 0, false, Break::Description);
        row("register with labour: break before the labour line", 33, 0, false, Break::Labour);
        row("register: break inside a description", 33, 0, false, Break::Description);
        row("SAL with labour: break before the labour line", 31, 0, false, Break::Labour);
        row("book's summary by category: break before a category", 37, 0, false, Break::EntryStart, 66);
        row("register summary: break before an article's total", 34, 0, false, Break::Subtotal);
        row("register summary: break inside a description", 34, 0, false, Break::Description);
    }

    void everyPageAddsUp() {
        QFETCH(int, kind);
        QFETCH(int, sortOrder);
        QFETCH(bool, wide);
        QFETCH(int, wanted);
        QFETCH(int, from);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QVERIFY(CopyShippedExampleJob(folder.path(QStringLiteral("job"))));
        const QString job = folder.path(QStringLiteral("job/%1").arg(QLatin1String(ExampleJobName)));
        const bool accounting = kind >= 30;

        Document document;
        if (accounting) {
            SelectMeasurementBook(job + QStringLiteral(".L6d"));
            CurrentSalNumber = 2;
            AccountingPrintAllItems = true;
            auto engine = std::make_unique<AccountingPrintEngine>();
            AccountingPrintEngine* e = engine.get();
            document.compose = [e] { return ComposeAccountingDocument(*e); };
            // The amount: the register's "Importo" (8), the SAL's (6), the register summary's (7),
            // the book's and the category summary's (9).
            const int column = kind == 33 ? 8 : kind == 31 ? 6 : kind == 34 ? 7 : 9;
            document.amountCell = [e, column] { return e->TableColumnSpan(column); };
            document.amountColumn = column;
            document.descriptionCell = [e] { return e->TableColumnSpan(0); };
            document.engine = std::move(engine);
        } else {
            Settings.AllJobsInWorkingFolder = false;
            SetCurrentBill(job + QStringLiteral(".c6d"));
            Settings.PrintArticleCodeInUse = 2;  // " Codice ": "entrambi"
            auto engine = std::make_unique<EstimatePrintEngine>();
            EstimatePrintEngine* e = engine.get();
            document.compose = [e, kind] { return ComposeBillDocument(*e, kind); };
            if (kind == 6 || kind == 7) {
                document.amountCell = [e] { return e->CategoryColumnSpan(e->WideCategoryLayout ? 7 : 4); };
                document.descriptionCell = [e] { return e->CategoryColumnSpan(e->WideCategoryLayout ? 2 : 1); };
            } else {
                document.amountCell = [e] { return e->TableColumnSpan(9); };
                document.amountColumn = 9;
                document.descriptionCell = [e] { return e->TableColumnSpan(0); };
            }
            document.engine = std::move(engine);
        }
        BillPrintEngine& engine = *document.engine;
        document.recording = std::make_unique<RecordingSurface>(engine.Device.PageBitmap());
        RecordingSurface& recording = *document.recording;
        engine.Device.SetSurface(TargetPageBitmap, &recording);

        PrintDocumentKind = kind;
        LoadPrintLayout(LayoutTarget::D);
        PrintLayoutRecord layout = PrintLayout;
        layout.SortOrder = sortOrder;
        layout.PrintEndSignatures = layout.PrintPlaceDate = false;
        layout.NotesPosition = 0;
        layout.HighlightLumpSum = false;  // no section partials: every amount printed once
        // The articles' full descriptions: more lines to break in.
        if (Break(wanted) == Break::Description) layout.ShortDescription = false;
        auto& option = layout.OptionFlags;
        switch (kind) {
        case 0:
            option[0] = false;  // every line, not the sums alone
            option[1] = false;  // in the bill's order (no category breaks and their totals)
            option[2] = true;   // "a Riportare" / "Riporto"
            option[11] = false; // no recap after the total
            option[12] = true;  // "% manodopera"
            layout.ColumnPrintFlags.fill(true);
            break;
        case 6:
        case 7:
            for (int i = 0; i <= 7; ++i) option[std::size_t(i)] = true;  // every column, and the carry lines
            layout.TotalInLire = wide;  // the seven-column layout
            break;
        case 10: layout.ColumnPrintFlags.fill(true); break;
        case 30:
            option[0] = false;  // every row, not "solo Somme"
            option[7] = true;   // "% Manodopera"
            option[8] = false;  // with amounts
            break;
        case 31:
            option[0] = false;
            option[7] = true;  // "Riporto"
            option[8] = true;  // "% Manodopera"
            break;
        case 33:
            option[0] = false;
            option[7] = true;  // "Riporto"
            option[8] = true;  // "Totale Precedente": the works before SAL 2 printed, then carried
            option[9] = true;  // "% Manodopera"
            break;
        case 34:
            option[0] = false;  // every row, not "solo Somme"
            option[6] = true;   // "Riporto"
            option[7] = true;   // the earlier SALs' totals too
            option[8] = true;   // "% Manodopera"
            layout.ColumnPrintFlags.fill(true);
            break;
        }
        // The body squeezed a step at a time (a step is less than a line) until the break
        // sought falls. Every composition on the way is checked on its composed lines; the one
        // that breaks where sought is checked again on its pages as drawn.
        bool found = false;
        int compositions = 0;
        const QByteArray keep = qgetenv("QUIB_KEEP_PAGES");
        if (from == 0) from = layout.BottomMarginPercent;
        for (int bottom = from; bottom <= 90 && !found; ++bottom) {
            PrintLayout = layout;
            PrintLayout.BottomMarginPercent = bottom;
            QVERIFY(SavePrintLayout(LayoutTarget::L));
            QVERIFY(document.compose());
            ++compositions;
            const int pages = PrintPageCount;
            const QString where = QStringLiteral("bottom margin %1 %, ").arg(bottom);
            qint64 printed = 0;
            CheckPages(pages, [&](int n) { return ComposedPage(engine, n, document.amountColumn); }, Break(wanted),
                       where + QStringLiteral("composed "), found, printed);
            if (QTest::currentTestFailed()) return;
            // The category list carries no amounts: nothing to add, and nothing carried.
            if (kind == 6)
                QCOMPARE(printed, qint64(0));
            else
                QVERIFY(printed > 0);
            if (!found) continue;

            engine.PrepareTarget(TargetPageBitmap);
            const auto description = document.descriptionCell();
            const auto amount = document.amountCell();
            bool unused = false;
            qint64 drawn = 0;
            CheckPages(pages, [&](int n) { return DrawnPageOf(engine, recording, n, description, amount); },
                       Break(wanted), where + QStringLiteral("drawn "), unused, drawn);
            if (QTest::currentTestFailed()) return;
            QCOMPARE(drawn, printed);
            if (!keep.isEmpty()) {
                QDir().mkpath(QString::fromLocal8Bit(keep));
                QVERIFY(WritePagesToPdf(engine, QString::fromLocal8Bit(keep) + QStringLiteral("/%1_%2_%3_%4.pdf")
                                                                                  .arg(kind)
                                                                                  .arg(sortOrder)
                                                                                  .arg(wide ? 7 : 4)
                                                                                  .arg(bottom),
                                        1, pages));
            }
        }
        QVERIFY2(found, qPrintable(QStringLiteral("no page broke where sought in %1 compositions").arg(compositions)));
        QVERIFY(dialogs.shown.isEmpty());
    }
};

QUIB_TEST_MAIN(TestCarriedTotals)
#include "tst_carried_totals.moc"
