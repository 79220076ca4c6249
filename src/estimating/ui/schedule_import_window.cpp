/*
 * Asks the user for the settings of an import into the schedule. The caller's request is copied
 * into the fields by setRequest, edited there, and read back by request, which lays the fields
 * over the copy kept in request_. InstallScheduleImportWindow registers the function that runs
 * this round trip, with a new window for each question. The caller's request is written only when
 * the window is accepted.
 */
#include "estimating/ui/schedule_import_window.h"

#include "core/dialogs.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quib {

namespace {

// A number field written again by its code when left; a text that is no number stays as typed
// and is told.
QLineEdit* NumberField(QWidget* parent, const int* code) {
    auto* edit = new QLineEdit(parent);
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(120);
    // The code is read through the pointer each time the field is left, so a rounding setting
    // changed meanwhile takes effect. The int must therefore outlive the field. Text set by the
    // program does not raise editingFinished, so setText here does not start the handler again.
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit, code] {
        double value = 0;
        if (TryTextToFloat(edit->text(), *code, value))
            edit->setText(FormatNumber(*code, true, value));
        else
            ErrorBox(QStringLiteral("Valore numerico errato: ") + edit->text());
    });
    return edit;
}

// The setup days follow no setting, but NumberField keeps an address, so their code needs a
// variable that lasts as long as the program.
const int kDayCode = 1;

}  // namespace

TFormCronoPImporta::TFormCronoPImporta(QWidget* parent) : QuibDialog(QStringLiteral("FormCronoPImporta"), parent) {
    setWindowTitle(QStringLiteral("Importa dati"));
    auto* layout = new QVBoxLayout(this);

    SourceBox = new QGroupBox(QStringLiteral("Nome elaborato"), this);
    auto* source = new QHBoxLayout(SourceBox);
    SourceEdit = new QLineEdit(SourceBox);
    SourceEdit->setReadOnly(true);
    SourceEdit->setMinimumWidth(320);
    BrowseButton = new QPushButton(QStringLiteral("Sfoglia..."), SourceBox);
    // A push button in a dialog is an auto-default one unless told otherwise, and Enter in a field
    // could then press it. With Sfoglia and Annulla excluded, Enter falls to OK.
    BrowseButton->setAutoDefault(false);
    source->addWidget(SourceEdit, 1);
    source->addWidget(BrowseButton);
    layout->addWidget(SourceBox);

    auto* row = new QHBoxLayout;
    auto* form = new QFormLayout;
    HourlyCostEdit = NumberField(this, &Settings.RoundBillPrices);
    WorkersEdit = NumberField(this, &Settings.RoundPercentages);
    HoursPerDayEdit = NumberField(this, &Settings.RoundHours);
    StartPicker = new DateField(this);
    StartPicker->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    form->addRow(QStringLiteral("Costo orario manodopera"), HourlyCostEdit);
    form->addRow(QStringLiteral("N. operai"), WorkersEdit);
    form->addRow(QStringLiteral("Ore lav.gior."), HoursPerDayEdit);
    form->addRow(QStringLiteral("Data inizio lavori"), StartPicker);
    row->addLayout(form);

    auto* grouping = new QGroupBox(QStringLiteral(" Raggruppare le voci dell'elaborato per: "), this);
    auto* groupingLayout = new QVBoxLayout(grouping);
    auto* group = new QButtonGroup(grouping);
    // The order of the captions is the meaning of Grouping: 0 for Corpi d'opera, 1 for Categorie,
    // 2 for Sub-categorie. setRequest and request use the same positions, so a caption moved here
    // changes what is asked for.
    const char* const captions[] = {"Corpi d'opera", "Categorie", "Sub-categorie"};
    for (int i = 0; i < 3; ++i) {
        GroupingButtons[std::size_t(i)] = new QRadioButton(QString::fromUtf8(captions[i]), grouping);
        group->addButton(GroupingButtons[std::size_t(i)], i);
        groupingLayout->addWidget(GroupingButtons[std::size_t(i)]);
    }
    row->addWidget(grouping, 0, Qt::AlignTop);
    layout->addLayout(row);

    WorkingDaysBox = new QCheckBox(QStringLiteral("Calcola i giorni lavorativi"), this);
    ChainBox = new QCheckBox(QStringLiteral("Metti le fasi in successione"), this);
    SortBox = new QCheckBox(QStringLiteral("Ordina le fasi"), this);
    AddBox = new QCheckBox(QStringLiteral("Aggiungi ai dati del cronoprogramma attivo"), this);
    for (QCheckBox* box : {WorkingDaysBox, ChainBox, SortBox, AddBox}) layout->addWidget(box);
    auto* setup = new QHBoxLayout;
    SiteSetupBox = new QCheckBox(QStringLiteral("Inserisci Incantieramento di giorni"), this);
    SetupDaysEdit = NumberField(this, &kDayCode);
    SetupDaysEdit->setMaximumWidth(60);
    setup->addWidget(SiteSetupBox);
    setup->addWidget(SetupDaysEdit);
    setup->addStretch();
    layout->addLayout(setup);

    // Extra height goes below the fields, never into them.
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Annulla"), this);
    CancelButton->setAutoDefault(false);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);

    resize(sizeHint());
    connect(BrowseButton, &QPushButton::clicked, this, &TFormCronoPImporta::browse);
    // toggled is raised only when the state really changes, so this connection follows the user's
    // clicks but does not set the field's first state; setRequest does that.
    connect(SiteSetupBox, &QCheckBox::toggled, SetupDaysEdit, &QWidget::setEnabled);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormCronoPImporta::setRequest(const ScheduleImportRequest& r) {
    // The whole request is kept, not just what the fields show, because browse needs FromBill and
    // request hands back the parts that have no field. Call it before the window is shown.
    request_ = r;
    setWindowTitle(ScheduleImportCaption(r.FromBill));
    SourceBox->setTitle(ScheduleImportSourceCaption(r.FromBill));
    SourceEdit->setText(DisplayFileName(r.SourceName));
    HourlyCostEdit->setText(r.HourlyCost);
    WorkersEdit->setText(r.Workers);
    HoursPerDayEdit->setText(r.HoursPerDay);
    const QDate start = DateToDateTime(r.Start.day, r.Start.month, r.Start.year);
    StartPicker->setDate(start);
    // A grouping out of range goes to the nearest button: -1 selects the first, 7 the third.
    GroupingButtons[std::size_t(std::clamp(r.Grouping, 0, 2))]->setChecked(true);
    WorkingDaysBox->setChecked(r.ComputeWorkingDays);
    ChainBox->setChecked(r.Chain);
    SortBox->setChecked(r.Sort);
    AddBox->setChecked(r.AddToSchedule);
    SiteSetupBox->setChecked(r.SiteSetup);
    SetupDaysEdit->setText(r.SetupDays);
    // Needed besides the toggled connection: a box that is already unchecked raises no signal when
    // set to false, and the days would stay open to typing.
    SetupDaysEdit->setEnabled(r.SiteSetup);
}

ScheduleImportRequest TFormCronoPImporta::request() const {
    // Starts from the kept copy, so FromBill and the source name chosen in browse come along. The
    // number fields are handed over as text, just as they stand, without conversion.
    ScheduleImportRequest r = request_;
    r.HourlyCost = HourlyCostEdit->text();
    r.Workers = WorkersEdit->text();
    r.HoursPerDay = HoursPerDayEdit->text();
    const QDate d = StartPicker->date();
    r.Start = {d.day(), d.month(), d.year()};
    // With no button checked, the grouping of the kept request stays.
    for (int i = 0; i < 3; ++i)
        if (GroupingButtons[std::size_t(i)]->isChecked()) r.Grouping = i;
    r.ComputeWorkingDays = WorkingDaysBox->isChecked();
    r.Chain = ChainBox->isChecked();
    r.Sort = SortBox->isChecked();
    r.AddToSchedule = AddBox->isChecked();
    r.SiteSetup = SiteSetupBox->isChecked();
    r.SetupDays = SetupDaysEdit->text();
    return r;
}

void TFormCronoPImporta::browse() {
    const QString chosen = ChooseImportSource(request_.FromBill);
    // An empty name means that nothing was chosen, and the former source stays.
    if (chosen.isEmpty()) return;
    // The name is kept as chosen; the field shows only its display form, so request must not read
    // the source back from SourceEdit.
    request_.SourceName = chosen;
    SourceEdit->setText(DisplayFileName(chosen));
}

void InstallScheduleImportWindow(QWidget* parent) {
    // The parent pointer is copied into the function, so the parent must still exist whenever an
    // import is asked for. exec waits until the window closes; on false the caller's request is
    // untouched.
    SetScheduleImportAsker([parent](ScheduleImportRequest& request) {
        TFormCronoPImporta window(parent);
        window.setRequest(request);
        if (window.exec() != QDialog::Accepted) return false;
        request = window.request();
        return true;
    });
}

}  // namespace quib
