#pragma once
// The measurement book's grid driven as its window drives it: the fixture book opened, keys
// and typed texts played from a script, cells read back.
#include "accounting/book_editing.h"
#include "book_fixture.h"
#include "core/last_session.h"
#include "core/settings.h"
#include "estimating/bill_editing_harness.h"
#include "support/scripted_dialogs.h"
#include "support/test_state.h"

#include <QTest>

namespace quib::test {

// Opens the fixture job's book in the editor's grid, the current cell on row 1, column 2.
// printArticleCode 0 shows the numeric code in column 2.
inline QString OpenFixtureBook(const TempProgramFolder& folder, const RowList& rows = FixtureBookRows(),
                               int printArticleCode = 0) {
    Settings.AllJobsInWorkingFolder = false;
    Settings.UseLocalRounding = true;  // the book's own codes: 12 for quantities, prices, amounts
    Settings.BlankThousandsSep = false;
    Settings.RoundPercentages = 10;
    Settings.ArticleCodePriority = 2;
    Settings.PrintArticleCode = printArticleCode;
    ShowFullDescription = false;
    ResetBookEditorState();
    const QString book = WriteFixtureBook(folder.path(QStringLiteral("job")), rows);
    SelectMeasurementBook(book);
    LoadBookIntoEditor(true, 0);
    BookCurrentCellChanged(1, BookColFirstCode);
    return book;
}

// Plays a script of steps separated by "|": "@r,c" makes a cell current (a click), "=text"
// types text into the current cell, "E" presses Enter and "T" Tab, each followed by the move
// the view would make; "D" is the arrow down, "Esc" the Esc key on the grid and "x" the key of
// the letter x on the grid (the view moves or opens the cell only when the key was not the
// editor's).
inline void PlayBookKeys(const QString& script) {
    RowGrid& grid = BookGrid();
    for (const QString& step : script.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        if (step.startsWith(QLatin1Char('@'))) {
            const QStringList at = step.mid(1).split(QLatin1Char(','));
            BookCurrentCellChanged(at.value(0).toInt(), at.value(1).toInt());
        } else if (step.startsWith(QLatin1Char('='))) {
            BookCellEdit(grid.currentRow(), grid.currentColumn(), step.mid(1));
        } else if (step == QLatin1String("E")) {
            const BookKeyResult result = BookGridKeyPress(Qt::Key_Return);
            QVERIFY(result.handled || result.move);
            BookCurrentCellChanged(grid.currentRow(), grid.currentColumn());
        } else if (step == QLatin1String("T")) {
            const int row = grid.currentRow();
            const int column = grid.currentColumn();
            const BookKeyResult result = BookGridKeyPress(Qt::Key_Tab);
            QVERIFY(!result.handled);  // the view moves on
            if (column + 1 < grid.columnCount()) BookCurrentCellChanged(row, column + 1);
        } else if (step == QLatin1String("D")) {
            const BookKeyResult result = BookGridKeyPress(Qt::Key_Down);
            if (!result.handled && grid.currentRow() + 1 < grid.rowCount())
                BookCurrentCellChanged(grid.currentRow() + 1, grid.currentColumn());
        } else if (step == QLatin1String("Esc")) {
            BookGridKeyPress(Qt::Key_Escape);
        } else if (step.size() == 1 && step.at(0).isLetter()) {
            const BookKeyResult result = BookGridKeyPress(Qt::Key_A + (step.at(0).toUpper().unicode() - 'A'));
            // A key the editor left opens the cell with the letter typed.
            if (!result.handled) BookCellEdit(grid.currentRow(), grid.currentColumn(), step);
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }
}

// Checks "r,c=text" entries against the book's grid.
inline void CheckBookCells(const QStringList& expected) {
    for (const QString& entry : expected) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        const QStringList at = entry.left(equals).split(QLatin1Char(','));
        const int row = at.value(0).toInt();
        const int column = at.value(1).toInt();
        const QString actual = BookGrid().cell(row, column);
        QVERIFY2(actual == entry.mid(equals + 1), qPrintable(QStringLiteral("cell %1,%2: \"%3\", expected \"%4\"")
                                                                  .arg(row)
                                                                  .arg(column)
                                                                  .arg(actual, entry.mid(equals + 1))));
    }
}

// Installs prompts on the book's grid for one test.
struct BookPromptsScope {
    explicit BookPromptsScope(GridPrompts* prompts) { BookGrid().setPrompts(prompts); }
    ~BookPromptsScope() { BookGrid().setPrompts(nullptr); }
};

}  // namespace quib::test
