#include "core/ui/date_field.h"

#include "core/dates.h"
#include "core/dialogs.h"

#include <QClipboard>
#include <QDate>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QWheelEvent>

namespace quib {

namespace {

bool IsDateDigit(const QString& text) {
    return text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
}

bool IsDateSeparator(const QString& text) {
    return text == QLatin1String("/") || text == QLatin1String(".") || text == QLatin1String("-") ||
           text == QLatin1String(" ");
}

}  // namespace

DateField::DateField(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
    // A date set from outside (the calendar, the program) ends what was being typed.
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (committing_) return;
        typing_ = false;
        typed_.clear();
    });
}

void DateField::beginTyping(const QString& text) {
    const QLineEdit* line = lineEdit();
    const bool whole = !line->text().isEmpty() && line->selectedText() == line->text();
    switch (whole ? QDateTimeEdit::DaySection : currentSection()) {
    case QDateTimeEdit::MonthSection: section_ = 1; break;
    case QDateTimeEdit::YearSection: section_ = 2; break;
    default: section_ = 0; break;
    }
    typing_ = true;
    typed_ = text;
    showTyped();
}

void DateField::showTyped() {
    // The sections of the date know nothing of it: the typed text is shown as it is.
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(typed_);
    lineEdit()->setCursorPosition(int(typed_.size()));
}

void DateField::showDate() {
    committing_ = true;
    setDate(date());  // writes the text of the date again even when it did not change
    committing_ = false;
    // The part typed into stays the arrows' part.
    setSelectedSection(section_ == 1   ? QDateTimeEdit::MonthSection
                       : section_ == 2 ? QDateTimeEdit::YearSection
                                       : QDateTimeEdit::DaySection);
}

bool DateField::finishTyping() {
    if (!typing_) return true;
    // Before any message: the message's window takes the focus, which comes back here.
    typing_ = false;
    const QString typed = typed_.trimmed();
    typed_.clear();
    if (typed.isEmpty()) {
        showDate();
        return true;
    }
    const QDate shown = date();
    DateParts read;
    if (!ReadTypedDate(typed, DateParts{shown.day(), shown.month(), shown.year()}, section_, read)) {
        showDate();
        ErrorBox(QStringLiteral("Data non valida: ") + typed);
        return false;
    }
    const QDate wanted(read.year, read.month, read.day);
    if (wanted < minimumDate() || wanted > maximumDate()) {
        showDate();
        ErrorBox(QStringLiteral("Data non ammessa: ") + wanted.toString(QStringLiteral("dd/MM/yyyy")) +
                 QStringLiteral(" (dal ") + minimumDate().toString(QStringLiteral("dd/MM/yyyy")) +
                 QStringLiteral(" al ") + maximumDate().toString(QStringLiteral("dd/MM/yyyy")) +
                 QLatin1Char(')'));
        return false;
    }
    committing_ = true;
    setDate(wanted);
    committing_ = false;
    showDate();
    return true;
}

void DateField::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const int key = event->key();
    if (isReadOnly()) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        beginTyping(QGuiApplication::clipboard()->text().trimmed());
        finishTyping();
        event->accept();
        return;
    }
    if (!typing_) {
        if (IsDateDigit(text) && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            beginTyping(text);
            event->accept();
            return;
        }
        QDateEdit::keyPressEvent(event);
        return;
    }
    if (IsDateDigit(text) || IsDateSeparator(text)) {
        typed_ += text;
        showTyped();
        event->accept();
        return;
    }
    if (key == Qt::Key_Backspace) {
        typed_.chop(1);
        showTyped();
        event->accept();
        return;
    }
    if (key == Qt::Key_Escape) {
        // What was typed is dropped; the window is not closed by this Esc.
        typing_ = false;
        typed_.clear();
        showDate();
        event->accept();
        return;
    }
    // Enter, an arrow, anything else: what was typed first, then the key as usual. A date
    // refused keeps the key: Enter would reach the window's default button and confirm the
    // window with the date the user just tried to replace.
    if (!finishTyping()) {
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

bool DateField::focusNextPrevChild(bool next) {
    if (!typing_) return QDateEdit::focusNextPrevChild(next);
    finishTyping();
    return QWidget::focusNextPrevChild(next);
}

void DateField::focusOutEvent(QFocusEvent* event) {
    finishTyping();
    QDateEdit::focusOutEvent(event);
}

void DateField::mousePressEvent(QMouseEvent* event) {
    // The arrows and the calendar's button act on the date: what was typed goes in first.
    if (typing_ && !lineEdit()->geometry().contains(event->position().toPoint())) finishTyping();
    QDateEdit::mousePressEvent(event);
}

void DateField::wheelEvent(QWheelEvent* event) {
    finishTyping();
    QDateEdit::wheelEvent(event);
}

void DateField::stepBy(int steps) {
    finishTyping();
    QDateEdit::stepBy(steps);
}

}  // namespace quib
