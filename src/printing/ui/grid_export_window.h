#pragma once
// TFormExpTot "Esporta dati: <title>": rows of a report grid written to a text file with the
// fields, line layout, delimiter, text separator, file name and folder the user chooses; the
// choices are remembered from one use to the next.
#include "core/text_grid.h"
#include "core/ui/quib_dialog.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableView;

namespace quib {

class TextGridModel;

inline constexpr char GridExportFileLabel[] = "Nome da dare al file di testo dove verranno esportati i dati";
inline constexpr char GridExportFolderLabel[] = "Cartella dove esportare i dati";
inline constexpr char GridExportTextFilter[] = "File testo *.txt|*.txt|Tutti i file *.*|*.*";

class TFormExpTot : public QuibDialog {
    Q_OBJECT
public:
    // Rows firstRow..lastRow of the grid (the first holding the field names), its first
    // `columns` columns.
    TFormExpTot(const TextGrid& grid, int columns, int lastRow, int firstRow, const QString& title,
                QWidget* parent = nullptr);
    ~TFormExpTot() override;

    QTabWidget* PageControl1 = nullptr;  // "Parametri", "Dati"
    QLineEdit* FileNameEdit = nullptr;
    QLineEdit* FolderEdit = nullptr;
    QPushButton* FileBrowseButton = nullptr;    // "Sfoglia ..."
    QPushButton* FolderBrowseButton = nullptr;  // "Sfoglia ..."
    QGroupBox* RadioGroup1 = nullptr;           // "Riga testo dell'archivio su disco"
    QGroupBox* RadioGroup3 = nullptr;           // " Delimitatore di campo "
    QGroupBox* RadioGroup2 = nullptr;           // " Separatore di testo "
    QButtonGroup* LayoutButtons = nullptr;
    QButtonGroup* DelimiterButtons = nullptr;
    QButtonGroup* SeparatorButtons = nullptr;
    QListWidget* CheckListBox1 = nullptr;  // "Dati da esportare"
    QCheckBox* FieldNamesBox = nullptr;    // "Esportare anche i nomi dei campi"
    QCheckBox* SameNameBox = nullptr;      // "Utilizza sempre lo stesso nome file"
    QTableView* StringGrid1 = nullptr;     // page "Dati"
    QPushButton* ExportButton = nullptr;   // "Esporta"
    QPushButton* CloseButton = nullptr;    // "Chiudi"

    const TextGrid& grid() const { return grid_; }
    QList<bool> tickedFields() const;
    // "Esporta": the file written, the message, the window closed. False when not written.
    bool exportData();
    void browseFile();
    void browseFolder();
    void updateControls();
    // The choices back into the remembered values.
    void storeChoices() const;

private:
    void pageChanged(int index);

    TextGrid grid_;
    TextGridModel* model_ = nullptr;
    bool dataSized_ = false;
};

// Shows the window modally; true when it wrote a file (GridExportDone).
bool ExportGridToText(const TextGrid& grid, int columns, int lastRow, int firstRow, const QString& title);

}  // namespace quib
