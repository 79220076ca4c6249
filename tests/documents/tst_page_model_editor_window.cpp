// The page model editor's window and its two pickers, driven as a user would: the pickers'
// start and answer, "OK" refused on a cell that does not read, a missing model created, and
// the way from the main window's cover models and from the bill preview's cover to the editor.
#include "app/main_commands.h"
#include "core/help_topic.h"
#include "core/last_session.h"
#include "app/main_window.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/settings.h"
#include "documents/cover_models.h"
#include "documents/page_model.h"
#include "documents/page_model_editor.h"
#include "documents/page_model_renderer.h"
#include "documents/ui/cover_models_window.h"
#include "documents/ui/model_list_window.h"
#include "documents/ui/model_pickers.h"
#include "documents/ui/page_model_editor_window.h"
#include "estimating/bill_fixture.h"
#include "printing/page_preview.h"
#include "printing/page_surface.h"
#include "prints/print_chooser.h"
#include "prints/print_settings.h"
#include "prints/ui/bill_preview_window.h"
#include "prints/ui/estimate_print_chooser.h"
#include "printing/ui/page_preview_window.h"
#include "prints/ui/print_settings_window.h"
#include "support/dialog_checks.h"
#include "support/file_bytes.h"
#include "support/pdf_tools.h"
#include "support/row_grid_driving.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

void CopyShippedModelFiles(const TempProgramFolder& folder) {
    const QDir shipped(QStringLiteral(QUIB_SHIPPED_DATA));
    for (const QString& name : shipped.entryList({QStringLiteral("*.pcp"), QStringLiteral("*.bmp")}, QDir::Files))
        QVERIFY(QFile::copy(shipped.filePath(name), folder.path(name)));
}

QStringList FileLines(const QString& path) {
    QStringList lines;
    ReadLineFile(path, lines);
    return lines;
}

// The first row of a grid whose cells from the column on are all blank (a shape's line width
// apart, 1 by default).
int FirstFreeRow(const TextGrid& g, int firstColumn = 1) {
    for (int r = 1; r < g.rowCount(); ++r) {
        bool blank = true;
        for (int c = firstColumn; c < g.columnCount(); ++c)
            if (!g.cellText(r, c).trimmed().isEmpty() && !(g.columnCount() == ModelShapeColumnCount && c == MsWidth))
                blank = false;
        if (blank) return r;
    }
    return -1;
}

// Types a text into a grid cell of the window and leaves it with the key (Enter), as the user
// would.
void TypeInModelCell(TFormModPdP* w, int grid, int row, int column, const QString& text,
                     Qt::Key key = Qt::Key_Return) {
    w->goToCell(grid, row, column);
    QTableView* view = w->Grids[std::size_t(grid)];
    TypeInViewCell(view, view->model()->index(row - 1, column), text, key);
}

// --- Driving the grids as a user does: clicks, keys, no cell opened by code ------------------

// A click on a cell of a grid: its page shown, the cell scrolled into view.
void ClickModelCell(TFormModPdP* w, int grid, int row, int column) {
    // The pages: "Dimensioni", the seven grids, "Immagini", "Intestazione".
    w->PageControl1->setCurrentIndex(grid == ModelGridHeader ? 9 : grid);
    QTableView* view = w->Grids[std::size_t(grid)];
    const QModelIndex index = view->model()->index(row - 1, column);
    view->scrollTo(index);
    QCoreApplication::processEvents();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// The editor open on the view's current cell, if any.
QWidget* OpenEditor(QTableView* view) {
    return view->indexWidget(view->currentIndex());
}

// Keys as typed: the first on the grid (it opens the cell), the others into the open cell.
void TypeKeys(QTableView* view, const QString& text) {
    for (const QChar c : text) {
        QWidget* target = OpenEditor(view);
        QTest::keyClicks(target ? target : view, QString(c));
        QCoreApplication::processEvents();
    }
}

void PressKey(QTableView* view, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* target = OpenEditor(view);
    QTest::keyClick(target ? target : view, key, modifiers);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// A sequence of steps on one grid: "c3:2" clicks row 3 column 2, "t170" types 170, "T" Tab,
// "B" Shift+Tab, "E" Enter, "X" Esc.
void RunSteps(TFormModPdP* w, int grid, const QString& steps) {
    QTableView* view = w->Grids[std::size_t(grid)];
    for (const QString& step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QChar kind = step.at(0);
        if (kind == QLatin1Char('c')) {
            const QStringList at = step.mid(1).split(QLatin1Char(':'));
            ClickModelCell(w, grid, at.at(0).toInt(), at.at(1).toInt());
        } else if (kind == QLatin1Char('t')) {
            TypeKeys(view, step.mid(1));
        } else if (kind == QLatin1Char('T')) {
            PressKey(view, Qt::Key_Tab);
        } else if (kind == QLatin1Char('B')) {
            PressKey(view, Qt::Key_Backtab, Qt::ShiftModifier);
        } else if (kind == QLatin1Char('E')) {
            PressKey(view, Qt::Key_Return);
        } else if (kind == QLatin1Char('X')) {
            PressKey(view, Qt::Key_Escape);
        }
    }
}

// A click on a cell of the own header texts' table (page "Intestazione"): its row 1..8 and
// column ("N." 0, "Testo" 1).
void ClickOwnText(TFormModPdP* w, int row, int column) {
    w->PageControl1->setCurrentIndex(9);
    QTableView* view = w->OwnTextsView;
    const QModelIndex index = view->model()->index(row - 1, column);
    view->scrollTo(index);
    QCoreApplication::processEvents();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Keys to whatever has the keyboard's focus, as the user's keyboard sends them.
void TypeToFocus(const QString& text) {
    for (const QChar c : text) {
        QWidget* target = QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClicks(target, QString(c));
        QCoreApplication::processEvents();
    }
}
void KeyToFocus(Qt::Key key) {
    QWidget* target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, key);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// The line (from 0) of the own text of header line k (1..8): 12 general lines, then for each
// header line its 17-line block and its text.
int OwnTextLine(int k) { return 12 + (k - 1) * 18 + 17; }

// The line of a data field's cell in the ".pcp" file: 12 general lines, 8 header blocks of
// 18 lines, then the 60 x 5 data fields of 17 lines, row by row and group by group within a
// row; in a block L1, L2, font 1, font 2, alignment-and-style 1 and 2, size 1 and 2, colour 1
// and 2, X1, X2, Y1, Y2, disabled flag, prefix, suffix.
int FieldLine(int grid, int row, int column) {
    static const QHash<int, int> offset{{MfL1, 0},      {MfL2, 1},      {MfFont1, 2},    {MfFont2, 3},
                                        {MfSize1, 6},   {MfSize2, 7},   {MfColour1, 8},  {MfColour2, 9},
                                        {MfX1, 10},     {MfX2, 11},     {MfY1, 12},      {MfY2, 13},
                                        {MfDisabled, 14}, {MfPrefix, 15}, {MfSuffix, 16}};
    return 12 + 8 * 18 + ((row - 1) * 5 + (grid - 1)) * 17 + offset.value(column, -1000);
}

// The texts a model drawing puts on the page, and its lines.
struct Drawn {
    QStringList texts;
    int lines = 0;
};
Drawn DrawnItems(const std::function<void()>& draw) {
    PageBitmapSurface bitmap;
    bitmap.setPageFormat(QSize(2100, 2970), 254);
    RecordingSurface recording(bitmap);
    recording.beginPage();
    SetPageModelSurface(&recording);
    draw();
    SetPageModelSurface(nullptr);
    Drawn out;
    for (const auto& item : recording.texts()) out.texts << item.text;
    for (const auto& item : recording.items())
        if (item.kind == RecordingSurface::ItemKind::Line) ++out.lines;
    return out;
}

}  // namespace

class TestPageModelEditorWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }
    void cleanup() {
        SetPageModelSurface(nullptr);
        SetPrintSettingsWindow(nullptr);
        SetEstimateChooserWindow(nullptr);
    }

    // "Scelta Allineamento": 7 selects "a destra"; 102 with the caption offered ticks the box
    // and selects "centrato"; without the offer the box is hidden and a ticked state still
    // adds 100; "Annulla" leaves the value.
    void alignmentPicker_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("offer");
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<int>("result");
        QTest::newRow("7") << 7 << true << 3 << false << 3;
        QTest::newRow("102 offered") << 102 << true << 2 << true << 102;
        QTest::newRow("101 not offered") << 101 << false << 1 << true << 101;
        QTest::newRow("0") << 0 << false << 0 << false << 0;
    }
    void alignmentPicker() {
        QFETCH(int, start);
        QFETCH(bool, offer);
        QFETCH(int, item);
        QFETCH(bool, ticked);
        QFETCH(int, result);
        int shownItem = -1;
        bool shownTicked = false, boxVisible = false;
        OnModal<TFormScAllineam>([&](TFormScAllineam* w) {
            shownItem = w->selectedItem();
            shownTicked = w->CaptionBox->isChecked();
            boxVisible = w->CaptionBox->isVisible();
            w->OkButton->click();
        });
        int alignment = start;
        QVERIFY(ChooseModelAlignment(alignment, offer));
        QCOMPARE(shownItem, item);
        QCOMPARE(shownTicked, ticked);
        QCOMPARE(boxVisible, offer);
        QCOMPARE(alignment, result);

        OnModal<TFormScAllineam>([](TFormScAllineam* w) {
            w->AlignButtons[1]->click();
            w->CancelButton->click();
        });
        alignment = start;
        QVERIFY(!ChooseModelAlignment(alignment, offer));
        QCOMPARE(alignment, start);
    }

    // "Tipo di disegno": kind 0 starts on "Rettangolo", 9 on the last; "OK" gives item + 1.
    void shapePicker_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0") << 0 << "Rettangolo";
        QTest::newRow("9") << 9 << "Rettangolo arrotondato pieno";
        QTest::newRow("4") << 4 << "Ellisse";
    }
    void shapePicker() {
        QFETCH(int, start);
        QFETCH(QString, shown);
        QString selected;
        OnModal<TFormScTipo>([&](TFormScTipo* w) {
            selected = w->KindButtons[w->selectedItem()]->text();
            w->KindButtons[1]->click();  // "Linea"
            w->OkButton->click();
        });
        int kind = start;
        QVERIFY(ChooseShapeKind(kind));
        QCOMPARE(selected, shown);
        QCOMPARE(kind, 2);
    }

    // "OK" with "1x" in an "X1" cell: the window stays, the cell named, the file untouched.
    // Once mended, "OK" writes.
    void okRefusesBadCells() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        CopyShippedModelFiles(folder);
        const QString path = PageModelPath(QStringLiteral("Preventivazione-01B"));
        const QByteArray before = ReadFileBytes(path);
        TFormModPdP w;
        QVERIFY(w.openModel(path));
        QCOMPARE(w.windowTitle(), QStringLiteral("Modifica File Parametri Preventivazione-01B"));
        w.show();
        const int row = FirstFreeRow(w.editor.grid(2), MfL1);
        w.editor.grid(2).setCell(row, MfX1, QStringLiteral("1x"));
        w.OkButton->click();
        QVERIFY(!w.saved());
        QVERIFY(w.isVisible());
        QCOMPARE(ReadFileBytes(path), before);
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY2(dialogs.messages().at(0).contains(QStringLiteral("Dati vari riga %1 colonna X1: \"1x\"").arg(row)),
                 qPrintable(dialogs.messages().at(0)));
        // The bad cell is shown.
        QCOMPARE(w.PageControl1->currentIndex(), 2);
        QCOMPARE(w.currentRow(), row);
        QCOMPARE(w.currentColumn(), int(MfX1));

        w.editor.grid(2).setCell(row, MfX1, QString());
        w.OkButton->click();
        QVERIFY(w.saved());
        QVERIFY(!w.isVisible());
    }

    // Typing on "Generali" as a user does, keys and clicks only. Each row: the steps (see
    // RunSteps), the cells afterwards ("row:column=grid text=file text"), the current cell
    // ("row:column"). Saved with "OK", the file differs from the shipped one only in the lines
    // of those cells.
    void typingInTheGrids_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("current");
        QTest::newRow("L1, Tab, Tab, Enter") << "c1:2 t170 T t20 T t60 E"
                                             << QStringList{"1:2=170=170", "1:3=20=20", "1:4=60=60"} << "1:5";
        QTest::newRow("type, Enter, type again") << "c2:3 t30 E t40 E" << QStringList{"2:3=30=30", "2:4=40=40"}
                                                 << "2:5";
        QTest::newRow("Enter at the row's end: L1 below") << "c3:20 tkg E" << QStringList{"3:20=kg=kg"} << "4:2";
        QTest::newRow("Shift+Tab") << "c5:4 t7 B t8 B t9 E" << QStringList{"5:4=7=7", "5:3=8=8", "5:2=9=9"}
                                   << "5:3";
        QTest::newRow("left by a click: the rule") << "c6:3 t20,50 c7:4" << QStringList{"6:3=20,5=20,5"} << "7:4";
        QTest::newRow("Tab over N. and Campo") << "c12:20 tz T t15 E" << QStringList{"12:20=z=z", "13:2=15=15"}
                                               << "13:3";
        QTest::newRow("keys on N. and Campo change nothing") << "c10:0 t255 c10:1 tabc" << QStringList{} << "10:1";
        QTest::newRow("Esc leaves the cell as it was") << "c11:3 t99 X" << QStringList{} << "11:3";
    }
    void typingInTheGrids() {
        QFETCH(QString, steps);
        QFETCH(QStringList, cells);
        QFETCH(QString, current);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        CopyShippedModelFiles(folder);
        const QString path = PageModelPath(QStringLiteral("Preventivazione-01B"));
        const QStringList before = FileLines(path);
        TFormModPdP w;
        QVERIFY(w.openModel(path));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const TextGrid shown = w.editor.grid(1);
        RunSteps(&w, 1, steps);

        const TextGrid& g = w.editor.grid(1);
        QStringList expected = before;
        QSet<QPair<int, int>> typed;
        for (const QString& cell : cells) {
            const QStringList parts = cell.split(QLatin1Char('='));
            const QStringList at = parts.at(0).split(QLatin1Char(':'));
            const int row = at.at(0).toInt(), column = at.at(1).toInt();
            QCOMPARE(g.cell(row, column), parts.at(1));
            expected[FieldLine(1, row, column)] = parts.at(2);
            typed.insert({row, column});
        }
        // No other cell of the grid changed.
        for (int r = 1; r < g.rowCount(); ++r)
            for (int c = 0; c < g.columnCount(); ++c)
                if (!typed.contains({r, c})) QCOMPARE(g.cell(r, c), shown.cell(r, c));
        const QModelIndex at = w.Grids[1]->currentIndex();
        QCOMPARE(QStringLiteral("%1:%2").arg(at.row() + 1).arg(at.column()), current);
        QCOMPARE(QStringLiteral("%1:%2").arg(w.currentRow()).arg(w.currentColumn()), current);
        QVERIFY(w.isVisible());
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.messages().join('|')));

        w.OkButton->click();
        QVERIFY(w.saved());
        QCOMPARE(FileLines(path), expected);
    }

    // A cell refused by "OK" is corrected by typing over it: "20,5" lands in that cell and
    // nowhere else, is shown whole, and is what is saved.
    void correctedAfterRefusal() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        CopyShippedModelFiles(folder);
        const QString path = PageModelPath(QStringLiteral("Preventivazione-01B"));
        const QStringList before = FileLines(path);
        TFormModPdP w;
        QVERIFY(w.openModel(path));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const TextGrid shown = w.editor.grid(1);
        RunSteps(&w, 1, QStringLiteral("c20:3 t1x E"));
        QCOMPARE(dialogs.messages(), QStringList{ErrorText(QStringLiteral("Numero \"1x\" errato"))});
        dialogs.clear();
        w.OkButton->click();
        QVERIFY(!w.saved());
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(w.currentRow(), 20);
        QCOMPARE(w.currentColumn(), int(MfX1));
        dialogs.clear();
        RunSteps(&w, 1, QStringLiteral("t20,5 E"));
        const TextGrid& g = w.editor.grid(1);
        QCOMPARE(g.cell(20, MfX1), QStringLiteral("20,5"));
        for (int r = 1; r < g.rowCount(); ++r)
            if (r != 20) QCOMPARE(g.cell(r, MfX1), shown.cell(r, MfX1));
        QVERIFY(w.Grids[1]->columnWidth(MfX1) > QFontMetrics(w.Grids[1]->font()).horizontalAdvance(QStringLiteral("20,5")));
        w.OkButton->click();
        QVERIFY(w.saved());
        QStringList expected = before;
        expected[FieldLine(1, 20, MfX1)] = QStringLiteral("20,5");
        QCOMPARE(FileLines(path), expected);
        QVERIFY(dialogs.messages().isEmpty());
    }

    // The own texts of "Intestazione" typed as a user does: keys on "N." change nothing; Tab
    // goes to the next "Testo", Enter on to the next row's; a click elsewhere keeps what was
    // typed; the choice ticked and "OK": the file holds those texts on their lines and nothing
    // else changed; reopened, the table shows them.
    void ownTextsTyped() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        CopyShippedModelFiles(folder);
        const QString path = PageModelPath(QStringLiteral("Preventivazione-01B"));
        const QStringList before = FileLines(path);
        {
            TFormModPdP w;
            QVERIFY(w.openModel(path));
            w.show();
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QTableView* view = w.OwnTextsView;
            ClickOwnText(&w, 1, 0);
            TypeKeys(view, QStringLiteral("99"));
            QCOMPARE(w.OwnTexts.cell(1, 0), QStringLiteral("1"));
            QVERIFY(!OpenEditor(view));
            ClickOwnText(&w, 1, 1);
            TypeKeys(view, QStringLiteral("Riga uno"));
            PressKey(view, Qt::Key_Tab);
            QCOMPARE(view->currentIndex(), view->model()->index(1, 1));
            TypeKeys(view, QStringLiteral("Riga due"));
            PressKey(view, Qt::Key_Return);
            QCOMPARE(view->currentIndex(), view->model()->index(2, 1));
            TypeKeys(view, QStringLiteral("Riga tre"));
            PressKey(view, Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(view->currentIndex(), view->model()->index(1, 1));
            ClickOwnText(&w, 5, 1);
            TypeKeys(view, QStringLiteral("Riga cinque"));
            ClickOwnText(&w, 7, 1);  // left by a click
            QVERIFY(!OpenEditor(view));
            for (int r = 1; r <= 8; ++r) QCOMPARE(w.OwnTexts.cell(r, 0), QString::number(r));
            // On its round box: a radio button takes clicks on its box and caption only.
            QTest::mouseClick(w.OwnTextsButton, Qt::LeftButton, {}, QPoint(6, w.OwnTextsButton->height() / 2));
            QVERIFY(w.OwnTextsButton->isChecked());
            // The header grid shows what will print.
            QCOMPARE(w.editor.grid(ModelGridHeader).cell(2, MfCaption), QStringLiteral("Riga due"));
            QTest::mouseClick(w.OkButton, Qt::LeftButton);
            QVERIFY(w.saved());
            QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.messages().join('|')));
        }
        QStringList expected = before;
        expected[10] = QStringLiteral("1");  // OwnHeaderTexts
        expected[OwnTextLine(1)] = QStringLiteral("Riga uno");
        expected[OwnTextLine(2)] = QStringLiteral("Riga due");
        expected[OwnTextLine(3)] = QStringLiteral("Riga tre");
        expected[OwnTextLine(5)] = QStringLiteral("Riga cinque");
        QCOMPARE(FileLines(path), expected);

        TFormModPdP again;
        QVERIFY(again.openModel(path));
        QVERIFY(again.OwnTextsButton->isChecked());
        const QStringList shown{"Riga uno", "Riga due", "Riga tre", "", "Riga cinque", "", "", ""};
        for (int r = 1; r <= 8; ++r) QCOMPARE(again.OwnTexts.cell(r, 1), shown.at(r - 1));
    }

    // A text typed in the own texts' table, its cell still open: the close box asks, "No"
    // leaves the file as it was.
    void ownTextAskedOnClosing() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        CopyShippedModelFiles(folder);
        const QString path = PageModelPath(QStringLiteral("Preventivazione-01B"));
        const QByteArray before = ReadFileBytes(path);
        TFormModPdP w;
        QVERIFY(w.openModel(path));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ClickOwnText(&w, 4, 1);
        TypeKeys(w.OwnTextsView, QStringLiteral("Quarta"));
        QVERIFY(OpenEditor(w.OwnTextsView));
        dialogs.answers.enqueue(AnswerNo);
        w.close();
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Salvare le modifiche?")});
        QVERIFY(!w.isVisible());
        QCOMPARE(ReadFileBytes(path), before);
    }

    // "OK" refuses a cell (a number that does not read, a font size past any page): the
    // keyboard's focus is in that cell, so the next keys mend it there; "OK" then writes it.
    void refusedCellTakesTheKeys_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("named");  // in the refusal
        QTest::addColumn<QString>("mended");
        QTest::addColumn<QString>("shown");  // the mended cell, as the grid writes numbers
        QTest::addColumn<QString>("line");   // and as the file does
        QTest::newRow("X1 of 1x") << int(MfX1) << "1x" << "Generali riga 20 colonna X1: \"1x\"" << "20,5" << "20,5"
                                  << "20,5";
        QTest::newRow("Dim-1 of 100 000") << int(MfSize1) << "100000"
                                          << "Generali riga 20 colonna Dim-1: \"100 000\" (oltre 2000 punti)" << "14"
                                          << "14" << "14";
        QTest::newRow("Dim-2 of 2001") << int(MfSize2) << "2001"
                                       << "Generali riga 20 colonna Dim-2: \"2 001\" (oltre 2000 punti)" << "2000"
                                       << "2 000" << "2000";
    }
    void refusedCellTakesTheKeys() {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, named);
        QFETCH(QString, mended);
        QFETCH(QString, shown);
        QFETCH(QString, line);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        CopyShippedModelFiles(folder);
        const QString path = PageModelPath(QStringLiteral("Preventivazione-01B"));
        const QStringList before = FileLines(path);
        TFormModPdP w;
        QVERIFY(w.openModel(path));
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        RunSteps(&w, 1, QStringLiteral("c20:%1 t%2 E c21:%1").arg(column).arg(typed));
        dialogs.clear();
        QTest::mouseClick(w.OkButton, Qt::LeftButton);
        QVERIFY(!w.saved());
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY2(dialogs.messages().at(0).contains(named), qPrintable(dialogs.messages().at(0)));
        QCOMPARE(FileLines(path), before);
        // The refused cell has the focus: typing opens it.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.Grids[1]));
        QCOMPARE(w.Grids[1]->currentIndex(), w.Grids[1]->model()->index(19, column));
        dialogs.clear();
        TypeToFocus(mended);
        KeyToFocus(Qt::Key_Return);
        QCOMPARE(w.editor.grid(1).cell(20, column), shown);
        QTest::mouseClick(w.OkButton, Qt::LeftButton);
        QVERIFY(w.saved());
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.messages().join('|')));
        QStringList expected = before;
        expected[FieldLine(1, 20, column)] = line;
        QCOMPARE(FileLines(path), expected);
    }

    // Below 1200 pixels a text shows at most ten characters of width; a number is shown whole.
    void numbersShownWhole_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("whole");
        QTest::newRow("X1") << int(MfX1) << "123456789012,25" << "123 456 789 012,25" << true;
        QTest::newRow("Colore-2") << int(MfColour2) << "1677721599" << "1 677 721 599" << true;
        QTest::newRow("Prefisso") << int(MfPrefix) << "Un prefisso lungo oltre dieci caratteri"
                                  << "Un prefisso lungo oltre dieci caratteri" << false;
    }
    void numbersShownWhole() {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, whole);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        CopyShippedModelFiles(folder);
        TFormModPdP w;
        QVERIFY(w.openModel(PageModelPath(QStringLiteral("Preventivazione-01B"))));
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        TypeInModelCell(&w, 1, 2, column, typed);
        QCOMPARE(w.editor.grid(1).cell(2, column), shown);
        const QFontMetrics metrics(w.font());
        const int width = w.Grids[1]->columnWidth(column);
        if (whole)
            QVERIFY2(width >= metrics.horizontalAdvance(shown) + 6, qPrintable(QString::number(width)));
        else
            QVERIFY(width <= 10 * metrics.horizontalAdvance(QLatin1Char('0')) + 10);
    }

    // Leaving the window by Esc, "Annulla" or the close box: unchanged it closes at once;
    // changed it asks "Salvare le modifiche?": Sì writes what "OK" writes, No closes and
    // leaves the file, Annulla keeps the window and what was typed.
    void closing_data() {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("answer");
        for (const char* how : {"Esc", "Annulla", "close box"}) {
            QTest::newRow(qPrintable(QStringLiteral("unchanged, %1").arg(how))) << false << how << int(AnswerYes);
            QTest::newRow(qPrintable(QStringLiteral("typed, %1, Sì").arg(how))) << true << how << int(AnswerYes);
            QTest::newRow(qPrintable(QStringLiteral("typed, %1, No").arg(how))) << true << how << int(AnswerNo);
            QTest::newRow(qPrintable(QStringLiteral("typed, %1, Annulla").arg(how))) << true << how << int(AnswerCancel);
        }
    }
    void closing() {
        QFETCH(bool, typed);
        QFETCH(QString, how);
        QFETCH(int, answer);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        CopyShippedModelFiles(folder);
        const QString path = PageModelPath(QStringLiteral("Preventivazione-01B"));
        const QByteArray before = ReadFileBytes(path);
        const QString steps = QStringLiteral("c1:2 t170 E c2:3 t5");  // the second cell still open
        // What "OK" writes for the same typing, on a copy.
        const QString copy = folder.path(QStringLiteral("Copia.pcp"));
        QVERIFY(QFile::copy(path, copy));
        {
            TFormModPdP ok;
            QVERIFY(ok.openModel(copy));
            ok.show();
            QVERIFY(QTest::qWaitForWindowExposed(&ok));
            RunSteps(&ok, 1, steps);
            ok.OkButton->click();
            QVERIFY(ok.saved());
        }
        const QByteArray written = ReadFileBytes(copy);
        QVERIFY(written != before);

        TFormModPdP w;
        QVERIFY(w.openModel(path));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        if (typed) {
            RunSteps(&w, 1, steps);
            if (how == QLatin1String("Esc")) PressKey(w.Grids[1], Qt::Key_Return);  // Esc in the cell would cancel it
        }
        dialogs.answers.enqueue(answer);
        if (how == QLatin1String("Esc"))
            PressKey(w.Grids[1], Qt::Key_Escape);
        else if (how == QLatin1String("Annulla"))
            w.CancelButton->click();
        else
            w.close();
        QCoreApplication::processEvents();

        if (!typed) {
            QVERIFY(dialogs.messages().isEmpty());
            QVERIFY(!w.isVisible());
            QCOMPARE(ReadFileBytes(path), before);
            return;
        }
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.at(0).request.message, QStringLiteral("Salvare le modifiche?"));
        switch (answer) {
        case AnswerYes:
            QVERIFY(!w.isVisible());
            QVERIFY(w.saved());
            QCOMPARE(ReadFileBytes(path), written);
            break;
        case AnswerNo:
            QVERIFY(!w.isVisible());
            QVERIFY(!w.saved());
            QCOMPARE(ReadFileBytes(path), before);
            break;
        default:
            QVERIFY(w.isVisible());
            QCOMPARE(ReadFileBytes(path), before);
            QCOMPARE(w.editor.grid(1).cell(1, MfL1), QStringLiteral("170"));
            QCOMPARE(w.editor.grid(1).cell(2, MfX1), QStringLiteral("5"));
            break;
        }
    }

    // "Sì" on a cell that does not read as a number: refused as by "OK", the window stays on it.
    void closingWithABadCell() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        CopyShippedModelFiles(folder);
        const QString path = PageModelPath(QStringLiteral("Preventivazione-01B"));
        const QByteArray before = ReadFileBytes(path);
        TFormModPdP w;
        QVERIFY(w.openModel(path));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        RunSteps(&w, 1, QStringLiteral("c4:3 t1x E c5:2"));
        dialogs.clear();
        dialogs.answers.enqueue(AnswerYes);
        w.CancelButton->click();
        QVERIFY(w.isVisible());
        QVERIFY(!w.saved());
        QCOMPARE(dialogs.messages().size(), 2);  // the question, then the cells refused
        QVERIFY2(dialogs.messages().at(1).contains(QStringLiteral("Generali riga 4 colonna X1: \"1x\"")),
                 qPrintable(dialogs.messages().at(1)));
        QCOMPARE(w.currentRow(), 4);
        QCOMPARE(w.currentColumn(), int(MfX1));
        QCOMPARE(ReadFileBytes(path), before);
    }

    // A tool refused for a cell that does not read says the operation was not done (nothing
    // is saved by a tool) and goes to the cell, as "OK" does.
    void toolRefusedGoesToTheCell() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        CopyShippedModelFiles(folder);
        TFormModPdP w;
        QVERIFY(w.openModel(PageModelPath(QStringLiteral("Preventivazione-01B"))));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        RunSteps(&w, 3, QStringLiteral("c7:4 t2y E"));
        dialogs.clear();
        w.PageControl1->setCurrentIndex(0);
        w.CentreButton->click();
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY2(dialogs.messages().at(0).contains(QStringLiteral("l'operazione non è stata eseguita")) &&
                     dialogs.messages().at(0).contains(QStringLiteral("riga 7 colonna Y1: \"2y\"")),
                 qPrintable(dialogs.messages().at(0)));
        QCOMPARE(w.PageControl1->currentIndex(), 3);
        QCOMPARE(w.currentGrid(), 3);
        QCOMPARE(w.currentRow(), 7);
        QCOMPARE(w.currentColumn(), int(MfY1));
    }

    // "Sfoglia..." offers every picture the pages print; "bmp" is added only to a name
    // without extension.
    void picturesOfEveryKind() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        TFormModPdP w;
        QVERIFY(w.openModel(folder.path(QStringLiteral("Vuoto.pcp"))));
        w.Pictures[0].insert->setChecked(true);
        dialogs.openFiles << folder.path(QStringLiteral("logo.png")) << folder.path(QStringLiteral("firma"));
        w.Pictures[0].browse->click();
        QCOMPARE(w.Pictures[0].name->text(), QStringLiteral("logo.png"));
        QVERIFY2(dialogs.fileRequests.at(0).filter.startsWith(QStringLiteral("Immagini|*.bmp;*.png;*.jpg;*.jpeg|")),
                 qPrintable(dialogs.fileRequests.at(0).filter));
        w.Pictures[0].browse->click();
        QCOMPARE(w.Pictures[0].name->text(), QStringLiteral("firma.bmp"));
    }

    // "?" and F1 open the page of the window, and the manual's index lists it; "Modelli
    // Copertina" has F1 alone.
    void helpPages_data() {
        QTest::addColumn<int>("window");  // 0 the editor, 1 the model list, 2 "Modelli Copertina"
        QTest::addColumn<bool>("f1");
        QTest::newRow("editor ?") << 0 << false;
        QTest::newRow("editor F1") << 0 << true;
        QTest::newRow("list ?") << 1 << false;
        QTest::newRow("list F1") << 1 << true;
        QTest::newRow("cover models F1") << 2 << true;
    }
    void helpPages() {
        QFETCH(int, window);
        QFETCH(bool, f1);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QStringList opened;
        SetHelpTopicHandler([&opened](const QString& page) { opened << page; });
        std::unique_ptr<QuibDialog> w;
        if (window == 1)
            w = std::make_unique<TFormLeggiPdp>(QString(), true);
        else if (window == 2)
            w = std::make_unique<TFormDefCop>(false);
        else
            w = std::make_unique<TFormModPdP>();
        w->show();
        if (f1)
            QTest::keyClick(w.get(), Qt::Key_F1);
        else
            w->findChild<QPushButton*>(QStringLiteral("HelpButton"))->click();
        SetHelpTopicHandler({});
        QCOMPARE(opened.size(), 1);
        QVERIFY(dialogs.messages().isEmpty());
        const QString page = opened.at(0);
        QVERIFY(QFileInfo::exists(QStringLiteral(QUIB_SHIPPED_DATA "/Manuale/") + page));
        QFile index(QStringLiteral(QUIB_SHIPPED_DATA "/Manuale/IndiceHelp.txt"));
        QVERIFY(index.open(QIODevice::ReadOnly));
        QVERIFY2(index.readAll().contains("|" + page.toLatin1() + "\r\n"), qPrintable(page));
    }

    // A name without a file: every grid blank, page size 0; "OK" creates the file whole.
    void missingModelCreated() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        bool blank = false;
        int width = -1;
        OnModal<TFormModPdP>([&](TFormModPdP* w) {
            blank = FirstFreeRow(w->editor.grid(1), MfL1) == 1 && FirstFreeRow(w->editor.grid(ModelGridShapes)) == 1;
            width = w->WidthEdit->value();
            w->OkButton->click();
        });
        QVERIFY(EditPageModel(QStringLiteral("Nuovo"), QStringLiteral("pcp")));
        QVERIFY(blank);
        QCOMPARE(width, 0);
        QCOMPARE(FileLines(folder.path(QStringLiteral("Nuovo.pcp"))).size(), PageModelLineCount);
        QVERIFY(dialogs.messages().isEmpty());
    }

    // A save that fails keeps the window open with the file named; nothing is lost.
    void failedSaveKeepsWindow() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString path = folder.path(QStringLiteral("Bloccato.pcp"));
        TFormModPdP w;
        QVERIFY(w.openModel(path));
        w.show();
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Bloccato.pcp")));  // the name taken
        w.OkButton->click();
        QVERIFY(!w.saved());
        QVERIFY(w.isVisible());
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY2(dialogs.messages().at(0).contains(QStringLiteral("Bloccato.pcp")), qPrintable(dialogs.messages().at(0)));
    }

    // "Modifica" of the model list opens the editor on the model previewed.
    void fromTheModelList() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        CopyShippedModelFiles(folder);
        QString caption;
        OnModal<TFormLeggiPdp>([&](TFormLeggiPdp* list) {
            QVERIFY(list->EditButton->isEnabled());
            OnModal<TFormModPdP>([&](TFormModPdP* w) {
                caption = w->windowTitle();
                w->CancelButton->click();
            });
            list->EditButton->click();
            list->CancelButton->click();
        });
        ChooseModelFile(QStringLiteral("Preventivazione-01B"), true);
        QCOMPARE(caption, QStringLiteral("Modifica File Parametri Preventivazione-01B"));
    }

    // A file of that name that is no model is never written over by an empty one: the
    // editor does not open.
    void notAModelKept() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString path = folder.path(QStringLiteral("Altro.pcp"));
        const QByteArray bytes("Lettera al comune\r\nseconda riga\r\n");
        QVERIFY(WriteFileBytes(path, bytes));
        QVERIFY(!EditPageModel(QStringLiteral("Altro"), QStringLiteral("pcp")));
        QCOMPARE(dialogs.messages(), QStringList{ErrorText(QString::fromLatin1(PageModelHeaderError) + ": " + path)});
        QCOMPARE(ReadFileBytes(path), bytes);
    }

    // "Disegno" with the cursor in "X1" of a shape row changes only that row's "Disegno" cell;
    // the tool controls follow the mode; the calculator button is there.
    void shapeCommandAndTools() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        TFormModPdP w;
        QVERIFY(w.openModel(folder.path(QStringLiteral("Vuoto.pcp"))));
        w.show();
        TextGrid& shapes = w.editor.grid(ModelGridShapes);
        shapes.setCell(3, MsX1, QStringLiteral("10"));
        w.goToCell(ModelGridShapes, 3, MsX1);
        QVERIFY(w.ShapeButton->isEnabled());
        QVERIFY(!w.ColourButton->isEnabled());
        QVERIFY(!w.FontButton->isEnabled());
        OnModal<TFormScTipo>([](TFormScTipo* t) {
            t->KindButtons[3]->click();
            t->OkButton->click();
        });
        w.ShapeButton->click();
        QCOMPARE(shapes.cell(3, MsKind), QStringLiteral("4-Ellisse"));
        QCOMPARE(shapes.cell(3, MsX1), QStringLiteral("10"));
        QCOMPARE(shapes.cell(3, MsY1), QString());
        QCOMPARE(shapes.cell(2, MsKind), QString());

        // A "Verticale" row: X1 left with Enter is copied into X2, left with Tab it is not.
        shapes.setCell(5, MsName, QStringLiteral("Verticale"));
        TypeInModelCell(&w, ModelGridShapes, 5, MsX1, QStringLiteral("30"), Qt::Key_Tab);
        QCOMPARE(shapes.cell(5, MsX1), QStringLiteral("30"));
        QCOMPARE(shapes.cell(5, MsX2), QString());
        TypeInModelCell(&w, ModelGridShapes, 5, MsX1, QStringLiteral("35"));
        QCOMPARE(shapes.cell(5, MsX2), QStringLiteral("35"));

        // "Colore" in "Col.Linee": the colour stays within 0..0xFFFFFF.
        w.goToCell(ModelGridShapes, 3, MsLineColour);
        QVERIFY(w.ColourButton->isEnabled());
        w.runColour();  // the scripted dialog cancels
        QCOMPARE(shapes.cell(3, MsLineColour), QString());

        // "Riduci" by 100 % is refused and changes nothing.
        w.PageControl1->setCurrentIndex(0);
        w.ModeButtons[1]->click();
        QCOMPARE(w.ToolButton->text(), QStringLiteral("Riduci"));
        QVERIFY(!w.ToolButton->isEnabled());
        w.UseXBox->click();
        QVERIFY(w.ToolButton->isEnabled());
        QCOMPARE(w.AmountXLabel->text(), QStringLiteral("riduci in % di"));
        w.AmountXEdit->setText(QStringLiteral("100"));
        w.ToolButton->click();
        QCOMPARE(dialogs.messages(), QStringList{ErrorText(QString::fromUtf8(ToolValuesError))});
        QCOMPARE(shapes.cell(3, MsX1), QStringLiteral("10"));
        w.ModeButtons[2]->click();
        QVERIFY(!w.UseXBox->isVisible());
        QCOMPARE(w.ToolButton->text(), QStringLiteral("Azzera"));
        QVERIFY(w.CalculatorButton->isEnabled());
    }

    // From the main window: "Modelli Copertina", row 1, "Modifica"; a fixed text typed on
    // "Costanti" and a line chosen with "Disegno" on "Schema"; "OK" changes only those lines
    // of the file; "Anteprima" draws them and the bill's PDF with its cover holds the text.
    void fromTheMainWindow() {
        if (!HaveTools({"pdftotext"})) QSKIP("poppler-utils missing");
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        CopyShippedModelFiles(folder);
        const QString bill = WriteFixtureJob(folder.path(QStringLiteral("job")));
        SetDefaultCoverModelNames(1);
        Settings.AllowCovers = true;
        BillPrintCover = true;
        const QString model = GetCoverModelName(1);
        const QString path = PageModelPath(model);
        const QStringList before = FileLines(path);
        QCOMPARE(before.size(), PageModelLineCount);
        TForm1 main(folder.path(), {});
        InstallEstimateChooserWindow(&main);
        InstallPrintSettingsWindows(&main);
        BillFile.clear();
        dialogs.openFiles << bill;
        const QString text = QStringLiteral("VISTO DEL COLLAUDATORE");

        int textRow = -1, shapeRow = -1;
        Drawn drawnBefore, drawnAfter;
        bool saved = false;
        OnModal<TFormDefCop>([&](TFormDefCop* cop) {
            TFormDefCop::CoverPage& p = cop->shownPage();
            QTest::mouseClick(p.edits.at(0), Qt::LeftButton);  // row 1
            QVERIFY(p.editButton->isEnabled());
            int previews = 0;
            QTimer::singleShot(0, [&previews] {
                if (auto* pv = qobject_cast<TFormAntpSt*>(QApplication::activeModalWidget())) {
                    ++previews;
                    pv->reject();
                }
            });
            drawnBefore = DrawnItems([&] { p.previewButton->click(); });
            OnModal<TFormModPdP>([&](TFormModPdP* w) {
                textRow = FirstFreeRow(w->editor.grid(ModelGridFixed));
                TypeInModelCell(w, ModelGridFixed, textRow, MfCaption, text);
                TypeInModelCell(w, ModelGridFixed, textRow, MfL1, QStringLiteral("120"));
                TypeInModelCell(w, ModelGridFixed, textRow, MfX1, QStringLiteral("45"));
                TypeInModelCell(w, ModelGridFixed, textRow, MfY1, QStringLiteral("250"));
                shapeRow = FirstFreeRow(w->editor.grid(ModelGridShapes));
                TypeInModelCell(w, ModelGridShapes, shapeRow, MsX1, QStringLiteral("40"));
                TypeInModelCell(w, ModelGridShapes, shapeRow, MsY1, QStringLiteral("260"));
                TypeInModelCell(w, ModelGridShapes, shapeRow, MsX2, QStringLiteral("170"));
                TypeInModelCell(w, ModelGridShapes, shapeRow, MsY2, QStringLiteral("260"));
                w->goToCell(ModelGridShapes, shapeRow, MsKind);
                OnModal<TFormScTipo>([](TFormScTipo* t) {
                    t->KindButtons[1]->click();  // "Linea"
                    t->OkButton->click();
                });
                w->ShapeButton->click();
                w->OkButton->click();
            });
            p.editButton->click();
            saved = true;
            QTimer::singleShot(0, [&previews] {
                if (auto* pv = qobject_cast<TFormAntpSt*>(QApplication::activeModalWidget())) {
                    ++previews;
                    pv->reject();
                }
            });
            drawnAfter = DrawnItems([&] { p.previewButton->click(); });
            QCOMPARE(previews, 2);
            cop->OkButton->click();
        });
        main.RunCommand(Action::BillCovers);
        QVERIFY(saved);
        QVERIFY(textRow > 0 && shapeRow > 0);

        // Only the lines of the fixed text's block and the shape's block differ.
        const QStringList after = FileLines(path);
        QCOMPARE(after.size(), before.size());
        const int fixedStart = 12 + 8 * 18 + 60 * 5 * 17 + (textRow - 1) * 18;
        const int shapeStart = 12 + 8 * 18 + 60 * 5 * 17 + 240 * 18 + (shapeRow - 1) * 9;
        QList<int> changed;
        for (int i = 0; i < after.size(); ++i)
            if (after.at(i) != before.at(i)) changed << i;
        const QList<int> expected{fixedStart + 0,  fixedStart + 10, fixedStart + 12, fixedStart + 17,
                                  shapeStart + 1, shapeStart + 4,  shapeStart + 5,  shapeStart + 6,
                                  shapeStart + 7};
        QCOMPARE(changed, expected);
        QCOMPARE(after.at(fixedStart + 17), text);
        QCOMPARE(after.at(shapeStart + 1), QStringLiteral("2"));

        QVERIFY(!drawnBefore.texts.contains(text));
        QVERIFY2(drawnAfter.texts.contains(text), qPrintable(drawnAfter.texts.join('|')));
        QCOMPARE(drawnAfter.lines, drawnBefore.lines + 1);

        // The bill's PDF with its cover.
        const QString pdf = folder.path(QStringLiteral("tutto.pdf"));
        dialogs.saveFiles << pdf;
        WhenModal<TForm17>([&](TForm17* chooser) {
            WhenModal<TForm16>([&](TForm16* preview) {
                preview->PdfAllButton->trigger();
                preview->ExitButton->trigger();
                WhenModal<TForm17>([](TForm17* again) { again->CloseButton->click(); });
            });
            chooser->Items->button(0)->click();
            chooser->PreviewButton->click();
        });
        main.RunCommand(Action::PrintBill);
        const QString cover = RunTool(QStringLiteral("pdftotext"),
                                      {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                       QStringLiteral("1"), QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY2(cover.contains(text), qPrintable(cover));
    }

    // A page of 9999 mm is previewed smaller, in proportion; a click on a field of that
    // preview and "Modifica Modulo" open the editor on the field.
    void largePagePreviewOpensTheEditor() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString path = PageModelPath(QStringLiteral("Grande"));
        QVERIFY(WriteFileBytes(path, ReadFileBytes(FixturePath(QStringLiteral("fuzzed/page_model-9999mm.pcp")))));
        QVERIFY(LoadPageModel(path));
        QCOMPARE(LoadedPageModel.PageWidth, 9999);
        RecParDoc2& field = *LoadedPageModel.field(203);  // "Generali" is group 1: group 2, row 3
        field.Lung1 = 2000;
        field.x1 = 5000;
        field.y1 = 6000;
        field.Size1 = 30;  // taken within 6 mm of its line: more than a pixel of this preview
        QVERIFY(SavePageModel(path));
        QSize shown;
        QPoint point;
        int grid = -1, row = -1;
        WhenModal<TFormAntpSt>([&](TFormAntpSt* cover) {
            shown = cover->ScrollBox1->page().size();
            // The first pixels that the preview maps onto x 5500 and y 6000 or beyond.
            QPoint pixel(-1, -1);
            for (int px = 0; px < shown.width() && pixel.x() < 0; ++px)
                if (cover->clickAt(QPoint(px, 0)), PreviewPointX >= 5500) pixel.setX(px);
            for (int py = 0; py < shown.height() && pixel.y() < 0; ++py)
                if (cover->clickAt(QPoint(0, py)), PreviewPointY >= 6000) pixel.setY(py);
            cover->clickAt(pixel);
            point = QPoint(PreviewPointX, PreviewPointY);
            WhenModal<TFormModPdP>([&](TFormModPdP* w) {
                grid = w->currentGrid();
                row = w->currentRow();
                w->CancelButton->click();
            });
            cover->ModifyModelItem->trigger();
        });
        PreviewPageModel(QStringLiteral("Titolo"), QStringLiteral("Grande"));
        QCOMPARE(shown, QSize(3200, 3200));
        // A pixel of this preview spans about 3 mm.
        QVERIFY2(point.x() >= 5500 && point.x() < 5510 && point.y() >= 6000 && point.y() < 6004,
                 qPrintable(QStringLiteral("%1 %2").arg(point.x()).arg(point.y())));
        QCOMPARE(grid, 2);
        QCOMPARE(row, 3);
        QVERIFY(dialogs.messages().isEmpty());
    }

    // From the bill preview's cover: a click on a field and "Modifica Modulo" open the editor
    // on that field's page and row.
    void fromTheCoverPreview() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        CopyShippedModelFiles(folder);
        const QString bill = WriteFixtureJob(folder.path(QStringLiteral("job")));
        SetDefaultCoverModelNames(1);
        Settings.AllowCovers = true;
        BillPrintCover = true;
        // A field of the model to click on: the first enabled one of "Generali".
        QVERIFY(LoadPageModel(PageModelPath(GetCoverModelName(1))));
        int fieldRow = -1;
        for (int i = 1; i <= ModelGroupSize && fieldRow < 0; ++i) {
            const RecParDoc2& f = LoadedPageModel.DataFields[0][std::size_t(i - 1)];
            if (!f.DisParamOk && f.Lung1 >= 5 && f.x1 > 1 && f.y1 > 1 &&
                FindModelItemAt(LoadedPageModel, int(f.x1) + 2, int(f.y1)).row == i)
                fieldRow = i;
        }
        QVERIFY(fieldRow > 0);
        const RecParDoc2 field = LoadedPageModel.DataFields[0][std::size_t(fieldRow - 1)];
        const QPoint target(int(field.x1) + 2, int(field.y1));

        TForm1 main(folder.path(), {});
        InstallEstimateChooserWindow(&main);
        InstallPrintSettingsWindows(&main);
        BillFile.clear();
        dialogs.openFiles << bill;
        int grid = -1, row = -1;
        WhenModal<TForm17>([&](TForm17* chooser) {
            WhenModal<TForm16>([&](TForm16* preview) {
                WhenModal<TFormAntpSt>([&](TFormAntpSt* cover) {
                    // The pixel whose model point is the target.
                    const QImage& page = cover->ScrollBox1->page();
                    QPoint pixel(-1, -1);
                    for (int px = 0; px < page.width() && pixel.x() < 0; ++px)
                        if (PreviewPointX = 0, cover->clickAt(QPoint(px, 0)), PreviewPointX == target.x())
                            pixel.setX(px);
                    for (int py = 0; py < page.height() && pixel.y() < 0; ++py)
                        if (cover->clickAt(QPoint(0, py)), PreviewPointY == target.y()) pixel.setY(py);
                    cover->clickAt(pixel);
                    WhenModal<TFormModPdP>([&](TFormModPdP* w) {
                        grid = w->currentGrid();
                        row = w->currentRow();
                        w->CancelButton->click();
                    });
                    cover->ModifyModelItem->trigger();
                });
                preview->CoverPreviewButton->trigger();
                preview->ExitButton->trigger();
                WhenModal<TForm17>([](TForm17* again) { again->CloseButton->click(); });
            });
            chooser->Items->button(0)->click();
            chooser->PreviewButton->click();
        });
        main.RunCommand(Action::PrintBill);
        QCOMPARE(grid, 1);
        QCOMPARE(row, fieldRow);
    }
};

QUIB_TEST_MAIN(TestPageModelEditorWindow)
#include "tst_page_model_editor_window.moc"
