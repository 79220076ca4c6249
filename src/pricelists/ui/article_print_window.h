#pragma once
// TForm9 "Stampa Articoli": which parts of the chosen articles are printed, the description
// kind and the left margin; the lines go to the program's printer in the chosen font
// ("Stampa") or to the text report window ("Anteprima").
#include "core/ui/quib_dialog.h"
#include "pricelists/article_print.h"

#include <QFont>
#include <QStringList>

#include <array>

class QCheckBox;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace quib {

class TForm9 : public QuibDialog {
    Q_OBJECT
public:
    explicit TForm9(PriceListSlot slot, QWidget* parent = nullptr);

    std::array<QCheckBox*, ArticlePrintBoxCount> FieldBoxes{};  // " Stampare "
    QRadioButton* FullButton = nullptr;   // "intera"
    QRadioButton* ShortButton = nullptr;  // "ridotta"
    QSpinBox* MarginBox = nullptr;        // " Margine sinistro "
    QPushButton* PrintButton = nullptr;   // "Stampa"
    QPushButton* PreviewButton = nullptr; // "Anteprima"
    QPushButton* FontButton = nullptr;    // "&Carattere"
    QPushButton* HelpButton = nullptr;    // "Help"
    QPushButton* CancelButton = nullptr;  // "Annulla"
    QFont PrintFont;                      // Arial, 15 pixels high at first

    // The remembered settings into the controls, and back.
    void loadSettings();
    void storeSettings() const;
    ArticlePrintOptions options() const;

    // "Stampa": false when the print dialog was cancelled.
    bool print();
    // "Anteprima": the lines in the text report window.
    void preview();
    // "&Carattere".
    void chooseFont();

private:
    PriceListSlot slot_;
};

// The print font on a printer: a size given in screen pixels becomes the same size in points.
QFont ArticlePrinterFont(const QFont& font);
// Writes the lines one under the other on the printer in the font, a new page when the next
// line does not fit (pages outside a chosen page range are skipped). The number of pages.
int PrintTextLines(const QStringList& lines, const QFont& font, QPrinter& printer);
// The page width the lines are wrapped to, in the printer's dots.
double ArticlePrintPageWidth(QPrinter& printer);

// Opens the window on the slot's selected articles with the remembered settings; they are
// stored back when it closes.
void PrintPriceList(PriceListSlot slot, QWidget* parent = nullptr);

}  // namespace quib
