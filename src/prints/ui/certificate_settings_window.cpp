/*
 * Builds a two-page settings dialog and moves values between its controls and a PrintSettingsForm
 * that the caller owns. showForm copies the form into the controls and readForm copies them back,
 * so work on the form is bracketed by the two: read first, act, then show again. Colours and the
 * default font stay outside that pair and are stored as soon as their picker confirms, the colours
 * in the form and the font in PrintLayout. Print and preview share one path, which closes the
 * dialog only when the print reports success.
 */
#include "prints/ui/certificate_settings_window.h"

#include "core/dialogs.h"
#include "printing/page_surface.h"
#include "prints/ui/print_settings_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <tuple>

namespace quib {

namespace {

// The widths in the order of the spin edits: "Numero", "Data", "Importo", "Parziali", "Totali".
constexpr std::array<std::size_t, 5> CertWidthAt = {0, 1, 2, 4, 5};

}  // namespace

// Keeps a reference to form, not a copy, so the form must outlive the dialog. Both pages are built
// before showForm runs, because showForm dereferences their controls, which are null until then.
TFormDtStCert::TFormDtStCert(PrintSettingsForm& form, QWidget* parent)
    : QuibDialog(QStringLiteral("FormDtStCert"), parent), form_(form) {
    setHelpPage(QString::fromLatin1(PrintSettingsHelpPage));
    // The click handlers look the pickers up when they run, so a replacement assigned after
    // construction takes effect.
    fontPicker = ChoosePrintFont;
    colourPicker = ChoosePrintColour;
    auto* top = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->addTab(buildDataPage(), QStringLiteral("Dati"));
    PageControl1->addTab(buildSizesPage(), QStringLiteral("Dimensioni"));
    top->addWidget(PageControl1);

    auto* panel = new QWidget(this);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    PrintButton = PrintSettingsButton(panel, QStringLiteral("&Stampa"));
    PreviewButton = PrintSettingsButton(panel, QStringLiteral("&Anteprima"), QStringLiteral("Anteprima su video "));
    CancelButton = PrintSettingsButton(panel, QStringLiteral("Annulla"));
    HelpButton = PrintSettingsButton(panel, QStringLiteral("&Help"));
    PrinterButton = PrintSettingsButton(panel, QStringLiteral("Scelta stampante"));
    SaveDefaultsButton = PrintSettingsButton(panel, QStringLiteral("Salva configurazione"));
    RestoreButton = PrintSettingsButton(panel, QStringLiteral("Ripristina conf. iniziale"));
    // Must come before the loop below, which would otherwise hand two null buttons to the row.
    std::tie(SaveNamedButton, LoadNamedButton) = NamedConfigurationButtons(panel);
    for (QPushButton* b : {PrintButton, PreviewButton, CancelButton, HelpButton, PrinterButton, SaveDefaultsButton,
                           RestoreButton, SaveNamedButton, LoadNamedButton})
        row->addWidget(b);
    top->addWidget(panel);
    connect(PrintButton, &QPushButton::clicked, this, [this] { printOrPreview(false); });
    connect(PreviewButton, &QPushButton::clicked, this, [this] { printOrPreview(true); });
    // Leaves without readForm: edits made in the controls since the last read are dropped, while
    // colours already picked stay in the form.
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, &QuibDialog::showHelp);
    // The buttons are passed by position, so their order in the braces matters. Steps go through
    // act, so that they work on what the controls show now and not on the form as it was last
    // read.
    ConnectConfigurationButtons(this, form_, {PrinterButton, SaveDefaultsButton, RestoreButton, SaveNamedButton, LoadNamedButton},
                                [this](const std::function<void()>& step) { act(step); });

    resize(620, 400);
    showForm();
    PageControl1->setCurrentIndex(1);  // "Dimensioni"
}

TFormDtStCert::~TFormDtStCert() = default;

// Creates the controls without values; showForm fills them later.
QWidget* TFormDtStCert::buildDataPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* print = new QGroupBox(QStringLiteral(" Stampa ... "), page);
    auto* printLayout = new QVBoxLayout(print);
    PreviousBox = PrintSettingsCheck(print, "CheckBox2", QStringLiteral("Certificati precedenti"));
    InsuranceBox = PrintSettingsCheck(print, "CheckBox4", QStringLiteral("Dichiarazione Polizza Infortuni"));
    printLayout->addWidget(PreviousBox);
    printLayout->addWidget(InsuranceBox);
    layout->addWidget(print);

    auto* colours = new QGroupBox(QStringLiteral(" Colori "), page);
    auto* colourLayout = new QHBoxLayout(colours);
    ColourPrintBox = PrintSettingsCheck(colours, "CheckBox1", QStringLiteral("stampa a colori"));
    colourLayout->addWidget(ColourPrintBox);
    const char* names[] = {"Panel2", "Panel3"};
    const QString captions[] = {QStringLiteral("Etichette"), QStringLiteral("Linee")};
    // Index 0 is the label colour and 1 the line colour, the order that showColours and pickColour
    // also rely on.
    for (int i = 0; i < 2; ++i) {
        auto* panel = new QPushButton(captions[i], colours);
        panel->setObjectName(QString::fromLatin1(names[i]));
        // A push button in a QDialog is auto-default unless told otherwise, and Enter could then
        // open a colour picker.
        panel->setAutoDefault(false);
        ColourPanels[std::size_t(i)] = panel;
        colourLayout->addWidget(panel);
        // i is captured by value, since the loop variable is gone when the click arrives.
        connect(panel, &QPushButton::clicked, this, [this, i] { pickColour(i); });
    }
    layout->addWidget(colours);
    JustifiedBox = PrintSettingsCheck(page, "CheckBox5", QStringLiteral("Giustifica"));
    layout->addWidget(JustifiedBox);
    layout->addStretch(1);
    return page;
}

QWidget* TFormDtStCert::buildSizesPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* columns = new QGroupBox(QStringLiteral(" Colonne in % "), page);
    auto* grid = new QGridLayout(columns);
    grid->addWidget(new QLabel(QStringLiteral("Lista Certificati:"), columns), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Importi:"), columns), 2, 0);
    const char* names[] = {"SpinEdit6", "SpinEdit7", "SpinEdit8", "SpinEdit9", "SpinEdit10"};
    const QString labels[] = {QStringLiteral("Numero"), QStringLiteral("Data"), QStringLiteral("Importo"),
                              QStringLiteral("Parziali"), QStringLiteral("Totali")};
    // Grid rows 0 and 2 hold the captions, so the first three widths go to row 1 and the last two
    // to row 3. For i = 4, "Totali", that gives row 3, column 1.
    for (int i = 0; i < 5; ++i) {
        WidthEdits[std::size_t(i)] = PrintSettingsSpin(columns, names[i], 0, 100);
        const int row = i < 3 ? 1 : 3;
        const int column = i < 3 ? i : i - 3;
        auto* cell = new QHBoxLayout;
        cell->addWidget(new QLabel(labels[i], columns));
        cell->addWidget(WidthEdits[std::size_t(i)]);
        grid->addLayout(cell, row, column);
    }
    layout->addWidget(columns);

    auto* lines = new QHBoxLayout;
    FitColumnsBox = PrintSettingsCheck(page, "CheckBox3", QStringLiteral("Adegua alla dimensione dei caratteri "));
    lines->addWidget(FitColumnsBox);
    lines->addWidget(new QLabel(QStringLiteral("Spessore Linee "), page));
    ThicknessEdit = PrintSettingsSpin(page, "SpinEdit1", 0, 20);
    lines->addWidget(ThicknessEdit);
    lines->addWidget(new QLabel(QStringLiteral("Interlinea"), page));
    LineSpacingBox = new QComboBox(page);
    LineSpacingBox->setObjectName(QStringLiteral("ComboBox1"));
    // The spacing is free text: the user may type a value that is not listed, and NoInsert keeps
    // typed entries out of the list.
    LineSpacingBox->setEditable(true);
    LineSpacingBox->setInsertPolicy(QComboBox::NoInsert);
    LineSpacingBox->addItems(LineSpacingItems());
    lines->addWidget(LineSpacingBox);
    layout->addLayout(lines);

    auto* margins = new QGroupBox(QStringLiteral(" Margini di Stampa in % "), page);
    auto* marginGrid = new QGridLayout(margins);
    TopEdit = PrintSettingsSpin(margins, "SpinEdit2", 0, 100);
    BottomEdit = PrintSettingsSpin(margins, "SpinEdit3", 0, 100);
    LeftEdit = PrintSettingsSpin(margins, "SpinEdit4", 0, 100);
    RightEdit = PrintSettingsSpin(margins, "SpinEdit5", 0, 100);
    const QString marginCaptions[] = {QStringLiteral("Superiore"), QStringLiteral("Inferiore"),
                                      QStringLiteral("Sinistro"), QStringLiteral("Destro")};
    QSpinBox* marginEdits[] = {TopEdit, BottomEdit, LeftEdit, RightEdit};
    // Two margins per row, each a label followed by its edit. For i = 3, "Destro", the row is 1,
    // the label is in column 2 and the edit in column 3.
    for (int i = 0; i < 4; ++i) {
        marginGrid->addWidget(new QLabel(marginCaptions[i], margins), i / 2, (i % 2) * 2);
        marginGrid->addWidget(marginEdits[i], i / 2, (i % 2) * 2 + 1);
    }
    layout->addWidget(margins);

    FontButton = PrintSettingsButton(page, QStringLiteral("Caratteri di default"));
    connect(FontButton, &QPushButton::clicked, this, [this] {
        // The font is no control of the dialog: the layout takes the choice at once.
        FontDialogValues v = FontDialogStart(PrintLayout.DefaultFont);
        // The picker is tested first because calling an empty std::function throws. A cancelled
        // dialog leaves the layout's font as it was, since only v was edited.
        if (fontPicker && fontPicker(v)) PrintLayout.DefaultFont = FontFromDialog(v);
    });
    layout->addWidget(FontButton);
    layout->addStretch(1);
    return page;
}

void TFormDtStCert::showForm() {
    const PrintSettingsForm& f = form_;
    SetCaption(this, f.Caption);
    // The tick list may be shorter than two; a missing entry shows as unticked.
    PreviousBox->setChecked(f.OptionTicks.size() > 0 && f.OptionTicks[0]);
    InsuranceBox->setChecked(f.OptionTicks.size() > 1 && f.OptionTicks[1]);
    ColourPrintBox->setChecked(f.ColourPrint);
    JustifiedBox->setChecked(f.Justified);
    // Edit positions and width indexes differ: edit 3, "Parziali", shows Widths[4], because
    // Widths[3] has no edit here.
    for (std::size_t i = 0; i < WidthEdits.size(); ++i) WidthEdits[i]->setValue(f.Widths[CertWidthAt[i]]);
    FitColumnsBox->setChecked(f.FitColumns);
    ThicknessEdit->setValue(f.Thickness);
    // Sets the text and not an index, so a spacing absent from the list is still shown.
    LineSpacingBox->setEditText(f.LineSpacingText);
    TopEdit->setValue(f.TopMargin);
    BottomEdit->setValue(f.BottomMargin);
    LeftEdit->setValue(f.LeftMargin);
    RightEdit->setValue(f.RightMargin);
    showColours();
}

// The reverse of showForm. The tick list is padded to two entries before it is indexed, so a list
// holding one entry gains a false; entries after the second are kept. Colours are not read here,
// as pickColour has already stored them.
void TFormDtStCert::readForm() {
    PrintSettingsForm& f = form_;
    while (f.OptionTicks.size() < 2) f.OptionTicks << false;
    f.OptionTicks[0] = PreviousBox->isChecked();
    f.OptionTicks[1] = InsuranceBox->isChecked();
    f.ColourPrint = ColourPrintBox->isChecked();
    f.Justified = JustifiedBox->isChecked();
    // Width entries without an edit, such as Widths[3], keep their values.
    for (std::size_t i = 0; i < WidthEdits.size(); ++i) f.Widths[CertWidthAt[i]] = WidthEdits[i]->value();
    f.FitColumns = FitColumnsBox->isChecked();
    f.Thickness = ThicknessEdit->value();
    f.LineSpacingText = LineSpacingBox->currentText();
    f.TopMargin = TopEdit->value();
    f.BottomMargin = BottomEdit->value();
    f.LeftMargin = LeftEdit->value();
    f.RightMargin = RightEdit->value();
}

// Paints each button in its own colour and picks a caption that stays readable on it. Lightness
// runs from 0 to 255: a grey of 200 gets black text, a dark blue of 0, 0, 128 has lightness 64 and
// gets white.
void TFormDtStCert::showColours() {
    const int values[] = {form_.LabelColour, form_.RuleColour};
    for (std::size_t i = 0; i < 2; ++i) {
        const QColor c = WindowsColour(values[i]);
        const QString text = c.lightness() < 128 ? QStringLiteral("white") : QStringLiteral("black");
        ColourPanels[i]->setStyleSheet(QStringLiteral("background-color: %1; color: %2;").arg(c.name(), text));
    }
}

// The picker edits a local copy, and the form's field is written only after confirmation, so
// cancelling changes nothing. The buttons are then repainted from the form.
void TFormDtStCert::pickColour(int panel) {
    int* field = panel == 0 ? &form_.LabelColour : &form_.RuleColour;
    int colour = ColourDialogStart(*field);
    if (!colourPicker || !colourPicker(colour)) return;
    *field = colour;
    showColours();
}

// Reads the controls first so that the print uses what is on screen. On success the dialog closes
// as accepted, for a preview as well as a print; otherwise it stays open and its controls are
// filled again from the form.
void TFormDtStCert::printOrPreview(bool preview) {
    readForm();
    // The print starts from the button, the dialog still behind its preview.
    if (StartCertificatePrint(form_, preview))
        accept();
    else
        showForm();
}

// Without the read, the final showForm would overwrite unsaved edits with older form values;
// without the show, changes the step made to the form would stay invisible and the next readForm
// would undo them. The step must be callable, as it is not tested for being empty.
void TFormDtStCert::act(const std::function<void()>& step) {
    readForm();
    step();
    showForm();
}

}  // namespace quib
