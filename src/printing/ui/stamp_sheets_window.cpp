/*
 * Asks for a prefix, a range of numbers, a left margin and a font, and prints one page for each
 * line built from them. The window only gathers the values: print() has the lines made, prepares
 * the program's printer under a state guard, and gives PrintStampSheets to the job watch as the
 * drawing step. A refusal by the print system is told by the watch, a failed drawing by the
 * window. The window is built anew each time it is asked for, so it opens with the default values.
 */
#include "printing/ui/stamp_sheets_window.h"

#include "core/dialogs.h"
#include "printing/stamp_sheets.h"
#include "printing/ui/program_printer.h"

#include <QFontMetricsF>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quib {

namespace {

constexpr double ScreenDpi = 96;

// The range is set before the value because QSpinBox clamps a value to the range in force: with
// its default 0 to 99, a value of 150 would become 99.
QSpinBox* NumberEdit(QWidget* parent, const char* name, int minimum, int maximum, int value) {
    auto* edit = new QSpinBox(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setRange(minimum, maximum);
    edit->setValue(value);
    return edit;
}

QPushButton* Button(QWidget* parent, QHBoxLayout* row, const QString& caption, const QString& hint = QString()) {
    auto* button = new QPushButton(caption, parent);
    // Otherwise QDialog would press an auto-default button when Enter is typed in a field.
    button->setAutoDefault(false);
    if (!hint.isEmpty()) button->setToolTip(hint);
    row->addWidget(button);
    return button;
}

}  // namespace

TForm45::TForm45(QWidget* parent) : QuibDialog(QStringLiteral("Form45"), parent) {
    setWindowTitle(QString::fromLatin1(StampSheetsCaption));
    setHelpPage(QString::fromLatin1(StampSheetsHelpPage));
    setPlacement(Placement::None);
    PrintFont = QFont(QString::fromLatin1(DefaultStampSheetsFont));
    PrintFont.setPixelSize(DefaultStampSheetsFontPixels);

    auto* top = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    Edit1 = new QLineEdit(QString::fromLatin1(DefaultStampSheetsPrefix), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    SpinEdit1 = NumberEdit(this, "SpinEdit1", 0, 999999, DefaultStampSheetsNumber);
    SpinEdit2 = NumberEdit(this, "SpinEdit2", 0, 999999, DefaultStampSheetsNumber);
    SpinEdit3 = NumberEdit(this, "SpinEdit3", 0, MaxStampSheetsMargin, DefaultStampSheetsMargin);
    form->addRow(QStringLiteral("Prefisso"), Edit1);
    form->addRow(QStringLiteral("da numero"), SpinEdit1);
    form->addRow(QStringLiteral("a numero"), SpinEdit2);
    form->addRow(QStringLiteral("Margine sinistro"), SpinEdit3);
    top->addLayout(form);

    auto* row = new QHBoxLayout;
    FontButton = Button(this, row, QStringLiteral("&Carattere"));
    PrintButton = Button(this, row, QStringLiteral("&Stampa"), QStringLiteral("Stampa direttamente l'elaborato"));
    CancelButton = Button(this, row, QStringLiteral("Annulla"));
    HelpButton = Button(this, row, QStringLiteral("&Help"));
    top->addLayout(row);

    connect(FontButton, &QPushButton::clicked, this, [this] { chooseFont(); });
    connect(PrintButton, &QPushButton::clicked, this, [this] { print(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, [this] { showHelp(); });
}

void TForm45::chooseFont() {
    if (const std::optional<QFont> font = ChooseFont(PrintFont)) PrintFont = *font;
}

void TForm45::print() {
    const QStringList lines = StampSheetLines(Edit1->text(), SpinEdit1->value(), SpinEdit2->value(), SpinEdit3->value());
    if (!lines.isEmpty()) {
        QPrinter& printer = ProgramPrinter();
        // The guard is taken before the sheet is turned upright and before the dialog, so the
        // orientation, page range and copies of this print are undone when it leaves scope.
        PrinterStateGuard keep(printer);
        // Numbered sheets stand upright, whatever sheet "Scelta stampante" set for other prints.
        printer.setPageOrientation(QPageLayout::Portrait);
        if (AskPrintDialog().accepted) {
            printer.setDocName(QString::fromLatin1(StampSheetsCaption));
            if (!PrintWithWatch(printer, [&](QPrinter& p) { return PrintStampSheets(p, lines, PrintFont); }))
                ErrorBox(QStringLiteral("Durante la stampa"));
        }
    }
    accept();
}

bool PrintStampSheets(QPrinter& printer, const QStringList& lines, const QFont& font) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    QFont paperFont = font;
    // Screen pixels become points on paper: 15 pixels print at about 11 points.
    if (font.pixelSize() > 0) paperFont.setPointSizeF(font.pixelSize() * 72.0 / ScreenDpi);
    // Binding the font to the printer makes the metrics below come out in printer dots instead of
    // screen pixels.
    painter.setFont(QFont(paperFont, &printer));
    const QFontMetricsF metrics(painter.font(), &printer);
    bool ok = true;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // QPainter::begin has already opened the first page, so a new one is asked only from the
        // second line on.
        if (i > 0 && !printer.newPage()) {
            ok = false;
            break;
        }
        // drawText takes the baseline, so the ascent brings the top of the text to the top of the
        // page. The x is 0: a left margin has to be in the line itself.
        painter.drawText(QPointF(0, metrics.ascent()), lines[i]);
    }
    // end() stands first so that the painter is closed even after a failed page.
    return painter.end() && ok;
}

void InstallStampSheetsWindow(QWidget* parent) {
    SetStampSheetsWindow([parent] {
        TForm45 window(parent);
        window.exec();
    });
}

}  // namespace quib
