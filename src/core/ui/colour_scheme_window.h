#pragma once
// TFormPerCol "Personalizza colori interfaccia programma": pick, try, edit and save the
// colour schemes.
#include "core/colours.h"
#include "core/ui/quib_dialog.h"

#include <QFrame>
#include <QMouseEvent>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace quib {

// An editable colour: a filled box that reports a click.
class ColourField : public QFrame {
public:
    explicit ColourField(QWidget* parent) : QFrame(parent) {
        setFrameShape(QFrame::Box);
        setAutoFillBackground(true);
        setCursor(Qt::PointingHandCursor);
    }
    std::function<void()> clicked;
    void setColour(const QColor& colour) {
        QPalette p = palette();
        p.setColor(QPalette::Window, colour);
        setPalette(p);
    }
    QColor colour() const { return palette().color(QPalette::Window); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && clicked) clicked();
    }
};


class TFormPerCol : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormPerCol(QWidget* parent = nullptr);

    QFrame* DefaultSamples[ColourScheme::FieldCount] = {};
    ColourField* Fields[ColourScheme::FieldCount] = {};
    QLabel* FieldLabels[ColourScheme::FieldCount] = {};
    QComboBox* SchemeList = nullptr;  // "Motivo"
    QCheckBox* EditCheck = nullptr;   // "Modifica"
    QPushButton* SaveButton = nullptr;
    QPushButton* ReadButton = nullptr;
    QPushButton* DefaultButton = nullptr;
    QPushButton* RandomButton = nullptr;
    QPushButton* FilterButton = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* TryButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // The colour of editable field i (0 to 21), as stored.
    qint32 fieldColour(int i) const;
    void setDefaultSamples(const ColourScheme& scheme);
    // Every editable field := its colour in Colours; the change flag and the filter cleared.
    void loadFields();
    // Every field of Colours := its editable field.
    void takeFields();
    void updateButtons();
    // Selects a list entry without loading it.
    void selectScheme(int number);

    bool ColourSchemeChanged = false;
    int ColourFilterMode = 0;
    bool confirmed() const { return confirmed_; }

    // Runs after "Prova" has put the tried colours in Colours: the main window follows them.
    std::function<void()> onTry;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setField(int i, qint32 colour);
    void fieldClicked(int i);
    void schemeChosen(int index);
    void readScheme();
    void defaultClicked();
    void randomClicked();
    void filterClicked();
    void tryClicked();
    void saveClicked();

    qint32 values_[ColourScheme::FieldCount] = {};
    bool selecting_ = false;
    bool confirmed_ = false;
};

// The labels of the 22 fields, in file order.
QString ColourFieldLabel(int i);
// The entries of "Motivo": their index is the scheme number.
QStringList ColourSchemeNames();

// Runs the scheme window modally; true when closed with "OK". On return Colours holds the
// stored scheme of ColourSchemeNumber.
bool ShowColourSchemeWindow(QWidget* parent = nullptr, std::function<void()> onTry = {});

}  // namespace quib
