#pragma once
// TFormAgg: a plain text file in a memo, to read, print and, when asked, edit and rewrite
// (the access log).
#include "core/ui/quib_dialog.h"

#include <QStringList>

class QFont;
class QPlainTextEdit;
class QPrinter;
class QPushButton;

namespace quib {

class TFormAgg : public QuibDialog {
    Q_OBJECT
public:
    TFormAgg(const QString& caption, const QString& path, bool editable, bool keepOwnFont, bool showPrint,
             QWidget* parent = nullptr);

    // The memo's lines, as the file will get them.
    QStringList memoLines() const;
    // "OK": rewrites the file; the window closes when it was written.
    void save();
    // "Stampa": the print dialog, then the lines on the chosen printer.
    void print();

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* CloseButton = nullptr;

private:
    QString path_;
};

// Shows the file modally under the caption; with editable, "OK" rewrites it. True when it was
// rewritten.
bool ShowTextFileWindow(const QString& caption, const QString& path, bool editable, bool keepOwnFont,
                        bool showPrint, QWidget* parent = nullptr);

// Sends the lines to the printer one below the other, in the font at 10 points, a new sheet
// when one is full. False when the printer could not be opened.
bool PrintTextLines(QPrinter& printer, const QStringList& lines, QFont font);

}  // namespace quib
