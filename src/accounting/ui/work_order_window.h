#pragma once
// TFormBuonoLav "Buono Lavoro": one day's work order of a time-and-materials list, edited on
// the order of accounting/work_order.h. Created by each opening, shown modally and freed.
#include "accounting/work_order.h"
#include "core/ui/quib_dialog.h"
#include "estimating/ui/schedule_grids.h"

#include <QStringList>

#include <array>
#include <memory>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace quib {

class SheetPrintBoxes;
class TimeMaterialsPrintout;

// One grid of the order, typed into with its key rules.
class WorkOrderGridView : public SmallTableView {
    Q_OBJECT
public:
    WorkOrderGridView(WorkOrder& order, WorkOrderGrid kind, int table, QWidget* parent);
    WorkOrderGrid kind() const { return kind_; }
    int table() const { return table_; }
    TextGrid& grid();
    void fitColumns() override;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    // A cell left (any way): a cell the order cannot take (hours past a day, a figure that is
    // no number or beyond the cent) is refused and the cursor goes back to it; a person's row
    // left with a name already present that day is pointed out.
    void cellLeft(int row, int column, int toRow);
    void goBackTo(int row, int column);

    WorkOrder& order_;
    WorkOrderGrid kind_;
    int table_;
    bool holdNextMove_ = false;  // the key rule refused the cell: Tab stays on it
    bool goingBack_ = false;
    QString pointedOut_;         // the last row and name pointed out as present twice
};

// "MemoApp.tmp" of the data folder: the order copied by "Copia".
QString WorkOrderClipboardFile();

class TFormBuonoLav : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormBuonoLav(QWidget* parent = nullptr);

    WorkOrder& order() { return order_; }
    // The order onto the window, and the window's texts into the order.
    void showOrder();
    void pullOrder();
    // The price choice, the five hours, the panel height and the automatic box into their
    // program-wide values; an hour that does not read, or lies outside 0 to 24, is refused.
    void ReadWorkOrderParameters();
    // The labour table shown: 0 ordinary, 1 overtime, 2 holiday.
    int shownLabourTable() const;
    void showLabourTable(int table);

    // The print boxes into WorkOrderPrint ("interlinea errata" when the spacing does not read).
    bool ReadWorkOrderPrintSettings();
    // "Anteprima" (preview) and "Stampa" of the order shown.
    void PrintWorkOrder(bool preview);
    // The printout of the order as the window shows it.
    std::shared_ptr<TimeMaterialsPrintout> WorkOrderPrintoutInHand();
    SheetPrintBoxes* PrintBoxes = nullptr;  // " Stampa Buono Lavoro "

    bool WorkOrderConfirmed = false;

    QLabel* DateLabel = nullptr;
    QGroupBox* DayGroup = nullptr;  // " Giorno "
    QButtonGroup* DayKindButtons = nullptr;
    QGroupBox* PriceGroup = nullptr;  // " Utilizzare il prezzo "
    QButtonGroup* PriceButtons = nullptr;
    std::array<QLabel*, 2> FieldCaptionLabels{};
    std::array<QLineEdit*, 2> FieldValueEdits{};
    QPushButton* DefaultFieldsButton = nullptr;  // "Default"
    QPushButton* StoreFieldsButton = nullptr;    // "Salva in default"

    QTabWidget* Tabs = nullptr;  // "Operai", "Materiali e Noli", ...
    QSplitter* PeopleSplitter = nullptr;
    WorkOrderGridView* PeopleGrid = nullptr;
    WorkOrderGridView* MaterialsGrid = nullptr;
    std::array<WorkOrderGridView*, 3> LabourGrids{};
    QTabBar* LabourTabs = nullptr;
    QStackedWidget* LabourStack = nullptr;
    QLabel* LabourLabel = nullptr;
    QLabel* MaterialLine1 = nullptr;
    QLabel* MaterialLine2 = nullptr;
    QPlainTextEdit* WorksDoneMemo = nullptr;
    QPlainTextEdit* NotesMemo = nullptr;

    // "Parametri"
    QLineEdit* OrdinaryFromEdit = nullptr;  // "Lavoro ordinario dalle ore"
    QLineEdit* OrdinaryToEdit = nullptr;    // "alle ore"
    QLineEdit* HoursPerDayEdit = nullptr;   // "Max ore in un giorno"
    QLineEdit* LunchFromEdit = nullptr;     // "Pausa pranzo dalle ore"
    QLineEdit* LunchToEdit = nullptr;       // "alle ore"
    QCheckBox* AutoHoursBox = nullptr;      // "Ricalcolo automatico ore"

    // Toolbars
    QToolButton* MaterialSearchButton = nullptr;
    QToolButton* MaterialDeleteButton = nullptr;
    QToolButton* MaterialClearButton = nullptr;
    QToolButton* PersonChooseButton = nullptr;
    QToolButton* PersonDeleteButton = nullptr;
    QToolButton* PersonClearButton = nullptr;
    QToolButton* PersonListButton = nullptr;
    QToolButton* PersonRecomputeButton = nullptr;
    QToolButton* LabourSearchButton = nullptr;
    QToolButton* LabourDeleteButton = nullptr;
    QToolButton* LabourClearButton = nullptr;
    QToolButton* LoadDefaultsButton = nullptr;
    QToolButton* StoreDefaultsButton = nullptr;
    QToolButton* LabourRecomputeButton = nullptr;

    QPushButton* OkButton = nullptr;
    QPushButton* CloseButton = nullptr;  // "Chiudi"
    QPushButton* CopyButton = nullptr;
    QPushButton* PasteButton = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* PreviewButton = nullptr;
    QPushButton* CalculatorButton = nullptr;
    QPushButton* HelpButton = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void buildTop(QVBoxLayout* layout);
    QWidget* buildPeoplePage();
    QWidget* buildMaterialsPage();
    QWidget* buildParametersPage();
    void buildButtons(QVBoxLayout* layout);
    void refreshGrids();
    void refreshDayColours();
    void refreshDefaultButtons();
    void refreshMaterialPanel();
    void refreshFields();
    void readHourBox(QLineEdit* edit, double& value);
    void renameField(int i);
    void copyOrder();
    void pasteOrder();
    void searchArticle(WorkOrderGridView* view);
    // The people present join the personnel list; then a name is chosen for the current row, or
    // the whole list is brought over row by row ("Riporta l'intera lista del personale").
    void addPresentPeople();
    void choosePerson();
    void reportPersonnelList();

    WorkOrder order_;
};

// Shows the day's order (its text, empty for a day without one); the new text on "OK",
// nothing when the window was closed otherwise.
std::optional<QStringList> ShowWorkOrder(int day, int month, int year, const QStringList& text);

}  // namespace quib
