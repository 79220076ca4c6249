#pragma once
// The date field of every window: the date written dd/mm/yyyy, a calendar to pick from, the
// arrow keys and the wheel stepping the part under the cursor. What is typed replaces the
// date whole: "11/01/2027" (or "11012027", "11.1.27") typed over 14/12/2026 gives 11/01/2027,
// never a mix of the two. A lone number ("03") goes to the part the cursor was in, the other
// parts staying. What is typed is read when the field is left (Enter, Tab, a click elsewhere,
// an arrow key); when it is no date the user is told ("Data non valida: 31/02/2027") and the
// field keeps its date.
#include <QDateEdit>
#include <QString>

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace quib {

class DateField : public QDateEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);

    // What is being typed over the date (empty when nothing is).
    QString typedText() const { return typing_ ? typed_ : QString(); }
    // Reads what is being typed into the date now; false when it was no date (told).
    bool finishTyping();

    void stepBy(int steps) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // Tab walks the parts of the date; after a date typed whole it leaves the field.
    bool focusNextPrevChild(bool next) override;

private:
    void beginTyping(const QString& text);
    void showTyped();
    // The date shown again as it stands, the part typed into selected.
    void showDate();

    bool typing_ = false;
    QString typed_;
    int section_ = 0;  // 0 day, 1 month, 2 year: where a lone number goes
    bool committing_ = false;
};

}  // namespace quib
