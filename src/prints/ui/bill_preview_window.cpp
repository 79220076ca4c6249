/*
 * Shows a composed estimate or accounting document page by page and prints it, writes it to PDF,
 * exports it or saves a page as an image. RunEstimatePrint and RunAccountingPrint compose the
 * document, then open the window or use it unshown just to print, and free the rows and bitmap at
 * the end. TForm16 serves both families, with accounting_ choosing file names, titles and cover
 * choice. Pages are shown through ShowPage, while prints and PDFs go through PrintPages, which
 * composes the document again if the print dialog picks another sheet. Page count, file names,
 * cover bitmap and printer surface are shared globals, so the code relies on one run at a time.
 */
#include "prints/ui/bill_preview_window.h"

#include "core/busy_cursor.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/file_dialogs.h"
#include "core/last_session.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/ui/info_windows.h"
#include "documents/cover_models.h"
#include "documents/page_model.h"
#include "documents/page_model_renderer.h"
#include "documents/ui/page_model_editor_window.h"
#include "estimating/bill_document.h"
#include "estimating/book_rows.h"
#include "printing/export_table.h"
#include "printing/page_preview.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "printing/ui/export_window.h"
#include "printing/ui/page_preview_window.h"
#include "printing/ui/program_printer.h"
#include "prints/accounting_print.h"
#include "prints/bill_preview.h"
#include "prints/estimate_print.h"
#include "printing/printer_page.h"
#include "prints/rebar_schedule_print.h"
#include "prints/sort_lists.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace quib {

namespace {

void Beep() {
    // Without a dialog handler the beep is silently dropped.
    if (DialogHandler* handler = CurrentDialogHandler()) handler->beep();
}

// The usual askPrintRange: turns the range proposed by the window into a dialog request and the
// reply into a PrintRangeChoice.
PrintRangeChoice AskPrintRangeWithDialog(QPrinter& printer, int from, int to, int mode) {
    PrintDialogRequest request;
    request.printer = &printer;
    // The dialog is given at least one page, even when the document has none.
    request.lastPage = std::max(1, PrintPageCount);
    request.fromPage = from;
    request.toPage = to;
    request.allPages = mode == PrintAllPages;
    const PrintDialogReply reply = ChoosePrintSettings(request);
    PrintRangeChoice choice;
    // Returned as constructed; callers look at accepted before they use the rest.
    if (!reply.accepted) return choice;
    choice.accepted = true;
    choice.allPages = reply.allPages;
    choice.from = reply.fromPage;
    choice.to = reply.toPage;
    // An empty list means that from and to hold the choice; otherwise PrintPages draws the listed
    // pages.
    choice.pages = reply.pages;
    return choice;
}

}  // namespace

TForm16::TForm16(BillPrintEngine& engine, QWidget* parent) : TForm16(engine, false, parent) {}

// The parameter type matters: passing true for accounting is what lets coverTitle, renderCover and
// ExportData cast engine_ to AccountingPrintEngine without a check.
TForm29::TForm29(AccountingPrintEngine& engine, QWidget* parent) : TForm16(engine, true, parent) {}

QString TForm16::documentFile() const { return accounting_ ? BookFile : BillFile; }

// The cover carries the title the document's pages print.
QString TForm16::coverTitle() const {
    if (accounting_) return static_cast<const AccountingPrintEngine&>(engine_).DocumentTitle();
    return GetPrintTitle();
}

bool TForm16::renderCover(const QString& model, bool toPreview, bool forPdf, bool showErrors, bool embedded) const {
    // A SAL or certificate's cover shows the figures of its pages, which a definitive run
    // records after it.
    std::optional<RecordedFiguresShown> figures;
    // The optional keeps this scope alive until the cover has been drawn. For an estimate it stays
    // empty.
    if (accounting_) figures.emplace(static_cast<const AccountingPrintEngine&>(engine_));
    return RenderPageModel(model, coverTitle(), toPreview, forPdf, showErrors, embedded);
}

// Each family has its own remembered tick, so choosing a cover for an accounting document does not
// change the choice for estimates.
bool& TForm16::coverState() const { return accounting_ ? AccountingPrintCover : BillPrintCover; }

TForm16::TForm16(BillPrintEngine& engine, bool accounting, QWidget* parent)
    : QuibDialog(QString::fromLatin1(accounting ? "Form29" : "Form16"), parent), engine_(engine),
      accounting_(accounting) {
    SetCaption(this, QString::fromLatin1(BillPreviewCaption) + DisplayFileName(documentFile()));
    setHelpPage(QString::fromLatin1(BillPreviewHelpPage));
    resize(900, 700);
    // Held as a member so that PrintPages and PrintCoverOnly ask through it, and another source of
    // the answer can take the dialog's place.
    askPrintRange = AskPrintRangeWithDialog;
    // The pages were composed on the printer's sheet as it is now: they are printed on it,
    // unless a print dialog chooses another.
    sheet_ = CurrentPrinterPage();
    // compose repeats the composition for takeChosenSheet() when the sheet changes. It holds a
    // bare pointer to the engine, which must outlive the window. An engine of neither type leaves
    // it empty, and the document then stays on the sheet it was composed on.
    if (auto* estimate = dynamic_cast<EstimatePrintEngine*>(&engine))
        compose = [estimate] { return ComposeBillDocument(*estimate, estimate->Kind, ComposeRun::Again); };
    else if (auto* book = dynamic_cast<AccountingPrintEngine*>(&engine))
        compose = [book] { return ComposeAccountingDocument(*book, ComposeRun::Again); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MainMenu1 = new QMenuBar(this);
    layout->setMenuBar(MainMenu1);

    // --- Tool bar ---
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto tool = [this](const QString& text, const QString& hint, void (TForm16::*slot)()) {
        QAction* action = ToolBar1->addAction(text);
        action->setToolTip(hint);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    ZoomInButton = tool(QStringLiteral("+"), QString::fromLatin1(accounting ? "Ingrandisci" : "Ingrandisce"),
                        &TForm16::ZoomIn);
    ZoomOutButton = tool(QStringLiteral("-"), QString::fromLatin1(accounting ? "Riduci" : "Riduce"), &TForm16::ZoomOut);
    NormalButton = tool(QStringLiteral("1:1"), QStringLiteral("Normale"), &TForm16::ZoomNormal);
    ScrollBar1 = new QScrollBar(Qt::Horizontal, ToolBar1);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar1->setPageStep(10);
    ScrollBar1->setMinimumWidth(160);
    ToolBar1->addWidget(ScrollBar1);
    Label1 = new QLabel(ToolBar1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPixelSize(13);
    Label1->setFont(labelFont);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setMinimumWidth(100);
    ToolBar1->addWidget(Label1);
    // tool above takes a member slot; this one takes a callable, so that a button and the menus
    // can share one command or pass arguments.
    const auto toolFn = [this](const QString& text, const QString& hint, std::function<void()> run) {
        QAction* action = ToolBar1->addAction(text);
        action->setToolTip(hint);
        connect(action, &QAction::triggered, this, std::move(run));
        return action;
    };
    // Shared by the tool bar, the File menu and the popup. page_ is read when the command runs, so
    // it is the page shown at that moment.
    const auto printCurrent = [this] { PrintPages(page_, page_, PrintCurrentPage, TargetPrinter); };
    // All pages from the cover too: the page shown is only what the print dialog proposes.
    const auto printAll = [this] {
        // On the cover page_ is 0, which is no page of the document and would be refused by the
        // range check in PrintPages.
        const int page = std::max(page_, 1);
        PrintPages(page, page, PrintAllPages, TargetPrinter);
    };
    const auto pdfCurrent = [this] { CreatePdf(page_, page_, PrintCurrentPage); };
    // No dialog follows for a PDF that could widen the range, so the whole document is given here.
    const auto pdfAll = [this] { CreatePdf(1, PrintPageCount, PrintAllPages); };
    const auto saveMono = [this] { SavePageImageAs(PageImageMono); };
    const auto saveColour = [this] { SavePageImageAs(PageImageColour8); };
    PrintPageButton = toolFn(QStringLiteral("Stampa pagina"), QStringLiteral("Stampa pagina corrente"), printCurrent);
    PrintAllButton = toolFn(QStringLiteral("Stampa tutto"), QStringLiteral("Stampa tutte le pagine"), printAll);
    PdfPageButton = toolFn(QStringLiteral("Pdf pagina"), QStringLiteral("Crea Pdf della pagina corrente"), pdfCurrent);
    PdfAllButton = toolFn(QStringLiteral("Pdf tutto"), QStringLiteral("Crea Pdf di tutte le pagine"), pdfAll);
    CopyButton = tool(QStringLiteral("Copia"), QString::fromLatin1(accounting ? "Copia in appunti" : "Copia in Appunti"),
                      &TForm16::CopyToClipboard);
    ExportButton = tool(QStringLiteral("Esporta"), QString::fromLatin1(accounting ? "Esporta Dati" : "Esporta dati"),
                        &TForm16::ExportData);
    CheckBox_Cop = new QCheckBox(QStringLiteral("Copertina"), ToolBar1);
    CheckBox_Cop->setToolTip(QStringLiteral("Indica se si vuole la stampa della Copertina"));
    QAction* coverBox = ToolBar1->addWidget(CheckBox_Cop);
    CoverPreviewButton = toolFn(QStringLiteral("Copertina..."), QStringLiteral("Visualizza/Modifica copertina elaborato"),
                                [this] { PreviewCover(true); });
    CoverPrintButton = toolFn(QStringLiteral("Stampa copertina"), QStringLiteral("Stampa la sola copertina"),
                              [this] { PrintCoverOnly(); });
    ExitButton = toolFn(QStringLiteral("Esci"), QStringLiteral("Esci"), [this] { reject(); });
    layout->addWidget(ToolBar1);

    // The accounting documents with a cover slot of their own; the sheets to be stamped are
    // blank numbered sheets and get none.
    covers_ = Settings.AllowCovers && (!accounting || CoverSlotOfPrintKind(PrintDocumentKind, FinalSal) != 0);
    const bool covers = covers_;
    // A widget in a tool bar is shown and hidden through the action that addWidget() returned, not
    // through the widget itself.
    coverBox->setVisible(covers);
    CoverPreviewButton->setVisible(covers);
    CoverPrintButton->setVisible(covers);
    // Set even when the box is hidden, because the code that opens the window saves the tick back
    // after it closes. PrintPages tests covers_ as well, so a hidden tick adds no cover.
    CheckBox_Cop->setChecked(coverState());

    // --- Menus ---
    QMenu* file = MainMenu1->addMenu(QStringLiteral("&File"));
    const auto item = [this](QMenu* menu, const QString& caption, std::function<void()> run) {
        QAction* action = menu->addAction(caption);
        connect(action, &QAction::triggered, this, std::move(run));
        return action;
    };
    item(file, QStringLiteral("&Stampa pagina corrente"), printCurrent);
    item(file, QStringLiteral("Stampa &tutto"), printAll);
    item(file, QStringLiteral("Crea Pdf pagina corrente"), pdfCurrent);
    item(file, QStringLiteral("Crea Pdf di tutto"), pdfAll);
    file->addSeparator();
    SaveMonoItem = item(file, QStringLiteral("Salva pag. monocrom."), saveMono);
    SaveColourItem = item(file, QStringLiteral("Salva pag. a colori"), saveColour);
    file->addSeparator();
    item(file, QStringLiteral("&Esci"), [this] { reject(); });
    QMenu* edit = MainMenu1->addMenu(QStringLiteral("&Modifica"));
    ZoomInItem = item(edit, QStringLiteral("&Ingrandisci"), [this] { ZoomIn(); });
    ZoomOutItem = item(edit, QStringLiteral("&Riduci"), [this] { ZoomOut(); });
    NormalItem = item(edit, QStringLiteral("&Normale"), [this] { ZoomNormal(); });
    edit->addSeparator();
    item(edit, QStringLiteral("&Copia in appunti"), [this] { CopyToClipboard(); });
    item(edit, QStringLiteral("&Esporta dati"), [this] { ExportData(); });
    QMenu* help = MainMenu1->addMenu(QStringLiteral("&?"));
    item(help, QStringLiteral("&Help"), [this] { showHelp(); });
    AboutItem = item(help, QStringLiteral("&Sistema"), [this] { ShowAboutBox(this); });

    // --- The page ---
    ScrollBox1 = new PageImageView(this);
    layout->addWidget(ScrollBox1, 1);
    ScrollBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    item(PopupMenu1, QStringLiteral("Stampa pagina corrente"), printCurrent);
    item(PopupMenu1, QStringLiteral("Stampa tutto"), printAll);
    item(PopupMenu1, QStringLiteral("Crea Pdf pagina corrente"), pdfCurrent);
    item(PopupMenu1, QStringLiteral("Crea Pdf di tutto"), pdfAll);
    item(PopupMenu1, QStringLiteral("Copia in appunti"), [this] { CopyToClipboard(); });
    item(PopupMenu1, QStringLiteral("Esporta dati "), [this] { ExportData(); });
    item(PopupMenu1, QStringLiteral("Salva pagina monocromatica"), saveMono);
    item(PopupMenu1, QStringLiteral("Salva pagina a colori"), saveColour);
    connect(ScrollBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(ScrollBox1->mapToGlobal(at)); });

    // --- First page ---
    ScrollBar1->setRange(covers ? 0 : 1, std::max(1, PrintPageCount));
    // Set before the connection is made, so the first page is drawn once, by ShowPage(1) below.
    ScrollBar1->setValue(1);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this](int value) {
        if (ready_) ShowPage(value);
    });
    // Recorded here as well because ShowPage(1) returns at once, without setting it, when the
    // document has no pages.
    shownZoom_ = engine_.Device.ZoomFactor();
    ShowPage(1);
    // From here on a move of the scroll bar shows a page.
    ready_ = true;
}

TForm16::~TForm16() = default;

const QImage& TForm16::pageImage() const { return ScrollBox1->page(); }

// Draws page n and brings the scroll bar, label and zoom buttons in line with it. A number outside
// the document is ignored: with 12 pages it takes 1 to 12, or 0 to 12 when there is a cover.
void TForm16::ShowPage(int n) {
    if (n < (covers_ ? 0 : 1) || n > PrintPageCount) return;
    BusyCursor busy;
    page_ = n;
    // Set on each call, since prints and PDFs draw through the same engine to other targets.
    engine_.Device.OutputTarget = TargetPageBitmap;
    if (n == 0) {
        // The cover: the model drawn on the shared preview bitmap, shown in place of a page.
        if (!PreviewCover(false)) {
            // The cover could not be drawn, so a white sheet the size of the page bitmap is shown.
            // expandedTo() keeps it at least 1 by 1, because an image of size zero would be null.
            PreviewBitmap = QImage(engine_.Device.PageBitmap().image().size().expandedTo(QSize(1, 1)),
                                   QImage::Format_RGB32);
            PreviewBitmap.fill(Qt::white);
        }
        ScrollBox1->setPage(PreviewBitmap);
    } else {
        engine_.DrawPage(n);
        ScrollBox1->setPage(engine_.Device.PageBitmap().image());
    }
    shownZoom_ = engine_.Device.ZoomFactor();
    Label1->setText(PreviewPageLabel(n, PrintPageCount));
    // The bar is moved here only when the page was chosen by code. ready_ is off meanwhile, or
    // valueChanged would call ShowPage again; its earlier value is put back rather than true, as
    // the constructor comes here before the window is ready.
    if (ScrollBar1->value() != n) {
        const bool ready = ready_;
        ready_ = false;
        ScrollBar1->setValue(n);
        ready_ = ready;
    }
    EnableZoomButtons();
}

// Each command exists as a tool button and a menu item, and both have to be switched together.
void TForm16::EnableZoomButtons() {
    const ZoomButtonStates states = ZoomButtonsFor(engine_.Device.ZoomFactor());
    for (QAction* a : {ZoomInButton, ZoomInItem}) a->setEnabled(states.zoomIn);
    for (QAction* a : {ZoomOutButton, ZoomOutItem}) a->setEnabled(states.zoomOut);
    for (QAction* a : {NormalButton, NormalItem}) a->setEnabled(states.normal);
}

void TForm16::zoomChanged(double factor) {
    engine_.Device.SetZoomFactor(factor);
    // Compares what the device reports and not the factor asked for, so a request that leaves the
    // zoom as it was draws nothing.
    if (engine_.Device.ZoomFactor() != shownZoom_) {
        BusyCursor busy;
        // The bitmap is prepared for the new zoom before the page is drawn on it. ShowPage then
        // records that zoom in shownZoom_.
        engine_.PrepareTarget(TargetPageBitmap);
        ShowPage(page_);
    }
    EnableZoomButtons();
}

void TForm16::ZoomIn() {
    bool beep = false;
    const double factor = ZoomInStep(engine_.Device.ZoomFactor(), beep);
    // The step function decides whether to beep; the factor it returns is applied either way.
    if (beep) Beep();
    zoomChanged(factor);
}

void TForm16::ZoomOut() {
    bool beep = false;
    const double factor = ZoomOutStep(engine_.Device.ZoomFactor(), beep);
    if (beep) Beep();
    zoomChanged(factor);
}

void TForm16::ZoomNormal() { zoomChanged(1); }

// Prints the range, or writes it to PdfFileName, and returns true only when the output was made.
// For the printer the order matters: ask, take the sheet chosen, check the range again, and only
// then open the job. A cancel or a refused range returns plain false, while an output really
// attempted goes through outputTried().
bool TForm16::PrintPages(int from, int to, int mode, int target) {
    if (!ValidPageRange(from, to, PrintPageCount)) {
        ErrorBox(QString::fromLatin1(PrintRangeError));
        return false;
    }
    // The cover goes in front of a print of all pages when "Copertina" is ticked.
    bool withCover = covers_ && mode == PrintAllPages && CheckBox_Cop->isChecked();
    const QString coverModel = withCover ? GetCoverModelForPrintKind() : QString();
    LeadingPage cover;
    // A cover model that is not ready drops the cover only; the document itself goes on.
    if (withCover && !CoverModelReady(coverModel, target == TargetPdf)) withCover = false;
    if (withCover) {
        // Called later, from inside WriteEnginePdf or DrawEnginePages; cover is a local of this
        // method and outlives both calls.
        cover.draw = [this, coverModel, target] {
            return renderCover(coverModel, false, target == TargetPdf, true, true);
        };
        // The cover keeps the model's orientation on the job's paper.
        cover.orientation = ModelIsLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait;
    }
    // A PDF leaves here before the printer is touched. PdfFileName must have been set by then, as
    // CreatePdf does.
    if (target == TargetPdf)
        return outputTried(WriteEnginePdf(engine_, PdfFileName, from, to, withCover ? &cover : nullptr));

    QPrinter& printer = ProgramPrinter();
    // The range, copies and sheet of this print are not left on the printer for the next one.
    PrinterStateGuard keep(printer);
    // The dialog shows the sheet the pages are composed on.
    printer.setPageSize(sheet_.paper);
    printer.setPageOrientation(sheet_.orientation);
    const PrintRangeChoice choice = askPrintRange(printer, from, to, mode);
    // Not counted as an output tried: a print the user cancelled is not one that failed.
    if (!choice.accepted) return false;
    bool composedAgain = false;
    // False means that the document could not be composed on the chosen sheet and is back on the
    // earlier one, so nothing is printed.
    if (!takeChosenSheet(composedAgain)) return false;
    // The pages chosen are numbers of the document as it was composed: on the new sheet they
    // hold other content, or none. The window shows the new pages for the user to choose again.
    if (composedAgain && !choice.allPages) {
        WarningBox(QString::fromLatin1(PagesChangedWithSheet));
        return false;
    }
    // On the printer too the cover has its own orientation; the document's sheet follows it.
    if (withCover) {
        const QPageLayout::Orientation sheetOrientation = sheet_.orientation;
        cover.nextSheet = [&printer, sheetOrientation] { printer.setPageOrientation(sheetOrientation); };
    }
    // "All" replaces the range passed in. A caller may thus give just one valid page: for 12 pages
    // RunEstimatePrint passes 12 to 12, and choosing all prints 1 to 12.
    if (choice.allPages) {
        from = 1;
        to = PrintPageCount;
    } else {
        from = choice.from;
        to = choice.to;
    }
    const QList<int> pages = choice.allPages ? QList<int>() : choice.pages;
    // Checked again because the numbers now come from the dialog and the page count may have
    // changed with the sheet. Only the ends of the list are tested, which relies on its being in
    // ascending order.
    if (!ValidPageRange(from, to, PrintPageCount) ||
        (!pages.isEmpty() && !ValidPageRange(pages.constFirst(), pages.constLast(), PrintPageCount))) {
        ErrorBox(QString::fromLatin1(PrintRangeError));
        return false;
    }
    BusyCursor busy;
    printer.setPageSize(sheet_.paper);
    // The first sheet of the job takes the cover's orientation when there is one; cover.nextSheet
    // turns the printer back for the document.
    printer.setPageOrientation(withCover ? cover.orientation : sheet_.orientation);
    printer.setDocName(PrintJobName(documentFile()));
    PrinterSurface sheet(printer);
    if (!sheet.isOpen()) {
        sheet.report();
        // A job that could not be opened counts as an output tried and failed.
        return outputTried(false);
    }
    // The surface is a local, so the shared pointer to it is set for the drawing only and cleared
    // right after.
    CurrentPrinterSurface = &sheet;
    const bool drawn = DrawEnginePages(engine_, TargetPrinter, from, to, withCover ? &cover : nullptr, pages);
    CurrentPrinterSurface = nullptr;
    if (!drawn) {
        // Gives up the job started, so that a document drawn in part is not sent as a finished
        // one.
        printer.abort();
        ErrorBox(QString::fromLatin1(PrintRunError));
        return outputTried(false);
    }
    // A job the print system refused is said, and is no print: the window stays for another.
    const bool taken = sheet.finish();
    sheet.report();
    return outputTried(taken);
}

// Counts an attempt and hands its result back, so that it can wrap a return value. Two failures
// and one success leave 3 tried and 1 done. RunAccountingPrint asks everyOutputFailed() about the
// outputs after the preview closes.
bool TForm16::outputTried(bool done) {
    ++outputsTried_;
    if (done) ++outputsDone_;
    return done;
}

// Adopts the sheet chosen in the print dialog. Returns false when the document cannot be composed
// on it; composedAgain tells the caller that page numbers chosen earlier may now stand for other
// content.
bool TForm16::takeChosenSheet(bool& composedAgain) {
    // The sheet the printer has now, that of the dialog, not the one the window holds.
    composedAgain = false;
    // The scope left by an earlier print stands for the window's own sheet, so it is released
    // before the printer's sheet is read.
    composedSheet_.reset();
    const PrinterPage chosen = CurrentPrinterPage();
    // isEquivalentTo() compares the size of the paper and not its name, so the same size under
    // another name does not cause a new composition.
    if (!compose || (chosen.orientation == sheet_.orientation && chosen.paper.isEquivalentTo(sheet_.paper))) {
        composedSheet_ = std::make_unique<ComposedSheetScope>(sheet_);
        return true;
    }
    // Another orientation or paper: the pages are composed again on it, as when it is chosen
    // before the print. The window then shows them so, and a definitive print records them.
    const PrinterPage before = sheet_;
    // The sheet and its scope are in place before composing, so that the pages are laid out on the
    // new sheet.
    sheet_ = chosen;
    composedSheet_ = std::make_unique<ComposedSheetScope>(sheet_);
    if (composeAgain()) {
        composedAgain = true;
        return true;
    }
    // Pages that do not fit that sheet (said while composing): the document as it was.
    composedSheet_.reset();
    sheet_ = before;
    composedSheet_ = std::make_unique<ComposedSheetScope>(sheet_);
    // The failed attempt has already run over the earlier pages, so going back takes a second
    // composition, on the old sheet.
    composeAgain();
    return false;
}

// Repeats the composition and shows the result in the window. The return value tells whether it
// succeeded; the window is brought up to date in both cases.
bool TForm16::composeAgain() {
    if (!compose) return false;
    // Read before composing and set again after it, so the user's zoom is kept whatever the
    // composition does to the device.
    const double zoom = engine_.Device.ZoomFactor();
    bool composed;
    {
        BusyCursor busy;
        composed = compose();
        engine_.Device.SetZoomFactor(zoom);
        engine_.PrepareTarget(TargetPageBitmap);
    }
    const int first = covers_ ? 0 : 1;
    const int last = std::max(1, PrintPageCount);
    const bool ready = ready_;
    // A shorter range can move the bar's value, and valueChanged would then show a page halfway
    // through the update.
    ready_ = false;
    ScrollBar1->setRange(first, last);
    ready_ = ready;
    // On page 9 of a document that now has 7 pages, page 7 is shown. page_ may be 0 only where
    // covers_ allows it.
    ShowPage(std::clamp(page_, first, last));
    return composed;
}

bool TForm16::CreatePdf(int from, int to, int mode) {
    // A page outside the document (the cover) is said before a file name is asked for.
    if (!ValidPageRange(from, to, PrintPageCount)) {
        ErrorBox(QString::fromLatin1(PrintRangeError));
        return false;
    }
    // PrintPages reads the name from this shared variable. An empty one means that no file was
    // chosen, and nothing is written.
    PdfFileName = AskPdfFileName(accounting_ ? DefaultAccountingPdfName() : DefaultPdfName());
    if (PdfFileName.isEmpty()) return false;
    PrintFailed = false;
    bool ok;
    {
        // The block ends the busy cursor before the message box opens.
        BusyCursor busy;
        ok = PrintPages(from, to, mode, TargetPdf);
    }
    // The file is looked for as well, so its creation is not announced unless it is there.
    if (ok && QFileInfo::exists(PdfFileName)) InfoBox(QStringLiteral("File ") + PdfFileName + QStringLiteral(" creato"));
    return ok;
}

void TForm16::SavePageImageAs(int kind) {
    FileDialogRequest request;
    request.title = QStringLiteral("Salva pagina");
    request.filter = QStringLiteral("Bitmaps (*.bmp)|*.bmp");
    // The argument is true for an estimate and false for an accounting document, so each family
    // starts in the folder of its own file.
    request.startFolder = CurrentDocFolder(!accounting_);
    request.fileName = accounting_ ? DefaultAccountingPageImageName(page_) : DefaultPageImageName(page_);
    const QString chosen = ChooseSaveFileIn(request, CurrentDocFolder(!accounting_));
    if (chosen.trimmed().isEmpty()) return;
    BusyCursor busy;
    // Saves the image on show: at the current zoom, and the cover when page 0 is shown.
    SavePageImage(pageImage(), kind, chosen.trimmed());
}

// Draws the cover on PreviewBitmap and returns whether that worked. With show false it stops
// there, which is how ShowPage(0) uses it; with show true it opens the preview and, if the user
// asks to modify, the model's editor.
bool TForm16::PreviewCover(bool show) {
    ModelThickLines = false;
    // show is passed as showErrors too, so simply paging to the cover raises no error box.
    const bool drawn = renderCover(GetCoverModelForPrintKind(), true, false, show, false);
    // Also ends the call that ShowPage(0) makes from the foot of this method, so the two do not go
    // round in a loop.
    if (!drawn || !show) return drawn;
    PagePreviewOptions options;
    options.allowEdit = true;
    options.caption = GetModelPreviewCaption();
    // Copied from the shared render state while it still describes the cover just drawn; it
    // relates a point of the preview to a place in the model.
    options.mapping = PreviewPointMapping{ModelRender.xScale, ModelRender.yScale,
                                          double(LoadedPageModel.LeftSpace), double(LoadedPageModel.TopSpace),
                                          double(ModelRender.origin)};
    // Cleared first, so that a choice left from an earlier preview does not open the editor.
    ModifyModelChosen = false;
    ImagePageSource source(PreviewBitmap);
    ShowPagePreviewPages(source, options);
    if (ModifyModelChosen)
        EditPageModel(GetCoverModelForPrintKind(), QString::fromLatin1(PageModelExt), PreviewPointX, PreviewPointY);
    // The page shown is drawn again: the shared bitmap served the cover.
    if (page_ == 0) ShowPage(0);
    return true;
}

bool TForm16::PrintCoverOnly() {
    const QString model = GetCoverModelForPrintKind();
    if (!CoverModelReady(model, false)) return false;
    // Asked only after CoverModelReady has accepted the model, since the orientation is that of
    // the model and not of the document.
    const QPageLayout::Orientation orientation = ModelIsLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait;
    QPrinter& printer = ProgramPrinter();
    PrinterStateGuard keep(printer);
    const PrintRangeChoice choice = askPrintRange(printer, 1, 1, PrintCurrentPage);
    // Nothing but accepted is used from the choice: the cover is drawn once, whatever range the
    // dialog gives.
    if (!choice.accepted) return false;
    BusyCursor busy;
    // The paper is that of the document shown, set after the dialog and so in place of what was
    // picked there.
    printer.setPageSize(sheet_.paper);
    printer.setPageOrientation(orientation);
    printer.setDocName(PrintJobName(documentFile()));
    PrinterSurface sheet(printer);
    if (!sheet.isOpen()) {
        sheet.report();
        return false;
    }
    CurrentPrinterSurface = &sheet;
    const bool drawn = renderCover(model, false, false, true, false);
    CurrentPrinterSurface = nullptr;
    if (!drawn) {
        // The job is given up before the printer state is restored on return.
        printer.abort();
        return false;
    }
    // The cover alone is no page of the document: it counts neither way for a definitive print.
    const bool taken = sheet.finish();
    sheet.report();
    return taken;
}

void TForm16::CopyToClipboard() {
    BusyCursor busy;
    // The picture is the one on show, at its current zoom, and so the cover when page 0 is shown.
    QGuiApplication::clipboard()->setImage(pageImage());
}

void TForm16::ExportData() {
    const int kind = PrintDocumentKind;
    // Tested first, so a rebar schedule fills the export table its own way, also when it is shown
    // as an accounting document. Each branch only fills the table; the dialog at the end is common
    // to them.
    if (const auto* rebar = dynamic_cast<const RebarSchedulePrintEngine*>(&engine_)) {
        rebar->FillExportTable();
    } else if (accounting_) {
        const auto& accounting = static_cast<const AccountingPrintEngine&>(engine_);
        if (accounting.IsCertificate())
            FillExportFromCertificateLines(accounting.CertificateLines);
        else
            FillExportFromBillLines(engine_.BillLines, PrintLayout.ColumnPrintFlags, 3, accounting.ExportHeads());
    } else if (engine_.Family == BillFamily::CategoryList) {
        FillExportFromCategoryLines(engine_.CategoryLines, engine_.WideCategoryLayout);
    } else {
        std::array<QString, 10> heads;
        int descriptionAfter = 2;
        if (engine_.Family == BillFamily::Comparison) {
            // A copy, so the two heads replaced below change the export and not what the engine
            // prints.
            heads = engine_.LowerHeadTexts;
            heads[1] = QStringLiteral("N.");
            heads[0] = QStringLiteral("L A V O R I");
            descriptionAfter = 1;
        } else if (kind >= 9 && kind <= 11) {
            // Heads 3 to 7 are empty for kinds 9 to 11, which keeps "%" at 8 and "Importo" at 9.
            // The amount thus has the same index as in the general list below.
            heads = {QStringLiteral("C  A  T  E  G  O  R  I  E"), QStringLiteral("N."), QStringLiteral("Cod."),
                     QString(), QString(), QString(), QString(), QString(), QStringLiteral("%"),
                     QStringLiteral("Importo")};
        } else {
            heads = {QStringLiteral("L  A  V  O  R  I"), QStringLiteral("N."), QStringLiteral("Art."),
                     QStringLiteral("Num"), QStringLiteral("Lung"), QStringLiteral("Larg"),
                     QStringLiteral("H/peso"), QStringLiteral("Quant"), QStringLiteral("Prezzo"),
                     QStringLiteral("Importo")};
        }
        FillExportFromBillLines(engine_.BillLines, PrintLayout.ColumnPrintFlags, descriptionAfter, heads);
    }
    ShowExportDialog();
}

void ShowBillPreview(BillPrintEngine& engine) {
    TForm16 form(engine, QApplication::activeWindow());
    form.exec();
    // Read after exec(), while the form still exists, so the tick is remembered however the window
    // was closed.
    BillPrintCover = form.CheckBox_Cop->isChecked();
}

// Composes the accounting document named by PrintDocumentKind, previews or prints it, and records
// a definitive print when one was made. It does nothing without a book file, and a kind not built
// yet gets only a message.
void RunAccountingPrint(bool preview) {
    if (IsBlank(BookFile)) return;
    if (!AccountingPrintKindBuilt(PrintDocumentKind)) {
        InfoBox(QStringLiteral("Non ancora disponibile"));
        return;
    }
    const std::unique_ptr<AccountingPrintEngine> owner = NewAccountingPrintEngine(PrintDocumentKind);
    AccountingPrintEngine& engine = *owner;
    bool composed;
    {
        BusyCursor busy;
        composed = ComposeAccountingDocument(engine);
    }
    // A document that could not be composed is neither shown nor recorded, but the cleanup below
    // still runs.
    if (composed) {
        bool record = true;
        // The window lives inside this block, so it is gone before the lines and the bitmap it
        // draws from are freed.
        TForm29 form(engine, QApplication::activeWindow());
        if (preview) {
            form.exec();
            AccountingPrintCover = form.CheckBox_Cop->isChecked();
            // Looking is enough, but a preview whose every print and PDF was refused or failed
            // made no copy of the document to record, and the user is told so.
            if (form.everyOutputFailed()) {
                record = false;
                if (DefinitivePrint) WarningBox(QString::fromLatin1(DefinitiveNotPrinted));
            }
        } else {
            // A print cancelled at the printer dialog, or failed, is no definitive print.
            record = form.PrintAccountingPages(PrintPageCount, PrintPageCount, PrintAllPages, TargetPrinter);
        }
        // Must come before the cleanup, as it works on the engine while that still holds its
        // lines.
        if (record) RecordDefinitivePrint(engine);
    }
    engine.BillLines.clear();
    FreeBookRows();
    FreeRebarRows();
    engine.Device.FreePageBitmap();
}

// The same course for an estimate, with nothing to record afterwards, so the result of the print
// is not looked at.
void RunEstimatePrint(bool preview) {
    if (IsBlank(BillFile)) return;
    EstimatePrintEngine engine;
    bool composed;
    {
        BusyCursor busy;
        composed = ComposeBillDocument(engine, PrintDocumentKind);
    }
    if (composed) {
        if (preview) {
            ShowBillPreview(engine);
        } else {
            // The window is built but not shown; it is needed for its PrintPages(), which also
            // takes care of the cover and the sheet.
            TForm16 form(engine, QApplication::activeWindow());
            form.PrintPages(PrintPageCount, PrintPageCount, PrintAllPages, TargetPrinter);
        }
    }
    // Runs after a failed composition as well, since that may leave rows behind. The window is
    // already destroyed by now in both branches.
    engine.BillLines.clear();
    engine.CategoryLines.clear();
    FreeSortLists();
    FreeBillRows();
    engine.Device.FreePageBitmap();
}

}  // namespace quib
