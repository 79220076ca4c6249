/*
 * Loads a text file into a memo inside a modal window and, on request, writes it back or prints
 * it. The constructor fills the memo and settles whether it may be edited. That choice stays in
 * the memo's read-only flag, which save checks again. Saving and printing both take their text
 * from memoLines, so edits not yet saved are printed too.
 */
#include "core/ui/text_file_window.h"

#include "core/dialogs.h"
#include "core/documents.h"
#include "core/text_file_lines.h"
#include "core/ui/print_run.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace quib {

TFormAgg::TFormAgg(const QString& caption, const QString& path, bool editable, bool keepOwnFont,
                   bool showPrint, QWidget* parent)
    : QuibDialog(QStringLiteral("FormAgg"), parent), path_(path) {
    setPlacement(Placement::StoredOnly);
    SetCaption(this, caption);
    resize(640, 460);
    auto* layout = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The memo's own font is a fixed-pitch one, so that the columns of a log line up.
    QFont own(QStringLiteral("Courier New"), 10);
    own.setStyleHint(QFont::TypeWriter);
    Memo1->setFont(own);
    QStringList lines;
    // A file that is there but could not be read is shown empty and never rewritten.
    if (!TextFileWindowLines(path, lines)) editable = false;
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    Memo1->setReadOnly(!editable);
    layout->addWidget(Memo1, 1);

    auto* buttons = new QHBoxLayout;
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    PrintButton = new QPushButton(QStringLiteral("Stampa"), this);
    CloseButton = new QPushButton(QStringLiteral("Chiudi"), this);
    for (QPushButton* b : {OkButton, PrintButton, CloseButton}) b->setAutoDefault(false);
    // Has to follow the creation of PrintButton, whose font it borrows. print uses the memo's
    // font, so this choice also decides the typeface on paper.
    if (!keepOwnFont) Memo1->setFont(PrintButton->font());
    // A failed read has cleared editable by now, so "OK" is hidden for such a file.
    OkButton->setVisible(editable);
    PrintButton->setVisible(showPrint);
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(PrintButton);
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);
    connect(OkButton, &QPushButton::clicked, this, &TFormAgg::save);
    connect(PrintButton, &QPushButton::clicked, this, &TFormAgg::print);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    Memo1->setFocus();
}

QStringList TFormAgg::memoLines() const {
    const QString text = Memo1->toPlainText();
    // Splitting an empty text would give one empty line; an empty memo has to count as no lines.
    if (text.isEmpty()) return {};
    return text.split(QLatin1Char('\n'));
}

void TFormAgg::save() {
    if (Memo1->isReadOnly()) return;
    // When writing fails the window stays open, with the edits still in the memo.
    if (SaveTextFileWindowLines(path_, memoLines())) accept();
}

void TFormAgg::print() {
    const QStringList lines = memoLines();
    const QFont font = Memo1->font();
    if (!RunProgramPrint(PrintJobTitle(windowTitle(), path_),
                         [&](QPrinter& printer) { return PrintTextLines(printer, lines, font); }))
        ErrorBox(QStringLiteral("Impossibile stampare: stampante non disponibile"));
}

bool ShowTextFileWindow(const QString& caption, const QString& path, bool editable, bool keepOwnFont,
                        bool showPrint, QWidget* parent) {
    TFormAgg form(caption, path, editable, keepOwnFont, showPrint, parent);
    return form.exec() == QDialog::Accepted;
}

bool PrintTextLines(QPrinter& printer, const QStringList& lines, QFont font) {
    font.setPointSize(10);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    painter.setFont(font);
    // Measured for the printer, because line heights in screen pixels would not suit its
    // resolution.
    const QFontMetrics metrics(font, &printer);
    QRect area(0, 0, printer.width(), printer.height());
    // A printer that draws on the whole sheet gets the margins a sheet needs (15 mm).
    if (printer.fullPage()) {
        // Whole-number form of dpi * 15 / 25.4: at 600 dpi, 90000 / 254 gives 354 dots.
        const int margin = printer.resolution() * 15 * 10 / 254;
        area.adjust(margin, margin, -margin, -margin);
    }
    const int step = std::max(1, metrics.lineSpacing());
    int y = area.top();
    for (const QString& line : lines) {
        // With a top of 0, a bottom of 999 and a step of 30, the line at 960 still fits and the
        // one at 990 starts a new sheet. The second test keeps a line taller than the area from
        // giving blank sheets.
        if (y + step > area.bottom() && y > area.top()) {
            printer.newPage();
            y = area.top();
        }
        // drawText expects the baseline, so the ascent is added to the top of the line.
        painter.drawText(area.left(), y + metrics.ascent(), line);
        y += step;
    }
    return painter.end();
}

}  // namespace quib
