#include "accounting/book_economy_rows.h"

#include "accounting/book_editing.h"
#include "accounting/economy_list.h"
#include "accounting/economy_list_build.h"
#include "accounting/economy_list_grid.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"

#include <algorithm>
#include <vector>

namespace quib {

namespace {

// The half month asked through the book grid's prompts; on a choice it becomes the one in
// hand.
bool AskFortnight() {
    int month = EconomyListMonth, year = EconomyListYear;
    bool firstHalf = EconomyListFirstHalf;
    if (!BookGrid().prompts().chooseFortnight(month, year, firstHalf)) return false;
    EconomyListMonth = month;
    EconomyListYear = year;
    EconomyListFirstHalf = firstHalf;
    return true;
}

QString HalfMonthDescription() { return EconomyListDescription(EconomyListMonth, EconomyListYear, EconomyListFirstHalf); }

void SayNoList() {
    BookGrid().prompts().warningBox(QStringLiteral("Lista dei lavori in economia non trovata: nessuna riga inserita.\n") +
                                    HalfMonthDescription());
}

// The row `row` made ready to be written: blank, it is emptied from column 2 on; filled, a
// blank row is inserted before it. Past the grid's end the grid grows.
void MakeRowWritable(int row) {
    RowGrid& g = BookGrid();
    if (row >= g.rowCount() || !g.isRowBlank(row)) BookRowEditor().insertBlankRowAt(row);
    for (int c = BookColFirstCode; c < g.columnCount(); ++c) g.setCell(row, c, QString());
}

// The book's state after rows were written into it.
void BookRowsWritten(int row) {
    RowGrid& g = BookGrid();
    SetBookModified(true, false);
    RefreshBookDescriptions();
    RecalcGroupTotals();
    // The panel shows the row the cursor is on, not the last row written.
    BookCurrentCellChanged(row, g.currentColumn());
}

}  // namespace

bool ChooseEconomyListTotals() {
    if (!AskFortnight()) return false;
    bool refused = false;
    if (!LoadEconomyList(false, &refused) || IsBlank(TimeMaterialsTotal)) {
        if (!refused) SayNoList();
        return false;
    }
    return true;
}

bool OpenEconomyListForBook(EconomyListForBook& list) {
    if (!AskFortnight()) return false;
    // Reading a list makes its price column the program's: the open book keeps its own.
    const int bookPriceColumn = PriceColumn;
    // A list that is not on disk leaves the day lists as they were: none of an earlier list.
    // A damaged one is refused and leaves the list in hand as it was.
    const EconomyList inHand = EconomyListInHand;
    FreeEconomyDayLists();
    EconomyListInHand.SectionTotals = {};
    bool refused = false;
    list.found = LoadEconomyList(true, &refused);
    PriceColumn = bookPriceColumn;
    if (refused) {
        EconomyListInHand = inHand;
        return false;
    }
    TextGrid totals;
    PrepareEconomyListGrid(list.grid);
    PrepareEconomyTotalsGrid(totals);
    if (!list.found) return true;
    const EconomyListBuilt built = BuildEconomyList(EconomyListInHand, list.grid, totals, nullptr);
    ReportEconomyListBuild(built);
    list.materialRows = built.MaterialRows;
    list.fieldCaption4 = EconomyFieldCaptions[3];
    list.fieldValue4 = EconomyFieldValues[3];
    return true;
}

bool InsertEconomyTotalRow() {
    BookRowEditor().endCopyDataMode();
    if (!ChooseEconomyListTotals()) return false;
    RowGrid& g = BookGrid();
    const int row = std::max(g.currentRow(), 1);
    MakeRowWritable(row);
    g.setCurrentCell(row, g.currentColumn());
    g.setCell(row, BookColComment,
              QStringLiteral("Lavori in economia dal ") + TimeMaterialsFrom + QStringLiteral("  al ") + TimeMaterialsTo);
    g.setCell(row, BookColNum, QStringLiteral("1"));
    g.setCell(row, BookColPrice, TimeMaterialsTotal);
    g.setCell(row, BookColMeasureDate, TimeMaterialsTo);
    g.setCell(row, BookColRegisterDate, TimeMaterialsTo);
    RecalcBookGridRow(row, true);
    BookRowsWritten(row);
    return true;
}

bool InsertEconomySummaryRows() {
    BookRowEditor().endCopyDataMode();
    EconomyListForBook list;
    if (!OpenEconomyListForBook(list)) {
        RefreshBookDescriptions();
        return false;
    }
    TextGrid& l = list.grid;
    const int lastListRow = LastListRow(l);
    // The rows the book takes: an article code each; a row without one is named, since the
    // list's total counts its amount.
    struct Merged {
        QString code, numericCode, price;
        double hours = 0;
    };
    std::vector<Merged> merged;
    QStringList withoutCode;
    bool badNumber = false;
    for (int r = ListHeadingRows; r <= lastListRow; ++r) {
        const QString code = l.cellText(r, ListCodeColumn);
        if (IsBlank(code)) {
            if (!IsBlank(l.cellText(r, ListAmountColumn)) || !IsBlank(l.cellText(r, ListHoursColumn)))
                withoutCode << TrimBlanks(l.cellText(r, ListDescriptionColumn)) + QStringLiteral(": ") +
                                   TrimBlanks(l.cellText(r, ListAmountColumn));
            continue;
        }
        const int hoursCode = list.materialRows.contains(r) ? Settings.RoundBookQuantities : Settings.RoundHours;
        const double hours = TextToFloat(l.cellText(r, ListHoursColumn), hoursCode, badNumber);
        const QString numericCode = l.cellText(r, ListNumericCodeColumn);
        const QString price = l.cellText(r, ListPriceColumn);
        auto it = std::find_if(merged.begin(), merged.end(), [&](const Merged& m) {
            return m.code == code && m.numericCode == numericCode && m.price == price;
        });
        if (it == merged.end()) it = merged.insert(merged.end(), Merged{code, numericCode, price});
        it->hours += hours;
    }
    FreeEconomyDayLists();
    ReportBadNumber(badNumber, QStringLiteral("nella lista"));
    const QString withoutCodeText =
        QStringLiteral("Righe della lista senza codice, non riportate nel libretto:\n") +
        withoutCode.join(QLatin1Char('\n'));
    if (!list.found || merged.empty()) {
        // A list whose rows all lack a code is not a list without rows: they are named.
        if (list.found && !withoutCode.isEmpty())
            BookGrid().prompts().warningBox(withoutCodeText);
        else if (list.found)
            BookGrid().prompts().warningBox(QStringLiteral("La lista non contiene righe: nessuna riga inserita.\n") +
                                            HalfMonthDescription());
        else
            SayNoList();
        RefreshBookDescriptions();
        return false;
    }

    const QString comment = list.fieldCaption4 + QLatin1Char(' ') + list.fieldValue4 + QStringLiteral(" dal ") +
                            TimeMaterialsFrom + QStringLiteral("  al ") + TimeMaterialsTo;
    RowGrid& g = BookGrid();
    const RowGridLayout& layout = g.layout();
    const int quantityCode = BookRowEditor().codes().quantity;
    const int first = std::max(g.currentRow(), 1);
    const int column = g.currentColumn();
    int row = first;
    for (const Merged& m : merged) {
        MakeRowWritable(row);
        g.setCell(row, layout.alphaCodeColumn, m.code);
        g.setCell(row, layout.numericCodeColumn, m.numericCode);
        g.setCurrentCell(row, column);
        ShowCurrentRowArticle(true);
        g.setCell(row, BookColComment, comment);
        g.setCell(row, BookColNum, FormatNumber(quantityCode, false, m.hours));
        g.setCell(row, BookColPrice, m.price);
        g.setCell(row, BookColMeasureDate, TimeMaterialsTo);
        g.setCell(row, BookColRegisterDate, TimeMaterialsTo);
        RecalcBookGridRow(row, true);
        ++row;
    }
    BookRowsWritten(first);
    if (!withoutCode.isEmpty()) g.prompts().warningBox(withoutCodeText);
    return true;
}

}  // namespace quib
