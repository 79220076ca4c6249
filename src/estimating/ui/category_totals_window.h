#pragma once
// TFormTotCat "Totali per categorie": the totals of a document's rows by work body, category
// and sub-category, one page each, with the lump-sum and measured totals below. Filled through
// the protocol of estimating/category_totals.h; created once at start and reused.
#include "core/ui/quib_dialog.h"

#include <array>

class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;

namespace quib {

class TextGridModel;

class TFormTotCat : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormTotCat(QWidget* parent = nullptr);

    QTabWidget* Pages = nullptr;
    std::array<QTableView*, 3> Grids{};  // work bodies, categories, sub-categories
    QLabel* LumpSumLabel = nullptr;      // value under "Tolali:     lavori a corpo"
    QLabel* MeasuredLabel = nullptr;     // under "a misura"
    QLabel* SumLabel = nullptr;          // under "sommano"
    QPushButton* PrintButton = nullptr;
    QPushButton* CloseButton = nullptr;

    // Shows the completed totals modally, page 1 in front.
    void showTotals();
    // Brings the grids and the bottom labels up to date with the totals (no showing).
    void refresh();
    // What "Stampa" will say for the page shown ("Stampa " + the page caption).
    QString printHint() const { return printHint_; }
    TextGridModel* model(int page) const { return models_[std::size_t(page)]; }
    // "Stampa": the page shown as a grid report, the three totals as its footer.
    void print();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTotalsPage(int page);
    void layoutColumns();
    void layoutColumns(QTableView* view);

    std::array<TextGridModel*, 3> models_{};
    QWidget* buttonPanel_ = nullptr;
    QString printHint_;
};

// The one totals window (created at start by CreateFormTotCat).
extern TFormTotCat* FormTotCat;
// Creates FormTotCat and makes ShowCategoryTotals show it. The program calls it once at
// start; the window goes with its parent.
void CreateFormTotCat(QWidget* parent = nullptr);

}  // namespace quib
