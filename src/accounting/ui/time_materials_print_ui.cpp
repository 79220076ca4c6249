/*
 * Holds the group box that edits a printout's print settings, and the two ways such a printout
 * leaves the program. SheetPrintBoxes works as a pair: showSettings fills the boxes from a
 * SheetPrintOptions, readSettings writes them back, and the two colours in between live in plain
 * members because the buttons only display them. PreviewTimeMaterials counts the pages first and
 * draws each one on request. PrintTimeMaterials settles the orientation with the user, then opens
 * one printer surface per copy and makes it reachable through the global CurrentPrinterSurface
 * while the pages are drawn.
 */
#include "accounting/ui/time_materials_print_ui.h"

#include "core/busy_cursor.h"
#include "core/dialogs.h"
#include "core/rounding.h"
#include "printing/output_device.h"
#include "printing/page_preview.h"
#include "printing/ui/page_preview_window.h"
#include "printing/ui/program_printer.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSize>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quib {

namespace {

// QSpinBox pulls a value outside low..high to the nearer end: a stored number of copies of 0 shows
// as 1, and readSettings then writes 1 back.
QSpinBox* NumberBox(QWidget* parent, int low, int high) {
    auto* box = new QSpinBox(parent);
    box->setRange(low, high);
    box->setMaximumWidth(80);
    return box;
}

// Red sits in the lowest byte, then green, then blue. The initial line colour 32768 is 0x8000: red
// 0, green 0x80 = 128, blue 0, a dark green.
QColor FromColourValue(int value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

}  // namespace

SheetPrintBoxes::SheetPrintBoxes(const QString& title, int screenFontFallback, QWidget* parent)
    : QGroupBox(title, parent), screenFontFallback_(screenFontFallback) {
    auto* layout = new QHBoxLayout(this);
    auto* left = new QFormLayout;
    CopiesBox = NumberBox(this, 1, 99);
    LeftBox = NumberBox(this, 0, 200);
    RightBox = NumberBox(this, 0, 200);
    TopBox = NumberBox(this, 0, 200);
    BottomBox = NumberBox(this, 0, 200);
    left->addRow(QStringLiteral("N. copie"), CopiesBox);
    left->addRow(QStringLiteral("Margine Sx"), LeftBox);
    left->addRow(QStringLiteral("Margine Dx"), RightBox);
    left->addRow(QStringLiteral("Margine Superiore"), TopBox);
    left->addRow(QStringLiteral("Margine Inferiore"), BottomBox);
    layout->addLayout(left);

    auto* middle = new QFormLayout;
    LineColourButton = new QPushButton(this);
    TextColourButton = new QPushButton(this);
    for (QPushButton* b : {LineColourButton, TextColourButton}) {
        // A push button in a dialog is auto-default unless told otherwise, and Enter in one of the
        // boxes could then open a colour choice.
        b->setAutoDefault(false);
        b->setFixedWidth(60);
    }
    connect(LineColourButton, &QPushButton::clicked, this, [this] { pickColour(LineColourButton, lineColour_); });
    connect(TextColourButton, &QPushButton::clicked, this, [this] { pickColour(TextColourButton, textColour_); });
    middle->addRow(QStringLiteral("Colore linee"), LineColourButton);
    middle->addRow(QStringLiteral("Colore testo"), TextColourButton);
    SpacingBox = new QComboBox(this);
    SpacingBox->setEditable(true);
    SpacingBox->addItems({QStringLiteral(" 1.00"), QStringLiteral(" 1,10"), QStringLiteral(" 1,20"), QStringLiteral(" 1,50"),
                          QStringLiteral(" 1,80"), QStringLiteral(" 2,00"), QStringLiteral(" 2,20"), QStringLiteral(" 2,50"),
                          QStringLiteral(" 3,00"), QStringLiteral(" 3,50")});
    SpacingBox->setMaximumWidth(90);
    middle->addRow(QStringLiteral("Interlinea"), SpacingBox);
    BlockBox = NumberBox(this, 0, 100);
    middle->addRow(QStringLiteral("Spazio fra i blocchi"), BlockBox);
    layout->addLayout(middle);

    auto* right = new QVBoxLayout;
    auto* orientation = new QGroupBox(QStringLiteral(" Orientamento foglio Anteprima "), this);
    auto* orientationLayout = new QVBoxLayout(orientation);
    PortraitButton = new QRadioButton(QStringLiteral("Verticale"), orientation);
    LandscapeButton = new QRadioButton(QStringLiteral("Orizzontale"), orientation);
    orientationLayout->addWidget(PortraitButton);
    orientationLayout->addWidget(LandscapeButton);
    auto* sizes = new QGroupBox(QStringLiteral(" Dimensione carattere "), this);
    auto* sizesLayout = new QFormLayout(sizes);
    ScreenSizeBox = NumberBox(sizes, 1, 72);
    PrinterSizeBox = NumberBox(sizes, 1, 72);
    sizesLayout->addRow(QStringLiteral("video"), ScreenSizeBox);
    sizesLayout->addRow(QStringLiteral("stampante"), PrinterSizeBox);
    right->addWidget(orientation);
    right->addWidget(sizes);
    right->addStretch();
    layout->addLayout(right);
    layout->addStretch();
}

void SheetPrintBoxes::paintColour(QPushButton* button, int colour) {
    button->setStyleSheet(QStringLiteral("background-color: %1").arg(FromColourValue(colour).name()));
}

void SheetPrintBoxes::pickColour(QPushButton* button, int& colour) {
    // The choice works on a copy, so that neither a cancelled dialog nor a refused value touches
    // the member that readSettings will store.
    qint32 chosen = colour;
    if (!ChooseColour(chosen)) return;  // cancelled: the colour stays
    if (chosen < 0 || chosen > 0xFFFFFF) {
        OkMessageBox(QString(), QStringLiteral("Colore selezionato errato"));
        return;
    }
    colour = chosen;
    paintColour(button, colour);
}

void SheetPrintBoxes::showSettings(const SheetPrintOptions& s) {
    CopiesBox->setValue(s.Copies);
    LeftBox->setValue(s.LeftMargin);
    RightBox->setValue(s.RightMargin);
    TopBox->setValue(s.TopMargin);
    BottomBox->setValue(s.BottomMargin);
    lineColour_ = s.LineColour;
    textColour_ = s.TextColour;
    paintColour(LineColourButton, lineColour_);
    paintColour(TextColourButton, textColour_);
    SpacingBox->setEditText(QLatin1Char(' ') + FormatNumber(12, false, s.LineSpacing < 0.5 ? 1.1 : s.LineSpacing));
    BlockBox->setValue(s.BlockSpacing);
    (s.Orientation == 1 ? LandscapeButton : PortraitButton)->setChecked(true);
    // A stored 4 shows as the constructor's fallback in the screen box and as 10 in the printer
    // box; the options themselves change only when readSettings runs.
    ScreenSizeBox->setValue(s.ScreenFontSize < 5 ? screenFontFallback_ : s.ScreenFontSize);
    PrinterSizeBox->setValue(s.PrinterFontSize < 5 ? 10 : s.PrinterFontSize);
}

// The line spacing is tested last, after the other fields have been written: on false the caller's
// settings already hold the new copies, margins, colours and font sizes.
bool SheetPrintBoxes::readSettings(SheetPrintOptions& s) const {
    s.Copies = CopiesBox->value();
    s.LeftMargin = LeftBox->value();
    s.RightMargin = RightBox->value();
    s.TopMargin = TopBox->value();
    s.BottomMargin = BottomBox->value();
    s.LineColour = lineColour_;
    s.TextColour = textColour_;
    s.BlockSpacing = BlockBox->value();
    s.Orientation = LandscapeButton->isChecked() ? 1 : 0;
    s.ScreenFontSize = ScreenSizeBox->value();
    s.PrinterFontSize = PrinterSizeBox->value();
    double spacing = 0;
    // The blank in front of the listed values is trimmed before reading; zero and negative
    // spacings are refused like text that is no number.
    if (!ParseNumber(SpacingBox->currentText().trimmed(), 12, spacing) || spacing <= 0) {
        ErrorBox(QStringLiteral("interlinea errata"));
        return false;
    }
    s.LineSpacing = spacing;
    return true;
}

void PreviewTimeMaterials(const std::shared_ptr<TimeMaterialsPrintout>& printout, const PrintoutCover& cover) {
    auto drawing = std::make_shared<MmPageDrawing>();
    const int pages = CountMmPreviewPages(*drawing, *printout);
    const int lead = cover.draw ? 1 : 0;
    // Page numbers count from 1. With a cover and 3 pages of list the source has 4: page 1 is the
    // cover, page 2 asks for the printout's page 1. Without a cover lead is 0 and the numbers
    // agree. The lambda's copies of the pointers keep drawing and printout alive.
    FunctionPageSource source(pages + lead, [drawing, printout, cover, lead](int page) {
        if (lead && page == 1) {
            if (cover.draw(true)) return PreviewBitmap;
            // A cover that cannot be drawn still takes its place as a white sheet, so the pages
            // behind it keep their numbers.
            QImage blank(QSize(595, 842), QImage::Format_RGB32);
            blank.fill(Qt::white);
            return blank;
        }
        return RenderMmPreviewPage(*drawing, *printout, page - lead);
    });
    ShowPagePreviewPages(source);
}

bool PrintTimeMaterials(TimeMaterialsPrintout& printout, const SheetPrintOptions& settings, const QString& jobName,
                        const PrintoutCover& cover) {
    QPrinter& printer = ProgramPrinter();
    PrinterStateGuard keep(printer);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(settings.Orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!ChoosePrinter()) return false;
    printer.setDocName(jobName);
    // The page is laid out as the printer now lies: turned in the dialog, it is not squeezed.
    const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    printout.SetOrientation(landscape ? 1 : 0);
    const QPageLayout::Orientation listOrientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    MmPageDrawing d;
    bool held = false;
    // Each pass is a print job with a surface of its own. A number of copies of 0 or less still
    // prints one.
    for (int copy = 0; copy < std::max(1, settings.Copies); ++copy) {
        // The cover keeps its model's orientation; the list's sheets follow in theirs.
        if (cover.draw)
            printer.setPageOrientation(cover.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        PrinterSurface surface(printer);
        if (!surface.isOpen()) {
            surface.report();
            return false;
        }
        // The surface dies at the end of this pass, so the global pointer is put back right after
        // the drawing, before any of the returns below.
        PageSurface* kept = CurrentPrinterSurface;
        CurrentPrinterSurface = &surface;
        bool coverDrawn = true;
        if (cover.draw) {
            surface.beginPage();
            coverDrawn = cover.draw(false);
            // Turned back while the cover's page is the open one: the new orientation counts from
            // the next page begun, the list's first.
            printer.setPageOrientation(listOrientation);
        }
        // coverDrawn stays true when there is no cover; a failed cover skips the list altogether.
        const bool ok = coverDrawn && RunMmPass(d, printout, MmPrinter);
        CurrentPrinterSurface = kept;
        if (!ok) {
            // Only the copy in hand is dropped, as the earlier ones were finished in their own
            // passes.
            printer.abort();
            if (!coverDrawn) ErrorBox(QString::fromLatin1(PrintRunError));
            return false;
        }
        if (!surface.finish()) {
            surface.report();
            return false;
        }
        held = held || surface.held();
    }
    // Every copy waits in the same paused queue: said once.
    if (held) ReportPrintHeld(printer);
    return true;
}

}  // namespace quib
