/*
 * Lets the user choose fields, description kind, margin and font, then prints the articles of one
 * price list or shows them in the text report window. print and preview both build their lines
 * with BuildArticlePrintLines, measuring text with the printer's font metrics and page width, so
 * the lines are fitted to paper and not to the screen. When printing, PrintTextLines divides the
 * finished lines into pages. The choices live in shared ArticlePrint settings: PrintPriceList
 * loads them into the window before it runs and stores them afterwards.
 */
#include "pricelists/ui/article_print_window.h"

#include "core/dialogs.h"
#include "core/last_session.h"
#include "core/wait_window.h"
#include "core/ui/gradient_bar.h"
#include "printing/grid_print_service.h"
#include "printing/text_report.h"
#include "printing/ui/program_printer.h"
#include "printing/ui/text_report_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <optional>

namespace quib {

// Turns a pixel size into points at 96 pixels to the inch, so 15 pixels become 15 * 72 / 96 =
// 11.25 points. On a printer, pixels are device dots, and 15 of them at 600 dots per inch would be
// tiny. A font sized in points reports a pixel size of -1 and passes unchanged, so converting
// twice does no harm.
QFont ArticlePrinterFont(const QFont& font) {
    QFont f(font);
    if (f.pixelSize() > 0) f.setPointSizeF(f.pixelSize() * 72.0 / 96.0);
    return f;
}

// Uses the same area as PrintTextLines, so lines fitted to this width also fit where they are
// drawn.
double ArticlePrintPageWidth(QPrinter& printer) { return TextPrintArea(printer).width(); }

// Returns the number of pages laid out, or 0 if the painter cannot start. Pages outside the chosen
// range count too: a five-page list printed from 2 to 3 returns 5, and an empty list returns 1.
int PrintTextLines(const QStringList& lines, const QFont& font, QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        ErrorBox(QStringLiteral("Impossibile avviare la stampa"));
        return 0;
    }
    const QFont f = ArticlePrinterFont(font);
    painter.setFont(f);
    const QFontMetricsF metrics(f, &printer);
    const QRectF area = TextPrintArea(printer);
    // The floor of 1 keeps y moving down even if the metrics report no line height.
    const double step = std::max(1.0, metrics.lineSpacing());
    const bool range = printer.printRange() == QPrinter::PageRange;
    // QPrinter gives 0 for a page limit that is not set; the range then starts at 1 or runs to the
    // end.
    const int from = range && printer.fromPage() > 0 ? printer.fromPage() : 1;
    const int to = range && printer.toPage() > 0 ? printer.toPage() : INT_MAX;
    int page = 1;
    int drawnPage = 0;  // the page the painter is on; 0 before the first line drawn
    double y = area.top();
    for (const QString& line : lines) {
        // With an area from 0 to 100 and a step of 30, lines start at 0, 30 and 60; a fourth would
        // end at 120 and opens a new page. The second test keeps a line taller than the area from
        // skipping a page before anything stands on it.
        if (y + step > area.bottom() && y > area.top()) {
            ++page;
            y = area.top();
        }
        // Lines outside the range still advance page and y, which keeps the page numbers those of
        // the whole list.
        if (page >= from && page <= to) {
            // The painter starts on an open sheet, so newPage is called only between two drawn
            // pages. A range from 2 to 3 puts page 2 on that first sheet, with no blank one before
            // it.
            if (drawnPage != 0 && drawnPage != page) printer.newPage();
            drawnPage = page;
            // drawText at a point takes the baseline, so the ascent is added to keep the line's
            // top at y.
            painter.drawText(QPointF(area.left(), y + metrics.ascent()), line);
        }
        y += step;
    }
    painter.end();
    return page;
}

TForm9::TForm9(PriceListSlot slot, QWidget* parent) : QuibDialog(QStringLiteral("Form9"), parent), slot_(slot) {
    // A tool window of a few controls: it opens at its own size, with no stored placement.
    setPlacement(Placement::None);
    setWindowTitle(QStringLiteral("Stampa Articoli"));
    setHelpPage(QStringLiteral("elencoP\\stampa_articolo.html"));
    resize(520, 360);
    PrintFont = QFont(QStringLiteral("Arial"));
    PrintFont.setPixelSize(15);
    auto* layout = new QVBoxLayout(this);

    auto* fields = new QGroupBox(QStringLiteral(" Stampare "), this);
    auto* grid = new QGridLayout(fields);
    for (int i = 0; i < ArticlePrintBoxCount; ++i) {
        FieldBoxes[std::size_t(i)] = new QCheckBox(ArticlePrintBoxCaption(i), fields);
        // Fills two columns row by row: box 3 goes to row 1, column 1. The index i also links each
        // box to its entry in ArticlePrintBoxes, so the order must stay the same.
        grid->addWidget(FieldBoxes[std::size_t(i)], i / 2, i % 2);
    }
    layout->addWidget(fields);

    auto* row = new QHBoxLayout;
    auto* kind = new QGroupBox(QStringLiteral(" Articoli con descrizione "), this);
    auto* kl = new QHBoxLayout(kind);
    FullButton = new QRadioButton(QStringLiteral("intera"), kind);
    ShortButton = new QRadioButton(QStringLiteral("ridotta"), kind);
    auto* group = new QButtonGroup(kind);
    group->addButton(FullButton);
    group->addButton(ShortButton);
    kl->addWidget(FullButton);
    kl->addWidget(ShortButton);
    row->addWidget(kind);
    auto* marginGroup = new QGroupBox(QStringLiteral(" Margine sinistro "), this);
    auto* ml = new QHBoxLayout(marginGroup);
    MarginBox = new QSpinBox(marginGroup);
    MarginBox->setRange(0, 300);
    ml->addWidget(MarginBox);
    ml->addStretch(1);
    row->addWidget(marginGroup);
    layout->addLayout(row);
    layout->addStretch(1);

    QWidget* panel = nullptr;
    QHBoxLayout* bar = NewButtonBar(this, panel);
    PrintButton = new QPushButton(QStringLiteral("Stampa"), panel);
    PreviewButton = new QPushButton(QStringLiteral("Anteprima"), panel);
    FontButton = new QPushButton(QStringLiteral("&Carattere"), panel);
    HelpButton = new QPushButton(QStringLiteral("Help"), panel);
    CancelButton = new QPushButton(QStringLiteral("Annulla"), panel);
    for (QPushButton* b : {PrintButton, PreviewButton, FontButton, HelpButton, CancelButton}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    bar->addStretch();
    layout->addWidget(panel);

    // The window closes only when print returns true; a cancelled printer dialog leaves it open
    // with its choices.
    connect(PrintButton, &QPushButton::clicked, this, [this] {
        if (print()) accept();
    });
    connect(PreviewButton, &QPushButton::clicked, this, [this] { preview(); });
    connect(FontButton, &QPushButton::clicked, this, [this] { chooseFont(); });
    connect(HelpButton, &QPushButton::clicked, this, [this] { showHelp(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm9::loadSettings() {
    // Has to run before the window is used, since the constructor leaves both description buttons
    // unchecked.
    const ArticlePrintBoxes boxes = ArticlePrintBoxesFromFlags(ArticlePrintFields);
    for (int i = 0; i < ArticlePrintBoxCount; ++i) FieldBoxes[std::size_t(i)]->setChecked(boxes[std::size_t(i)]);
    (ArticlePrintDescription == 1 ? ShortButton : FullButton)->setChecked(true);
    // A stored margin outside the spin box's range is cut to it: 350 becomes 300.
    MarginBox->setValue(std::clamp(ArticlePrintMargin, 0, 300));
}

// Can be const because it writes only the shared settings. PrintFont is not among them, so each
// new window starts again from the constructor's font.
void TForm9::storeSettings() const {
    const ArticlePrintOptions o = options();
    ArticlePrintMargin = o.margin;
    ArticlePrintDescription = o.shortDescription ? 1 : 0;
    ArticlePrintFields = ArticlePrintFlagsFromBoxes(o.boxes);
}

ArticlePrintOptions TForm9::options() const {
    ArticlePrintOptions o;
    for (int i = 0; i < ArticlePrintBoxCount; ++i) o.boxes[std::size_t(i)] = FieldBoxes[std::size_t(i)]->isChecked();
    o.shortDescription = ShortButton->isChecked();
    o.margin = MarginBox->value();
    return o;
}

bool TForm9::print() {
    QPrinter& printer = ProgramPrinter();
    PrinterStateGuard guard(printer);
    // A list of text lines stands upright, whatever sheet a print before turned.
    printer.setPageOrientation(QPageLayout::Portrait);
    // Asked before anything is measured, because the printer or paper chosen there can change the
    // page width and the font metrics used below.
    if (!AskPrintDialog().accepted) return false;
    ShowWaitWindow(QStringLiteral("Stampo Elenco Prezzi"), false);
    const QFont font = ArticlePrinterFont(PrintFont);
    const QFontMetricsF metrics(font, &printer);
    const QStringList lines = BuildArticlePrintLines(slot_, options(), ArticlePrintPageWidth(printer),
                                                     [&](const QString& t) { return metrics.horizontalAdvance(t); });
    // A printer that could not begin is said by the print itself.
    PrintWithWatch(printer, [&](QPrinter& p) { return PrintTextLines(lines, PrintFont, p) > 0; });
    CloseWaitWindow();
    // Also reached when the print itself failed, so false means only that the printer dialog was
    // not accepted.
    return true;
}

void TForm9::preview() {
    ShowWaitWindow(QStringLiteral("Elaborazione anteprima Elenco Prezzi"), false);
    QPrinter& printer = ProgramPrinter();
    const QFont font = ArticlePrinterFont(PrintFont);
    const QFontMetricsF metrics(font, &printer);
    // The report window takes its lines and font from these shared variables, so they are filled
    // before ShowFinishedTextReport and the lines and font are emptied once it returns.
    TextReportLines = BuildArticlePrintLines(slot_, options(), ArticlePrintPageWidth(printer),
                                             [&](const QString& t) { return metrics.horizontalAdvance(t); });
    TextReportFitLabel.clear();
    TextReportFitWarning = false;
    // The font goes over as chosen, with its pixel size; the converted printer font served only
    // for the measuring.
    TextReportEditorFont = PrintFont.toString();
    CloseWaitWindow();
    ShowFinishedTextReport();
    TextReportLines.clear();
    TextReportEditorFont.clear();
}

void TForm9::chooseFont() {
    // An empty result means no font was chosen, and the present one stays.
    if (const std::optional<QFont> chosen = ChooseFont(PrintFont)) PrintFont = *chosen;
}

void PrintPriceList(PriceListSlot slot, QWidget* parent) {
    // A slot outside the valid range returns without opening a window or changing the settings.
    if (slot < 0 || slot >= PriceListSlotCount) return;
    TForm9 w(slot, parent);
    w.loadSettings();
    w.exec();
    // Runs however the window was closed, so the choices are kept even after "Annulla".
    w.storeSettings();
}

}  // namespace quib
