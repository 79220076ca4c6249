#pragma once
// TFormLegSos "Sostituisci": the word to find in a full description and its replacement.
#include "core/ui/quib_dialog.h"

class QLineEdit;
class QPushButton;

namespace quib {

class TFormLegSos : public QuibDialog {
    Q_OBJECT
public:
    TFormLegSos(const QString& findWord, const QString& replaceWord, QWidget* parent = nullptr);

    QLineEdit* FindBox = nullptr;     // "Trova"
    QLineEdit* ReplaceBox = nullptr;  // "Sostituisci con"
    QPushButton* ReplaceButton = nullptr;
    QPushButton* CancelButton = nullptr;
};

// The window, created for one question: true with the two texts as typed when "&Sostituisci"
// was pressed. The editor reaches it through SetFindReplaceDialog.
bool RunFindReplaceDialog(QString& findWord, QString& replaceWord);
// Makes AskFindReplaceWords show the window (once at start).
void InstallFindReplaceDialog();

}  // namespace quib
