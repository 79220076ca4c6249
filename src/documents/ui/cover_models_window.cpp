/*
 * Lets the user set the page model of each cover slot, and preview or edit it. ShowCoverModels
 * loads the works data of the side asked for, runs the window and saves the session when the names
 * differ afterwards. Names pass from the stored list into the edits through fillEdits, and back
 * through storeNames when OK is pressed. The page buttons act on one row, the activeRow kept by
 * setActiveRow, which the event filter moves as the user clicks or tabs into an edit.
 */
#include "documents/ui/cover_models_window.h"

#include "accounting/accounting_state.h"
#include "accounting/works_data_file.h"
#include "accounting/works_data_form.h"
#include "core/access_control.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/text.h"
#include "documents/model_list.h"
#include "documents/page_model.h"
#include "documents/page_model_renderer.h"
#include "documents/ui/model_list_window.h"
#include "documents/ui/page_model_editor_window.h"
#include "printing/page_preview.h"
#include "printing/ui/page_preview_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quib {

namespace {

// The active row's edit: 0x00BBGGRR 0xCBD2FE.
const QColor kActiveEditColour(0xFE, 0xD2, 0xCB);

}  // namespace

// Both pages are built whichever side is asked for, because fillEdits and storeNames go through
// the slots of the two pages without testing for a missing edit. The pages must therefore exist
// before fillEdits, and setActiveRow needs their edits and captions.
TFormDefCop::TFormDefCop(bool estimatingSide, QWidget* parent)
    : QuibDialog(QStringLiteral("FormDefCop"), parent), estimating_(estimatingSide) {
    SetCaption(this, QStringLiteral("Modelli Copertina"));
    setHelpPage(QStringLiteral("allegati/modelli_copertina.html"));
    setPlacement(Placement::StoredOnly);
    resize(640, 520);
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    layout->addWidget(PageControl1, 1);
    buildPage(0, QStringLiteral("Copertine Elaborati della Preventivazione"), 1, 10);
    buildPage(1, QStringLiteral("Copertine Elaborati della Contabilità"), FirstAccountingCoverSlot, CoverSlotCount);
    // Only the page of the side asked for.
    PageControl1->setTabVisible(estimating_ ? 1 : 0, false);
    PageControl1->setCurrentIndex(estimating_ ? 0 : 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    CloseButton = new QPushButton(QStringLiteral("Chiudi"), this);
    // Push buttons in a QDialog are auto-default, so without this Enter in an edit would press one
    // of them.
    for (QPushButton* b : {OkButton, CloseButton}) {
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    layout->addLayout(bottom);
    connect(OkButton, &QPushButton::clicked, this, [this] {
        storeNames();
        accept();
    });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);

    fillEdits();
    setActiveRow(0, 1);
    setActiveRow(1, 1);
}

// The rows run from firstSlot to lastSlot, both included. Captions and edits grow together, so
// index i in either list is the same row. The buttons pass on the page index and look up the
// active row when clicked.
void TFormDefCop::buildPage(int index, const QString& caption, int firstSlot, int lastSlot) {
    CoverPage& p = Pages[index];
    p.firstSlot = firstSlot;
    p.page = new QWidget(PageControl1);
    auto* v = new QVBoxLayout(p.page);
    p.heading = new QLabel(QStringLiteral("Definire il modello copertina di default per ogni elaborato"), p.page);
    QFont bold = p.heading->font();
    bold.setBold(true);
    p.heading->setFont(bold);
    v->addWidget(p.heading);
    auto* grid = new QGridLayout;
    for (int slot = firstSlot; slot <= lastSlot; ++slot) {
        const int row = slot - firstSlot;
        auto* label = new QLabel(CoverSlotCaption(slot), p.page);
        auto* edit = new QLineEdit(p.page);
        // The object name carries the slot and not the row: the first accounting row is Edit11,
        // for slot 11.
        edit->setObjectName(QStringLiteral("Edit%1").arg(slot));
        edit->installEventFilter(this);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        p.captions << label;
        p.edits << edit;
    }
    grid->setColumnStretch(1, 1);
    v->addLayout(grid);
    p.usePreviewBox = new QCheckBox(QStringLiteral("In Sfoglia... utilizza anteprima"), p.page);
    p.usePreviewBox->setChecked(true);
    v->addWidget(p.usePreviewBox);
    auto* buttons = new QHBoxLayout;
    p.browseButton = new QPushButton(QStringLiteral("Sfoglia ..."), p.page);
    p.editButton = new QPushButton(QStringLiteral("Modifica"), p.page);
    p.previewButton = new QPushButton(QStringLiteral("Anteprima"), p.page);
    p.dataButton = new QPushButton(QStringLiteral("Dati ..."), p.page);
    p.resetButton = new QPushButton(QStringLiteral("Inizializza"), p.page);
    for (QPushButton* b : {p.browseButton, p.editButton, p.previewButton, p.dataButton, p.resetButton}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    v->addLayout(buttons);
    v->addStretch();
    PageControl1->addTab(p.page, caption);

    connect(p.browseButton, &QPushButton::clicked, this, [this, index] { browse(index); });
    connect(p.editButton, &QPushButton::clicked, this, [this, index] { editActive(index); });
    connect(p.previewButton, &QPushButton::clicked, this, [this, index] { previewActive(index); });
    connect(p.dataButton, &QPushButton::clicked, this, [this, index] { editWorksData(index); });
    connect(p.resetButton, &QPushButton::clicked, this, [this, index] { resetDefaults(index); });
}

// The slot's page is found first, then its place there: slot 12 is on page 1, whose firstSlot is
// 11, so it is edit 1 of that list. A slot out of range gives null.
QLineEdit* TFormDefCop::slotEdit(int slot) const {
    if (slot < 1 || slot > CoverSlotCount) return nullptr;
    const CoverPage& p = Pages[slot >= FirstAccountingCoverSlot ? 1 : 0];
    return p.edits.value(slot - p.firstSlot);
}

void TFormDefCop::fillEdits() {
    for (int slot = 1; slot <= CoverSlotCount; ++slot) slotEdit(slot)->setText(GetCoverModelName(slot));
}

// Focus arriving by Tab counts like a click. The cast pointer is only compared with the stored
// edits and not used as an edit, so another watched object simply isn't found. The event is then
// passed on rather than swallowed.
bool TFormDefCop::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn) {
        for (int page = 0; page < 2; ++page) {
            const int i = Pages[page].edits.indexOf(static_cast<QLineEdit*>(watched));
            if (i >= 0) setActiveRow(page, i + 1);
        }
    }
    return QuibDialog::eventFilter(watched, event);
}

// Rows out of range are refused, which keeps activeRow - 1 a valid index for the button handlers.
// Each row starts again from the style's standard palette, so the row that was active before loses
// its colours without being remembered.
void TFormDefCop::setActiveRow(int page, int row) {
    CoverPage& p = Pages[page];
    if (row < 1 || row > p.edits.size()) return;
    p.activeRow = row;
    for (int i = 0; i < p.edits.size(); ++i) {
        const bool active = i + 1 == row;
        QPalette edit = p.edits.at(i)->style()->standardPalette();
        if (active) edit.setColor(QPalette::Base, kActiveEditColour);
        p.edits.at(i)->setPalette(edit);
        QPalette label = p.captions.at(i)->style()->standardPalette();
        if (active) label.setColor(QPalette::WindowText, Qt::red);
        p.captions.at(i)->setPalette(label);
    }
}

// The chosen name goes into the edit alone; it reaches CoverModelNames when storeNames runs.
void TFormDefCop::browse(int page) {
    CoverPage& p = Pages[page];
    QLineEdit* edit = p.edits.at(p.activeRow - 1);
    edit->setText(ChooseModelForSlot(p.usePreviewBox->isChecked(), page == 0, edit->text(),
                                     QString::number(p.activeRow)));
}

void TFormDefCop::previewActive(int page) {
    CoverPage& p = Pages[page];
    PreviewPageModel(p.captions.at(p.activeRow - 1)->text(), p.edits.at(p.activeRow - 1)->text());
}

void TFormDefCop::editActive(int page) {
    CoverPage& p = Pages[page];
    EditPageModel(p.edits.at(p.activeRow - 1)->text(), QString::fromLatin1(PageModelExt));
}

void TFormDefCop::editWorksData(int page) {
    ShowWorksDataForm(page == 0 ? WorksDataEstimatingSide : WorksDataAccountingSide);
}

// The defaults go into the stored names first and fillEdits then shows them, so names typed but
// not yet stored give way to the stored ones.
void TFormDefCop::resetDefaults(int page) {
    if (!AskYesNo(QStringLiteral("Confermi l\u2019assegnazione delle copertine di default"))) return;
    SetDefaultCoverModelNames(page == 0 ? 0 : 2);
    fillEdits();
}

// Slots count from 1 and the array from 0, so slot 1 goes to element 0. The text is stored as
// typed, without trimming or a check that the model exists.
void TFormDefCop::storeNames() {
    for (int slot = 1; slot <= CoverSlotCount; ++slot) CoverModelNames[std::size_t(slot - 1)] = slotEdit(slot)->text();
}

// --- Entries ---------------------------------------------------------------------------------

void ShowCoverModels(bool estimatingSide) {
    if (!CheckModuleAccess(estimatingSide ? 2 : 3, false, true)) return;
    // The previews merge the data of the page's own job: the bill's on the estimating page
    // (the book's data in memory come back afterwards), the book's on the accounting page.
    const WorksDataSnapshot before = TakeWorksData();
    if (estimatingSide)
        LoadWorksDataFile(BillFile);
    else
        LoadWorksData();
    // Kept from before the window opens, to tell afterwards whether a name changed while it was
    // open.
    const auto names = CoverModelNames;
    {
        TFormDefCop form(estimatingSide, QApplication::activeWindow());
        form.exec();
    }
    if (estimatingSide) RestoreWorksData(before);
    // Saved at once: a crash before the program ends would lose them.
    if (CoverModelNames != names) SaveLastSession();
}

// Draws the model into PreviewBitmap, shows that picture and, when the user chose there to change
// the model, opens the editor at the preview's point. Nothing is shown when the drawing fails.
void PreviewPageModel(const QString& title, const QString& modelName) {
    ModelThickLines = false;
    if (!RenderPageModel(modelName, title, true, false, true, false)) return;
    PagePreviewOptions options;
    options.allowEdit = true;
    options.caption = GetModelPreviewCaption();
    // Scales, margins and origin come from shared state, so they must be read after
    // RenderPageModel has handled this model.
    options.mapping = PreviewPointMapping{ModelRender.xScale, ModelRender.yScale, double(LoadedPageModel.LeftSpace),
                                          double(LoadedPageModel.TopSpace), double(ModelRender.origin)};
    // The flag is shared and could still be set from an earlier preview, which would open the
    // editor unasked.
    ModifyModelChosen = false;
    ImagePageSource source(PreviewBitmap);
    ShowPagePreviewPages(source, options);
    if (ModifyModelChosen) EditPageModel(modelName, QString::fromLatin1(PageModelExt), PreviewPointX, PreviewPointY);
}

QString ChooseModelForSlot(bool useList, bool estimatingSide, const QString& currentName, const QString& slotText) {
    if (useList) return ChooseModelFile(currentName, estimatingSide);
    return ChooseModelByDialog(currentName, slotText);
}

}  // namespace quib
