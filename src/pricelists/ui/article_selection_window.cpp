/*
 * Runs the modal window in which the user picks articles from one price list slot. SelectArticles
 * prepares the window, waits in exec and returns whether at least one article ended up selected;
 * the selection itself stays in the Selected flags of the ArticleList nodes, where the caller
 * finds it. The searches and filters are outside functions run on the slot, and after them
 * ShowArticleList works out the listed articles, refills the model and refreshes captions and
 * counters. A row has three separate states: highlighted in the table, Selected as part of the
 * result, and SavedSelected as a mark. While filling_ is set, changes made by code to the boxes
 * and the cursor are not taken for actions of the user.
 */
#include "pricelists/ui/article_selection_window.h"

#include "pricelists/ui/article_row_delegate.h"
#include "pricelists/search_groups.h"
#include "pricelists/ui/advanced_search_window.h"
#include "pricelists/ui/multi_list_search_window.h"
#include "pricelists/ui/search_group_window.h"

#include "core/ui/gradient_bar.h"

#include "core/colours.h"
#include "core/last_session.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/ui/grid_widgets.h"
#include "pricelists/article_list_model.h"
#include "pricelists/article_lookup.h"
#include "pricelists/categories.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_choice.h"
#include "pricelists/price_list_params.h"
#include "pricelists/record_files.h"
#include "pricelists/ui/price_list_params_dialog.h"
#include "core/ui/scheme_colours.h"
#include "printing/grid_print_service.h"
#include "printing/ui/view_grid.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace quib {

// Set by CreateFormSelezMan and put back to null when the window is destroyed, so it has to be
// tested before use.
TFormSelezMan* FormSelezMan = nullptr;

namespace {

// A push button in a Qt dialog is auto-default and would answer to Enter. Enter is needed here to
// start a search from the search box and to toggle a row in the table, so it is switched off.
QPushButton* SelectionButton(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}

// The member pointer says which flag is counted. The whole slot is walked on each call, listed
// rows or not, and a node counts once for any value other than 0. A slot out of range gives 0.
int CountFlags(PriceListSlot slot, std::uint8_t ArticleNode::*flag) {
    if (slot < 0 || slot >= PriceListSlotCount) return 0;
    int n = 0;
    for (const ArticleNode& node : ArticleList[slot]) n += node.*flag ? 1 : 0;
    return n;
}

// Turns a node index into a pointer, or null when the slot or the index is out of range, so
// callers can pass the result of nodeAt without testing it first. The pointer leads into the list
// itself and must not be kept when the slot is loaded again.
ArticleNode* NodeOf(PriceListSlot slot, int node) {
    if (slot < 0 || slot >= PriceListSlotCount || node < 0) return nullptr;
    auto& list = ArticleList[slot];
    return std::size_t(node) < list.size() ? &list[std::size_t(node)] : nullptr;
}

// "corpo - categoria - sub-categoria"; empty for a code of 0 or less.
QString CategoryCodeText(std::int32_t code) {
    if (code <= 0) return QString();
    return QString::number(CatLevel1(code)) + QStringLiteral(" - ") + QString::number(CatLevel2(code)) +
           QStringLiteral(" - ") + QString::number(CatLevel3(code));
}

}  // namespace

// --- Building the window ---------------------------------------------------------------------

TFormSelezMan::TFormSelezMan(QWidget* parent) : QuibDialog(QStringLiteral("FormSelezMan"), parent) {
    // Only a first title: InitArticleWindow replaces it with one that carries the name of the
    // price list.
    setWindowTitle(QStringLiteral("Seleziona articoli"));
    setHelpPage(QStringLiteral("elencoP\\modifica_articolo.html"));
    resize(960, 680);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    auto* top = new QHBoxLayout;
    SingleBox = new QCheckBox(QStringLiteral("Seleziona un solo articolo"), this);
    CounterLabel = new QLabel(this);
    SelectedLabel = new QLabel(this);
    top->addWidget(SingleBox);
    top->addStretch();
    top->addWidget(SelectedLabel);
    top->addSpacing(16);
    top->addWidget(CounterLabel);
    layout->addLayout(top);

    model_ = new ArticleListModel(this);
    Grid = new QTableView(this);
    // setModel gives the view a new selection model. It must therefore come before the connections
    // to Grid->selectionModel() below, which would otherwise stay on the old one.
    Grid->setModel(model_);
    Grid->setItemDelegate(new ArticleRowDelegate(Grid));
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A drag or a click with Shift highlights a block of rows, which RowsRangeSelected turns into
    // Selected flags.
    Grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    Grid->verticalHeader()->setVisible(false);
    Grid->verticalHeader()->setDefaultSectionSize(18);
    Grid->horizontalHeader()->setStretchLastSection(false);
    Grid->horizontalHeader()->setSectionsClickable(false);
    Grid->setShowGrid(true);
    Grid->setWordWrap(false);
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Lets eventFilter take Enter before the table sees it.
    Grid->installEventFilter(this);

    Pages = new QTabWidget(this);
    // The order of the tabs matters: page 0 is opened by number for a new search, and the handler
    // of currentChanged below knows the category page as page 1.
    Pages->addTab(buildSearchPage(), QStringLiteral("Ricerca "));
    Pages->addTab(buildCategoryPage(), QStringLiteral("x Categorie"));
    Pages->addTab(buildMarkedPage(), QStringLiteral("Segna Artc"));
    Pages->addTab(buildVariousPage(), QStringLiteral("    Varie     "));

    auto* lower = new QWidget(this);
    auto* lowerLayout = new QHBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(Pages, 3);
    lowerLayout->addWidget(buildArticlePanel(), 2);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(Grid);
    splitter->addWidget(lower);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 0);
    splitter->setChildrenCollapsible(false);
    // The table takes the room; the pages and the panel keep what they need.
    splitter->setSizes({1000, lower->minimumSizeHint().height()});
    layout->addWidget(splitter, 1);

    gradient_ = new GradientBar(this);
    gradient_->setFixedHeight(4);
    layout->addWidget(gradient_);

    buttonPanel_ = new QWidget(this);
    MarkSchemePart(buttonPanel_, SchemePart::ButtonPanel);
    buttonPanel_->setAutoFillBackground(true);
    auto* bar = new QHBoxLayout(buttonPanel_);
    bar->setContentsMargins(4, 4, 4, 4);
    OkButton = SelectionButton(QStringLiteral("&OK"), buttonPanel_);
    CancelButton = SelectionButton(QStringLiteral("Annulla"), buttonPanel_);
    ShowAllButton = SelectionButton(QStringLiteral("Visualizza tutti"), buttonPanel_);
    SelectAllButton = SelectionButton(QStringLiteral("Seleziona tutti"), buttonPanel_);
    AdvancedButton = SelectionButton(QStringLiteral("&Ric. avanzata"), buttonPanel_);
    MultiListButton = SelectionButton(QStringLiteral("Ric. su più E.P."), buttonPanel_);
    GroupsButton = SelectionButton(QStringLiteral("Ric. per gruppi"), buttonPanel_);
    ChooseListButton = SelectionButton(QStringLiteral("Scelta E.P."), buttonPanel_);
    ParametersButton = SelectionButton(QStringLiteral("Parametri"), buttonPanel_);
    PrintButton = SelectionButton(QStringLiteral("Stampa"), buttonPanel_);
    HelpButton = SelectionButton(QStringLiteral("Help"), buttonPanel_);
    connect(AdvancedButton, &QPushButton::clicked, this, &TFormSelezMan::AdvancedSearch);
    connect(MultiListButton, &QPushButton::clicked, this, &TFormSelezMan::SearchOtherLists);
    connect(GroupsButton, &QPushButton::clicked, this, [this] { SearchByGroup(); });
    for (QPushButton* b :
         {OkButton, CancelButton, ShowAllButton, SelectAllButton, AdvancedButton, MultiListButton,
          GroupsButton, ChooseListButton, ParametersButton, PrintButton, HelpButton})
        bar->addWidget(b);
    bar->addStretch();
    layout->addWidget(buttonPanel_);

    connect(OkButton, &QPushButton::clicked, this, &TFormSelezMan::accept);
    connect(PrintButton, &QPushButton::clicked, this, [this] {
        const TextGrid grid = GridOfModel(*model_);
        // The ranges run from 0 to the last column and the last row, so the table is printed as it
        // is listed now, whatever rows are highlighted.
        PrintGrid(grid, 19, 0, grid.columnCount() - 1, 0, grid.rowCount() - 1, 0, ReportLeftAlignedColumns(19),
                  ReportColumnFlags(19), windowTitle(), CounterLabel->text(), QString());
    });
    connect(CancelButton, &QPushButton::clicked, this, &TFormSelezMan::reject);
    connect(ShowAllButton, &QPushButton::clicked, this, &TFormSelezMan::ToggleShowAll);
    connect(SelectAllButton, &QPushButton::clicked, this, &TFormSelezMan::ToggleSelectAll);
    connect(ChooseListButton, &QPushButton::clicked, this, &TFormSelezMan::ChooseList);
    connect(ParametersButton, &QPushButton::clicked, this, &TFormSelezMan::EditParameters);
    connect(HelpButton, &QPushButton::clicked, this, &QuibDialog::showHelp);

    connect(SingleBox, &QCheckBox::toggled, this, [this](bool on) {
        // The different mouse pointer over the rows reminds the user that a double click now
        // chooses the article and closes the window.
        Grid->viewport()->setCursor(on ? Qt::DragMoveCursor : Qt::ArrowCursor);
        // Switching the mode by hand starts again from the full list. When SelectArticles sets the
        // box, filling_ holds this back, since the list is built there a little later.
        if (!filling_) ShowArticleList(false, true);
    });
    // currentRowChanged below says nothing when the row clicked is already the current one, as the
    // first row is after a fill. This connection makes such a click count too.
    connect(Grid, &QTableView::clicked, this,
            [this](const QModelIndex& index) { ClickArticleRow(index.row()); });
    connect(Grid, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { ToggleArticleRow(index.row()); });
    // The right click opens no menu: it copies the row's code into the search page. For a scroll
    // area the position is in viewport coordinates, as rowAt expects.
    connect(Grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { CopyRowCodeToSearch(Grid->rowAt(pos.y())); });
    connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // The counter follows the cursor during a fill as well. The click handling must
                // not: ShowArticleList puts the cursor on row 0 itself, and that would set
                // picked_, so "&OK" would stand for an article the user never touched.
                UpdateRowCounter();
                if (!filling_ && current.isValid()) ClickArticleRow(current.row());
            });
    connect(Grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TFormSelezMan::RowsRangeSelected);
    connect(Pages, &QTabWidget::currentChanged, this, [this](int page) {
        // The category names are read only when their page is opened; FillCategoryChoices decides
        // whether they have to be read again.
        if (page == 1) FillCategoryChoices(false);
    });
}

// The page gets its parent from addTab. Radio buttons exclude each other within one parent, so the
// three group boxes are what keeps the choices of words, field and match independent.
QWidget* TFormSelezMan::buildSearchPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral(" la parola/frase: "), page), 0, 0);
    SearchBox = new QComboBox(page);
    SearchBox->setEditable(true);
    // Enter does not add the typed text to the drop-down list; its items come from SearchHistory
    // through ShowSearchHistory.
    SearchBox->setInsertPolicy(QComboBox::NoInsert);
    SearchBox->setMinimumWidth(260);
    grid->addWidget(SearchBox, 0, 1, 1, 3);
    // What is typed is searched in upper case, and shown so.
    connect(SearchBox->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = UpperText(text);
        if (upper == text) return;
        QLineEdit* edit = SearchBox->lineEdit();
        // setText sends the cursor to the end, so without putting it back a letter typed in the
        // middle would make the cursor jump. setText does not emit textEdited, so this handler
        // does not call itself.
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    });
    connect(SearchBox->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { RunSearch(SearchScope::WholeList); });

    auto* words = new QGroupBox(page);
    auto* wordsLayout = new QVBoxLayout(words);
    AndButton = new QRadioButton(QStringLiteral("e  (and)"), words);
    OrButton = new QRadioButton(QStringLiteral("o  (or)"), words);
    PhraseButton = new QRadioButton(QStringLiteral(" frase ..."), words);
    NotBox = new QCheckBox(QStringLiteral("no (not)"), words);
    AndButton->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{AndButton, OrButton, PhraseButton, NotBox})
        wordsLayout->addWidget(w);
    grid->addWidget(words, 1, 0);

    auto* fields = new QGroupBox(QStringLiteral("nel"), page);
    auto* fieldsLayout = new QVBoxLayout(fields);
    FieldDescription = new QRadioButton(QStringLiteral("descriz."), fields);
    FieldNumeric = new QRadioButton(QStringLiteral("cod. num."), fields);
    FieldAlpha = new QRadioButton(QStringLiteral("cod. alf."), fields);
    FieldUnit = new QRadioButton(QStringLiteral("u.m."), fields);
    FieldDescription->setChecked(true);
    for (QRadioButton* b : {FieldDescription, FieldNumeric, FieldAlpha, FieldUnit})
        fieldsLayout->addWidget(b);
    grid->addWidget(fields, 1, 1);

    auto* match = new QGroupBox(QStringLiteral(" Ricercare gli articoli che ... "), page);
    auto* matchLayout = new QVBoxLayout(match);
    BeginsButton = new QRadioButton(QStringLiteral("iniziano con"), match);
    ContainsButton = new QRadioButton(QStringLiteral("contengono"), match);
    EqualsButton = new QRadioButton(QStringLiteral("sono uguali a"), match);
    ContainsButton->setChecked(true);
    for (QRadioButton* b : {BeginsButton, ContainsButton, EqualsButton}) {
        matchLayout->addWidget(b);
        // A change of choice toggles two buttons, so this runs twice. UpdateWordOptions only reads
        // the present state, and the last call leaves the right options visible.
        connect(b, &QRadioButton::toggled, this, [this] { UpdateWordOptions(); });
    }
    grid->addWidget(match, 1, 2);

    auto* buttons = new QVBoxLayout;
    SearchAllButton = SelectionButton(QStringLiteral("Ric. su tutto l'E.P."), page);
    SearchListedButton = SelectionButton(QStringLiteral("Ric. fra i selezionati"), page);
    buttons->addWidget(SearchAllButton);
    buttons->addWidget(SearchListedButton);
    buttons->addStretch();
    grid->addLayout(buttons, 1, 3);
    connect(SearchAllButton, &QPushButton::clicked, this, [this] { RunSearch(SearchScope::WholeList); });
    connect(SearchListedButton, &QPushButton::clicked, this, [this] { RunSearch(SearchScope::ListedOnly); });
    return page;
}

// The level number 0, 1 or 2 is at once the row on the page and the index in CategoryTicks and
// CategoryLists. FillCategoryChoices and RunCategoryFilter use the same index, so the order of the
// captions must not change alone.
QWidget* TFormSelezMan::buildCategoryPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    const char* captions[3] = {"Corpo d'opera", "Categoria", "Sub-Categoria"};
    for (int level = 0; level < 3; ++level) {
        auto* tick = new QCheckBox(QString::fromLatin1(captions[level]), page);
        auto* list = new QComboBox(page);
        list->setMinimumWidth(300);
        CategoryTicks[std::size_t(level)] = tick;
        CategoryLists[std::size_t(level)] = list;
        grid->addWidget(tick, level, 0);
        grid->addWidget(list, level, 1);
        // activated comes only from the user's own choice, so refilling the lists from code ticks
        // nothing.
        connect(list, &QComboBox::activated, this, [tick] { tick->setChecked(true); });
        connect(tick, &QCheckBox::toggled, this, [this] { UpdateCategoryButtons(); });
        // Unlike activated, this signal also comes when code changes the text, which keeps the two
        // buttons right after a refill.
        connect(list, &QComboBox::currentTextChanged, this, [this] { UpdateCategoryButtons(); });
    }
    CategoryAllButton = SelectionButton(QStringLiteral("Ric. su tutto l'E.P."), page);
    CategoryListedButton = SelectionButton(QStringLiteral("Ric. fra i selezionati"), page);
    grid->addWidget(CategoryAllButton, 0, 2);
    grid->addWidget(CategoryListedButton, 1, 2);
    grid->setColumnStretch(1, 1);
    connect(CategoryAllButton, &QPushButton::clicked, this,
            [this] { RunCategoryFilter(SearchScope::WholeList); });
    connect(CategoryListedButton, &QPushButton::clicked, this,
            [this] { RunCategoryFilter(SearchScope::ListedOnly); });
    // Has to stay at the end: it uses the ticks and lists of the three levels and both buttons.
    // Nothing is ticked yet, so the buttons start disabled.
    UpdateCategoryButtons();
    return page;
}

// The marks handled here are the SavedSelected flags, kept apart from the Selected flags that make
// up the result. Marking an article therefore does not select it; ShowMarked brings the marks into
// the selection.
QWidget* TFormSelezMan::buildMarkedPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    MarkedArticleLabel = new QLabel(QStringLiteral("Articolo "), page);
    MarkButton = SelectionButton(QStringLiteral("Aggiungi articolo"), page);
    UnmarkButton = SelectionButton(QStringLiteral("Togli articolo"), page);
    MarkRowsButton = SelectionButton(QStringLiteral("Aggiungi articoli"), page);
    ShowMarkedButton = SelectionButton(QStringLiteral("Visualizza articoli segnati"), page);
    ClearMarksButton = SelectionButton(QStringLiteral("Azzera"), page);
    MarkedLabel = new QLabel(page);
    grid->addWidget(MarkedArticleLabel, 0, 0, 1, 2);
    grid->addWidget(MarkButton, 1, 0);
    grid->addWidget(UnmarkButton, 1, 1);
    grid->addWidget(MarkRowsButton, 2, 0);
    grid->addWidget(ShowMarkedButton, 3, 0);
    grid->addWidget(ClearMarksButton, 3, 1);
    grid->addWidget(MarkedLabel, 4, 0, 1, 2);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(2, 1);
    connect(MarkButton, &QPushButton::clicked, this, [this] { MarkCurrent(true); });
    connect(UnmarkButton, &QPushButton::clicked, this, [this] { MarkCurrent(false); });
    connect(MarkRowsButton, &QPushButton::clicked, this, &TFormSelezMan::MarkSelectedRows);
    connect(ShowMarkedButton, &QPushButton::clicked, this, &TFormSelezMan::ShowMarked);
    connect(ClearMarksButton, &QPushButton::clicked, this, [this] {
        SetAllSavedSelection(false, slot());
        // The panel is refreshed as well as the counters, because the add and remove buttons
        // depend on the mark of the current article.
        UpdateCounters();
        ShowCurrentArticle();
    });
    return page;
}

// Only the box for the full description acts at once, since it concerns the panel alone. The other
// two are read by ShowArticleList at the next fill and stored by SelectArticles when the window
// closes.
QWidget* TFormSelezMan::buildVariousPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    FullDescriptionBox = new QCheckBox(QStringLiteral("Visualizza descrizione intera"), page);
    LowerCaseBox = new QCheckBox(QStringLiteral("Descrizioni in minuscolo"), page);
    AllDataBox = new QCheckBox(QStringLiteral("Visualizza tutti i dati"), page);
    grid->addWidget(FullDescriptionBox, 0, 0);
    grid->addWidget(LowerCaseBox, 1, 0);
    grid->addWidget(AllDataBox, 2, 0);
    connect(FullDescriptionBox, &QCheckBox::toggled, this, [this](bool on) {
        // InitArticleWindow sets the box from ListFullDescription itself, so there is nothing to
        // store or show then.
        if (filling_) return;
        ListFullDescription = on;
        ShowCurrentArticle();
    });

    auto* duplicates = new QGroupBox(QStringLiteral(" Controllo duplicati "), page);
    auto* d = new QGridLayout(duplicates);
    DuplicateNumeric = new QRadioButton(QStringLiteral("codice numerico"), duplicates);
    DuplicateAlpha = new QRadioButton(QStringLiteral("cod. alfanumerico"), duplicates);
    DuplicateAlpha->setChecked(true);
    DuplicateAllButton = SelectionButton(QStringLiteral("Ric. su tutto l'E.P."), duplicates);
    DuplicateListedButton = SelectionButton(QStringLiteral("Ric. fra i selezionati"), duplicates);
    d->addWidget(DuplicateNumeric, 0, 0);
    d->addWidget(DuplicateAlpha, 1, 0);
    d->addWidget(DuplicateAllButton, 0, 1);
    d->addWidget(DuplicateListedButton, 1, 1);
    grid->addWidget(duplicates, 0, 1, 3, 1);
    grid->setRowStretch(3, 1);
    connect(DuplicateAllButton, &QPushButton::clicked, this,
            [this] { RunDuplicateCheck(SearchScope::WholeList); });
    connect(DuplicateListedButton, &QPushButton::clicked, this,
            [this] { RunDuplicateCheck(SearchScope::ListedOnly); });
    return page;
}

// Builds the empty panel beside the pages; ShowCurrentArticle fills it for the article under the
// cursor.
QWidget* TFormSelezMan::buildArticlePanel() {
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout;
    auto value = [panel] {
        auto* label = new QLabel(panel);
        label->setFrameShape(QFrame::StyledPanel);
        // Lets the user mark a value with the mouse and copy it.
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    UnitLabel = value();
    PricesLabel = value();
    LabourLabel = value();
    SafetyLabel = value();
    CategoryLabel = value();
    form->addRow(QStringLiteral("Unità di misura"), UnitLabel);
    form->addRow(QStringLiteral("Prezzi"), PricesLabel);
    auto* percentages = new QHBoxLayout;
    percentages->addWidget(LabourLabel, 1);
    percentages->addWidget(new QLabel(QStringLiteral("Sic. %"), panel));
    percentages->addWidget(SafetyLabel, 1);
    form->addRow(QStringLiteral("Man. %"), percentages);
    form->addRow(QStringLiteral("Cat."), CategoryLabel);
    layout->addLayout(form);
    DescriptionPane = new QPlainTextEdit(panel);
    DescriptionPane->setReadOnly(true);
    layout->addWidget(DescriptionPane, 1);
    return panel;
}

// --- Opening -----------------------------------------------------------------------------------

bool TFormSelezMan::SelectArticles(const ArticleSelectionRequest& request) {
    // One whole selection: take the slot, restore the remembered options, list the articles, run a
    // preset search if the request has one, then wait for the user. True means at least one node
    // of the slot is Selected. The early return further down, for a preset search without a match,
    // gives false and never opens the window.
    const PriceListSlot slot = request.slot;
    ArticleWindowSlot = slot;
    if (AdvancedSearchOnly) {
        // The user asked for the search window alone.
        quib::ShowArticleSearch(slot, this);
        // No list is shown in this case, so the result is read from the flags the search window
        // leaves behind.
        result_ = CountFlags(slot, &ArticleNode::Selected) > 0;
        return result_;
    }
    ReadPriceListParameters(slot);

    // Remembers that the caller insisted on a single article. After exec the box is stored in
    // PickSingleArticle only when this is false, so a forced single choice does not change the
    // user's own preference.
    singleAsked_ = request.single;
    filling_ = true;
    SingleBox->setChecked(request.single || PickSingleArticle);
    filling_ = false;
    Grid->viewport()->setCursor(SingleBox->isChecked() ? Qt::DragMoveCursor : Qt::ArrowCursor);
    result_ = false;
    // An index left from the last opening could belong to another list, and accept would select
    // it.
    picked_ = NoArticle;

    const QString list = PriceListPath(slot);
    if (SameFile(list, LastSelectionList)) SetAllSavedSelection(false, slot);
    // The full list is shown for another price list or when fewer than two articles are selected.
    // With 5 articles still selected in the same list, showAll is false: the selection is kept and
    // the window opens on it. With 1 selected, that selection is dropped and the full list
    // appears.
    const bool showAll =
        DifferentFile(list, LastSelectionList) || CountFlags(slot, &ArticleNode::Selected) < 2;
    // Must follow both comparisons above, which need the list of the previous opening.
    LastSelectionList = list;

    // Comes before ShowArticleList, which reads the boxes set here to decide on the columns and
    // the case of the descriptions.
    InitArticleWindow(showAll);
    ShowArticleList(false, showAll);
    ShowCurrentArticle();
    ShowSearchHistory();
    UpdateWordOptions();
    GroupsButton->setVisible(HasSearchGroups(slot));
    // The search across lists loads slot 1 again, so it is offered only when the window works on
    // that slot.
    MultiListButton->setVisible(slot == 1);
    Pages->setCurrentIndex(0);

    if (request.searchKind > NoPresetSearch) {
        ArticleSearch search;
        // The search has already run when this returns. The lines below only copy its text, match
        // and field into the controls, so the user sees what was searched and can refine it.
        const bool found = RunPresetSearch(request.searchKind, request.text, slot, search);
        SearchBox->setEditText(search.text);
        ContainsButton->setChecked(search.match == MatchMode::Contains);
        BeginsButton->setChecked(search.match == MatchMode::BeginsWith);
        AndButton->setChecked(true);
        NotBox->setChecked(false);
        FieldDescription->setChecked(search.field == SearchField::Description);
        FieldAlpha->setChecked(search.field == SearchField::AlphaCode);
        FieldNumeric->setChecked(search.field == SearchField::NumericCode);
        ShowSearchHistory();
        // Without a match the window does not open at all: the flags are cleared and the caller
        // gets false.
        if (!found) {
            model_->shrink();
            SetAllSelected(false, slot);
            return false;
        }
        ShowArticleList(false, false);
    }

    // Blocks until accept or reject closes the window; both leave their answer in result_.
    exec();

    if (!singleAsked_) PickSingleArticle = SingleBox->isChecked();
    model_->shrink();
    // Kept for the next opening, when InitArticleWindow puts them back into the boxes.
    ListAllData = AllDataBox->isChecked();
    ListLowerCaseDescriptions = LowerCaseBox->isChecked();
    // A false result leaves no Selected flag behind in the slot.
    if (!result_) SetAllSelected(false, slot);
    return result_;
}

// Brings the window back to its starting state after an opening or a change of list. The selection
// is cleared only with showAll; otherwise the articles already selected stay so.
void TFormSelezMan::InitArticleWindow(bool showAll) {
    const PriceListSlot s = slot();
    if (showAll) SetAllSelected(false, s);
    // Goes through the other slots too, not just this one. A slot with articles starts on its
    // first node, an empty one on NoArticle, so an old index cannot outlive a reload.
    for (PriceListSlot other = 0; other < PriceListSlotCount; ++other)
        CurrentArticle[other] = ArticleList[other].empty() ? NoArticle : 0;
    filling_ = true;
    FullDescriptionBox->setChecked(ListFullDescription);
    LowerCaseBox->setChecked(ListLowerCaseDescriptions);
    AllDataBox->setChecked(ListAllData);
    filling_ = false;
    setWindowTitle(QStringLiteral("Seleziona Articoli - ") + DisplayFileName(PriceListPath(s)));
    // Both buttons start with their first meaning, select all and show all.
    selectAllMode_ = true;
    showAllMode_ = true;
    // Makes the next visit to the category page read the names again, since the list may be a
    // different one.
    refillCategories_ = true;
}

// --- The table ---------------------------------------------------------------------------------

void TFormSelezMan::ShowArticleList(bool keepListed, bool showAll) {
    // The order counts: the articles to list are decided first, then the model is filled from
    // them, then the columns are laid out, since their width depends on the figures now in the
    // model.
    MarkListedArticles(keepListed, showAll, slot());
    filling_ = true;
    model_->fill(slot(), AllDataBox->isChecked(), LowerCaseBox->isChecked());
    // Without the extra columns the description takes whatever width is left, so no horizontal bar
    // is needed.
    Grid->setHorizontalScrollBarPolicy(model_->allData() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    LayoutColumns();
    SetCurrentRow(0);
    filling_ = false;
    // The panel shows the article of the row the cursor now stands on, not the one before.
    const int first = model_->nodeAt(0);
    if (first != NoArticle) {
        CurrentArticle[slot()] = first;
        ShowCurrentArticle();
    }
    // A full list resets both toggles. With showAll false they are left alone, so a caller that
    // wants "Togli selez." sets selectAllMode_ to false before calling.
    if (showAll) {
        selectAllMode_ = true;
        showAllMode_ = true;
    }
    // The captions name what the next click will do, not what is shown now.
    ShowAllButton->setText(showAllMode_ ? QStringLiteral("Visualizza tutti")
                                        : QStringLiteral("Vis. selezionati"));
    SelectAllButton->setText(selectAllMode_ ? QStringLiteral("Seleziona tutti")
                                            : QStringLiteral("Togli selez."));
    UpdateRowCounter();
    UpdateCounters();
}

// A row outside the list is ignored, which covers an empty table. Exactly one row is left
// highlighted, so RowsRangeSelected, which needs two, does not act on it.
void TFormSelezMan::SetCurrentRow(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    const QModelIndex index = model_->index(row, 0);
    Grid->selectionModel()->setCurrentIndex(index,
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Grid->scrollTo(index);
}

// Gives -1 when there is no current row.
int TFormSelezMan::currentRow() const {
    return Grid->currentIndex().isValid() ? Grid->currentIndex().row() : -1;
}

int TFormSelezMan::ListedCount() const { return model_->listedCount(); }

void TFormSelezMan::LayoutColumns() {
    // Uses the table's own width while the viewport has none yet; showEvent lays the columns out
    // again.
    const int total = Grid->viewport()->width() > 0 ? Grid->viewport()->width() : Grid->width();
    // A number column is never narrower than its widest figure: a right-aligned figure that
    // does not fit loses its first digits, and 123 456,78 would read 3 456,78. The figure is
    // drawn 3 pixels from the right edge; 2 are kept on its left, and 1 for the grid line.
    const QFontMetrics metrics(Grid->font());
    // The 6 is 3 + 2 + 1 from the note above. With a share of 40, a widest figure of 52 pixels
    // makes the column 58, while one of 30 needs only 36 and the column stays at 40.
    const auto fit = [&](int column, int share) {
        const QString widest = model_->widestNumberText(column);
        return widest.isEmpty() ? share : std::max(share, metrics.horizontalAdvance(widest) + 6);
    };
    // Sets the width that the ColumnLayoutShare calls below divide up, so it has to come first.
    ColumnLayoutBegin(total);
    const int selez = ColumnLayoutShare(0.07);
    const int code = fit(ColCode, ColumnLayoutShare(0.07));
    const int alpha = ColumnLayoutShare(0.14);
    // used adds up the widths really given, including any widening by fit. Without widening these
    // three take about 28% and leave some 72% to the other columns.
    int used = selez + code + alpha;
    Grid->setColumnWidth(ColSelected, selez);
    Grid->setColumnWidth(ColCode, code);
    Grid->setColumnWidth(ColAlphaCode, alpha);
    if (model_->allData()) {
        const int unit = ColumnLayoutShare(0.05);
        Grid->setColumnWidth(ColUnit, unit);
        used += unit;
        for (int c = ColPrice1; c <= ColPrice3; ++c) {
            const int w = fit(c, ColumnLayoutShare(0.06));
            Grid->setColumnWidth(c, w);
            used += w;
        }
        for (int c = ColWorkBody; c <= ColSubCategory; ++c) {
            Grid->setColumnWidth(c, selez);
            used += selez;
        }
    }
    // The description gets the rest, but at least 40 pixels. With 600 in total and 590 used it is
    // 40 wide and the columns reach 630; in the view with all data the scroll bar then appears.
    Grid->setColumnWidth(ColDescription, std::max(40, total - used));
}

// Rows count from 0 and the label from 1: row 0 of 250 listed gives "Articolo 1/250". Without a
// current row the label is empty. The same text is passed on when the list is printed.
void TFormSelezMan::UpdateRowCounter() {
    const int row = currentRow();
    const int listed = ListedCount();
    CounterLabel->setText(row >= 0 && row < listed ? QStringLiteral("Articolo ") + QString::number(row + 1) +
                                                         QLatin1Char('/') + QString::number(listed)
                                                   : QString());
}

// Counts over the whole slot, so selected or marked articles that are not listed at the moment are
// included. To be called after each change of the flags, as nothing else updates these controls.
void TFormSelezMan::UpdateCounters() {
    const int selected = CountFlags(slot(), &ArticleNode::Selected);
    const bool any = selected > 0;
    // These make sense only with a selection, so they disappear when there is none.
    for (QWidget* w : std::initializer_list<QWidget*>{SearchListedButton, CategoryListedButton,
                                                      MarkRowsButton, SelectedLabel})
        w->setVisible(any);
    SelectedLabel->setText(QStringLiteral("Selezionati ") + QString::number(selected));
    // "&OK" also stands for the row last clicked, which it then chooses.
    OkButton->setVisible(any || picked_ != NoArticle);
    OkButton->setText(any ? QStringLiteral("&OK ") + QString::number(selected) : QStringLiteral("&OK"));

    const int marked = CountFlags(slot(), &ArticleNode::SavedSelected);
    ShowMarkedButton->setEnabled(marked > 0);
    ClearMarksButton->setEnabled(marked > 0);
    MarkedLabel->setVisible(marked > 0);
    MarkedLabel->setText(QStringLiteral("Totali voci segnate ") + QString::number(marked));
}

// --- Rows ----------------------------------------------------------------------------------------

void TFormSelezMan::ClickArticleRow(int row) {
    // Makes the row's article the current one without selecting it. A row without an article only
    // empties the description.
    const int node = model_->nodeAt(row);
    if (node == NoArticle) {
        DescriptionPane->clear();
        return;
    }
    // The article that accept falls back on when nothing is selected; UpdateCounters below shows
    // "&OK" because of it.
    picked_ = node;
    CurrentArticle[slot()] = node;
    ShowCurrentArticle();
    UpdateCounters();
}

void TFormSelezMan::ToggleArticleRow(int row) {
    ArticleNode* node = NodeOf(slot(), model_->nodeAt(row));
    if (!node) return;
    const int index = model_->nodeAt(row);
    if (SingleBox->isChecked()) {
        // Read before the flags are cleared, since SetAllSelected clears this node too.
        const bool was = node->Selected;
        SetAllSelected(false, slot());
        node->Selected = !was;
        // Needed when the article was already selected: the line above has just turned it off,
        // accept then counts 0 selected, falls back on picked_ and selects it again. Either way
        // the double-clicked article is the result.
        picked_ = index;
        model_->flagsChanged();
        accept();
        return;
    }
    // Several articles may be chosen here, so only this flag turns over and the window stays open.
    node->Selected = !node->Selected;
    model_->rowChanged(row);
    UpdateCounters();
}

void TFormSelezMan::CopyRowCodeToSearch(int row) {
    const ArticleNode* node = NodeOf(slot(), model_->nodeAt(row));
    if (!node) return;
    // Prepares an exact search for this row's code and shows the search page, but does not start
    // it, so the user can still shorten the code or change the options.
    SearchBox->setEditText(node->AlphaCode);
    EqualsButton->setChecked(true);
    PhraseButton->setChecked(true);
    FieldAlpha->setChecked(true);
    Pages->setCurrentIndex(0);
}

void TFormSelezMan::RowsRangeSelected() {
    if (filling_) return;
    const QModelIndexList rows = Grid->selectionModel()->selectedRows();
    // A single highlighted row is just the cursor moving and must not select the article.
    if (rows.size() < 2) return;
    int last = -1;
    for (const QModelIndex& index : rows) {
        if (ArticleNode* node = NodeOf(slot(), model_->nodeAt(index.row()))) {
            // The range only adds: rows that leave the highlight when it shrinks keep their flag.
            node->Selected = 1;
            last = std::max(last, index.row());
        }
    }
    model_->flagsChanged();
    // The lowest row of the range becomes the current article, whichever way the user dragged.
    if (last >= 0) ClickArticleRow(last);
    UpdateCounters();
}

void TFormSelezMan::ShowCurrentArticle() {
    const PriceListSlot s = slot();
    // Fills the shared ArticleData, which the lines below read, from the article in
    // CurrentArticle. That index must therefore be set before this method is called.
    const bool loaded = LoadCurrentArticle(s);
    const ArticleNode* node = NodeOf(s, CurrentArticle[s]);
    UnitLabel->setText(ArticleData.Unit);
    // An article whose record could not be read shows no price of its own: not the 0 of a
    // blank record.
    PricesLabel->setText(!node ? QString() : loaded ? ArticlePricesText() : QStringLiteral("articolo danneggiato"));
    LabourLabel->setText(node ? FormatNumber(Settings.RoundPercentages, false, ArticleData.LabourPercent)
                              : QString());
    SafetyLabel->setText(node ? FormatNumber(Settings.RoundPercentages, false, ArticleData.SafetyPercent)
                              : QString());
    CategoryLabel->setText(CategoryCodeText(ArticleData.CategoryCode));
    MarkedArticleLabel->setText(QStringLiteral("Articolo ") + (node ? node->AlphaCode : QString()));
    // With an article at hand exactly one of the two buttons is enabled, depending on its mark;
    // without one, both are off.
    MarkButton->setEnabled(node && !node->SavedSelected);
    UnmarkButton->setEnabled(node && node->SavedSelected);

    QStringList paragraphs;
    const DescriptionChain& chain = ListFullDescription ? ArticleData.FullText : ArticleData.ShortText;
    // There is no step in the loop head: ReadDescriptionParagraph moves the cursor on past the
    // paragraph it read.
    for (std::size_t cursor = 0; cursor < chain.size();)
        paragraphs << TrimBlanks(ReadDescriptionParagraph(chain, cursor, NoRecord));
    DescriptionPane->setPlainText(paragraphs.join(QLatin1Char('\n')));
    if (JustifyDescriptions) UnwrapMemo(DescriptionPane);
    // Comes last because it undoes the text set above: a node without an alphanumeric code shows
    // no description.
    if (node && IsBlank(node->AlphaCode)) DescriptionPane->clear();
}

// --- Searches ------------------------------------------------------------------------------------

SearchField TFormSelezMan::chosenField() const {
    if (FieldNumeric->isChecked()) return SearchField::NumericCode;
    if (FieldAlpha->isChecked()) return SearchField::AlphaCode;
    if (FieldUnit->isChecked()) return SearchField::Unit;
    return SearchField::Description;
}

MatchMode TFormSelezMan::chosenMatch() const {
    if (BeginsButton->isChecked()) return MatchMode::BeginsWith;
    if (EqualsButton->isChecked()) return MatchMode::Equals;
    return MatchMode::Contains;
}

// isHidden is asked instead of !isVisible because it reports only an explicit hide. Buttons on a
// page or window not on screen count as not visible, yet a search started from there must still
// honour them. With "iniziano con" and the "and" button checked, that button is hidden, so the
// answer is Phrase.
WordMode TFormSelezMan::chosenWords() const {
    // A hidden option counts as unchecked.
    if (AndButton->isChecked() && !AndButton->isHidden()) return WordMode::And;
    if (OrButton->isChecked() && !OrButton->isHidden()) return WordMode::Or;
    return WordMode::Phrase;
}

// "contengono" offers and, or and phrase; "iniziano con" drops and; "sono uguali a" leaves only
// phrase. The buttons stay checked while hidden, so going back to "contengono" brings the earlier
// choice back.
void TFormSelezMan::UpdateWordOptions() {
    const MatchMode match = chosenMatch();
    AndButton->setVisible(match == MatchMode::Contains);
    OrButton->setVisible(match != MatchMode::Equals);
}

void TFormSelezMan::RunSearch(SearchScope scope) {
    ArticleSearch search;
    search.scope = scope;
    // Converted again because the handler of the search box sees only typing; a text put in by
    // code, such as a copied code, does not pass through it.
    search.text = UpperText(SearchBox->currentText());
    search.field = chosenField();
    search.match = chosenMatch();
    search.words = chosenWords();
    search.invert = NotBox->isChecked();
    SearchArticles(search, slot());
    ShowSearchHistory();
    // Shows the result of the search without touching the two toggle modes.
    ShowArticleList(false, false);
}

void TFormSelezMan::SearchByGroup() {
    QString chosen;
    if (!ChooseSearchGroup(slot(), chosen, this)) return;
    // The group's articles are those whose alphanumeric code begins with its prefix.
    SearchBox->setEditText(SearchGroupPrefix);
    // The controls are set instead of calling the search directly, so the user sees the search
    // that was made and can repeat it among the selected articles.
    BeginsButton->setChecked(true);
    PhraseButton->setChecked(true);
    FieldAlpha->setChecked(true);
    RunSearch(SearchScope::WholeList);
}

void TFormSelezMan::ShowSearchHistory() {
    // clear also empties the edit field and addItems may put the first entry in it, so the text is
    // saved here and written back at the end.
    const QString text = SearchBox->currentText();
    SearchBox->clear();
    SearchBox->addItems(SearchHistory);
    SearchBox->setEditText(text);
}

void TFormSelezMan::RunCategoryFilter(SearchScope scope) {
    std::array<CategoryLevelFilter, 3> levels;
    for (std::size_t level = 0; level < 3; ++level) {
        levels[level].ticked = CategoryTicks[level]->isChecked();
        // The number is taken from the label's text, not from the position in the list:
        // FillCategoryChoices leaves out blank names, so the two can differ.
        levels[level].number = CategoryLabelNumber(CategoryLists[level]->currentText());
    }
    FilterArticlesByCategory(scope, levels, slot());
    ShowArticleList(false, false);
}

// Either button works with the kind of code checked in the group; anything but numeric means
// alphanumeric.
void TFormSelezMan::RunDuplicateCheck(SearchScope scope) {
    CheckDuplicateArticles(
        scope, DuplicateNumeric->isChecked() ? DuplicateCode::Numeric : DuplicateCode::Alphanumeric, slot());
    ShowArticleList(false, false);
}

void TFormSelezMan::UpdateCategoryButtons() {
    bool any = false;
    // The tick and the text must belong to the same level. A ticked level with nothing chosen does
    // not enable the search.
    for (std::size_t level = 0; level < 3; ++level)
        any = any || (CategoryTicks[level]->isChecked() && NotBlank(CategoryLists[level]->currentText()));
    CategoryAllButton->setEnabled(any);
    CategoryListedButton->setEnabled(any);
}

void TFormSelezMan::FillCategoryChoices(bool force) {
    // Besides a forced or pending refill, the names are read again when the first sub-category is
    // blank or the first list has fewer than 3 entries. Otherwise a visit to the page costs
    // nothing.
    const bool refill = force || refillCategories_ || IsBlank(CategoryNames[SubCategoryLevel][1]) ||
                        CategoryLists[0]->count() < 3;
    if (!refill) return;
    // After an opening nothing is chosen until the user picks an item (which ticks its
    // level); a refill while the window stays open keeps the items chosen.
    const bool fresh = force || refillCategories_;
    // Cleared only now, since fresh above still needed it.
    refillCategories_ = false;
    LoadPriceListCategories(slot());
    for (int level = 0; level < 3; ++level) {
        QComboBox* list = CategoryLists[std::size_t(level)];
        // Taken before clear, which would lose it.
        const QString chosen = list->currentText();
        list->clear();
        // Category numbers start at 1. Blank names are skipped, so with names only for 1 and 4 the
        // label of 4 stands at position 1.
        for (int n = 1; n <= CategoryCount; ++n)
            if (NotBlank(CategoryNames[std::size_t(level)][std::size_t(n)]))
                list->addItem(FormatCategoryLabel(level, n, 0));
        // findText gives -1 when the label is no longer there, which leaves the level without a
        // choice.
        list->setCurrentIndex(fresh ? -1 : list->findText(chosen));
    }
    UpdateCategoryButtons();
}

// --- Buttons -------------------------------------------------------------------------------------

void TFormSelezMan::accept() {
    // With nothing selected, the row last clicked is taken as the choice, so one click and "&OK"
    // are enough. Without such a row the window still closes, but the result is false.
    const PriceListSlot s = slot();
    int selected = CountFlags(s, &ArticleNode::Selected);
    if (selected == 0) {
        if (ArticleNode* node = NodeOf(s, picked_)) {
            node->Selected = 1;
            selected = 1;
        }
    }
    result_ = selected > 0;
    QuibDialog::accept();
}

void TFormSelezMan::reject() {
    // Cancelling clears the whole selection of the slot, including what was selected before the
    // window opened.
    SetAllSelected(false, slot());
    result_ = false;
    QuibDialog::reject();
}

void TFormSelezMan::ToggleShowAll() {
    // Copied first because ShowArticleList sets showAllMode_ back to true when it lists
    // everything.
    const bool all = showAllMode_;
    ShowArticleList(false, all);
    // The flip and the caption have to follow the fill, which wrote the caption for the old mode.
    // From true, a click lists everything and the button becomes "Vis. selezionati"; the next
    // click lists the selected ones and it turns back.
    showAllMode_ = !all;
    ShowAllButton->setText(showAllMode_ ? QStringLiteral("Visualizza tutti")
                                        : QStringLiteral("Vis. selezionati"));
}

void TFormSelezMan::ToggleSelectAll() {
    // Uses the mode as it stands before the flip: true selects, false takes the selection away.
    SelectListed(selectAllMode_, slot());
    selectAllMode_ = !selectAllMode_;
    SelectAllButton->setText(selectAllMode_ ? QStringLiteral("Seleziona tutti")
                                            : QStringLiteral("Togli selez."));
    // showAll is false here, so the fill does not set the mode just flipped back to its start.
    ShowArticleList(true, false);
}

void TFormSelezMan::MarkCurrent(bool mark) {
    // Works on the row under the cursor, not on the Selected articles; MarkSelectedRows does that.
    ArticleNode* node = NodeOf(slot(), model_->nodeAt(currentRow()));
    if (!node) return;
    node->SavedSelected = mark;
    UpdateCounters();
    // Swaps which of the add and remove buttons is enabled.
    ShowCurrentArticle();
}

void TFormSelezMan::MarkSelectedRows() {
    // A row counts as selected when its first column shows something. Only listed rows are looked
    // at, and marks already set stay.
    for (int row = 0; row < ListedCount(); ++row)
        if (!model_->cellText(row, ColSelected).isEmpty())
            if (ArticleNode* node = NodeOf(slot(), model_->nodeAt(row))) node->SavedSelected = 1;
    UpdateCounters();
    ShowCurrentArticle();
}

void TFormSelezMan::ShowMarked() {
    RestoreSelection(slot());
    // Set before the fill, so that the button reads "Togli selez." for the articles shown.
    selectAllMode_ = false;
    ShowArticleList(false, false);
}

void TFormSelezMan::ChooseList() {
    // The window's own slot takes the chosen list, so the list chosen is the list shown.
    const PriceListSlot s = slot();
    // The file choice starts from the present list. If the user cancels, the method ends before
    // anything has changed.
    QString path = PriceListPath(s);
    if (!ChoosePriceListFile(QStringLiteral("Elenco prezzi da selezionare"), path)) return;
    LoadPriceList(path, s);
    ReadPriceListParameters(s);
    // The old index belongs to the nodes of the list just replaced.
    picked_ = NoArticle;
    // Otherwise the next opening would take this list for a different one and drop the selection.
    LastSelectionList = PriceListPath(s);
    InitArticleWindow(true);
    ShowArticleList(false, true);
    ShowCurrentArticle();
    GroupsButton->setVisible(HasSearchGroups(s));
    // Forced, because the categories belong to the new list even if the page is open at this
    // moment.
    FillCategoryChoices(true);
}

void TFormSelezMan::AdvancedSearch() {
    quib::ShowArticleSearch(slot(), this);
    // The choice made in the search window is final here, so this window closes too. The base
    // accept is called instead of the class's own, which would fall back on picked_ when nothing
    // is selected.
    if (!ReturnToSelection) {
        result_ = CountFlags(slot(), &ArticleNode::Selected) > 0;
        QuibDialog::accept();
        return;
    }
    selectAllMode_ = false;
    ShowArticleList(false, false);
}

void TFormSelezMan::SearchOtherLists() {
    // Stored before InitArticleWindow below reads them back into the boxes; otherwise a change
    // made since the opening would be lost.
    ListAllData = AllDataBox->isChecked();
    ListLowerCaseDescriptions = LowerCaseBox->isChecked();
    const bool chosen = quib::ShowMultiListSearch(this);
    // Slot 1 was loaded again either way: its nodes are new.
    const PriceListSlot s = slot();
    picked_ = NoArticle;
    LastSelectionList = PriceListPath(s);
    // A choice keeps the flags and goes on to the search below; without one the window starts
    // afresh on the full list.
    InitArticleWindow(!chosen);
    GroupsButton->setVisible(HasSearchGroups(s));
    if (!chosen) {
        ShowArticleList(false, true);
        ShowCurrentArticle();
        return;
    }
    // The same search on the list chosen.
    const MultiListOptions& o = MultiListSearchOptions;
    SearchBox->setEditText(UpperText(o.text));
    BeginsButton->setChecked(o.match == MatchMode::BeginsWith);
    ContainsButton->setChecked(o.match == MatchMode::Contains);
    EqualsButton->setChecked(o.match == MatchMode::Equals);
    FieldDescription->setChecked(o.field == SearchField::Description);
    FieldAlpha->setChecked(o.field == SearchField::AlphaCode);
    FieldNumeric->setChecked(o.field == SearchField::NumericCode);
    FieldUnit->setChecked(o.field == SearchField::Unit);
    AndButton->setChecked(o.words == WordMode::And);
    OrButton->setChecked(o.words == WordMode::Or);
    PhraseButton->setChecked(o.words == WordMode::Phrase);
    // A tick left from an earlier search would turn the repeated search into its opposite.
    NotBox->setChecked(false);
    // Must precede RunSearch, because chosenWords ignores hidden buttons. The toggled signals do
    // not come when the kind of match is the same as before.
    UpdateWordOptions();
    selectAllMode_ = false;
    RunSearch(SearchScope::WholeList);
}

void TFormSelezMan::EditParameters() {
    // The panel is refreshed only when the dialog reports a change, since the parameters can
    // affect how the article is shown.
    if (EditPriceListParameters(slot(), this)) ShowCurrentArticle();
}

// --- Events --------------------------------------------------------------------------------------

bool TFormSelezMan::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Grid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter does what a double click does and then moves down, so a run of articles can be
            // selected from the keyboard.
            const int row = currentRow();
            ToggleArticleRow(row);
            // With a single choice the toggle has already closed the window. Moving the cursor
            // then would count as a click on the next row and change picked_.
            if (isVisible() && row + 1 < model_->rowCount()) SetCurrentRow(row + 1);
            // Reported as handled, so the key reaches neither the table nor the dialog.
            return true;
        }
    }
    return QuibDialog::eventFilter(watched, event);
}

void TFormSelezMan::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    // The widths are shares of the table's width, so they are worked out again after each change
    // of size.
    LayoutColumns();
}

void TFormSelezMan::showEvent(QShowEvent* event) {
    QuibDialog::showEvent(event);
    // The real width is known only once the window is shown; the layout made during the fill may
    // have used an older one.
    LayoutColumns();
    // Gives the keyboard to the table, so the arrows and Enter work on the rows at once.
    Grid->setFocus();
}


void CreateFormSelezMan(QWidget* parent) {
    // There is one window for the program; a second call changes nothing, whatever parent it
    // passes.
    if (FormSelezMan) return;
    FormSelezMan = new TFormSelezMan(parent);
    // The parent deletes the window along with itself. Clearing both the pointer and the selector
    // keeps later requests from reaching a window that is gone.
    QObject::connect(FormSelezMan, &QObject::destroyed, [] {
        FormSelezMan = nullptr;
        SetArticleSelector(nullptr);
    });
    // The rest of the program asks for articles through this function, without knowing the window.
    // It looks at the pointer on each call and answers false, meaning nothing selected, when there
    // is no window.
    SetArticleSelector([](const ArticleSelectionRequest& request) {
        return FormSelezMan ? FormSelezMan->SelectArticles(request) : false;
    });
}

}  // namespace quib
