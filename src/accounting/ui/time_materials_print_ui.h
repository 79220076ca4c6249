#pragma once
// The print settings boxes of the work order's and the fortnight list's "Parametri" tabs, and
// the two outputs of their printouts: the preview drawing the page in view, and the print of
// the settings' number of copies on the program's printer.
#include "accounting/time_materials_print.h"
#include "core/last_session.h"

#include <QGroupBox>

#include <functional>
#include <memory>

class QComboBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace quib {

class SheetPrintBoxes : public QGroupBox {
    Q_OBJECT
public:
    // fontFallback: the size shown for a screen font size below 5.
    SheetPrintBoxes(const QString& title, int screenFontFallback, QWidget* parent = nullptr);
    // The settings into the boxes, with the corrections of the opening: a font size below 5
    // shows its fallback, a line spacing below 0.5 shows 1.1.
    void showSettings(const SheetPrintOptions& settings);
    // The boxes into the settings; false ("interlinea errata" said) when the line spacing does
    // not read, which keeps the spacing in force.
    bool readSettings(SheetPrintOptions& settings) const;

    QSpinBox* CopiesBox = nullptr;         // "N. copie"
    QSpinBox* LeftBox = nullptr;           // "Margine Sx"
    QSpinBox* RightBox = nullptr;          // "Margine Dx"
    QSpinBox* TopBox = nullptr;            // "Margine Superiore"
    QSpinBox* BottomBox = nullptr;         // "Margine Inferiore"
    QPushButton* LineColourButton = nullptr;  // "Colore linee"
    QPushButton* TextColourButton = nullptr;  // "Colore testo"
    QComboBox* SpacingBox = nullptr;       // "Interlinea"
    QSpinBox* BlockBox = nullptr;          // "Spazio fra i blocchi"
    QRadioButton* PortraitButton = nullptr;   // "Verticale"
    QRadioButton* LandscapeButton = nullptr;  // "Orizzontale"
    QSpinBox* ScreenSizeBox = nullptr;     // "video"
    QSpinBox* PrinterSizeBox = nullptr;    // "stampante"

private:
    void pickColour(QPushButton* button, int& colour);
    void paintColour(QPushButton* button, int colour);
    int screenFontFallback_;
    int lineColour_ = 32768, textColour_ = 0;
};

// A cover in front of a printout: draw(toPreview) draws it on PreviewBitmap or, embedded, on
// the printer page begun for it; false when it failed. Empty: no cover. landscape is its
// model's orientation (the printer turns for it, then back for the printout).
struct PrintoutCover {
    std::function<bool(bool toPreview)> draw;
    bool landscape = false;
};

// The preview of a printout: the pages are counted, then drawn one at a time as they come
// into view; the cover, when given, is the first page.
void PreviewTimeMaterials(const std::shared_ptr<TimeMaterialsPrintout>& printout, const PrintoutCover& cover = {});
// "Stampa": the printer asked for with the settings' orientation preset; the page is laid out
// in the orientation the printer then has; Copies jobs, stopping at the first that fails, each
// with the cover first when one is given, named jobName for the print system. A cover failing
// in the middle ends the run with "Durante la stampa".
bool PrintTimeMaterials(TimeMaterialsPrintout& printout, const SheetPrintOptions& settings, const QString& jobName,
                        const PrintoutCover& cover = {});

}  // namespace quib
