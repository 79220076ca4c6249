/*
 * Declares the window in which the user picks one row of a value table. A caller passes a request
 * to run() and gets back a reply with the chosen value, its comment and the grid. The rows live in
 * grid_, and the model and the table view sit on top of it as pointers that start out null.
 * RunValueTablePicker has the signature of ValueTablePickerFn, so value_table.cpp can reach the
 * window through SetValueTablePicker without including this header.
 */
#pragma once
// TFormTabell "Tabella": the value-table picker.
#include "core/ui/quib_dialog.h"
#include "core/value_table.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace quib {

class TextGridModel;

class TFormTabell : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormTabell(QWidget* parent = nullptr);

    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* EditButton = nullptr;
    QPushButton* ImportButton = nullptr;
    QPushButton* SortButton = nullptr;
    QComboBox* SearchBox = nullptr;
    QPushButton* ContinueButton = nullptr;
    QCheckBox* CommentBox = nullptr;
    QTableView* Grid = nullptr;

    // Runs the picker on a table.
    ValueTablePickReply run(const ValueTablePickRequest& request);
    // For the tests and the window itself.
    TextGrid& grid() { return grid_; }
    TextGridModel* model() const { return model_; }
    int currentRow() const;
    void setCurrentRow(int gridRow, int column = 0);
    bool editing() const { return editing_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void pick();
    void startEditing();
    void importTable();
    void sortRows();
    void searchChanged(const QString& text);
    void continueSearch();
    void fitColumns();
    void fitHeight(int pairs);

    // Held by value, and grid() hands out a mutable reference to it: what a caller writes that way
    // does not pass through model_.
    TextGrid grid_;
    TextGridModel* model_ = nullptr;
    ValueTablePickRequest request_;
    bool editing_ = false;
    bool changed_ = false;
    bool picked_ = false;
    int lastSearchColumn_ = 0;
    QString lastShownTable_;
};

// The one picker of the program (created on first use).
extern TFormTabell* FormTabell;
ValueTablePickReply RunValueTablePicker(const ValueTablePickRequest& request);

}  // namespace quib
