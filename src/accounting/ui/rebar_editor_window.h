#pragma once
// The rebar schedule editor "Libretto dei ferri" and its weight table "Pesi Specifici".
#include "core/text_grid.h"
#include "core/ui/quib_dialog.h"

#include <utility>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTableView;

namespace quib {

class TextGridModel;

class TForm35 : public QuibDialog {
    Q_OBJECT
public:
    explicit TForm35(QWidget* parent = nullptr);
    QTableView* Grid = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CalculatorButton = nullptr;
    QPushButton* CancelButton = nullptr;
    TextGrid& grid() { return grid_; }
    void enterCell();  // Enter or Tab on the current cell

protected:
    void done(int result) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void store();
    void syncCurrent();
    TextGrid grid_;
    TextGridModel* model_ = nullptr;
    bool modified_ = false;
    friend class RebarWeightKeys;
};

class TForm34 : public QuibDialog {
    Q_OBJECT
public:
    explicit TForm34(QWidget* parent = nullptr);
    ~TForm34() override;
    QTableView* Grid = nullptr;
    QTableView* TotalsGrid = nullptr;
    QLabel* LengthLabel = nullptr;
    QLabel* WeightLabel = nullptr;
    QRadioButton* PartialButton = nullptr;
    QRadioButton* TotalButton = nullptr;
    QCheckBox* AutoWidthBox = nullptr;
    QLineEdit* CopyEdit = nullptr;  // "Dato da copiare"
    QMenuBar* MainMenu = nullptr;
    QAction* SpreadItem = nullptr;  // "Ottimizza larghezza colonne", captioned by its spread
    QPushButton* button(const QString& text) const;
    // A command of the menus and the grid's pop-up menu, by its text.
    QAction* action(const QString& text) const;

    void prepare();    // the opening steps
    void refresh();    // the grids and labels from the state
    void enterCell(bool down);
    void setCurrentCell(int row, int column);

protected:
    void done(int result) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void command(const QString& text);
    void cellClicked(int row, int column);
    void showCopyMode();
    void syncCurrent();
    void leaveEditedCell();  // the rules of a cell left by a click after an edit
    void fitColumns();
    void storeColumnWidths();  // to the column-width file when they changed
    qint64 widthChecksum_ = 0;
    TextGridModel* model_ = nullptr;
    TextGridModel* totalsModel_ = nullptr;
    QList<QPushButton*> buttons_;
    QList<QAction*> actions_;
    bool longHeadings_ = false;
    std::pair<int, int> editedCell_{-1, -1};  // grid row and column typed into, not yet left
};

extern TForm34* Form34;

// The main window's "Nuovo Libretto dei Ferri" and "Apri": the open dialog, a warning when the
// file is there (new) or missing (open), then the editor.
void OpenRebarFromMenu(bool newDocument, QWidget* parent = nullptr);
// Prepares and shows the editor modally.
void ShowRebarScheduleEditor(QWidget* parent = nullptr);
// Shows the weight table; true when closed with "OK".
bool ShowRebarWeightTable(QWidget* parent = nullptr);

}  // namespace quib
