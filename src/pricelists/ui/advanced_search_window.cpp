/*
 * Lets the user select articles of one price list by code, description, code range, phrase or use
 * in a document, the outcome being the Selected flags of that slot. A free function keeps one
 * search window, which clears the flags when it opens, runs the search of the page on show, may
 * invert the result and closes. Phrase searches go through a second modal window that runs the
 * scan inside its own event loop and shows its progress. Closing through Finish keeps the flags,
 * while reject clears them again.
 */
#include "pricelists/ui/advanced_search_window.h"

#include "core/dialogs.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/ui/gradient_bar.h"
#include "core/ui/scheme_colours.h"
#include "pricelists/article_selection.h"
#include "pricelists/price_list.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace quib {

// Null until the first ShowArticleSearch call, and null again once the window is destroyed, so a
// later call creates a new one.
TForm6* Form6 = nullptr;

namespace {

// Qt makes the push buttons of a dialog auto-default, so Enter in a text box could press one of
// them. Turning that off means a button must be pressed on purpose.
QPushButton* SearchWindowButton(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}

// What is typed in a code box is searched in upper case, and shown so.
void UpperCaseAsTyped(QLineEdit* edit) {
    // textEdited comes only from the user's typing, so the setText below doesn't call this handler
    // again. setText moves the cursor to the end, hence the saved position: "b" typed inside "AC"
    // gives "AbC" with the cursor at 2, and "ABC" keeps it at 2 rather than 3.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = UpperText(text);
        if (upper == text) return;
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    });
}

}  // namespace

// --- "Ricerca frase" ---------------------------------------------------------------------------

TForm7::TForm7(QWidget* parent) : QuibDialog(QStringLiteral("Form7"), parent) {
    // A tool window of a few controls: it opens at its own size, with no stored placement.
    setPlacement(Placement::None);
    setWindowTitle(QStringLiteral("Ricerca frase"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Articoli:"), this), 0, 0, 1, 2);
    TotalLabel = new QLabel(QStringLiteral("0"), this);
    ExaminedLabel = new QLabel(QStringLiteral("0"), this);
    FoundLabel = new QLabel(QStringLiteral("0"), this);
    grid->addWidget(new QLabel(QStringLiteral("totali"), this), 1, 0);
    grid->addWidget(TotalLabel, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("analizzati"), this), 2, 0);
    grid->addWidget(ExaminedLabel, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("trovati"), this), 3, 0);
    grid->addWidget(FoundLabel, 3, 1);
    layout->addLayout(grid);
    Progress = new QProgressBar(this);
    Progress->setTextVisible(false);
    layout->addWidget(Progress);
    auto* buttons = new QHBoxLayout;
    // Only one of the two buttons shows at a time: Run shows "Annulla" for the length of the scan,
    // and RunPhraseSearch swaps it for OK at the end.
    OkButton = SearchWindowButton(QStringLiteral("&OK"), this);
    CancelButton = SearchWindowButton(QStringLiteral("Annulla"), this);
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &TForm7::reject);
    resize(300, 160);
}

// Resets the state of any earlier run, then blocks in exec until the window closes. The scan is
// not called here: showEvent starts it, which is why started_ must be false before exec. The
// result is what RunPhraseSearch left in found_.
int TForm7::Run(const PhraseSearchRequest& request, PriceListSlot slot) {
    request_ = request;
    slot_ = slot;
    found_ = 0;
    cancelled_ = false;
    started_ = false;
    const int total = int(ArticleList[slot].size());
    TotalLabel->setText(QString::number(total));
    ExaminedLabel->setText(QStringLiteral("0"));
    FoundLabel->setText(QStringLiteral("0"));
    // A QProgressBar with the range 0 to 0 shows a busy animation, so an empty list gets a maximum
    // of 1.
    Progress->setRange(0, std::max(1, total));
    Progress->setValue(0);
    OkButton->setVisible(false);
    CancelButton->setVisible(true);
    exec();
    return found_;
}

// The zero timer puts the scan off until exec's event loop is running; called directly, it would
// hold up the showing of the window. started_ keeps a second show event, such as the one after
// minimising, from scanning again.
void TForm7::showEvent(QShowEvent* event) {
    QuibDialog::showEvent(event);
    if (started_) return;
    started_ = true;
    QTimer::singleShot(0, this, &TForm7::RunPhraseSearch);
}

// The found count is updated at each call, the rest only with repaint. Events are processed only
// in that case too, so a click on "Annulla" takes effect at a repainting call.
void TForm7::ShowCounters(const PhraseScanCounters& counters, bool repaint) {
    FoundLabel->setText(QString::number(counters.found));
    if (!repaint) return;
    ExaminedLabel->setText(QString::number(counters.examined));
    Progress->setValue(counters.examined);
    // The user's "Annulla" is seen between two articles.
    QCoreApplication::processEvents();
}

// Runs on the window's own thread and processes events through ShowCounters, so running_ guards
// against a second entry while the scan is still on the stack. The flag also tells reject that it
// must not close the window yet.
void TForm7::RunPhraseSearch() {
    if (running_) return;
    running_ = true;
    int lastFound = 0;
    found_ = RunPhraseScan(
        request_, slot_,
        [this, &lastFound](const PhraseScanCounters& c) {
            // A call in which the found count has risen updates only that label. If found goes
            // from 3 to 4 at article 10 of 50, the bar stays put, and the next call with found
            // still 4 moves it. The last article repaints in either case, so the counters end at
            // the total.
            const bool foundNow = c.found != lastFound;
            lastFound = c.found;
            ShowCounters(c, !foundNow || c.examined == c.total);
        },
        [this] { return cancelled_; });
    running_ = false;
    FoundLabel->setText(QString::number(found_));
    Progress->setValue(Progress->maximum());
    OkButton->setVisible(true);
    CancelButton->setVisible(false);
    // While the scan ran, reject only set the flag, so the window is closed here. Without a cancel
    // it stays open with the final count until the user presses OK.
    if (cancelled_) QuibDialog::reject();
}

// During the scan this only raises the flag that the scan polls, and RunPhraseSearch closes the
// window once the scan has returned. After the scan it closes at once, and Run still returns the
// count found.
void TForm7::reject() {
    cancelled_ = true;
    if (!running_) QuibDialog::reject();
}

int PhraseSearch(const QString& first, const QString& second, bool ignoreCase, PhraseDescription kind,
                 PriceListSlot slot) {
    // The slot indexes ArticleList in Run, so a value outside 0 to PriceListSlotCount - 1 is
    // refused before anything is touched.
    if (slot < 0 || slot >= PriceListSlotCount) return 0;
    // Cleared before the request is tested, so a search that isn't wanted returns 0 and leaves no
    // selection from an earlier one.
    SetAllSelected(false, slot);
    const PhraseSearchRequest request{first, second, ignoreCase, kind};
    if (!PhraseSearchWanted(request, slot)) return 0;
    TForm7 window(QApplication::activeWindow());
    return window.Run(request, slot);
}

// --- "Ricerca Articoli" ------------------------------------------------------------------------

TForm6::TForm6(QWidget* parent) : QuibDialog(QStringLiteral("Form6"), parent) {
    // A tool window of a few controls: it opens at its own size, with no stored placement.
    setPlacement(Placement::None);
    setWindowTitle(QStringLiteral("Ricerca Articoli"));
    setHelpPage(QStringLiteral("elencoP\\modifica_articolo.html"));
    resize(620, 330);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    Pages = new QTabWidget(this);

    {  // "codice"
        auto* w = new QWidget;
        auto* g = new QGridLayout(w);
        NumericCodeEdit = new QLineEdit(w);
        AlphaCodeEdit = new QLineEdit(w);
        NumericCodeEdit->setMaxLength(AlphaCodeChars);
        AlphaCodeEdit->setMaxLength(AlphaCodeChars);
        UpperCaseAsTyped(AlphaCodeEdit);
        auto* numericLabel = new QLabel(QStringLiteral("Codice numerico"), w);
        g->addWidget(numericLabel, 0, 0);
        g->addWidget(NumericCodeEdit, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Codice alfanumerico"), w), 1, 0);
        g->addWidget(AlphaCodeEdit, 1, 1);
        PartialBox = new QCheckBox(QStringLiteral("anche parziale"), w);
        g->addWidget(PartialBox, 2, 1);
        g->setRowStretch(3, 1);
        // Hiding the numeric box doesn't empty it: Search still passes its text on, together with
        // the partial flag.
        connect(PartialBox, &QCheckBox::toggled, this, [this, numericLabel](bool on) {
            NumericCodeEdit->setVisible(!on);
            numericLabel->setVisible(!on);
        });
        // The tabs must be added in the order of the Page enum, because Search compares the
        // current tab index with those values and uses it to index NotBoxes.
        Pages->addTab(pageWithSearch(w, CodePage), QStringLiteral("codice"));
    }
    {  // "descrizione"
        auto* w = new QWidget;
        auto* g = new QVBoxLayout(w);
        g->addWidget(new QLabel(QStringLiteral("Ricerca descrizioni che iniziano con "), w));
        DescriptionEdit = new QLineEdit(w);
        g->addWidget(DescriptionEdit);
        g->addStretch();
        Pages->addTab(pageWithSearch(w, DescriptionPage), QStringLiteral("descrizione"));
    }
    {  // "da .. a .."
        auto* w = new QWidget;
        auto* g = new QGridLayout(w);
        FromEdit = new QLineEdit(w);
        ToEdit = new QLineEdit(w);
        FromEdit->setMaxLength(AlphaCodeChars);
        ToEdit->setMaxLength(AlphaCodeChars);
        g->addWidget(new QLabel(QStringLiteral("Seleziona articoli da ..."), w), 0, 0);
        g->addWidget(FromEdit, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("a ..."), w), 1, 0);
        g->addWidget(ToEdit, 1, 1);
        g->setRowStretch(2, 1);
        Pages->addTab(pageWithSearch(w, RangePage), QStringLiteral("da .. a .."));
    }
    {  // "frase"
        auto* w = new QWidget;
        auto* g = new QGridLayout(w);
        g->addWidget(new QLabel(QStringLiteral("Ricerca le frasi:"), w), 0, 0, 1, 2);
        FirstPhraseEdit = new QLineEdit(w);
        SecondPhraseEdit = new QLineEdit(w);
        g->addWidget(FirstPhraseEdit, 1, 0, 1, 2);
        g->addWidget(SecondPhraseEdit, 2, 0, 1, 2);
        CaseBox = new QCheckBox(QStringLiteral("controlla Maiuscolo/minuscolo"), w);
        g->addWidget(CaseBox, 3, 0);
        auto* kinds = new QGroupBox(QStringLiteral(" su descrizione ... "), w);
        auto* k = new QHBoxLayout(kinds);
        ShortButton = new QRadioButton(QStringLiteral("Ridotta"), kinds);
        FullButton = new QRadioButton(QStringLiteral("Intera"), kinds);
        BothButton = new QRadioButton(QStringLiteral("Tutto"), kinds);
        // One button starts checked, and the group box makes the three exclusive, so there is a
        // choice at any time. Search takes Full when neither of the other two is checked.
        FullButton->setChecked(true);
        for (QRadioButton* b : {ShortButton, FullButton, BothButton}) k->addWidget(b);
        g->addWidget(kinds, 3, 1);
        g->setRowStretch(4, 1);
        Pages->addTab(pageWithSearch(w, PhrasePage), QStringLiteral("frase"));
    }
    {  // "utilizzati dal"
        auto* w = new QWidget;
        auto* g = new QGridLayout(w);
        // The captions of these two boxes hold the document file names. ShowArticleSearch and
        // ChooseDocument write them, and Search reads them back with text().
        BillBox = new QCheckBox(w);
        BookBox = new QCheckBox(w);
        BillButton = SearchWindowButton(QStringLiteral("Computo metrico"), w);
        BookButton = SearchWindowButton(QStringLiteral("Libretto delle mis."), w);
        g->addWidget(BillButton, 0, 0);
        g->addWidget(BillBox, 0, 1);
        g->addWidget(BookButton, 1, 0);
        g->addWidget(BookBox, 1, 1);
        g->setColumnStretch(1, 1);
        g->setRowStretch(2, 1);
        connect(BillButton, &QPushButton::clicked, this, [this] { ChooseDocument(true); });
        connect(BookButton, &QPushButton::clicked, this, [this] { ChooseDocument(false); });
        Pages->addTab(pageWithSearch(w, UsedByPage), QStringLiteral("utilizzati dal"));
    }
    layout->addWidget(Pages, 1);

    auto* gradient = new GradientBar(this);
    gradient->setFixedHeight(4);
    layout->addWidget(gradient);
    auto* panel = new QWidget(this);
    MarkSchemePart(panel, SchemePart::ButtonPanel);
    panel->setAutoFillBackground(true);
    auto* bar = new QHBoxLayout(panel);
    bar->setContentsMargins(4, 4, 4, 4);
    auto* options = new QVBoxLayout;
    AdvancedOnlyBox = new QCheckBox(QStringLiteral("utilizza solo la Ricerca Avanzata"), panel);
    ReturnBox = new QCheckBox(QStringLiteral("passa a Selezion Articoli"), panel);
    options->addWidget(AdvancedOnlyBox);
    options->addWidget(ReturnBox);
    bar->addLayout(options);
    bar->addStretch();
    AllButton = SearchWindowButton(QStringLiteral("Tutti"), panel);
    CancelButton = SearchWindowButton(QStringLiteral("Annulla"), panel);
    HelpButton = SearchWindowButton(QStringLiteral("Help"), panel);
    for (QPushButton* b : {AllButton, CancelButton, HelpButton}) bar->addWidget(b);
    layout->addWidget(panel);

    // The global changes as soon as the box is toggled, so cancelling the window doesn't undo it.
    // ReturnBox is hidden while only the advanced search is in use.
    connect(AdvancedOnlyBox, &QCheckBox::toggled, this, [this](bool on) {
        AdvancedSearchOnly = on;
        ReturnBox->setVisible(!on);
    });
    // Selects the whole list whatever page is shown; the "non   (not)" box is not consulted.
    connect(AllButton, &QPushButton::clicked, this, [this] {
        SetAllSelected(true, slot_);
        Finish();
    });
    connect(CancelButton, &QPushButton::clicked, this, &TForm6::reject);
    connect(HelpButton, &QPushButton::clicked, this, &QuibDialog::showHelp);
}

// Puts the page's content beside its own "non   (not)" box and "Ricerca" button and stores both
// under the page number, which must be 0 to 4 to fit the arrays. The buttons share one slot,
// Search, which finds its page from the current tab.
QWidget* TForm6::pageWithSearch(QWidget* content, int page) {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->addWidget(content, 1);
    auto* side = new QVBoxLayout;
    auto* notBox = new QCheckBox(QStringLiteral("non   (not)"), w);
    auto* search = SearchWindowButton(QStringLiteral("Ricerca"), w);
    side->addWidget(notBox);
    side->addWidget(search);
    side->addStretch();
    h->addLayout(side);
    NotBoxes[std::size_t(page)] = notBox;
    SearchButtons[std::size_t(page)] = search;
    connect(search, &QPushButton::clicked, this, &TForm6::Search);
    return w;
}

// The window is reused, so the text boxes are emptied here, while the ticks for partial codes,
// case, "non   (not)" and the documents stay as the user left them.
void TForm6::ShowArticleSearch(PriceListSlot slot) {
    slot_ = slot;
    SetAllSelected(false, slot);
    for (QLineEdit* e : {NumericCodeEdit, AlphaCodeEdit, DescriptionEdit, FromEdit, ToEdit, FirstPhraseEdit,
                         SecondPhraseEdit})
        e->clear();
    BillBox->setText(BillFile);
    BookBox->setText(BookFile);
    AdvancedOnlyBox->setChecked(AdvancedSearchOnly);
    ReturnBox->setChecked(ReturnToSelection);
    // Set explicitly because toggled is emitted only on a change: when AdvancedOnlyBox already has
    // the right state, its handler doesn't run.
    ReturnBox->setVisible(!AdvancedSearchOnly);
    setWindowTitle(QStringLiteral("Ricerca Articoli - ") + DisplayFileName(PriceListPath(slot)));
    Pages->setCurrentIndex(PhrasePage);
    exec();
    // Read after exec whichever way the window closed, so the choice is kept after "Annulla" too.
    ReturnToSelection = ReturnBox->isChecked();
}

// Runs the search of the current page, inverts if asked, then closes. A phrase search that returns
// 0 leaves early, so its "non   (not)" isn't applied; the other pages close the window even when
// nothing was selected.
void TForm6::Search() {
    const int page = Pages->currentIndex();
    switch (page) {
    case CodePage:
        SearchCodePage(NumericCodeEdit->text(), AlphaCodeEdit->text(), PartialBox->isChecked(), slot_);
        break;
    case DescriptionPage: SearchDescriptionPage(DescriptionEdit->text(), slot_); break;
    case RangePage: SearchCodeRange(FromEdit->text(), ToEdit->text(), slot_); break;
    case PhrasePage: {
        const PhraseDescription kind = ShortButton->isChecked() ? PhraseDescription::Short
                                       : BothButton->isChecked() ? PhraseDescription::Both
                                                                 : PhraseDescription::Full;
        // Nothing found: the user may change the phrases and try again.
        if (PhraseSearch(FirstPhraseEdit->text(), SecondPhraseEdit->text(), !CaseBox->isChecked(), kind, slot_) ==
            0)
            return;
        break;
    }
    case UsedByPage:
        SearchUsedByDocuments(BillBox->isChecked(), BillBox->text(), BookBox->isChecked(), BookBox->text(), slot_);
        break;
    default: return;
    }
    // Must follow the search, since it works on the flags just set: with 3 of 10 articles
    // selected, the other 7 end up selected.
    if (NotBoxes[std::size_t(page)]->isChecked()) InvertSelection(slot_);
    Finish();
}

// Serves both document kinds, bill choosing the box, title, filter and start folder. An empty
// result leaves the caption and tick unchanged; a chosen file becomes the caption and is ticked,
// ready for Search.
void TForm6::ChooseDocument(bool bill) {
    QCheckBox* box = bill ? BillBox : BookBox;
    FileDialogRequest request;
    request.title = bill ? QStringLiteral("Computo Metrico") : QStringLiteral("Libretto delle Misure");
    request.filter = bill ? QStringLiteral("Computo Metrico|*.c6d") : QStringLiteral("Libretto delle Misure|*.L6d");
    request.startFolder = CurrentDocFolder(bill);
    request.fileName = SafeDialogFileName(box->text());
    const QString chosen = ChooseOpenFile(request);
    if (chosen.isEmpty()) return;
    box->setText(chosen);
    box->setChecked(true);
}

void TForm6::Finish() { QuibDialog::accept(); }

// Callers read only the flags, so a cancelled search must leave none set.
void TForm6::reject() {
    SetAllSelected(false, slot_);
    QuibDialog::reject();
}

void ShowArticleSearch(PriceListSlot slot, QWidget* parent) {
    if (slot < 0 || slot >= PriceListSlotCount) return;
    // The parent given at the first call stays the owner for later ones. When that parent is
    // deleted it takes the window with it, and the destroyed handler resets Form6 so that no
    // dangling pointer is used.
    if (!Form6) {
        Form6 = new TForm6(parent ? parent : QApplication::activeWindow());
        QObject::connect(Form6, &QObject::destroyed, [] { Form6 = nullptr; });
    }
    Form6->ShowArticleSearch(slot);
}

}  // namespace quib
