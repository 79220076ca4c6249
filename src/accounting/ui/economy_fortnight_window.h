#pragma once
// "Lista": the half month of a time-and-materials list, chosen by month, year and half or from
// the table of the lists saved for the current book, which it also prints and deletes.
#include "accounting/economy_list_browser.h"
#include "core/text_grid.h"
#include "core/ui/quib_dialog.h"

#include <vector>

class QButtonGroup;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableView;

namespace quib {

class TextGridModel;

class TFormLeggimmaa : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormLeggimmaa(QWidget* parent = nullptr);

    QTabWidget* Tabs = nullptr;  // "Mese/Anno", "Elenco"
    QButtonGroup* MonthGroup = nullptr;  // " Mese ": ids 0..11
    QSpinBox* YearBox = nullptr;         // "Anno"
    QRadioButton* FirstHalfButton = nullptr;   // "Prima quindicina del mese"
    QRadioButton* SecondHalfButton = nullptr;  // "Seconda quindicina del mese"
    QTableView* Table = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* PrintButton = nullptr;      // "Stampa"
    QPushButton* DeleteButton = nullptr;     // "Cancella"
    QPushButton* DeleteAllButton = nullptr;  // "Canc. Tutte"

    const TextGrid& grid() const { return grid_; }
    const std::vector<EconomyListFileRow>& rows() const { return rows_; }
    // Selects grid row r (1-based) and copies its half month into the controls.
    void selectRow(int row);
    // The controls' half month.
    int month() const;
    int year() const;
    bool firstHalf() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();
    // The columns' shares of the table's shown width.
    void fitColumns();
    void rowChosen(int row);
    void tabShown(int index);
    int currentRow() const;
    TextGrid grid_;
    TextGridModel* model_ = nullptr;
    std::vector<EconomyListFileRow> rows_;
};

// The chooser on BrowserMonth, BrowserYear, BrowserFirstHalf (today's at the first call of a
// run); true when the user chose: the half month is in the three outputs and remembered.
bool ChooseEconomyFortnight(int& month, int& year, bool& firstHalf, QWidget* parent = nullptr);

}  // namespace quib
