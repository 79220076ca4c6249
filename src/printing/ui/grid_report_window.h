#pragma once
// TFormAntStGrf "Parametri di Stampa": the graphic grid report's window. It works on a copy
// of the caller's grid (page " Dati ": edit, sort, insert and delete rows, move columns) and
// on the page set-up (page "Parametri"), and sends the report to the screen preview, the
// printer or a PDF file as often as wanted.
#include "core/ui/quib_dialog.h"
#include "printing/grid_report.h"

#include <QImage>

#include <functional>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTableView;

namespace quib {

class ReportGridModel;

inline constexpr char GridReportHelpPage[] = "stampe/stampa_tabellare.html";

class TFormAntStGrf : public QuibDialog {
    Q_OBJECT
public:
    // What closed the window.
    enum Outcome { NoOutput = 0, PreviewOutput = 1, PrintOutput = 2, PdfOutput = 3 };

    explicit TFormAntStGrf(GridReportForm& form, QWidget* parent = nullptr);
    ~TFormAntStGrf() override;

    // The form onto the controls, and back.
    void showForm();
    void readForm();
    Outcome outcome() const { return outcome_; }

    QTabWidget* PageControl = nullptr;
    // " Dati "
    QTableView* StringGrid = nullptr;
    QGroupBox* SortGroup = nullptr;
    QPushButton* SortUpButton = nullptr;    // "Ordina", ascending
    QPushButton* SortDownButton = nullptr;  // "Ordina", descending
    QPushButton* InsertRowButton = nullptr;
    QPushButton* DeleteRowButton = nullptr;
    QCheckBox* RenumberBox = nullptr;   // "Rinumera"
    QCheckBox* EditFirstBox = nullptr;  // "Mod. dati 1° c.r."
    // "Parametri"
    QLineEdit* TitleEdit = nullptr;
    QSpinBox* LeftMarginEdit = nullptr;
    QSpinBox* RightMarginEdit = nullptr;
    QSpinBox* TopMarginEdit = nullptr;
    QSpinBox* BottomMarginEdit = nullptr;
    QSpinBox* CopiesEdit = nullptr;
    QPushButton* LineColourBox = nullptr;
    QComboBox* LineSpacingBox = nullptr;  // "Interlinea"
    QSpinBox* BlockSpacingEdit = nullptr;
    QSpinBox* FontDeltaEdit = nullptr;
    QRadioButton* PortraitButton = nullptr;
    QRadioButton* LandscapeButton = nullptr;
    QPushButton* GridFontButton = nullptr;
    QCheckBox* GridRulesBox = nullptr;      // "Stampare griglia"
    QCheckBox* AverageWidthsBox = nullptr;  // "Media colonne"
    QSpinBox* MaxCharsEdit = nullptr;       // "Max car. colonna"
    QSlider* ZoomBar = nullptr;             // "Ingrandimento anteprima"
    QCheckBox* HeaderPrintBox = nullptr;    // "Stampare " (header)
    QCheckBox* HeaderEveryPageBox = nullptr;
    QCheckBox* HeaderFrameBox = nullptr;
    QPushButton* HeaderFontButton = nullptr;
    QPlainTextEdit* HeaderMemo = nullptr;
    QCheckBox* FooterPrintBox = nullptr;  // "Stampare " (footer)
    QCheckBox* FooterFrameBox = nullptr;
    QPushButton* FooterFontButton = nullptr;
    QPlainTextEdit* FooterMemo = nullptr;
    QGroupBox* ColumnsGroup = nullptr;  // " Dati da stampare "
    QListWidget* ColumnList = nullptr;
    QGroupBox* NextPrintGroup = nullptr;  // " Prossima stampa "
    QRadioButton* TextReportButton = nullptr;
    QRadioButton* TabularButton = nullptr;
    // Commands
    QPushButton* PreviewButton = nullptr;  // "Anteprima"
    QPushButton* PrintButton = nullptr;    // "Stampa"
    QPushButton* PdfButton = nullptr;      // "PDF ->"
    QPushButton* ExportButton = nullptr;   // "Esporta"
    QPushButton* UserHeaderButton = nullptr;  // "Ins. Intestazione"
    QPushButton* SaveConfigButton = nullptr;
    QPushButton* LoadConfigButton = nullptr;
    QPushButton* PdfFolderButton = nullptr;
    QPushButton* CloseButton = nullptr;  // "Chiudi"

    // Commands, callable by tests.
    void requestOutput(Outcome outcome);
    void sortCurrentColumn(bool ascending);
    void insertRow();
    void deleteRow();
    void toggleAllColumns();
    void updateSortCaption();

protected:
    void applyColours() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildDataPage();
    QWidget* buildParametersPage();
    void updateDependentBoxes();
    void applyFixedCells();
    void showLineColour();
    void chooseFont(GridReportFont& font);
    void rowMoved(int logical, int oldVisual, int newVisual);

    GridReportForm& form_;
    ReportGridModel* model_ = nullptr;
    Outcome outcome_ = NoOutput;
    bool movingRow_ = false;
};

// Opens the window on the caller's grid and runs its outputs until it closes without one
// (installed as the graphic renderer by InstallGridReportWindow).
void RunGridReportWindow(GridReportForm& form, const GridReportRequest& request, QString& columnFlags);
// The page preview the report's pages are shown in: the page count and a function drawing
// page n (from 1) on demand. Without one "Anteprima" is disabled.
using GridReportPreviewFn = std::function<void(int pages, std::function<QImage(int)> render)>;
void SetGridReportPreview(GridReportPreviewFn preview);
// Installs the window behind PrintGridGraphic.
void InstallGridReportWindow();
// Installs the program's page preview as the report's preview.
void InstallGridReportPreview();

// The report on the program's printer: a count on the printer, then one job per copy; the
// copies stop at the first that fails. The printer is turned to the report's orientation.
bool PrintGridReport(const GridReportSettings& settings, const GridReportContent& content);

}  // namespace quib
