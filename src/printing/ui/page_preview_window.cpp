/*
 * Shows rendered pages one at a time in a modal dialog, with a scroll bar to change page and a
 * popup menu to copy or save the page on view. Each page change asks the PreviewPageSource for
 * that page's image and hands it to the scrolling view, which keeps it; copying and saving read
 * that kept image. What the user did outlives the dialog in shared variables: ModifyModelChosen,
 * PreviewPointX and PreviewPointY, and LastPreviewImageName. The entry functions clear
 * ModifyModelChosen before they check for pages, so callers can test it after the call returns.
 */
#include "printing/ui/page_preview_window.h"

#include "core/busy_cursor.h"
#include "core/dialogs.h"
#include "core/file_dialogs.h"
#include "core/paths.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace quib {

// --- PageImageView ---------------------------------------------------------------------------

PageImageView::PageImageView(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("ScrollBox1"));
    // Created without a parent because setWidget below hands its ownership to the scroll area.
    image_ = new QLabel;
    image_->setObjectName(QStringLiteral("Image1"));
    image_->setBackgroundRole(QPalette::Base);
    image_->setAutoFillBackground(true);
    // A page smaller than the box sits in its middle; a larger one keeps its scroll offset.
    setAlignment(Qt::AlignCenter);
    setWidget(image_);
    // The label keeps the size setPage gives it; if the area resized it, the label would no longer
    // match the image pixel for pixel.
    setWidgetResizable(false);
}

// Keeps the QImage beside the pixmap on screen, since copying and saving work from page_.
void PageImageView::setPage(const QImage& image) {
    page_ = image;
    image_->setPixmap(QPixmap::fromImage(image));
    // The area does not size the label, so its scroll ranges follow from this call. A null image
    // still gets a 65 by 65 label.
    image_->resize(image.isNull() ? QSize(65, 65) : image.size());
}

// --- TFormAntpSt -----------------------------------------------------------------------------

TFormAntpSt::TFormAntpSt(PreviewPageSource& source, const PagePreviewOptions& options, QWidget* parent)
    : QuibDialog(QStringLiteral("FormAntpSt"), parent), source_(source), mapping_(options.mapping) {
    SetCaption(this, options.caption.isEmpty() ? QString::fromLatin1(PagePreviewCaption) : options.caption);
    resize(760, 620);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* pages = new QHBoxLayout;
    ScrollBar1 = new QScrollBar(Qt::Horizontal, this);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar1->setPageStep(10);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setMinimumWidth(90);
    pages->addWidget(ScrollBar1, 1);
    pages->addWidget(Label1);
    layout->addLayout(pages);

    ScrollBox1 = new PageImageView(this);
    Image1 = ScrollBox1->imageLabel();
    // Watching the label rather than the scroll area gives mouse positions relative to the page
    // image, whatever the scroll offset.
    Image1->installEventFilter(this);
    Image1->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(ScrollBox1, 1);

    PopupMenu1 = new QMenu(this);
    ModifyModelItem = PopupMenu1->addAction(QStringLiteral("Modifica Modulo"));
    PointItem = PopupMenu1->addAction(QStringLiteral("Coordinate punto"));
    CopyItem = PopupMenu1->addAction(QStringLiteral("Copia in appunti"));
    SaveMonoItem = PopupMenu1->addAction(QStringLiteral("Salva immagine monocromatica"));
    PopupMenu1->addSeparator();
    Save8Item = PopupMenu1->addAction(QStringLiteral("Salva immagine a colori (8 bit)"));
    Save16Item = PopupMenu1->addAction(QStringLiteral("Salva immagine a colori (16 bit)"));
    Save32Item = PopupMenu1->addAction(QStringLiteral("Salva immagine a colori (32 bit)"));
    ModifyModelItem->setVisible(options.allowEdit);
    // Separate from allowEdit: the item can be visible yet greyed out. Menus do not show action
    // tool tips by default, so the explanation needs setToolTipsVisible.
    if (!options.editorBuilt) {
        ModifyModelItem->setEnabled(false);
        ModifyModelItem->setToolTip(QStringLiteral("Non ancora disponibile"));
        PopupMenu1->setToolTipsVisible(true);
    }
    connect(ModifyModelItem, &QAction::triggered, this, &TFormAntpSt::chooseModifyModel);
    connect(PointItem, &QAction::triggered, this, &TFormAntpSt::showPointMessage);
    connect(CopyItem, &QAction::triggered, this, &TFormAntpSt::copyToClipboard);
    connect(SaveMonoItem, &QAction::triggered, this, [this] { saveImage(PageImageMono); });
    connect(Save8Item, &QAction::triggered, this, [this] { saveImage(PageImageColour8); });
    connect(Save16Item, &QAction::triggered, this, [this] { saveImage(PageImageColour16); });
    connect(Save32Item, &QAction::triggered, this, [this] { saveImage(PageImageAsShown); });
    connect(Image1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Image1->mapToGlobal(at)); });

    const int count = source_.pageCount();
    const bool several = count > 1;
    ScrollBar1->setVisible(several);
    Label1->setVisible(several);
    // The lower limit of 1 for the maximum keeps the range valid when the source has no pages.
    ScrollBar1->setRange(1, std::max(1, count));
    // An out-of-range first page is brought to the nearest one: 9 of 4 pages opens page 4. The
    // scroll bar is set from page_ and connected only afterwards, so setting it does not draw the
    // page a second time.
    showPage(std::clamp(options.firstPage, 1, std::max(1, count)));
    ScrollBar1->setValue(page_);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TFormAntpSt::showPage);
}

void TFormAntpSt::showPage(int n) {
    const int count = source_.pageCount();
    // With no pages the clamp below would get an upper bound under its lower one, which std::clamp
    // does not allow.
    if (count < 1) return;
    n = std::clamp(n, 1, count);
    BusyCursor busy;
    page_ = n;
    ScrollBox1->setPage(source_.pageImage(n));
    Label1->setText(QString::number(n) + QLatin1Char('/') + QString::number(count));
}

// The release is noted and still passed on to the base class. The button is not checked, so the
// point is not tied to the left one.
bool TFormAntpSt::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease)
        clickAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    return QuibDialog::eventFilter(watched, event);
}

// Converts the pixel through the caller's mapping and stores the result in the shared point, which
// the coordinates menu item reads later.
void TFormAntpSt::clickAt(QPoint pixel) {
    const QPoint point = MapPreviewPoint(mapping_, pixel.x(), pixel.y());
    PreviewPointX = point.x();
    PreviewPointY = point.y();
    Image1->setToolTip(PreviewPointHint(point));
}

void TFormAntpSt::showPointMessage() { InfoBox(PreviewPointMessage(QPoint(PreviewPointX, PreviewPointY))); }

void TFormAntpSt::chooseModifyModel() {
    // Set before accept so that the caller, resumed when exec returns, finds the choice already
    // recorded.
    ModifyModelChosen = true;
    accept();
}

void TFormAntpSt::copyToClipboard() {
    BusyCursor busy;
    // Copies the whole page, not just the part scrolled into view.
    QGuiApplication::clipboard()->setImage(ScrollBox1->page());
}

void TFormAntpSt::saveImage(int kind) {
    FileDialogRequest request;
    request.title = QStringLiteral("Salva immagine");
    request.filter = QString::fromLatin1(PreviewImageFilter);
    request.fileName = LastPreviewImageName;
    // The dialog opens where the last image was saved, or in the program folder when the
    // remembered name has no folder part.
    request.startFolder = FolderPart(LastPreviewImageName);
    if (request.startFolder.isEmpty()) request.startFolder = ProgramFolder;
    const QString chosen = ChooseSaveFileIn(request, ProgramFolder);
    // A blank name means nothing was chosen, so nothing is written and the remembered name stays.
    if (chosen.trimmed().isEmpty()) return;
    BusyCursor busy;
    const QString written = SavePageImage(ScrollBox1->page(), kind, chosen);
    // Only a non-empty result replaces the remembered name; otherwise the next dialog proposes the
    // earlier one again.
    if (!written.isEmpty()) LastPreviewImageName = written;
}

// --- Entries ---------------------------------------------------------------------------------

void ShowPagePreviewPages(PreviewPageSource& source, const PagePreviewOptions& options) {
    // Cleared ahead of the page check, so an early return cannot leave a true value from a
    // previous preview.
    ModifyModelChosen = false;
    if (source.pageCount() < 1) return;
    TFormAntpSt form(source, options, QApplication::activeWindow());
    form.exec();
}

// Wraps the single image in PreviewBitmap as a page source and passes the scales, offsets and
// border on as the click mapping.
void ShowPagePreview(bool allowEdit, const QString& caption, double xScale, double yScale, double xOffset,
                     double yOffset, double border) {
    // Repeated here because the return on a null bitmap never reaches the reset in
    // ShowPagePreviewPages.
    ModifyModelChosen = false;
    if (PreviewBitmap.isNull()) return;
    ImagePageSource source(PreviewBitmap);
    PagePreviewOptions options;
    options.allowEdit = allowEdit;
    options.caption = caption;
    options.mapping = PreviewPointMapping{xScale, yScale, xOffset, yOffset, border};
    ShowPagePreviewPages(source, options);
}

// The empty caption makes the constructor fall back on PagePreviewCaption, and false hides the
// edit item.
void ShowPagePreviewPlain() { ShowPagePreview(false, QString(), 1, 1, 1, 1, 0); }

}  // namespace quib
