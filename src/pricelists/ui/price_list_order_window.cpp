/*
 * Runs a modal window that either sorts the articles of one price-list slot by a chosen key or
 * gives them new codes. The "altro ..." choice stands for renumbering, so the radio buttons decide
 * which controls are visible, how the main button is captioned and which path its click takes.
 * ArrangeControls keeps the view in step with them, and Run hands the chosen values to the
 * ordering functions, which report back through showProgress. A sort needs a separate store of the
 * new order afterwards; a renumbering does not.
 */
#include "pricelists/ui/price_list_order_window.h"

#include "core/dialogs.h"
#include "pricelists/price_list.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace quib {

// The renumber flag sets only the starting state and is not kept: Run later tells the two uses
// apart by ByOther alone.
TForm4::TForm4(PriceListSlot slot, bool renumber, QWidget* parent)
    : QuibDialog(QStringLiteral("Form4"), parent), slot_(slot) {
    // A tool window of a few controls: it opens at its own size, with no stored placement.
    setPlacement(Placement::None);
    setWindowTitle(renumber ? QStringLiteral("Nuova Numerazione Codice") : QStringLiteral("Ordina Prezzario"));
    setHelpPage(QStringLiteral("elencoP\\ordina_ep.html"));
    auto* layout = new QVBoxLayout(this);

    auto* choices = new QHBoxLayout;
    OrderGroup = new QGroupBox(QStringLiteral("Ordinare per ..."), this);
    auto* order = new QVBoxLayout(OrderGroup);
    ByNumericCode = new QRadioButton(QStringLiteral("codice numerico"), OrderGroup);
    ByAlphaCode = new QRadioButton(QStringLiteral("codice alfanumerico"), OrderGroup);
    ByDescription = new QRadioButton(QStringLiteral("descrizione"), OrderGroup);
    ByOther = new QRadioButton(QStringLiteral("altro ..."), OrderGroup);
    for (QRadioButton* b : {ByNumericCode, ByAlphaCode, ByDescription, ByOther}) order->addWidget(b);
    ByNumericCode->setChecked(true);
    choices->addWidget(OrderGroup);

    RenumberGroup = new QGroupBox(QStringLiteral(" Nuova numerazione del codice articolo ..."), this);
    auto* numbering = new QFormLayout(RenumberGroup);
    NumericBox = new QCheckBox(QStringLiteral("numerico"), RenumberGroup);
    NumericBox->setChecked(true);
    AlphaBox = new QCheckBox(QStringLiteral("alfanumerico"), RenumberGroup);
    StartSpin = new QSpinBox(RenumberGroup);
    IncrementSpin = new QSpinBox(RenumberGroup);
    for (QSpinBox* s : {StartSpin, IncrementSpin}) {
        // Any whole number may be typed: the run says which ones it refuses.
        s->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        s->setValue(1);
    }
    numbering->addRow(NumericBox);
    numbering->addRow(AlphaBox);
    numbering->addRow(QStringLiteral("valore iniziale"), StartSpin);
    numbering->addRow(QStringLiteral("incremento"), IncrementSpin);
    choices->addWidget(RenumberGroup);
    layout->addLayout(choices);

    AlignRightBox = new QCheckBox(QStringLiteral("Allinea codice alfanumerico a destra"), this);
    layout->addWidget(AlignRightBox);

    ProgressPanel = new QWidget(this);
    auto* progress = new QVBoxLayout(ProgressPanel);
    ProgressBar = new QProgressBar(ProgressPanel);
    ProgressLabel = new QLabel(ProgressPanel);
    progress->addWidget(ProgressBar);
    progress->addWidget(ProgressLabel);
    layout->addWidget(ProgressPanel);
    ProgressPanel->hide();

    auto* buttons = new QHBoxLayout;
    RunButton = new QPushButton(QStringLiteral("Ordina"), this);
    CancelButton = new QPushButton(QStringLiteral("&Annulla"), this);
    HelpButton = helpButton();
    HelpButton->setText(QStringLiteral("&Help"));
    HelpButton->setMinimumWidth(0);
    HelpButton->setMaximumWidth(QWIDGETSIZE_MAX);
    buttons->addWidget(RunButton);
    buttons->addWidget(CancelButton);
    buttons->addWidget(HelpButton);
    layout->addLayout(buttons);
    connect(RunButton, &QPushButton::clicked, this, [this] { Run(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // Connected once all the controls exist, because ArrangeControls touches RenumberGroup,
    // AlignRightBox and RunButton. The earlier setChecked on ByNumericCode therefore calls
    // nothing.
    for (QRadioButton* b : {ByNumericCode, ByAlphaCode, ByDescription, ByOther})
        connect(b, &QRadioButton::toggled, this, [this] { ArrangeControls(); });
    if (renumber) {
        // Renumbering alone: the group stands at the left edge, where the choice stood.
        ByOther->setChecked(true);
        OrderGroup->hide();
        // removeWidget takes the group out of the layout only; it stays a child of the window and
        // can be put back at index 0.
        choices->removeWidget(RenumberGroup);
        choices->insertWidget(0, RenumberGroup);
    }
    // Needed for the sorting case, where no button has been toggled since the connections were
    // made: without it the numbering group and the alignment box would both show at the start.
    ArrangeControls();
}

// Hiding a control does not reset it, so ticks and numbers survive a change of choice.
void TForm4::ArrangeControls() {
    const bool renumbering = ByOther->isChecked();
    RenumberGroup->setVisible(renumbering);
    AlignRightBox->setVisible(ByAlphaCode->isChecked());
    RunButton->setText(renumbering ? QStringLiteral("Nuova numerazione") : QStringLiteral("Ordina"));
}

void TForm4::showProgress(int done, int total) {
    // The upper limit is at least 1, because QProgressBar shows a range of 0 to 0 as a busy
    // indicator. With done 3 and total 0 the bar stands at 1 of 1 while the label reads "3 / 0".
    ProgressBar->setRange(0, std::max(total, 1));
    ProgressBar->setValue(std::min(done, std::max(total, 1)));
    ProgressLabel->setText(QString::number(done) + QStringLiteral(" / ") + QString::number(total));
    // repaint() draws at once, while update() would only queue the painting for the event loop,
    // possibly until the run is over.
    ProgressPanel->repaint();
}

void TForm4::Run() {
    ProgressPanel->show();
    const OrderProgress progress = [this](int done, int total) { showProgress(done, total); };
    if (ByOther->isChecked()) {
        RenumberOptions options;
        options.numeric = NumericBox->isChecked();
        options.alpha = AlphaBox->isChecked();
        options.start = StartSpin->value();
        options.increment = IncrementSpin->value();
        // The run writes the index itself; a run refused or stopped leaves the window open.
        if (RenumberArticles(slot_, options, progress))
            accept();
        else
            ProgressPanel->hide();
        return;
    } else {
        ArticleSortKey key = ArticleSortKey::NumericCode;
        // The alignment tick counts only together with the alphanumeric choice. Ticked and then
        // left for "descrizione", it is hidden and the key is plain Description.
        if (ByAlphaCode->isChecked())
            key = AlignRightBox->isChecked() ? ArticleSortKey::AlphaCodeRightAligned : ArticleSortKey::AlphaCode;
        else if (ByDescription->isChecked())
            key = ArticleSortKey::Description;
        SortArticles(slot_, key, progress);
    }
    StoreArticleOrder(slot_);
    accept();
}

void SortPriceList(PriceListSlot slot, bool renumber, QWidget* parent) {
    // The range tests come first, so ArticleList is not indexed with a slot outside 0 to
    // PriceListSlotCount - 1.
    if (slot < 0 || slot >= PriceListSlotCount || ArticleList[slot].empty()) {
        ErrorBox(QStringLiteral("Elenco Prezzi senza articoli"));
        return;
    }
    TForm4 form(slot, renumber, parent);
    // The result of exec() is dropped: the caller cannot tell a finished run from a cancelled one.
    form.exec();
}

}  // namespace quib
