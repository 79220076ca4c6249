/*
 * Copies chosen articles from one price list file to another, using slot 1 as the working slot for
 * both. The source must be in the slot while articles are picked and copied, and the destination
 * while its next free code is worked out, so the choosers reload the slot when it holds the other
 * file. That gives the order source, destination, articles. ShowCopyPriceList runs the three
 * choosers before showing the window, and puts the slot's earlier list back at the end.
 */
#include "pricelists/ui/copy_price_list_window.h"

#include "core/dialogs.h"
#include "core/documents.h"
#include "core/paths.h"
#include "pricelists/article_selection.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_choice.h"
#include "pricelists/price_list_copy.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace quib {

// Both files start as the list in slot 1, and any selection left on its articles is cleared, so
// the window begins with nothing to copy.
TForm37::TForm37(QWidget* parent) : QuibDialog(QStringLiteral("Form37"), parent) {
    // A tool window of a few controls: it opens at its own size, with no stored placement.
    setPlacement(Placement::None);
    SetCaption(this, QStringLiteral("Copia Elenco Prezzi"));
    setHelpPage(QStringLiteral("elencoP/copia_ep.html"));
    auto* top = new QVBoxLayout(this);

    auto* sourceGroup = new QGroupBox(QStringLiteral(" Origine "), this);
    auto* sourceRow = new QHBoxLayout(sourceGroup);
    SourceLabel = new QLabel(sourceGroup);
    SourceButton = new QPushButton(QStringLiteral("Sfoglia"), sourceGroup);
    sourceRow->addWidget(SourceLabel, 1);
    sourceRow->addWidget(SourceButton);
    top->addWidget(sourceGroup);

    auto* destinationGroup = new QGroupBox(QStringLiteral(" Destinazione "), this);
    auto* destinationRow = new QHBoxLayout(destinationGroup);
    DestinationLabel = new QLabel(destinationGroup);
    DestinationButton = new QPushButton(QStringLiteral("Sfoglia"), destinationGroup);
    destinationRow->addWidget(DestinationLabel, 1);
    destinationRow->addWidget(DestinationButton);
    top->addWidget(destinationGroup);

    auto* articlesGroup = new QGroupBox(QStringLiteral(" Articoli da copiare "), this);
    auto* articles = new QVBoxLayout(articlesGroup);
    auto* selectRow = new QHBoxLayout;
    SelectButton = new QPushButton(QStringLiteral("Seleziona"), articlesGroup);
    CodesLabel = new QLabel(articlesGroup);
    selectRow->addWidget(SelectButton);
    selectRow->addWidget(CodesLabel, 1);
    articles->addLayout(selectRow);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(new QLabel(QStringLiteral("Crea in modo automatico il codice:"), articlesGroup));
    NumericBox = new QCheckBox(QStringLiteral("numerico "), articlesGroup);
    AlphaBox = new QCheckBox(QStringLiteral("alfanumerico "), articlesGroup);
    codeRow->addWidget(NumericBox);
    codeRow->addWidget(AlphaBox);
    codeRow->addStretch(1);
    articles->addLayout(codeRow);
    ShortDescriptionBox = new QCheckBox(QStringLiteral("descrizione ridotta"), articlesGroup);
    articles->addWidget(ShortDescriptionBox);
    top->addWidget(articlesGroup);

    Progress = new QProgressBar(this);
    Progress->setRange(0, 100);
    Progress->setValue(0);
    Progress->hide();
    top->addWidget(Progress);

    auto* buttons = new QHBoxLayout;
    CopyButton = new QPushButton(QStringLiteral("&Copia"), this);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    CancelButton = new QPushButton(QStringLiteral("&Annulla"), this);
    buttons->addStretch(1);
    buttons->addWidget(CopyButton);
    buttons->addWidget(help);
    buttons->addWidget(CancelButton);
    top->addLayout(buttons);

    connect(SourceButton, &QPushButton::clicked, this, [this] { chooseSource(); });
    connect(DestinationButton, &QPushButton::clicked, this, [this] { chooseDestination(); });
    connect(SelectButton, &QPushButton::clicked, this, [this] { chooseArticles(); });
    connect(CopyButton, &QPushButton::clicked, this, [this] { runCopy(); });
    connect(help, &QPushButton::clicked, this, [this] { showHelp(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    source = destination = PriceListFile[1];
    SourceLabel->setText(source);
    DestinationLabel->setText(destination);
    clearSelection();
}

// The selection is kept on the articles of slot 1, while the label and hasSelection only mirror it
// here. The three are reset together so that the window never shows codes that are no longer
// selected.
void TForm37::clearSelection() {
    SetAllSelected(false, 1);
    CodesLabel->clear();
    hasSelection = false;
}

// Only the path changes here; the list is loaded later, by chooseArticles. The earlier selection
// is dropped because it was made for the previous source. If the chooser is cancelled, everything
// stays as it was.
bool TForm37::chooseSource() {
    if (!ChoosePriceListFile(QStringLiteral("Elenco prezzi Origine"), source)) return false;
    SourceLabel->setText(source);
    clearSelection();
    return true;
}

bool TForm37::chooseDestination() {
    if (!ChoosePriceListFile(QStringLiteral("Elenco prezzi Destinazione"), destination)) return false;
    DestinationLabel->setText(destination);
    // NextArticleCode reads slot 1, so the destination has to be loaded there first. When it is
    // already in the slot, the reload is skipped and a selection made on it survives.
    if (DifferentFile(destination, PriceListFile[1])) {
        LoadPriceList(destination, 1);
        // The articles chosen earlier belonged to the list that was just replaced.
        CodesLabel->clear();
        hasSelection = false;
    }
    nextCode = NextArticleCode(1);
    return true;
}

bool TForm37::chooseArticles() {
    // chooseDestination may have left the destination in slot 1, so the source is brought back
    // before its articles are offered.
    if (DifferentFile(source, PriceListFile[1])) LoadPriceList(source, 1);
    if (!PickArticles(false, 1)) return false;
    int count = 0;
    // The label call also gives the number of selected articles through count. Confirming with
    // none selected still returns true, but hasSelection stays false and runCopy will refuse to
    // copy.
    CodesLabel->setText(SelectedCodesLabel(count));
    hasSelection = count > 0;
    return true;
}

void TForm37::runCopy() {
    Progress->show();
    // A selection counts only while the source is in slot 1. If the user picks articles of A and
    // then changes the destination to B, the slot holds B, and the articles must be chosen again
    // before copying.
    if (!hasSelection || DifferentFile(source, PriceListFile[1])) {
        ErrorBox(QStringLiteral("Nessun articolo selezionato"));
    } else {
        CopyArticleOptions options;
        options.numericCode = NumericBox->isChecked();
        options.alphaCode = AlphaBox->isChecked();
        options.shortDescription = ShortDescriptionBox->isChecked();
        CopySelectedArticles(source, destination, nextCode, options, [this](int percent) {
            Progress->setValue(percent);
            // The copy runs inside this click handler, so the event loop is not free to paint.
            // repaint() draws the bar at once.
            Progress->repaint();
        });
    }
    accept();
}

void ShowCopyPriceList(QWidget* parent) {
    // Taken as a copy before the choosers run, because they can load other files into slot 1.
    const QString kept = PriceListFile[1];
    {
        TForm37 window(parent);
        // The choosers run in this order and the first one cancelled skips the rest and the window
        // itself.
        if (window.chooseSource() && window.chooseDestination() && window.chooseArticles()) window.exec();
    }
    // Runs after a cancelled choice as well as after a copy, and only once the window has been
    // destroyed, so slot 1 ends up with the list it had at the start.
    LoadPriceList(kept, 1);
}

}  // namespace quib
