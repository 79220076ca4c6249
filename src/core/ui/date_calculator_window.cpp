/*
 * Shows the date calculator: a month calendar beside the start date, amount and result fields. The
 * arithmetic sits in state_, and the window is a view of it. User actions go the same round:
 * takeFields() copies the typed text into state_, a method of state_ does the work, and
 * showState() writes the outcome back to the controls. The first step must not be left out, since
 * showState() would overwrite what was typed. filling_ is true during the write-back, so that the
 * signals it sets off do not start another round. eventFilter() feeds key, focus and mouse events
 * into it too.
 */
#include "core/ui/date_calculator_window.h"

#include "core/colours.h"
#include "core/dates.h"
#include "core/settings.h"
#include "core/ui/gradient_bar.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace quib {

namespace {

constexpr char kDateCalculatorHelpPage[] = "utilita/calcola_date.html";
constexpr int kSaturdayRow = 5;
constexpr int kSundayRow = 6;

QPushButton* DateCalculatorButton(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    return b;
}

QGroupBox* RadioGroup(const QString& caption, const QStringList& entries, int columns, QList<QRadioButton*>& buttons,
                      QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    auto* grid = new QGridLayout(box);
    auto* group = new QButtonGroup(box);
    // Entries run down the columns, not across: seven in three columns give ceil(7 / 3) = 3 rows,
    // and entry 4 lands in row 4 % 3 = 1, column 4 / 3 = 1. The position in buttons equals i,
    // which connectControls() later passes to the state.
    const int rows = int(std::ceil(double(entries.size()) / columns));
    for (int i = 0; i < entries.size(); ++i) {
        auto* b = new QRadioButton(entries.at(i), box);
        group->addButton(b, i);
        grid->addWidget(b, i % rows, i / rows);
        buttons << b;
    }
    return box;
}

}  // namespace

TFormCalcDate::TFormCalcDate(const QString& startText, bool withResult, QWidget* parent)
    : QuibDialog(QStringLiteral("FormCalcDate"), parent) {
    setPlacement(Placement::StoredOnly);
    SetCaption(this, QStringLiteral("Calcola date"));
    setHelpPage(QString::fromLatin1(kDateCalculatorHelpPage));
    resize(427, 380);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(buildCalendar(), 3);
    top->addWidget(buildFields(), 2);
    layout->addLayout(top, 1);
    layout->addWidget(buildButtonBar());

    filling_ = true;
    // The state is filled before showState() copies it to the controls. The slots are already
    // connected by then, and filling_ keeps them quiet.
    state_.open(startText, withResult);
    filling_ = false;
    connectControls();
    showState();
    Edit1->setFocus();
}

QWidget* TFormCalcDate::buildCalendar() {
    auto* part = new QWidget(this);
    auto* layout = new QVBoxLayout(part);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* header = new QGridLayout;
    Panel1 = new QLabel(part);
    QFont big = Panel1->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    Panel1->setFont(big);
    Panel1->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    Panel1->setAlignment(Qt::AlignCenter);
    UpDown2 = new QSpinBox(part);
    // One step beyond 1 to 12 on either side, so the arrows still move from January or December;
    // upDownReleased() gets the 0 or 13 before the state is shown again.
    UpDown2->setRange(0, 13);
    Panel2 = new QLabel(part);
    Panel2->setAlignment(Qt::AlignCenter);
    UpDown1 = new QSpinBox(part);
    UpDown1->setRange(1, 2899);
    JvXPButton1 = DateCalculatorButton(QStringLiteral("Oggi"), part);
    header->addWidget(Panel1, 0, 0);
    header->addWidget(UpDown2, 0, 1);
    header->addWidget(Panel2, 0, 2);
    header->addWidget(UpDown1, 0, 3);
    header->addWidget(JvXPButton1, 0, 4);
    header->setColumnStretch(0, 2);
    header->setColumnStretch(2, 1);
    layout->addLayout(header);

    // Weekdays run down column 0 and weeks across columns 1 to 6. Six are needed when a month of
    // 31 days starts on a Sunday: the 1st alone, four full weeks up to the 29th, then the 30th and
    // 31st.
    StringGrid1 = new QTableWidget(7, 7, part);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // With no scroll bars the viewport keeps its size while layOutCalendar() sets columns and
    // rows, so its resize handling does not set itself off again.
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setToolTip(QStringLiteral("Clic su un giorno per riportare la data"));
    static const char* weekdays[] = {"Lun", "Mar", "Mer", "Gio", "Ven", "Sab", "Dom"};
    for (int row = 0; row < 7; ++row) {
        auto* item = new QTableWidgetItem(QString::fromLatin1(weekdays[row]));
        item->setFlags(Qt::ItemIsEnabled);
        item->setBackground(Colours.Table1.resolved());
        StringGrid1->setItem(row, 0, item);
        for (int column = 1; column < 7; ++column) {
            // Each cell gets an item here because showCalendar() and the click handler rely on
            // item() giving one.
            auto* day = new QTableWidgetItem;
            day->setTextAlignment(Qt::AlignRight | Qt::AlignTop);
            const bool saturday = row == kSaturdayRow, sunday = row == kSundayRow;
            day->setForeground(sunday ? QColor(255, 0, 0) : saturday ? QColor(128, 0, 0) : QColor(Qt::black));
            day->setBackground(sunday ? QColor(255, 196, 196) : QColor(Qt::white));
            StringGrid1->setItem(row, column, day);
        }
    }
    StringGrid1->setCurrentCell(6, 6);
    layout->addWidget(StringGrid1, 1);
    return part;
}

QWidget* TFormCalcDate::buildFields() {
    auto* part = new QWidget(this);
    auto* layout = new QVBoxLayout(part);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("dalla Data"), part));
    Edit1 = new QLineEdit(part);
    layout->addWidget(Edit1);
    Label2 = new QLabel(part);
    layout->addWidget(Label2);
    Edit2 = new QLineEdit(part);
    layout->addWidget(Edit2);
    Label3 = new QLabel(part);
    layout->addWidget(Label3);
    Edit3 = new QLineEdit(part);
    // Read-only, yet a mouse press in it computes the result, through eventFilter().
    Edit3->setReadOnly(true);
    layout->addWidget(Edit3);
    RadioGroup1 = RadioGroup(QStringLiteral(" Calcolo "), {QStringLiteral("Data"), QStringLiteral("Giorni/Sett./Mesi")},
                             1, ModeButtons, part);
    layout->addWidget(RadioGroup1);
    RadioGroup2 = RadioGroup(QString(), {PeriodUnitName(0), PeriodUnitName(1), PeriodUnitName(2)}, 1, UnitButtons, part);
    layout->addWidget(RadioGroup2);
    RadioGroup3 = RadioGroup(QString(), DateCalculatorQuickAmounts(), 3, QuickButtons, part);
    layout->addWidget(RadioGroup3);
    layout->addStretch();
    return part;
}

QWidget* TFormCalcDate::buildButtonBar() {
    QWidget* panel = nullptr;
    QHBoxLayout* buttons = NewButtonBar(this, panel);
    BitBtn2 = DateCalculatorButton(QStringLiteral("Calcola e riporta"), panel);
    Button1n = DateCalculatorButton(QString(), panel);
    // The help button comes from the base class; lifting its width limits lets the layout size it
    // to the new caption.
    BitBtn2n = helpButton();
    BitBtn2n->setText(QStringLiteral("&Help"));
    BitBtn2n->setAutoDefault(false);
    BitBtn2n->setMinimumWidth(0);
    BitBtn2n->setMaximumWidth(QWIDGETSIZE_MAX);
    BitBtn1n = DateCalculatorButton(QStringLiteral("&Chiudi"), panel);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(Button1n);
    buttons->addStretch();
    buttons->addWidget(BitBtn2n);
    buttons->addWidget(BitBtn1n);
    return panel;
}

void TFormCalcDate::connectControls() {
    for (QWidget* w : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit2), static_cast<QWidget*>(Edit3)})
        w->installEventFilter(this);
    // The viewport is watched, not the grid, since its size is what layOutCalendar() divides.
    StringGrid1->viewport()->installEventFilter(this);
    connect(StringGrid1, &QTableWidget::cellClicked, this, [this](int row, int column) {
        // Column 0 holds the weekday names. A blank day cell passes 0, as toInt() gives 0 for
        // empty text.
        if (column < 1) return;
        takeFields();
        state_.pickDay(StringGrid1->item(row, column)->text().toInt());
        showState();
    });
    auto upDown = [this] {
        // showState() sets both spin boxes, and a setValue() that changes the value emits
        // valueChanged; without this check the slot would run inside the write-back.
        if (filling_) return;
        takeFields();
        state_.shownMonth = UpDown2->value();
        state_.shownYear = UpDown1->value();
        state_.upDownReleased();
        showState();
    };
    connect(UpDown2, &QSpinBox::valueChanged, this, upDown);
    connect(UpDown1, &QSpinBox::valueChanged, this, upDown);
    connect(JvXPButton1, &QPushButton::clicked, this, [this] {
        takeFields();
        state_.backToToday();
        showState();
    });
    // A radio button chosen by the user (not one ticked while the window shows the state).
    auto onChoice = [this](const QList<QRadioButton*>& group, void (DateCalculatorState::*choose)(int)) {
        for (int i = 0; i < group.size(); ++i)
            connect(group.at(i), &QRadioButton::toggled, this, [this, i, choose](bool on) {
                // One choice toggles two buttons, the old one off and the new one on; only the
                // second counts. i and choose are captured by value because they are gone when the
                // signal arrives.
                if (!on || filling_) return;
                takeFields();
                (state_.*choose)(i);
                showState();
            });
    };
    onChoice(ModeButtons, &DateCalculatorState::setMode);
    onChoice(UnitButtons, &DateCalculatorState::setUnit);
    onChoice(QuickButtons, &DateCalculatorState::chooseQuickAmount);
    connect(Button1n, &QPushButton::clicked, this, &TFormCalcDate::compute);
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        takeFields();
        // A false result keeps the window open, with the controls updated all the same.
        const bool done = state_.computeAndReturn();
        showState();
        if (done) accept();
    });
    connect(BitBtn1n, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormCalcDate::takeFields() {
    state_.startEdit = Edit1->text();
    state_.amountEdit = Edit2->text();
}

void TFormCalcDate::compute() {
    takeFields();
    state_.compute();
    showState();
}

void TFormCalcDate::showState() {
    filling_ = true;
    // Setting equal text would still move the cursor to the end and drop the selection, so it is
    // skipped.
    if (Edit1->text() != state_.startEdit) Edit1->setText(state_.startEdit);
    if (Edit2->text() != state_.amountEdit) Edit2->setText(state_.amountEdit);
    Edit3->setText(state_.resultEdit);
    Label2->setText(state_.amountLabel());
    Label3->setText(state_.resultLabel());
    Button1n->setText(state_.computeCaption());
    // mode must be 0 or 1 and unit 0 to 2, as at() needs a valid index. Ticking a button unticks
    // its neighbours through the QButtonGroup.
    ModeButtons.at(state_.mode)->setChecked(true);
    UnitButtons.at(state_.unit)->setChecked(true);
    // quickIndex may lie outside the list; the quick buttons then stay as they were.
    if (state_.quickIndex >= 0 && state_.quickIndex < QuickButtons.size())
        QuickButtons.at(state_.quickIndex)->setChecked(true);
    RadioGroup3->setTitle(state_.quickCaption());
    RadioGroup3->setVisible(state_.quickAmountsShown());
    BitBtn2->setVisible(state_.withResult);
    BitBtn2->setEnabled(state_.returnEnabled());
    UpDown2->setValue(state_.shownMonth);
    UpDown1->setValue(state_.shownYear);
    Panel1->setText(MonthName(state_.shownMonth));
    Panel2->setText(QString::number(state_.shownYear));
    showCalendar();
    filling_ = false;
}

void TFormCalcDate::showCalendar() {
    for (int row = 0; row < 7; ++row)
        for (int column = 1; column < 7; ++column) {
            const int day = state_.days[std::size_t(row)][std::size_t(column - 1)];
            StringGrid1->item(row, column)->setText(day > 0 ? QString::number(day) : QString());
        }
}

void TFormCalcDate::layOutCalendar() {
    // Equal shares of the grid, the last column and row taking what is left.
    const int width = StringGrid1->viewport()->width();
    const int height = StringGrid1->viewport()->height();
    // At a width of 300 the share is 42.86, rounded to 43; six take 258 and the last column gets
    // 42. Rounding up can overshoot in a tiny grid: at a width of 4, six columns of 1 exceed it,
    // and the last is held at 0.
    const int columnWidth = int(std::lround(double(width) / 7));
    const int rowHeight = int(std::lround(double(height) / 7));
    for (int i = 0; i < 6; ++i) {
        StringGrid1->setColumnWidth(i, columnWidth);
        StringGrid1->setRowHeight(i, rowHeight);
    }
    StringGrid1->setColumnWidth(6, std::max(0, width - 6 * columnWidth));
    StringGrid1->setRowHeight(6, std::max(0, height - 6 * rowHeight));
}

bool TFormCalcDate::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StringGrid1->viewport() && event->type() == QEvent::Resize) {
        layOutCalendar();
    } else if (watched == Edit1) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // The event is passed on at the end, so Tab still moves the focus and the FocusOut
            // branch then runs as well. Shift+Tab arrives as Key_Backtab and reaches that branch
            // alone.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
                takeFields();
                state_.endFieldLastLeft = false;
                state_.showStartMonth();
                showState();
            }
        } else if (event->type() == QEvent::FocusOut) {
            takeFields();
            state_.startEditLeft();
            showState();
        }
    } else if (watched == Edit2) {
        // FocusOut also comes when another window is activated, so amountEditLeft() can run
        // without the user moving to another field.
        if (event->type() == QEvent::FocusOut) {
            takeFields();
            state_.amountEditLeft();
            showState();
        } else if (event->type() == QEvent::MouseButtonPress) {
            takeFields();
            state_.showStartMonth();
            showState();
        }
    } else if (watched == Edit3 && event->type() == QEvent::MouseButtonPress) {
        compute();
    }
    return QuibDialog::eventFilter(watched, event);
}

QString ShowDateCalculator(const QString& startText, bool withResult, QWidget* parent) {
    TFormCalcDate form(startText, withResult, parent ? parent : QApplication::activeWindow());
    form.exec();
    // The form is asked for its text however it was closed; the result of exec() is not looked at.
    return form.returnText();
}

}  // namespace quib
