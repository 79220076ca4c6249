/*
 * Hovering drives this pane: tag stores a number on a widget and installs the pane as its event
 * filter, and the filter passes that number to showHelp, which reads and lays out the RTF.
 */
#include "core/ui/field_help_pane.h"

#include "core/paths.h"
#include "core/rtf_reader.h"

#include <QEvent>

namespace quib {

namespace {
const char* const kHelpNumberProperty = "quibHelpNumber";
}

FieldHelpPane::FieldHelpPane(QWidget* parent) : QTextEdit(parent) {
    setObjectName(QStringLiteral("HelpPane"));
    setReadOnly(true);
}

void FieldHelpPane::showHelp(int number) {
    if (number < 0)
        number = shown_;
    else if (number == shown_)
        return;
    // Recorded before the file is read, so a failed read is not tried again at each hover over the
    // same control. A negative number gets past the early return above and does reload.
    shown_ = number;
    clear();
    if (number <= 0) return;
    RtfDocument help;
    if (ReadRtfFile(NumberedHelpRtf(QStringLiteral("FormDatSys"), number), help))
        FillTextDocument(help, *document());
}

void FieldHelpPane::tag(QWidget* widget, int number) {
    widget->setProperty(kHelpNumberProperty, number);
    widget->setAttribute(Qt::WA_Hover);
    widget->installEventFilter(this);
}

int FieldHelpPane::helpNumber(const QWidget* widget) {
    const QVariant number = widget->property(kHelpNumberProperty);
    // -1 marks an untagged widget; showHelp takes it as the current help.
    return number.isValid() ? number.toInt() : -1;
}

bool FieldHelpPane::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter || event->type() == QEvent::HoverEnter) {
        const QVariant number = watched->property(kHelpNumberProperty);
        if (number.isValid()) showHelp(number.toInt());
    }
    return QTextEdit::eventFilter(watched, event);
}

}  // namespace quib
