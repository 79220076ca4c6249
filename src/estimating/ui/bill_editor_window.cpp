#include "estimating/ui/bill_editor_window.h"

#include "accounting/works_data_form.h"
#include "core/colours.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/grid_utils.h"
#include "core/last_session.h"
#include "core/lookups.h"
#include "core/main_commands.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/ui/grid_widgets.h"
#include "estimating/bill_editing.h"
#include "estimating/bill_files.h"
#include "estimating/bill_recap.h"
#include "estimating/bill_row_commands.h"
#include "estimating/bill_state.h"
#include "estimating/row_grid_model.h"
#include "estimating/ui/row_grid_view.h"
#include "pricelists/categories.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"
#include "pricelists/ui/category_lists_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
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

namespace quib {

TForm11* Form11 = nullptr;

namespace {

// The toolbar: each button's face and its hint, in order; an empty hint is a separator.
struct ToolButtonText {
    const char* face;
    const char* hint;
};
constexpr ToolButtonText kToolButtons[] = {
    {"Apri", "Apri"},
    {"Salva", "Salva e continua"},
    {"Stampa", "Salva e Stampa l'elaborato"},
    {"", ""},
    {"Cerca E.P.", "Ricerca articoli nell'elenco prezzi attivo"},
    {"Cerca Comp.", "Ricerca articoli del Computo Metrico"},
    {"", ""},
    {"Canc. riga", "Cancella riga"},
    {"Mod. rapida", "Modifica rapida"},
    {"", ""},
    {"Copia dato", "Copia dato"},
    {"", ""},  // the box "Dato da copiare" stands here
    {"Ripeti", "Ripeti ultima riga"},
    {"Prezzi", "Prezzi e arrotondamenti"},
    {"Gruppo", "Copia / incolla gruppo di righe"},
    {"", ""},
    {"Ins. riga", "Inserisce una riga"},
    {"", ""},
    {"Somme", "Ripilogo somme a disposizione"},
    {"", ""},
    {"Calcolatrice", "Calcolatrice"},
    {"Formula", "Inserimento / modifica della formula"},
    {"Ordina", "Ordina"},
    {"Tot. cat.", "Totali categorie"},
};

QLabel* NumberLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMinimumWidth(110);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return label;
}

}  // namespace

// The editor's commands in its menus and the grid's pop-up menu, as data: the menu, the
// caption, and what runs it (nothing: shown disabled until its work is built).
enum class BillCommand {
    None,
    Open,
    Save,
    SaveAs,
    Archive,
    Print,
    PrintTable,
    Exit,
    CopyRow,
    AddRow,
    CopyRange,
    AddRange,
    Paste,
    DeleteRow,
    DeleteGroup,
    CopyGroup,
    QuickEdit,
    CopyData,
    RepeatRow,
    Highlight,
    InsertRow,
    Formula,
    Calculator,
    InsertBill,
    SearchReference,
    SearchBill,
    NewArticle,
    EditArticles,
    EditRowArticle,
    ChangeReference,
    Recap,
    ComparisonSums,
    WorksData,
    Categories,
    CreateCommentTable,
    CommentTable,
    Sort,
    CategoryTotals,
    FitColumns,
    Options,
};

struct BillMenuItem {
    const char* menu;  // "" : a separator in the menu named before
    const char* caption;
    BillCommand command;
    bool popup = false;  // also in the grid's pop-up menu
};

constexpr BillMenuItem kBillMenu[] = {
    {"&File", "&Apri", BillCommand::Open},
    {"&File", "&Salva", BillCommand::Save},
    {"&File", "Salva con &Nome", BillCommand::SaveAs},
    {"&File", "Archivia in ...", BillCommand::Archive},
    {"&File", "", BillCommand::None},
    {"&File", "S&tampe ...", BillCommand::Print},
    {"&File", "Stampa Tabella", BillCommand::PrintTable},
    {"&File", "", BillCommand::None},
    {"&File", "&Esci", BillCommand::Exit},
    {"&Modifica", "Copia in appunti", BillCommand::CopyRow, true},
    {"&Modifica", "Aggiungi in appunti", BillCommand::AddRow, true},
    {"&Modifica", "Copia in appunti da .. a", BillCommand::CopyRange, true},
    {"&Modifica", "Aggiungi in appunti da .. a", BillCommand::AddRange, true},
    {"&Modifica", "Incolla da appunti", BillCommand::Paste, true},
    {"&Modifica", "", BillCommand::None, true},
    {"&Modifica", "&Cancella riga", BillCommand::DeleteRow, true},
    {"&Modifica", "C&ancella gruppo di  righe", BillCommand::DeleteGroup},
    {"&Modifica", "Copia/incolla gruppo di righe", BillCommand::CopyGroup},
    {"&Modifica", "", BillCommand::None},
    {"&Modifica", "&Mod. Rapida dati", BillCommand::QuickEdit},
    {"&Modifica", "Copia &Dato", BillCommand::CopyData},
    {"&Modifica", "&Ripeti ultima riga", BillCommand::RepeatRow},
    {"&Modifica", "Evidenzia Art.", BillCommand::Highlight, true},
    {"&Inserisci", "&Riga", BillCommand::InsertRow, true},
    {"&Inserisci", "&Formula", BillCommand::Formula},
    {"&Inserisci", "&Calcolatrice", BillCommand::Calculator},
    {"&Inserisci", "C&omputo", BillCommand::InsertBill},
    {"&El. prezzi", "&Ricerca articoli su E. P. ", BillCommand::SearchReference, true},
    {"&El. prezzi", "Ricerca articoli su Computo", BillCommand::SearchBill, true},
    {"&El. prezzi", "", BillCommand::None},
    {"&El. prezzi", "Inserisci nuovo articolo", BillCommand::NewArticle},
    {"&El. prezzi", "Modifica articoli", BillCommand::EditArticles},
    {"&El. prezzi", "Modifica …", BillCommand::EditRowArticle},
    {"&El. prezzi", "", BillCommand::None},
    {"&El. prezzi", "&Cambio E.P. attivo", BillCommand::ChangeReference},
    {"&Dati ...", "&Riepilogo Somme", BillCommand::Recap},
    {"&Dati ...", "&Somme Quadro Comp.", BillCommand::ComparisonSums},
    {"&Dati ...", "Dati Lavoro", BillCommand::WorksData},
    {"&Dati ...", "", BillCommand::None},
    {"&Dati ...", "Lista Categorie", BillCommand::Categories},
    {"&Dati ...", "Crea Tabella Commenti", BillCommand::CreateCommentTable},
    {"&Dati ...", "Tabella Commenti", BillCommand::CommentTable, true},
    {"&Strumenti", "&Ordina", BillCommand::Sort},
    {"&Strumenti", "&Totali Categorie", BillCommand::CategoryTotals},
    {"&Strumenti", "Ottimizza larghezza colonne", BillCommand::FitColumns, true},
    {"&Strumenti", "", BillCommand::None},
    {"&Strumenti", "Opzioni ...", BillCommand::Options},
};

TForm11::TForm11(QWidget* parent) : QuibDialog(QStringLiteral("Form11"), parent) {
    setWindowTitle(QStringLiteral("Computo Metrico"));
    setHelpPage(QStringLiteral("computo\\visualizza_computo.html"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);
    resize(1000, 680);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    buildToolbar();
    buildMenus();
    layout->setMenuBar(Menus);
    layout->addWidget(Tools);

    Grid = new RowGridView(this);
    model_ = new RowGridTableModel(&BillGrid(), this);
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
        scroll->setMinimumHeight(page->sizeHint().height() + scroll->horizontalScrollBar()->sizeHint().height());
        Pages->addTab(scroll, QString::fromLatin1(caption));
    }
    Pages->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    layout->addWidget(Pages);
    layout->addWidget(buildBottomPanel());
    connectControls();
    SetBillEditorView(this);
}

TForm11::~TForm11() {
    if (CurrentBillEditorView() == this) SetBillEditorView(nullptr);
    if (Form11 == this) {
        Form11 = nullptr;
        SetBillEditorRunner(nullptr);
        SetConfirmCloseBill(nullptr);
    }
}

void TForm11::buildToolbar() {
    Tools = new QToolBar(this);
    Tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Tools->setIconSize(QSize(16, 16));
    int separators = 0;
    for (const ToolButtonText& b : kToolButtons) {
        if (*b.hint == '\0') {
            // The second separator leaves room for the box of the copied datum.
            if (++separators == 4) {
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
        QAction* action = Tools->addAction(QString::fromUtf8(b.face));
        action->setToolTip(QString::fromUtf8(b.hint));
        action->setData(QString::fromUtf8(b.hint));
        // Each command is enabled once its work is built.
        action->setEnabled(false);
        action->setToolTip(QString::fromUtf8(b.hint) + QStringLiteral(" (") + QString::fromUtf8(kNotYetAvailable) +
                           QStringLiteral(")"));
        toolActions_ << action;
    }
}

void TForm11::buildMenus() {
    Menus = new QMenuBar(this);
    GridMenu = new QMenu(this);
    QMenu* menu = nullptr;
    QString menuName;
    for (const BillMenuItem& item : kBillMenu) {
        const QString name = QString::fromUtf8(item.menu);
        if (name != menuName) {
            menu = Menus->addMenu(name);
            menuName = name;
        }
        if (*item.caption == '\0') {
            menu->addSeparator();
            if (item.popup) GridMenu->addSeparator();
            continue;
        }
        const QString caption = QString::fromUtf8(item.caption);
        const std::function<void()> run = commandFor(int(item.command));
        QList<QAction*> actions{menu->addAction(caption)};
        if (item.popup) actions << GridMenu->addAction(caption);
        for (QAction* action : actions) {
            action->setData(caption);
            menuItems_ << action;
            if (run) {
                connect(action, &QAction::triggered, this, [this, run] { runCommand(run); });
            } else {
                action->setEnabled(false);
                action->setToolTip(QString::fromUtf8(kNotYetAvailable));
            }
            if (item.command == BillCommand::Highlight) highlightItems_ << action;
            if (item.command == BillCommand::FitColumns) spanItems_ << action;
            if (item.command == BillCommand::EditRowArticle) editArticleItem_ = action;
        }
    }
    for (QMenu* m : Menus->findChildren<QMenu*>()) m->setToolTipsVisible(true);
    GridMenu->setToolTipsVisible(true);
}

std::function<void()> TForm11::commandFor(int id) {
    switch (BillCommand(id)) {
    case BillCommand::Open: return [this] { OpenOtherBill(); };
    case BillCommand::Save: return [this] { SaveBillAndContinue(saveAsFunction()); };
    case BillCommand::SaveAs:
        return [] {
            if (SaveBillAs()) ReloadBillIntoEditor(false, 0);
        };
    case BillCommand::Archive:
        return [this] {
            if (!ArchiveBill()) return;
            closing_ = true;
            close();
        };
    case BillCommand::Exit: return [this] { close(); };
    case BillCommand::CopyRow: return [] { CopyRowToClipboard(true); };
    case BillCommand::AddRow: return [] { CopyRowToClipboard(false); };
    case BillCommand::CopyRange: return [] { RowGroupToClipboard(true); };
    case BillCommand::AddRange: return [] { RowGroupToClipboard(false); };
    case BillCommand::Paste: return [] { PasteRowsFromClipboard(); };
    case BillCommand::DeleteRow: return [] { DeleteGridRow(); };
    case BillCommand::DeleteGroup: return [] { DeleteRowGroup(); };
    case BillCommand::CopyGroup: return [] { CopyRowGroup(); };
    case BillCommand::QuickEdit: return [] { QuickEditBillColumn(); };
    case BillCommand::CopyData: return [this] { ToolAction(QStringLiteral("Copia dato"))->trigger(); };
    case BillCommand::RepeatRow: return [this] { ToolAction(QStringLiteral("Ripeti ultima riga"))->trigger(); };
    case BillCommand::Highlight:
        return [] {
            EndCopyDataMode();
            RowGrid& grid = BillGrid();
            BillEditor.HighlightedArticle = grid.cell(grid.currentRow(), grid.layout().alphaCodeColumn);
            grid.highlightedArticle = BillEditor.HighlightedArticle;
            grid.notifyReset();
        };
    case BillCommand::InsertRow: return [] { InsertGridRow(); };
    case BillCommand::Formula:
    case BillCommand::Calculator:
        return [] {
            if (CheckFormulaColumn())
                OkMessageBox(QStringLiteral("Calcolatrice"), QString::fromUtf8(kNotYetAvailable));
        };
    case BillCommand::InsertBill: return [] { InsertOtherBill(); };
    case BillCommand::SearchReference: return [] { SearchArticlesForRow(1); };
    case BillCommand::SearchBill: return [] { SearchArticlesForRow(0); };
    case BillCommand::ChangeReference: return [] { ChangeReferencePriceList(); };
    case BillCommand::NewArticle: return [] { InsertBillArticle(); };
    case BillCommand::EditArticles: return [] { ModifyBillArticles(); };
    case BillCommand::EditRowArticle: return [] { EditRowArticle(); };
    case BillCommand::Categories:
        return [this] {
            EndCopyDataMode();
            if (ShowCategoryLists(0, QStringLiteral("computo/categorie_comp.html"), 1, this)) fillCategoryCombos();
        };
    case BillCommand::CreateCommentTable: return [] { SaveBillCommentTable(); };
    case BillCommand::CommentTable: return [] { PickBillComment(); };
    case BillCommand::Sort: return [] { SortBillGrid(); };
    case BillCommand::CategoryTotals: return [] { ShowBillCategoryTotals(); };
    case BillCommand::FitColumns:
        return [this] {
            const int column = BillGrid().currentColumn();
            BillLastFittedColumn = column < 4 ? 10 : column;
            AutoSizeBillColumns();
        };
    case BillCommand::Options: return [this] { EditParameters(); };
    case BillCommand::WorksData:
        return [] {
            EndCopyDataMode();
            ShowWorksDataForm(WorksDataEstimatingSide);
        };
    case BillCommand::Recap:
        return [] {
            EndCopyDataMode();
            ShowBillRecapFromEditor(BillEditor.GridWorksTotal, BillEditor.GridSafetyTotal, BillEditor.GridLabourTotal);
        };
    default: return {};
    }
}

QAction* TForm11::MenuItem(const QString& caption) const {
    for (QAction* a : menuItems_)
        if (a->data().toString() == caption) return a;
    return nullptr;
}

QAction* TForm11::ToolAction(const QString& hint) const {
    for (QAction* a : toolActions_)
        if (a->data().toString() == hint) return a;
    return nullptr;
}

QWidget* TForm11::buildDataPage() {
    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(4, 4, 4, 4);

    // The current row's article.
    ArticleFrame = new QGroupBox(page);
    auto* article = new QGridLayout(ArticleFrame);
    DescriptionMemo = new QPlainTextEdit(ArticleFrame);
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
    FormulaBox = new QLineEdit(page);
    FormulaBox->setReadOnly(true);
    formula->addWidget(FormulaButton);
    formula->addWidget(FormulaBox, 1);
    middle->addLayout(formula);
    row->addLayout(middle, 2);

    auto* right = new QVBoxLayout;
    auto* bill = new QGroupBox(QStringLiteral(" Computo: "), page);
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

QWidget* TForm11::buildVariousPage() {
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
    row->addLayout(left, 1);

    auto* preferences = new QGroupBox(QStringLiteral(" Preferenze "), page);
    auto* prefLayout = new QGridLayout(preferences);
    ShowPathBox = new QCheckBox(QStringLiteral("Visualizzare il percorso dei file"), preferences);
    FullDescriptionBox = new QCheckBox(QStringLiteral("Visualizzare la descrizione intera"), preferences);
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
    QLineEdit** boxes[] = {&PriceRoundingBox, &AmountRoundingBox, &QuantityRoundingBox};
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
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        CategoryCombos[std::size_t(level)] = combo;
        categories->addWidget(combo, level, 1);
    }
    row->addLayout(categories, 2);
    return page;
}

QWidget* TForm11::buildBottomPanel() {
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
    OkButton->setAutoDefault(false);
    CancelButton->setAutoDefault(false);
    help->setAutoDefault(false);
    row->addWidget(CancelButton);
    row->addWidget(help);
    row->addWidget(OkButton);
    return panel;
}

void TForm11::connectControls() {
    connect(CancelButton, &QPushButton::clicked, this, &QWidget::close);
    connect(OkButton, &QPushButton::clicked, this, [this] {
        Grid->commitOpenEditor();
        if (BillOkCloses(saveAsFunction())) close();
    });
    model_->setEditRule([](int row, int column, const QString& text) { return BillCellEdit(row, column, text); });
    Grid->setKeyRule([this](int key, Qt::KeyboardModifiers modifiers) {
        if (modifiers & (Qt::ControlModifier | Qt::AltModifier)) return false;  // window shortcuts
        const BillKeyResult result = BillGridKeyPress(key, modifiers);
        if (result.move) BillGrid().setCurrentCell(result.row, result.column);
        CopyDataBox->setText(BillEditor.CopyDataText);
        return result.handled || result.move;
    });
    Grid->onCurrentCellChanged = [](int row, int column) { BillCurrentCellChanged(row, column); };
    Grid->onCellPressed = [this](int row, int column) {
        BillGridMousePress(row, column);
        CopyDataBox->setText(BillEditor.CopyDataText);
    };
    Grid->onColumnResized = [this] { Grid->storeColumnWidthsInGrid(); };
    Grid->onCellDoubleClicked = [this](int, int column) {
        const RowGridLayout& layout = BillGrid().layout();
        std::function<void()> run;
        if (column == BillColComment)
            run = commandFor(int(BillCommand::CommentTable));
        else if (column == layout.numericCodeColumn || column == layout.alphaCodeColumn)
            run = commandFor(int(BillCommand::SearchReference));
        else if (column >= BillColNum && column <= BillColHeight)
            run = commandFor(int(BillCommand::Formula));
        if (!run) return false;
        runCommand(run);
        return true;
    };
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { GridMenu->exec(Grid->viewport()->mapToGlobal(at)); });
    PriceListBox->installEventFilter(this);
    SetBillPanelListener([this] { ShowPanel(); });

    connect(ChangePriceListButton, &QPushButton::clicked, this, [] { ChangeReferencePriceList(); });
    connect(ChangeParametersButton, &QPushButton::clicked, this, [this] { EditParameters(); });
    connect(EditArticleButton, &QPushButton::clicked, this,
            [this] { runCommand(commandFor(int(BillCommand::EditRowArticle))); });
    DescriptionMemo->viewport()->installEventFilter(this);
    connect(FormulaButton, &QPushButton::clicked, this, [this] { runCommand(commandFor(int(BillCommand::Formula))); });
    connect(ShowPathBox, &QCheckBox::toggled, this, [this](bool on) {
        if (!muted_) SetShowFilePath(on);
    });
    connect(FullDescriptionBox, &QCheckBox::toggled, this, [this](bool on) {
        if (!muted_) SetShowFullDescription(on);
    });
    connect(NoDiscountSafetyBox, &QCheckBox::toggled, this, [this](bool on) {
        if (!muted_) SetBillNoDiscountOnSafety(on);
    });
    connect(NoDiscountLabourBox, &QCheckBox::toggled, this, [this](bool on) {
        if (!muted_) SetBillNoDiscountOnLabour(on);
    });
    connect(AutoWidthBox, &QCheckBox::toggled, this, [this](bool on) {
        if (muted_) return;
        BillAutoColumnWidths = on;
        FirstColumnsWidthBox->setVisible(!on);
        if (on) AutoSizeBillColumns();
    });
    connect(FirstColumnsWidthBox, &QCheckBox::toggled, this, [this](bool on) {
        Grid->setFixedColumnCount(on ? 0 : BillGrid().layout().fixedColumns);
    });
    for (int level = 0; level < 3; ++level)
        connect(CategoryCombos[std::size_t(level)], &QComboBox::activated, this, [this, level] {
            if (!muted_) SetRowCategoryFromCombo(level, CategoryCombos[std::size_t(level)]->currentText());
        });
    connect(MeasuredButton, &QRadioButton::clicked, this, [this] {
        if (!muted_) SetRowLumpSum(false);
    });
    connect(LumpSumButton, &QRadioButton::clicked, this, [this] {
        if (!muted_) SetRowLumpSum(true);
    });
    for (QLineEdit* box : {PriceRoundingBox, AmountRoundingBox, QuantityRoundingBox}) box->installEventFilter(this);
    connectToolbar();
}

void TForm11::connectToolbar() {
    auto on = [this](const char* hint, std::function<void()> run) {
        QAction* action = ToolAction(QString::fromUtf8(hint));
        if (!action) return;
        action->setEnabled(true);
        action->setToolTip(QString::fromUtf8(hint));
        connect(action, &QAction::triggered, this, [this, run] {
            Grid->commitOpenEditor();
            run();
            CopyDataBox->setText(BillEditor.CopyDataText);
            Grid->followGridCurrentCell();
            Grid->setFocus();
        });
    };
    on("Apri", [this] { OpenOtherBill(); });
    on("Salva e continua", [this] { SaveBillAndContinue(saveAsFunction()); });
    on("Ricerca articoli nell'elenco prezzi attivo", [] { SearchArticlesForRow(1); });
    on("Ricerca articoli del Computo Metrico", [] { SearchArticlesForRow(0); });
    on("Cancella riga", [] { DeleteGridRow(); });
    on("Modifica rapida", [] { QuickEditBillColumn(); });
    on("Copia dato", [this] {
        const bool mode = ToggleCopyDataMode();
        Grid->viewport()->setCursor(mode ? Qt::DragCopyCursor : Qt::ArrowCursor);
        ToolAction(QStringLiteral("Copia dato"))->setChecked(mode);
    });
    on("Ripeti ultima riga", [this] { ToolAction(QStringLiteral("Ripeti ultima riga"))->setChecked(ToggleRepeatRowMode()); });
    on("Prezzi e arrotondamenti", [this] { EditParameters(); });
    on("Copia / incolla gruppo di righe", [] { CopyRowGroup(); });
    on("Inserisce una riga", [] { InsertGridRow(); });
    on("Ordina", [] { SortBillGrid(); });
    on("Totali categorie", [] { ShowBillCategoryTotals(); });
    on("Calcolatrice", commandFor(int(BillCommand::Calculator)));
    on("Ripilogo somme a disposizione", commandFor(int(BillCommand::Recap)));
    on("Inserimento / modifica della formula", commandFor(int(BillCommand::Formula)));
    for (const char* hint : {"Copia dato", "Ripeti ultima riga"}) ToolAction(QString::fromUtf8(hint))->setCheckable(true);
}


// --- Running the editor --------------------------------------------------------------------

void TForm11::RunEditor() {
    FormulasInNumbers = false;
    if (BillLastFittedColumn < 4) BillLastFittedColumn = 10;
    BillEditor.CopyDataMode = false;
    BillEditor.CopyDataText.clear();
    BillEditor.LastWarnedRow = -1;
    BillEditor.DeleteWithoutAsking = false;
    Progress->setVisible(false);
    {
        muted_ = true;
        ShowPathBox->setChecked(Settings.ShowFilePath);
        FullDescriptionBox->setChecked(ShowFullDescription);
        AutoWidthBox->setChecked(BillAutoColumnWidths);
        FirstColumnsWidthBox->setChecked(false);
        FirstColumnsWidthBox->setVisible(!BillAutoColumnWidths);
        muted_ = false;
    }
    Pages->setCurrentIndex(0);

    // Grid geometry first: the headings are short or long by the grid's width.
    Grid->storeColumnWidthsInGrid();
    ReloadBillIntoEditor(true, 0);
    fillCategoryCombos();
    applyGridFont();
    Grid->setFixedColumnCount(BillGrid().layout().fixedColumns);
    applyColumnWidths();
    ResetBillEditing();
    ShowRowArticle(false);
    Grid->followGridCurrentCell();
    Grid->setFocus();
    FormulasInNumbers = false;
    closing_ = false;
    exec();
    finishEditing();
}

void TForm11::applyGridFont() {
    if (Settings.GridFontSize < 4 || Settings.GridFontSize > 35) return;
    QFont font = Grid->font();
    font.setFamily(Settings.GridFontName);
    font.setPointSize(Settings.GridFontSize);
    Grid->setFont(font);
    QPalette p = Grid->palette();
    p.setColor(QPalette::Text, QColor(QRgb(Settings.GridFontColour & 0xFFFFFF)));
    Grid->setPalette(p);
    Grid->setRowHeight(RowHeightForFont(Settings.GridFontSize));
}

void TForm11::applyColumnWidths() {
    TextGrid& cells = BillGrid().cells;
    if (BillAutoColumnWidths) {
        AutoSizeBillColumns();
    } else {
        Grid->storeColumnWidthsInGrid();
        const QScreen* screen = this->screen();
        ApplyStoredBillColumnWidths(cells, screen ? int(screen->logicalDotsPerInch()) : 96);
        Grid->applyGridColumnWidths();
    }
    NoteBillColumnWidths(cells);
}

void TForm11::AutoSizeBillColumns() {
    TextGrid& cells = BillGrid().cells;
    Grid->storeColumnWidthsInGrid();
    const QFontMetrics metrics(Grid->font());
    AutoSizeGridColumns(cells, 0, BillLastFittedColumn, 0, BillGrid().lastFilledRow(), 60,
                        [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
    Grid->applyGridColumnWidths();
}

void TForm11::finishEditing() {
    BillAutoColumnWidths = AutoWidthBox->isChecked();
    Grid->storeColumnWidthsInGrid();
    StoreBillColumnWidthsIfChanged(BillGrid().cells);
    BillEditor.CopyDataMode = false;
    BillEditor.CopyDataText.clear();
    CopyDataBox->clear();
    // The grid shrinks back; its rows are in the row list.
    RowGrid& grid = BillGrid();
    grid.cells.setRowCount(std::min(grid.rowCount(), 11));
    grid.notifyReset();
    DescriptionMemo->clear();
}

void TForm11::closeEvent(QCloseEvent* event) {
    // Every way out passes the close question; "Si" closes only once the bill is saved.
    if (!closing_) {
        Grid->commitOpenEditor();
        if (!ConfirmCloseBill()) {
            event->ignore();
            return;
        }
        closing_ = true;
    }
    QuibDialog::closeEvent(event);
}

void TForm11::reject() {
    // Esc and "&Annulla" ask as the window's close button does.
    if (!closing_) {
        Grid->commitOpenEditor();
        if (!ConfirmCloseBill()) return;
        closing_ = true;
    }
    QuibDialog::reject();
}

void TForm11::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    if (isVisible() && BillAutoColumnWidths && AutoWidthBox->isChecked()) AutoSizeBillColumns();
}

void TForm11::applyColours() {
    QuibDialog::applyColours();
    QPalette p = Tools->palette();
    p.setColor(QPalette::Window, Colours.PanelBackground);
    Tools->setPalette(p);
    Tools->setAutoFillBackground(true);
}

// --- What the document side shows ----------------------------------------------------------

void TForm11::captionChanged() { setWindowTitle(BillEditor.Caption); }

void TForm11::documentOptionsChanged() {
    const BillDocumentOptions options = CurrentBillDocumentOptions();
    muted_ = true;
    NoDiscountSafetyBox->setChecked(options.NoDiscountOnSafety);
    NoDiscountLabourBox->setChecked(options.NoDiscountOnLabour);
    PriceButtons[std::size_t(options.PriceColumn % 3)]->setChecked(true);
    muted_ = false;
    PriceRoundingBox->setText(options.PriceRounding);
    AmountRoundingBox->setText(options.AmountRounding);
    QuantityRoundingBox->setText(options.QuantityRounding);
    for (QLineEdit* box : {PriceRoundingBox, AmountRoundingBox, QuantityRoundingBox}) {
        box->setToolTip(box->text());
        box->setCursorPosition(0);
    }
    RoundingLabel->setText(BillEditor.RoundingLabel);
    CopyDataBox->setText(BillEditor.CopyDataText);
    activePriceListChanged();
}

void TForm11::activePriceListChanged() {
    const BillActivePriceList shown = CurrentBillActivePriceList();
    PriceListBox->setText(shown.Text);
    PriceListBox->setToolTip(shown.Hint);
}

void TForm11::gridFilled() { Grid->followGridCurrentCell(); }

void TForm11::fillCategoryCombos() {
    LoadPriceListCategories(0);
    for (int level = 0; level < 3; ++level) {
        QComboBox* combo = CategoryCombos[std::size_t(level)];
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItems(BillCategoryComboItems(level));
    }
}

void TForm11::ShowPanel() {
    const BillEditorPanel& p = BillPanel;
    DescriptionMemo->setPlainText(p.memo.join(QLatin1Char('\n')));
    ArticleFrame->setTitle(p.codeLabel);
    PriceLabel->setText(p.priceLabel);
    PartialsFrame->setTitle(p.partialsCaption);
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
    BillTotal->setText(p.billTotal);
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
        combo->setCurrentIndex(combo->findText(*shown[level]));
    }
    (p.lumpSum ? LumpSumButton : MeasuredButton)->setChecked(true);
    muted_ = false;
    CopyDataBox->setText(BillEditor.CopyDataText);
}

void TForm11::EditParameters() {
    runCommand([] { EditBillDocumentParameters(); });
}

void TForm11::OpenOtherBill() {
    runCommand([this] {
        if (!OpenBillInEditor()) return;
        fillCategoryCombos();
        applyColumnWidths();
    });
}

std::function<bool()> TForm11::saveAsFunction() {
    return [] { return SaveBillAs(); };
}

void TForm11::runCommand(const std::function<void()>& command) {
    Grid->commitOpenEditor();
    command();
    CopyDataBox->setText(BillEditor.CopyDataText);
    Grid->followGridCurrentCell();
    Grid->setFocus();
}

bool TForm11::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && watched == DescriptionMemo->viewport()) {
        runCommand(commandFor(int(BillCommand::EditRowArticle)));
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched == PriceListBox) {
        runCommand([] { ChangeReferencePriceList(); });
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

void CreateForm11(QWidget* parent) {
    if (Form11) return;
    Form11 = new TForm11(parent);
    SetBillEditorRunner([] {
        if (Form11) Form11->RunEditor();
    });
    SetConfirmCloseBill([] { return ConfirmCloseBill(); });
}

void DestroyForm11() { delete Form11; }

}  // namespace quib
