/*
 * Builds two modal dialogs in code and registers the callbacks that open them. Each constructor
 * fetches a starting choice and the texts that go with it, lays out the widgets, connects them and
 * then fills in the document paths. TForm38 edits its choice_ in place, from the path field and
 * from both browse buttons, while TForm39 keeps the starting choice in base_ and overlays the
 * state of the boxes on a copy each time choice() is called. The conversion or the update is then
 * run by a function outside the window with that choice, and the window closes as accepted.
 */
#include "accounting/ui/document_conversion_window.h"

#include "core/paths.h"
#include "core/rtf_reader.h"
#include "core/ui/gradient_bar.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace quib {

namespace {

// The help button captioned in words, its width following the text.
QPushButton* WordedHelpButton(QuibDialog* dialog) {
    // The button already belongs to the dialog. It is changed in place and returned so that the
    // caller can put it into its own button bar.
    QPushButton* help = dialog->helpButton();
    help->setText(QStringLiteral("&Help"));
    help->setMinimumWidth(0);
    help->setMaximumWidth(QWIDGETSIZE_MAX);
    return help;
}

// Ticking one box of the group unticks the others; none ticked is allowed.
void MakeAtMostOne(const QList<QCheckBox*>& boxes) {
    // Each handler holds its own copy of the list, because the lists passed in are temporaries
    // that end with the calling statement.
    for (QCheckBox* box : boxes)
        QObject::connect(box, &QCheckBox::toggled, box, [box, boxes](bool on) {
            // Unticking returns at once, which allows an empty group and also ends the recursion.
            // Ticking box 2 while box 1 is on unticks box 1, whose own toggled(false) comes here
            // and changes nothing.
            if (!on) return;
            for (QCheckBox* other : boxes)
                if (other != box) other->setChecked(false);
        });
}

}  // namespace

// --- TForm38 ---------------------------------------------------------------------------------

TForm38::TForm38(int direction, QWidget* parent) : QuibDialog(QStringLiteral("Form38"), parent) {
    choice_ = BeginDocumentConversion(direction);
    // The direction is read back from choice_ and not from the argument, so captions and frames
    // agree with the choice that will be converted.
    const ConversionTexts texts = DocumentConversionTexts(choice_.Direction);
    SetCaption(this, texts.Caption);
    setHelpPage(texts.HelpPage);
    setPlacement(Placement::StoredOnly);

    auto* top = new QVBoxLayout(this);
    SourceFrame = new QGroupBox(texts.SourceFrame, this);
    auto* sourceRow = new QHBoxLayout(SourceFrame);
    SourceLabel = new QLabel(SourceFrame);
    SourceLabel->setMinimumWidth(360);
    SourceBrowse = new QPushButton(QStringLiteral("Sfoglia"), SourceFrame);
    sourceRow->addWidget(SourceLabel, 1);
    sourceRow->addWidget(SourceBrowse);
    top->addWidget(SourceFrame);

    TargetFrame = new QGroupBox(texts.TargetFrame, this);
    auto* targetRow = new QHBoxLayout(TargetFrame);
    TargetEdit = new QLineEdit(TargetFrame);
    TargetBrowse = new QPushButton(QStringLiteral("Sfoglia"), TargetFrame);
    targetRow->addWidget(TargetEdit, 1);
    targetRow->addWidget(TargetBrowse);
    top->addWidget(TargetFrame);

    QWidget* panel = nullptr;
    QHBoxLayout* buttons = NewButtonBar(this, panel);
    CreateButton = new QPushButton(QStringLiteral("&Crea"), this);
    CancelButton = new QPushButton(QStringLiteral("&Annulla"), this);
    HelpButton = WordedHelpButton(this);
    // Qt makes push buttons in a dialog auto-default, so without this Enter in the target field
    // could press one of them.
    for (QPushButton* b : {SourceBrowse, TargetBrowse, CreateButton, CancelButton, HelpButton})
        b->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(CreateButton);
    buttons->addWidget(CancelButton);
    buttons->addWidget(HelpButton);
    top->addWidget(panel);

    connect(SourceBrowse, &QPushButton::clicked, this, [this] {
        // The browse functions work on choice_ itself. The widgets are refreshed on true, and on
        // false they stay as they are.
        if (BrowseConversionSource(choice_)) refresh();
    });
    connect(TargetBrowse, &QPushButton::clicked, this, [this] {
        if (BrowseConversionTarget(choice_)) refresh();
    });
    // Typed text goes straight into choice_, so the create handler need not read the field.
    connect(TargetEdit, &QLineEdit::textChanged, this, [this](const QString& text) { choice_.Target = text; });
    connect(CreateButton, &QPushButton::clicked, this, [this] {
        ConvertDocument(choice_);
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &TForm38::reject);
    refresh();
}

void TForm38::refresh() {
    SourceLabel->setText(choice_.Source);
    // The comparison spares a setText that would move the cursor for nothing. When the texts
    // differ, textChanged writes the same text back into choice_.Target and the exchange ends
    // there.
    if (TargetEdit->text() != choice_.Target) TargetEdit->setText(choice_.Target);
}

// --- TForm39 ---------------------------------------------------------------------------------

TForm39::TForm39(int kind, PriceListSlot slot, QWidget* parent) : QuibDialog(QStringLiteral("Form39"), parent) {
    base_ = BeginDetailUpdate(kind, slot);
    const DetailUpdateTexts texts = DetailUpdateTextsFor(base_.Kind, base_.Document);
    SetCaption(this, texts.Caption);
    setPlacement(Placement::StoredOnly);

    auto* top = new QVBoxLayout(this);
    DocumentFrame = new QGroupBox(texts.DocumentFrame, this);
    auto* documentRow = new QHBoxLayout(DocumentFrame);
    DocumentLabel = new QLabel(DocumentFrame);
    DocumentLabel->setMinimumWidth(360);
    DocumentBrowse = new QPushButton(QStringLiteral("Sfoglia"), DocumentFrame);
    documentRow->addWidget(DocumentLabel, 1);
    documentRow->addWidget(DocumentBrowse);
    top->addWidget(DocumentFrame);

    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    ArticlesFrame = new QGroupBox(QStringLiteral(" Aggiornare gli Articoli "), this);
    auto* articles = new QGridLayout(ArticlesFrame);
    DetailBox = new QCheckBox(QStringLiteral("Il dettaglio"), ArticlesFrame);
    DetailBox->setChecked(true);
    DetailText = new QLabel(ArticlesFrame);
    ListBox = new QCheckBox(QStringLiteral("L'elenco "), ArticlesFrame);
    ListText = new QLabel(ArticlesFrame);
    articles->addWidget(DetailBox, 0, 0);
    articles->addWidget(DetailText, 0, 1);
    articles->addWidget(ListBox, 1, 0);
    articles->addWidget(ListText, 1, 1);
    articles->setColumnStretch(1, 1);
    left->addWidget(ArticlesFrame);

    DataFrame = new QGroupBox(QStringLiteral(" Dati dettaglio da aggiornare "), this);
    auto* data = new QGridLayout(DataFrame);
    // The loop index is also the value that choice() reports as PriceBox, so the order of the
    // boxes matters. Prices fill rows 0 to 2 of the first column and the two codes rows 3 and 4.
    for (int i = 0; i < 3; ++i) {
        PriceBoxes[std::size_t(i)] = new QCheckBox(QStringLiteral("Prezzo %1").arg(i + 1), DataFrame);
        data->addWidget(PriceBoxes[std::size_t(i)], i, 0);
    }
    NumericCodeBox = new QCheckBox(QStringLiteral("Codice Numerico"), DataFrame);
    AlphaCodeBox = new QCheckBox(QStringLiteral("Codice Alfanumerico"), DataFrame);
    data->addWidget(NumericCodeBox, 3, 0);
    data->addWidget(AlphaCodeBox, 4, 0);
    WorkBodyBox = new QCheckBox(QStringLiteral("Corpo d'opera"), DataFrame);
    CategoryBox = new QCheckBox(QStringLiteral("Categoria"), DataFrame);
    SubCategoryBox = new QCheckBox(QStringLiteral("Sub-Categoria"), DataFrame);
    LabourBox = new QCheckBox(QStringLiteral("% Manodopera"), DataFrame);
    SafetyBox = new QCheckBox(QStringLiteral("% Sicurezza"), DataFrame);
    data->addWidget(WorkBodyBox, 0, 1);
    data->addWidget(CategoryBox, 1, 1);
    data->addWidget(SubCategoryBox, 2, 1);
    data->addWidget(LabourBox, 3, 1);
    data->addWidget(SafetyBox, 4, 1);
    // The two groups are independent: one price and one code may be ticked together, and the
    // remaining boxes combine freely.
    MakeAtMostOne({PriceBoxes[0], PriceBoxes[1], PriceBoxes[2]});
    MakeAtMostOne({NumericCodeBox, AlphaCodeBox});
    left->addWidget(DataFrame);
    middle->addLayout(left, 1);

    HelpFrame = new QGroupBox(QStringLiteral(" Help "), this);
    auto* help = new QVBoxLayout(HelpFrame);
    HelpText = new QTextEdit(HelpFrame);
    HelpText->setReadOnly(true);
    HelpText->setMinimumWidth(240);
    help->addWidget(HelpText);
    const QString helpFile = HelpFilePath(texts.HelpFile);
    RtfDocument document;
    // A help file that is absent or cannot be read leaves the panel empty, and the window still
    // opens.
    if (QFileInfo::exists(helpFile) && ReadRtfFile(helpFile, document)) {
        FillTextDocument(document, *HelpText->document());
        HelpText->moveCursor(QTextCursor::Start);  // the page from its top
    }
    middle->addWidget(HelpFrame, 1);
    top->addLayout(middle, 1);

    Progress = new QProgressBar(this);
    Progress->setRange(0, 100);
    Progress->setValue(0);
    top->addWidget(Progress);

    QWidget* panel = nullptr;
    QHBoxLayout* buttons = NewButtonBar(this, panel);
    UpdateButton = new QPushButton(QStringLiteral("Aggi&orna"), this);
    CancelButton = new QPushButton(QStringLiteral("Annulla"), this);
    for (QPushButton* b : {DocumentBrowse, UpdateButton, CancelButton}) b->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(UpdateButton);
    buttons->addWidget(CancelButton);
    top->addWidget(panel);

    connect(DetailBox, &QCheckBox::toggled, this, &TForm39::updateButtons);
    connect(ListBox, &QCheckBox::toggled, this, &TForm39::updateButtons);
    connect(DocumentBrowse, &QPushButton::clicked, this, [this] {
        // The browse works on a full copy that includes the boxes, but the document alone is taken
        // over, so ticks do not end up in base_.
        DetailUpdateChoice c = choice();
        if (!BrowseDetailDocument(c)) return;
        base_.Document = c.Document;
        showDocument();
    });
    connect(UpdateButton, &QPushButton::clicked, this, [this] {
        // Asked again at the click, because updateButtons() looks at the two article boxes and not
        // at the rest of the choice.
        if (!DetailUpdateRunnable(choice())) return;
        // Not enabled again afterwards, since the window closes as soon as the update returns.
        UpdateButton->setEnabled(false);
        RunDetailUpdate(choice(), [this](int percent) { showProgress(percent); });
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &TForm39::reject);
    showDocument();
}

DetailUpdateChoice TForm39::choice() const {
    DetailUpdateChoice c = base_;
    c.Detail = DetailBox->isChecked();
    // isVisibleTo tells whether the box would show if the window did, so a box hidden by
    // showDocument() does not count, while the answer is already right before the window appears.
    c.LocalList = ListBox->isVisibleTo(const_cast<TForm39*>(this)) && ListBox->isChecked();
    // A 0-based index, with -1 for no price: "Prezzo 2" ticked gives 1.
    c.PriceBox = -1;
    for (int i = 0; i < 3; ++i)
        if (PriceBoxes[std::size_t(i)]->isChecked()) c.PriceBox = i;
    c.CodeBox = NumericCodeBox->isChecked() ? CodeBoxNumeric : AlphaCodeBox->isChecked() ? CodeBoxAlpha : CodeBoxNone;
    c.WorkBody = WorkBodyBox->isChecked();
    c.Category = CategoryBox->isChecked();
    c.SubCategory = SubCategoryBox->isChecked();
    c.Labour = LabourBox->isChecked();
    c.Safety = SafetyBox->isChecked();
    return c;
}

// Called at construction and after each change of document, since both the texts and the offer of
// the local list depend on the document.
void TForm39::showDocument() {
    const DetailUpdateTexts texts = DetailUpdateTextsFor(base_.Kind, base_.Document);
    DocumentLabel->setText(base_.Document);
    DetailText->setText(texts.DetailBoxText);
    ListText->setText(texts.ListBoxText);
    const bool offered = LocalListOffered(base_);
    // Unticked before it is hidden, so that it does not come back ticked when a later document
    // offers the list again.
    if (!offered) ListBox->setChecked(false);
    ListBox->setVisible(offered);
    ListText->setVisible(offered);
    // Needed even though the boxes are connected to it: hiding a box emits no toggled signal, nor
    // does unticking one that is already off.
    updateButtons();
}

void TForm39::updateButtons() {
    UpdateButton->setEnabled(DetailBox->isChecked() || (ListBox->isVisibleTo(this) && ListBox->isChecked()));
}

void TForm39::showProgress(int percent) {
    Progress->setValue(percent);
    // Paints at once instead of queueing a paint event, so the bar moves although the click
    // handler running the update has not returned.
    Progress->repaint();
}

// Each callback builds its window on the stack, and exec() holds it until the user closes it. The
// parent is captured as a bare pointer, so it has to outlive the registered callbacks.
void InstallDocumentConversionWindows(QWidget* parent) {
    SetDocumentConversionWindow([parent](int direction) {
        TForm38 window(direction, parent);
        window.exec();
    });
    SetDetailUpdateWindow([parent](int kind, PriceListSlot slot) {
        TForm39 window(kind, slot, parent);
        window.exec();
    });
}

}  // namespace quib
