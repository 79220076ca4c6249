#pragma once
// TForm16 "Anteprima di Stampa - <bill>": the preview of a document composed by the bill
// engine, with its output commands: zoom, page choice, print by page ranges on the program's
// printer, PDF of the page shown or of everything, page images, the clipboard and the export
// of the composed table. Only the page in view is drawn, on the engine's page bitmap.
//
// TForm29 "Anteprima di Stampa - <book>" is the same window on a document of the accounting
// engine: its document is the book, its PDF and page-image names, its "Copertina" state and
// its export table are the book's.
//
// With AllowCovers the bill's window shows the cover as page 0, "Copertina" puts it in front
// of a print or PDF of all pages, and the cover buttons preview it or print it alone. The
// accounting window keeps them hidden until its engine draws covers.
#include "core/ui/quib_dialog.h"
#include "printing/printer_page.h"
#include "prints/bill_print_engine.h"

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPrinter;
class QScrollBar;
class QToolBar;

namespace quib {

class PageImageView;

// What the print dialog answered: false when cancelled; otherwise all pages, or from..to.
struct PrintRangeChoice {
    bool accepted = false;
    bool allPages = true;
    int from = 1;
    int to = 1;
    QList<int> pages = {};  // the pages listed in the dialog, each once (empty: from..to)
};

class AccountingPrintEngine;

class TForm16 : public QuibDialog {
    Q_OBJECT
public:
    // The engine holds the composed document (PrintPageCount pages); it must outlive the window.
    explicit TForm16(BillPrintEngine& engine, QWidget* parent = nullptr);
    ~TForm16() override;

    QToolBar* ToolBar1 = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    PageImageView* ScrollBox1 = nullptr;
    QScrollBar* ScrollBar1 = nullptr;  // the page; large change 10
    QLabel* Label1 = nullptr;          // "3/12 (7)"
    QCheckBox* CheckBox_Cop = nullptr; // "Copertina"

    // Tool buttons, by their hints.
    QAction* ZoomInButton = nullptr;      // "Ingrandisce"
    QAction* ZoomOutButton = nullptr;     // "Riduce"
    QAction* NormalButton = nullptr;      // "Normale"
    QAction* PrintPageButton = nullptr;   // "Stampa pagina corrente"
    QAction* PrintAllButton = nullptr;    // "Stampa tutte le pagine"
    QAction* PdfPageButton = nullptr;     // "Crea Pdf della pagina corrente"
    QAction* PdfAllButton = nullptr;      // "Crea Pdf di tutte le pagine"
    QAction* CopyButton = nullptr;        // "Copia in Appunti"
    QAction* ExportButton = nullptr;      // "Esporta dati"
    QAction* CoverPreviewButton = nullptr;  // "Visualizza/Modifica copertina elaborato"
    QAction* CoverPrintButton = nullptr;    // "Stampa la sola copertina"
    QAction* ExitButton = nullptr;          // "Esci"
    // Menu items that the tool bar lacks.
    QAction* ZoomInItem = nullptr;
    QAction* ZoomOutItem = nullptr;
    QAction* NormalItem = nullptr;
    QAction* SaveMonoItem = nullptr;    // "Salva pag. monocrom."
    QAction* SaveColourItem = nullptr;  // "Salva pag. a colori"
    QAction* AboutItem = nullptr;       // "&Sistema"

    // The print dialog on the program's printer (replaced in tests): the pages proposed, all
    // or the range preselected by the mode.
    std::function<PrintRangeChoice(QPrinter& printer, int from, int to, int mode)> askPrintRange;
    // Composes the window's document again, on the sheet CurrentPrinterPage() gives, without
    // asking again what its first composition asked: a print whose dialog chose another
    // orientation or paper prints all the pages composed on it, or, when the dialog chose
    // pages, nothing (their numbers were those of the old pages: the user chooses again). Set
    // for the program's engines; without it the sheet the pages were composed on is kept.
    std::function<bool()> compose;

    int currentPage() const { return page_; }
    // Page n (1 to PrintPageCount) drawn and shown, the label updated.
    void ShowPage(int n);
    const QImage& pageImage() const;
    void ZoomIn();
    void ZoomOut();
    void ZoomNormal();
    void EnableZoomButtons();
    // mode PrintAllPages or PrintCurrentPage; target TargetPrinter or TargetPdf. False when
    // nothing was output.
    bool PrintPages(int from, int to, int mode, int target);
    bool CreatePdf(int from, int to, int mode);
    void SavePageImageAs(int kind);
    void CopyToClipboard();
    void ExportData();
    // The cover of the document in PreviewBitmap (shown as page 0); with show, in the simple
    // preview. False when it could not be drawn.
    bool PreviewCover(bool show);
    // The print dialog, then the cover alone as a job of its own.
    bool PrintCoverOnly();
    // Whether the window offers covers.
    bool coversShown() const { return covers_; }
    // Whether outputs were tried (a job handed to the printer, a PDF written; a dialog cancelled
    // tries nothing) and every one was refused or failed: nothing of the document came out.
    bool everyOutputFailed() const { return outputsTried_ > 0 && outputsDone_ == 0; }

protected:
    // The window of the accounting engine's documents (accounting true).
    TForm16(BillPrintEngine& engine, bool accounting, QWidget* parent);

private:
    void zoomChanged(double factor);
    // An output tried, and whether it came out; returns done.
    bool outputTried(bool done);
    // After the print dialog: the document composed again when the dialog chose another sheet
    // than the one it was composed on (composedAgain set); false (nothing to print) when it
    // could not be.
    bool takeChosenSheet(bool& composedAgain);
    // The document composed again and shown from the page in view; false when it failed.
    bool composeAgain();
    // The document the window shows: the bill, or the book.
    QString documentFile() const;
    bool& coverState() const;
    QString coverTitle() const;
    // The cover model drawn with the document's title (RenderPageModel's options).
    bool renderCover(const QString& model, bool toPreview, bool forPdf, bool showErrors, bool embedded) const;

    BillPrintEngine& engine_;
    bool accounting_ = false;
    PrinterPage sheet_;
    // The sheet of a document composed again, for the window's life.
    std::unique_ptr<ComposedSheetScope> composedSheet_;
    int page_ = 0;
    double shownZoom_ = 1;
    bool ready_ = false;
    bool covers_ = false;
    int outputsTried_ = 0;
    int outputsDone_ = 0;
};

class TForm29 : public TForm16 {
    Q_OBJECT
public:
    explicit TForm29(AccountingPrintEngine& engine, QWidget* parent = nullptr);
    bool PrintAccountingPages(int from, int to, int mode, int target) { return PrintPages(from, to, mode, target); }
    bool SaveAccountingPdf(int from, int to, int mode) { return CreatePdf(from, to, mode); }
};

// The bill engine's entry: the document of PrintDocumentKind composed from the open bill and
// the layout of the print in hand, then previewed (preview) or printed at once. Nothing when
// no bill is open or the kind has no builder yet.
void RunEstimatePrint(bool preview);
// The preview window on a composed document, modal; "Copertina" remembered.
void ShowBillPreview(BillPrintEngine& engine);

// The accounting engine's entry: nothing when BookFile is blank; the document of
// PrintDocumentKind composed from the job, then previewed (preview) or printed at once; the
// definitive print recorded after the preview closed, or after a print that printed; the
// rows, the lines and the page bitmap freed. A preview whose every print and PDF was refused
// or failed records nothing, and says so.
void RunAccountingPrint(bool preview);

}  // namespace quib
