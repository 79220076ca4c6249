/*
 * Builds a modal editing window around a RowEditor: tools and menus, the grid of rows, two pages
 * of details and the closing buttons. The editor holds the rows and the editing state; the window
 * registers as its view and panel listener and redraws the details in ShowPanel when called back.
 * build has to run once before runModal, which resets the state, loads the document, runs the
 * dialog and tidies up. Commands go through runCommand, which first commits the cell being typed
 * into. The flag muted_ silences controls set by code, and closing_ marks the close question as
 * answered.
 */
#include "estimating/ui/row_editor_window.h"

#include "printing/grid_print_service.h"

#include "core/colours.h"
#include "core/dialogs.h"
#include "core/grid_utils.h"
#include "core/last_session.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/ui/calculator_window.h"
#include "core/ui/grid_widgets.h"
#include "estimating/row_grid_editing.h"
#include "estimating/row_grid_model.h"
#include "estimating/ui/row_grid_view.h"
#include "pricelists/categories.h"
#include "pricelists/ui/category_lists_dialog.h"
#include "core/ui/scheme_colours.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quib {

namespace {

// A total box never narrower than its text: a fixed minimum width would let the layout cut a
// large amount short on the left.
class NumberBox : public QLabel {
public:
    using QLabel::QLabel;
    // Recomputed from the current text, so the layout makes room as the amount grows: a text 80
    // pixels wide still gets 110, one of 150 gets 150.
    QSize minimumSizeHint() const override {
        const QSize text = QLabel::sizeHint();
        return {std::max(110, text.width()), text.height()};
    }
};

// The fixed vertical policy keeps the totals one line high when the page gets taller. The parent
// owns the label.
QLabel* NumberLabel(QWidget* parent) {
    auto* label = new NumberBox(parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameShape(QFrame::StyledPanel);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return label;
}

// These two texts are keys as well as hints: ToolAction compares them with the hint of each tool.
// If the tool table words them differently, the tool is not found and its check mark no longer
// follows the mode.
const QString kCopyDataHint = QStringLiteral("Copia dato");
const QString kRepeatRowHint = QStringLiteral("Ripeti ultima riga");

// Tells runCommand whether to hold back the cell's own fault message, because a save reports such
// a cell itself.
bool SavesDocument(RowEditorCommand command) {
    return command == RowEditorCommand::Save || command == RowEditorCommand::SaveAs;
}

}  // namespace

// Sets up the bare window only. The controls wait for build, since the texts, menus and tools they
// are made from arrive there.
RowEditorWindow::RowEditorWindow(const QString& windowName, RowEditor& editor, QWidget* parent)
    : QuibDialog(windowName, parent), editor_(editor) {
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);
    resize(1000, 680);
}

// The editor has to outlive the window, as it is still used here. It is detached as view only if
// no other view has replaced this one in the meantime; the panel listener holds a pointer to this
// window and must not stay behind.
RowEditorWindow::~RowEditorWindow() {
    if (editor_.view() == this) editor_.setView(nullptr);
    editor_.setPanelListener(nullptr);
}

// The order matters. texts_ is stored first because the toolbar and the pages read it;
// connectControls needs every control to exist; the window becomes the editor's view last, so that
// a callback finds the controls in place.
void RowEditorWindow::build(const RowEditorWindowTexts& texts, const std::vector<RowEditorMenuItem>& menu,
                            const std::vector<RowEditorToolButton>& tools) {
    texts_ = texts;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    buildToolbar(tools);
    buildMenus(menu);
    layout->setMenuBar(Menus);
    layout->addWidget(Tools);

    Grid = new RowGridView(this);
    // The model works on the editor's own grid through a pointer, not on a copy, so the window and
    // the editor see the same cells.
    model_ = new RowGridTableModel(&editor_.grid(), this);
    Grid->setGridModel(model_);
    layout->addWidget(Grid, 1);

    Pages = new QTabWidget(this);
    // On a narrow screen the pages scroll sideways rather than widen the window past it.
    for (auto [page, caption] : {std::pair{buildDataPage(), "Dati"}, std::pair{buildVariousPage(), "Vari"}}) {
        auto* scroll = new QScrollArea(Pages);
        scroll->setWidget(page);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // With the vertical bar switched off, a page cut short could not be scrolled. The minimum
        // height therefore covers the whole page plus the horizontal bar that may appear below it.
        scroll->setMinimumHeight(page->sizeHint().height() + scroll->horizontalScrollBar()->sizeHint().height());
        Pages->addTab(scroll, QString::fromLatin1(caption));
    }
    // Maximum stops the pages from growing past their size hint, so extra window height goes to
    // the grid, which has the stretch.
    Pages->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    layout->addWidget(Pages);
    layout->addWidget(buildBottomPanel());
    connectControls();
    editor_.setView(this);
}

// Makes one text-only action for each tool and keeps it in toolActions_ for ToolAction. The
// captions and hints come as UTF-8 text.
void RowEditorWindow::buildToolbar(const std::vector<RowEditorToolButton>& tools) {
    Tools = new QToolBar(this);
    MarkSchemePart(Tools, SchemePart::ButtonPanel);
    Tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Tools->setIconSize(QSize(16, 16));
    int separators = 0;
    for (const RowEditorToolButton& b : tools) {
        // An empty hint marks a separator, not a tool.
        if (*b.hint == '\0') {
            // The box of the copied datum stands after one of the separators.
            if (++separators == texts_.copyBoxAfterSeparator) {
                // The box is added just before the separator being counted is drawn: with
                // copyBoxAfterSeparator at 2 it stands behind the tools that lie between the first
                // and the second separator.
                CopyDataBox = new QLineEdit(Tools);
                CopyDataBox->setReadOnly(true);
                CopyDataBox->setToolTip(QStringLiteral("Dato da copiare"));
                CopyDataBox->setPlaceholderText(QStringLiteral("Dato da copiare"));
                CopyDataBox->setFixedWidth(120);
                Tools->addWidget(CopyDataBox);
            }
            Tools->addSeparator();
            continue;
        }
        const QString hint = QString::fromUtf8(b.hint);
        QAction* action = Tools->addAction(QString::fromUtf8(b.face));
        // The bare hint is kept as data because the visible tool tip may get a suffix below;
        // ToolAction looks the action up by this data.
        action->setData(hint);
        toolActions_ << action;
        // An empty function means that the command has no work behind it here; the action is then
        // shown disabled, and is not connected.
        const std::function<void()> run = commandFor(b.command);
        if (!run) {
            // Each command is enabled once its work is built.
            action->setEnabled(false);
            action->setToolTip(hint + QStringLiteral(" (") + QString::fromUtf8(kNotYetAvailable) + QStringLiteral(")"));
            continue;
        }
        action->setToolTip(hint);
        if (b.command == RowEditorCommand::CopyData || b.command == RowEditorCommand::RepeatRow)
            action->setCheckable(true);
        // Worked out now and captured by value: the entry b belongs to the caller's table, which
        // need not live as long as the connection.
        const bool saves = SavesDocument(b.command);
        connect(action, &QAction::triggered, this, [this, run, saves] { runCommand(run, saves); });
    }
    // No separator matched the configured place, so the box goes at the end. It has to exist in
    // any case: ShowPanel, runCommand and the key handling write to it without a check.
    if (!CopyDataBox) {
        CopyDataBox = new QLineEdit(Tools);
        CopyDataBox->setReadOnly(true);
        CopyDataBox->setPlaceholderText(QStringLiteral("Dato da copiare"));
        Tools->addWidget(CopyDataBox);
    }
}

// Fills the menu bar and the grid's pop-up menu in one pass. Neighbouring items with the same menu
// name share a menu: the names A, A, B give two menus, while A, B, A would give three, so the
// table has to keep the items of a menu together.
void RowEditorWindow::buildMenus(const std::vector<RowEditorMenuItem>& items) {
    Menus = new QMenuBar(this);
    GridMenu = new QMenu(this);
    QMenu* menu = nullptr;
    QString menuName;
    for (const RowEditorMenuItem& item : items) {
        const QString name = QString::fromUtf8(item.menu);
        // An item without a menu is in the pop-up menu alone.
        const bool popupOnly = name.isEmpty();
        // A pop-up item leaves menuName alone, so it may stand between two items of one menu
        // without splitting that menu.
        if (!popupOnly && name != menuName) {
            menu = Menus->addMenu(name);
            menuName = name;
        }
        if (*item.caption == '\0') {
            if (!popupOnly) menu->addSeparator();
            if (item.popup || popupOnly) GridMenu->addSeparator();
            continue;
        }
        const QString caption = QString::fromUtf8(item.caption);
        const std::function<void()> run = commandFor(item.command);
        // An item shown in both places gets two separate actions, each with its own connection.
        // The one of the menu bar comes first in menuItems_, so it is the one MenuItem finds.
        QList<QAction*> actions;
        if (!popupOnly) actions << menu->addAction(caption);
        if (item.popup || popupOnly) actions << GridMenu->addAction(caption);
        for (QAction* action : actions) {
            action->setData(caption);
            menuItems_ << action;
            if (run) {
                const bool saves = SavesDocument(item.command);
                connect(action, &QAction::triggered, this, [this, run, saves] { runCommand(run, saves); });
            } else {
                action->setEnabled(false);
                action->setToolTip(QString::fromUtf8(kNotYetAvailable));
            }
            // ShowPanel rewrites the captions of these actions as the current row changes, so they
            // are remembered by command.
            if (item.command == RowEditorCommand::Highlight) highlightItems_ << action;
            if (item.command == RowEditorCommand::FitColumns) spanItems_ << action;
            if (item.command == RowEditorCommand::EditRowArticle) editArticleItem_ = action;
        }
    }
    // Qt menus do not show the tool tips of their actions unless told to, and the note on a
    // disabled item would stay hidden.
    for (QMenu* m : Menus->findChildren<QMenu*>()) m->setToolTipsVisible(true);
    GridMenu->setToolTipsVisible(true);
}

// Prints from row 0 to the last filled row. The code columns are left-aligned besides those the
// report names; a layout without such a column has a negative number there, which is skipped.
void RowEditorWindow::printGridTable(const RowGrid& grid, int reportNumber) {
    QSet<int> left = ReportLeftAlignedColumns(reportNumber);
    for (int column : {grid.layout().numericCodeColumn, grid.layout().alphaCodeColumn})
        if (column >= 0) left.insert(column);
    // The total is the text of the BillTotal label, so it prints exactly as ShowPanel last wrote
    // it.
    PrintGrid(grid.cells, reportNumber, 0, 0, 0, grid.lastFilledRow(), 0, left, ReportColumnFlags(reportNumber),
              editor_.state().PrintTitle, QString(), QStringLiteral("Totale ") + BillTotal->text());
}

// Turns a command into the function that does it, or into an empty one when there is no case for
// it; buildToolbar and buildMenus test for that and disable the entry. The captured reference e
// stands for the editor itself and not for this local name, so the functions stay valid after the
// return for as long as the editor lives.
std::function<void()> RowEditorWindow::commandFor(RowEditorCommand command) {
    RowEditor& e = editor_;
    using C = RowEditorCommand;
    switch (command) {
    case C::Open: return [this] { OpenOtherDocument(); };
    case C::Archive:
        // Once the document is archived there is nothing left to ask: closing_ is set before
        // close() so that closeEvent lets it pass without the close question.
        return [this] {
            if (!archiveDocument()) return;
            closing_ = true;
            close();
        };
    case C::PrintTable:
        return [this] {
            if (editor_.confirmReadPartly()) printGridTable(editor_.grid(), texts_.tableReport);
        };
    // A plain close(), so the question in closeEvent is asked as for the other ways out.
    case C::Exit: return [this] { close(); };
    case C::CopyRow: return [&e] { e.copyRowToClipboard(true); };
    case C::AddRow: return [&e] { e.copyRowToClipboard(false); };
    case C::CopyRange: return [&e] { e.rowGroupToClipboard(true); };
    case C::AddRange: return [&e] { e.rowGroupToClipboard(false); };
    case C::Paste: return [&e] { e.pasteRows(); };
    case C::DeleteRow: return [&e] { e.deleteRow(); };
    case C::DeleteGroup: return [&e] { e.deleteRowGroup(); };
    case C::CopyGroup: return [&e] { e.copyRowGroup(); };
    case C::QuickEdit: return [&e] { e.quickEditColumn(); };
    case C::CopyData:
        return [this] {
            // The check mark is set from the mode the editor returns and not left to Qt's own
            // toggling, because the command may also come from a menu, where the tool would not
            // change by itself.
            const bool mode = editor_.toggleCopyDataMode();
            Grid->viewport()->setCursor(mode ? Qt::DragCopyCursor : Qt::ArrowCursor);
            if (QAction* tool = ToolAction(kCopyDataHint)) tool->setChecked(mode);
        };
    case C::RepeatRow:
        return [this] {
            const bool mode = editor_.toggleRepeatRowMode();
            if (QAction* tool = ToolAction(kRepeatRowHint)) tool->setChecked(mode);
        };
    case C::Highlight: return [&e] { e.highlightCurrentArticle(); };
    case C::InsertRow: return [&e] { e.insertRow(); };
    case C::Calculator: return [this] { calculateCurrentCell(CalculatorResult); };
    case C::Formula:
        // The calculator opens only if the editor accepts the current column for a formula.
        return [this] {
            if (editor_.checkFormulaColumn()) calculateCurrentCell(CalculatorFormula);
        };
    case C::SearchReference: return [&e] { e.searchArticlesForRow(1); };
    case C::SearchDocument: return [&e] { e.searchArticlesForRow(0); };
    case C::NewArticle: return [&e] { e.insertArticle(); };
    case C::EditArticles: return [&e] { e.modifyArticles(); };
    case C::EditRowArticle: return [&e] { e.editRowArticle(); };
    case C::ChangeReference:
        // runCommand resets the cursor and the tool only when the mode is off in the state. This
        // work is done by the window and not by the editor, so the mode is ended here first.
        return [this] {
            editor_.endCopyDataMode();
            changeReferencePriceList();
        };
    case C::Categories:
        return [this] {
            editor_.endCopyDataMode();
            // The boxes are filled again only when the dialog reports true; otherwise their
            // present lists stay.
            if (ShowCategoryLists(0, texts_.categoriesHelp, 1, this)) fillCategoryCombos();
        };
    case C::CreateCommentTable: return [&e] { e.saveCommentTable(); };
    case C::CommentTable: return [&e] { e.pickComment(); };
    case C::FitColumns:
        // The current column becomes the last one fitted. The first four columns are too few to be
        // a sensible limit, so they give the default: column 2 gives fittedColumnDefault, column 6
        // gives 6, and the columns 0 to 6 are then measured.
        return [this] {
            editor_.endCopyDataMode();
            const int column = editor_.grid().currentColumn();
            lastFittedColumn() = column < 4 ? texts_.fittedColumnDefault : column;
            AutoSizeColumns();
        };
    case C::Options: return [this] { editDocumentParameters(); };
    default: return {};
    }
}

// Takes the text from the grid and not from an open cell editor, so it relies on runCommand having
// committed the typed text first. What the calculator returns is written back through the editor,
// which works on its current cell.
void RowEditorWindow::calculateCurrentCell(int mode) {
    const RowGrid& g = editor_.grid();
    const QString text = g.cell(g.currentRow(), g.currentColumn());
    editor_.applyCalculatorText(ShowCalculator(text, mode, this));
}

// Wraps itself in runCommand so that a direct call also commits the open cell. Reached through the
// Open command the two calls nest, which only repeats the closing steps. Boxes and widths are
// renewed only if a document was really opened.
void RowEditorWindow::OpenOtherDocument() {
    runCommand([this] {
        if (!openDocumentInEditor()) return;
        fillCategoryCombos();
        applyColumnWidths();
    });
}

// Looks for the caption the item was created with, not the one on show, since ShowPanel changes
// some captions. Gives nullptr when there is none.
QAction* RowEditorWindow::MenuItem(const QString& caption) const {
    for (QAction* a : menuItems_)
        if (a->data().toString() == caption) return a;
    return nullptr;
}

// Compares the bare hint, without the note added for disabled tools. Callers must allow for
// nullptr, as a window's tool table may leave the tool out.
QAction* RowEditorWindow::ToolAction(const QString& hint) const {
    for (QAction* a : toolActions_)
        if (a->data().toString() == hint) return a;
    return nullptr;
}

// Builds the first page in three columns with stretches 3, 2 and 2, so the article text gets the
// largest share. The scroll area made in build takes the page over.
QWidget* RowEditorWindow::buildDataPage() {
    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(4, 4, 4, 4);

    // The current row's article.
    ArticleFrame = new QGroupBox(page);
    auto* article = new QGridLayout(ArticleFrame);
    DescriptionMemo = new QPlainTextEdit(ArticleFrame);
    // Nothing is typed here: a double click on the text opens the row's article, by way of
    // eventFilter.
    DescriptionMemo->setReadOnly(true);
    DescriptionMemo->setFixedHeight(74);
    article->addWidget(DescriptionMemo, 0, 0, 1, 2);
    EditArticleButton = new QPushButton(QStringLiteral("Modifica"), ArticleFrame);
    article->addWidget(EditArticleButton, 1, 0);
    PriceLabel = new QLabel(ArticleFrame);
    article->addWidget(PriceLabel, 1, 1);
    article->setColumnStretch(1, 1);
    row->addWidget(ArticleFrame, 3);

    auto* middle = new QVBoxLayout;
    PartialsFrame = new QGroupBox(QStringLiteral("Parziali"), page);
    auto* partials = new QGridLayout(PartialsFrame);
    partials->addWidget(new QLabel(QStringLiteral("Parziali"), PartialsFrame), 0, 0);
    partials->addWidget(new QLabel(QStringLiteral("Totali"), PartialsFrame), 1, 0);
    PartialQuantity = NumberLabel(PartialsFrame);
    PartialAmount = NumberLabel(PartialsFrame);
    TotalQuantity = NumberLabel(PartialsFrame);
    TotalAmount = NumberLabel(PartialsFrame);
    partials->addWidget(PartialQuantity, 0, 1);
    partials->addWidget(PartialAmount, 0, 2);
    partials->addWidget(TotalQuantity, 1, 1);
    partials->addWidget(TotalAmount, 1, 2);
    middle->addWidget(PartialsFrame);

    auto* formula = new QHBoxLayout;
    FormulaButton = new QPushButton(QStringLiteral("Formula:"), page);
    // Shows the formula only; the button beside it or a double click in the box starts the formula
    // command.
    FormulaBox = new QLineEdit(page);
    FormulaBox->setReadOnly(true);
    formula->addWidget(FormulaButton);
    formula->addWidget(FormulaBox, 1);
    middle->addLayout(formula);
    row->addLayout(middle, 2);

    auto* right = new QVBoxLayout;
    auto* bill = new QGroupBox(texts_.documentFrame, page);
    auto* billLayout = new QGridLayout(bill);
    billLayout->addWidget(new QLabel(QStringLiteral("Progressivo"), bill), 0, 0);
    billLayout->addWidget(new QLabel(QStringLiteral("Totale"), bill), 1, 0);
    ProgressiveTotal = NumberLabel(bill);
    BillTotal = NumberLabel(bill);
    billLayout->addWidget(ProgressiveTotal, 0, 1);
    billLayout->addWidget(BillTotal, 1, 1);
    right->addWidget(bill);

    auto* list = new QGroupBox(QStringLiteral(" Elenco prezzi attivo "), page);
    auto* listLayout = new QHBoxLayout(list);
    PriceListBox = new QLabel(list);
    PriceListBox->setFrameShape(QFrame::StyledPanel);
    PriceListBox->setMinimumWidth(120);
    ChangePriceListButton = new QPushButton(QStringLiteral("Cambia ..."), list);
    listLayout->addWidget(PriceListBox, 1);
    listLayout->addWidget(ChangePriceListButton);
    right->addWidget(list);
    row->addLayout(right, 2);
    return page;
}

// Builds the second page. Apart from the row kind and the category boxes, which act on the current
// row, it holds preferences and the document's parameters.
QWidget* RowEditorWindow::buildVariousPage() {
    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(4, 4, 4, 4);

    auto* left = new QVBoxLayout;
    auto* kind = new QGroupBox(QStringLiteral(" Voce "), page);
    auto* kindLayout = new QHBoxLayout(kind);
    MeasuredButton = new QRadioButton(QStringLiteral("a misura"), kind);
    LumpSumButton = new QRadioButton(QStringLiteral("a corpo"), kind);
    MeasuredButton->setChecked(true);
    kindLayout->addWidget(MeasuredButton);
    kindLayout->addWidget(LumpSumButton);
    left->addWidget(kind);
    auto* shares = new QGridLayout;
    shares->addWidget(new QLabel(QStringLiteral("Manodopera"), page), 0, 0);
    shares->addWidget(new QLabel(QStringLiteral("Sicurezza"), page), 1, 0);
    LabourTotal = NumberLabel(page);
    SafetyTotal = NumberLabel(page);
    shares->addWidget(LabourTotal, 0, 1);
    shares->addWidget(SafetyTotal, 1, 1);
    left->addLayout(shares);
    row->addLayout(left, 0);

    auto* preferences = new QGroupBox(QStringLiteral(" Preferenze "), page);
    auto* prefLayout = new QGridLayout(preferences);
    ShowPathBox = new QCheckBox(QStringLiteral("Visualizzare il percorso dei file"), preferences);
    FullDescriptionBox = new QCheckBox(texts_.fullDescriptionBox, preferences);
    NoDiscountSafetyBox = new QCheckBox(QStringLiteral("Non applicare ribasso sulla Sicurezza"), preferences);
    NoDiscountLabourBox = new QCheckBox(QStringLiteral("Non applicare ribasso sulla Manodopera"), preferences);
    AutoWidthBox = new QCheckBox(QStringLiteral("Larghezza colonne auto"), preferences);
    FirstColumnsWidthBox = new QCheckBox(QStringLiteral("Mod. larghezza prime colonne"), preferences);
    prefLayout->setVerticalSpacing(2);
    int line = 0;
    for (QCheckBox* box : {ShowPathBox, FullDescriptionBox, NoDiscountSafetyBox, NoDiscountLabourBox, AutoWidthBox,
                           FirstColumnsWidthBox})
        prefLayout->addWidget(box, line++, 0);

    auto* price = new QGroupBox(QStringLiteral(" Utilizzare il prezzo "), preferences);
    auto* priceLayout = new QHBoxLayout(price);
    // The index counts from 0 and the caption from 1: PriceButtons[0] is labelled "1".
    // documentOptionsChanged selects by index.
    for (int i = 0; i < 3; ++i) {
        PriceButtons[std::size_t(i)] = new QRadioButton(QString::number(i + 1), price);
        priceLayout->addWidget(PriceButtons[std::size_t(i)]);
    }
    price->setEnabled(false);  // shown, changed only through the document parameters
    prefLayout->addWidget(price, 4, 1, 2, 1);

    auto* rounding = new QGridLayout;
    RoundingLabel = new QLabel(QStringLiteral("Arrotondamenti:"), preferences);
    rounding->addWidget(RoundingLabel, 0, 0, 1, 2);
    const char* captions[] = {"prezzi un.", "importi", "quantità"};
    // captions and boxes run in parallel, so both must be reordered together, as done below. The
    // entries point at the member pointers themselves, which lets the loop create each box and
    // store it in its member at once.
    QLineEdit** boxes[] = {&PriceRoundingBox, &AmountRoundingBox, &QuantityRoundingBox};
    if (!texts_.pricesFirst) {
        captions[0] = "quantità";
        captions[1] = "prezzi un.";
        captions[2] = "importi";
        boxes[0] = &QuantityRoundingBox;
        boxes[1] = &PriceRoundingBox;
        boxes[2] = &AmountRoundingBox;
    }
    for (int i = 0; i < 3; ++i) {
        rounding->addWidget(new QLabel(QString::fromUtf8(captions[i]), preferences), i + 1, 0);
        *boxes[i] = new QLineEdit(preferences);
        (*boxes[i])->setReadOnly(true);
        rounding->addWidget(*boxes[i], i + 1, 1);
    }
    ChangeParametersButton = new QPushButton(QStringLiteral("Cambia parametri"), preferences);
    rounding->addWidget(ChangeParametersButton, 4, 1);
    prefLayout->addLayout(rounding, 0, 1, 4, 1);
    row->addWidget(preferences, 4);

    auto* categories = new QGridLayout;
    const char* levels[] = {"Corpo d'opera", "Categoria", "Sub-Categoria"};
    for (int level = 0; level < 3; ++level) {
        categories->addWidget(new QLabel(QString::fromUtf8(levels[level]), page), level, 0);
        QComboBox* combo = new QComboBox(page);
        combo->setMinimumContentsLength(18);
        // The width follows the 18 characters set above and not the longest name in the list;
        // otherwise a long category would widen the whole page.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // The index is the category level used throughout: CategoryBoxItems, setRowCategoryFromBox
        // and ShowPanel count 0, 1 and 2 in the same order as the captions.
        CategoryCombos[std::size_t(level)] = combo;
        categories->addWidget(combo, level, 1);
    }
    // The category names are the longest texts of the page: their boxes take the room the
    // row kind does not need.
    row->addLayout(categories, 3);
    return page;
}

// The progress bar starts hidden and the stretch holds the buttons on the right.
QWidget* RowEditorWindow::buildBottomPanel() {
    auto* panel = new QWidget(this);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    Progress = new QProgressBar(panel);
    Progress->setVisible(false);
    row->addWidget(Progress, 1);
    row->addStretch();
    CancelButton = new QPushButton(QStringLiteral("&Annulla"), panel);
    auto* help = new QPushButton(QStringLiteral("&Help"), panel);
    connect(help, &QPushButton::clicked, this, &QuibDialog::showHelp);
    OkButton = new QPushButton(QStringLiteral("Ok"), panel);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // one of these three while the user is working on the rows.
    OkButton->setAutoDefault(false);
    CancelButton->setAutoDefault(false);
    help->setAutoDefault(false);
    row->addWidget(CancelButton);
    row->addWidget(help);
    row->addWidget(OkButton);
    return panel;
}

// Joins the controls, the grid and the editor. It is called once, from build, when all controls
// exist; a second call would double the connections.
void RowEditorWindow::connectControls() {
    // Goes through close(), so Cancel meets the same question as the window's close button.
    connect(CancelButton, &QPushButton::clicked, this, &QWidget::close);
    // A text the grid refuses stops here, before okCloses is asked, and the window stays open with
    // the cell still to be mended.
    connect(OkButton, &QPushButton::clicked, this, [this] {
        if (Grid->commitOpenEditor() && okCloses()) close();
    });
    // Runs when a cell's text is committed. Whether the text changed is noted before cellEdit,
    // because afterwards the grid may already hold the new text and the comparison would say
    // nothing. A refusal by cellEdit is passed on and skips the steps below.
    model_->setEditRule([this](int row, int column, const QString& text) {
        const bool changed = editor_.grid().cell(row, column) != text;
        if (!cellEdit(row, column, text)) return false;
        // Left by a click or a button rather than Enter or Tab: the row's quantity and amount
        // follow the text (kept as typed), before the totals follow the move.
        const RowGridLayout& layout = editor_.grid().layout();
        if (Grid->committingKey() == 0 && (layout.isFactorColumn(column) || column == layout.quantityColumn ||
                                           column == layout.priceColumn || column == layout.amountColumn))
            editor_.recomputeRow(row, false);
        // A code changed and left so takes its article, or is said to name none, as with Enter
        // and Tab; the search window is theirs alone (a click is no request to search).
        if (Grid->committingKey() == 0 && changed && column == FirstRowDataColumn)
            editor_.confirmCodeCell(row, false);
        return true;
    });
    // Returning false leaves the key to the normal handling. The box of the copied datum is
    // refreshed after each key given to gridKey, since the key may have changed it.
    Grid->setKeyRule([this](int key, Qt::KeyboardModifiers modifiers) {
        if (modifiers & (Qt::ControlModifier | Qt::AltModifier)) return false;  // window shortcuts
        const bool handled = gridKey(key, modifiers);
        CopyDataBox->setText(editor_.state().CopyDataText);
        return handled;
    });
    Grid->onCurrentCellChanged = [this](int row, int column) { editor_.currentCellChanged(row, column); };
    Grid->keepsRefusedText = [this](int row, int column, const QString& text) {
        return editor_.refusedForLength(row, column, text);
    };
    Grid->onCellPressed = [this](int row, int column) {
        editor_.mousePress(row, column);
        CopyDataBox->setText(editor_.state().CopyDataText);
    };
    // An emptied cell is a new text for the current cell: the row is recomputed at once.
    Grid->onCellCleared = [this](int, int) { editor_.applyCalculatorText(QString()); };
    Grid->onColumnResized = [this] { Grid->storeColumnWidthsInGrid(); };
    // The first matching column decides: comment, then code, then factor. For other columns false
    // is returned, so the double click keeps its usual effect.
    Grid->onCellDoubleClicked = [this](int, int column) {
        const RowGridLayout& layout = editor_.grid().layout();
        std::function<void()> run;
        if (column == layout.commentColumn)
            run = commandFor(RowEditorCommand::CommentTable);
        else if (column == layout.numericCodeColumn || column == layout.alphaCodeColumn)
            run = commandFor(RowEditorCommand::SearchReference);
        else if (layout.isFactorColumn(column))
            run = commandFor(RowEditorCommand::Formula);
        if (!run) return false;
        runCommand(run);
        return true;
    };
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { GridMenu->exec(Grid->viewport()->mapToGlobal(at)); });
    // Labels and line edits have no double-click signal, so eventFilter watches for the event.
    PriceListBox->installEventFilter(this);
    FormulaBox->installEventFilter(this);
    editor_.setPanelListener([this] { ShowPanel(); });

    connect(ChangePriceListButton, &QPushButton::clicked, this,
            [this] { runCommand(commandFor(RowEditorCommand::ChangeReference)); });
    connect(ChangeParametersButton, &QPushButton::clicked, this, [this] { EditParameters(); });
    connect(EditArticleButton, &QPushButton::clicked, this,
            [this] { runCommand(commandFor(RowEditorCommand::EditRowArticle)); });
    // In a scrolling text widget the mouse events arrive at the viewport; a filter on the memo
    // itself would miss the double click.
    DescriptionMemo->viewport()->installEventFilter(this);
    connect(FormulaButton, &QPushButton::clicked, this, [this] { runCommand(commandFor(RowEditorCommand::Formula)); });
    // toggled also fires when code sets the box. muted_ keeps such a change from being taken for
    // the user's wish, here and in the boxes below.
    connect(ShowPathBox, &QCheckBox::toggled, this, [this](bool on) {
        if (!muted_) setShowFilePath(on);
    });
    connect(FullDescriptionBox, &QCheckBox::toggled, this, [this](bool on) {
        if (!muted_) editor_.setShowFullDescription(on);
    });
    connect(NoDiscountSafetyBox, &QCheckBox::toggled, this, [this](bool on) {
        if (!muted_) setNoDiscountOnSafety(on);
    });
    connect(NoDiscountLabourBox, &QCheckBox::toggled, this, [this](bool on) {
        if (!muted_) setNoDiscountOnLabour(on);
    });
    // Turning it on measures the columns at once. Turning it off leaves the widths as they are and
    // offers the box for the first columns, which has a use only with manual widths.
    connect(AutoWidthBox, &QCheckBox::toggled, this, [this](bool on) {
        if (muted_) return;
        autoColumnWidths() = on;
        FirstColumnsWidthBox->setVisible(!on);
        if (on) AutoSizeColumns();
    });
    // Not guarded by muted_: ticking it removes the fixed columns so that they can be resized, and
    // when runModal unticks it the layout's fixed columns come back.
    connect(FirstColumnsWidthBox, &QCheckBox::toggled, this, [this](bool on) {
        Grid->setFixedColumnCount(on ? 0 : editor_.grid().layout().fixedColumns);
    });
    // activated is sent for a choice by the user and not for a selection set by code, so filling
    // the boxes or showing another row does not write a category into the row.
    for (int level = 0; level < 3; ++level)
        connect(CategoryCombos[std::size_t(level)], &QComboBox::activated, this, [this, level] {
            if (!muted_) editor_.setRowCategoryFromBox(level, CategoryCombos[std::size_t(level)]->currentText());
        });
    // clicked and not toggled: setChecked in ShowPanel would send toggled each time a row of the
    // other kind is shown.
    connect(MeasuredButton, &QRadioButton::clicked, this, [this] {
        if (!muted_) editor_.setRowLumpSum(false);
    });
    connect(LumpSumButton, &QRadioButton::clicked, this, [this] {
        if (!muted_) editor_.setRowLumpSum(true);
    });
    // The boxes are read-only; a click on one is caught in eventFilter.
    for (QLineEdit* box : {PriceRoundingBox, AmountRoundingBox, QuantityRoundingBox}) box->installEventFilter(this);
}

// --- Running the editor --------------------------------------------------------------------

void RowEditorWindow::runModal(const std::function<void()>& load) {
    // The window can be run again, so nothing of the previous run may carry over: copied datum,
    // last warned row and the leave to delete without asking are cleared before the load.
    RowEditorState& state = editor_.state();
    FormulasInNumbers = false;
    // Applies the same limit as the FitColumns command: a remembered column below 4 gives way to
    // the default.
    if (lastFittedColumn() < 4) lastFittedColumn() = texts_.fittedColumnDefault;
    state.CopyDataMode = false;
    state.CopyDataText.clear();
    state.LastWarnedRow = -1;
    state.DeleteWithoutAsking = false;
    Progress->setVisible(false);
    {
        // The boxes only take over the stored settings here. Without the flag, setting them would
        // write the settings back and could start measuring columns before the document is loaded.
        muted_ = true;
        ShowPathBox->setChecked(Settings.ShowFilePath);
        FullDescriptionBox->setChecked(ShowFullDescription);
        AutoWidthBox->setChecked(autoColumnWidths());
        FirstColumnsWidthBox->setChecked(false);
        FirstColumnsWidthBox->setVisible(!autoColumnWidths());
        muted_ = false;
    }
    Pages->setCurrentIndex(0);
    for (QAction* tool : {ToolAction(kCopyDataHint), ToolAction(kRepeatRowHint)})
        if (tool) tool->setChecked(false);
    Grid->viewport()->setCursor(Qt::ArrowCursor);

    // Grid geometry first: the headings are short or long by the grid's width.
    Grid->storeColumnWidthsInGrid();
    // Everything below depends on the loaded document, so it has to follow: category names, fixed
    // columns, widths and the article of the current row.
    load();
    fillCategoryCombos();
    // Before the widths, because AutoSizeColumns measures the texts with the grid's font.
    applyGridFont();
    Grid->setFixedColumnCount(editor_.grid().layout().fixedColumns);
    applyColumnWidths();
    editor_.resetEditing();
    editor_.showRowArticle(false);
    Grid->followGridCurrentCell();
    Grid->setFocus();
    FormulasInNumbers = false;
    // The last run left this set. Were it still true, closeEvent and reject would let the window
    // go without asking.
    closing_ = false;
    // Blocks until the window is closed, by whatever way; finishEditing then tidies up for the
    // next run.
    exec();
    finishEditing();
}

// A stored size outside 4 to 35 leaves the grid as it is, and the font name, the colour and the
// row height are then not applied either.
void RowEditorWindow::applyGridFont() {
    if (Settings.GridFontSize < 4 || Settings.GridFontSize > 35) return;
    QFont font = Grid->font();
    font.setFamily(Settings.GridFontName);
    font.setPointSize(Settings.GridFontSize);
    Grid->setFont(font);
    QPalette p = Grid->palette();
    // Only the low 24 bits count as colour: 0x02123456 becomes 0x123456, that is red 0x12, green
    // 0x34 and blue 0x56.
    p.setColor(QPalette::Text, QColor(QRgb(Settings.GridFontColour & 0xFFFFFF)));
    Grid->setPalette(p);
    Grid->setRowHeight(RowHeightForFont(Settings.GridFontSize));
}

// Sets the widths in one of two ways: measured from the texts, or taken from the stored ones and
// scaled by the screen's resolution, with 96 dots per inch when no screen is known.
void RowEditorWindow::applyColumnWidths() {
    TextGrid& cells = editor_.grid().cells;
    if (autoColumnWidths()) {
        AutoSizeColumns();
    } else {
        Grid->storeColumnWidthsInGrid();
        const QScreen* screen = this->screen();
        editor_.applyStoredColumnWidths(cells, screen ? int(screen->logicalDotsPerInch()) : 96);
        Grid->applyGridColumnWidths();
    }
    // Noted only after either way has set them, so that finishEditing, which stores the widths if
    // changed, compares with what was applied here.
    editor_.noteColumnWidths(cells);
}

// Works on the widths kept with the cells: those of the view are brought in first, changed here
// and handed back at the end. Columns up to lastFittedColumn() are measured over all filled rows,
// headings included.
void RowEditorWindow::AutoSizeColumns() {
    TextGrid& cells = editor_.grid().cells;
    Grid->storeColumnWidthsInGrid();
    const QFontMetrics metrics(Grid->font());
    AutoSizeGridColumns(cells, 0, lastFittedColumn(), 0, editor_.grid().lastFilledRow(), 60,
                        [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
    // The columns past the fitted ones keep their width, but never cut their heading.
    const QFontMetrics headingMetrics(Grid->horizontalHeader()->font());
    // Both bounds are needed, as the list of widths may be shorter than the number of columns.
    for (int c = lastFittedColumn() + 1; c < cells.columnCount() && c < int(cells.columnWidths.size()); ++c) {
        // Measured in both fonts, and the wider one counts. A heading of 70 pixels in the grid's
        // font and 82 in the header's needs 82 + 9 = 91: a column of 60 grows to 91, one of 120
        // stays.
        const int heading = std::max(metrics.horizontalAdvance(cells.cell(0, c)),
                                     headingMetrics.horizontalAdvance(cells.cell(0, c))) + 9;
        int& width = cells.columnWidths[std::size_t(c)];
        width = std::max(width, heading);
    }
    Grid->applyGridColumnWidths();
}

// Runs after the dialog has closed, whether by Ok or not. The widths are taken from the view and
// stored before the grid is cut down.
void RowEditorWindow::finishEditing() {
    autoColumnWidths() = AutoWidthBox->isChecked();
    Grid->storeColumnWidthsInGrid();
    editor_.storeColumnWidthsIfChanged(editor_.grid().cells);
    editor_.state().CopyDataMode = false;
    editor_.state().CopyDataText.clear();
    CopyDataBox->clear();
    // The grid shrinks back; its rows are in the row list.
    RowGrid& grid = editor_.grid();
    // A grid of 500 rows goes down to 11, one of 6 stays at 6. The cells are changed behind the
    // model's back, so notifyReset has to follow.
    grid.cells.setRowCount(std::min(grid.rowCount(), 11));
    grid.notifyReset();
    DescriptionMemo->clear();
    if (QComboBox* sub = CategoryCombos[2]) sub->setCurrentIndex(-1);
}

void RowEditorWindow::closeEvent(QCloseEvent* event) {
    // Every way out passes the close question; "Si" closes only once the document is saved.
    if (!closing_) {
        // A refused cell text ends the matter before the question is put. Ignoring the event is
        // what keeps the window open.
        if (!Grid->commitOpenEditor() || !confirmClose()) {
            event->ignore();
            return;
        }
        // Set before the base class runs, because QDialog answers a close event by calling
        // reject(), which would otherwise ask the same question again.
        closing_ = true;
    }
    QuibDialog::closeEvent(event);
}

void RowEditorWindow::keyPressEvent(QKeyEvent* event) {
    // Esc belongs to the cell being typed into (its editor takes it back); left over, it would
    // close the window and offer to throw away or half-save the rows.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the event stops it here; passed on, QDialog would turn it into reject().
        event->accept();
        return;
    }
    QuibDialog::keyPressEvent(event);
}

void RowEditorWindow::reject() {
    // Ask as the window's close button does.
    if (!closing_) {
        // As in closeEvent, the open cell is committed first, and the question comes only if that
        // worked. A plain return leaves the dialog running.
        if (!Grid->commitOpenEditor() || !confirmClose()) return;
        closing_ = true;
    }
    QuibDialog::reject();
}

void RowEditorWindow::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    // Before the window is visible the grid has no final width; showEvent does the fitting then.
    if (isVisible()) fitHeadingsToGrid(true);
}

void RowEditorWindow::showEvent(QShowEvent* event) {
    QuibDialog::showEvent(event);
    // The grid has its real width only now: the headings and the automatic widths measured
    // before were for a grid not yet laid out.
    fitHeadingsToGrid(true);
}

// The headings are short or long by the grid's width; when they change, automatic widths are
// measured again so that no heading is cut.
void RowEditorWindow::fitHeadingsToGrid(bool refit) {
    // The view's geometry is stored in the cells first and clientWidth read only afterwards, so
    // the choice between short and long titles rests on the present width. With refit the
    // automatic widths are measured again even if no heading changed.
    RowGrid& grid = editor_.grid();
    Grid->storeColumnWidthsInGrid();
    const int width = grid.cells.clientWidth;
    bool changed = false;
    // One heading that differs from what the width calls for is enough to stop: writeHeadings then
    // writes the row for the new width.
    for (int c = 0; c < grid.columnCount() && !changed; ++c) {
        const GridColumn& column = grid.layout().column(c);
        changed = grid.cell(0, c) != ShortOrLongCaption(column.shortTitle, column.longTitle, width);
    }
    if (changed) grid.writeHeadings(width);
    if ((changed || refit) && autoColumnWidths() && AutoWidthBox->isChecked()) AutoSizeColumns();
}


// --- What the document side shows ----------------------------------------------------------

void RowEditorWindow::captionChanged() { setWindowTitle(editor_.state().Caption); }

// Copies the document's options onto the controls. The discount boxes are set under muted_, or
// their handlers would send the same values back to the document as changes.
void RowEditorWindow::documentOptionsChanged() {
    const DocumentOptionsShown options = documentOptions();
    muted_ = true;
    NoDiscountSafetyBox->setChecked(options.NoDiscountOnSafety);
    NoDiscountLabourBox->setChecked(options.NoDiscountOnLabour);
    // The remainder keeps the index within the three buttons: a column of 1 or 4 both select index
    // 1, the button labelled "2".
    PriceButtons[std::size_t(options.PriceColumn % 3)]->setChecked(true);
    muted_ = false;
    PriceRoundingBox->setText(options.PriceRounding);
    AmountRoundingBox->setText(options.AmountRounding);
    QuantityRoundingBox->setText(options.QuantityRounding);
    for (QLineEdit* box : {PriceRoundingBox, AmountRoundingBox, QuantityRoundingBox}) {
        // A long text does not fit the narrow box, so the tool tip shows it whole. setText leaves
        // the cursor at the end; moving it to 0 brings the beginning into view.
        box->setToolTip(box->text());
        box->setCursorPosition(0);
    }
    RoundingLabel->setText(editor_.state().RoundingLabel);
    CopyDataBox->setText(editor_.state().CopyDataText);
    activePriceListChanged();
}

void RowEditorWindow::activePriceListChanged() {
    const ActivePriceListShown shown = activePriceList();
    PriceListBox->setText(shown.Text);
    PriceListBox->setToolTip(shown.Hint);
}

// The current cell is kept in the grid's data; the view is only moved to match it.
void RowEditorWindow::gridFilled() { Grid->followGridCurrentCell(); }
void RowEditorWindow::currentCellMoved() { Grid->followGridCurrentCell(); }

// The names are loaded before the boxes ask for them. No selection is made for the current row
// here: ShowPanel finds it by its text. The blocker keeps the clearing and filling from sending
// signals.
void RowEditorWindow::fillCategoryCombos() {
    LoadPriceListCategories(0);
    for (int level = 0; level < 3; ++level) {
        QComboBox* combo = CategoryCombos[std::size_t(level)];
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItems(CategoryBoxItems(level));
        // The list shows every name whole, however narrow the box.
        combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) +
                                       combo->view()->verticalScrollBar()->sizeHint().width());
    }
}

// The editor's panel listener: copies the ready-made texts of the panel onto the controls and
// computes nothing itself. It also runs while the user is editing, so setting the controls must
// not act back on the row.
void RowEditorWindow::ShowPanel() {
    const RowEditorPanel& p = editor_.panel();
    DescriptionMemo->setPlainText(p.memo.join(QLatin1Char('\n')));
    ArticleFrame->setTitle(p.codeLabel);
    PriceLabel->setText(p.priceLabel);
    PartialsFrame->setTitle(p.partialsCaption);
    // Without a known article, the partial totals, the button and the menu item for editing it are
    // hidden.
    PartialsFrame->setVisible(p.articleKnown);
    EditArticleButton->setVisible(p.articleKnown);
    EditArticleButton->setToolTip(p.editHint);
    if (editArticleItem_) {
        editArticleItem_->setText(p.editItemCaption);
        editArticleItem_->setVisible(p.articleKnown);
    }
    PartialQuantity->setText(p.partialQuantity);
    PartialAmount->setText(p.partialAmount);
    TotalQuantity->setText(p.totalQuantity);
    TotalAmount->setText(p.totalAmount);
    ProgressiveTotal->setText(p.progressiveTotal);
    BillTotal->setText(p.documentTotal);
    FormulaBox->setText(p.formulaText);
    FormulaButton->setEnabled(p.formulaEnabled);
    LabourTotal->setText(p.labourTotal);
    SafetyTotal->setText(p.safetyTotal);
    for (QAction* item : highlightItems_) item->setText(p.highlightCaption);
    for (QAction* item : spanItems_) item->setText(p.spanCaption);
    muted_ = true;
    const QString* shown[] = {&p.workBody, &p.category, &p.subCategory};
    for (int level = 0; level < 3; ++level) {
        QComboBox* combo = CategoryCombos[std::size_t(level)];
        const QSignalBlocker block(combo);
        // findText gives -1 for a name that is not in the list, and index -1 shows the box empty
        // instead of keeping the previous row's category.
        combo->setCurrentIndex(combo->findText(*shown[level]));
        combo->setToolTip(combo->currentText());
    }
    (p.lumpSum ? LumpSumButton : MeasuredButton)->setChecked(true);
    muted_ = false;
    CopyDataBox->setText(editor_.state().CopyDataText);
}

void RowEditorWindow::EditParameters() {
    runCommand([this] { editDocumentParameters(); });
}

// The common frame for commands from tools, menus, buttons and double clicks. It commits the open
// cell, runs the command, then brings cursor, tool, copied datum, current cell and focus back in
// line with the editor's state.
void RowEditorWindow::runCommand(const std::function<void()>& command, bool saves) {
    // A text kept for mending first: the command would not see it. A save names a cell left
    // with a fault in its own message, in place of the cell's.
    if (saves) editor_.holdCellFaults();
    if (!Grid->commitOpenEditor()) {
        // The hold is lifted on this way out too; otherwise later faults would go unreported.
        editor_.releaseCellFaults();
        return;
    }
    command();
    editor_.releaseCellFaults();
    // Read after the command, which may itself have switched the mode on or off.
    const bool copyMode = editor_.state().CopyDataMode;
    if (!copyMode) {
        // Any other command ended the copy-data mode.
        Grid->viewport()->setCursor(Qt::ArrowCursor);
        if (QAction* tool = ToolAction(kCopyDataHint)) tool->setChecked(false);
    }
    CopyDataBox->setText(editor_.state().CopyDataText);
    Grid->followGridCurrentCell();
    Grid->setFocus();
}

// Gives the read-only displays their mouse actions. Each goes through runCommand, so an open cell
// is committed first; returning true ends the event, and the widget does not handle it as well.
bool RowEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && watched == DescriptionMemo->viewport()) {
        runCommand(commandFor(RowEditorCommand::EditRowArticle));
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched == FormulaBox) {
        runCommand(commandFor(RowEditorCommand::Formula));
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched == PriceListBox) {
        runCommand(commandFor(RowEditorCommand::ChangeReference));
        return true;
    }
    // A click on a rounding box opens the document parameters.
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == PriceRoundingBox || watched == AmountRoundingBox || watched == QuantityRoundingBox)) {
        EditParameters();
        return true;
    }
    return QuibDialog::eventFilter(watched, event);
}

}  // namespace quib
