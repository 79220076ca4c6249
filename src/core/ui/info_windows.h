#pragma once
// The windows that tell about the program: the about box "Versione", the information
// documents, the update notes and the title window with the program's picture.
#include "core/rtf_reader.h"
#include "core/ui/quib_dialog.h"

class QCheckBox;
class QLabel;
class QPrinter;
class QPushButton;
class QTextBrowser;

namespace quib {

// TAboutBox.
class TAboutBox : public QuibDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QPushButton* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Comments = nullptr;
    QCheckBox* ShowAtStartBox = nullptr;
    QPushButton* CloseButton = nullptr;
    QPushButton* ManualButton = nullptr;
    QPushButton* RemoteSupportButton = nullptr;
};

// The about box, modal; ShowAboutAtStart takes its check box when it closes.
void ShowAboutBox(QWidget* parent = nullptr);

// A rich-text document to read, zoom and print: the information documents (links in the
// text open with the desktop) and the update notes (links not followed).
class RichTextViewer : public QuibDialog {
    Q_OBJECT
public:
    RichTextViewer(const QString& windowName, const RtfDocument& document, bool followLinks,
                   QWidget* parent = nullptr);

    int zoom() const { return zoom_; }
    // "Zoom -": 20 points less while above 40 %; "Zoom +": 20 points more.
    void zoomOut();
    void zoomIn();
    // "Stampa": the print dialog, then the document under the window's caption.
    void print();
    void printTo(QPrinter& printer);

    QTextBrowser* RichEdit1 = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* ZoomOutButton = nullptr;
    QPushButton* ZoomInButton = nullptr;
    QPushButton* CloseButton = nullptr;

private:
    void showZoomed();
    RtfDocument document_;
    int zoom_ = 100;
};

class TFormVisMes : public RichTextViewer {
    Q_OBJECT
public:
    TFormVisMes(const RtfDocument& document, QWidget* parent = nullptr);
};

class TFormVisMan : public RichTextViewer {
    Q_OBJECT
public:
    TFormVisMan(const QString& caption, const RtfDocument& document, QWidget* parent = nullptr);
};

// The caption of the information documents' window.
inline constexpr char InfoWindowCaption[] = "Informazioni - quib 8";

// The information document of the kind (3, 7, 8); when its file is missing the error
// dialog shows the message (or the path + " non trovato") and nothing opens. False then.
bool ShowInfoDocument(int kind, const QString& missingMessage, QWidget* parent = nullptr);
// A rich-text file in the notes viewer, under the caption when it is not blank; the same
// rule for a missing file.
bool ShowNotesDocument(const QString& caption, const QString& path, const QString& missingMessage,
                       QWidget* parent = nullptr);

// TFormDisegno: the program's picture; any click closes it.
class TFormDisegno : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormDisegno(QWidget* parent = nullptr);
    QLabel* Picture = nullptr;
    QPushButton* CloseButton = nullptr;
    // The picture drawn last (its size follows the window).
    const QImage& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void redraw();
    QImage picture_;
};

void ShowTitleWindow(QWidget* parent = nullptr);

}  // namespace quib
