/*
 * Changes the movement code of a site's registrations in a date range, or deletes those
 * registrations, in one go. The dialog only gathers a CostBulkRequest; RunCostBulkChange does the
 * work and returns the codes and the result line, which runAction puts back on the controls. It
 * has two modes, fixed at construction: a site the user can pick, which becomes the current site,
 * or a site given by the caller. resultCode follows the caller's code through successive changes,
 * and ShowCostBulkChange hands it back, remembers the dates and restores the current site.
 */
#include "costbook/ui/cost_bulk_change_window.h"

#include "core/dates.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/text.h"
#include "core/ui/gradient_bar.h"
#include "costbook/cost_bulk_change.h"
#include "costbook/cost_files.h"
#include "costbook/cost_state.h"

#include <QButtonGroup>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quib {

namespace {

// The range of the last use in this run; empty until the first one.
QDate LastFrom, LastTo;


// Typed in upper case: each edit turns the box's text upper, keeping the cursor.
void UpperCaseBox(QLineEdit* box) {
    // setText moves the cursor to the end, so its place is saved first. It does not emit
    // textEdited, so the handler does not call itself.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        const int at = box->cursorPosition();
        box->setText(text.toUpper());
        box->setCursorPosition(at);
    });
    QObject::connect(box, &QLineEdit::editingFinished, box,
                     [box] { box->setText(NormaliseCostCode(box->text(), true)); });
}

}  // namespace

// With siteEditable the site box and its button are shown and the old code starts empty. Otherwise
// the site appears only in the label and the old code starts as the caller's. resultCode holds the
// caller's code in both modes.
TFormpModDaa::TFormpModDaa(const QString& site, const QString& code, bool siteEditable, QWidget* parent)
    : QuibDialog(QStringLiteral("FormpModDaa"), parent), resultCode(code), fixedSite_(site),
      siteEditable_(siteEditable) {
    setWindowTitle(QStringLiteral("Modifica / Cancel. rapida delle registrazioni"));
    setHelpPage(QStringLiteral("costi/modifica_cancella.html"));
    resize(640, 240);
    auto* top = new QVBoxLayout(this);

    auto* siteRow = new QHBoxLayout;
    SiteLabel = new QLabel(siteEditable ? QStringLiteral("Sul Cantiere") : QStringLiteral("Sul Cantiere ") + site, this);
    SiteBox = new QLineEdit(site, this);
    BrowseButton = new QPushButton(QStringLiteral("Sfoglia..."), this);
    BrowseButton->setAutoDefault(false);
    siteRow->addWidget(SiteLabel);
    siteRow->addWidget(SiteBox, 1);
    siteRow->addWidget(BrowseButton);
    SiteBox->setVisible(siteEditable);
    BrowseButton->setVisible(siteEditable);
    top->addLayout(siteRow);

    auto* dates = new QHBoxLayout;
    FromDate = new CostDateBox(this);
    ToDate = new CostDateBox(this);
    dates->addWidget(new QLabel(QStringLiteral("dal"), this));
    dates->addWidget(FromDate);
    dates->addWidget(new QLabel(QStringLiteral("al"), this));
    dates->addWidget(ToDate);
    dates->addStretch(1);
    top->addLayout(dates);
    // Both dates are saved together when the window closes, so testing one is enough.
    if (LastFrom.isValid()) {
        FromDate->setDate(LastFrom);
        ToDate->setDate(LastTo);
    } else {
        // With CostYear 2021 the range starts on 1 January 2021 and ends today; with CostYear 0 it
        // starts on 1 January of today's year.
        FromDate->setDate(QDate(CostYear > 0 ? CostYear : TodayYear, 1, 1));
        ToDate->setDate(QDate(TodayYear, TodayMonth, TodayDay));
    }

    auto* choices = new QGridLayout;
    ChangeChoice = new QRadioButton(QStringLiteral("modifica le registrazioni dal codice"), this);
    DeleteChoice = new QRadioButton(QStringLiteral("Cancella le registrazioni"), this);
    auto* group = new QButtonGroup(this);
    group->addButton(ChangeChoice);
    group->addButton(DeleteChoice);
    OldCodeBox = new QLineEdit(siteEditable ? QString() : code, this);
    NewCodeBox = new QLineEdit(this);
    ToCodeLabel = new QLabel(QStringLiteral("al codice"), this);
    for (QLineEdit* box : {OldCodeBox, NewCodeBox}) {
        box->setMaxLength(5);
        box->setMaximumWidth(90);
        UpperCaseBox(box);
    }
    choices->addWidget(ChangeChoice, 0, 0);
    choices->addWidget(OldCodeBox, 0, 1);
    choices->addWidget(ToCodeLabel, 0, 2);
    choices->addWidget(NewCodeBox, 0, 3);
    choices->addWidget(DeleteChoice, 1, 0);
    choices->setColumnStretch(4, 1);
    top->addLayout(choices);
    ChangeChoice->setChecked(true);

    ResultLabel = new QLabel(this);
    top->addWidget(ResultLabel);
    top->addStretch(1);

    QWidget* panel = nullptr;
    // NewButtonBar hands back the layout to fill and sets panel to the widget that carries it; the
    // panel is what goes into the window.
    QHBoxLayout* buttons = NewButtonBar(this, panel);
    ActionButton = new QPushButton(QStringLiteral("Modifica"), this);
    CloseButton = new QPushButton(QStringLiteral("Chiudi"), this);
    ActionButton->setAutoDefault(false);
    CloseButton->setAutoDefault(false);
    buttons->addWidget(helpButton());
    buttons->addStretch(1);
    buttons->addWidget(ActionButton);
    buttons->addWidget(CloseButton);
    top->addWidget(panel);

    // The two choices exclude each other, so any switch toggles ChangeChoice and one connection
    // covers both. It was ticked before this connection, hence the call to updateChoice at the
    // end.
    connect(ChangeChoice, &QRadioButton::toggled, this, [this] { updateChoice(); });
    connect(ActionButton, &QPushButton::clicked, this, &TFormpModDaa::runAction);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(SiteBox, &QLineEdit::editingFinished, this, [this] { SetCostSite(SiteBox->text(), true); });
    connect(BrowseButton, &QPushButton::clicked, this, [this] {
        QString site = SiteBox->text();
        if (!ChooseCostSite(site)) return;
        SiteBox->setText(site);
        SetCostSite(site, true);
    });
    updateChoice();
}

// Hiding the code boxes does not empty them: switching back shows the same codes, and a deletion
// request still carries their texts along with its deletion flag.
void TFormpModDaa::updateChoice() {
    const bool change = ChangeChoice->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{OldCodeBox, ToCodeLabel, NewCodeBox}) w->setVisible(change);
    ActionButton->setText(change ? QStringLiteral("Modifica") : QStringLiteral("Cancella"));
}

// The old result is cleared first, so a run that is refused or does not take place leaves no
// earlier outcome on show.
void TFormpModDaa::runAction() {
    ResultLabel->clear();
    CostBulkRequest request;
    if (siteEditable_) {
        if (IsBlank(SiteBox->text())) {
            ErrorBox(QStringLiteral("Indicare il cantiere"));
            return;
        }
        SetCostSite(SiteBox->text(), false);
        // The site is read back from CostSiteFile after SetCostSite, so the request names the
        // current site and not the raw text of the box.
        request.site = CostSiteFile;
    } else {
        request.site = SiteOfPath(fixedSite_);
    }
    request.from = FromDate->parts();
    request.to = ToDate->parts();
    request.deletion = DeleteChoice->isChecked();
    request.oldCode = OldCodeBox->text();
    request.newCode = NewCodeBox->text();
    const CostBulkRun run = RunCostBulkChange(request);
    // When nothing ran, the boxes and resultCode stay as they are.
    if (!run.ran) return;
    // The boxes take the codes as the run returned them, and the test below compares with that old
    // code. If the caller passed AB, changing AB to CD and then CD to EF hands back EF, while
    // changing XX to YY leaves AB.
    OldCodeBox->setText(run.oldCode);
    NewCodeBox->setText(run.newCode);
    // Only a change hands back another code: a deletion leaves the caller's code as it was.
    if (!request.deletion && resultCode == run.oldCode) resultCode = run.newCode;
    ResultLabel->setText(run.resultLine);
}

// The code and the dates are taken over however the window is closed, even if no change was run;
// codeOut is then simply the code passed in.
void ShowCostBulkChange(const QString& site, const QString& code, bool siteEditable, QString& codeOut,
                        QWidget* parent) {
    const QString before = CostSiteFile;
    TFormpModDaa window(site, code, siteEditable, parent);
    window.exec();
    codeOut = window.resultCode;
    LastFrom = window.FromDate->date();
    LastTo = window.ToDate->date();
    if (CostSiteFile != before) SetCostSite(before, true);
}

}  // namespace quib
