/*
 * Shows the SAL summary as a read-only table with a switch for the totals and a print button. The
 * window holds one state object: the model reads its table, the check box sets its totals flag,
 * and refill() has the table filled again, then fits the columns and selects the state's row. The
 * fitting is repeated on each resize and showing, because it depends on the viewport's width. The
 * program opens the window through a callback that is registered once.
 */
#include "accounting/ui/sal_summary_window.h"

#include "core/colours.h"
#include "core/grid_utils.h"
#include "core/lookups.h"
#include "core/ui/text_grid_model.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace quib {

// The table's colours: bands of white and the scheme's second highlight colour, the "Totali"
// row a shade darker; the interval in red, the dates of the SAL and the certificate in navy.
class SalSummaryModel : public TextGridModel {
public:
    // Refers to the window's state instead of copying it, so a refilled table shows after a
    // reload() without a new model.
    SalSummaryModel(SalSummaryState& state, QObject* parent) : TextGridModel(&state.Table, parent), state_(state) {}

    QVariant data(const QModelIndex& index, int role) const override {
        const int row = gridRow(index);
        const int column = index.column();
        switch (role) {
        case Qt::BackgroundRole: {
            QColor back = row % 2 == 1 ? QColor(Qt::white) : QColor(Colours.HighlightRows2);
            // The test for a value above 0 keeps row 0 from being darkened when TotalsRow is 0.
            if (row == state_.TotalsRow && state_.TotalsRow > 0) back = DarkenColor(back);
            return back;
        }
        case Qt::ForegroundRole:
            if (column == SalSumInterval) return QColor(Qt::red);
            if (column == SalSumDate || column == SalSumCertificate) return QColor(0x00, 0x00, 0x80);
            return QColor(Qt::black);
        case Qt::TextAlignmentRole: {
            // Both tests rely on the order of the column constants, so a column moved or added
            // between them may change sides.
            const bool right = (column >= SalSumGross && column <= SalSumRetention) || column >= SalSumBook;
            return QVariant::fromValue(Qt::Alignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
        }
        default: return TextGridModel::data(index, role);
        }
    }

private:
    SalSummaryState& state_;
};

TFormRplSal::TFormRplSal(QWidget* parent) : QuibDialog(QStringLiteral("FormRplSal"), parent) {
    setWindowTitle(QString::fromLatin1(SalSummaryCaption));
    setPlacement(Placement::Stored);
    // Opened before the widgets are made, because the model, the warnings label and the check box
    // take their starting values from it.
    state_ = OpenSalSummary();

    auto* top = new QVBoxLayout(this);
    StringGrid1 = new QTableView(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    model_ = new SalSummaryModel(state_, StringGrid1);
    StringGrid1->setModel(model_);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->verticalHeader()->setVisible(false);
    StringGrid1->horizontalHeader()->setHighlightSections(false);
    top->addWidget(StringGrid1, 1);
    RecordLabel = new QLabel(state_.RecordWarnings.join(QLatin1Char('\n')), this);
    RecordLabel->setObjectName(QStringLiteral("RecordLabel"));
    RecordLabel->setStyleSheet(QStringLiteral("color: #C00000;"));
    RecordLabel->setVisible(!state_.RecordWarnings.isEmpty());
    top->addWidget(RecordLabel);

    auto* row = new QHBoxLayout;
    TotalsBox = new QCheckBox(this);
    // Set before toggled is connected, so the table is filled once, by the refill() at the end.
    TotalsBox->setChecked(state_.Totals);
    TotalsLabel = new QLabel(QString::fromLatin1(SalSummaryTotalsLabel), this);
    // The caption is a separate label, so eventFilter() has to pass a click on it to the check
    // box.
    TotalsLabel->installEventFilter(this);
    row->addWidget(TotalsBox);
    row->addWidget(TotalsLabel);
    row->addStretch(1);
    PrintButton = new QPushButton(QStringLiteral("Stampa"), this);
    CloseButton = new QPushButton(QStringLiteral("Chiudi"), this);
    PrintButton->setAutoDefault(false);
    row->addWidget(PrintButton);
    row->addWidget(CloseButton);
    top->addLayout(row);
    resize(900, 420);

    connect(TotalsBox, &QCheckBox::toggled, this, [this](bool on) {
        state_.Totals = on;
        refill();
    });
    connect(PrintButton, &QPushButton::clicked, this, [this] { PrintSalSummary(state_); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    refill();
}

bool TFormRplSal::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TotalsLabel && event->type() == QEvent::MouseButtonRelease) {
        // toggle() emits toggled, so the table is refilled just as for a click on the box itself.
        TotalsBox->toggle();
        return true;
    }
    return QuibDialog::eventFilter(watched, event);
}

void TFormRplSal::refill() {
    FillSalSummary(state_);
    model_->reload();
    fitColumns();
    // state_.Row counts grid rows, while selectRow() wants the model's row, hence the way through
    // indexOf().
    StringGrid1->selectRow(model_->indexOf(state_.Row, 0).row());
}

void TFormRplSal::fitColumns() {
    NoteClientWidth(StringGrid1, state_.Table);
    // Measures down to the totals row or the last row, whichever lies lower.
    AutoSizeGridColumns(state_.Table, 0, SalSummaryColumnCount - 1, 0, std::max(state_.TotalsRow, state_.LastRow), 0,
                        ViewTextWidth(StringGrid1));
    ApplyColumnWidths(StringGrid1, state_.Table);
}

void TFormRplSal::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    fitColumns();
}

// The layout may give the viewport its real width only on showing, so the fit is repeated here.
void TFormRplSal::showEvent(QShowEvent* event) {
    QuibDialog::showEvent(event);
    fitColumns();
}

void InstallSalSummaryWindow(QWidget* parent) {
    // Each call builds a new window on the stack and blocks until it closes, so the state is
    // opened afresh every time. The parent pointer is kept in the callback and must stay valid as
    // long as that can be called.
    SetSalSummaryWindow([parent] {
        TFormRplSal window(parent);
        window.exec();
    });
}

}  // namespace quib
