#pragma once
// TFormModPdP "Modifica File Parametri ...": the page model editor. The model is shown on ten
// pages (general values and layout tools, five groups of data fields, fixed texts, shapes,
// pictures, header lines) and written back to its file on "OK".
#include "core/ui/quib_dialog.h"
#include "core/ui/text_grid_model.h"
#include "documents/page_model_editor.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableView;

namespace quib {

// The grids of the editor: colours by column (X dark red, Y navy, L red), shaded text columns.
// Grid number 0 is the table of the model's own header texts ("N.", "Testo").
class ModelGridModel : public TextGridModel {
    Q_OBJECT
public:
    ModelGridModel(TextGrid* grid, int gridNumber, QObject* parent = nullptr);
    QVariant data(const QModelIndex& index, int role) const override;
    // "N." and the field names of the pages with fixed rows take no typing.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool readOnlyColumn(int column) const;
    // Cells of one grid row changed behind the model's back, shown again; unlike reload() the
    // view keeps its current cell and an editor open elsewhere.
    void refreshCells(int gridRow, int firstColumn, int lastColumn);
    void refreshRow(int gridRow) { refreshCells(gridRow, 0, columnCount() - 1); }

private:
    int gridNumber_;
};

class TFormModPdP : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormModPdP(QWidget* parent = nullptr);
    // Hidden before its members go: the grids' headers still read them while the window hides.
    ~TFormModPdP() override;

    // Loads the model of the file and fills every control; at a point (mm, both above 0) the
    // item found there becomes the current row of its grid. False when the file exists and
    // is not a model (the error was shown).
    bool openModel(const QString& path, int x = 0, int y = 0);
    const QString& modelPath() const { return path_; }
    bool saved() const { return saved_; }

    PageModelEditor editor;

    QTabWidget* PageControl1 = nullptr;
    std::array<QTableView*, ModelGridCount> Grids{};  // [1..8]
    std::array<ModelGridModel*, ModelGridCount> GridModels{};

    // "Dimensioni"
    QSpinBox* HeightEdit = nullptr;       // "Altezza foglio"
    QSpinBox* WidthEdit = nullptr;        // "Larghezza foglio"
    QSpinBox* TopEdit = nullptr;          // "Spazio iniziale"
    QSpinBox* LeftEdit = nullptr;         // "Spazio a sx"
    QSpinBox* FontDeltaEdit = nullptr;    // "Aumento/Riduzione del carattere ..."
    QSpinBox* MultiLineEdit = nullptr;    // "Max numero di caratteri ..."
    QLineEdit* AnnotationEdit = nullptr;  // "Annotazioni"
    QCheckBox* FrameBox = nullptr;        // "Stampare rettangolo intorno ai dati ..."
    QCheckBox* DropZeroBox = nullptr;     // "Durante il salvataggio elimina le righe con L=0"
    QLabel* ExtentLabel1 = nullptr;
    QLabel* ExtentLabel2 = nullptr;
    QLineEdit* FromXEdit = nullptr;
    QLineEdit* ToXEdit = nullptr;
    QLineEdit* FromYEdit = nullptr;
    QLineEdit* ToYEdit = nullptr;
    QCheckBox* UseXBox = nullptr;
    QCheckBox* UseYBox = nullptr;
    QLabel* AmountXLabel = nullptr;
    QLineEdit* AmountXEdit = nullptr;
    QLabel* AmountYLabel = nullptr;
    QLineEdit* AmountYEdit = nullptr;
    std::array<QRadioButton*, 3> ModeButtons{};  // "Trasla", "Riduci", "Azzera"
    QPushButton* ToolButton = nullptr;
    QPushButton* CentreButton = nullptr;   // "Centra lo schema rispetto al foglio"
    QPushButton* FontAllButton = nullptr;  // "Carattere"
    QLineEdit* FontAllEdit = nullptr;
    QPushButton* AssignButton = nullptr;   // "Assegna"
    QPushButton* ImportButton = nullptr;   // "Importa"

    // "Immagini"
    struct PictureGroup {
        QGroupBox* box = nullptr;
        QCheckBox* insert = nullptr;
        QWidget* body = nullptr;
        QSpinBox* x1 = nullptr;
        QSpinBox* x2 = nullptr;
        QSpinBox* y1 = nullptr;
        QSpinBox* y2 = nullptr;
        QLineEdit* name = nullptr;
        QPushButton* browse = nullptr;
        QCheckBox* centreH = nullptr;
        QCheckBox* centreV = nullptr;
    };
    std::array<PictureGroup, ModelPictureCount> Pictures;
    QCheckBox* StretchBox = nullptr;    // "Stampa con Stretch-Draw"
    QCheckBox* KeepPathBox = nullptr;   // "Riporta percorso file"
    QPushButton* LogoLeftButton = nullptr;
    QPushButton* LogoRightButton = nullptr;
    QPushButton* WatermarkButton = nullptr;

    // "Intestazione"
    QRadioButton* UserLinesButton = nullptr;
    QRadioButton* OwnTextsButton = nullptr;  // "I dati personalizzati inseriti nella tabella ..."
    TextGrid OwnTexts;
    QTableView* OwnTextsView = nullptr;
    ModelGridModel* OwnTextsModel = nullptr;
    QPushButton* RefreshButton = nullptr;    // "Aggiorna"

    // Commands
    QPushButton* FontButton = nullptr;       // "Carattere"
    QPushButton* AlignButton = nullptr;      // "Allinea"
    QPushButton* EnableButton = nullptr;     // "Consente di attivare il parametro"
    QPushButton* DisableButton = nullptr;
    QPushButton* DuplicateButton = nullptr;  // "Duplica riga"
    QPushButton* DeleteButton = nullptr;     // "Cancella riga"
    QPushButton* ShapeButton = nullptr;      // "Disegno"
    QPushButton* ColourButton = nullptr;     // "Colore"
    QPushButton* CopyRowButton = nullptr;    // "Copia riga in appunti"
    QPushButton* AddRowButton = nullptr;     // "Aggiungi riga in appunti"
    QPushButton* PasteButton = nullptr;      // "Incolla da appunti"
    QPushButton* CalculatorButton = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

    int currentGrid() const { return grid_; }
    int currentRow() const { return row_; }
    int currentColumn() const { return column_; }
    // The page of a grid number shown and its cell made current, with the keyboard's focus:
    // what is typed next goes into it.
    void goToCell(int grid, int row, int column);
    // The controls of the general page and the pictures into editor.settings, and back.
    void controlsToSettings();
    void settingsToControls();
    // Every grid shown again from the editor.
    void reloadGrids();

    // The commands, as their buttons run them.
    void runFont();
    void runAlign();
    void runShape();
    void runColour();
    void runDuplicate();
    void runDelete();
    void runTool();
    void runCentre();
    void runImport();
    void doubleClicked(int grid, int row, int column);
    bool confirm();
    // The rules of a cell left (Enter: enter true) and the cells they change shown again.
    void cellEdited(int grid, int row, int column, bool enter);
    // From the current cell of the grid to the next one that takes a value: Tab and Enter
    // forward (Enter from the row's end to L1 of the next row, X1 on "Schema"; on the own
    // texts' table to "Testo" of the next row), Shift+Tab (Key_Backtab) back. Grid 0 is the
    // own texts' table.
    void moveOn(int grid, int key);
    // Whether the controls (an open cell included) hold anything the model as opened does not.
    bool hasChanges();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildDimensionsPage();
    QWidget* buildPicturesPage();
    QWidget* buildHeaderPage();
    QTableView* buildGrid(int grid);
    // The view of a grid number (0: the own texts' table) and its model.
    QTableView* viewOf(int grid) const { return grid == 0 ? OwnTextsView : Grids[std::size_t(grid)]; }
    ModelGridModel* modelOf(int grid) const { return grid == 0 ? OwnTextsModel : GridModels[std::size_t(grid)]; }
    void cellChosen(int grid, int row, int column);
    void updateButtons();
    void updateToolControls();
    void showExtent();
    void fitColumns();
    void fitColumn(int grid, int column);
    void commitOpenEditors();
    void showRefusedCell();
    void browsePicture(int index);
    void showOwnTexts(bool own);
    ModelToolSettings toolSettings(bool& ok) const;

    QString path_;
    PageModel opened_;
    bool saved_ = false;
    int grid_ = 0;
    int row_ = 1;
    int column_ = 0;
};

// Opens the editor on the model named (a bare name, in the data folder) with the extension;
// with x and y above 0 on the item at that point (mm). True when closed with "OK" (the model
// was then written).
bool EditPageModel(const QString& name, const QString& extension, int x = 0, int y = 0);

}  // namespace quib
