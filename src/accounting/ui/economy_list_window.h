#pragma once
// "Lista": the time-and-materials list of one half month ("Lavoro in Economia :" + the book),
// with its table of the day orders, totals, works done, notes, fields and parameters.
#include "accounting/economy_list_build.h"
#include "core/text_grid.h"
#include "core/ui/quib_dialog.h"

#include <array>
#include <memory>
#include <utility>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace quib {

class SheetPrintBoxes;
class TimeMaterialsPrintout;

class EconomyListGridModel;
class StyledGridModel;

// Set when a field, the notes, a box or a day's order changed since the list was read.
extern bool EconomyListModified;
// Set by "OK" and "Salva con...": the list is saved as the window closes.
extern bool EconomyListSaveOnClose;

class TFormListQu : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormListQu(QWidget* parent = nullptr);
    ~TFormListQu() override;

    QLabel* PeriodLabel = nullptr;                 // "1-15  Marzo  2024"
    QWidget* DayBar = nullptr;                      // "  Visualizza Buono Lavoro del ... "
    QList<QPushButton*> DayButtons;                 // one per day index 1..16
    QTableView* Grid = nullptr;                     // the list table
    QLabel* RowArticleLabel = nullptr;              // code + ") " + article description
    QLabel* RowPriceLabel = nullptr;                // price + " / " + unit
    QTabWidget* Tabs = nullptr;
    QTableView* TotalsGrid = nullptr;               // "Totali"
    std::array<QLineEdit*, 5> SumEdits{};           // " Sommano ": ordinary .. total
    QPlainTextEdit* WorksDoneMemo = nullptr;        // "Lavori eseguiti" (read-only)
    QPlainTextEdit* NotesMemo = nullptr;            // "Appunti (interni)"
    std::array<QLabel*, 6> FieldCaptions{};         // "  Dati   ": captions 1-6
    std::array<QLineEdit*, 6> FieldValues{};
    QCheckBox* NamesBox = nullptr;  // "Visualizzare il Nome del Personale nel lavoro Straordinario o Festivo"
    QCheckBox* NetBox = nullptr;    // "Calcolare il lavoro ordinario al netto dello straordinario"
    SheetPrintBoxes* PrintBoxes = nullptr;  // "Parametri stampa :"
    QCheckBox* CoverBox = nullptr;          // "Copertina" (shown with page-model covers)
    QPushButton* button(const QString& text) const;
    // The print boxes into TimeListPrint ("interlinea errata" when the spacing does not read).
    bool ReadEconomyListPrintSettings();
    // "Anteprima" (preview) and "Stampa".
    void PrintEconomyList(bool preview);
    // The printout of the list as the window shows it.
    std::shared_ptr<TimeMaterialsPrintout> EconomyListPrintoutInHand();
    // The first and last day of the list's half month, as the list prints them.
    std::pair<QString, QString> HalfMonthDates() const;

    TextGrid& grid() { return grid_; }
    const TextGrid& totals() const { return totals_; }

    // The opening steps for the half month in hand: fields, headings, the list read, shown.
    void prepare();
    // The window's fields into EconomyFieldCaptions/Values 1-6, the notes into the list.
    void storeFields();
    // Opens the order of a day index (1..16) of the half month: the one place the day bar and
    // a double click on a day column lead to.
    void showDayWorkOrder(int dayIndex);
    // The table, totals, " Sommano " and works done built again from the day orders; the
    // build's messages shown once.
    void rebuild();
    const EconomyListBuilt& built() const { return built_; }
    // "Salva con...".
    void saveAs();
    // A field caption double-clicked: the caption asked again.
    void renameField(int field);

protected:
    void done(int result) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void command(const QString& text);
    void showFields();
    void showCurrentRow();
    void fitColumns();
    bool saveNow();
    void showBuilt();
    EconomyListBuilt built_;
    TextGrid grid_;
    TextGrid totals_;
    EconomyListGridModel* model_ = nullptr;
    StyledGridModel* totalsModel_ = nullptr;
    QList<QPushButton*> buttons_;
    bool filling_ = false;  // the window is being filled: changes are not the user's
};

extern TFormListQu* FormListQu;

// "Lavori in Economia": the half month chosen, then the list window on it; saved when closed
// with "OK" or "Salva con...".
void ShowEconomyListEditor(QWidget* parent = nullptr);

}  // namespace quib
