/*
 * Opens a modal chooser of estimate documents and hands the checked item, with a mode, to
 * DispatchEstimatePrint. The constructor lays out the radio buttons and the command row; the three
 * print commands all go through dispatch and differ only in the mode they pass.
 * InstallEstimateChooserWindow registers the function that opens the window, so it has to run
 * before the chooser is asked for.
 */
#include "printing/ui/estimate_print_chooser.h"

#include "printing/print_chooser.h"
#include "printing/print_settings.h"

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

    RadioGroup1 = new QGroupBox(QStringLiteral(" Stampare ... "), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* grid = new QGridLayout(RadioGroup1);
    Items = new QButtonGroup(RadioGroup1);
    const QStringList items = EstimatePrintItems();
    for (int i = 0; i < items.size(); ++i) {
        auto* r = new QRadioButton(items[i], RadioGroup1);
        Items->addButton(r, i);
        if (!EstimatePrintItemBuilt(i)) {
            r->setEnabled(false);
            r->setToolTip(QStringLiteral("Non ancora disponibile"));
        }
        grid->addWidget(r, i % 6, i / 6);  // two columns
    }
    // The remembered item may be one that is disabled here; item 0 then takes its place. A button
    // is thus checked from the start, and the exclusive group keeps one checked, so dispatch gets
    // a real id and not -1.
    const int remembered = EstimatePrintItemBuilt(LastEstimatePrintItem) ? LastEstimatePrintItem : 0;
    Items->button(remembered)->setChecked(true);
    resize(520, 300);
    top->addWidget(RadioGroup1);

    auto* row = new QHBoxLayout;
    const auto button = [this, row](const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        if (!hint.isEmpty()) b->setToolTip(hint);
        row->addWidget(b);
        return b;
    };
    SettingsButton = button(QStringLiteral("&Dati di St."), QStringLiteral("Per modificare i dati di stampa"));
    PreviewButton = button(QStringLiteral("&Anteprima"), QStringLiteral("Visualizza l'anteprima di stampa"));
    PrintButton = button(QStringLiteral("&Stampa"), QStringLiteral("Stampa direttamente l'elaborato"));
    HelpButton = button(QStringLiteral("&Help"), QString());
    CloseButton = button(QStringLiteral("Chiudi"), QString());
    top->addLayout(row);

    // None of these three closes the chooser: the user can go on to another item until Chiudi ends
    // the dialog.
    connect(SettingsButton, &QPushButton::clicked, this, [this] { dispatch(PrintSettingsEdit); });
    connect(PreviewButton, &QPushButton::clicked, this, [this] { dispatch(PrintSettingsPreview); });
    connect(PrintButton, &QPushButton::clicked, this, [this] { dispatch(PrintSettingsPrint); });
    connect(HelpButton, &QPushButton::clicked, this, &QuibDialog::showHelp);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TForm17::dispatch(int mode) { DispatchEstimatePrint(Items->checkedId(), mode); }

void InstallEstimateChooserWindow(QWidget* parent) {
    // The lambda keeps the bare parent pointer, so parent must live as long as the registered
    // function can be called. Each call builds a new chooser on the stack, and exec blocks until
    // it is closed.
    SetEstimateChooserWindow([parent] {
        TForm17 chooser(parent);
        chooser.exec();
    });
}

}  // namespace quib
