/*
 * Runs the window that picks a configuration to load or names one to save, with request_.save
 * deciding which. fillList() builds the list from ListConfigurationFiles(), and a selection copies
 * its name into NameEdit, from which mainClicked() derives the file in both modes. updateButtons()
 * recomputes which buttons show after a change of name, list or selection. The choice ends up in
 * result_ and ChosenFileName, and an empty one closes the window as rejected.
 */
#include "core/ui/config_window.h"

#include "core/last_session.h"
#include "core/paths.h"
#include "core/text.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace quib {

TFormScNfil::TFormScNfil(const ConfigDialogRequest& request, QWidget* parent)
    : QuibDialog(QStringLiteral("FormScNfil"), parent), request_(request) {
    setPlacement(Placement::None);
    auto* layout = new QVBoxLayout(this);
    TopBar = new QWidget(this);
    auto* bar = new QHBoxLayout(TopBar);
    bar->setContentsMargins(0, 0, 0, 0);
    NameLabel = new QLabel(TopBar);
    BiggerButton = new QPushButton(QStringLiteral("+"), TopBar);
    BiggerButton->setToolTip(QStringLiteral("Ingrandisce le scritte"));
    SmallerButton = new QPushButton(QStringLiteral("-"), TopBar);
    SmallerButton->setToolTip(QStringLiteral("Riduce le scritte"));
    for (QPushButton* b : {BiggerButton, SmallerButton}) b->setFixedWidth(28);
    MainButton = new QPushButton(TopBar);
    CancelButton = new QPushButton(QStringLiteral("Annulla"), TopBar);
    DeleteButton = new QPushButton(QStringLiteral("Cancella"), TopBar);
    ConfirmDeleteBox = new QCheckBox(TopBar);
    ConfirmDeleteBox->setToolTip(QStringLiteral("Indica se chiedere conferma ad ogni cancellazione"));
    ConfirmDeleteBox->setChecked(true);
    SystemDialogButton = new QPushButton(QStringLiteral("..."), TopBar);
    SystemDialogButton->setToolTip(QStringLiteral("Passa a \"Esplora Risorse\" di Windows"));
    SearchEdit = new QLineEdit(TopBar);
    SearchEdit->setToolTip(QStringLiteral("Consente di ricercare un testo all'interno dell'elenco"));
    SearchEdit->setPlaceholderText(QStringLiteral("Cerca ..."));
    // Without this, Enter in one of the edit fields could press a button, for instance "Cancella".
    for (QPushButton* b :
         {BiggerButton, SmallerButton, MainButton, CancelButton, DeleteButton, SystemDialogButton})
        b->setAutoDefault(false);
    bar->addWidget(NameLabel, 1);
    bar->addWidget(BiggerButton);
    bar->addWidget(SmallerButton);
    bar->addWidget(MainButton);
    bar->addWidget(CancelButton);
    bar->addWidget(DeleteButton);
    bar->addWidget(ConfirmDeleteBox);
    bar->addWidget(SystemDialogButton);
    bar->addWidget(SearchEdit);

    NameGroup = new QGroupBox(QStringLiteral(" Nome "), this);
    auto* nameLayout = new QVBoxLayout(NameGroup);
    NameEdit = new QLineEdit(NameGroup);
    nameLayout->addWidget(NameEdit);
    ListGroup = new QGroupBox(QStringLiteral(" Elenco "), this);
    auto* listLayout = new QVBoxLayout(ListGroup);
    FileList = new QListWidget(ListGroup);
    listLayout->addWidget(FileList);
    layout->addWidget(TopBar);
    layout->addWidget(NameGroup);
    layout->addWidget(ListGroup, 1);

    connect(BiggerButton, &QPushButton::clicked, this, [this] { changeFontSize(1); });
    connect(SmallerButton, &QPushButton::clicked, this, [this] { changeFontSize(-1); });
    connect(MainButton, &QPushButton::clicked, this, &TFormScNfil::mainClicked);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(DeleteButton, &QPushButton::clicked, this, &TFormScNfil::deleteClicked);
    connect(SystemDialogButton, &QPushButton::clicked, this, &TFormScNfil::systemDialogClicked);
    connect(SearchEdit, &QLineEdit::textChanged, this, &TFormScNfil::fillList);
    connect(NameEdit, &QLineEdit::textChanged, this, &TFormScNfil::updateButtons);
    connect(FileList, &QListWidget::itemSelectionChanged, this, &TFormScNfil::selectionChanged);
    connect(FileList, &QListWidget::itemDoubleClicked, this, &TFormScNfil::itemDoubleClicked);

    // Opening.
    ChosenFileName.clear();
    setWindowTitle(ConfigDialogCaption(request_));
    MainButton->setText(ConfigDialogButtonCaption(request_));
    NameGroup->setVisible(request_.save);
    NameLabel->setVisible(!request_.save);
    SystemDialogButton->setVisible(request_.systemButton && !request_.save);
    const QString initial =
        IsBlank(request_.initialName) ? QString() : ConfigDisplayName(request_.initialName);
    // Filled in load mode too, where its group is hidden, because mainClicked() reads the name
    // from here in both modes.
    NameEdit->setText(initial);
    NameLabel->setText(initial);
    fillList();

    QPalette listPalette = FileList->palette();
    listPalette.setColor(QPalette::Base, request_.save ? QApplication::palette().color(QPalette::ToolTipBase)
                                                       : palette().color(QPalette::Window));
    FileList->setPalette(listPalette);
    NameEdit->setPalette(listPalette);
    SearchEdit->setPalette(listPalette);
    // The order counts: fitHeight() measures with the list's font and the number of entries, so
    // the list must be filled and the font set by then.
    applyFontSize();
    fitHeight();
    if (request_.save) {
        NameEdit->setFocus();
    } else if (FileList->count() == 1) {
        // With a single file to load, selecting it and making the main button the default lets
        // Enter confirm at once. The selection also carries the name into NameEdit through
        // selectionChanged().
        FileList->setCurrentRow(0);
        MainButton->setFocus();
        MainButton->setDefault(true);
    } else {
        FileList->setFocus();
    }
    updateButtons();
}

void TFormScNfil::fillList() {
    // Clearing leaves no current entry, so updateButtons() hides the delete controls, and in load
    // mode the main button, until something is selected again.
    FileList->clear();
    for (const QString& file : ListConfigurationFiles(request_, SearchEdit->text()))
        FileList->addItem(ConfigDisplayName(file));
    SearchEdit->setVisible(ConfigSearchFieldShown(SearchEdit->text(), FileList->count()));
    updateButtons();
}

void TFormScNfil::updateButtons() {
    // An entry can be current, holding the keyboard focus, without being selected, so both are
    // tested.
    const bool selected = FileList->currentItem() && FileList->currentItem()->isSelected();
    MainButton->setVisible(request_.save ? NotBlank(NameEdit->text()) : selected);
    DeleteButton->setVisible(selected);
    ConfirmDeleteBox->setVisible(selected);
}

void TFormScNfil::selectionChanged() {
    // Deselecting leaves the last name in place, so a name typed for saving is not wiped.
    if (QListWidgetItem* item = FileList->currentItem(); item && item->isSelected()) {
        NameEdit->setText(item->text());
        NameLabel->setText(item->text());
    }
    updateButtons();
}

void TFormScNfil::itemDoubleClicked(QListWidgetItem* item) {
    // A double click counts as the main button, so it is ignored while that is hidden. The name is
    // copied first because mainClicked() reads NameEdit and not the item.
    if (!item || !MainButton->isVisible()) return;
    NameEdit->setText(item->text());
    NameLabel->setText(item->text());
    mainClicked();
}

void TFormScNfil::mainClicked() {
    result_ = ConfigFileForName(request_, NameEdit->text());
    ChosenFileName = result_;
    if (result_.isEmpty())
        reject();
    else
        accept();
}

void TFormScNfil::deleteClicked() {
    QListWidgetItem* item = FileList->currentItem();
    if (!item) return;
    // The list shows names in capitalised form; the file on disk is found whatever its case.
    const QStringList files = ListConfigurationFiles(request_);
    // Searches the unfiltered list for the first file whose display name matches; without a match
    // the displayed text itself is passed on.
    QString entry = item->text();
    for (const QString& f : files)
        if (ConfigDisplayName(f) == item->text()) {
            entry = BareFileName(f);
            break;
        }
    // A false return keeps list and selection as they are. After fillList() the item pointer is
    // gone, as clear() deletes the entries, so nothing below may use it.
    if (!DeleteConfiguration(request_, entry, ConfirmDeleteBox->isChecked())) return;
    fillList();
    if (FileList->count() > 0) FileList->setFocus();
}

void TFormScNfil::systemDialogClicked() {
    result_ = ConfigSystemDialogChoice(request_);
    ChosenFileName = result_;
    if (result_.isEmpty())
        reject();
    else
        accept();
}

void TFormScNfil::changeFontSize(int step) {
    // Steps from the size ConfigListFont() reports and stays within 6 to 32: at 32 another "+"
    // leaves 32. The window height is not fitted again.
    ConfigListFontSize = std::clamp(ConfigListFont() + step, 6, 32);
    applyFontSize();
}

void TFormScNfil::applyFontSize() {
    QFont f = FileList->font();
    f.setPointSize(ConfigListFont());
    FileList->setFont(f);
    NameEdit->setFont(f);
}

void TFormScNfil::fitHeight() {
    QScreen* screen = QGuiApplication::primaryScreen();
    // 768 serves when no screen is reported. In load mode the hidden name group counts as 0 high,
    // and the width becomes at least 560 while x is kept.
    const int screenHeight = screen ? screen->geometry().height() : 768;
    const int itemHeight = QFontMetrics(FileList->font()).height() + 2;
    const int nameHeight = request_.save ? NameGroup->sizeHint().height() : 0;
    const ConfigWindowSize s = ConfigWindowHeight(FileList->count(), itemHeight, nameHeight,
                                                  TopBar->sizeHint().height(), screenHeight);
    resize(std::max(width(), 560), s.height);
    move(x(), s.top);
}

QString RunConfigurationDialog(const ConfigDialogRequest& request) {
    TFormScNfil window(request, QApplication::activeWindow());
    window.exec();
    // result() is the class's own, hiding QDialog::result(), and gives the file name; it is still
    // empty after "Annulla".
    return window.result();
}

}  // namespace quib
