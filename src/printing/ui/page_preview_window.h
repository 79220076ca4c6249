#pragma once
// TFormAntpSt "Anteprima di Stampa": the simple page preview shared by the subsystems that
// draw pages of their own (covers and form models, millimetre pages, graphic reports). It
// shows a page source one page at a time, at the page's own size, tells the model point of a
// click, copies the page to the clipboard, saves it as a bitmap file and, for page models,
// lets the user ask to edit the model at the clicked point.
//
// Also here: PageImageView, the scroll box holding a page picture, centred while it is
// smaller than the box, which the print engines' previews use too.
#include "core/ui/quib_dialog.h"
#include "printing/page_preview.h"

#include <QImage>
#include <QScrollArea>

class QAction;
class QLabel;
class QMenu;
class QScrollBar;

namespace quib {

class PageImageView : public QScrollArea {
    Q_OBJECT
public:
    explicit PageImageView(QWidget* parent = nullptr);
    // Shows the picture (a copy is kept as the page shown); the scroll offset is kept when
    // the picture is larger than the box.
    void setPage(const QImage& image);
    const QImage& page() const { return page_; }
    QLabel* imageLabel() const { return image_; }

private:
    QLabel* image_ = nullptr;
    QImage page_;
};

// How the simple preview is shown.
struct PagePreviewOptions {
    bool allowEdit = false;  // "Modifica Modulo" offered
    bool editorBuilt = true;  // false: the model editor is not there yet; the item says so, disabled
    QString caption;         // empty: "Anteprima di Stampa"
    PreviewPointMapping mapping;
    int firstPage = 1;
};

inline constexpr char PagePreviewCaption[] = "Anteprima di Stampa";
inline constexpr char PreviewImageFilter[] =
    "All (*.jpg;*.bmp)|*.jpg;*.bmp;|JPEG Image File (*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp";

class TFormAntpSt : public QuibDialog {
    Q_OBJECT
public:
    // The source must outlive the window.
    TFormAntpSt(PreviewPageSource& source, const PagePreviewOptions& options, QWidget* parent = nullptr);

    PageImageView* ScrollBox1 = nullptr;
    QLabel* Image1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* ModifyModelItem = nullptr;  // "Modifica Modulo"
    QAction* PointItem = nullptr;        // "Coordinate punto"
    QAction* CopyItem = nullptr;         // "Copia in appunti"
    QAction* SaveMonoItem = nullptr;     // "Salva immagine monocromatica"
    QAction* Save8Item = nullptr;        // "Salva immagine a colori (8 bit)"
    QAction* Save16Item = nullptr;       // "Salva immagine a colori (16 bit)"
    QAction* Save32Item = nullptr;       // "Salva immagine a colori (32 bit)"
    // Page choice, shown only for a source of more than one page.
    QScrollBar* ScrollBar1 = nullptr;
    QLabel* Label1 = nullptr;  // "n/N"

    int currentPage() const { return page_; }
    // Draws page n of the source (only that page) and shows it.
    void showPage(int n);
    // A mouse button released at pixel (x, y) of the picture.
    void clickAt(QPoint pixel);
    void showPointMessage();
    void chooseModifyModel();
    void copyToClipboard();
    // Asks the file name and saves the page shown as a bitmap of the kind (PageImageKind).
    void saveImage(int kind);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PreviewPageSource& source_;
    PreviewPointMapping mapping_;
    int page_ = 0;
};

// Shows PreviewBitmap modally (nothing when there is none): "Modifica Modulo" only when
// editing is allowed, the caption in place of "Anteprima di Stampa" when not empty, clicks
// mapped with the scales, offsets and border. Afterwards ModifyModelChosen, PreviewPointX and
// PreviewPointY tell whether and where to edit.
void ShowPagePreview(bool allowEdit, const QString& caption, double xScale, double yScale, double xOffset,
                     double yOffset, double border);
// ShowPagePreview(false, no caption, scales 1, offsets 1, border 0).
void ShowPagePreviewPlain();
// The same window on the pages of a source, drawn one at a time as the user turns them;
// nothing is shown for a source without pages.
void ShowPagePreviewPages(PreviewPageSource& source, const PagePreviewOptions& options = {});

}  // namespace quib
