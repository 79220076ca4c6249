#pragma once
// TForm45 "Fogli da vidimare": the sheets an authority stamps in advance, one page per sheet
// number, each carrying the prefix and its number, printed straight to the program's printer.
#include "core/ui/quib_dialog.h"

#include <QFont>
#include <QStringList>

class QLineEdit;
class QPrinter;
class QPushButton;
class QSpinBox;

namespace quib {

class TForm45 : public QuibDialog {
    Q_OBJECT
public:
    explicit TForm45(QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr;       // "Prefisso"
    QSpinBox* SpinEdit1 = nullptr;    // "da numero"
    QSpinBox* SpinEdit2 = nullptr;    // "a numero"
    QSpinBox* SpinEdit3 = nullptr;    // "Margine sinistro"
    QPushButton* FontButton = nullptr;   // "&Carattere"
    QPushButton* PrintButton = nullptr;  // "&Stampa"
    QPushButton* CancelButton = nullptr; // "Annulla"
    QPushButton* HelpButton = nullptr;   // "&Help"

    // The print font, its size in screen pixels as the font dialog gives it.
    QFont PrintFont;

    // "&Stampa": the printer dialog, the sheets when it is confirmed; the window closes in any
    // case. With "a numero" below "da numero" there is nothing to print: no dialog, no job.
    void print();

private:
    void chooseFont();
};

// The lines on the printer, one page each, at the top left of the printable area in the font
// (a pixel size is taken as screen pixels, 96 to the inch). False when the printer fails.
bool PrintStampSheets(QPrinter& printer, const QStringList& lines, const QFont& font);

// Installs TForm45 as the window of ShowStampSheetsDialog.
void InstallStampSheetsWindow(QWidget* parent);

}  // namespace quib
