#pragma once
// TFormCalcDate "Calcola date": a month calendar and the two date calculations, adding to a
// date and the difference between two dates; opened from a date field it can hand the
// computed date back.
#include "core/date_calculator.h"
#include "core/ui/quib_dialog.h"

#include <QList>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace quib {

class TFormCalcDate : public QuibDialog {
    Q_OBJECT
public:
    TFormCalcDate(const QString& startText, bool withResult, QWidget* parent = nullptr);

    QString returnText() const { return state_.returnText(); }
    const DateCalculatorState& state() const { return state_; }

    QTableWidget* StringGrid1 = nullptr;  // the calendar
    QLabel* Panel1 = nullptr;             // the month's name
    QSpinBox* UpDown2 = nullptr;          // month, 0 to 13
    QLabel* Panel2 = nullptr;             // the year
    QSpinBox* UpDown1 = nullptr;          // year
    QPushButton* JvXPButton1 = nullptr;   // "Oggi"
    QLineEdit* Edit1 = nullptr;           // "dalla Data"
    QLabel* Label2 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Edit3 = nullptr;           // the result
    QGroupBox* RadioGroup1 = nullptr;     // " Calcolo "
    QGroupBox* RadioGroup2 = nullptr;     // the unit
    QGroupBox* RadioGroup3 = nullptr;     // quick amounts
    QList<QRadioButton*> ModeButtons;
    QList<QRadioButton*> UnitButtons;
    QList<QRadioButton*> QuickButtons;
    QPushButton* BitBtn2 = nullptr;       // "Calcola e riporta"
    QPushButton* Button1n = nullptr;      // compute
    QPushButton* BitBtn2n = nullptr;      // "&Help"
    QPushButton* BitBtn1n = nullptr;      // "&Chiudi"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildCalendar();
    QWidget* buildFields();
    QWidget* buildButtonBar();
    void connectControls();
    // The state into the controls (fields, captions, calendar).
    void showState();
    void showCalendar();
    void layOutCalendar();
    void takeFields();
    void compute();

    DateCalculatorState state_;
    bool filling_ = false;
};

// Opens the date calculator on startText (blank: today). With withResult, the computed date
// when closed with "Calcola e riporta"; otherwise the start text as given.
QString ShowDateCalculator(const QString& startText, bool withResult, QWidget* parent = nullptr);

}  // namespace quib
