/*
 * Edits one phase of the work schedule in a single reusable modal dialog. The working copy phase_
 * stands between the caller's PhaseFields and the widgets: push writes it to the widgets and pull
 * reads them back. Leaving a field or a date, or pressing Calcola, runs pull, then a computation
 * on phase_ with the schedule's calendar, then push, then the report of any problem. The busy_
 * flag keeps these rounds from nesting. OK makes a trial computation first and refuses to close if
 * the calendar cannot hold the phase.
 */
#include "estimating/ui/phase_data_window.h"

#include "core/colours.h"
#include "core/dates.h"
#include "core/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace quib {

// The one instance, null until CreateFormCronoPdati runs and null again once the window is
// destroyed.
TFormCronoPdati* FormCronoPdati = nullptr;

namespace {

// Property name shared by shade, which sets it, and isInfoShaded, which reads it.
constexpr char kInfoShadeProperty[] = "infoShade";

QPushButton* PhaseButton(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    // Enter belongs to the fields: no button takes it.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QLineEdit* MakeNumberEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(130);
    return edit;
}

DateField* MakePicker(QWidget* parent) {
    auto* picker = new DateField(parent);
    picker->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    return picker;
}

// Parts that form no real date, such as 31/2/2026 or all zeros, become 1 January 2001, which lies
// inside the pickers' range. Since pull reads the pickers back, that substitute then ends up in
// the phase.
QDate ToQDate(const DateParts& d) {
    const QDate date(d.year, d.month, d.day);
    return date.isValid() ? date : QDate(2001, 1, 1);
}

// DateParts is filled by position as day, month, year, the reverse of the QDate constructor's
// order.
DateParts FromQDate(const QDate& date) { return {date.day(), date.month(), date.year()}; }

}  // namespace

TFormCronoPdati::TFormCronoPdati(QWidget* parent) : QuibDialog(QStringLiteral("FormCronoPdati"), parent) {
    setWindowTitle(QStringLiteral("Dati cronoprogramma"));
    setHelpPage(QStringLiteral("allegati/scheda_cronoprogramma.html"));
    // Its own size until the user has sized it.
    setPlacement(Placement::StoredOnly);
    resize(640, 360);
    auto* outer = new QVBoxLayout(this);

    auto* top = new QGridLayout;
    PhaseEdit = new QLineEdit(this);
    PhaseEdit->setMaximumWidth(80);
    DescriptionBox = new QComboBox(this);
    DescriptionBox->setEditable(true);
    DescriptionBox->setInsertPolicy(QComboBox::NoInsert);
    DescriptionBox->setMaxVisibleItems(24);
    DescriptionBox->setMinimumWidth(360);
    AmountEdit = MakeNumberEdit(this);
    StartLabel = new QLabel(QStringLiteral("Data inizio"), this);
    StartPicker = MakePicker(this);
    EndLabel = new QLabel(QStringLiteral("Data fine"), this);
    EndPicker = MakePicker(this);
    // Tab passes over the end date, and over the total days below, but a click still reaches them
    // for editing.
    EndPicker->setFocusPolicy(Qt::ClickFocus);
    // The two labels grow to name the weekday ("Data inizio (Mercoledi)"): they keep the room
    // of the longest, so the fields do not move while a date is typed.
    const QFontMetrics metrics(StartLabel->font());
    int labelRoom = 0;
    for (const QString& caption : {QStringLiteral("Data inizio"), QStringLiteral("Data fine")})
        for (int day = 5; day <= 11; ++day)  // Monday 5 to Sunday 11 January 2026
            labelRoom = std::max(labelRoom, metrics.horizontalAdvance(caption + QStringLiteral(" (") +
                                                                      WeekdayLabel(day, 1, 2026) + QLatin1Char(')')));
    StartLabel->setMinimumWidth(labelRoom);
    EndLabel->setMinimumWidth(labelRoom);
    TotalDaysEdit = MakeNumberEdit(this);
    TotalDaysEdit->setFocusPolicy(Qt::ClickFocus);
    top->addWidget(new QLabel(QStringLiteral("Fase"), this), 0, 0);
    top->addWidget(PhaseEdit, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Descrizione"), this), 0, 2);
    top->addWidget(DescriptionBox, 0, 3, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("Importo lavori"), this), 1, 0);
    top->addWidget(AmountEdit, 1, 1);
    top->addWidget(StartLabel, 2, 0);
    top->addWidget(StartPicker, 2, 1);
    top->addWidget(EndLabel, 2, 2);
    top->addWidget(EndPicker, 2, 3);
    top->addWidget(new QLabel(QStringLiteral("Giorni totali consecutivi"), this), 2, 4);
    top->addWidget(TotalDaysEdit, 2, 5);
    top->setColumnStretch(3, 1);
    outer->addLayout(top);

    auto* labour = new QGroupBox(QStringLiteral("Manodopera"), this);
    auto* lg = new QGridLayout(labour);
    ShareEdit = MakeNumberEdit(labour);
    LabourAmountEdit = MakeNumberEdit(labour);
    HourlyCostEdit = MakeNumberEdit(labour);
    HoursEdit = MakeNumberEdit(labour);
    WorkersEdit = MakeNumberEdit(labour);
    HoursPerDayEdit = MakeNumberEdit(labour);
    WorkingDaysEdit = MakeNumberEdit(labour);
    const std::pair<const char*, QLineEdit*> labourFields[] = {
        {"% incidenza", ShareEdit}, {"Importo", LabourAmountEdit},   {"Costo orario", HourlyCostEdit},
        {"Ore", HoursEdit},         {"N. Operai", WorkersEdit},      {"Ore lav.gior.", HoursPerDayEdit},
        {"Giorn. lavor.", WorkingDaysEdit},
    };
    int at = 0;
    for (const auto& [caption, edit] : labourFields) {
        // Two caption and field pairs per row, with column 2 left empty as the gap between them.
        // For example "Ore" has at = 3, so it goes to row 1, columns 3 and 4; the seventh field,
        // at = 6, starts row 3 at column 0.
        lg->addWidget(new QLabel(QString::fromUtf8(caption), labour), at / 2, (at % 2) * 3);
        lg->addWidget(edit, at / 2, (at % 2) * 3 + 1);
        ++at;
    }
    lg->setColumnStretch(2, 1);
    lg->setColumnMinimumWidth(2, 24);
    outer->addWidget(labour);

    auto* days = new QGridLayout;
    ExtraDaysBox = new QCheckBox(QStringLiteral("gg aggiuntivi"), this);
    ExtraDaysEdit = MakeNumberEdit(this);
    ReasonLabel = new QLabel(QStringLiteral("motivo"), this);
    ReasonEdit = new QLineEdit(this);
    BadWeatherBox = new QCheckBox(QStringLiteral("gg maltempo"), this);
    BadWeatherEdit = MakeNumberEdit(this);
    AutoComputeBox = new QCheckBox(QStringLiteral("Calcolo dati automatico "), this);
    CalculateButton = PhaseButton(QStringLiteral("Calcola"), this);
    days->addWidget(ExtraDaysBox, 0, 0);
    days->addWidget(ExtraDaysEdit, 0, 1);
    days->addWidget(ReasonLabel, 0, 2);
    days->addWidget(ReasonEdit, 0, 3);
    days->addWidget(BadWeatherBox, 1, 0);
    days->addWidget(BadWeatherEdit, 1, 1);
    days->addWidget(AutoComputeBox, 2, 0, 1, 2);
    days->addWidget(CalculateButton, 2, 2);
    days->setColumnStretch(3, 1);
    outer->addLayout(days);
    outer->addStretch();

    auto* buttons = new QHBoxLayout;
    OkButton = PhaseButton(QStringLiteral("OK"), this);
    CancelButton = PhaseButton(QStringLiteral("Annulla"), this);
    HelpButton = helpButton();
    HelpButton->setText(QStringLiteral("Help"));
    HelpButton->setMinimumWidth(0);
    HelpButton->setMaximumWidth(QWIDGETSIZE_MAX);
    buttons->addStretch();
    for (QPushButton* b : {OkButton, CancelButton, HelpButton}) buttons->addWidget(b);
    outer->addLayout(buttons);

    // The column is captured by value, so each edit reports its own column to fieldLeft. Columns
    // for which field returns null are skipped here and wired separately where needed.
    for (int column = PhaseNumberColumn; column < PhaseColumnCount; ++column)
        if (QLineEdit* edit = field(column))
            connect(edit, &QLineEdit::editingFinished, this, [this, column] { fieldLeft(column); });
    // A new date makes the weekday in the label stale, so the plain caption returns. It is stored
    // in phase_ too, because the next push copies phase_.StartLabel to the label and would bring
    // the old weekday back.
    connect(StartPicker, &DateField::dateChanged, this, [this] {
        StartLabel->setText(QStringLiteral("Data inizio"));
        phase_.StartLabel = StartLabel->text();
    });
    connect(EndPicker, &DateField::dateChanged, this, [this] {
        EndLabel->setText(QStringLiteral("Data fine"));
        phase_.EndLabel = EndLabel->text();
    });
    for (DateField* picker : {StartPicker, EndPicker})
        connect(picker, &DateField::editingFinished, this, &TFormCronoPdati::dateLeft);
    for (QCheckBox* box : {ExtraDaysBox, BadWeatherBox, AutoComputeBox})
        connect(box, &QCheckBox::toggled, this, &TFormCronoPdati::updatePhaseDataFields);
    connect(CalculateButton, &QPushButton::clicked, this, &TFormCronoPdati::calculate);
    connect(OkButton, &QPushButton::clicked, this, &TFormCronoPdati::confirm);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The one mapping from phase columns to line edits, used by the connections, pull and push. A
// column that returns an edit here must also have a text in PhaseFields::text, because pull and
// push dereference that result without a test.
QLineEdit* TFormCronoPdati::field(int column) const {
    switch (column) {
    case PhaseNumberColumn: return PhaseEdit;
    case PhaseAmountColumn: return AmountEdit;
    case PhaseTotalDaysColumn: return TotalDaysEdit;
    case PhaseLabourShareColumn: return ShareEdit;
    case PhaseWorkingDaysColumn: return WorkingDaysEdit;
    case PhaseHourlyCostColumn: return HourlyCostEdit;
    case PhaseHoursColumn: return HoursEdit;
    case PhaseWorkersColumn: return WorkersEdit;
    case PhaseHoursPerDayColumn: return HoursPerDayEdit;
    case PhaseLabourAmountColumn: return LabourAmountEdit;
    case PhaseExtraDaysColumn: return ExtraDaysEdit;
    case PhaseExtraReasonColumn: return ReasonEdit;
    case PhaseBadWeatherColumn: return BadWeatherEdit;
    default: return nullptr;  // the description is a drop-down list, the dates are pickers
    }
}

// False for a null widget and for one never shaded, since an unset property converts to false.
bool TFormCronoPdati::isInfoShaded(QWidget* widget) const {
    return widget && widget->property(kInfoShadeProperty).toBool();
}

// Runs the dialog on a copy of the phase. The fields are copied back whichever way the dialog
// closes, so the caller must use the return value, true only for OK, to tell whether the changes
// were accepted.
bool TFormCronoPdati::edit(PhaseFields& phase) {
    phase_ = phase;
    // The list is refilled only when it differs from PhaseDescriptionList. The counts are compared
    // first, so the item loop never indexes past the end of that list.
    if (DescriptionBox->count() != PhaseDescriptionList.size() ||
        [&] {
            for (int i = 0; i < DescriptionBox->count(); ++i)
                if (DescriptionBox->itemText(i) != PhaseDescriptionList.at(i)) return true;
            return false;
        }()) {
        // Clearing and filling change the current text; the signals are held back and push sets
        // the phase's own description afterwards.
        const QSignalBlocker block(DescriptionBox);
        DescriptionBox->clear();
        DescriptionBox->addItems(PhaseDescriptionList);
    }
    push();
    PhaseEdit->setFocus();
    exec();
    pull();
    phase = phase_;
    return result() == QDialog::Accepted;
}

// The date labels and the shading flags are not read back: phase_ already holds them, and the
// widgets only display them.
void TFormCronoPdati::pull() {
    for (int column = PhaseNumberColumn; column < PhaseColumnCount; ++column)
        if (QLineEdit* edit = field(column)) *phase_.text(column) = edit->text();
    phase_.Description = DescriptionBox->currentText();
    phase_.Start = FromQDate(StartPicker->date());
    phase_.End = FromQDate(EndPicker->date());
    phase_.AutoCompute = AutoComputeBox->isChecked();
    phase_.BadWeatherOn = BadWeatherBox->isChecked();
    phase_.ExtraDaysOn = ExtraDaysBox->isChecked();
}

void TFormCronoPdati::push() {
    for (int column = PhaseNumberColumn; column < PhaseColumnCount; ++column)
        if (QLineEdit* edit = field(column)) {
            const QString& text = *phase_.text(column);
            // Setting a text moves the cursor and clears the undo history, so an unchanged field
            // is left alone.
            if (edit->text() != text) edit->setText(text);
            shade(edit, phase_.InfoShade[static_cast<size_t>(column)]);
        }
    if (DescriptionBox->currentText() != phase_.Description) DescriptionBox->setEditText(phase_.Description);
    {
        // Without the blockers setDate would fire dateChanged, whose handlers overwrite
        // phase_.StartLabel and phase_.EndLabel with the plain captions before they are shown
        // below.
        const QSignalBlocker blockStart(StartPicker);
        const QSignalBlocker blockEnd(EndPicker);
        StartPicker->setDate(ToQDate(phase_.Start));
        EndPicker->setDate(ToQDate(phase_.End));
    }
    shade(EndPicker, phase_.InfoShade[PhaseEndColumn]);
    StartLabel->setText(phase_.StartLabel);
    EndLabel->setText(phase_.EndLabel);
    {
        // The toggled signals are held back while the three boxes are set, so the visibility is
        // updated once, from the final state, at the end.
        const QSignalBlocker a(AutoComputeBox);
        const QSignalBlocker b(BadWeatherBox);
        const QSignalBlocker c(ExtraDaysBox);
        AutoComputeBox->setChecked(phase_.AutoCompute);
        BadWeatherBox->setChecked(phase_.BadWeatherOn);
        ExtraDaysBox->setChecked(phase_.ExtraDaysOn);
    }
    updatePhaseDataFields();
}

// Only visibility changes. A hidden field keeps its text and pull still reads it, so unticking a
// box does not erase the days or the reason.
void TFormCronoPdati::updatePhaseDataFields() {
    CalculateButton->setVisible(!AutoComputeBox->isChecked());
    BadWeatherEdit->setVisible(BadWeatherBox->isChecked());
    const bool extra = ExtraDaysBox->isChecked();
    ExtraDaysEdit->setVisible(extra);
    ReasonEdit->setVisible(extra);
    ReasonLabel->setVisible(extra);
}

// Marks a field by giving it the application's tooltip background. Both colours come from the
// application palette, so passing false restores the normal background.
void TFormCronoPdati::shade(QWidget* widget, bool info) {
    widget->setProperty(kInfoShadeProperty, info);
    QPalette p = widget->palette();
    const QPalette& app = QApplication::palette();
    p.setColor(QPalette::Base, info ? app.color(QPalette::ToolTipBase) : app.color(QPalette::Base));
    widget->setPalette(p);
}

void TFormCronoPdati::fieldLeft(int column) {
    // Hiding the window can take the focus from a field and end its editing, so a window no longer
    // visible starts no computation. busy_ stays set through the report as well: a message that
    // takes the focus could otherwise start a second round.
    if (busy_ || !isVisible()) return;
    busy_ = true;
    pull();
    const PhaseCheck check = LeavePhaseField(phase_, column, CalendarOf(Schedule));
    push();
    ReportPhaseCheck(check);
    busy_ = false;
}

// The same round as fieldLeft, but for either picker, and it goes straight to the duration
// computation without naming a column.
void TFormCronoPdati::dateLeft() {
    if (busy_ || !isVisible()) return;
    busy_ = true;
    pull();
    const PhaseCheck check = ComputePhaseDuration(phase_, CalendarOf(Schedule), false);
    push();
    ReportPhaseCheck(check);
    busy_ = false;
}

// Differs from dateLeft in passing true as the last argument, and needs no visibility test because
// it is started by a click.
void TFormCronoPdati::calculate() {
    if (busy_) return;
    busy_ = true;
    pull();
    const PhaseCheck check = ComputePhaseDuration(phase_, CalendarOf(Schedule), true);
    push();
    ReportPhaseCheck(check);
    busy_ = false;
}

void TFormCronoPdati::confirm() {
    if (busy_) return;
    pull();
    // A phase the calendar cannot hold is not stored: its fields stay for mending.
    PhaseFields probe = phase_;
    const PhaseCheck computed = ComputePhaseDuration(probe, CalendarOf(Schedule), false);
    if (!computed.calendarProblem.isEmpty()) {
        ErrorBox(computed.calendarProblem);
        return;
    }
    PhaseCheck check;
    // Unlike a calendar problem, a date problem is only reported; the dialog is accepted all the
    // same.
    check.dateProblem = CheckPhaseDates(phase_, Schedule.WorksStartDate);
    ReportPhaseCheck(check);
    accept();
}

// A second call does nothing while the window exists. When it is destroyed, for instance along
// with its parent, the pointer and the editor are both cleared, so a later call can build it
// again.
void CreateFormCronoPdati(QWidget* parent) {
    if (FormCronoPdati) return;
    FormCronoPdati = new TFormCronoPdati(parent);
    QObject::connect(FormCronoPdati, &QObject::destroyed, [] {
        FormCronoPdati = nullptr;
        SetPhaseDataEditor(nullptr);
    });
    // Without a window the editor returns false, the same answer as a cancelled dialog.
    SetPhaseDataEditor([](PhaseFields& phase) { return FormCronoPdati && FormCronoPdati->edit(phase); });
}

}  // namespace quib
