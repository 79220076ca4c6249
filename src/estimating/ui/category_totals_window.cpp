/*
 * Presents the figures held in the shared CategoryTotals in one reusable modal window: a grid page
 * per grouping, three totals underneath and a printed report of the page in front.
 * CreateFormTotCat builds the window and registers a viewer callback, which leads to showTotals:
 * refresh the models and labels, bring the first page forward, then block until closed. The grid
 * models are given the addresses of the grids in CategoryTotals, so new figures need a reload to
 * appear. Tab indexes count from 0, while page numbers in captions and in
 * CategoryTotals.CurrentPage count from 1.
 */
#include "estimating/ui/category_totals_window.h"

#include "core/colours.h"
#include "core/lookups.h"
#include "core/ui/grid_widgets.h"
#include "core/ui/text_grid_model.h"
#include "core/text.h"
#include "estimating/category_totals.h"
#include "core/ui/scheme_colours.h"
#include "printing/grid_print_service.h"

#include <QGridLayout>

#include <algorithm>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QEvent>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace quib {

// Null before CreateFormTotCat and again after the window is destroyed, so the viewer callback
// tests it before use.
TFormTotCat* FormTotCat = nullptr;

TFormTotCat::TFormTotCat(QWidget* parent) : QuibDialog(QStringLiteral("FormTotCat"), parent) {
    setWindowTitle(QStringLiteral("Totali per categorie"));
    // Its own size until the user has sized it; not the default size of a window.
    setPlacement(Placement::StoredOnly);
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);

    Pages = new QTabWidget(this);
    // Grids and models_ have room for three entries, so CategoryTotalsPageCount must not exceed 3
    // unless both arrays grow with it.
    for (int page = 0; page < CategoryTotalsPageCount; ++page) {
        auto* view = new QTableView(Pages);
        auto* model = new TextGridModel(&CategoryTotals.Grids[std::size_t(page)], view);
        model->setStripedRows(true);
        for (int column : {TotalsNumberColumn, TotalsShareColumn, TotalsAmountColumn})
            model->setNumericColumn(column, true);
        view->setModel(model);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->verticalHeader()->setVisible(false);
        SetGridRowHeight(view, 18);
        view->horizontalHeader()->setStretchLastSection(false);
        // No horizontal bar is needed because layoutColumns divides the width of the viewport
        // among the columns.
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Grids[std::size_t(page)] = view;
        models_[std::size_t(page)] = model;
        // A page out of sight gets its size only when it is shown: each grid is laid out on
        // its own width whenever that changes.
        view->viewport()->installEventFilter(this);
        Pages->addTab(view, CategoryTotalsPageCaption(page + 1));
    }
    layout->addWidget(Pages, 1);

    auto* totals = new QGridLayout;
    auto caption = [this](const char* text) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };
    auto value = [this] {
        auto* label = new QLabel(this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFrameShape(QFrame::StyledPanel);
        label->setMinimumWidth(110);
        return label;
    };
    LumpSumLabel = value();
    MeasuredLabel = value();
    SumLabel = value();
    totals->addWidget(caption(LumpSumTotalCaption), 0, 0);
    totals->addWidget(caption(MeasuredTotalCaption), 0, 1);
    totals->addWidget(caption(SumTotalCaption), 0, 2);
    totals->addWidget(LumpSumLabel, 1, 0);
    totals->addWidget(MeasuredLabel, 1, 1);
    totals->addWidget(SumLabel, 1, 2);
    layout->addLayout(totals);

    buttonPanel_ = new QWidget(this);
    MarkSchemePart(buttonPanel_, SchemePart::ButtonPanel);
    buttonPanel_->setAutoFillBackground(true);
    auto* bar = new QHBoxLayout(buttonPanel_);
    PrintButton = new QPushButton(QStringLiteral("Stampa"), buttonPanel_);
    CloseButton = new QPushButton(QStringLiteral("Chiudi"), buttonPanel_);
    for (QPushButton* b : {PrintButton, CloseButton}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    bar->addStretch();
    layout->addWidget(buttonPanel_);

    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(PrintButton, &QPushButton::clicked, this, &TFormTotCat::print);
    // Connected only after the tabs are in place: adding the first tab already emits
    // currentChanged, and showTotalsPage would then use PrintButton before it exists. The direct
    // call that follows sets up page 1 instead.
    connect(Pages, &QTabWidget::currentChanged, this, [this](int index) { showTotalsPage(index + 1); });
    showTotalsPage(1);
}

void TFormTotCat::refresh() {
    for (TextGridModel* model : models_) model->reload();
    LumpSumLabel->setText(LumpSumTotalText());
    MeasuredLabel->setText(MeasuredTotalText());
    SumLabel->setText(SumTotalText());
    layoutColumns();
}

void TFormTotCat::showTotals() {
    // Selecting the tab that is already current emits no signal, so page 1 is then set up
    // directly; from another tab the signal does it.
    refresh();
    if (Pages->currentIndex() == 0)
        showTotalsPage(1);
    else
        Pages->setCurrentIndex(0);
    for (QTableView* view : Grids) view->scrollToTop();
    exec();
}

void TFormTotCat::showTotalsPage(int page) {
    // Window title and print hint are set together with the current page, and print() takes its
    // report title from the window title, so the three stay in step.
    CategoryTotals.CurrentPage = page;
    const QString caption = CategoryTotalsPageCaption(page);
    setWindowTitle(QStringLiteral("Totali ") + caption);
    printHint_ = QStringLiteral("Stampa ") + caption;
    PrintButton->setToolTip(printHint_);
}

void TFormTotCat::print() {
    auto line = [](const char* caption, const QString& value) {
        return AlignRight(QString::fromLatin1(caption), 30) + AlignRight(value, 12);
    };
    const QString footer = line(LumpSumTotalCaption, LumpSumTotalText()) + QLatin1Char('|') +
                           line(MeasuredTotalCaption, MeasuredTotalText()) + QLatin1Char('|') +
                           line(SumTotalCaption, SumTotalText());
    // The index is held within 0 to 2, as a tab widget without a current page reports -1.
    const TextGrid& grid = CategoryTotals.Grids[std::size_t(std::clamp(Pages->currentIndex(), 0, 2))];
    // Every print shows all five columns.
    QString flags = QStringLiteral("SSSSS");
    PrintGrid(grid, 9, 0, 0, 0, FindLastFilledGridRow(grid, 4, 2), 0, ReportLeftAlignedColumns(9), flags,
              windowTitle(), QString(), footer);
}

void TFormTotCat::layoutColumns() {
    for (QTableView* view : Grids) layoutColumns(view);
}

void TFormTotCat::layoutColumns(QTableView* view) {
    // A viewport that has no width yet falls back to the width of the view itself.
    const int width = view->viewport()->width() > 0 ? view->viewport()->width() : view->width();
    // The layout calls take no handle, so their order matters: the start with the full width, then
    // the shares, then the rest. The shares add up to 0.46, which leaves a little over half for
    // the description.
    ColumnLayoutBegin(width);
    view->setColumnWidth(TotalsNumberColumn, ColumnLayoutShare(0.07));
    view->setColumnWidth(TotalsCodeColumn, ColumnLayoutShare(0.07));
    view->setColumnWidth(TotalsShareColumn, ColumnLayoutShare(0.14));
    view->setColumnWidth(TotalsAmountColumn, ColumnLayoutShare(0.18));
    view->setColumnWidth(TotalsDescriptionColumn, ColumnLayoutRest());
}

bool TFormTotCat::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        // Only the grid whose own viewport was resized is laid out again; the event still goes on
        // to the base class.
        for (QTableView* view : Grids)
            if (watched == view->viewport()) layoutColumns(view);
    }
    return QuibDialog::eventFilter(watched, event);
}

void CreateFormTotCat(QWidget* parent) {
    // A second call leaves the existing window and its viewer as they are.
    if (FormTotCat) return;
    FormTotCat = new TFormTotCat(parent);
    // When the parent deletes the window, both the global pointer and the viewer are reset, so
    // nothing reaches a dead window and a later call can create a new one.
    QObject::connect(FormTotCat, &QObject::destroyed, [] {
        FormTotCat = nullptr;
        SetCategoryTotalsViewer(nullptr);
    });
    SetCategoryTotalsViewer([] {
        if (FormTotCat) FormTotCat->showTotals();
    });
}

}  // namespace quib
