#pragma once
// TForm13 "Lista Categorie": edits the names of the work bodies, categories and sub-categories
// of a price list.
#include "core/ui/quib_dialog.h"
#include "pricelists/article.h"

#include <QStringList>

#include <array>

class QButtonGroup;
class QLabel;
class QLayout;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace quib {

class TForm13 : public QuibDialog {
    Q_OBJECT
public:
    TForm13(PriceListSlot slot, const QString& helpPage, int firstLevel, QWidget* parent = nullptr);
    ~TForm13() override;

    int shownLevel() const { return level_; }
    bool modified() const { return modified_; }
    // The 600 names of the grid, as shown.
    QStringList gridNames() const;
    void setGridNames(const QStringList& names);
    // Stores the grid into the level shown (each name through the transformation).
    void storeLevel();
    void showLevel(int level);
    // Enter (moveDown) or Tab on the grid's current row.
    void leaveRow(bool moveDown);

    void done(int result) override;

    QTabWidget* PageControl = nullptr;
    QWidget* PageDati = nullptr;
    QWidget* PagePreferenze = nullptr;
    QTableWidget* Grid = nullptr;
    std::array<QRadioButton*, 3> LevelButtons{};      // "Corpi d'opera", "Categorie", "Sub-Categorie"
    std::array<QRadioButton*, 3> TransformButtons{};  // "No", "In MAIUSCOLO", "In Minuscolo"
    QLabel* ListLabel = nullptr;
    QPushButton* CopyFromButton = nullptr;      // "Copia da ..."
    QPushButton* CopyButton = nullptr;          // "Copia in appunti"
    QPushButton* PasteButton = nullptr;         // "Incolla da appunti"
    QPushButton* ClearButton = nullptr;         // "Cancella tutte ..."
    QPushButton* RemoveBlanksButton = nullptr;  // "Elim. righe vuote"
    QPushButton* SaveDefaultButton = nullptr;   // "Salva in default"
    QPushButton* LoadDefaultButton = nullptr;   // "Carica cat. di default"
    QPushButton* PrintButton = nullptr;         // "Stampa"
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* HelpButton = nullptr;  // the window's help button, captioned "&Help"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildDataPage();
    void buildPreferencesPage();
    QLayout* buildLevelAndButtons();
    void openOnLevel(int firstLevel);
    void connectControls();
    int transform() const;
    void layoutColumns();
    void save();
    void copyFrom();
    void paste();
    void saveDefault();
    void loadDefault();
    PriceListSlot slot_;
    QButtonGroup* levels_ = nullptr;
    int level_ = 0;
    bool modified_ = false;
    bool closing_ = false;
};

// The window for the slot's names, opened on firstLevel (0 work bodies, 1 categories,
// 2 sub-categories); true when the user saved with "OK" (or "Si" on closing).
bool ShowCategoryLists(PriceListSlot slot, const QString& helpPage, int firstLevel,
                       QWidget* parent = nullptr);

}  // namespace quib
