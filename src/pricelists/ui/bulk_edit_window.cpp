/*
 * Builds and runs a modal window that changes many articles of one price list slot in a single
 * operation: prices, categories, codes, fields imported from a text file, or descriptions.
 * EditArticlesInBulk drives it: it creates the window, restores the choices kept in
 * BulkEditChoices, selects all the articles of the slot, runs the dialog and stores the choices
 * again. The window does no editing itself; runOperation reads the controls of the current tab and
 * hands them to the matching RunBulk function, then closes. Radio buttons and tabs are identified
 * by position, so the order in which they are built is part of the contract with the enums and
 * switches that use them.
 */
#include "pricelists/ui/bulk_edit_window.h"

#include "core/dialogs.h"
#include "core/documents.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "pricelists/article_selection.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_choice.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace quib {

// Set only while EditArticlesInBulk is running, null otherwise. It points at a window on that
// function's stack, so a copy of the pointer must not outlive the call.
TForm41* Form41 = nullptr;

namespace {

// The lire-to-euro factor offered for a division or a multiplication.
const QString BulkLireFactor = QStringLiteral("1936,27");

// Makes a titled box with one radio button per caption and stores the buttons in the caller's
// array in the same order. N is deduced from both arrays, so a caption without a matching button
// slot does not compile. The position is what CheckedIndex later returns: with "prezzo 1", "prezzo
// 2", "prezzo 3", ticking the last gives 2.
template <std::size_t N>
QGroupBox* BulkRadioGroup(const QString& title, const std::array<const char*, N>& captions,
                          std::array<QRadioButton*, N>& buttons, QWidget* parent) {
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(group);
    auto* exclusive = new QButtonGroup(group);
    for (std::size_t i = 0; i < N; ++i) {
        // The captions are read as UTF-8 because some hold accented letters, such as "Unità di
        // misura".
        buttons[i] = new QRadioButton(QString::fromUtf8(captions[i]), group);
        exclusive->addButton(buttons[i], int(i));
        layout->addWidget(buttons[i]);
    }
    return group;
}

// A field whose text is kept in upper case as it is typed.
void BulkUpperCaseField(QLineEdit* edit) {
    // textEdited is emitted for the user's typing but not for setText, so the rewrite below does
    // not call this handler again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = UpperText(text);
        // Leaving text that is already upper case alone matters: setText would clear the field's
        // undo history at every key.
        if (upper == text) return;
        // setText moves the cursor to the end, so its position is saved first; otherwise typing in
        // the middle of a code would jump to the end after each lower-case letter.
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    });
}

// "valore" rewrites itself when left, or on Enter or Tab.
class BulkValueEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // Called when the value should be rewritten. It may stay empty, and the field then behaves as
    // a plain QLineEdit.
    std::function<void()> onLeave;

protected:
    // Enter rewrites the value and stops here: the key reaches neither QLineEdit nor the dialog,
    // so it cannot press a button. Tab is passed on after the rewrite. Qt normally turns Tab into
    // a focus change before this handler sees it, in which case focusOutEvent does the work.
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onLeave) {
            onLeave();
            return;
        }
        if (event->key() == Qt::Key_Tab && onLeave) onLeave();
        QLineEdit::keyPressEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        // Opening the context menu also takes the focus away, with PopupFocusReason. Rewriting the
        // text then would drop the selection that Cut or Copy in that menu is meant to act on.
        if (onLeave && event->reason() != Qt::PopupFocusReason) onLeave();
        QLineEdit::focusOutEvent(event);
    }
};

}  // namespace

// Builds the five pages and then connects the signals. The price and category radio buttons are
// left unticked here; restoreChoices must run before the window is shown.
TForm41::TForm41(PriceListSlot slot, QWidget* parent)
    : QuibDialog(QStringLiteral("Form41"), parent), slot_(slot) {
    // A tool window of a few controls: it opens at its own size, with no stored placement.
    setPlacement(Placement::None);
    SetCaption(this, QStringLiteral("Modifica rapida dei dati degli articoli"));
    setHelpPage(QStringLiteral("elencoP\\modifica_prezzi.html"));
    auto* top = new QVBoxLayout(this);

    auto* listGroup = new QGroupBox(QStringLiteral(" Elenco prezzi "), this);
    auto* listRow = new QHBoxLayout(listGroup);
    ListLabel = new QLabel(listGroup);
    ListButton = new QPushButton(QStringLiteral("Scegli"), listGroup);
    listRow->addWidget(ListLabel, 1);
    listRow->addWidget(ListButton);
    top->addWidget(listGroup);

    auto* articlesGroup = new QGroupBox(QStringLiteral(" Articoli da variare "), this);
    auto* articlesRow = new QHBoxLayout(articlesGroup);
    CodesLabel = new QLabel(articlesGroup);
    SelectButton = new QPushButton(QStringLiteral("Seleziona"), articlesGroup);
    articlesRow->addWidget(CodesLabel, 1);
    articlesRow->addWidget(SelectButton);
    top->addWidget(articlesGroup);

    // Tabs are known by index from here on: 0 "Prezzi", 1 "Categorie", 2 "Codice", 3 "Importa", 4
    // "Descrizione". Moving or inserting a page means changing the switch in runOperation and the
    // captions in tabChanged too.
    PageControl = new QTabWidget(this);
    top->addWidget(PageControl, 1);

    // "Prezzi"
    {
        auto* page = new QWidget(PageControl);
        auto* row = new QHBoxLayout(page);
        const std::array<const char*, 3> prices = {"prezzo 1", "prezzo 2", "prezzo 3"};
        row->addWidget(BulkRadioGroup(QStringLiteral(" Partendo dal "), prices, PriceFrom, page));
        auto* apply = new QGroupBox(QStringLiteral(" applica "), page);
        auto* applyGrid = new QGridLayout(apply);
        OperationBox = new QComboBox(apply);
        // These texts are also data: operationChanged looks at the first character, and
        // runOperation passes the whole text to RunBulkPriceEdit. Rewording or translating an
        // entry can therefore change what it does.
        OperationBox->addItems({QStringLiteral("% percentuale"), QStringLiteral("/  divisione"),
                                QStringLiteral("*  moltiplicazione"), QStringLiteral("+ addizione"),
                                QStringLiteral("-  sottrazione")});
        auto* valueEdit = new BulkValueEdit(apply);
        valueEdit->onLeave = [this] { normalizeValue(); };
        ValueEdit = valueEdit;
        applyGrid->addWidget(new QLabel(QStringLiteral("operazione"), apply), 0, 0);
        applyGrid->addWidget(OperationBox, 1, 0);
        applyGrid->addWidget(new QLabel(QStringLiteral("valore"), apply), 0, 1);
        applyGrid->addWidget(ValueEdit, 1, 1);
        applyGrid->setRowStretch(2, 1);
        row->addWidget(apply);
        row->addWidget(BulkRadioGroup(QStringLiteral(" e metti il  risultano nel "), prices, PriceTo, page));
        PageControl->addTab(page, QStringLiteral("Prezzi"));
    }
    // "Categorie"
    {
        auto* page = new QWidget(PageControl);
        auto* row = new QHBoxLayout(page);
        const std::array<const char*, 3> levels = {"Corpo d'opera", "Categoria", "Sub-Categoria"};
        CategoryFromGroup = BulkRadioGroup(QStringLiteral(" Partendo da... "), levels, CategoryFrom, page);
        row->addWidget(CategoryFromGroup);
        auto* opsGroup = new QGroupBox(page);
        auto* opsGrid = new QGridLayout(opsGroup);
        auto* exclusive = new QButtonGroup(opsGroup);
        // The position of each caption is cast to BulkCategoryOp, so this order must follow that
        // enum. It is also the grid row, which is how the input fields for rows 1, 2 and 5 end up
        // beside their own option.
        const std::array<const char*, 6> ops = {"Copia",
                                                "Imposta a",
                                                "Somma il valore",
                                                "Inizio cod.alf.= prima parola categ. (A1 B1)",
                                                "Prima parola cod.alf. = categ. (A1 B1)",
                                                "Ricava dai primi car del cod.alf. (01 02)"};
        for (std::size_t i = 0; i < ops.size(); ++i) {
            CategoryOps[i] = new QRadioButton(QString::fromUtf8(ops[i]), opsGroup);
            exclusive->addButton(CategoryOps[i], int(i));
            opsGrid->addWidget(CategoryOps[i], int(i), 0);
        }
        SetEdit = new QLineEdit(opsGroup);
        AddEdit = new QLineEdit(opsGroup);
        CharsSpin = new QSpinBox(opsGroup);
        CharsSpin->setRange(1, AlphaCodeChars);
        CharsSpin->setValue(2);
        opsGrid->addWidget(SetEdit, 1, 1);
        opsGrid->addWidget(AddEdit, 2, 1);
        opsGrid->addWidget(CharsSpin, 5, 1);
        row->addWidget(opsGroup, 1);
        CategoryTargetGroup = BulkRadioGroup(QStringLiteral(" e metti il risultato in... "), levels, CategoryTarget, page);
        row->addWidget(CategoryTargetGroup);
        PageControl->addTab(page, QStringLiteral("Categorie"));
        // Changing the choice emits toggled twice, once for the button going off and once for the
        // one going on. That does no harm because arrangeControls works everything out again from
        // the current state.
        for (QRadioButton* b : CategoryOps) connect(b, &QRadioButton::toggled, this, [this] { arrangeControls(); });
    }
    // "Codice"
    {
        auto* page = new QWidget(PageControl);
        auto* row = new QHBoxLayout(page);
        // The position is cast to BulkCodeOp in runOperation and compared as a number in
        // arrangeControls, so both depend on this order.
        const std::array<const char*, 5> ops = {"inserisci prefisso", "inserisci suffisso", "sostituisci prefisso",
                                                "sostituisci caratteri", "trasforma in maiuscolo"};
        row->addWidget(BulkRadioGroup(QStringLiteral(" Nel codice alfanumerico "), ops, CodeOps, page));
        auto* fields = new QGridLayout;
        FirstLabel = new QLabel(QStringLiteral("da"), page);
        FirstEdit = new QLineEdit(page);
        SecondLabel = new QLabel(QStringLiteral("a"), page);
        SecondEdit = new QLineEdit(page);
        for (QLineEdit* e : {FirstEdit, SecondEdit}) {
            e->setMaxLength(AlphaCodeChars);
            BulkUpperCaseField(e);
        }
        RepeatBox = new QCheckBox(QStringLiteral("Ripeti sostituzione sullo stesso codice più volte"), page);
        fields->addWidget(FirstLabel, 0, 0);
        fields->addWidget(FirstEdit, 0, 1);
        fields->addWidget(SecondLabel, 1, 0);
        fields->addWidget(SecondEdit, 1, 1);
        fields->addWidget(RepeatBox, 2, 0, 1, 2);
        fields->setRowStretch(3, 1);
        row->addLayout(fields, 1);
        // Ticked before the toggled signals are connected. arrangeControls also uses the boxes of
        // the "Descrizione" page, which do not exist yet, so a signal at this point would reach
        // controls that have not been built.
        CodeOps[0]->setChecked(true);
        PageControl->addTab(page, QStringLiteral("Codice"));
        for (QRadioButton* b : CodeOps) connect(b, &QRadioButton::toggled, this, [this] { arrangeControls(); });
    }
    // "Importa"
    {
        auto* page = new QWidget(PageControl);
        auto* row = new QHBoxLayout(page);
        // The position is cast to BulkImportField, so the order must match that enum.
        const std::array<const char*, 9> fields = {"Unità di misura", "Prezzo 1",      "Prezzo 2",
                                                   "Prezzo 3",        "Corpo d'opera", "Categoria",
                                                   "Sub-Categoria",   "% Manodopera",  "% Sicurezza"};
        row->addWidget(BulkRadioGroup(QStringLiteral(" Importa il valore del campo "), fields, ImportFields, page));
        auto* fileGroup = new QGroupBox(
            QStringLiteral(" dal file di testo (codifica: Codice Alfanumerico | Campo da Aggiornare)"), page);
        auto* fileGrid = new QGridLayout(fileGroup);
        FileEdit = new QLineEdit(fileGroup);
        FileButton = new QPushButton(QStringLiteral("Scegli"), fileGroup);
        NotUpdatedBox = new QCheckBox(QStringLiteral("Segnalare gli articoli non aggiornati"), fileGroup);
        fileGrid->addWidget(FileEdit, 0, 0);
        fileGrid->addWidget(FileButton, 0, 1);
        fileGrid->addWidget(NotUpdatedBox, 1, 0, 1, 2);
        fileGrid->setRowStretch(2, 1);
        row->addWidget(fileGroup, 1);
        ImportFields[1]->setChecked(true);
        PageControl->addTab(page, QStringLiteral("Importa"));
    }
    // "Descrizione"
    {
        auto* page = new QWidget(PageControl);
        auto* grid = new QGridLayout(page);
        grid->addWidget(new QLabel(QStringLiteral("Sostituisci parole nella descrizione intera"), page), 0, 0, 1, 2);
        WordEdit = new QLineEdit(page);
        ReplacementEdit = new QLineEdit(page);
        grid->addWidget(new QLabel(QStringLiteral("sostituisci la parola o la frase"), page), 1, 0);
        grid->addWidget(WordEdit, 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("con "), page), 2, 0);
        grid->addWidget(ReplacementEdit, 2, 1);
        AlsoShortBox = new QCheckBox(QStringLiteral("Sostituisci anche nella descrizione ridotta"), page);
        AutoShortBox = new QCheckBox(QStringLiteral("Crea automaticamente la descrizione ridotta dell\u2019articolo"), page);
        // Has effect on screen only while AlsoShortBox is off; arrangeControls hides this box
        // otherwise.
        AutoShortBox->setChecked(true);
        grid->addWidget(AlsoShortBox, 3, 0, 1, 2);
        grid->addWidget(AutoShortBox, 4, 0, 1, 2);
        grid->setRowStretch(5, 1);
        PageControl->addTab(page, QStringLiteral("Descrizione"));
        connect(AlsoShortBox, &QCheckBox::toggled, this, [this] { arrangeControls(); });
    }

    Progress = new QProgressBar(this);
    // The scale matches the percentages that progressFn receives. The bar stays hidden until
    // runOperation shows it.
    Progress->setRange(0, 100);
    Progress->setValue(0);
    Progress->hide();
    top->addWidget(Progress);

    auto* buttons = new QHBoxLayout;
    RunButton = new QPushButton(QStringLiteral("Applica"), this);
    HelpButton = new QPushButton(QStringLiteral("&Help"), this);
    CancelButton = new QPushButton(QStringLiteral("Annulla"), this);
    buttons->addStretch(1);
    buttons->addWidget(RunButton);
    buttons->addWidget(HelpButton);
    buttons->addWidget(CancelButton);
    top->addLayout(buttons);

    // Enter in a field runs nothing: a run changes the whole list.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);

    connect(ListButton, &QPushButton::clicked, this, [this] { chooseList(); });
    connect(SelectButton, &QPushButton::clicked, this, [this] { chooseArticles(); });
    connect(FileButton, &QPushButton::clicked, this, [this] { chooseImportFile(); });
    // Connected after the list was filled: adding the first items already changes the current
    // index, and operationChanged writes to ValueEdit, which is created after them.
    connect(OperationBox, &QComboBox::currentIndexChanged, this, [this] { operationChanged(); });
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int tab) { tabChanged(tab); });
    connect(RunButton, &QPushButton::clicked, this, [this] { runOperation(); });
    connect(HelpButton, &QPushButton::clicked, this, [this] { showHelp(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The first addTab made page 0 current before currentChanged was connected, so the button's
    // caption has to be set by hand.
    tabChanged(0);
}

// Returns the position of the ticked button, or the fallback when none is ticked. The result can
// be used directly as an index or cast to the enum that the captions follow.
template <std::size_t N>
int TForm41::CheckedIndex(const std::array<QRadioButton*, N>& buttons, int fallback) {
    for (std::size_t i = 0; i < N; ++i)
        if (buttons[i]->isChecked()) return int(i);
    return fallback;
}

// Puts the remembered choices into the controls. Each stored number is clamped to the buttons that
// exist, so a stored level of 7 ticks the third button (index 2) instead of indexing past the
// array.
void TForm41::restoreChoices() {
    const BulkEditMemory& m = BulkEditChoices;
    PriceFrom[std::size_t(std::clamp(m.PriceFrom, 0, 2))]->setChecked(true);
    PriceTo[std::size_t(std::clamp(m.PriceTo, 0, 2))]->setChecked(true);
    CategoryFrom[std::size_t(std::clamp(m.CategoryFrom, 0, 2))]->setChecked(true);
    CategoryTarget[std::size_t(std::clamp(m.CategoryTarget, 0, 2))]->setChecked(true);
    CategoryOps[std::size_t(std::clamp(int(m.CategoryOp), 0, 5))]->setChecked(true);
    {
        // The operation always starts at the first entry and is not remembered. The signal is
        // blocked so that operationChanged does not rewrite the value, which is set just below.
        const QSignalBlocker block(OperationBox);
        OperationBox->setCurrentIndex(0);
    }
    ValueEdit->setText(FormatNumber(Settings.RoundPercentages, false, m.PriceValue));
    PageControl->setCurrentIndex(std::clamp(m.Tab, 0, PageControl->count() - 1));
    // setCurrentIndex emits nothing when the page is already current, as with a remembered tab of
    // 0, so the caption is refreshed explicitly.
    tabChanged(PageControl->currentIndex());
}

// Copies the controls back to BulkEditChoices. The price operation and the choices on the
// "Codice", "Importa" and "Descrizione" pages are not stored here, so those pages start from their
// defaults next time.
void TForm41::rememberChoices() {
    BulkEditMemory& m = BulkEditChoices;
    m.Tab = PageControl->currentIndex();
    m.PriceFrom = CheckedIndex(PriceFrom, 0);
    m.PriceTo = CheckedIndex(PriceTo, 1);
    m.CategoryFrom = CheckedIndex(CategoryFrom, 1);
    m.CategoryTarget = CheckedIndex(CategoryTarget, 1);
    m.CategoryOp = static_cast<BulkCategoryOp>(CheckedIndex(CategoryOps, 1));
    double value = 0;
    // Text that cannot be read as a number leaves the earlier PriceValue in place.
    if (TryTextToFloat(ValueEdit->text(), Settings.RoundPercentages, value)) m.PriceValue = value;
}

// Reads the list name and the article selection again from the slot. Call it after either of them
// changes, since nothing updates the labels by itself.
void TForm41::refreshLabels() {
    ListLabel->setText(PriceListFile[std::size_t(slot_)]);
    CodesLabel->setText(BulkArticlesLabel(slot_));
}

// Shows just the inputs that the ticked options need, working from the button positions alone, so
// it can be called at any time once the pages exist.
void TForm41::arrangeControls() {
    const int op = CheckedIndex(CategoryOps, 1);
    SetEdit->setVisible(op == 1);
    AddEdit->setVisible(op == 2);
    CharsSpin->setVisible(op == 5);
    // Only "Copia" (0) and "Somma il valore" (2) take a source level. With "Imposta a" (1), for
    // example, the source group is greyed, SetEdit appears and the target group's title changes to
    // " il valore del... ".
    const bool fromLevel = op == 0 || op == 2;
    CategoryFromGroup->setEnabled(fromLevel);
    CategoryTargetGroup->setTitle(fromLevel ? QStringLiteral(" e metti il risultato in... ")
                                            : QStringLiteral(" il valore del... "));

    // Code operations by position: 0 shows one field labelled "prefisso", 3 shows "da", "a" and
    // the repeat box, and 4, upper case, needs no text and hides them all.
    const int codeOp = CheckedIndex(CodeOps, 0);
    FirstLabel->setText(codeOp == 0 ? QStringLiteral("prefisso")
                        : codeOp == 1 ? QStringLiteral("suffisso")
                                      : QStringLiteral("da"));
    FirstLabel->setVisible(codeOp != 4);
    FirstEdit->setVisible(codeOp != 4);
    const bool second = codeOp == 1 || codeOp == 2 || codeOp == 3;
    SecondLabel->setVisible(second);
    SecondEdit->setVisible(second);
    RepeatBox->setVisible(codeOp == 3);

    // Hiding the box does not untick it; runOperation passes its state along with that of
    // AlsoShortBox.
    AutoShortBox->setVisible(!AlsoShortBox->isChecked());
}

void TForm41::tabChanged(int tab) {
    static const char* const captions[] = {"Applica", "Modifica", "Modifica", "Importa", "Sostituisci"};
    // The range check also covers the -1 that QTabWidget reports when it has no current page.
    if (tab >= 0 && tab < 5) RunButton->setText(QString::fromLatin1(captions[tab]));
}

void TForm41::normalizeValue() {
    ValueEdit->setText(NormalizeNumberText(ValueEdit->text(), Settings.RoundPercentages, false));
}

// Offers a value that suits the new operation. For "/" or "*" the lire factor is filled in when
// the field is empty, "0" or already holds the factor. In the other cases the field goes back to
// the remembered PriceValue: choosing "/" over "0" gives 1936,27, and then choosing "+" brings the
// remembered value back.
void TForm41::operationChanged() {
    const QString text = OperationBox->currentText();
    const QString value = TrimBlanks(ValueEdit->text());
    if ((text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1Char('*'))) &&
        (value.isEmpty() || value == QLatin1String("0") || value == BulkLireFactor)) {
        ValueEdit->setText(BulkLireFactor);
        return;
    }
    ValueEdit->setText(FormatNumber(Settings.RoundPercentages, false, BulkEditChoices.PriceValue));
}

// The returned function holds a pointer to this window and must not be kept after it is gone.
// repaint() draws at once instead of queuing, so the bar moves while runOperation is still busy.
BulkProgressFn TForm41::progressFn() {
    return [this](int percent) {
        Progress->setValue(percent);
        Progress->repaint();
    };
}

// Starts the operation of the current page on the slot; the case numbers are the tab positions.
// The window closes after the run, so a second operation means opening it again.
void TForm41::runOperation() {
    Progress->setValue(0);
    Progress->show();
    switch (PageControl->currentIndex()) {
    case 0:
        RunBulkPriceEdit(slot_, OperationBox->currentText(), ValueEdit->text(), CheckedIndex(PriceFrom, 0),
                         CheckedIndex(PriceTo, 1), progressFn());
        break;
    case 1: {
        BulkCategoryRequest request;
        request.op = static_cast<BulkCategoryOp>(CheckedIndex(CategoryOps, 1));
        request.fromLevel = CheckedIndex(CategoryFrom, 1);
        request.targetLevel = CheckedIndex(CategoryTarget, 1);
        request.setText = SetEdit->text();
        request.addText = AddEdit->text();
        request.chars = CharsSpin->value();
        RunBulkCategoryEdit(slot_, request, progressFn());
        break;
    }
    case 2:
        RunBulkCodeEdit(slot_, static_cast<BulkCodeOp>(CheckedIndex(CodeOps, 0)), FirstEdit->text(),
                        SecondEdit->text(), RepeatBox->isChecked(), progressFn());
        break;
    case 3:
        RunBulkImport(slot_, static_cast<BulkImportField>(CheckedIndex(ImportFields, 1)), FileEdit->text(),
                      NotUpdatedBox->isChecked(), progressFn());
        break;
    case 4:
        RunBulkDescriptionEdit(slot_, WordEdit->text(), ReplacementEdit->text(), AlsoShortBox->isChecked(),
                               AutoShortBox->isChecked(), progressFn());
        break;
    default: break;
    }
    // The value the run used is what the box shows next time.
    ValueEdit->setText(FormatNumber(Settings.RoundPercentages, false, BulkEditChoices.PriceValue));
    // Ends the exec() in EditArticlesInBulk, which then stores the choices.
    accept();
}

void TForm41::chooseList() {
    QString path = PriceListFile[std::size_t(slot_)];
    // Leaving the choice without a file keeps the present list and its selection.
    if (!ChoosePriceListFile(QStringLiteral("Elenco prezzi da modificare"), path)) return;
    LoadPriceList(path, slot_);
    // A newly loaded list starts with all its articles selected, just as when the window opens;
    // chooseArticles is there to narrow that down. The labels are refreshed last so that they show
    // the new state.
    SetAllSelected(true, slot_);
    refreshLabels();
}

void TForm41::chooseArticles() {
    PickArticles(false, slot_);
    refreshLabels();
}

void TForm41::chooseImportFile() {
    FileDialogRequest request;
    request.title = QStringLiteral("Nome File Testo");
    request.filter = QStringLiteral("File testo   (*.txt)|*.txt|Tutti   (*.*)|*.*");
    // The dialog opens in the folder of the price list being edited.
    request.startFolder = FolderOfFile(PriceListPath(slot_));
    const QString chosen = ChooseOpenFile(request);
    // An empty name means nothing was chosen, and the earlier file name stays in the field.
    if (!chosen.isEmpty()) FileEdit->setText(chosen);
}

// Runs the window from start to finish and returns when it is closed. A slot outside 0 to
// PriceListSlotCount - 1 is refused at once, because the window uses it to index PriceListFile.
void EditArticlesInBulk(PriceListSlot slot, QWidget* parent) {
    if (slot < 0 || slot >= PriceListSlotCount) return;
    TForm41 window(slot, parent);
    Form41 = &window;
    window.restoreChoices();
    // Formulas in number fields are switched on for as long as the window is open. The flag is
    // global, so the caller's setting is saved here and put back after exec().
    const bool formulas = FormulasInNumbers;
    FormulasInNumbers = true;
    // Replaces whatever selection the slot had. It must come before refreshLabels, whose text
    // describes the selection.
    SetAllSelected(true, slot);
    window.refreshLabels();
    window.arrangeControls();
    window.exec();
    FormulasInNumbers = formulas;
    // Runs after Cancel as well as after a run, so the choices are kept either way. The controls
    // can still be read because the window is destroyed only when this function returns.
    window.rememberChoices();
    Form41 = nullptr;
}

}  // namespace quib
