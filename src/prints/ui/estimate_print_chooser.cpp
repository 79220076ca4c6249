/*
 * Offers the bill's printable documents as a radio list and hands the selected one to
 * DispatchEstimatePrint() for editing, preview or printing. The button ids of Items are the
 * indices of EstimatePrintItems(), so the same number serves to build the list, to restore the
 * last choice and to dispatch. The dispatching buttons do not close the window, which lets one run
 * of it serve several documents.
 */
#include "prints/ui/estimate_print_chooser.h"

#include "printing/ui/chooser_widgets.h"
#include "prints/print_chooser.h"
#include "prints/print_settings.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quib {

TForm17::TForm17(QWidget* parent) : QuibDialog(QStringLiteral("Form17"), parent) {
    SetCaption(this, EstimateChooserCaption());
    setHelpPage(QString::fromLatin1(EstimateChooserHelpPage));
    // A small chooser: its own size until the user has sized it.
    setPlacement(Placement::StoredOnly);
    auto* top = new QVBoxLayout(this);

    const QStringList items = EstimatePrintItems();
    RadioGroup1 = PrintItemsGroup(this, items, 6, Items);
    // Items that are not built stay in the list, greyed out with a tooltip, because removing them
    // would shift the ids of those after them.
    for (int i = 0; i < items.size(); ++i) {
        if (EstimatePrintItemBuilt(i)) continue;
        Items->button(i)->setEnabled(false);
        Items->button(i)->setToolTip(QStringLiteral("Non ancora disponibile"));
    }
    // A remembered item that is not built falls back to the first entry, so a disabled button is
    // not preselected from memory.
    const int remembered = EstimatePrintItemBuilt(LastEstimatePrintItem) ? LastEstimatePrintItem : 0;
    Items->button(remembered)->setChecked(true);
    resize(520, 300);
    top->addWidget(RadioGroup1);

    auto* row = new QHBoxLayout;
    SettingsButton = ChooserButton(this, row, QStringLiteral("&Dati di St."), QStringLiteral("Per modificare i dati di stampa"));
    PreviewButton = ChooserButton(this, row, QStringLiteral("&Anteprima"), QStringLiteral("Visualizza l'anteprima di stampa"));
    PrintButton = ChooserButton(this, row, QStringLiteral("&Stampa"), QStringLiteral("Stampa direttamente l'elaborato"));
    HelpButton = ChooserButton(this, row, QStringLiteral("&Help"));
    CloseButton = ChooserButton(this, row, QStringLiteral("Chiudi"));
    top->addLayout(row);

    connect(SettingsButton, &QPushButton::clicked, this, [this] { dispatch(PrintSettingsEdit); });
    connect(PreviewButton, &QPushButton::clicked, this, [this] { dispatch(PrintSettingsPreview); });
    connect(PrintButton, &QPushButton::clicked, this, [this] { dispatch(PrintSettingsPrint); });
    connect(HelpButton, &QPushButton::clicked, this, &QuibDialog::showHelp);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TForm17::dispatch(int mode) { DispatchEstimatePrint(Items->checkedId(), mode); }

void InstallEstimateChooserWindow(QWidget* parent) {
    // The lambda keeps the parent pointer, so the parent must live as long as the chooser can be
    // opened.
    SetEstimateChooserWindow([parent] {
        TForm17 chooser(parent);
        chooser.exec();
    });
}

}  // namespace quib
