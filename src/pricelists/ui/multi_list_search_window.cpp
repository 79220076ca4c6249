/*
 * Searches the price lists of one folder and shows the articles found in a table, from which the
 * user can pick the list an article belongs to. FillListChoices reads the folder into choices_ and
 * the tick list, SearchAllPriceLists passes the ticked choices to the search and its result to the
 * model, and ShowFoundArticle shows the current row. A found row names its list by an index into
 * choices_, so both must come from the same reading of the folder. Slot 1 of PriceListFile is
 * borrowed to read a full description; the modal run ends by restoring it or keeping the chosen
 * list.
 */
#include "pricelists/ui/multi_list_search_window.h"

#include "core/colours.h"
#include "pricelists/ui/article_row_delegate.h"
#include "core/dialogs.h"
#include "core/last_session.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/ui/gradient_bar.h"
#include "core/ui/grid_widgets.h"
#include "core/ui/scheme_colours.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"
#include "printing/grid_print_service.h"
#include "printing/ui/view_grid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace quib {

// The single window, created by the free ShowMultiListSearch and set back to null there when the
// window is destroyed.
TFormAr_Ric* FormAr_Ric = nullptr;

namespace {

const QColor MultiListMaroon(128, 0, 0);
const QColor MultiListNavy(0, 0, 128);

// The test from MlPrice1 to MlSubCategory relies on the order of the column constants: a column
// inserted between them becomes right-aligned too.
bool MultiListRightAligned(int column) {
    return column == MlCode || (column >= MlPrice1 && column <= MlSubCategory) || column == MlArticleNo;
}

// Qt makes push buttons in a dialog auto-default, so Enter could press one of them. Switching that
// off leaves Enter to the folder box, where it reads the folder, and to the search box, where it
// searches.
QPushButton* MultiListButton(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// --- The result model --------------------------------------------------------------------------

void MultiListResultModel::setResult(MultiListResult result) {
    // The reset makes attached views drop their current index and selection, so a caller that
    // wants a current row must set it afterwards. Pointers obtained from rowAt before the call
    // must not be used after it.
    beginResetModel();
    result_ = std::move(result);
    endResetModel();
}

// Accepts any row number: -1 (no current row) and the empty rows at the end of the table both give
// nullptr. The pointer leads into result_ and lasts only until the next setResult.
const FoundArticleRow* MultiListResultModel::rowAt(int row) const {
    if (row < 0 || std::size_t(row) >= result_.rows.size()) return nullptr;
    return &result_.rows[std::size_t(row)];
}

int MultiListResultModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // The table grows ten rows at a time.
    const int found = int(result_.rows.size());
    // Rounds up to a full ten with a minimum of ten: 23 rows found give 32 / 10 * 10 = 30, exactly
    // 20 stay 20, and none still give 10. Row 0 therefore always exists, which SearchAllPriceLists
    // needs when it selects it.
    return std::max(10, (found + 9) / 10 * 10);
}

int MultiListResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : MultiListColumnCount;
}

// Empty rows get an empty text but still pass through the alignment and colour cases, so they look
// like part of the table.
QVariant MultiListResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return QVariant();
    const FoundArticleRow* row = rowAt(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole: return row ? FoundCellText(result_, index.row(), column) : QString();
    case Qt::TextAlignmentRole:
        return int((MultiListRightAligned(column) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
    case Qt::ForegroundRole:
        if (column == MlList || column == MlPrice1) return QColor(Qt::red);
        if (column == MlAlphaCode) return MultiListMaroon;
        if (column == MlUnit) return MultiListNavy;
        return QColor(Qt::black);
    case Qt::BackgroundRole: {
        if (column == MlNumber) return QColor(Qt::white);
        // The row where another list begins is highlighted across its columns, except MlNumber,
        // which has already returned white. MlList takes the same background colour shaded by -12,
        // so it stands out in highlighted and plain rows alike.
        const QColor back = StartsNewList(result_, index.row()) ? QColor(Colours.HighlightRows2) : QColor(Qt::white);
        return column == MlList ? ShadeColor(back, -12) : back;
    }
    default: return QVariant();
    }
}

QVariant MultiListResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return QVariant();
    if (role == Qt::DisplayRole) return MultiListHeading(section);
    if (role == Qt::BackgroundRole) return QColor(Colours.Table1);
    return QVariant();
}

// --- The window --------------------------------------------------------------------------------

TFormAr_Ric::TFormAr_Ric(QWidget* parent) : QuibDialog(QStringLiteral("FormAr_Ric"), parent) {
    setWindowTitle(QStringLiteral("Ricerca Articoli"));
    setHelpPage(QStringLiteral("elencop\\ricerca_piu_ep.html"));
    resize(980, 680);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    // The folder and its lists on the left, the search and the article data on the right.
    auto* upper = new QWidget(this);
    auto* upperLayout = new QHBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    auto* lists = new QVBoxLayout;
    auto* folderRow = new QHBoxLayout;
    FolderBox = new QComboBox(upper);
    FolderBox->setEditable(true);
    // Qt must not add typed text to the list by itself: FillListChoices adds a folder once it has
    // been read, and the search box is refilled from SearchHistory.
    FolderBox->setInsertPolicy(QComboBox::NoInsert);
    FolderBox->setMinimumWidth(220);
    FolderButton = MultiListButton(QStringLiteral("..."), upper);
    FolderButton->setToolTip(QStringLiteral("Cartella che contiene gli Elenchi Prezzi"));
    folderRow->addWidget(FolderBox, 1);
    folderRow->addWidget(FolderButton);
    lists->addLayout(folderRow);
    ListChoices = new QListWidget(upper);
    lists->addWidget(ListChoices, 1);
    upperLayout->addLayout(lists, 2);

    Pages = new QTabWidget(upper);
    {
        auto* page = new QWidget;
        auto* g = new QGridLayout(page);
        SearchBox = new QComboBox(page);
        SearchBox->setEditable(true);
        SearchBox->setInsertPolicy(QComboBox::NoInsert);
        SearchBox->setMinimumWidth(260);
        g->addWidget(SearchBox, 0, 0, 1, 3);
        SearchButton = MultiListButton(QStringLiteral("Ricerca"), page);
        g->addWidget(SearchButton, 0, 3);
        // Each set of choices needs its own group box, because radio buttons exclude one another
        // only among children of the same parent. With a shared parent, choosing a field would
        // clear the word mode.
        auto* words = new QGroupBox(page);
        auto* w = new QVBoxLayout(words);
        AndButton = new QRadioButton(QStringLiteral("e  (and)"), words);
        OrButton = new QRadioButton(QStringLiteral("o  (or)"), words);
        PhraseButton = new QRadioButton(QStringLiteral(" frase ..."), words);
        for (QRadioButton* b : {AndButton, OrButton, PhraseButton}) w->addWidget(b);
        g->addWidget(words, 1, 0);
        auto* fields = new QGroupBox(page);
        auto* f = new QVBoxLayout(fields);
        FieldDescription = new QRadioButton(QStringLiteral("descrizione"), fields);
        FieldAlpha = new QRadioButton(QStringLiteral("cod. alfanum."), fields);
        FieldNumeric = new QRadioButton(QStringLiteral("cod. numerico"), fields);
        FieldUnit = new QRadioButton(QStringLiteral("unità di misura"), fields);
        for (QRadioButton* b : {FieldDescription, FieldAlpha, FieldNumeric, FieldUnit}) f->addWidget(b);
        g->addWidget(fields, 1, 1);
        auto* match = new QGroupBox(page);
        auto* m = new QVBoxLayout(match);
        BeginsButton = new QRadioButton(QStringLiteral("iniziano con"), match);
        ContainsButton = new QRadioButton(QStringLiteral("contengono"), match);
        EqualsButton = new QRadioButton(QStringLiteral("sono uguali a"), match);
        for (QRadioButton* b : {BeginsButton, ContainsButton, EqualsButton}) {
            m->addWidget(b);
            // Changing the kind of match decides which word modes are offered. One change fires
            // twice, for the button cleared and the one set, which does no harm because
            // UpdateWordOptions works only from the present state.
            connect(b, &QRadioButton::toggled, this, [this] { UpdateWordOptions(); });
        }
        g->addWidget(match, 1, 2);
        g->setRowStretch(2, 1);
        Pages->addTab(page, QStringLiteral("Ricerca"));
    }
    {
        viewPage_ = new QWidget;
        auto* v = new QVBoxLayout(viewPage_);
        FoundLabel = new QLabel(viewPage_);
        v->addWidget(FoundLabel);
        auto* g = new QGridLayout;
        PricesLabel = new QLabel(viewPage_);
        UnitLabel = new QLabel(viewPage_);
        CategoriesLabel = new QLabel(viewPage_);
        g->addWidget(new QLabel(QStringLiteral("Prezzi"), viewPage_), 0, 0);
        g->addWidget(PricesLabel, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Unità di misura"), viewPage_), 1, 0);
        g->addWidget(UnitLabel, 1, 1);
        g->addWidget(new QLabel(QStringLiteral("Categorie"), viewPage_), 2, 0);
        g->addWidget(CategoriesLabel, 2, 1);
        g->setColumnStretch(1, 1);
        v->addLayout(g);
        FullDescriptionBox = new QCheckBox(QStringLiteral("Visualizza descrizione intera"), viewPage_);
        v->addWidget(FullDescriptionBox);
        DescriptionPane = new QPlainTextEdit(viewPage_);
        DescriptionPane->setReadOnly(true);
        v->addWidget(DescriptionPane, 1);
        Pages->addTab(viewPage_, QStringLiteral("Visualizza"));
    }
    upperLayout->addWidget(Pages, 3);

    Progress = new QProgressBar(this);
    Progress->setRange(0, 100);
    Progress->setTextVisible(false);

    model_ = new MultiListResultModel(this);
    Grid = new QTableView(this);
    Grid->setModel(model_);
    // The view does not take ownership of a delegate, so Grid is given as its parent to have it
    // deleted with the table.
    Grid->setItemDelegate(new ArticleRowDelegate(Grid));
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->verticalHeader()->setVisible(false);
    Grid->verticalHeader()->setDefaultSectionSize(18);
    Grid->setWordWrap(false);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(upper);
    splitter->addWidget(Grid);
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter, 1);
    layout->addWidget(Progress);

    auto* gradient = new GradientBar(this);
    gradient->setFixedHeight(4);
    layout->addWidget(gradient);
    auto* panel = new QWidget(this);
    MarkSchemePart(panel, SchemePart::ButtonPanel);
    panel->setAutoFillBackground(true);
    auto* bar = new QHBoxLayout(panel);
    bar->setContentsMargins(4, 4, 4, 4);
    SelectButton = MultiListButton(QStringLiteral("Seleziona E.P."), panel);
    CloseButton = MultiListButton(QStringLiteral("Chiudi"), panel);
    HelpButton = MultiListButton(QStringLiteral("Help"), panel);
    PrintButton = MultiListButton(QStringLiteral("Stampa"), panel);
    for (QPushButton* b : {SelectButton, CloseButton, HelpButton, PrintButton}) bar->addWidget(b);
    bar->addStretch();
    layout->addWidget(panel);

    connect(SearchButton, &QPushButton::clicked, this, &TFormAr_Ric::SearchAllPriceLists);
    SearchBox->lineEdit()->installEventFilter(this);
    connect(FolderButton, &QPushButton::clicked, this, &TFormAr_Ric::ChooseFolderClicked);
    connect(FolderBox->lineEdit(), &QLineEdit::returnPressed, this, &TFormAr_Ric::FillListChoices);
    connect(ListChoices, &QListWidget::itemClicked, this, [this] { ListClicked(); });
    // setModel creates the table's selection model, so this connection has to come after it.
    // Another setModel call would install a new selection model that is not connected here.
    connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ShowFoundArticle(); });
    // A click on the row that is already current causes no currentRowChanged, so clicks refresh
    // the details as well.
    connect(Grid, &QTableView::clicked, this, [this] { ShowFoundArticle(); });
    connect(FullDescriptionBox, &QCheckBox::toggled, this, [this] { ShowFoundArticle(); });
    connect(SelectButton, &QPushButton::clicked, this, &TFormAr_Ric::ChooseFoundList);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, &QuibDialog::showHelp);
    connect(PrintButton, &QPushButton::clicked, this, [this] {
        // The printed range covers all rows and columns taken from the model, including those
        // scrolled out of sight, and the text of FoundLabel goes along with the window title.
        const TextGrid grid = GridOfModel(*model_);
        PrintGrid(grid, 20, 0, grid.columnCount() - 1, 0, grid.rowCount() - 1, 0, ReportLeftAlignedColumns(20),
                  ReportColumnFlags(20), windowTitle(), FoundLabel->text(), QString());
    });
}

QString TFormAr_Ric::folder() const { return FolderBox->currentText(); }

// Runs the window once. Options and folder are set before exec() and the options are read back
// after it, so they survive closing by any route. The slot 1 path is noted first, because browsing
// the results and choosing a list both write to that slot.
bool TFormAr_Ric::ShowMultiListSearch() {
    const QString kept = PriceListPath(1);
    chosen_ = false;
    FolderBox->setEditText(FolderOfFile(kept));
    model_->setResult({});
    // Reads the folder from FolderBox, so the box has to be filled first.
    FillListChoices();
    ShowOptions(MultiListSearchOptions);
    UpdateWordOptions();
    LayoutColumns();
    exec();
    MultiListSearchOptions = chosenOptions();
    // chosen_ is set only by ChooseFoundList. Without it the path noted at the start goes back
    // into slot 1, and the load below then reads either that list or the chosen one.
    if (!chosen_) PriceListFile[1] = kept;
    LoadPriceList(PriceListFile[1], 1);
    return chosen_;
}

// Rebuilds choices_ and the tick list together and keeps them in step: row 0 is the entry for all
// lists, and choices_[i] stands at row i + 1, so choices_[2] is row 3. Code that turns a row into
// a choice, or the reverse, depends on this shift.
void TFormAr_Ric::FillListChoices() {
    const QString dir = folder();
    // The qualified name is needed: a plain FillListChoices would find this method instead of the
    // function that reads the folder.
    choices_ = quib::FillListChoices(dir);
    ListChoices->clear();
    auto* all = new QListWidgetItem(QString::fromLatin1(kAllListsItem), ListChoices);
    all->setFlags(all->flags() | Qt::ItemIsUserCheckable);
    all->setCheckState(Qt::Checked);
    for (const PriceListChoice& c : choices_) {
        auto* item = new QListWidgetItem(c.name, ListChoices);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Remembers each folder once. The comparison is exact, so a different case or a missing final
    // slash makes a separate entry. The text is set again because adding an item may change what
    // the box shows.
    if (NotBlank(dir) && FolderBox->findText(dir) < 0) {
        FolderBox->addItem(dir);
        FolderBox->setEditText(dir);
    }
    // Rows already found carry indexes into the previous choices_, so the table, the select button
    // and the details page stay hidden until a new search.
    Grid->setVisible(false);
    Progress->setVisible(false);
    SelectButton->setVisible(false);
    Pages->setTabVisible(1, false);
    Pages->setCurrentIndex(0);
}

// While row 0 is ticked it stands for all lists, and any click clears the other ticks, including
// one just made. To search single lists the user unticks row 0 first. Since this answers clicks
// and not item changes, the changes made here do not call it again.
void TFormAr_Ric::ListClicked() {
    if (ListChoices->count() == 0 || ListChoices->item(0)->checkState() != Qt::Checked) return;
    for (int i = 1; i < ListChoices->count(); ++i) ListChoices->item(i)->setCheckState(Qt::Unchecked);
}

void TFormAr_Ric::ChooseFolderClicked() {
    // An empty answer leaves the folder and its lists as they were.
    const QString chosen = ChooseFolder(QStringLiteral("Cartella che contiene gli Elenchi Prezzi"), folder());
    if (chosen.isEmpty()) return;
    // The folder is kept with a final slash: "C:/Listini" becomes "C:/Listini/", while a path that
    // already ends in one is unchanged.
    FolderBox->setEditText(chosen.endsWith(QLatin1Char('/')) ? chosen : chosen + QLatin1Char('/'));
    FillListChoices();
}

// Within each group the setChecked(true) call does the work. Qt ignores setChecked(false) on the
// checked button of an exclusive group, so the order of the calls does not matter.
void TFormAr_Ric::ShowOptions(const MultiListOptions& options) {
    BeginsButton->setChecked(options.match == MatchMode::BeginsWith);
    ContainsButton->setChecked(options.match == MatchMode::Contains);
    EqualsButton->setChecked(options.match == MatchMode::Equals);
    FieldDescription->setChecked(options.field == SearchField::Description);
    FieldAlpha->setChecked(options.field == SearchField::AlphaCode);
    FieldNumeric->setChecked(options.field == SearchField::NumericCode);
    FieldUnit->setChecked(options.field == SearchField::Unit);
    AndButton->setChecked(options.words == WordMode::And);
    OrButton->setChecked(options.words == WordMode::Or);
    PhraseButton->setChecked(options.words == WordMode::Phrase);
    SearchBox->clear();
    // The list is filled before the text is set, because adding items to an empty combo box may
    // put the first one in the edit field.
    SearchBox->addItems(SearchHistory);
    SearchBox->setEditText(options.text);
}

// Reads the buttons back into options; if no other button of a group is checked, the result is
// Contains, Description or Phrase. The hidden test uses isHidden, not isVisible: this also runs
// after the window has closed, when isVisible is false for every button. Example: with "and"
// checked, switching to "iniziano con" hides that button, so the mode becomes Phrase.
MultiListOptions TFormAr_Ric::chosenOptions() const {
    MultiListOptions o;
    o.match = BeginsButton->isChecked() ? MatchMode::BeginsWith
              : EqualsButton->isChecked() ? MatchMode::Equals
                                          : MatchMode::Contains;
    o.field = FieldAlpha->isChecked()     ? SearchField::AlphaCode
              : FieldNumeric->isChecked() ? SearchField::NumericCode
              : FieldUnit->isChecked()    ? SearchField::Unit
                                          : SearchField::Description;
    // A hidden option counts as unchecked.
    o.words = AndButton->isChecked() && !AndButton->isHidden()  ? WordMode::And
              : OrButton->isChecked() && !OrButton->isHidden() ? WordMode::Or
                                                                : WordMode::Phrase;
    o.text = SearchBox->currentText();
    return o;
}

// "and" is offered only for Contains, "or" for Contains and BeginsWith, and the phrase mode
// remains in every case. The checked button is not changed, so an earlier choice counts again once
// its button returns.
void TFormAr_Ric::UpdateWordOptions() {
    const MatchMode match = BeginsButton->isChecked() ? MatchMode::BeginsWith
                            : EqualsButton->isChecked() ? MatchMode::Equals
                                                        : MatchMode::Contains;
    AndButton->setVisible(match == MatchMode::Contains);
    OrButton->setVisible(match != MatchMode::Equals);
}

// Takes the ticks and options, runs the search while the progress bar is updated, then moves to
// the details page with the first row current. The old result is cleared first, so the table shows
// no earlier rows during the search.
void TFormAr_Ric::SearchAllPriceLists() {
    QElapsedTimer clock;
    clock.start();
    UpdateWordOptions();
    const MultiListOptions options = chosenOptions();
    const bool all = ListChoices->count() > 0 && ListChoices->item(0)->checkState() == Qt::Checked;
    for (std::size_t i = 0; i < choices_.size(); ++i)
        choices_[i].ticked = ListChoices->item(int(i) + 1)->checkState() == Qt::Checked;
    model_->setResult({});
    Grid->setVisible(true);
    Progress->setVisible(true);
    Progress->setValue(0);
    int shown = 0;
    // The callback refers to the local variable shown, so it may be called only until this method
    // returns.
    MultiListResult result = quib::SearchAllPriceLists(
        choices_, all, options, ListLowerCaseDescriptions, [this, &shown](int done, int toSearch) {
            // With nothing to search the bar goes straight to 100, which also avoids dividing by
            // zero; otherwise 3 of 40 gives 7.
            const int value = toSearch > 0 ? done * 100 / toSearch : 100;
            Progress->setValue(value);
            // Forces a repaint only after a gain of more than 3 points: from 0, a value of 3 does
            // not cause one and 4 does. repaint() draws at once, without waiting for the event
            // loop.
            if (value - shown > 3) {
                shown = value;
                Progress->repaint();
            }
        });
    model_->setResult(std::move(result));
    // clear() also empties the edit field, so the typed text is saved, the list is refilled from
    // SearchHistory and the text is put back.
    const QString text = SearchBox->currentText();
    SearchBox->clear();
    SearchBox->addItems(SearchHistory);
    SearchBox->setEditText(text);
    FoundLabel->setText(FoundLabelText(model_->result()));
    LayoutColumns();
    // The model resets above removed the current index. Row 0 exists even when nothing was found;
    // it is then an empty row and ShowFoundArticle clears the details.
    Grid->selectionModel()->setCurrentIndex(model_->index(0, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ShowFoundArticle();
    Pages->setTabVisible(1, true);
    Pages->setCurrentIndex(1);
    // The locale's time format, without a time zone: this is a duration.
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    // The duration is shown as a time of day counted from midnight: 83000 ms becomes one minute
    // and 23 seconds past it.
    const QString elapsed = QTime(0, 0).addMSecs(int(clock.elapsed())).toString(format.trimmed());
    InfoBox(QStringLiteral("Ricerca terminata (") + elapsed + QStringLiteral("). ") + FoundLabel->text());
    Progress->setVisible(false);
}

const FoundArticleRow* TFormAr_Ric::currentFound() const {
    return model_->rowAt(Grid->currentIndex().isValid() ? Grid->currentIndex().row() : -1);
}

// Shows the current row at three levels: an empty row clears everything, a row whose list index
// does not fit choices_ shows its cells but no select button or description, and a named row shows
// all of it. The full description is read from the list's files only when its box is ticked.
void TFormAr_Ric::ShowFoundArticle() {
    const FoundArticleRow* row = currentFound();
    const bool named = row && row->list >= 0 && std::size_t(row->list) < choices_.size();
    SelectButton->setVisible(named);
    DescriptionPane->setVisible(named);
    if (!row) {
        DescriptionPane->clear();
        PricesLabel->clear();
        UnitLabel->clear();
        CategoriesLabel->clear();
        return;
    }
    const int at = Grid->currentIndex().row();
    auto cell = [&](int column) { return FoundCellText(model_->result(), at, column); };
    if (named) {
        const QString name = choices_[std::size_t(row->list)].name;
        SelectButton->setText(QStringLiteral("Selezione \"") + Abbreviate(name, 27) + QLatin1Char('"'));
        SelectButton->setToolTip(QStringLiteral("Seleziona l'elenco prezzi \"") + name + QLatin1Char('"'));
    }
    const QString sep = QStringLiteral("  ");
    PricesLabel->setText(cell(MlPrice1) + sep + cell(MlPrice2) + sep + cell(MlPrice3));
    UnitLabel->setText(cell(MlUnit));
    CategoriesLabel->setText(cell(MlWorkBody) + sep + cell(MlCategory) + sep + cell(MlSubCategory));
    if (!FullDescriptionBox->isChecked() || !named) {
        const QString text = cell(MlDescription);
        // A text that reaches IndexTextChars may have been cut at that length, so dots are added;
        // a shorter one is shown as it is.
        DescriptionPane->setPlainText(text.size() >= IndexTextChars ? text + QStringLiteral("...") : text);
        return;
    }
    // Without a positive article number there is nothing to look up in the list's files.
    if (row->article.ArticleNo <= 0) {
        DescriptionPane->clear();
        return;
    }
    // The article is read from its own list's files; slot 1 and the folder setting are put
    // back at once.
    const QString keptPath = PriceListFile[1];
    const bool keptJobs = Settings.AllJobsInWorkingFolder;
    PriceListFile[1] = choices_[std::size_t(row->list)].path;
    Settings.AllJobsInWorkingFolder = false;
    // Finds the files through slot 1, so the path and the folder setting must be changed before
    // this call. The text is then taken from ArticleData, which is why both can be put back before
    // it is used.
    LoadArticleByNumber(row->article.ArticleNo, 1);
    Settings.AllJobsInWorkingFolder = keptJobs;
    PriceListFile[1] = keptPath;
    QStringList paragraphs;
    // ReadDescriptionParagraph moves cursor forward, and the loop depends on that to reach the end
    // of the text. An empty text gives no paragraphs and so an empty pane.
    for (std::size_t cursor = 0; cursor < ArticleData.FullText.size();)
        paragraphs << TrimBlanks(ReadDescriptionParagraph(ArticleData.FullText, cursor, NoRecord));
    DescriptionPane->setPlainText(paragraphs.join(QLatin1Char('\n')));
    if (JustifyDescriptions) UnwrapMemo(DescriptionPane);
}

void TFormAr_Ric::ChooseFoundList() {
    const FoundArticleRow* row = currentFound();
    if (!row || row->list < 0 || std::size_t(row->list) >= choices_.size()) {
        ErrorBox(QStringLiteral("Elenco prezzi non trovato"));
        return;
    }
    // Only the path is set here. chosen_ keeps ShowMultiListSearch from restoring the former list,
    // and accept() ends its exec(), after which the list is loaded.
    PriceListFile[1] = choices_[std::size_t(row->list)].path;
    chosen_ = true;
    accept();
}

// Divides the table width by fractions, with ColumnLayoutBegin called before the first share is
// taken. Both loops rely on the order of the column constants.
void TFormAr_Ric::LayoutColumns() {
    const int total = Grid->viewport()->width() > 0 ? Grid->viewport()->width() : Grid->width();
    ColumnLayoutBegin(total);
    const int number = ColumnLayoutShare(0.05);
    const int code = ColumnLayoutShare(0.12);
    const int alpha = ColumnLayoutShare(0.12);
    int used = number + code + alpha;
    Grid->setColumnWidth(MlNumber, number);
    Grid->setColumnWidth(MlCode, code);
    Grid->setColumnWidth(MlAlphaCode, alpha);
    for (int c = MlUnit; c <= MlPrice3; ++c) {
        const int w = ColumnLayoutShare(0.09);
        Grid->setColumnWidth(c, w);
        used += w;
    }
    // MlList takes what the visible columns leave, but at least 40 pixels: of 1000, 700 used leave
    // 300, while 980 used still give 40.
    Grid->setColumnWidth(MlList, std::max(40, total - used));
    // Beyond the visible width: the table scrolls sideways.
    for (int c = MlWorkBody; c <= MlSubCategory; ++c) Grid->setColumnWidth(c, ColumnLayoutShare(0.10));
    Grid->setColumnWidth(MlDescription, ColumnLayoutShare(0.50));
}

// Works on the line edit inside SearchBox, where the constructor installed it. Tab has to be
// caught here, before Qt uses it to move the focus.
bool TFormAr_Ric::eventFilter(QObject* watched, QEvent* event) {
    // Enter or Tab in the search box searches (once: the key goes no further).
    if (watched == SearchBox->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter) {
            SearchAllPriceLists();
            return true;
        }
    }
    return QuibDialog::eventFilter(watched, event);
}

// Qt holds back the resize event of a hidden widget until it is shown, so the resize() at the
// start of the constructor does not get here before Grid exists.
void TFormAr_Ric::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    LayoutColumns();
}

// The parent counts only when the window is created; later calls reuse the window whatever they
// pass. If that parent is destroyed the window goes with it, and the destroyed handler clears the
// pointer so that the next call creates a new one.
bool ShowMultiListSearch(QWidget* parent) {
    if (!FormAr_Ric) {
        FormAr_Ric = new TFormAr_Ric(parent ? parent : QApplication::activeWindow());
        QObject::connect(FormAr_Ric, &QObject::destroyed, [] { FormAr_Ric = nullptr; });
    }
    return FormAr_Ric->ShowMultiListSearch();
}

}  // namespace quib
