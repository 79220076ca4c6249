#pragma once
// TFormDatiPassword "Controlli accessi al programma": the administrator's window of the users,
// their rights per module, the control switch, the administrator password and the access log.
#include "core/access_control_form.h"
#include "core/ui/quib_dialog.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class QWidget;

namespace quib {

class UserGridModel;

class TFormDatiPassword : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormDatiPassword(QWidget* parent = nullptr);

    const AccessControlForm& form() const { return form_; }
    // The grid row of the selected user (1 to 100).
    int currentUserRow() const;
    void selectUser(int gridRow);
    // A row of the state grid (module 1 to 6) selected.
    void selectState(int module);
    // A choice of " Stato " made: the selected module takes it, the user's letters follow.
    void chooseState(int choice);
    void pressToggle();
    // Enter or Tab in a cell of the user grid.
    void userCellEntered(int gridRow, int column);
    // Leaving the " Vari " page: the warnings of the administrator password change.
    void leaveVariousPage();
    // "OK": stores and closes; the window stays open when something could not be stored.
    void confirm();

    QTabWidget* PageControl1 = nullptr;
    QTableView* StringGrid1 = nullptr;  // the users
    QLabel* UserNameLabel = nullptr;
    std::array<QRadioButton*, 4> StateButtons{};  // "Libero", "Protetto", "Bloccato", "No modifica"
    QPushButton* ToggleButton = nullptr;
    QListWidget* HelpLines = nullptr;
    QTableWidget* StateGrid = nullptr;
    QCheckBox* ChangePasswordBox = nullptr;
    QLineEdit* OldPasswordEdit = nullptr;
    QLineEdit* NewPasswordEdit = nullptr;
    QLineEdit* NewPasswordAgainEdit = nullptr;
    QRadioButton* FreeStartButton = nullptr;
    QRadioButton* ControlledStartButton = nullptr;
    QPushButton* ViewLogButton = nullptr;
    QCheckBox* DeleteLogBox = nullptr;
    QPushButton* DeleteLogButton = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildUsersPage();
    QWidget* buildVariousPage();
    void layoutColumns();
    void setUserCell(int gridRow, int column, const QString& text);
    void setStateRow(int module, const QString& state);
    void rebuildAccessLetters();
    void takeVariousPage();
    void commitEditor();

    AccessControlForm form_;
    UserGridModel* model_ = nullptr;
    QButtonGroup* stateGroup_ = nullptr;
    QWidget* passwordFields_ = nullptr;
    int variousPage_ = 1;
};

// LoadUserFile, the administrator's gate, then the window modally. True when it stored.
bool ShowAccessControl(QWidget* parent = nullptr);

}  // namespace quib
