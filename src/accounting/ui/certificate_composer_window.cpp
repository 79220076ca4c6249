/*
 * Lets the user edit a payment certificate in place and write it to its file. The window holds a
 * reference to the caller's CertificateComposition: push fills the widgets from it, pull reads
 * them back, and the table works directly on its grid. Leaving the date or the total, or pressing
 * Enter there, sends the text through the certificate functions and shows the result in the field
 * again. "&OK" runs pull, finishes the total and writes the file; the dialog is accepted only if
 * that succeeds. InstallCertificateComposerWindow registers a function that opens a new window for
 * each certificate.
 */
#include "accounting/ui/certificate_composer_window.h"

#include "core/ui/banded_grid_model.h"
#include "core/ui/grid_cell_delegate.h"
#include "core/ui/grid_widgets.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace quib {

namespace {

constexpr int kCertificateRowHeight = 18;

// An empty memo gives an empty list, whereas split alone would give a list with one empty line.
// Blank lines inside or at the end are kept: "a", a line break and nothing more give two entries,
// "a" and an empty one.
QStringList MemoTextLines(const QPlainTextEdit* memo) {
    const QString text = memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

}  // namespace

// The certificate is kept by reference and changed while the window is open, so it must outlive
// the window.
TForm28::TForm28(CertificateComposition& certificate, QWidget* parent)
    : QuibDialog(QStringLiteral("Form28"), parent), cert_(certificate) {
    setHelpPage(QString::fromLatin1(CertificateHelpPage));
    resize(760, 720);
    auto* top = new QVBoxLayout(this);

    Memo1 = memo(QStringLiteral("Memo1"));
    top->addWidget(Memo1, 2);

    auto* line = new QGridLayout;
    const auto edit = [this](const QString& name, int width) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setMaximumWidth(width);
        return e;
    };
    Edit1 = edit(QStringLiteral("Edit1"), 50);
    Edit2 = edit(QStringLiteral("Edit2"), 100);
    Edit3 = edit(QStringLiteral("Edit3"), 140);
    Edit6 = edit(QStringLiteral("Edit6"), 140);
    SalLabel = new QLabel(this);
    TodayButton = new QPushButton(QStringLiteral("Inserisce la data odierna"), this);
    // QDialog makes its push buttons auto-default, and Enter in a field could then press one. The
    // buttons at the bottom are set the same way.
    TodayButton->setAutoDefault(false);
    line->addWidget(new QLabel(QStringLiteral("Certif. N. "), this), 0, 0);
    line->addWidget(Edit1, 0, 1);
    line->addWidget(new QLabel(QStringLiteral("del"), this), 0, 2);
    line->addWidget(Edit2, 0, 3);
    line->addWidget(TodayButton, 0, 4);
    line->addWidget(new QLabel(QStringLiteral("per il pagamento del"), this), 1, 0);
    line->addWidget(Edit3, 1, 1, 1, 2);
    line->addWidget(new QLabel(QStringLiteral("rata relativa"), this), 1, 3);
    line->addWidget(SalLabel, 1, 4);
    line->addWidget(new QLabel(QStringLiteral("Totale certificato"), this), 2, 0);
    line->addWidget(Edit6, 2, 1, 1, 2);
    line->setColumnStretch(5, 1);  // the fields keep their widths, the space goes to the right
    top->addLayout(line);

    Memo2 = memo(QStringLiteral("Memo2"));
    top->addWidget(Memo2, 2);

    StringGrid1 = new QTableView(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    // The model gets the address of the certificate's own grid, so cell edits go straight into it
    // and pull has no table to read.
    model_ = new BandedGridModel(&cert_.Grid, StringGrid1);
    model_->tintCurrentRow = false;
    model_->columnColours = {{CertificatePartialColumn, QColor(128, 0, 0)}, {CertificateTotalColumn, QColor(255, 0, 0)}};
    model_->rightColumns = {CertificatePartialColumn, CertificateTotalColumn};
    StringGrid1->setModel(model_);
    // The model translates the view's index into a row of the grid before the certificate acts on
    // the cell. The refresh then shows other cells that may have changed with it.
    StringGrid1->setItemDelegate(new GridCellDelegate(StringGrid1, [this](const QModelIndex& index) {
        CertificateGridEnter(cert_, model_->gridRow(index), index.column());
        model_->refresh();
    }));
    StringGrid1->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                                 QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->verticalHeader()->setVisible(false);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetGridRowHeight(StringGrid1, kCertificateRowHeight);
    StringGrid1->installEventFilter(this);
    top->addWidget(StringGrid1, 5);

    Memo3 = memo(QStringLiteral("Memo3"));
    top->addWidget(Memo3, 2);

    auto* bottom = new QHBoxLayout;
    Memo4 = memo(QStringLiteral("Memo4"));
    bottom->addWidget(Memo4, 1);
    SignerGroup = new QGroupBox(QStringLiteral(" Certifica "), this);
    auto* signers = new QVBoxLayout(SignerGroup);
    Signers = new QButtonGroup(SignerGroup);
    for (int i = 0; i < CertificateSignerCount; ++i) {
        auto* r = new QRadioButton(CertificateSignerCaption(i), SignerGroup);
        // The button's id is the signer's number, from 0 to CertificateSignerCount - 1; push and
        // pull rely on the two being equal.
        Signers->addButton(r, i);
        signers->addWidget(r);
    }
    bottom->addWidget(SignerGroup);
    top->addLayout(bottom, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const auto button = [this, buttons](const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    OkButton = button(QStringLiteral("&OK"));
    CancelButton = button(QStringLiteral("&Annulla"));
    HelpButton = button(QStringLiteral("&Help"));
    top->addLayout(buttons);

    for (QLineEdit* e : {Edit2, Edit6}) e->installEventFilter(this);
    // The message box of a bad date takes the focus from the field, which would finish its
    // editing once more: one message for one date.
    auto checkingDate = std::make_shared<bool>(false);
    // The flag is held by a shared pointer because it has to outlive the constructor and keep its
    // value from one call to the next.
    connect(Edit2, &QLineEdit::editingFinished, this, [this, checkingDate] {
        if (*checkingDate) return;
        *checkingDate = true;
        // CertificateDateLeft works on the certificate, not on the field, so the typed text is
        // stored first. When the date is accepted, the field takes back whatever form the
        // certificate now holds.
        cert_.Date = Edit2->text();
        if (CertificateDateLeft(cert_)) {
            Edit2->setText(cert_.Date);
        } else {
            // The date stays as typed, ready to be mended.
            Edit2->setFocus(Qt::OtherFocusReason);
            Edit2->selectAll();
        }
        *checkingDate = false;
    });
    connect(Edit6, &QLineEdit::editingFinished, this, [this] {
        // Same round trip as for the date, but without a refusal: the field always shows the
        // amount as the certificate holds it afterwards.
        cert_.Amount = Edit6->text();
        CertificateAmountLeft(cert_);
        Edit6->setText(cert_.Amount);
    });
    connect(TodayButton, &QPushButton::clicked, this, [this] {
        InsertTodayInCertificate(cert_);
        Edit2->setText(cert_.Date);
    });
    connect(OkButton, &QPushButton::clicked, this, &TForm28::confirm);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, &QuibDialog::showHelp);
    // Comes last because it writes to all the widgets, the signer buttons and the model, which
    // must exist by now.
    push();
}

// A field that still has the focus finishes its editing as the window goes: not into a
// window that is no longer whole.
TForm28::~TForm28() {
    // Cuts every connection from the two fields to this window, the lambdas included, as they were
    // connected with the window as their context. The fields themselves are deleted later, by the
    // base class destructor.
    for (QLineEdit* e : {Edit2, Edit6}) e->disconnect(this);
}

QPlainTextEdit* TForm28::memo(const QString& name) {
    auto* m = new QPlainTextEdit(this);
    m->setObjectName(name);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Mouse events of a scrolling text widget arrive at its viewport, so the filter has to sit
    // there to see the double click.
    m->viewport()->installEventFilter(this);
    return m;
}

// Setting the texts from code doesn't emit editingFinished, so filling the window starts neither
// the date check nor the rewriting of the total.
void TForm28::push() {
    SetCaption(this, cert_.Caption);
    Memo1->setPlainText(cert_.Heading.join(QLatin1Char('\n')));
    Edit1->setText(cert_.Number);
    Edit2->setText(cert_.Date);
    Edit3->setText(cert_.Ordinal);
    SalLabel->setText(cert_.SalLabel);
    Edit6->setText(cert_.Amount);
    Memo2->setPlainText(cert_.Recitals.join(QLatin1Char('\n')));
    Memo3->setPlainText(cert_.Certifies.join(QLatin1Char('\n')));
    Memo4->setPlainText(cert_.Insurance.join(QLatin1Char('\n')));
    // A signer number without a button leaves the selection as it was.
    if (QAbstractButton* b = Signers->button(cert_.Signer)) b->setChecked(true);
    model_->reload();
}

// The caption and the SAL label are not read back, as the user can't edit them.
void TForm28::pull() {
    cert_.Heading = MemoTextLines(Memo1);
    cert_.Number = Edit1->text();
    cert_.Date = Edit2->text();
    cert_.Ordinal = Edit3->text();
    cert_.Amount = Edit6->text();
    cert_.Recitals = MemoTextLines(Memo2);
    cert_.Certifies = MemoTextLines(Memo3);
    cert_.Insurance = MemoTextLines(Memo4);
    // checkedId gives -1 when no button is checked, which becomes signer 0.
    cert_.Signer = std::max(0, Signers->checkedId());
}

void TForm28::confirm() {
    // Must come before the total is finished: run afterwards, it would put the memo's old sentence
    // back over one rewritten for the new total.
    pull();
    // "OK" with the cursor still in the total finishes it as leaving the field would.
    CertificateAmountLeft(cert_);
    if (WriteCertificateTempFile(cert_)) {
        accept();
        return;
    }
    // A typed total may have been taken into the sentence and the grid before the refusal.
    push();
}

void TForm28::layOutColumns() {
    // "Parziali" and "Totali" 18% of the width each, "Descrizione" the rest.
    const int width = StringGrid1->viewport()->width();
    const int share = int(std::lround(width * 0.18));
    StringGrid1->setColumnWidth(CertificatePartialColumn, share);
    StringGrid1->setColumnWidth(CertificateTotalColumn, share);
    // Taking the rest by subtraction leaves no pixel over: a width of 703 gives shares of 127
    // (126.54 rounded) and 449 for the description, 703 in all.
    StringGrid1->setColumnWidth(CertificateDescriptionColumn, std::max(0, width - 2 * share));
}

void TForm28::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    layOutColumns();
}

// The table's width depends on the layout, so the columns are set again when the window is shown
// and not only when it is resized.
void TForm28::showEvent(QShowEvent* event) {
    QuibDialog::showEvent(event);
    layOutColumns();
}

// Serves three kinds of watched object: the memos' viewports for the double click, the table for
// Enter and Tab, and the date and total fields for Enter.
bool TForm28::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (QPlainTextEdit* m : {Memo1, Memo2, Memo3, Memo4}) {
            if (watched != m->viewport()) continue;
            QStringList lines = MemoTextLines(m);
            // The scratch notes work on a copy of the lines, and the memo changes only if they
            // return true. The certificate itself gets the text later, in pull.
            if (EditLinesInScratchNotes(lines)) m->setPlainText(lines.join(QLatin1Char('\n')));
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Shift+Tab arrives as a key of its own, Key_Backtab, and Enter on the keypad differs from
        // Return, hence four keys.
        const bool enter =
            key == Qt::Key_Enter || key == Qt::Key_Return || key == Qt::Key_Tab || key == Qt::Key_Backtab;
        if (enter && watched == StringGrid1) {
            // Enter or Tab on a cell not being edited acts on it too; an editor's own is the
            // delegate's.
            const QModelIndex current = StringGrid1->currentIndex();
            if (current.isValid() && !StringGrid1->indexWidget(current)) {
                CertificateGridEnter(cert_, model_->gridRow(current), current.column());
                // The key is not swallowed here; it goes on to the base class filter below.
                model_->refresh();
            }
        }
        // Enter in an edit rewrites it and never presses a button.
        if ((key == Qt::Key_Enter || key == Qt::Key_Return) && (watched == Edit2 || watched == Edit6)) {
            // Emitting the signal by hand runs the same handler as leaving the field. Returning
            // true keeps the key from the line edit, which would otherwise emit the signal a
            // second time.
            emit static_cast<QLineEdit*>(watched)->editingFinished();
            return true;
        }
    }
    return QuibDialog::eventFilter(watched, event);
}

void InstallCertificateComposerWindow(QWidget* parent) {
    // The parent is captured as a pointer, so it must still exist whenever a certificate is
    // composed. The function returns false on cancel, but the certificate may already hold changes
    // made in the table, the date or the total.
    SetCertificateComposerWindow([parent](CertificateComposition& certificate) {
        TForm28 window(certificate, parent);
        return window.exec() == QDialog::Accepted;
    });
}

}  // namespace quib
