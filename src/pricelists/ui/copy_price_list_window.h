#pragma once
// TForm37 "Copia Elenco Prezzi": copies chosen articles of one price list into another list or
// into the same list.
#include "core/ui/quib_dialog.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace quib {

class TForm37 : public QuibDialog {
    Q_OBJECT
public:
    explicit TForm37(QWidget* parent = nullptr);

    // The three preparation steps; each false when its dialog was cancelled.
    bool chooseSource();
    bool chooseDestination();
    bool chooseArticles();
    // "&Copia": the copy, then the window closes.
    void runCopy();

    QString source;
    QString destination;
    int nextCode = 1;
    bool hasSelection = false;

    QLabel* SourceLabel = nullptr;
    QLabel* DestinationLabel = nullptr;
    QLabel* CodesLabel = nullptr;
    QCheckBox* NumericBox = nullptr;
    QCheckBox* AlphaBox = nullptr;
    QCheckBox* ShortDescriptionBox = nullptr;
    QProgressBar* Progress = nullptr;
    QPushButton* SourceButton = nullptr;
    QPushButton* DestinationButton = nullptr;
    QPushButton* SelectButton = nullptr;
    QPushButton* CopyButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    void clearSelection();
};

// "Copia EP": the three choices, the window, and afterwards the reference list loaded back.
// The window is handed to shown (tests) before it runs; nothing is shown when a choice was
// cancelled.
void ShowCopyPriceList(QWidget* parent = nullptr);

}  // namespace quib
