#pragma once
// The bill editor's grid driven as its window drives it: the fixture bill opened, keys and
// typed texts played from a script, cells read back, the selection window scripted.
#include "bill_fixture.h"
#include "core/last_session.h"
#include "core/settings.h"
#include "estimating/bill_editing.h"
#include "estimating/bill_row_commands.h"
#include "pricelists/article_selection.h"
#include "support/scripted_dialogs.h"
#include "support/test_state.h"

#include <QTest>

namespace quib::test {

// The fixture's twelve rows: their amounts add up to this.
inline constexpr double FixtureBillTotal = 11134.15;

// Opens the fixture job's bill in the editor's grid, the current cell on row 1, column 2.
inline QString OpenFixtureBill(const TempProgramFolder& folder, const RowList& rows = FixtureBillRows()) {
    Settings.AllJobsInWorkingFolder = false;
    Settings.UseLocalRounding = true;  // the bill's own codes: 12 for quantities, prices, amounts
    Settings.BlankThousandsSep = false;
    Settings.RoundPercentages = 10;
    Settings.ArticleCodePriority = 2;
    ShowFullDescription = false;
    ResetBillEditorState();
    ResetBillEditing();
    const QString bill = WriteFixtureJob(folder.path(QStringLiteral("job")), rows);
    SetCurrentBill(bill);
    ReloadBillIntoEditor(true, 0);
    BillCurrentCellChanged(1, BillColFirstCode);
    return bill;
}

// Plays a script of steps separated by "|": "@r,c" makes a cell current (a click), "=text"
// types text into the current cell, "E" presses Enter and "T" Tab, each followed by the move
// the view would make.
inline void PlayKeys(const QString& script) {
    RowGrid& grid = BillGrid();
    for (const QString& step : script.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        if (step.startsWith(QLatin1Char('@'))) {
            const QStringList at = step.mid(1).split(QLatin1Char(','));
            BillCurrentCellChanged(at.value(0).toInt(), at.value(1).toInt());
        } else if (step.startsWith(QLatin1Char('='))) {
            BillCellEdit(grid.currentRow(), grid.currentColumn(), step.mid(1));
        } else if (step == QLatin1String("E")) {
            const BillKeyResult result = BillGridKeyPress(Qt::Key_Return);
            QVERIFY(result.handled);
            if (result.move) BillCurrentCellChanged(result.row, result.column);
        } else if (step == QLatin1String("T")) {
            const int row = grid.currentRow();
            const int column = grid.currentColumn();
            const BillKeyResult result = BillGridKeyPress(Qt::Key_Tab);
            QVERIFY(!result.handled);  // the view moves on
            if (column + 1 < grid.columnCount()) BillCurrentCellChanged(row, column + 1);
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }
}

// Checks "r,c=text" entries against the grid.
inline void CheckCells(const QStringList& expected) {
    for (const QString& entry : expected) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        const QStringList at = entry.left(equals).split(QLatin1Char(','));
        const int row = at.value(0).toInt();
        const int column = at.value(1).toInt();
        const QString actual = BillGrid().cell(row, column);
        QVERIFY2(actual == entry.mid(equals + 1),
                 qPrintable(QStringLiteral("cell %1,%2: \"%3\", expected \"%4\"")
                                .arg(row)
                                .arg(column)
                                .arg(actual, entry.mid(equals + 1))));
    }
}

// The selection window: records what it was asked and selects the articles with these
// alphanumeric codes (none: cancelled).
struct ScriptedSelection {
    QList<ArticleSelectionRequest> requests;
    QStringList pick;
    ScriptedSelection() {
        SetArticleSelector([this](const ArticleSelectionRequest& request) {
            requests << request;
            SetAllSelected(false, request.slot);
            bool any = false;
            for (ArticleNode& node : ArticleList[request.slot])
                if (pick.contains(node.AlphaCode)) node.Selected = any = true;
            return any;
        });
    }
    ~ScriptedSelection() { SetArticleSelector({}); }
    QStringList texts() const {
        QStringList out;
        for (const auto& r : requests) out << r.text;
        return out;
    }
};

// Prompts for the row-range and sort windows.
class ScriptedGridPrompts : public GridPrompts {
public:
    bool rangeConfirmed = true;
    RowRangeRequest range;  // the values "OK" gives (mode and suffix come from the caller)
    QList<RowRangeRequest> asked;
    int sortKey = -1;
    bool ascending = true;
    int sortListKind = 0;
    bool askRowRange(RowRangeRequest& request) override {
        asked << request;
        if (!rangeConfirmed) return false;
        request.firstRow = range.firstRow;
        request.lastRow = range.lastRow;
        request.targetRow = range.targetRow;
        return true;
    }
    int askSortKey(int listKind, bool& asc) override {
        sortListKind = listKind;
        asc = ascending;
        return sortKey;
    }
};

// Installs prompts on the bill's grid for one test.
struct GridPromptsScope {
    explicit GridPromptsScope(GridPrompts* prompts) { BillGrid().setPrompts(prompts); }
    ~GridPromptsScope() { BillGrid().setPrompts(nullptr); }
};

}  // namespace quib::test
