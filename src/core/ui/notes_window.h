#pragma once
// TForm33 "Modifica Dati": the notes window over the scratch notes "Appunti.txt".
#include "core/ui/quib_dialog.h"

class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace quib {

class TForm33 : public QuibDialog {
    Q_OBJECT
public:
    explicit TForm33(QWidget* parent = nullptr);
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BitBtnAnnulla = nullptr;
    QPushButton* BitBtnOk = nullptr;
    QPushButton* BitBtnCancella = nullptr;
    QPushButton* BitBtnSalva = nullptr;
    QPushButton* BitBtnCopia = nullptr;
    QWidget* Panel1 = nullptr;

    void loadNotes(const QString& path);
    bool confirmed() const { return confirmed_; }

protected:

private:
    void okClicked();
    void clearClicked();
    void saveAsClicked();
    void copyFromClicked();
    QStringList memoLines() const;
    bool confirmed_ = false;
};

// Shows the notes window on "Appunti.txt" (the main window's "Appunti" and EditScratchNotes);
// true when closed with "OK".
bool ShowNotesWindow(QWidget* parent = nullptr);

}  // namespace quib
