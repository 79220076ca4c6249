#pragma once
// TForm_Umis "Unità di misura": edits the program's list of units of measure, or lets the
// user pick one of them.
#include "core/text_grid.h"
#include "core/ui/quib_dialog.h"

class QPushButton;
class QTableView;

namespace quib {

class TextGridModel;

class TForm_Umis : public QuibDialog {
    Q_OBJECT
public:
    explicit TForm_Umis(QWidget* parent = nullptr);

    // Runs the window modally: edit mode or pick mode. True, with the current row's unit in
    // result, when the window closed with a unit selected; result keeps initial otherwise.
    bool ShowUnits(bool edit, const QString& initial, QString& result);

    // The grid's current row (1 = the first unit), and moving it.
    int currentRow() const;
    void setCurrentRow(int row);
    // Enter or Tab on the grid's current row ("+" copies the row above; 15 characters kept).
    void confirmRow(bool moveDown);
    // The buttons.
    void selectCurrent();  // "Seleziona", a double click in pick mode
    void save();           // "Salva"
    void sort();           // "Ordina"

    TextGrid& grid() { return grid_; }
    TextGridModel* model() const { return model_; }
    bool editMode() const { return edit_; }

    QTableView* Grid = nullptr;
    QPushButton* SelectButton = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* SortButton = nullptr;
    QPushButton* HelpButton = nullptr;
    QPushButton* CloseButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitColumn();

    TextGrid grid_;
    TextGridModel* model_ = nullptr;
    bool edit_ = false;
    bool selected_ = false;
};

// The one units window (created at start by CreateForm_Umis, or on first use).
extern TForm_Umis* Form_Umis;
void CreateForm_Umis(QWidget* parent = nullptr);
// ShowUnits of Form_Umis; the main window's "Unità di misura" and the article editor's
// "Modifica Unità di misura" open it in edit mode.
bool ShowUnitsOfMeasure(bool edit, const QString& initial, QString& result);

}  // namespace quib
