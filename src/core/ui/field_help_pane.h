#pragma once
// The context help of the settings windows: a read-only pane beside the controls that shows
// the rich-text help file "FormDatSys" + number + ".rtf" of the help folder for the control
// under the mouse. Each control that carries help is given its number.
#include <QTextEdit>

namespace quib {

class FieldHelpPane : public QTextEdit {
    Q_OBJECT
public:
    explicit FieldHelpPane(QWidget* parent = nullptr);

    // Shows the help of number unless it is the one shown; a negative number shows the
    // current one again. A missing file leaves the pane empty.
    void showHelp(int number);
    int shownNumber() const { return shown_; }
    // Moving the mouse over widget shows the help of number.
    void tag(QWidget* widget, int number);
    static int helpNumber(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int shown_ = 0;
};

}  // namespace quib
