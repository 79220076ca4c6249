#pragma once
// TFormExpoSt "Esporta dati": writes the export table (printing/export_table.h) to a text
// file. Four pages, walked with "Indietro" and "Avanti": "Testo" (the table, editable, its
// columns movable), "Delimitatore" (layout, delimiter, qualifier), "Campi" (which fields,
// their lengths and alignments), "File" (output file, settings file). One window for the
// whole run, shown again by every export.
#include "core/ui/quib_dialog.h"
#include "printing/export_table.h"

#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QGridLayout;

namespace quib {

class ExportTableModel;

inline constexpr char ExportHelpPage[] = "computo/esporta_dati.html";

class TFormExpoSt : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormExpoSt(QWidget* parent = nullptr);
    ~TFormExpoSt() override;

    QTabWidget* PageControl1 = nullptr;
    QTableView* StringGrid1 = nullptr;  // page "Testo"
    QGroupBox* RadioGroup1 = nullptr;   // layout
    QGroupBox* RadioGroup2 = nullptr;   // " Delimitatore di campo "
    QGroupBox* RadioGroup3 = nullptr;   // " Qualificatore di testo "
    QButtonGroup* LayoutButtons = nullptr;
    QButtonGroup* DelimiterButtons = nullptr;
    QButtonGroup* QualifierButtons = nullptr;
    QLineEdit* OtherDelimiterEdit = nullptr;  // the text of "Altro"
    QCheckBox* FieldNamesBox = nullptr;       // "Nomi di campo nella prima riga"
    QCheckBox* RemoveEmptyRowsBox = nullptr;  // "Elimina righe vuote"
    QCheckBox* RemoveBlanksBox = nullptr;     // "Elimina doppi spazi nei campi"
    QCheckBox* AllFieldsBox = nullptr;        // "tutti"
    QCheckBox* AnyLengthBox = nullptr;        // "qualsiasi"
    // One row of the page "Campi" per column of the table.
    std::vector<QCheckBox*> FieldBoxes;
    std::vector<QSpinBox*> LengthEdits;  // SpinEdit1, SpinEdit2 ...
    std::vector<QComboBox*> AlignmentBoxes;
    QLineEdit* OutputEdit = nullptr;  // "Nome file su cui esportare i dati:"
    QPushButton* BrowseButton = nullptr;    // "Sfoglia..."
    QLineEdit* SettingsNameEdit = nullptr;  // " File dove memorizzare i parametri dell'esportazione "
    QPushButton* ReadButton = nullptr;      // "Leggi"
    QPushButton* SaveButton = nullptr;      // "Salva"
    QCheckBox* AutoSaveBox = nullptr;       // "Salva i parametri in modo automatico"
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* BackButton = nullptr;    // "Indietro"
    QPushButton* NextButton = nullptr;    // "Avanti"
    QPushButton* ExportButton = nullptr;  // "Esporta"
    QPushButton* CloseButton = nullptr;   // "Chiudi"
    QPushButton* HelpButton = nullptr;    // "Help"

    // Before the window is shown: page 0, lengths from the table, the field page, then the
    // settings name of the run and its settings file when it exists.
    void prepare();
    // After it closed: the settings saved when asked, the name kept for the run.
    void finish();

    // The settings the window shows, and onto the window.
    ExportSettings settings() const;
    void showSettings(const ExportSettings& settings);
    // The table in the order its columns are shown.
    const TextGrid& table() const { return ExportTable; }

    void goToPage(int page);
    // "Esporta": the file written, then the window closes. False when it was not written.
    bool exportData();
    void browseOutput();
    void readSettings();
    bool saveSettings();
    void updateControls();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildTextPage();
    QWidget* buildDelimiterPage();
    QWidget* buildFieldsPage();
    QWidget* buildFilePage();
    void buildFieldRows();
    void layoutChanged();
    void columnMoved(int logical, int oldVisual, int newVisual);
    void fitGridColumns();

    ExportTableModel* model_ = nullptr;
    QWidget* fieldsHolder_ = nullptr;
    QGridLayout* fieldsLayout_ = nullptr;
    // The settings last shown: the slots past the table's columns keep theirs.
    ExportSettings shown_;
    bool moving_ = false;
};

// The window of the run (created by the first export).
extern TFormExpoSt* FormExpoSt;

// Shows the window on the export table filled by the caller (SetExportGridSize, SetExportCell).
void ShowExportDialog();

}  // namespace quib
