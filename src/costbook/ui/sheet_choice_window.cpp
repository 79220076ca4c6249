/*
 * Runs the modal choice of month, year and site for a cost sheet. ChooseCostSheet fetches the one
 * shared window, fills it from the cost globals with preset, runs it, and writes the controls back
 * to those globals only when it was accepted. Because the window is reused, preset has to come
 * before each exec, or the controls would still show what the last use left in them. Inside the
 * window a month is a button id from 0 to 11; outside it is 1 to 12.
 */
#include "costbook/ui/sheet_choice_window.h"

#include "core/dates.h"
#include "core/documents.h"
#include "core/text.h"
#include "core/ui/gradient_bar.h"
#include "costbook/cost_files.h"
#include "costbook/cost_state.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

namespace quib {

TFormpScSche::TFormpScSche(QWidget* parent) : QuibDialog(QStringLiteral("FormpScSche"), parent) {
    setWindowTitle(QStringLiteral("Visualizza scheda del"));
    setPlacement(Placement::None);
    setHelpPage(QStringLiteral("costi/apri_cantiere.html"));
    auto* top = new QVBoxLayout(this);

    auto* months = new QGroupBox(QStringLiteral(" Mese ... "), this);
    auto* monthGrid = new QGridLayout(months);
    MonthGroup = new QButtonGroup(this);
    for (int m = 0; m < 12; ++m) {
        auto* b = new QRadioButton(MonthName(m + 1), months);
        // The id is the month less one: chosenMonth adds 1 to it, while preset and stepMonth
        // subtract 1 before they look up a button.
        MonthGroup->addButton(b, m);
        monthGrid->addWidget(b, m % 6, m / 6);  // two columns
    }
    top->addWidget(months);

    auto* steps = new QHBoxLayout;
    PreviousButton = new QPushButton(QStringLiteral("Mese Precedente"), this);
    PreviousButton->setToolTip(QStringLiteral("Seleziona il mese precedente a quello attivo"));
    NextButton = new QPushButton(QStringLiteral("Mese Successivo"), this);
    NextButton->setToolTip(QStringLiteral("Seleziona il mese successivo a quello attivo"));
    for (QPushButton* b : {PreviousButton, NextButton}) {
        // An auto-default button takes the Enter key while it has the focus; switching that off
        // leaves Enter to OK.
        b->setAutoDefault(false);
        steps->addWidget(b);
    }
    top->addLayout(steps);

    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(new QLabel(QStringLiteral("Anno"), this));
    YearBox = new QSpinBox(this);
    // Half of the int range leaves room for stepMonth to add or take a year without overflow.
    YearBox->setRange(INT_MIN / 2, INT_MAX / 2);  // no bounds of its own
    yearRow->addWidget(YearBox);
    yearRow->addStretch(1);
    top->addLayout(yearRow);

    top->addWidget(new QLabel(QStringLiteral("Cantiere:"), this));
    auto* siteRow = new QHBoxLayout;
    SiteBox = new QLineEdit(this);
    BrowseButton = new QPushButton(QStringLiteral("Sfoglia..."), this);
    BrowseButton->setAutoDefault(false);
    siteRow->addWidget(SiteBox, 1);
    siteRow->addWidget(BrowseButton);
    top->addLayout(siteRow);

    QWidget* panel = nullptr;
    QHBoxLayout* buttons = NewButtonBar(this, panel);
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Annulla"), this);
    OkButton->setDefault(true);
    CancelButton->setAutoDefault(false);
    buttons->addWidget(helpButton());
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    top->addWidget(panel);

    connect(PreviousButton, &QPushButton::clicked, this, [this] { stepMonth(-1); });
    connect(NextButton, &QPushButton::clicked, this, [this] { stepMonth(1); });
    connect(BrowseButton, &QPushButton::clicked, this, [this] {
        // The chooser works on a local text, so the box changes only when it returns true.
        QString site = SiteBox->text();
        if (ChooseCostSite(site)) SiteBox->setText(site);
        updateOk();
    });
    // OK follows the box as it is typed: a blank site can never be confirmed.
    connect(SiteBox, &QLineEdit::textChanged, this, [this] { updateOk(); });
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormpScSche::preset() {
    const int month = CostMonth > 0 ? CostMonth : TodayMonth;
    // A CostMonth of 0 or less falls back to today's month. The remainder keeps larger numbers on
    // a button: 13 gives id 0, January.
    if (QAbstractButton* b = MonthGroup->button((month - 1) % 12)) b->setChecked(true);
    YearBox->setValue(CostYear > 0 ? CostYear : TodayYear);
    SiteBox->setText(CostSiteFile);
    // setText signals only when the text really changes, so OK is set here as well for a box that
    // already held this site.
    updateOk();
}

void TFormpScSche::updateOk() { OkButton->setEnabled(NotBlank(SiteBox->text())); }

int TFormpScSche::chosenMonth() const {
    const int id = MonthGroup->checkedId();
    // checkedId is -1 while no month is checked, and that counts as January.
    return id < 0 ? 1 : id + 1;
}

void TFormpScSche::stepMonth(int delta) {
    int month = chosenMonth() + delta;
    int year = YearBox->value();
    // Carries one step over the year's end: December 2023 plus 1 gives month 13, which becomes
    // January 2024. Only a single wrap is made, so delta must stay within a year.
    if (month < 1) {
        month = 12;
        --year;
    } else if (month > 12) {
        month = 1;
        ++year;
    }
    MonthGroup->button(month - 1)->setChecked(true);
    YearBox->setValue(year);
}

namespace {

// The guarded pointer turns null when the window is destroyed, for instance along with its parent,
// and FormpScSche then builds a new one.
QPointer<TFormpScSche>& Instance() {
    static QPointer<TFormpScSche> instance;
    return instance;
}

void DeleteInstance() { delete Instance().data(); }

}  // namespace

TFormpScSche* FormpScSche(QWidget* parent) {
    if (!Instance()) {
        Instance() = new TFormpScSche(parent);
        // Made once and reused; gone with the application.
        if (!parent) qAddPostRoutine(DeleteInstance);
    }
    return Instance();
}

bool ChooseCostSheet(QWidget* parent) {
    TFormpScSche* form = FormpScSche(parent);
    form->preset();
    if (form->exec() != QDialog::Accepted) return false;
    CostMonth = form->chosenMonth();
    CostYear = form->YearBox->value();
    SetCostSite(form->SiteBox->text(), false);
    return true;
}

}  // namespace quib
