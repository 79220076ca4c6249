#pragma once
// The small pieces of the document editor: the paragraph dialog "Paragrafo" and the colour
// swatches of its colour menus.
#include "core/ui/quib_dialog.h"

#include <QColor>
#include <QIcon>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace quib {

// A paragraph's attributes as the dialog shows them, in points.
struct ParagraphValues {
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;  // the first line's indent from the left one
    int alignment = 0;    // 0 left, 1 right, 2 centre, 3 justified
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 0;   // at least this many points; 0 single spacing
};

class TParagraphFormatForm : public QuibDialog {
    Q_OBJECT
public:
    explicit TParagraphFormatForm(const ParagraphValues& values, QWidget* parent = nullptr);
    ParagraphValues values() const;
    QSpinBox* LeftEdit = nullptr;
    QSpinBox* RightEdit = nullptr;
    QSpinBox* FirstEdit = nullptr;
    QButtonGroup* AlignmentGroup = nullptr;
    QGroupBox* SpacingBox = nullptr;
    QSpinBox* BeforeEdit = nullptr;
    QSpinBox* AfterEdit = nullptr;
    QSpinBox* LineEdit = nullptr;
};

// Shows "Paragrafo" filled from values; true when closed with "OK", values then hold what was
// confirmed (line spacing above 0 means at-least spacing, 0 single).
bool ShowParagraphDialog(ParagraphValues& values, QWidget* parent = nullptr);

// The colour items' painter: a swatch framed in the menu-text colour, filled with the item's
// colour, as the icon of the item.
struct TJvXPColorMenuItemPainter {
    static QIcon swatch(const QColor& colour);
};

// "Richieste aggiuntive per la compilazione dei documenti": the 20 questions of a model and
// their answers; "OK" stores both back.
class TFormWriDomande : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormWriDomande(QWidget* parent = nullptr);
    QTableWidget* Grid = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* ClearButton = nullptr;  // "Svuota"
    QPushButton* DataButton = nullptr;   // "Dati"
    // The height the window takes for the rows in use, within 132 and the screen less 60.
    static int windowHeight(int designHeight, int gridHeight, int lastRow, int screenHeight);
    void store();
    void pickAnswer();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Column 0 takes 0.4 of the grid's client width, column 1 the rest.
    void fitColumns();
};
// The dialog over DocumentQuestions and DocumentAnswers; true when closed with "OK".
bool ShowDocumentQuestions(QWidget* parent = nullptr);
// AskDocumentQuestions shows the dialog over the active window.
void InstallDocumentQuestionsWindow();

// "Modelli Copertina": the kind of a text cover, estimating (0-9) or accounting (30-38).
class TForm36 : public QuibDialog {
    Q_OBJECT
public:
    explicit TForm36(int kind, QWidget* parent = nullptr);
    QCheckBox* AccountingBox = nullptr;  // "Contabilità"
    QGroupBox* KindGroup = nullptr;      // " Elaborato "
    QButtonGroup* Kinds = nullptr;
    int kind() const;
    void fill(bool accounting, int selected);
};
bool ChooseTextCoverKind(int& kind, QWidget* parent = nullptr);

}  // namespace quib
