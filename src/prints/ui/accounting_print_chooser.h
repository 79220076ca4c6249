#pragma once
// TForm48 "Stampa:": the chooser of the measurement book's documents with the SAL they refer to,
// and TForm31 "Selezionare SAL", the SAL picked from the job's table of statements.
#include "core/ui/quib_dialog.h"
#include "prints/accounting_print_chooser.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

namespace quib {

class BandedGridModel;

class TForm48 : public QuibDialog {
    Q_OBJECT
public:
    explicit TForm48(QWidget* parent = nullptr);

    QGroupBox* RadioGroup1 = nullptr;  // " Stampare ... "
    QButtonGroup* Items = nullptr;
    QGroupBox* SalPanel = nullptr;
    QSpinBox* SalEdit = nullptr;             // "SAL"
    QCheckBox* DefinitiveBox = nullptr;      // "Stampa definitiva"
    QCheckBox* FinalBox = nullptr;           // "SAL Finale" / "Rata Finale"
    QCheckBox* AllItemsBox = nullptr;        // "Stampa tutte le voci"
    QPushButton* SalDataButton = nullptr;    // "Dati SAL"
    QLabel* PeriodLabel1 = nullptr;
    QLabel* PeriodLabel2 = nullptr;
    QGroupBox* PrintedGroup = nullptr;       // " Stampe definitive effettuate: "
    std::array<QCheckBox*, 4> PrintedBoxes{};
    QPushButton* SettingsButton = nullptr;   // "&Dati st."
    QPushButton* PreviewButton = nullptr;    // "&Anteprima"
    QPushButton* PrintButton = nullptr;      // "&Stampa"
    QPushButton* HelpButton = nullptr;       // "&Help"
    QPushButton* CloseButton = nullptr;      // "Chiudi"

    const AccountingChooserState& state() const { return state_; }

    void done(int result) override;

private:
    void refresh();
    void dispatch(int mode);
    void chooseSal();

    AccountingChooserState state_;
    bool pushing_ = false;
};

class TForm31 : public QuibDialog {
    Q_OBJECT
public:
    explicit TForm31(SalChoiceState& state, QWidget* parent = nullptr);

    QTableView* Table = nullptr;
    QLabel* PeriodLabel1 = nullptr;
    QLabel* PeriodLabel2 = nullptr;
    QCheckBox* DefinitiveBox = nullptr;  // "Stampa definitiva"
    QCheckBox* FinalBox = nullptr;       // "Stampa finale"
    QLabel* BookNumberLabel = nullptr;   // "Libretto N°"
    QLineEdit* BookNumberEdit = nullptr;
    QGroupBox* PrintedGroup = nullptr;  // " Stampe definitive effettuate: "
    std::array<QCheckBox*, 4> PrintedBoxes{};
    QPushButton* DataButton = nullptr;    // "Dati ..."
    QPushButton* OkButton = nullptr;      // "OK"
    QPushButton* CancelButton = nullptr;  // "Annulla"
    QPushButton* HelpButton = nullptr;    // "Help"
    QPushButton* PrintButton = nullptr;   // "Stampa Tabella"

    int chosen() const { return chosen_; }
    void selectRow(int row);  // as a click on the row

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void push();
    void confirm();
    void layOutColumns();

    SalChoiceState& state_;
    BandedGridModel* model_ = nullptr;
    int chosen_ = 0;
    bool pushing_ = false;
};

// Installs both windows (ShowAccountingPrintChooser and ChooseSalToPrint show them) and
// TForm45, the chooser's "Fogli da vidimare".
void InstallAccountingChooserWindows(QWidget* parent);

}  // namespace quib
