/*
 * Lets the user edit a table of descriptions with two amounts each, plus a percentage and its
 * direction for either amount column. The data passes between the ComparisonSumsForm and the
 * widgets in two steps: push() fills the grid and controls from the form, pull() reads them back.
 * Copying, printing and confirming each pull first, so that they work on what is on screen. The
 * grid's cells live in grid_, which the model presents to the table view. The function at the end
 * hands the program a callback that runs the window modally and reports its Result.
 */
#include "estimating/ui/comparison_sums_window.h"

#include "core/rounding.h"
#include "core/documents.h"
#include "core/settings.h"
#include "core/ui/calculator_window.h"
#include "core/ui/gradient_bar.h"
#include "core/ui/grid_cell_delegate.h"
#include "core/ui/grid_widgets.h"
#include "core/ui/text_grid_model.h"
#include "core/lookups.h"
#include "printing/grid_print_service.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace quib {

namespace {

// Column 0 holds the row number. The model, push(), pull(), printing and the column widths all go
// by these indices.
constexpr int kDescColumn = 1, kProjectColumn = 2, kVariantColumn = 3;

// Description in navy, project in maroon, variant in red.
class ComparisonGridModel : public TextGridModel {
public:
    ComparisonGridModel(TextGrid* grid, QObject* parent) : TextGridModel(grid, parent) {
        setEditable(true);
        setStripedRows(true);
        setNumericColumn(kProjectColumn, true);
        setNumericColumn(kVariantColumn, true);
    }
    // The colour depends on the column alone. Every other role must reach the base class, or the
    // cells would lose their text.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::ForegroundRole) return TextGridModel::data(index, role);
        switch (index.column()) {
        case kDescColumn: return QColor(0, 0, 128);
        case kProjectColumn: return QColor(128, 0, 0);
        case kVariantColumn: return QColor(255, 0, 0);
        default: return QColor(Qt::black);
        }
    }
    // The constructor makes the grid editable as a whole; this takes the row numbers in column 0
    // out again.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = TextGridModel::flags(index);
        if (index.column() == 0) f &= ~Qt::ItemIsEditable;
        return f;
    }
};

QPushButton* MakeSumsButton(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    // Qt makes the push buttons of a dialog auto-default, and Enter in a percentage field could
    // then click one of them.
    b->setAutoDefault(false);
    return b;
}

// One " Progetto " / " Perizia " group: "% ", "Aumento", "Riduzione".
QGroupBox* MakeVariationGroup(const QString& caption, QLineEdit*& edit, QRadioButton*& increase, QRadioButton*& reduction,
                     QWidget* parent) {
    // The edit and the two radio buttons are handed back through the reference parameters, while
    // the box owns them as their parent.
    auto* box = new QGroupBox(caption, parent);
    auto* row = new QHBoxLayout(box);
    auto* label = new QLabel(QStringLiteral("% "), box);
    edit = new QLineEdit(box);
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(80);
    label->setBuddy(edit);
    increase = new QRadioButton(QStringLiteral("Aumento"), box);
    reduction = new QRadioButton(QStringLiteral("Riduzione"), box);
    // The group is exclusive: checking one button clears the other, so push() only has to check
    // one and pull() only has to read the reduction.
    auto* group = new QButtonGroup(box);
    group->addButton(increase);
    group->addButton(reduction);
    row->addWidget(label);
    row->addWidget(edit);
    row->addWidget(increase);
    row->addWidget(reduction);
    row->addStretch();
    // Runs when Enter is pressed or the field loses focus, not at each keystroke. The lambda
    // copies the pointer, so it does not depend on the caller's variable.
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit] {
        const QString text = NormalizeNumberText(edit->text(), Settings.RoundPercentages, true);
        if (text != edit->text()) edit->setText(text);
    });
    return box;
}

}  // namespace

// The grid has one heading row above ComparisonSumCount rows. The closing push() needs the model,
// the edits, the radio buttons and the label, so all of them must exist before it.
TForm21::TForm21(ComparisonSumsForm& form, QWidget* parent)
    : QuibDialog(QStringLiteral("Form21"), parent), form_(form), grid_(ComparisonSumCount + 1, 4) {
    SetCaption(this, QStringLiteral("Somme a disposizione (quadro comparativo)"));
    setPlacement(Placement::StoredOnly);
    setFixedCellsTable2(true);
    setHelpPage(QStringLiteral("computo\\somme_quadro.html"));
    resize(680, 560);
    grid_.fixedRows = 1;
    grid_.setCell(0, 0, QStringLiteral("N."));
    grid_.setCell(0, kDescColumn, QStringLiteral("Descrizione"));
    grid_.setCell(0, kProjectColumn, QStringLiteral("Progetto"));
    grid_.setCell(0, kVariantColumn, QStringLiteral("Perizia"));
    for (int row = 1; row <= int(ComparisonSumCount); ++row) grid_.setCell(row, 0, QString::number(row));

    auto* layout = new QVBoxLayout(this);
    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("SumsGrid"));
    model_ = new ComparisonGridModel(&grid_, Grid);
    Grid->setModel(model_);
    Grid->setItemDelegate(new GridCellDelegate(Grid));
    Grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->verticalHeader()->setVisible(false);
    // layoutColumns() shares out the whole width itself; a stretched last section would override
    // the width it gives the variant column.
    Grid->horizontalHeader()->setStretchLastSection(false);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetGridRowHeight(Grid, 18);
    layout->addWidget(Grid, 1);

    BillLabel = new QLabel(this);
    layout->addWidget(BillLabel);
    auto* groups = new QHBoxLayout;
    groups->addWidget(
        MakeVariationGroup(QStringLiteral(" Progetto "), ProjectPercentEdit, ProjectIncrease, ProjectReduction, this));
    groups->addWidget(
        MakeVariationGroup(QStringLiteral(" Perizia "), VariantPercentEdit, VariantIncrease, VariantReduction, this));
    layout->addLayout(groups);

    // The buttons on the gradient bar, in its panel, as the program's other windows have them.
    QWidget* panel = nullptr;
    QHBoxLayout* buttons = NewButtonBar(this, panel);
    CopyButton = MakeSumsButton(QStringLiteral("Copia da ..."), this);
    CalculatorButton = MakeSumsButton(QStringLiteral("Calcolatrice"), this);
    CalculatorButton->setToolTip(QStringLiteral("Calcolatrice"));
    PrintButton = MakeSumsButton(QStringLiteral("Stampa"), this);
    PrintButton->setToolTip(QStringLiteral("Stampa Tabella"));
    OkButton = MakeSumsButton(QStringLiteral("OK"), this);
    CloseButton = MakeSumsButton(QStringLiteral("&Chiudi"), this);
    HelpButton = helpButton();
    HelpButton->setText(QStringLiteral("&Help"));
    for (QPushButton* b : {CopyButton, CalculatorButton, PrintButton}) buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {OkButton, CloseButton, HelpButton}) buttons->addWidget(b);
    layout->addWidget(panel);

    // Pulling first gives the chooser the current entries; the widgets are refilled only when it
    // returns true, and otherwise stay as they are.
    connect(CopyButton, &QPushButton::clicked, this, [this] {
        pull();
        if (ChooseComparisonSumsSource(form_)) push();
    });
    connect(CalculatorButton, &QPushButton::clicked, this,
            [this] { ShowCalculator(QString(), CalculatorPlain, this); });
    connect(PrintButton, &QPushButton::clicked, this, &TForm21::print);
    connect(OkButton, &QPushButton::clicked, this, &TForm21::confirm);
    // Unlike OK, closing neither pulls nor stores.
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    push();
}

// Form entries count from 0 and grid rows from 1, below the headings: entry 0 is row 1, entry 4 is
// row 5. The amounts are taken as text, without parsing.
void TForm21::pull() {
    for (std::size_t i = 0; i < ComparisonSumCount; ++i) {
        const int row = int(i) + 1;
        form_.Texts[i] = grid_.cell(row, kDescColumn);
        form_.ProjectAmounts[i] = grid_.cell(row, kProjectColumn);
        form_.VariantAmounts[i] = grid_.cell(row, kVariantColumn);
    }
    form_.ProjectPercent = ProjectPercentEdit->text();
    form_.VariantPercent = VariantPercentEdit->text();
    form_.ProjectReduction = ProjectReduction->isChecked();
    form_.VariantReduction = VariantReduction->isChecked();
}

void TForm21::push() {
    for (std::size_t i = 0; i < ComparisonSumCount; ++i) {
        const int row = int(i) + 1;
        grid_.setCell(row, kDescColumn, form_.Texts[i]);
        grid_.setCell(row, kProjectColumn, form_.ProjectAmounts[i]);
        grid_.setCell(row, kVariantColumn, form_.VariantAmounts[i]);
    }
    // The cells were written straight into grid_, so the model has to be told before the view
    // shows them.
    model_->reload();
    ProjectPercentEdit->setText(form_.ProjectPercent.trimmed());
    VariantPercentEdit->setText(form_.VariantPercent.trimmed());
    (form_.ProjectReduction ? ProjectReduction : ProjectIncrease)->setChecked(true);
    (form_.VariantReduction ? VariantReduction : VariantIncrease)->setChecked(true);
    BillLabel->setText(form_.Label);
}

// When storing fails the window stays open with the entries intact. Result is set before accept()
// because the caller reads it once exec() returns.
void TForm21::confirm() {
    pull();
    if (!StoreComparisonSums(form_, BillFile)) return;
    Result = true;
    accept();
}

// The rows come from the grid but the footer from the form, so the pull keeps the two in step. The
// last filled row ends the print, leaving out the empty rows below it.
void TForm21::print() {
    pull();
    QString kinds = QStringLiteral("SSSSS");
    PrintGrid(grid_, 4, 0, 0, 0, FindLastFilledGridRow(grid_, kDescColumn, kProjectColumn), 0, {0, 1}, kinds,
              windowTitle(), QString(), ComparisonSumsFooter(form_));
}

// The description takes what the amounts leave, so its width is set last. With 640 pixels, 600
// remain after the number column: about 126 for each amount and 348 for the description.
void TForm21::layoutColumns() {
    const int width = Grid->viewport()->width() > 0 ? Grid->viewport()->width() : Grid->width();
    Grid->setColumnWidth(0, 40);
    ColumnLayoutBegin(width - Grid->columnWidth(0));
    Grid->setColumnWidth(kProjectColumn, ColumnLayoutShare(0.21));
    Grid->setColumnWidth(kVariantColumn, ColumnLayoutShare(0.21));
    Grid->setColumnWidth(kDescColumn, ColumnLayoutRest());
}

void TForm21::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    layoutColumns();
}

// The widths are worked out again here, since a resize may have come before the viewport had its
// final size.
void TForm21::showEvent(QShowEvent* event) {
    QuibDialog::showEvent(event);
    layoutColumns();
}

void InstallComparisonSumsWindow() {
    // The window lives on the stack for one modal run. The answer is Result, which confirm() sets
    // only after a successful store.
    SetComparisonSumsWindow([](ComparisonSumsForm& form) {
        TForm21 window(form, QApplication::activeWindow());
        window.exec();
        return window.Result;
    });
}

}  // namespace quib
