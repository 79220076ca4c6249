#pragma once
// TFormpModDaa "Modifica / Cancel. rapida delle registrazioni": one movement code changed into
// another, or the registrations deleted, over every monthly sheet of a site in a date range.
#include "costbook/ui/cost_date_box.h"
#include "core/ui/quib_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quib {

class TFormpModDaa : public QuibDialog {
    Q_OBJECT
public:
    TFormpModDaa(const QString& site, const QString& code, bool siteEditable, QWidget* parent = nullptr);

    QLabel* SiteLabel = nullptr;         // "Sul Cantiere" or "Sul Cantiere " + site
    QLineEdit* SiteBox = nullptr;        // hidden with the site fixed
    QPushButton* BrowseButton = nullptr; // "Sfoglia..."
    CostDateBox* FromDate = nullptr;       // "dal"
    CostDateBox* ToDate = nullptr;         // "al"
    QRadioButton* ChangeChoice = nullptr;  // "modifica le registrazioni dal codice"
    QRadioButton* DeleteChoice = nullptr;  // "Cancella le registrazioni"
    QLineEdit* OldCodeBox = nullptr;
    QLabel* ToCodeLabel = nullptr;       // "al codice"
    QLineEdit* NewCodeBox = nullptr;
    QLabel* ResultLabel = nullptr;
    QPushButton* ActionButton = nullptr; // "Modifica" or "Cancella"
    QPushButton* CloseButton = nullptr;  // "Chiudi"

    // The code the caller gets back: the code opened with, or the new code after a change of
    // exactly that code.
    QString resultCode;
    // The action button.
    void runAction();

private:
    void updateChoice();
    QString fixedSite_;
    bool siteEditable_ = true;
};

// Shows the window modally; codeOut gets the window's result code. The range used is kept for
// the next opening; the site current before the window is made current again afterwards.
void ShowCostBulkChange(const QString& site, const QString& code, bool siteEditable, QString& codeOut,
                        QWidget* parent = nullptr);

}  // namespace quib
