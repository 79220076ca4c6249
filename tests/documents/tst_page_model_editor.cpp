// The page model editor without its window: grids filled from a model and the model rebuilt
// from them, the cell rules, the row commands and clipboard, the layout tools on the grids as
// they stand, and the item under a point. Expected figures are worked by hand.
#include "core/line_file.h"
#include "core/paths.h"
#include "core/settings.h"
#include "documents/page_model.h"
#include "documents/page_model_editor.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// A model with one field, one fixed text and one shape placed.
PageModel SmallModel() {
    PageModel m;
    m.PageWidth = 210;
    m.PageHeight = 297;
    RecParDoc2& f = m.DataFields[0][4];  // code 105, row 5 of "Generali"
    f.Lung1 = 80;
    f.x1 = 50;
    f.y1 = 40;
    f.Size1 = 10;
    f.Cart1 = QStringLiteral("Arial");
    f.Lung2 = 30;
    f.x2 = 20;
    f.y2 = 100;
    f.Size2 = 12;
    m.FixedTexts[0] = QStringLiteral("COMUNE DI PROVA");
    RecParDoc2& t = m.FixedFields[0];
    t.Lung1 = 100;
    t.x1 = 60;
    t.y1 = 20;
    t.Size1 = 14;
    ModelShape& s = m.Shapes[0];
    s.Name = QStringLiteral("Cornice");
    s.Kind = ShapeRectangle;
    s.x1 = 10;
    s.y1 = 10;
    s.x2 = 200;
    s.y2 = 287;
    m.Pictures[0].x1 = 100;
    m.Pictures[0].x2 = 150;
    return m;
}

PageModelEditor EditorOn(const PageModel& model) {
    PageModelEditor e;
    e.fill(model);
    return e;
}

// The model written to its file and read back, as "OK" and the next opening do.
PageModel SavedAndRead(const PageModel& model) {
    LoadedPageModel = model;
    const QString path = MakeFilePath(ProgramFolder, QStringLiteral("Giro.pcp"));
    if (!SavePageModel(path) || !LoadPageModel(path)) return PageModel{};
    return LoadedPageModel;
}

void WriteClipboard(const QStringList& lines) {
    QVERIFY(WriteLineFile(MakeFilePath(ProgramFolder, QString::fromLatin1(ModelClipboardFile)), lines));
}

}  // namespace

class TestPageModelEditor : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }

    // Grids to model and back: what the grids show is what the file holds after "OK".
    void fillBuildSaveRead() {
        TempProgramFolder folder;
        const PageModel model = SmallModel();
        PageModelEditor e = EditorOn(model);
        const TextGrid& g = e.grid(1);
        QCOMPARE(g.rowCount(), 61);
        QCOMPARE(g.columnCount(), 21);
        QCOMPARE(g.cell(5, MfL1), QStringLiteral("80"));
        QCOMPARE(g.cell(5, MfFont1), QStringLiteral("Arial"));
        QCOMPARE(g.cell(5, MfAlign1), QString());  // integers blank when zero
        QCOMPARE(e.grid(ModelGridFixed).rowCount(), 241);
        QCOMPARE(e.grid(ModelGridFixed).cell(1, MfCaption), QStringLiteral("COMUNE DI PROVA"));
        QCOMPARE(e.grid(ModelGridShapes).rowCount(), 181);
        QCOMPARE(e.grid(ModelGridShapes).columnCount(), 10);
        QCOMPARE(e.grid(ModelGridShapes).cell(1, MsKind), QStringLiteral("1-Rettangolo"));
        QCOMPARE(e.grid(ModelGridHeader).rowCount(), 9);
        // Extent: fields 50..130 (y 40), 20..50 (y 100), text 60..160 (y 20), frame 10..200 (y 10..287).
        QCOMPARE(e.extentLines(), QStringList({"Dimensioni Schema: - Orizzontali Min 10   Max 200",
                                               "- Verticali Min 10   Max 287"}));
        std::vector<ModelBadCell> bad;
        const PageModel built = e.build(&bad);
        QVERIFY(bad.empty());
        QCOMPARE(built, model);
        LoadedPageModel = built;
        const QString path = folder.path(QStringLiteral("Prova.pcp"));
        QVERIFY(SavePageModel(path));
        QVERIFY(LoadPageModel(path));
        QCOMPARE(LoadedPageModel, model);
    }

    // The rebuild with "Durante il salvataggio elimina le righe con L=0": a blank L2 loses
    // placement 2; unticked, its values stay.
    void dropZeroLength_data() {
        QTest::addColumn<bool>("drop");
        QTest::addColumn<double>("x2");
        QTest::addColumn<int>("size2");
        QTest::newRow("ticked") << true << 0.0 << 0;
        QTest::newRow("unticked") << false << 20.0 << 12;
    }
    void dropZeroLength() {
        QFETCH(bool, drop);
        QFETCH(double, x2);
        QFETCH(int, size2);
        PageModelEditor e = EditorOn(SmallModel());
        e.grid(1).setCell(5, MfL2, QString());
        e.dropZeroLength = drop;
        TempProgramFolder folder;
        const RecParDoc2 f = SavedAndRead(e.build()).DataFields[0][4];
        QCOMPARE(f.Lung2, 0.0);
        QCOMPARE(f.x2, x2);
        QCOMPARE(f.Size2, size2);
        QCOMPARE(f.x1, 50.0);  // placement 1 has a length: kept either way
    }

    // Cells left with Enter: "+", numbers rewritten, "Disattiva" upper-cased, the copies of the
    // straight lines; a cell that does not read stays as typed, with the message.
    void cellRules_data() {
        QTest::addColumn<int>("grid");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("checkColumn");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plus copies the row above") << 1 << 5 << int(MfX1) << "+" << int(MfX1) << "12,5";
        QTest::newRow("number rewritten") << 1 << 6 << int(MfY1) << "7,50" << int(MfY1) << "7,5";
        QTest::newRow("zero blank") << 1 << 6 << int(MfL1) << "0" << int(MfL1) << "";
        QTest::newRow("disattiva") << 1 << 6 << int(MfDisabled) << " s " << int(MfDisabled) << "S";
        QTest::newRow("text column kept") << 1 << 6 << int(MfPrefix) << "7.50" << int(MfPrefix) << "7.50";
        QTest::newRow("vertical copies X1") << 7 << 2 << int(MsX1) << "33" << int(MsX2) << "33";
        QTest::newRow("horizontal copies Y1") << 7 << 3 << int(MsY1) << "44" << int(MsY2) << "44";
        QTest::newRow("vertical leaves Y") << 7 << 2 << int(MsY1) << "44" << int(MsY2) << "";
    }
    void cellRules() {
        QFETCH(int, grid);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(int, checkColumn);
        QFETCH(QString, expected);
        ScriptedDialogs dialogs;
        PageModelEditor e = EditorOn(PageModel{});
        e.grid(1).setCell(4, MfX1, QStringLiteral("12,5"));
        e.grid(7).setCell(2, MsName, QStringLiteral("linea verticale"));
        e.grid(7).setCell(3, MsName, QStringLiteral("Orizzontale"));
        e.grid(grid).setCell(row, column, typed);
        e.cellLeft(grid, row, column, true);
        QCOMPARE(e.grid(grid).cell(row, checkColumn), expected);
        QVERIFY(dialogs.messages().isEmpty());
    }

    // The digit at the start of "Disegno" is the kind: "Ellisse" alone is no shape.
    void shapeKindCell_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("kind");
        QTest::newRow("4-Ellisse") << "4-Ellisse" << 4;
        QTest::newRow("Ellisse") << "Ellisse" << 0;
        QTest::newRow("blank") << "" << 0;
        QTest::newRow("6-...") << "6-Rettangolo arrotondato pieno" << 6;
    }
    void shapeKindCell() {
        QFETCH(QString, cell);
        QFETCH(int, kind);
        TempProgramFolder folder;
        PageModelEditor e = EditorOn(PageModel{});
        e.grid(ModelGridShapes).setCell(5, MsKind, cell);
        e.grid(ModelGridShapes).setCell(5, MsX1, QStringLiteral("10"));
        QCOMPARE(SavedAndRead(e.build()).Shapes[4].Kind, kind);
    }

    // "Duplica riga" and "Cancella riga" on rows of fixed codes and on moving rows.
    void rowCommands() {
        ScriptedDialogs dialogs;
        PageModelEditor e = EditorOn(SmallModel());
        TextGrid& gen = e.grid(1);
        // Row 60 of "Generali" has no next row: nothing happens.
        gen.setCell(60, MfL1, QStringLiteral("5"));
        QVERIFY(!e.duplicateRow(1, 60));
        QCOMPARE(gen.cell(60, MfL1), QStringLiteral("5"));
        // Row 5 onto row 6: columns from L1 on, the caption stays.
        const QString caption6 = gen.cell(6, MfCaption);
        QVERIFY(e.duplicateRow(1, 5));
        QCOMPARE(gen.cell(6, MfX1), QStringLiteral("50"));
        QCOMPARE(gen.cell(6, MfCaption), caption6);
        e.deleteRow(1, 6);
        QCOMPARE(gen.cell(6, MfX1), QString());
        QCOMPARE(gen.cell(6, MfCaption), caption6);

        // "Costanti": a copy inserted below, the empty last row drops.
        TextGrid& fixed = e.grid(ModelGridFixed);
        QVERIFY(e.duplicateRow(ModelGridFixed, 1));
        QCOMPARE(fixed.cell(2, MfCaption), QStringLiteral("COMUNE DI PROVA"));
        QCOMPARE(fixed.cell(2, MfNumber), QStringLiteral("2"));
        QCOMPARE(fixed.rowCount(), 241);
        // Row 240 in use: "Duplica riga" on 239 is refused, row 240 kept.
        fixed.setCell(239, MfCaption, QStringLiteral("PENULTIMA"));
        fixed.setCell(240, MfCaption, QStringLiteral("ULTIMA"));
        QVERIFY(!e.duplicateRow(ModelGridFixed, 239));
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("ATTENZIONE: ") + QString::fromUtf8(LastRowInUseMessage)});
        QCOMPARE(fixed.cell(240, MfCaption), QStringLiteral("ULTIMA"));
        QCOMPARE(fixed.cell(239, MfCaption), QStringLiteral("PENULTIMA"));
        // On row 240 itself the grid stays as it is.
        QVERIFY(!e.duplicateRow(ModelGridFixed, 240));
        QCOMPARE(fixed.cell(240, MfCaption), QStringLiteral("ULTIMA"));
        // "Cancella riga" moves the rows up and clears the last.
        e.deleteRow(ModelGridFixed, 1);
        QCOMPARE(fixed.cell(1, MfCaption), QStringLiteral("COMUNE DI PROVA"));  // the copy
        QCOMPARE(fixed.cell(239, MfCaption), QStringLiteral("ULTIMA"));
        QCOMPARE(fixed.cell(240, MfCaption), QString());
        QCOMPARE(fixed.cell(240, MfNumber), QStringLiteral("240"));

        // "Schema": unused rows keep their line width of 1 and still count as empty.
        TextGrid& shapes = e.grid(ModelGridShapes);
        QCOMPARE(shapes.cell(180, MsWidth), QStringLiteral("1"));
        QVERIFY(e.duplicateRow(ModelGridShapes, 1));
        QCOMPARE(shapes.cell(2, MsName), QStringLiteral("Cornice"));
        QCOMPARE(shapes.rowCount(), 181);
        shapes.setCell(180, MsKind, QStringLiteral("2-Linea"));
        QVERIFY(!e.duplicateRow(ModelGridShapes, 1));
        QCOMPARE(shapes.cell(180, MsKind), QStringLiteral("2-Linea"));
    }

    // The row clipboard: copy, add, paste with the caption skipped on fixed rows; three lines
    // from row 59 of "Generali" fill 59 and 60 only; "Costanti" pastes before the current row.
    void clipboard() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PageModelEditor e = EditorOn(SmallModel());
        QVERIFY(e.copyRow(1, 5, false));
        QVERIFY(e.copyRow(ModelGridFixed, 1, true));
        QStringList lines;
        QVERIFY(ReadLineFile(folder.path(QString::fromLatin1(ModelClipboardFile)), lines));
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.at(1).startsWith(QStringLiteral("COMUNE DI PROVA|100|60|20|||14|")));
        QCOMPARE(lines.at(1).count(QLatin1Char('|')), 20);

        WriteClipboard({QStringLiteral("uno|1|2|3|"), QStringLiteral("due|4|5|6|"), QString(),
                        QStringLiteral("tre|7|8|9|")});
        QVERIFY(e.pasteRows(1, 59));
        const TextGrid& g = e.grid(1);
        QCOMPARE(g.cell(59, MfL1), QStringLiteral("1"));
        QCOMPARE(g.cell(60, MfY1), QStringLiteral("6"));
        QVERIFY(g.cell(59, MfCaption) != QStringLiteral("uno"));

        TextGrid& fixed = e.grid(ModelGridFixed);
        QVERIFY(e.pasteRows(ModelGridFixed, 1));
        QCOMPARE(fixed.cell(1, MfCaption), QStringLiteral("uno"));
        QCOMPARE(fixed.cell(2, MfCaption), QStringLiteral("due"));
        QCOMPARE(fixed.cell(3, MfCaption), QStringLiteral("tre"));
        QCOMPARE(fixed.cell(4, MfCaption), QStringLiteral("COMUNE DI PROVA"));
        QCOMPARE(fixed.cell(4, MfL1), QStringLiteral("100"));
        // With the last rows in use the paste is refused whole.
        fixed.setCell(239, MfCaption, QStringLiteral("X"));
        QVERIFY(!e.pasteRows(ModelGridFixed, 1));
        QCOMPARE(fixed.cell(1, MfCaption), QStringLiteral("uno"));
        QCOMPARE(fixed.cell(239, MfCaption), QStringLiteral("X"));
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("ATTENZIONE: ") + QString::fromUtf8(LastRowInUseMessage)});
    }

    // A clipboard file that can't be written is reported.
    void clipboardNotWritable() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QVERIFY(QDir(folder.path()).mkdir(QString::fromLatin1(ModelClipboardFile)));  // a folder in its place
        PageModelEditor e = EditorOn(SmallModel());
        QVERIFY(!e.copyRow(1, 5, false));
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages().at(0).contains(QString::fromLatin1(ModelClipboardFile)));
    }

    // The range tool, worked by hand on the small model.
    void tools_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("useX");
        QTest::addColumn<bool>("useY");
        QTest::addColumn<double>("amountX");
        QTest::addColumn<double>("amountY");
        QTest::addColumn<double>("toX");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("trasla X 10") << 0 << true << false << 10.0 << 0.0 << 999.0 << true;
        QTest::newRow("riduci X 10") << 1 << true << false << 10.0 << 0.0 << 999.0 << true;
        QTest::newRow("azzera amounts 0") << 2 << false << false << 0.0 << 0.0 << 999.0 << true;
        QTest::newRow("trasla amounts 0") << 0 << true << true << 0.0 << 0.0 << 999.0 << false;
        QTest::newRow("trasla a X 0") << 0 << true << false << 10.0 << 0.0 << 0.0 << false;
        QTest::newRow("riduci a X 0") << 1 << true << false << 10.0 << 0.0 << 0.0 << false;
        QTest::newRow("azzera a X 0") << 2 << false << false << 0.0 << 0.0 << 0.0 << false;
        QTest::newRow("riduci 100") << 1 << true << false << 100.0 << 0.0 << 999.0 << false;
        QTest::newRow("riduci 150") << 1 << true << true << 150.0 << 0.0 << 999.0 << false;
    }
    void tools() {
        QFETCH(int, mode);
        QFETCH(bool, useX);
        QFETCH(bool, useY);
        QFETCH(double, amountX);
        QFETCH(double, amountY);
        QFETCH(double, toX);
        QFETCH(bool, accepted);
        ScriptedDialogs dialogs;
        const PageModel before = SmallModel();
        PageModel m = before;
        ModelToolSettings t;
        t.mode = ModelToolMode(mode);
        t.useX = useX;
        t.useY = useY;
        t.amountX = amountX;
        t.amountY = amountY;
        t.toX = toX;
        TempProgramFolder folder;
        QCOMPARE(ApplyModelTool(m, t), accepted);
        m = SavedAndRead(m);
        if (!accepted) {
            QCOMPARE(m, before);
            QCOMPARE(dialogs.messages(), QStringList{ErrorText(QString::fromUtf8(ToolValuesError))});
            return;
        }
        const RecParDoc2& f = m.DataFields[0][4];
        switch (t.mode) {
        case ModelToolMode::Shift:
            QCOMPARE(f.x1, 60.0);
            QCOMPARE(f.x2, 30.0);
            QCOMPARE(f.y1, 40.0);
            QCOMPARE(m.Shapes[0].x2, 210.0);
            QCOMPARE(m.DataFields[0][0].x1, 0.0);  // empty items stay at 0
            QCOMPARE(m.Shapes[1].x1, 0.0);
            break;
        case ModelToolMode::Scale:
            QCOMPARE(f.x1, 45.0);
            QCOMPARE(f.Lung1, 72.0);
            QCOMPARE(f.Size1, 9);  // round(sqrt(10 x 10 x 0.9)) = round(9.49)
            QCOMPARE(f.Size2, 11);  // round(sqrt(144 x 0.9)) = round(11.38)
            QCOMPARE(f.y1, 40.0);
            QCOMPARE(m.PageWidth, 189);
            QCOMPARE(m.Pictures[0].x1, 90);
            QCOMPARE(m.Pictures[0].x2, 135);
            QCOMPARE(m.PageHeight, 297);
            break;
        case ModelToolMode::Clear:
            QCOMPARE(f, RecParDoc2{});
            QCOMPARE(m.Shapes[0].Kind, 0);
            QCOMPARE(m.FixedTexts[0], QStringLiteral("COMUNE DI PROVA"));
            break;
        }
    }

    // The tools work on the grids as they stand: a value typed is kept and moved; a cell that
    // does not read stops the tool with the cell named, nothing changed.
    void toolOnTypedGrids() {
        ScriptedDialogs dialogs;
        PageModelEditor e = EditorOn(SmallModel());
        e.grid(1).setCell(7, MfL1, QStringLiteral("20"));
        e.grid(1).setCell(7, MfX1, QStringLiteral("70"));
        ModelToolSettings t;
        t.useX = true;
        t.amountX = 10;
        QVERIFY(e.applyTool(t));
        QCOMPARE(e.grid(1).cell(7, MfX1), QStringLiteral("80"));
        QCOMPARE(e.grid(1).cell(5, MfX1), QStringLiteral("60"));
        QCOMPARE(dialogs.messages(), QStringList{QString::fromUtf8(ToolDoneMessage)});
        dialogs.clear();

        e.grid(1).setCell(8, MfX1, QStringLiteral("1x"));
        QVERIFY(!e.applyTool(t));
        QCOMPARE(e.grid(1).cell(8, MfX1), QStringLiteral("1x"));
        QCOMPARE(e.grid(1).cell(7, MfX1), QStringLiteral("80"));
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages().at(0).contains(QStringLiteral("Generali riga 8 colonna X1: \"1x\"")));
    }

    // Centring by the extent of the grids as they stand: after a typed X1 the layout spans
    // 5..200, so on 210 mm "Spazio a sx" is trunc((210 - 200 - 5 + 1) / 2) = 3.
    void centringAfterTypedX1() {
        PageModelEditor e = EditorOn(SmallModel());
        QVERIFY(e.centre());
        QCOMPARE(e.settings.LeftSpace, 0);  // 10..200: trunc(1 / 2)
        e.grid(1).setCell(5, MfX1, QStringLiteral("5"));
        QVERIFY(e.centre());
        QCOMPARE(e.settings.LeftSpace, 3);
        e.grid(ModelGridShapes).clearRange(1, 1);
        e.grid(1).setCell(5, MfL2, QString());
        QVERIFY(e.centre());
        // Left: field 5..85 and text 60..160: trunc((210 - 160 - 5 + 1) / 2) = 23.
        QCOMPARE(e.settings.LeftSpace, 23);
    }

    // One font for all: only the font cells in use, pages 1 to 6.
    void assignFont() {
        ScriptedDialogs dialogs;
        PageModelEditor e = EditorOn(SmallModel());
        e.grid(ModelGridHeader).setCell(1, MfFont1, QStringLiteral("Courier New"));
        e.grid(ModelGridFixed).setCell(1, MfFont2, QStringLiteral("Verdana"));
        e.assignFont(QStringLiteral("Times New Roman"));
        QCOMPARE(e.grid(1).cell(5, MfFont1), QStringLiteral("Times New Roman"));
        QCOMPARE(e.grid(1).cell(5, MfFont2), QString());
        QCOMPARE(e.grid(ModelGridFixed).cell(1, MfFont2), QStringLiteral("Times New Roman"));
        QCOMPARE(e.grid(ModelGridHeader).cell(1, MfFont1), QStringLiteral("Courier New"));
        QCOMPARE(dialogs.messages(), QStringList{QString::fromUtf8(AssignFontsDone)});
    }

    // Default logos from the frame 10..200: middle 105; watermark 16..194.
    void defaultLogos() {
        PageModelEditor e = EditorOn(SmallModel());
        e.setDefaultLogo(0);
        const ModelPicture& p1 = e.settings.Pictures[0];
        QCOMPARE(p1.FileName, QStringLiteral("facsimile_Logo1.bmp"));
        QCOMPARE(QList<int>({p1.x1, p1.x2, p1.y1, p1.y2}), QList<int>({10, 105, 1, 42}));
        QVERIFY(!p1.Insert);
        e.setDefaultLogo(1);
        QCOMPARE(QList<int>({p1.x1, p1.x2, p1.y1, p1.y2}), QList<int>({105, 200, 1, 42}));
        e.setDefaultLogo(2);
        const ModelPicture& p2 = e.settings.Pictures[1];
        QCOMPARE(p2.FileName, QStringLiteral("facsimile_Logo1-f.bmp"));
        QCOMPARE(QList<int>({p2.x1, p2.x2, p2.y1, p2.y2}), QList<int>({16, 194, 111, 222}));
        QVERIFY(p2.CentreH && p2.CentreV);
        // No shape: from the page width to 0.
        PageModelEditor empty = EditorOn(PageModel{});
        empty.settings.PageWidth = 200;
        empty.setDefaultLogo(0);
        QCOMPARE(empty.settings.Pictures[0].x1, 200);
        QCOMPARE(empty.settings.Pictures[0].x2, 100);
    }

    // The item under a point: a field before a shape at the same point; a line within 1 mm;
    // a box only near its edges; disabled fields are not hit.
    void findItem_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("grid");
        QTest::addColumn<int>("row");
        QTest::newRow("field over frame") << 10 << 150 << 1 << 6;
        QTest::newRow("field row 5") << 52 << 41 << 1 << 5;
        QTest::newRow("field placement 2") << 25 << 102 << 1 << 5;
        QTest::newRow("field box top") << 60 << 38 << 1 << 5;  // 40 - 10 / 5
        QTest::newRow("above the box") << 60 << 37 << 0 << 0;
        QTest::newRow("fixed text") << 100 << 20 << 6 << 1;
        QTest::newRow("frame edge") << 11 << 200 << 7 << 1;
        QTest::newRow("inside frame") << 100 << 150 << 0 << 0;
        QTest::newRow("line end") << 171 << 250 << 7 << 2;
        QTest::newRow("header line") << 30 << 270 << 8 << 3;
    }
    void findItem() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, grid);
        QFETCH(int, row);
        PageModel m = SmallModel();
        ModelShape& line = m.Shapes[1];
        line.Kind = ShapeLine;
        line.x1 = 120;
        line.x2 = 170;
        line.y1 = line.y2 = 250;
        RecParDoc2& header = m.HeaderFields[2];
        header.Lung1 = 40;
        header.x1 = 20;
        header.y1 = 270;
        header.Size1 = 10;
        RecParDoc2& onFrame = m.DataFields[0][5];
        onFrame.Lung1 = 20;
        onFrame.x1 = 5;
        onFrame.y1 = 150;
        onFrame.Size1 = 10;
        RecParDoc2& disabled = m.DataFields[1][0];
        disabled.Lung1 = 200;
        disabled.x1 = 1;
        disabled.y1 = 150;
        disabled.Size1 = 10;
        disabled.DisParamOk = true;
        const ModelItemPlace place = FindModelItemAt(m, x, y);
        QCOMPARE(place.grid, grid);
        QCOMPARE(place.row, row);
    }
};

QUIB_TEST_MAIN(TestPageModelEditor)
#include "tst_page_model_editor.moc"
