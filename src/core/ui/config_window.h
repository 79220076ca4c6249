#pragma once
// TFormScNfil "Gestione configurazioni": picks, names and deletes the named configurations of
// a window.
#include "core/config_sets.h"
#include "core/ui/quib_dialog.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;

namespace quib {

class TFormScNfil : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormScNfil(const ConfigDialogRequest& request, QWidget* parent = nullptr);

    QWidget* TopBar = nullptr;
    QLabel* NameLabel = nullptr;
    QPushButton* BiggerButton = nullptr;
    QPushButton* SmallerButton = nullptr;
    QPushButton* MainButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* DeleteButton = nullptr;
    QCheckBox* ConfirmDeleteBox = nullptr;
    QPushButton* SystemDialogButton = nullptr;
    QLineEdit* SearchEdit = nullptr;
    QGroupBox* NameGroup = nullptr;
    QLineEdit* NameEdit = nullptr;
    QGroupBox* ListGroup = nullptr;
    QListWidget* FileList = nullptr;

    // The file chosen when the window closed; empty when nothing.
    QString result() const { return result_; }
    void fillList();

private:
    void updateButtons();
    void selectionChanged();
    void itemDoubleClicked(QListWidgetItem* item);
    void mainClicked();
    void deleteClicked();
    void systemDialogClicked();
    void changeFontSize(int step);
    void applyFontSize();
    void fitHeight();

    ConfigDialogRequest request_;
    QString result_;
};

// Runs the window modally and gives the chosen file.
QString RunConfigurationDialog(const ConfigDialogRequest& request);

}  // namespace quib
