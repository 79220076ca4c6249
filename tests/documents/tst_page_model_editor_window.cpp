// The page model editor's window and its two pickers, driven as a user would: the pickers'
// start and answer, "OK" refused on a cell that does not read, a missing model created, and
// the way from the main window's cover models and from the bill preview's cover to the editor.
#include "app/main_commands.h"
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
#include "printing/print_chooser.h"
#include "printing/print_settings.h"
#include "printing/ui/bill_preview_window.h"
#include "printing/ui/estimate_print_chooser.h"
#include "printing/ui/page_preview_window.h"
#include "printing/ui/print_settings_window.h"
#include "support/dialog_checks.h"
#include "support/file_bytes.h"
#include "support/pdf_tools.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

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
    const QModelIndex index = view->model()->index(row - 1, column);
    view->edit(index);
    auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(index));
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, key);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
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
        QCOMPARE(dialogs.messages(), QStringList{ErrorText(QString::fromLatin1(PageModelHeaderError))});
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
            WhenModal<TForm16>([&, chooser](TForm16* preview) {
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
            WhenModal<TForm16>([&, chooser](TForm16* preview) {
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
