/*
 * Lets the user pick, edit or delete a page model while looking at its picture. List clicks, steps
 * and view changes all end in preview, which sets the current model, has it rendered into the
 * shared PreviewBitmap and calls showPicture to put it on the label of the active view. List rows
 * and indexes of entries_ correspond, so fillList refills both together. The view mode and the
 * line thickness are globals, and ChooseModelFile resets the thickness once the dialog is gone.
 */
#include "documents/ui/model_list_window.h"

#include "core/dialogs.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/ui/scheme_colours.h"
#include "core/window_placement.h"
#include "documents/page_model_renderer.h"
#include "documents/ui/page_model_editor_window.h"
#include "printing/page_preview.h"
#include "printing/print_layout.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace quib {

namespace {


// Qt makes push buttons in a dialog auto-default, so Enter could press whichever one has the
// focus, "Cancella" included. Switching that off leaves these buttons to explicit clicks.
QPushButton* HintButton(QWidget* parent, const QString& text, const QString& hint) {
    auto* b = new QPushButton(text, parent);
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

// Reduces a name to the form that fillList compares with the entries: "Base.PCP" becomes "Base".
// One extension at most is removed, in either case.
QString BareOf(const QString& name) {
    QString bare = StripFolders(name.trimmed());
    if (bare.endsWith(QStringLiteral(".pcp"), Qt::CaseInsensitive)) bare.chop(4);
    return bare;
}

}  // namespace

TFormLeggiPdp::TFormLeggiPdp(const QString& currentName, bool estimatingSide, QWidget* parent)
    : QuibDialog(QStringLiteral("FormLeggiPdp"), parent) {
    SetCaption(this, QStringLiteral(" Elenco Modelli documento"));
    setHelpPage(QStringLiteral("allegati/elenco_modelli.html"));
    setPlacement(Placement::None);  // its own bounds rule (showEvent)
    resize(820, 620);
    auto* layout = new QVBoxLayout(this);

    RadioGroup1 = new QGroupBox(QStringLiteral(" Visualizza le copertine relative ... "), this);
    auto* radios = new QHBoxLayout(RadioGroup1);
    auto* group = new QButtonGroup(this);
    const char* sides[] = {"alla Preventivazione ", "alla Contabilità", "a entrambi"};
    // The button ids go straight to setFilter and filter_ indexes this array, so the order of the
    // captions must match the values of the ModelList filters.
    for (int i = 0; i < 3; ++i) {
        SideButtons[i] = new QRadioButton(QString::fromUtf8(sides[i]), RadioGroup1);
        group->addButton(SideButtons[i], i);
        radios->addWidget(SideButtons[i]);
    }
    radios->addStretch();
    layout->addWidget(RadioGroup1);

    auto* body = new QHBoxLayout;
    ListFrame = new QGroupBox(QStringLiteral(" Modelli "), this);
    auto* listLayout = new QVBoxLayout(ListFrame);
    ListBox1 = new QListWidget(ListFrame);
    MarkSchemePart(ListBox1, SchemePart::NotesBox);
    listLayout->addWidget(ListBox1, 1);
    auto* listButtons = new QHBoxLayout;
    EditButton = HintButton(ListFrame, QStringLiteral("Modifica"),
                            QStringLiteral("Consente la modifica del modulo selezionato"));
    DeleteButton = HintButton(ListFrame, QStringLiteral("Cancella"),
                              QStringLiteral("Consente la cancellazione del modulo selezionato"));
    listButtons->addWidget(EditButton);
    listButtons->addWidget(DeleteButton);
    listLayout->addLayout(listButtons);
    ListFrame->setMinimumWidth(240);
    body->addWidget(ListFrame);

    PreviewFrame = new QGroupBox(QStringLiteral(" Anteprima "), this);
    auto* previewLayout = new QVBoxLayout(PreviewFrame);
    Image1 = new QLabel(PreviewFrame);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumSize(1, 1);
    // With its size hint ignored, the label takes whatever room the layout gives. Otherwise the
    // pixmap it holds would influence the layout and hinder the window from shrinking.
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    previewLayout->addWidget(Image1, 1);
    ScrollBox1 = new QScrollArea(PreviewFrame);
    Image2 = new QLabel;
    // The scroll area takes ownership of the label but doesn't resize it, which is why showPicture
    // sets the size of Image2 itself.
    ScrollBox1->setWidget(Image2);
    ScrollBox1->setAlignment(Qt::AlignCenter);
    previewLayout->addWidget(ScrollBox1, 1);
    NavPanel = new QWidget(PreviewFrame);
    auto* nav = new QHBoxLayout(NavPanel);
    nav->setContentsMargins(0, 0, 0, 0);
    PreviousButton = HintButton(NavPanel, QStringLiteral("<"),
                                QStringLiteral("Visualizza l'anteprima del documento precedente"));
    NextButton = HintButton(NavPanel, QStringLiteral(">"),
                            QStringLiteral("Visualizza l'anteprima del documento successivo"));
    NavOkButton = HintButton(NavPanel, QStringLiteral("OK"), QStringLiteral("Seleziona il documento visualizzato"));
    nav->addWidget(PreviousButton);
    nav->addWidget(NextButton);
    nav->addStretch();
    nav->addWidget(NavOkButton);
    previewLayout->addWidget(NavPanel);
    body->addWidget(PreviewFrame, 1);
    layout->addLayout(body, 1);

    auto* bottom = new QHBoxLayout;
    EnlargeButton = HintButton(this, QStringLiteral("Ingrandisci"), QStringLiteral("Ingrandisce l\u2019Anteprima"));
    ReduceButton = HintButton(this, QStringLiteral("Riduci"), QStringLiteral("Riduci Anteprima"));
    OkButton = HintButton(this, QStringLiteral("OK"), QString());
    CancelButton = HintButton(this, QStringLiteral("Annulla"), QString());
    bottom->addWidget(EnlargeButton);
    bottom->addWidget(ReduceButton);
    bottom->addStretch();
    bottom->addWidget(OkButton);
    bottom->addWidget(CancelButton);
    bottom->addWidget(helpButton());
    layout->addLayout(bottom);

    filter_ = estimatingSide ? ModelListEstimating : ModelListAccounting;
    SideButtons[filter_]->setChecked(true);
    // Both names must be set before fillList, which selects the row of the current model, and
    // before setEnlarged, which draws it.
    current_ = BareOf(currentName);
    currentShown_ = ModelListShownName(SentenceCase(current_));
    fillList();
    setEnlarged(ModelListEnlarged);  // previews the current name

    connect(group, &QButtonGroup::idClicked, this, &TFormLeggiPdp::setFilter);
    connect(ListBox1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { previewRow(ListBox1->row(item)); });
    // The row is previewed before accepting because the dialog's result is current_, not the
    // selection in the list.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        previewRow(ListBox1->row(item));
        accept();
    });
    connect(DeleteButton, &QPushButton::clicked, this, &TFormLeggiPdp::deleteCurrent);
    connect(EditButton, &QPushButton::clicked, this, &TFormLeggiPdp::editCurrent);
    connect(PreviousButton, &QPushButton::clicked, this, [this] { step(-1); });
    connect(NextButton, &QPushButton::clicked, this, [this] { step(1); });
    connect(NavOkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(EnlargeButton, &QPushButton::clicked, this, [this] { setEnlarged(true); });
    connect(ReduceButton, &QPushButton::clicked, this, [this] { setEnlarged(false); });
}

// The value is clamped since it indexes the three side buttons: 5 becomes 2. Checking a button
// from code doesn't emit idClicked, so this doesn't call itself again.
void TFormLeggiPdp::setFilter(int filter) {
    filter_ = std::clamp(filter, 0, 2);
    if (!SideButtons[filter_]->isChecked()) SideButtons[filter_]->setChecked(true);
    fillList();
}

// Changes the list but not the preview: a model hidden by the new filter stays current, with no
// row selected. Selecting a row here doesn't emit itemClicked, so nothing is drawn again.
void TFormLeggiPdp::fillList() {
    entries_ = ModelListEntries(filter_);
    ListBox1->clear();
    for (const ModelListEntry& e : entries_) ListBox1->addItem(e.shown);
    // The model previewed stays selected when it is listed.
    for (int i = 0; i < entries_.size(); ++i)
        if (entries_.at(i).file == current_) ListBox1->setCurrentRow(i);
    updateNavigation();
}

// The name, the title and the navigation change even when the drawing fails, so the dialog's
// result follows the last model asked for, not the last one drawn.
void TFormLeggiPdp::preview(const QString& fileName, const QString& shown) {
    current_ = fileName;
    currentShown_ = shown;
    // Must be set before rendering, as it affects how the lines are drawn: thick in the normal
    // view, ordinary in the enlarged one.
    ModelThickLines = !ModelListEnlarged;
    if (NotBlank(fileName) && RenderPageModel(fileName, GetPrintTitle(), true, false, false, false)) {
        // The picture keeps the last drawing: it is shown again at each resize.
    } else {
        // Emptying the image makes showPicture clear both labels. Without this the previous
        // model's picture would remain under the new title.
        PreviewBitmap = QImage();
    }
    PreviewFrame->setTitle(QStringLiteral(" Anteprima: ") + shown + QLatin1Char(' '));
    showPicture();
    updateNavigation();
}

void TFormLeggiPdp::previewRow(int row) {
    if (row < 0 || row >= entries_.size()) return;
    // The selection moves first because preview ends in updateNavigation, which reads the current
    // row.
    ListBox1->setCurrentRow(row);
    preview(entries_.at(row).file, entries_.at(row).shown);
}

// Works from the stored bitmap without rendering again, so it is cheap enough for each resize.
// Scaling starts from the full picture every time, so repeated resizes don't degrade it.
void TFormLeggiPdp::showPicture() {
    if (PreviewBitmap.isNull()) {
        Image1->clear();
        Image2->clear();
        Image2->resize(1, 1);
        return;
    }
    const QPixmap pixmap = QPixmap::fromImage(PreviewBitmap);
    if (ModelListEnlarged) {
        Image2->setPixmap(pixmap);
        Image2->resize(pixmap.size());
    } else {
        // The box is kept at least 1 by 1, as scaling to an empty size gives a null pixmap. The
        // proportions are kept: a 1000 x 1400 picture in a 400 x 700 box is scaled by 0.4 to 400 x
        // 560.
        const QSize box = Image1->size().expandedTo(QSize(1, 1));
        Image1->setPixmap(pixmap.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
}

// Without a selection the row is -1: "<" is disabled, while ">" works if there are entries, since
// one step from -1 reaches row 0. With three entries, row 2 disables ">".
void TFormLeggiPdp::updateNavigation() {
    const int row = ListBox1->currentRow();
    PreviousButton->setEnabled(row > 0);
    NextButton->setEnabled(row >= 0 ? row + 1 < entries_.size() : !entries_.isEmpty());
}

void TFormLeggiPdp::setEnlarged(bool enlarged) {
    // The flag is set first because preview, showPicture and resizeEvent all read it, and changing
    // the window state below can bring a resize.
    ModelListEnlarged = enlarged;
    ListFrame->setVisible(!enlarged);
    NavPanel->setVisible(enlarged);
    Image1->setVisible(!enlarged);
    ScrollBox1->setVisible(enlarged);
    EnlargeButton->setEnabled(!enlarged);
    ReduceButton->setEnabled(enlarged);
    if (enlarged && !isMaximized())
        setWindowState(windowState() | Qt::WindowMaximized);
    else if (!enlarged && isMaximized())
        setWindowState(windowState() & ~Qt::WindowMaximized);
    // Showing the old bitmap again wouldn't do, because the line thickness depends on the view.
    preview(current_, currentShown_);
}

// Steps past either end are ignored; the list doesn't wrap around.
void TFormLeggiPdp::step(int by) {
    const int row = ListBox1->currentRow() + by;
    if (row < 0 || row >= entries_.size()) return;
    previewRow(row);
}

void TFormLeggiPdp::editCurrent() {
    if (IsBlank(current_)) return;
    EditPageModel(current_, QString::fromLatin1(PageModelExt));
    // The model is drawn again after the editor call, by its name when the filter leaves it
    // without a row.
    const int row = ListBox1->currentRow();
    if (row >= 0)
        previewRow(row);
    else
        preview(current_, currentShown_);
}

void TFormLeggiPdp::deleteCurrent() {
    // An empty path ends the method before any question is asked. The list is read again only
    // after the file has been removed, and a refusal or a failure leaves it as it was.
    const QString path = ModelFilePath(current_);
    if (path.isEmpty()) return;
    if (!AskYesNo(QStringLiteral("Confermi cancellazione modello \"") + current_ + QLatin1Char('"'))) return;
    if (!QFile::remove(path)) {
        ErrorBox(QStringLiteral("Impossibile cancellare il file ") + ToSlashes(path));
        return;
    }
    fillList();
}

void TFormLeggiPdp::showEvent(QShowEvent* event) {
    // Spontaneous events come from the window system, for example on restoring a minimised window,
    // and must not move it. placed_ limits the placement to once per showing.
    if (!event->spontaneous() && !placed_) {
        WindowBounds b;
        if (ReadPosFile(windowName(), b) && b.width > 0 && b.height > 0) {
            setGeometry(b.left, b.top, b.width, b.height);
        } else {
            // No stored bounds: 90 % of the screen tall, wider by 0.707 of the height gained,
            // at the top of the screen.
            const QRect screen = PlacementGeometry().mainScreen;
            const QRect g = geometry();
            const int height = screen.height() * 9 / 10;
            // On a screen 1000 high, the initial 820 x 620 grows to 900 in height, a gain of 280,
            // and to 820 + 197 = 1017 in width.
            const int width = g.width() + int(0.707 * (height - g.height()));
            setGeometry(g.left(), screen.top(), width, height);
        }
        placed_ = true;
    }
    QuibDialog::showEvent(event);
    // The picture set in the constructor was scaled before the window had its final bounds, so it
    // is fitted again.
    showPicture();
}

void TFormLeggiPdp::hideEvent(QHideEvent* event) {
    if (!event->spontaneous() && placed_) {
        // Enlarged or maximised bounds are not stored, so they can't replace the normal size used
        // at the next opening.
        if (!ModelListEnlarged && !isMaximized()) {
            const QRect g = geometry();
            // The initialiser follows the order width, height, top, left, unlike setGeometry.
            WritePosFile(windowName(), WindowBounds{g.width(), g.height(), g.top(), g.left()});
        }
        placed_ = false;
    }
    QuibDialog::hideEvent(event);
}

void TFormLeggiPdp::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    // The enlarged view shows the picture at its natural size in the scroll area, so a resize
    // needs no new scaling.
    if (!ModelListEnlarged) showPicture();
}

QString ChooseModelFile(const QString& currentName, bool estimatingSide) {
    QString chosen = currentName;
    {
        // The inner block destroys the form before the thickness is reset, since each preview sets
        // it again. The reset runs after "Annulla" too.
        TFormLeggiPdp form(currentName, estimatingSide, QApplication::activeWindow());
        if (form.exec() == QDialog::Accepted && NotBlank(form.currentModel())) chosen = form.currentModel();
    }
    ModelThickLines = false;
    return chosen;
}

}  // namespace quib
