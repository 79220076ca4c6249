/*
 * Builds the article editor's window and keeps its widgets in step with the ArticleForm held by
 * TheArticleEditor. Typing travels from the widgets to the form through the handlers set in
 * connectControls, while showEditor copies the form back into the widgets with filling_ raised, so
 * that signals caused by the filling are not taken for user input. updateState is the lighter
 * refresh for use while the user types. Commands and closing requests go to the editor, and the
 * window leaves the screen when closeEditor is called. CreateForm5 has to run first, since it
 * makes the window and installs it as the editor's view.
 */
#include "pricelists/ui/article_editor_window.h"

#include "core/ui/calculator_window.h"
#include "core/ui/gradient_bar.h"

#include "core/colours.h"
#include "core/text.h"
#include "pricelists/description_tools.h"
#include "pricelists/price_list_params.h"
#include "pricelists/ui/category_lists_dialog.h"
#include "pricelists/ui/find_replace_dialog.h"
#include "pricelists/ui/price_list_params_dialog.h"
#include "pricelists/ui/units_window.h"
#include "core/ui/scheme_colours.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace quib {

// Null until CreateForm5 runs, and null again after the window is destroyed, because the destroyed
// handler set there resets it.
TForm5* Form5 = nullptr;

namespace {

// Push buttons inside a QDialog are auto-default unless told otherwise, and Enter in a text box
// would then click one of them.
QPushButton* EditorButton(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}

QToolButton* MakeTool(QToolBar* bar, const QString& caption, const QString& hint) {
    auto* b = new QToolButton(bar);
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    bar->addWidget(b);
    return b;
}

// The box's lines: one per paragraph (an empty box has none).
QStringList BoxLines(const QPlainTextEdit* box) {
    // Splitting an empty string would give a list with one empty entry, so the empty box is
    // handled apart. A text that ends in a line break keeps its last empty line: "a\n" gives "a"
    // and "".
    const QString text = box->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Writes only a differing text, because setText moves the cursor to the end and drops the undo
// history. A refresh that changes nothing therefore leaves the user's cursor alone.
void SetText(QLineEdit* box, const QString& text) {
    if (box->text() != text) box->setText(text);
}

// Spares the caret and the undo history when the lines are unchanged, since setPlainText resets
// both. A list holding one empty string never compares equal, as an empty box reads back as no
// lines, so it is written again each time.
void SetLines(QPlainTextEdit* box, const QStringList& lines) {
    if (BoxLines(box) == lines) return;
    box->setPlainText(lines.join(QLatin1Char('\n')));
}

void SetItems(QComboBox* box, const QStringList& items) {
    QStringList current;
    for (int i = 0; i < box->count(); ++i) current << box->itemText(i);
    if (current == items) return;
    // clear() empties the edit field too, and adding items to an empty box selects the first of
    // them. The typed text is kept here and put back after the list is rebuilt.
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    box->setEditText(text);
}

// Unlike textEdited on a line edit, editTextChanged is also emitted for a text set by the program,
// so callers that must not alter the form have to raise filling_ first.
void SetComboText(QComboBox* box, const QString& text) {
    if (box->currentText() != text) box->setEditText(text);
}

}  // namespace

// --- Building the window -------------------------------------------------------------------

TForm5::TForm5(QWidget* parent) : QuibDialog(QStringLiteral("Form5"), parent) {
    setWindowTitle(QStringLiteral("Elenco Prezzi"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    buildTools(layout);
    auto* middle = new QHBoxLayout;
    middle->addWidget(buildArticlePanel(), 1);
    middle->addWidget(buildDataPanel());
    layout->addLayout(middle, 1);
    gradient_ = new GradientBar(this);
    gradient_->setFixedHeight(4);
    layout->addWidget(gradient_);
    layout->addWidget(buildButtonPanel());
    // Comes after the four builders because it connects to the widgets they create; any pointer
    // still null here would be dereferenced.
    connectControls();
    resize(900, 600);
}

TForm5::~TForm5() {
    // The view is withdrawn only if it is still this window, so a view installed in the meantime
    // stays in place.
    if (TheArticleEditor.View() == this) TheArticleEditor.SetView(nullptr);
}

// The description tools above the boxes; the tools of the article's data stand in the data
// panel (buildDataPanel).
void TForm5::buildTools(QLayout* layout) {
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ShortDescriptionTool =
        MakeTool(bar, QStringLiteral("Descr. ridotta"), QStringLiteral("Crea descrizione ridotta"));
    UnwrapFullTool =
        MakeTool(bar, QStringLiteral("Allinea intera"), QStringLiteral("Allinea la descrizione intera"));
    UnwrapShortTool =
        MakeTool(bar, QStringLiteral("Allinea ridotta"), QStringLiteral("Allinea la descrizione ridotta"));
    bar->addSeparator();
    ReplaceTool = MakeTool(bar, QStringLiteral("Sostituisci"),
                           QStringLiteral("Ricerca e sostituisce una parola in tutta la descrizione estesa"));
    // This tool and AppendFinalLineTool are enabled in updateState, not with the other tools in
    // showEditor, so their state is asked for again after an edit as well as after a full refill.
    ContinueReplaceTool = MakeTool(bar, QStringLiteral("Continua"),
                                   QStringLiteral("Continua la ricerca, sostituisce e salva l'articolo"));
    bar->addSeparator();
    FinalLineTool = MakeTool(
        bar, QStringLiteral("Riga finale"),
        QStringLiteral("Aggiunge una determinata riga finale alla descrizione intera dell'articolo"));
    AppendFinalLineTool = MakeTool(
        bar, QStringLiteral("Aggiungi riga"),
        QStringLiteral("Aggiunge la riga finale, precedentemente definita, alla descrizione intera e salva"));
    layout->addWidget(bar);
}

QWidget* TForm5::buildArticlePanel() {
    auto* panel = new QWidget(this);
    auto* box = new QVBoxLayout(panel);
    box->setContentsMargins(0, 0, 0, 0);
    auto* codes = new QHBoxLayout;
    CodeBox = new QLineEdit(panel);
    CodeBox->setAlignment(Qt::AlignRight);
    CodeBox->setMaximumWidth(120);
    AlphaCodeBox = new QLineEdit(panel);
    AlphaCodeBox->setMaxLength(AlphaCodeChars);
    auto* codeLabel = new QLabel(QStringLiteral("Codice numerico"), panel);
    auto* alphaLabel = new QLabel(QStringLiteral("Codice alfanumerico"), panel);
    codeLabel->setBuddy(CodeBox);
    alphaLabel->setBuddy(AlphaCodeBox);
    codes->addWidget(codeLabel);
    codes->addWidget(CodeBox);
    codes->addSpacing(12);
    codes->addWidget(alphaLabel);
    codes->addWidget(AlphaCodeBox, 1);
    box->addLayout(codes);
    ShortBox = new QPlainTextEdit(panel);
    ShortBox->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Four text lines plus 12 pixels for frame and margins: with a line spacing of 16 the box is
    // 76 pixels high. FullBox has the stretch and takes the remaining height.
    ShortBox->setFixedHeight(ShortBox->fontMetrics().lineSpacing() * 4 + 12);
    box->addWidget(ShortBox);
    FullBox = new QPlainTextEdit(panel);
    FullBox->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->addWidget(FullBox, 1);
    SizeLabel = new QLabel(panel);
    box->addWidget(SizeLabel);

    auto* categories = new QGridLayout;
    const std::array<QString, 3> names = {QStringLiteral("Corpo d'opera"), QStringLiteral("Categoria"),
                                          QStringLiteral("Sub-Categoria")};
    for (std::size_t i = 0; i < 3; ++i) {
        CategoryLabels[i] = new QLabel(names[i], panel);
        CategoryBoxes[i] = new QComboBox(panel);
        CategoryBoxes[i]->setEditable(true);
        // Without NoInsert, Enter in an editable combo box would add the typed text to its list.
        // The list is meant to hold just what SetItems takes from the editor's choices.
        CategoryBoxes[i]->setInsertPolicy(QComboBox::NoInsert);
        // The width follows the 20 characters set below instead of the longest item, so a long
        // category name does not widen the whole panel.
        CategoryBoxes[i]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        CategoryBoxes[i]->setMinimumContentsLength(20);
        CategoryLabels[i]->setBuddy(CategoryBoxes[i]);
        categories->addWidget(CategoryLabels[i], int(i), 0);
        categories->addWidget(CategoryBoxes[i], int(i), 1);
    }
    categories->setColumnStretch(1, 1);
    box->addLayout(categories);
    return panel;
}

QWidget* TForm5::buildDataPanel() {
    auto* panel = new QWidget(this);
    auto* box = new QVBoxLayout(panel);
    box->setContentsMargins(0, 0, 0, 0);
    PriceGroup = new QGroupBox(QStringLiteral(" Prezzi "), panel);
    auto* prices = new QGridLayout(PriceGroup);
    for (std::size_t i = 0; i < 3; ++i) {
        // The label is left without text because the currency it shows is read from
        // PriceColumnCurrency at each showEditor.
        PriceLabels[i] = new QLabel(PriceGroup);
        PriceBoxes[i] = new QLineEdit(PriceGroup);
        PriceBoxes[i]->setAlignment(Qt::AlignRight);
        PriceLabels[i]->setBuddy(PriceBoxes[i]);
        prices->addWidget(PriceLabels[i], int(i), 0);
        prices->addWidget(PriceBoxes[i], int(i), 1);
    }
    box->addWidget(PriceGroup);

    auto* data = new QGridLayout;
    UnitBox = new QComboBox(panel);
    UnitBox->setEditable(true);
    UnitBox->setInsertPolicy(QComboBox::NoInsert);
    auto* unitLabel = new QLabel(QStringLiteral("Unità di misura"), panel);
    unitLabel->setBuddy(UnitBox);
    data->addWidget(unitLabel, 0, 0);
    data->addWidget(UnitBox, 0, 1);
    LabourBox = new QLineEdit(panel);
    LabourBox->setAlignment(Qt::AlignRight);
    LabourBox->setToolTip(QStringLiteral("% Mano d'opera"));
    auto* labourLabel = new QLabel(QStringLiteral("% Manodopera"), panel);
    labourLabel->setToolTip(QStringLiteral("% Mano d'opera"));
    labourLabel->setBuddy(LabourBox);
    data->addWidget(labourLabel, 1, 0);
    data->addWidget(LabourBox, 1, 1);
    SafetyBox = new QLineEdit(panel);
    SafetyBox->setAlignment(Qt::AlignRight);
    auto* safetyLabel = new QLabel(QStringLiteral("% Sicurezza"), panel);
    safetyLabel->setBuddy(SafetyBox);
    data->addWidget(safetyLabel, 2, 0);
    data->addWidget(SafetyBox, 2, 1);
    box->addLayout(data);

    auto* kind = new QGroupBox(panel);
    auto* kindBox = new QHBoxLayout(kind);
    MeasureButton = new QRadioButton(QStringLiteral("misura"), kind);
    LumpSumButton = new QRadioButton(QStringLiteral("a corpo"), kind);
    kindBox->addWidget(MeasureButton);
    kindBox->addWidget(LumpSumButton);
    // The two radio buttons share a parent and so exclude each other. This choice is made before
    // connectControls runs, so it does not reach the form.
    MeasureButton->setChecked(true);
    box->addWidget(kind);

    NotPrintedBox = new QCheckBox(QStringLiteral("Non stampare nell'Elenco P."), panel);
    box->addWidget(NotPrintedBox);
    AutoShortBox = new QCheckBox(QStringLiteral("crea descr. ridotta"), panel);
    AutoShortBox->setToolTip(
        QStringLiteral("Crea in modo automatico la descrizione ridotta durante il salvataggio"));
    box->addWidget(AutoShortBox);
    box->addStretch();

    auto* tools = new QGridLayout;
    // Makes a button owned by the panel and places it in the grid. The lambda captures locals by
    // reference, so it must not outlive this function.
    auto tool = [&](const QString& caption, const QString& hint, int row, int column) {
        auto* b = new QToolButton(panel);
        b->setText(caption);
        b->setToolTip(hint);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        tools->addWidget(b, row, column);
        return b;
    };
    CategoriesTool = tool(QStringLiteral("Categorie"), QStringLiteral("Modifica Categorie"), 0, 0);
    UnitsTool = tool(QStringLiteral("Unità mis."), QStringLiteral("Modifica Unità di misura"), 0, 1);
    ParametersTool = tool(QStringLiteral("Parametri"), QStringLiteral("Modifica Parametri"), 1, 0);
    CalculatorTool = tool(QStringLiteral("Calcolatrice"), QStringLiteral("Visualizza la calcolatrice"), 1, 1);
    DuplicateTool = tool(QStringLiteral("Duplica"), QStringLiteral("Duplica articolo"), 2, 0);
    ResetTool = tool(QStringLiteral("Azzera"), QStringLiteral("Azzera dati"), 2, 1);
    box->addLayout(tools);
    panel->setMinimumWidth(260);
    return panel;
}

QWidget* TForm5::buildButtonPanel() {
    buttonPanel_ = new QWidget(this);
    MarkSchemePart(buttonPanel_, SchemePart::ButtonPanel);
    // A plain child widget does not fill its own background by default, so a colour given to the
    // panel would not show without this.
    buttonPanel_->setAutoFillBackground(true);
    auto* bar = new QHBoxLayout(buttonPanel_);
    bar->setContentsMargins(6, 4, 6, 4);
    NavigationBar = new QWidget(buttonPanel_);
    auto* nav = new QHBoxLayout(NavigationBar);
    nav->setContentsMargins(0, 0, 0, 0);
    NavigationLabel = new QLabel(NavigationBar);
    NavigationScroll = new QScrollBar(Qt::Horizontal, NavigationBar);
    NavigationScroll->setMinimumWidth(160);
    PreviousButton = EditorButton(QStringLiteral("Prec."), NavigationBar);
    NextButton = EditorButton(QStringLiteral("Succ."), NavigationBar);
    nav->addWidget(NavigationLabel);
    nav->addWidget(NavigationScroll);
    nav->addWidget(PreviousButton);
    nav->addWidget(NextButton);
    bar->addWidget(NavigationBar);
    bar->addStretch();
    SaveButton = EditorButton(QStringLiteral("&Salva"), buttonPanel_);
    FineButton = EditorButton(QStringLiteral("&Fine"), buttonPanel_);
    // This button is obtained from helpButton() instead of being created here. Its minimum and
    // maximum widths are lifted below so that the layout can size it for the word "Help".
    HelpButton = helpButton();
    HelpButton->setText(QStringLiteral("Help"));
    HelpButton->setMinimumWidth(0);
    HelpButton->setMaximumWidth(QWIDGETSIZE_MAX);
    bar->addWidget(SaveButton);
    bar->addWidget(FineButton);
    bar->addWidget(HelpButton);
    return buttonPanel_;
}

void TForm5::connectControls() {
    // The handlers below keep this reference after the function returns. That holds as long as
    // Form remains the same object inside TheArticleEditor; a new article has to be written into
    // it, not put in its place.
    ArticleForm& form = editor().Form;
    // What the user types goes into the form at once, marked as modified.
    connect(CodeBox, &QLineEdit::textEdited, this, [this, &form](const QString& text) {
        form.Code = text;
        form.CodeModified = true;
        updateState();
    });
    connect(AlphaCodeBox, &QLineEdit::textEdited, this, [this, &form](const QString& text) {
        // The alphanumeric code is written in capitals as it is typed.
        const QString upper = UpperText(text);
        if (upper != text) {
            // setText moves the cursor to the end, so its place is saved and restored. Typing "b"
            // between "A" and "C" gives "AbC" with the cursor at 2; after the rewrite it would
            // stand at 3, and it is set back to 2. The setText call emits no textEdited, so this
            // handler does not call itself.
            const int cursor = AlphaCodeBox->cursorPosition();
            AlphaCodeBox->setText(upper);
            AlphaCodeBox->setCursorPosition(cursor);
        }
        form.AlphaCode = upper;
        form.AlphaCodeModified = true;
        updateState();
    });
    connect(ShortBox, &QPlainTextEdit::textChanged, this, [this, &form] {
        // QPlainTextEdit has no signal for user edits alone: textChanged also comes from SetLines.
        // Without this check a refill would mark the description as modified.
        if (filling_) return;
        form.ShortLines = BoxLines(ShortBox);
        form.ShortModified = true;
    });
    connect(FullBox, &QPlainTextEdit::textChanged, this, [this, &form] {
        if (filling_) return;
        form.FullLines = BoxLines(FullBox);
        form.FullModified = true;
        updateState();
    });
    for (std::size_t i = 0; i < 3; ++i) {
        connect(PriceBoxes[i], &QLineEdit::textEdited, this, [&form, i](const QString& text) {
            form.Prices[i] = text;
            form.PriceModified[i] = true;
        });
        // The filter lets eventFilter see Enter and the loss of focus, the two moments at which
        // normalizeBox rewrites the number.
        PriceBoxes[i]->installEventFilter(this);
        // The signal covers typing, a pick from the list and a text set by the program. The form
        // is written only outside a refill, but the hints follow the text in every case, so that a
        // name too long for the box can still be read.
        connect(CategoryBoxes[i], &QComboBox::editTextChanged, this, [this, &form, i](const QString& text) {
            if (!filling_) form.Categories[i] = text;
            CategoryBoxes[i]->setToolTip(text);
            CategoryLabels[i]->setToolTip(text);
        });
    }
    // The filter goes on the inner line edit because that is the widget receiving the keys in an
    // editable combo box. It lets eventFilter report Enter and Tab to the editor.
    CategoryBoxes[2]->lineEdit()->installEventFilter(this);
    connect(LabourBox, &QLineEdit::textEdited, this, [&form](const QString& text) {
        form.Labour = text;
        form.LabourModified = true;
    });
    connect(SafetyBox, &QLineEdit::textEdited, this, [&form](const QString& text) {
        form.Safety = text;
        form.SafetyModified = true;
    });
    // AlphaCodeBox is left out: its text is not a number, and normalizeBox has no case for it.
    for (QLineEdit* box : {CodeBox, LabourBox, SafetyBox}) box->installEventFilter(this);
    connect(UnitBox, &QComboBox::editTextChanged, this, [this, &form](const QString& text) {
        if (!filling_) form.Unit = text;
    });
    // One connection serves both buttons. Since they exclude each other, choosing "misura"
    // switches this one off, and the handler then stores false.
    connect(LumpSumButton, &QRadioButton::toggled, this, [this, &form](bool on) {
        if (!filling_) form.LumpSum = on;
    });
    connect(NotPrintedBox, &QCheckBox::toggled, this, [this, &form](bool on) {
        if (!filling_) form.NotPrinted = on;
    });
    // This choice goes through SetAutoShort and not into the form, and showEditor reads it back
    // from the editor itself.
    connect(AutoShortBox, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) editor().SetAutoShort(on);
    });

    connect(SaveButton, &QPushButton::clicked, this, [this] { editor().PressSave(); });
    // Goes through reject so that the button takes the same path as Esc and the close box.
    connect(FineButton, &QPushButton::clicked, this, &TForm5::reject);
    // Changing the range or the value in showEditor can emit valueChanged too. Without the check,
    // showing an article would ask the editor to move to another one.
    connect(NavigationScroll, &QScrollBar::valueChanged, this, [this](int value) {
        if (!filling_) editor().MoveTo(value);
    });
    connect(PreviousButton, &QPushButton::clicked, this, [this] { editor().MovePrevious(); });
    connect(NextButton, &QPushButton::clicked, this, [this] { editor().MoveNext(); });

    connect(ShortDescriptionTool, &QToolButton::clicked, this, [this] { editor().MakeShortDescription(); });
    connect(UnwrapFullTool, &QToolButton::clicked, this, [this] { editor().UnwrapFullDescription(); });
    connect(UnwrapShortTool, &QToolButton::clicked, this, [this] { editor().UnwrapShortDescription(); });
    connect(CategoriesTool, &QToolButton::clicked, this, [this] {
        if (ShowCategoryLists(editor().Slot, QStringLiteral("elencop/categorie_ep.html"), 1, this))
            editor().CategoriesSaved();
    });
    // The unit choices are refreshed however the window was closed, because its outcome is not
    // tested.
    connect(UnitsTool, &QToolButton::clicked, this, [this] {
        QString unit;
        ShowUnitsOfMeasure(true, editor().Form.Unit, unit);
        editor().RefreshUnits();
    });
    // Needs the full showEditor and not updateState, since details such as the currencies of the
    // price columns are read again only there.
    connect(ParametersTool, &QToolButton::clicked, this, [this] {
        if (EditPriceListParameters(editor().Slot, this)) showEditor();
    });
    connect(CalculatorTool, &QToolButton::clicked, this, [this] { ShowCalculator(QString(), CalculatorPlain, this); });
    connect(DuplicateTool, &QToolButton::clicked, this, [this] { editor().DuplicateArticle(); });
    connect(ResetTool, &QToolButton::clicked, this, [this] { editor().ResetData(); });
    connect(ReplaceTool, &QToolButton::clicked, this, [this] { editor().FindAndReplace(); });
    connect(ContinueReplaceTool, &QToolButton::clicked, this, [this] { editor().ContinueReplaceAndSave(); });
    connect(FinalLineTool, &QToolButton::clicked, this, [this] { editor().AskFinalLine(); });
    connect(AppendFinalLineTool, &QToolButton::clicked, this, [this] { editor().AppendFinalLineAndSave(); });
}

// --- The editor's view ---------------------------------------------------------------------

void TForm5::showEditor() {
    const ArticleEditor& e = editor();
    const ArticleForm& form = e.Form;
    // Stays raised until all widgets are written. Handlers that also fire for changes made by the
    // program test it; without it the refill would write into the form and could trigger a move to
    // another article.
    filling_ = true;
    SetCaption(this, e.Caption());
    setHelpPage(e.HelpPage);

    SetText(CodeBox, form.Code);
    SetText(AlphaCodeBox, form.AlphaCode);
    // Has to be compared before SetLines, after which the box and the form would normally agree
    // and the change could no longer be seen.
    const bool newFull = BoxLines(FullBox) != form.FullLines;
    SetLines(ShortBox, form.ShortLines);
    SetLines(FullBox, form.FullLines);
    if (newFull) {
        QTextCursor caret = FullBox->textCursor();
        // characterCount includes the closing paragraph mark, so the last valid position is one
        // less. An empty text gives min(3, 0) = 0, "ab" gives min(3, 2) = 2, and longer texts put
        // the caret after the third character.
        caret.setPosition(std::min(3, FullBox->document()->characterCount() - 1));
        FullBox->setTextCursor(caret);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        SetText(PriceBoxes[i], form.Prices[i]);
        PriceLabels[i]->setText(PriceColumnCurrency[i]);
        // The columns are counted from 1 for the user: index 0 gives "Prezzo 1 in " followed by
        // the currency.
        const QString hint = QStringLiteral("Prezzo %1 in ").arg(i + 1) + PriceColumnCurrency[i];
        PriceLabels[i]->setToolTip(hint);
        PriceBoxes[i]->setToolTip(hint);
        // The list comes before the text because SetItems restores the text shown so far;
        // SetComboText then replaces it with the one from the form.
        SetItems(CategoryBoxes[i], e.CategoryChoices[i]);
        SetComboText(CategoryBoxes[i], form.Categories[i]);
        // Set here as well because SetComboText emits no signal when the text is already right,
        // and the editTextChanged handler would then not update the hints.
        CategoryBoxes[i]->setToolTip(form.Categories[i]);
        CategoryLabels[i]->setToolTip(form.Categories[i]);
    }
    SetItems(UnitBox, e.UnitChoices);
    SetComboText(UnitBox, form.Unit);
    (form.LumpSum ? LumpSumButton : MeasureButton)->setChecked(true);
    SetText(LabourBox, form.Labour);
    SetText(SafetyBox, form.Safety);
    NotPrintedBox->setChecked(form.NotPrinted);
    AutoShortBox->setChecked(e.AutoShortBox);

    // Read-only boxes, unlike disabled ones, still let the user select and copy their text.
    // normalizeBox also looks at this state and leaves such boxes alone.
    const bool readOnly = e.ReadOnly();
    for (QPlainTextEdit* box : {ShortBox, FullBox}) box->setReadOnly(readOnly);
    for (QLineEdit* box :
         {CodeBox, AlphaCodeBox, PriceBoxes[0], PriceBoxes[1], PriceBoxes[2], LabourBox, SafetyBox})
        box->setReadOnly(readOnly);

    // CalculatorTool is not in the list below, so this leaves it as it is. DuplicateTool has a
    // condition of its own.
    const bool tools = e.EditToolsEnabled();
    for (QToolButton* b : {ShortDescriptionTool, UnwrapFullTool, UnwrapShortTool, CategoriesTool, UnitsTool,
                           ParametersTool, ResetTool, ReplaceTool, FinalLineTool})
        b->setEnabled(tools);
    AutoShortBox->setVisible(tools);
    DuplicateTool->setEnabled(e.DuplicateEnabled());

    SaveButton->setText(e.SaveCaption());
    SaveButton->setVisible(e.SaveVisible());
    FineButton->setVisible(e.FineVisible());

    NavigationBar->setVisible(e.NavigationVisible());
    NavigationLabel->setText(e.NavigationText());
    // Positions count from 1, and a count of 0 still gives the range 1 to 1. The range is set
    // before the value because setValue cuts to the current range: going from 5 articles to 12,
    // position 9 would otherwise end up as 5.
    NavigationScroll->setRange(1, std::max(1, e.NavigationCount));
    NavigationScroll->setValue(e.NavigationPosition);
    filling_ = false;
    updateState();
    // Must follow updateState, which sets the enabled state tested here; a disabled button cannot
    // take the focus.
    if (e.Mode == ChooseMode && SaveButton->isEnabled()) SaveButton->setFocus();
}

// Touches only enabled states and two texts the user cannot edit, so the typing handlers can call
// it without moving a caret or setting off a change signal of the input boxes.
void TForm5::updateState() {
    const ArticleEditor& e = editor();
    SaveButton->setEnabled(e.SaveEnabled());
    SizeLabel->setText(e.SizeText());
    ContinueReplaceTool->setEnabled(e.ContinueReplaceEnabled());
    AppendFinalLineTool->setEnabled(e.AppendFinalLineEnabled());
}

void TForm5::runModal() {
    // closeEditor leaves this flag raised. If it were not lowered on reopening, reject would close
    // the window without asking the editor.
    closing_ = false;
    exec();
}

void TForm5::showModeless() {
    closing_ = false;
    // show() does nothing to a window already visible, so raise and activateWindow are what bring
    // an open editor to the front.
    show();
    raise();
    activateWindow();
}

void TForm5::closeEditor() {
    // Raised before done() so that a reject arriving during the closing goes straight to QDialog
    // instead of asking the editor again.
    closing_ = true;
    // A number left in a box is checked afresh the next time the window is opened, even if its
    // text is the same.
    normalized_.clear();
    done(QDialog::Rejected);
}

void TForm5::reject() {
    // While closing_ is false the window stays open here and the editor is only asked. It closes
    // when closeEditor is called, which raises the flag, so a refusal needs no undoing.
    if (closing_) {
        QDialog::reject();
        return;
    }
    editor().RequestClose();
}

// --- Number boxes and the sub-category box ------------------------------------------------

void TForm5::normalizeBox(QLineEdit* box) {
    // Focus can also change while the boxes are being filled, in read-only mode or while the
    // window is hidden; none of these is the user finishing a number.
    if (filling_ || box->isReadOnly() || !isVisible()) return;
    // Both tests are needed: value() returns a null string for a box not yet recorded, and that
    // equals an empty text, so an empty box would pass for one already handled.
    if (normalized_.value(box) == box->text() && normalized_.contains(box)) return;
    ArticleEditor& e = editor();
    if (box == CodeBox)
        e.NormalizeCode();
    else if (box == LabourBox)
        e.NormalizeLabour();
    else if (box == SafetyBox)
        e.NormalizeSafety();
    else
        for (int i = 0; i < 3; ++i)
            if (box == PriceBoxes[std::size_t(i)]) e.NormalizePrice(i);
    // Read after the editor's call, so what is remembered is the text left in the box, rewritten
    // or not. Leaving the box again without typing then does nothing.
    normalized_[box] = box->text();
}

bool TForm5::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Both keys report the sub-category, but only Enter is swallowed. Tab goes on to the
        // normal handling, so the focus still moves to the next widget.
        if (watched == CategoryBoxes[2]->lineEdit() && (enter || key == Qt::Key_Tab)) {
            editor().SubCategoryEntered();
            return enter;
        }
        // The sub-category box has already returned for Enter, so the line edits arriving here are
        // the number boxes. Swallowing the key keeps it from the dialog, and the focus stays in
        // the box.
        if (auto* box = qobject_cast<QLineEdit*>(watched); box && enter) {
            normalizeBox(box);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // If a message appeared from within normalizeBox, the box would lose the focus before its
        // text was recorded, and acting on that would start the same check again.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Another window coming up (a message) is not the user leaving the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            if (auto* box = qobject_cast<QLineEdit*>(watched); box && watched != CategoryBoxes[2]->lineEdit())
                normalizeBox(box);
    }
    return QuibDialog::eventFilter(watched, event);
}


void CreateForm5(QWidget* parent) {
    // A second call keeps the existing window, and its parent argument is ignored.
    if (Form5) return;
    Form5 = new TForm5(parent);
    TheArticleEditor.SetView(Form5);
    InstallFindReplaceDialog();
    // Runs from the QObject destructor, when the TForm5 part is already gone, so it touches only
    // globals. It clears the pointer, which lets CreateForm5 build a new window, and takes back
    // the find-and-replace dialog.
    QObject::connect(Form5, &QObject::destroyed, [] {
        Form5 = nullptr;
        SetFindReplaceDialog({});
    });
}

}  // namespace quib
