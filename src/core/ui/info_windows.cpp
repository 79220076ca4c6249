/*
 * Builds the program's information windows: the version box, the viewers for RTF documents and the
 * title picture. For a document, a Show function first reads the file through ReadShownDocument(),
 * which reports a failure itself, and opens a modal viewer only on success. RichTextViewer keeps
 * the document as read and derives the zoomed text on screen and the printed copy from it; its two
 * subclasses set the caption, the handling of links and, for one, the starting place. The windows
 * follow the shared Colours, and the version box edits the shared ShowAboutAtStart through its
 * caller.
 */
#include "core/ui/info_windows.h"

#include "core/colours.h"
#include "core/dialogs.h"
#include "core/help_index.h"
#include "core/last_session.h"
#include "core/paths.h"
#include "core/program_info.h"
#include "core/shell_open.h"
#include "core/ui/gradient_bar.h"
#include "core/ui/help_viewer.h"
#include "core/ui/print_run.h"
#include "core/ui/title_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace quib {

namespace {

QIcon ProgramIconPicture() {
    // The icon is drawn at the 64 by 64 size the button shows, by the same routine that draws the
    // large picture in TFormDisegno.
    return QIcon(QPixmap::fromImage(TitlePanel::DrawTitlePicture(64, 64)));
}

// A window's gradient, painted under its controls.
class GradientBackground : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The gradient spans the whole widget at each paint, whatever part needs redrawing, so its
        // shades stay continuous.
        DrawBandGradient(p, rect(), Colours.GradientLight, Colours.GradientDark);
    }
};

}  // namespace

// --- TAboutBox --------------------------------------------------------------------------------

TAboutBox::TAboutBox(QWidget* parent) : QuibDialog(QStringLiteral("AboutBox"), parent) {
    SetCaption(this, QStringLiteral("Versione"));
    setPlacement(Placement::StoredOnly);
    resize(420, 475);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* face = new GradientBackground(this);
    auto* faceLayout = new QVBoxLayout(face);
    ProgramIcon = new QPushButton(face);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setFlat(true);
    ProgramIcon->setIcon(ProgramIconPicture());
    ProgramIcon->setIconSize(QSize(64, 64));
    ProgramIcon->setToolTip(QStringLiteral("Mostra il disegno del programma"));
    ProgramIcon->setCursor(Qt::PointingHandCursor);
    ProductName = new QLabel(QStringLiteral("quib 8"), face);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    QFont big = ProductName->font();
    big.setPointSize(22);
    big.setBold(true);
    ProductName->setFont(big);
    auto* what = new QLabel(QStringLiteral("Computo Metrico e Contabilità Lavori"), face);
    Comments = new QLabel(QStringLiteral("Aggiornato al ") + ProgramFileDateText(), face);
    Comments->setObjectName(QStringLiteral("Comments"));
    for (QLabel* l : {ProductName, what, Comments}) l->setAlignment(Qt::AlignCenter);
    faceLayout->addSpacing(24);
    faceLayout->addWidget(ProgramIcon, 0, Qt::AlignHCenter);
    faceLayout->addSpacing(12);
    faceLayout->addWidget(ProductName);
    faceLayout->addWidget(what);
    faceLayout->addSpacing(12);
    faceLayout->addWidget(Comments);
    faceLayout->addStretch(1);
    ShowAtStartBox = new QCheckBox(QStringLiteral("Mostra questa finestra all'avvio del programma"), face);
    // The box only shows the setting; ShowAboutBox() writes it back after the window closes.
    ShowAtStartBox->setChecked(ShowAboutAtStart);
    faceLayout->addWidget(ShowAtStartBox, 0, Qt::AlignHCenter);
    layout->addWidget(face, 1);

    QWidget* panel = nullptr;
    QHBoxLayout* buttons = NewButtonBar(this, panel);
    RemoteSupportButton = new QPushButton(QStringLiteral("Avvia Teleassistenza"), panel);
    ManualButton = new QPushButton(QStringLiteral("Visualizza Manuale"), panel);
    CloseButton = new QPushButton(QStringLiteral("Chiudi"), panel);
    // No remote-support program exists on this platform.
    RemoteSupportButton->setVisible(false);
    // Tested once, when the window is built. The tooltip then tells the user why the button is
    // grey.
    ManualButton->setEnabled(HelpIndexExists());
    if (!ManualButton->isEnabled()) ManualButton->setToolTip(QStringLiteral("Manuale non installato"));
    // With auto-default off everywhere and the close button as the default, Enter closes the
    // window unless another control takes the key.
    for (QPushButton* b : {RemoteSupportButton, ManualButton, CloseButton}) b->setAutoDefault(false);
    CloseButton->setDefault(true);
    buttons->addWidget(RemoteSupportButton);
    buttons->addStretch();
    buttons->addWidget(ManualButton);
    buttons->addWidget(CloseButton);
    layout->addWidget(panel);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ManualButton, &QPushButton::clicked, this, [this] { ShowHelpIntroduction(this); });
    connect(RemoteSupportButton, &QPushButton::clicked, this, [] { RunRemoteSupport(); });
    connect(ProgramIcon, &QPushButton::clicked, this, [this] { ShowTitleWindow(this); });
}

void ShowAboutBox(QWidget* parent) {
    if (!parent) parent = QApplication::activeWindow();
    TAboutBox box(parent);
    box.exec();
    // The tick is stored however the window was closed, Esc included. The box is a local object,
    // so it can still be read after exec().
    ShowAboutAtStart = box.ShowAtStartBox->isChecked();
}

// --- RichTextViewer ---------------------------------------------------------------------------

RichTextViewer::RichTextViewer(const QString& windowName, const RtfDocument& document, bool followLinks,
                               QWidget* parent)
    : QuibDialog(windowName, parent), document_(document) {
    resize(720, 560);
    auto* layout = new QVBoxLayout(this);
    RichEdit1 = new QTextBrowser(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    // The viewer never loads a link into itself; a click only raises anchorClicked, which is
    // connected when links are to be followed.
    RichEdit1->setOpenLinks(false);
    if (followLinks) {
        // A link opens with the desktop's program: a site in the browser, a file in its own.
        connect(RichEdit1, &QTextBrowser::anchorClicked, this,
                [](const QUrl& url) { OpenWithShell(url.isLocalFile() ? url.toLocalFile() : url.toString()); });
    } else {
        // Leaving out the link flags makes links plain text: they can be selected and copied but
        // not clicked.
        RichEdit1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    layout->addWidget(RichEdit1, 1);
    QWidget* panel = nullptr;
    QHBoxLayout* buttons = NewButtonBar(this, panel);
    PrintButton = new QPushButton(QStringLiteral("Stampa"), panel);
    ZoomOutButton = new QPushButton(QStringLiteral("Zoom -"), panel);
    ZoomInButton = new QPushButton(QStringLiteral("Zoom +"), panel);
    CloseButton = new QPushButton(QStringLiteral("Chiudi"), panel);
    for (QPushButton* b : {PrintButton, ZoomOutButton, ZoomInButton, CloseButton}) b->setAutoDefault(false);
    buttons->addWidget(PrintButton);
    buttons->addStretch();
    buttons->addWidget(ZoomOutButton);
    buttons->addWidget(ZoomInButton);
    buttons->addStretch();
    buttons->addWidget(CloseButton);
    layout->addWidget(panel);
    connect(PrintButton, &QPushButton::clicked, this, &RichTextViewer::print);
    connect(ZoomOutButton, &QPushButton::clicked, this, &RichTextViewer::zoomOut);
    connect(ZoomInButton, &QPushButton::clicked, this, &RichTextViewer::zoomIn);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    // Fills the text for the first time, so it must come after RichEdit1 is created.
    showZoomed();
    RichEdit1->setFocus();
}

void RichTextViewer::showZoomed() {
    // The text is laid out again from the file's sizes, so zooming back is exact.
    RtfDocument zoomed = document_;
    for (RtfParagraph& p : zoomed.paragraphs)
        for (RtfRun& r : p.runs) {
            // A run without a size counts as 20 half-points, that is 10 points. At zoom 120 it
            // becomes 24; at 40 it becomes 8.
            const int size = r.halfPoints > 0 ? r.halfPoints : 20;
            // The floor of 2 half-points keeps tiny text at one point: a run of 3 at zoom 40 would
            // otherwise round to 1.
            r.halfPoints = std::max(2, int(std::lround(size * zoom_ / 100.0)));
            // Width and height take the same factor, so a picture keeps its proportions: 300 by
            // 200 at zoom 80 becomes 240 by 160. Runs with no picture width are left alone.
            if (r.pictureWidth > 0) {
                r.pictureWidth = int(std::lround(r.pictureWidth * zoom_ / 100.0));
                r.pictureHeight = int(std::lround(r.pictureHeight * zoom_ / 100.0));
            }
        }
    // Refilling the document can move the view, so the scroll value is saved and set again. It is
    // the same bar value, not the same line of text; Qt limits it to the new range if the text
    // became shorter.
    const int position = RichEdit1->verticalScrollBar() ? RichEdit1->verticalScrollBar()->value() : 0;
    FillTextDocument(zoomed, *RichEdit1->document(), true);
    RichEdit1->verticalScrollBar()->setValue(position);
}

void RichTextViewer::zoomOut() {
    // Zoom moves in steps of 20 and stops at 40: from 60 one step reaches 40, and a further call
    // changes nothing.
    if (zoom_ <= 40) return;
    zoom_ -= 20;
    showZoomed();
}

void RichTextViewer::zoomIn() {
    zoom_ += 20;
    showZoomed();
}

void RichTextViewer::printTo(QPrinter& printer) {
    // Printed at the file's own sizes, whatever the zoom on screen.
    QTextDocument copy;
    FillTextDocument(document_, copy, true);
    // The title goes to the temporary document and the job name to the printer, so both carry the
    // window's caption.
    copy.setMetaInformation(QTextDocument::DocumentTitle, windowTitle());
    printer.setDocName(windowTitle());
    copy.print(&printer);
}

void RichTextViewer::print() {
    if (!RunProgramPrint(windowTitle(), [this](QPrinter& printer) {
            // The printer is tested before printTo() uses it; answering false stops the job here.
            if (!printer.isValid()) return false;
            printTo(printer);
            return true;
        }))
        ErrorBox(QStringLiteral("Impossibile stampare: stampante non disponibile"));
}

TFormVisMes::TFormVisMes(const RtfDocument& document, QWidget* parent)
    : RichTextViewer(QStringLiteral("FormVisMes"), document, true, parent) {
    SetCaption(this, QString::fromUtf8(InfoWindowCaption));
    // Stored bounds when there are some; else the design size, within the screen, centred
    // where the window would be placed.
    setPlacement(Placement::StoredOnly);
    WindowBounds stored;
    // The stored bounds are looked up only to learn whether there are any; the values read are not
    // used here.
    if (!ReadPosFile(windowName(), stored)) {
        const ScreenGeometry screen = PlacementGeometry();
        // PlaceWindow gives the area this window would normally take, used below only as the frame
        // to centre in.
        WindowBounds b;
        PlaceWindow(windowName(), b, screen);
        // The size is cut to the screen; a screen reported with no width or height leaves the
        // window's own measure in use.
        const int w = std::min(width(), screen.mainScreen.width() > 0 ? screen.mainScreen.width() : width());
        const int h = std::min(height(), screen.mainScreen.height() > 0 ? screen.mainScreen.height() : height());
        // Half the spare room goes before the window: in an area from 100 that is 800 wide, a
        // width of 720 starts at 140. When the area is smaller than the window the result can be
        // negative, and 1 is used instead so that the title edge is not pushed off the top or
        // left.
        const int top = std::max(1, b.top + (b.height - h) / 2);
        const int left = std::max(1, b.left + (b.width - w) / 2);
        setGeometry(left, top, w, h);
    }
}

TFormVisMan::TFormVisMan(const QString& caption, const RtfDocument& document, QWidget* parent)
    : RichTextViewer(QStringLiteral("FormVisMan"), document, false, parent) {
    // A caption of blanks counts as none; any other is used as given, with its outer blanks.
    SetCaption(this, caption.trimmed().isEmpty() ? QStringLiteral("Manuale programma") : caption);
}

namespace {

bool ReadShownDocument(const QString& path, const QString& missingMessage, RtfDocument& document) {
    const QString file = ResolveExistingPath(path);
    if (!QFileInfo(file).isFile()) {
        // The caller's own message replaces the standard one, which names the path as it was asked
        // for. The read failure below names the path found on disk instead.
        ErrorBox(missingMessage.isEmpty() ? ToSlashes(path) + QStringLiteral(" non trovato") : missingMessage);
        return false;
    }
    // The caller may use document only when this function returns true.
    if (!ReadRtfFile(file, document)) {
        ErrorBox(QStringLiteral("Impossibile leggere il file ") + ToSlashes(file));
        return false;
    }
    return true;
}

}  // namespace

bool ShowInfoDocument(int kind, const QString& missingMessage, QWidget* parent) {
    RtfDocument document;
    // The file is read before any window exists, so a failure shows just the message. True means
    // that the document was shown and its window closed again.
    if (!ReadShownDocument(InfoDocumentPath(kind), missingMessage, document)) return false;
    if (!parent) parent = QApplication::activeWindow();
    TFormVisMes form(document, parent);
    form.exec();
    return true;
}

bool ShowNotesDocument(const QString& caption, const QString& path, const QString& missingMessage, QWidget* parent) {
    RtfDocument document;
    if (!ReadShownDocument(path, missingMessage, document)) return false;
    if (!parent) parent = QApplication::activeWindow();
    // Unlike the kind-based function above, the path comes straight from the caller, and links in
    // this window are not followed.
    TFormVisMan form(caption, document, parent);
    form.exec();
    return true;
}

// --- TFormDisegno -----------------------------------------------------------------------------

TFormDisegno::TFormDisegno(QWidget* parent) : QuibDialog(QStringLiteral("FormDisegno"), parent) {
    SetCaption(this, QStringLiteral("quib – Computo Metrico e Contabilità Lavori"));
    setPlacement(Placement::StoredOnly);
    resize(600, 600);
    Picture = new QLabel(this);
    Picture->setObjectName(QStringLiteral("Picture"));
    Picture->setAlignment(Qt::AlignCenter);
    // The picture covers most of the window, so clicks on it are caught in eventFilter().
    Picture->installEventFilter(this);
    CloseButton = new QPushButton(QStringLiteral("X"), this);
    CloseButton->setToolTip(QStringLiteral("Chiudi"));
    CloseButton->setFixedSize(28, 24);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormDisegno::redraw() {
    const int margin = 40;
    // A window of 80 pixels or less would leave no room between the margins; the lower limit of 1
    // still gives a picture that can be painted on. At 600 by 600 the picture is 520 by 520.
    const QSize size(std::max(1, width() - 2 * margin), std::max(1, height() - 2 * margin));
    picture_ = TitlePanel::DrawTitlePicture(size.width(), size.height());
    // The product's name over the picture.
    QImage shown = picture_;
    // Painting detaches this image from picture_, which therefore stays without the name.
    QPainter p(&shown);
    QFont font(QStringLiteral("Arial"));
    // The lettering takes an eighth of the picture's height, 65 pixels for 520, and never less
    // than 8.
    font.setPixelSize(std::max(8, size.height() / 8));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Colours.GradientLight);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, QStringLiteral("quib 8"));
    // The painter has to finish before the image is turned into a pixmap.
    p.end();
    Picture->setGeometry(margin, margin, size.width(), size.height());
    Picture->setPixmap(QPixmap::fromImage(shown));
    // The button sits 8 pixels from the top and right edges: 28 wide in a window of 600, it starts
    // at 572 - 8 = 564. It is moved here because the place depends on the current width.
    CloseButton->move(width() - CloseButton->width() - 8, 8);
    CloseButton->raise();
}

void TFormDisegno::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The plain background goes first, as the gradient is drawn over it.
    p.fillRect(rect(), Colours.WindowBackground);
    DrawBandGradient(p, rect(), Colours.GradientLight, Colours.GradientDark);
}

void TFormDisegno::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    // The picture is drawn anew for each size rather than stretched, so it stays sharp.
    redraw();
}

void TFormDisegno::showEvent(QShowEvent* event) {
    QuibDialog::showEvent(event);
    // Drawn again on showing, so the picture uses the size and colours in force at that moment.
    redraw();
}

void TFormDisegno::mousePressEvent(QMouseEvent* event) {
    // A left click on the bare window closes it, as the button does; other buttons keep the usual
    // handling.
    if (event->button() == Qt::LeftButton) {
        accept();
        return;
    }
    QuibDialog::mousePressEvent(event);
}

bool TFormDisegno::eventFilter(QObject* watched, QEvent* event) {
    // On the picture a press of any mouse button closes the window. Returning true ends the event
    // here, so the label does not handle it as well.
    if (watched == Picture && event->type() == QEvent::MouseButtonPress) {
        accept();
        return true;
    }
    return QuibDialog::eventFilter(watched, event);
}

void ShowTitleWindow(QWidget* parent) {
    if (!parent) parent = QApplication::activeWindow();
    TFormDisegno form(parent);
    form.exec();
}

}  // namespace quib
