#pragma once
// The page model editor without its window: the model shown as grids (one per group of data
// fields, the fixed texts, the shapes, the header lines) beside the values of the general
// page and the pictures, the model rebuilt from them, the rules of a cell left with Enter or
// Tab, row commands, the row clipboard file and the layout tools (shift, scale, clear,
// centring, one font for all, default logos, import, the item under a point).
#include "core/text_grid.h"
#include "documents/page_model.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace quib {

// Grid numbers: 1-5 the data-field groups, 6 the fixed texts, 7 the shapes, 8 the header
// lines; 0 a page without grid.
inline constexpr int ModelGridFixed = 6;
inline constexpr int ModelGridShapes = 7;
inline constexpr int ModelGridHeader = 8;
inline constexpr int ModelGridCount = 9;
inline constexpr int ModelFieldColumnCount = 21;
inline constexpr int ModelShapeColumnCount = 10;

// Columns of the field grids.
enum ModelFieldColumn {
    MfNumber = 0,
    MfCaption = 1,
    MfL1 = 2,
    MfX1 = 3,
    MfY1 = 4,
    MfFont1 = 5,
    MfStyle1 = 6,
    MfSize1 = 7,
    MfColour1 = 8,
    MfAlign1 = 9,
    MfDisabled = 10,
    MfL2 = 11,
    MfX2 = 12,
    MfY2 = 13,
    MfFont2 = 14,
    MfStyle2 = 15,
    MfSize2 = 16,
    MfColour2 = 17,
    MfAlign2 = 18,
    MfPrefix = 19,
    MfSuffix = 20,
};
// Columns of the shapes grid.
enum ModelShapeColumn {
    MsNumber = 0,
    MsName = 1,
    MsKind = 2,
    MsX1 = 3,
    MsY1 = 4,
    MsX2 = 5,
    MsY2 = 6,
    MsLineColour = 7,
    MsWidth = 8,
    MsFillColour = 9,
};

inline constexpr char ModelClipboardFile[] = "AppModPcp.tmp";
inline constexpr char ToolValuesError[] = "Valori impostati non corretti";
inline constexpr char ToolDoneMessage[] = "Operazione terminata";
inline constexpr char AssignFontsDone[] = "Operazione (Assegna caratteri) terminata";
inline constexpr char LastRowInUseMessage[] =
    "L'ultima riga della tabella contiene dati: cancellarla prima di inserire nuove righe";

// "1-Rettangolo" ... "6-Rettangolo arrotondato pieno"; blank for any other kind.
QString ShapeKindText(int kind);
// The digit at the start of a "Disegno" cell; 0 when there is none.
int ShapeKindOfText(const QString& text);
// "N.", "Campo", "L1" ... of the field grids and "N.", "Note", "Disegno" ... of the shapes grid.
QStringList ModelGridHeadings(int grid);
// The page caption of a grid number ("Generali" ... "Intestazione").
QString ModelGridPageCaption(int grid);
// Whether a column of the grid holds a number (rewritten on Enter, read back as a number).
bool IsModelNumberColumn(int grid, int column);

// A cell that does not read as a number, or a font size past MaxModelFontSize (bigSize).
struct ModelBadCell {
    int grid = 0;
    int row = 0;
    int column = 0;
    QString text;
    bool bigSize = false;
};

// The horizontal and vertical extent of a layout (mm), and whether it has any item.
struct ModelExtent {
    bool any = false;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// The mode of the range tool.
enum class ModelToolMode { Shift, Scale, Clear };

// The settings of the range tool of the page "Dimensioni".
struct ModelToolSettings {
    double fromX = 0, toX = 999, fromY = 0, toY = 999;
    bool useX = false, useY = false;
    double amountX = 0, amountY = 0;
    ModelToolMode mode = ModelToolMode::Shift;
};

// The caption of the tool button for a mode: "Trasla", "Riduci" or "Azzera".
QString ModelToolCaption(ModelToolMode mode);

// Where an item of the model is shown: grid number and row (0: nothing).
struct ModelItemPlace {
    int grid = 0;
    int row = 0;
};

class PageModelEditor {
public:
    PageModelEditor();

    // The values off the grids (page "Dimensioni", pictures, own header texts, carried
    // values); their fields of the grids are not used.
    PageModel settings;
    // grids[1..8]; grids[0] stays empty.
    std::array<TextGrid, ModelGridCount> grids;
    // "Durante il salvataggio elimina le righe con L=0".
    bool dropZeroLength = false;
    // The extent collected when the grids were last filled.
    ModelExtent extent;

    TextGrid& grid(int n) { return grids[std::size_t(n)]; }
    const TextGrid& grid(int n) const { return grids[std::size_t(n)]; }

    // Every control from the model; the extent collected.
    void fill(const PageModel& model);
    // The model from the controls. Cells that do not read as numbers, and font sizes past
    // MaxModelFontSize, read 0 and are listed in bad (when given).
    PageModel build(std::vector<ModelBadCell>* bad = nullptr) const;
    // The two lines "Dimensioni Schema: - Orizzontali Min ..." and "- Verticali Min ...".
    QStringList extentLines() const;

    // The rules of a cell left with Enter (enter) or Tab: "+" copies the cell above, number
    // columns rewritten, "Disattiva" upper-cased, the "VERTICALE"/"ORIZZONTALE" copies.
    void cellLeft(int grid, int row, int column, bool enter);

    // "Duplica riga": false (with a message) when refused.
    bool duplicateRow(int grid, int row);
    // "Cancella riga".
    void deleteRow(int grid, int row);
    // "Attiva"/"Disattiva": the row's "Disattiva" cell cleared or set to "S".
    void setRowDisabled(int grid, int row, bool disabled);

    // The row clipboard: the row written (append: added) to the clipboard file; false, after
    // an error message, when the file can't be written. Row 0 copies nothing.
    bool copyRow(int grid, int row, bool append) const;
    // Pastes the clipboard's lines from the row down; false (with a message) when refused.
    bool pasteRows(int grid, int row);

    // The range tool on the model as the grids hold it, the grids refilled after. False, with
    // nothing changed, when the values are wrong or a cell does not read as a number.
    bool applyTool(const ModelToolSettings& tool);
    // "Spazio a sx" for the drawing centred on the sheet, from the grids as they stand; the
    // current value when a cell does not read as a number.
    bool centre();
    // The font name into every non-blank font cell of the grids of pages 1 to 6.
    void assignFont(const QString& name);
    // The default logo positions: 0 top left, 1 top right, 2 watermark.
    void setDefaultLogo(int which);
    // Column 1 of the header grid: the texts that will print (the model's own texts or the
    // user's header lines, as settings.OwnHeaderTexts says).
    void showHeaderTexts();
    // "Importa": the model of the file loaded and every control refilled.
    bool importModel(const QString& path);

    // Cells that do not read as numbers, listed for the user ("Generali riga 3 colonna X1: 1x";
    // a size: "... colonna Dim-1: "100000" (oltre 2000 punti)"), under the words of a refused
    // save or of a refused tool.
    static QString badCellsMessage(const std::vector<ModelBadCell>& bad, bool saving = true);
    // The cells that made the last tool refuse to run (applyTool, centre).
    std::vector<ModelBadCell> refusedCells;

private:
    bool modelFromGrids(PageModel& model);
};

// The range tool on a model: false, after ErrorBox "Valori impostati non corretti", when the
// values do not allow it.
bool ApplyModelTool(PageModel& model, const ModelToolSettings& tool);
// The extent of the enabled placements and the drawn shapes.
ModelExtent CollectModelExtent(const PageModel& model);
// "Spazio a sx" that centres a drawing of that extent on a sheet of the width.
int CentredLeftSpace(int width, const ModelExtent& extent);
// The first item under the point (mm): data fields, fixed texts, header lines, then shapes.
ModelItemPlace FindModelItemAt(const PageModel& model, int x, int y);

}  // namespace quib
