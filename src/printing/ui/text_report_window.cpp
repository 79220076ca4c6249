/*
 * Shows a finished text report in an editor, where it can be changed, saved, previewed and
 * printed, and from which the print parameters can be reached. One editor window is created at
 * start and reused: the view installed for the print service loads the report's lines into it,
 * runs it modally and, when it was left through "Parametri", runs the parameter dialog. The page
 * preview reads the text back from an RTF file. Paper and preview go through the same
 * PrintTextDocumentPages, so both break pages by the same rules. The printer is shared with the
 * rest of the program, which is why printing and preview work under a PrinterStateGuard.
 */
#include "printing/ui/text_report_window.h"

#include "core/colours.h"
#include "core/dialogs.h"
#include "core/file_stamp.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/rtf_reader.h"
#include "printing/grid_print_service.h"
#include "printing/ui/program_printer.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QGuiApplication>
#include <QPalette>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace quib {

// The single report window, null before CreateFormAnteprimaSt and after DestroyFormAnteprimaSt;
// the view tests it on each call.
TFormAnteprimaSt* FormAnteprimaSt = nullptr;

namespace {

// The text as the question about a file changed by another program names it.
constexpr DocumentNoun TextReportDocumentNoun{"Il testo"};

// The columns of a report are lined up by counting characters, so the font must have a fixed
// pitch; the style hint steers Qt to a typewriter face where Courier New is not installed. The
// size is raised to at least 1 because QFont does not accept a point size of 0 or less.
QFont ReportPrintFont() {
    QFont font(QStringLiteral("Courier New"), std::max(TextReportFontSize, 1));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

// This test alone chooses the format for both loading and saving: "txt" in upper or lower case is
// plain text, any other extension is RTF.
bool IsPlainTextFile(const QString& path) {
    return ExtOf(path).compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0;
}

// "rtf" added to a name without extension.
QString WithRtfExtension(const QString& path) {
    return DefaultExt(path, QStringLiteral("rtf"));
}

// Joins the print service to the window. It holds no state of its own and looks the window up at
// each call, so the one static object can stay while the window comes and goes.
class WindowTextReportView : public TextReportView {
public:
    // True only when the user left the report through "Parametri" and then confirmed the dialog;
    // columnFlags is changed in that case only. False also covers a window not created, a plain
    // exit and a cancelled dialog.
    bool showGridReport(const TextGrid& grid, int firstColumn, int lastColumn, QString& columnFlags,
                        bool showRendererChoice) override {
        if (!FormAnteprimaSt) return false;
        FormAnteprimaSt->loadReportLines();
        if (!FormAnteprimaSt->showReport(false)) return false;
        return RunTextReportParameters(grid, firstColumn, lastColumn, columnFlags, showRendererChoice,
                                       FormAnteprimaSt);
    }
    void showFinishedReport() override {
        if (!FormAnteprimaSt) return;
        FormAnteprimaSt->loadReportLines();
        FormAnteprimaSt->showReport(true);
    }
};

WindowTextReportView TheView;

}  // namespace

// Leaves at least half an inch on each side, or the printer's own margin where that is wider, and
// gives the result in the painter's coordinates. At 600 dpi half an inch is 300 dots: with an
// unprintable strip of 100 at the left the text starts 300 from the paper's edge, which is x = 200
// for a painter that starts at the printable area and x = 300 for one on the full sheet. A strip
// of 400 wins over the 300.
QRectF TextPrintArea(QPrinter& printer) {
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const double half = printer.resolution() / 2.0;
    const double left = std::max(half, page.left() - paper.left());
    const double top = std::max(half, page.top() - paper.top());
    const double right = std::max(half, paper.right() - page.right());
    const double bottom = std::max(half, paper.bottom() - page.bottom());
    // The painter starts at the printable area unless the printer draws on the whole sheet.
    const QPointF origin = printer.fullPage() ? QPointF() : page.topLeft() - paper.topLeft();
    return {left - origin.x(), top - origin.y(), paper.width() - left - right, paper.height() - top - bottom};
}

namespace {

// Where each page begins, in the laid-out document's coordinates: a page takes the lines that
// end within its height, and the next one begins with the first line that does not (only a
// line taller than a page is cut where the page ends). A line that ran past a page's edge
// was drawn on both pages: clipped away on one of them, it still stood twice in a PDF's text.
std::vector<double> PageTops(QTextDocument& document, double height) {
    constexpr double Tolerance = 0.01;
    std::vector<std::pair<double, double>> lines;  // top and bottom of every line
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        const QTextLayout* text = block.layout();
        // A block without laid-out lines still takes up room, so its whole box counts as one line;
        // one without height is left out.
        if (!text || text->lineCount() == 0) {
            if (box.height() > 0) lines.emplace_back(box.top(), box.bottom());
            continue;
        }
        // Line positions are relative to the text layout. Taking the first line's y away makes the
        // first line start exactly at the top of the block's box.
        const double first = text->lineAt(0).y();
        for (int k = 0; k < text->lineCount(); ++k) {
            const QTextLine line = text->lineAt(k);
            const double top = box.top() + line.y() - first;
            lines.emplace_back(top, top + line.height());
        }
    }
    // Blocks come in document order, and in a table the cells of one row follow each other while
    // standing side by side, so the tops can go back up. The loop below needs them in order from
    // top to bottom.
    std::sort(lines.begin(), lines.end());
    // The first page begins at 0 whatever the document holds, so the result is never empty and an
    // empty text still makes one page.
    std::vector<double> tops{0};
    for (const auto& [top, bottom] : lines) {
        // With a height of 100 and lines at 0-30, 30-60, 60-90 and 90-120, the last one ends past
        // 100 and the second page begins at its top, 90. A line from 0 to 250 cannot be moved to a
        // later page, so it is cut at 100 and again at 200, which is why this is a loop. A line
        // that starts beyond the page's end also leaves the cut at that end.
        while (bottom > tops.back() + height + Tolerance) {
            const double end = tops.back() + height;
            tops.push_back(top > tops.back() + Tolerance && top < end ? top : end);
        }
    }
    return tops;
}

// For each page, the paragraph of the main flow begun above its top and going on below it;
// invalid where none (a page that starts with a paragraph, or inside a table).
std::vector<QTextBlock> BlocksAcross(QTextDocument& document, const std::vector<double>& tops) {
    // The same tolerance as in PageTops: a top that equals a block's edge except for rounding must
    // not count as lying inside the block.
    constexpr double Tolerance = 0.01;
    std::vector<QTextBlock> across(tops.size());
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    // Index 0 is skipped since nothing can run into the first page. The index only moves forward,
    // which relies on the tops being in ascending order.
    std::size_t page = 1;
    for (QTextBlock block = document.begin(); block.isValid() && page < tops.size(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        while (page < tops.size() && tops[page] <= box.top() + Tolerance) ++page;
        // Blocks in tables and other frames are left to the layout's own drawing; only paragraphs
        // directly in the root frame are drawn line by line.
        if (document.frameAt(block.position()) != document.rootFrame()) continue;
        // A paragraph longer than a page is entered for each page it runs into, not just for the
        // next one.
        for (std::size_t p = page; p < tops.size() && tops[p] < box.bottom() - Tolerance; ++p) across[p] = block;
    }
    return across;
}

}  // namespace

// Lays the document out for the printer, cuts it into pages and draws the chosen ones. The result
// is the page count of the whole document, not of the pages drawn; 0 means that the painter could
// not begin or that no room is left for text. Pages in listed take precedence over the printer's
// own range, and an empty list falls back to that range.
int PrintTextDocumentPages(const QTextDocument& source, QPrinter& printer, bool drawMargins, const QList<int>& listed) {
    // The paint device, the text width and the resulting layout are all changed below. A clone
    // takes these changes, so the document open in the editor stays as it is on screen.
    std::unique_ptr<QTextDocument> document(source.clone());
    QPainter painter;
    if (!painter.begin(&printer)) return 0;
    const QRectF body = TextPrintArea(printer);
    if (body.width() < 1 || body.height() < 1) return 0;

    // Set before any width is asked, because the fonts have to be measured at the printer's
    // resolution.
    document->documentLayout()->setPaintDevice(&printer);
    // The report's lines are fitted to the sheet's width in characters, which the margins can
    // leave a little short of: such a report is drawn a little smaller instead of breaking
    // every line in two. Text far wider than the page still wraps.
    constexpr double SmallestScale = 0.8;
    // A width of -1 turns wrapping off, so idealWidth() gives the width of the longest line as
    // written.
    document->setTextWidth(-1);
    const double natural = document->idealWidth() + 2 * document->documentMargin();
    // With a body 4500 wide, a text of 5000 is drawn at 0.9. A text of 6000 would need 0.75, which
    // is below the limit, so it keeps scale 1 and wraps.
    double scale = natural > body.width() ? body.width() / natural : 1.0;
    if (scale < SmallestScale) scale = 1.0;
    // The painter is scaled later, so the page is enlarged here by the same factor: 4500 at scale
    // 0.9 gives a layout width of 5000, which lands on 4500 dots again.
    const QSizeF pageSize(body.width() / scale, body.height() / scale);
    // One long page laid out: the pages are cut below at the lines' edges, and the layout's own
    // breaks would leave gaps where no page ends.
    document->setTextWidth(pageSize.width());
    const std::vector<double> tops = PageTops(*document, pageSize.height());
    const int pages = int(tops.size());
    const std::vector<QTextBlock> across = BlocksAcross(*document, tops);
    // A range chosen for this print only; what an earlier print left behind is not one.
    const bool range = printer.printRange() == QPrinter::PageRange;
    // A limit of 0 means that it was not set. With five pages, a range from 2 to 9 prints pages 2
    // to 5.
    const int from = range && printer.fromPage() > 0 ? printer.fromPage() : 1;
    const int to = range && printer.toPage() > 0 ? std::min(printer.toPage(), pages) : pages;
    QList<int> chosen;
    // Listed numbers outside the document are dropped and the order of the list is kept: 4, 2, 9
    // of five pages prints page 4, then page 2.
    for (int i : listed)
        if (i >= 1 && i <= pages) chosen << i;
    if (listed.isEmpty())
        for (int i = from; i <= to; ++i) chosen << i;
    bool first = true;
    for (int i : chosen) {
        // The painter's begin has opened the first sheet already; asking for one here would put an
        // empty sheet in front.
        if (!first) printer.newPage();
        first = false;
        painter.save();
        painter.translate(body.topLeft());
        painter.scale(scale, scale);
        const double top = tops[std::size_t(i - 1)];
        // A page ends where the next one begins, which may be short of its full height. Drawing
        // down to the full height would show the first line of the next page here too.
        const double bottom = i < pages ? tops[std::size_t(i)] : top + pageSize.height();
        painter.translate(0, -top);
        // A line that merely touches the page's edge belongs to the page beyond it.
        constexpr double Edge = 0.5;
        // This is a height in the document and hides the page number of the same name declared
        // above. It moves down as parts of the page are drawn.
        double from = top + Edge;
        // The layout draws the line just above the area asked as well (clipped away, but its
        // text stands in a PDF twice): a paragraph begun on the page before has its lines here
        // drawn one by one, and the rest of the page is drawn below it.
        const QTextBlock& block = across[std::size_t(i - 1)];
        if (block.isValid()) {
            const QTextLayout* text = block.layout();
            const QRectF box = document->documentLayout()->blockBoundingRect(block);
            // The block's box is the layout's bounding rectangle moved to its place in the
            // document, so the difference is where the layout's own origin stands; both line.y()
            // and line.draw() count from there.
            const QPointF at = box.topLeft() - text->boundingRect().topLeft();
            painter.save();
            // The clip is in document coordinates, since the painter is already scaled and moved.
            // It cuts a line taller than a page to the part that belongs here.
            painter.setClipRect(QRectF(0, from, pageSize.width(), bottom - top - 2 * Edge));
            // Text without a colour of its own takes the painter's pen, so the pen gets the
            // application's text colour.
            painter.setPen(QGuiApplication::palette().color(QPalette::Text));
            for (int k = 0; k < text->lineCount(); ++k) {
                const QTextLine line = text->lineAt(k);
                const double lineTop = at.y() + line.y();
                const double lineBottom = lineTop + line.height();
                // The lines that start on this page, and a line taller than a page where it runs.
                const bool here = lineTop >= top - 0.01 || line.height() > pageSize.height();
                if (here && lineTop < bottom - Edge && lineBottom > top + Edge) line.draw(&painter, at);
            }
            painter.restore();
            // The rest starts below the paragraph. If the paragraph fills the page, this lies past
            // the bottom and the test that follows draws nothing more.
            from = box.bottom() + Edge;
        }
        if (from < bottom - Edge)
            document->drawContents(&painter, QRectF(0, from, pageSize.width(), bottom - Edge - from));
        painter.restore();
        // Drawn after the restore, so the rectangle is in printer dots and not scaled with the
        // text. Pen width 0 is Qt's cosmetic pen, one device pixel wide.
        if (drawMargins) {
            painter.setPen(QPen(QColor(Colours.GradientDark), 0, Qt::DotLine));
            painter.drawRect(body);
        }
    }
    painter.end();
    return pages;
}

// --- TFormAnteprimaSt --------------------------------------------------------------------

TFormAnteprimaSt::TFormAnteprimaSt(QWidget* parent) : QuibDialog(QStringLiteral("FormAnteprimaSt"), parent) {
    // Builds the window once for its whole life; whatever belongs to one report is set later by
    // loadReportLines and showReport.
    setModal(true);
    resize(780, 560);
    SetCaption(this, QString::fromUtf8(TextReportCaptionPrefix));
    auto* layout = new QVBoxLayout(this);
    auto* menus = new QMenuBar(this);
    layout->setMenuBar(menus);

    QMenu* file = menus->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("Apri"), this, &TFormAnteprimaSt::openFile);
    file->addAction(QStringLiteral("Salva"), this, [this] { save(); });
    file->addAction(QStringLiteral("Salva con nome"), this, [this] { saveAs(); });
    file->addSeparator();
    file->addAction(QStringLiteral("Anteprima di stampa"), this, &TFormAnteprimaSt::previewPages);
    file->addAction(QStringLiteral("Stampa"), this, &TFormAnteprimaSt::print);
    file->addAction(QStringLiteral("Imposta stampante"), this, [this] { SetUpPrinterPage(this); });
    file->addSeparator();
    file->addAction(QStringLiteral("Esci"), this, &TFormAnteprimaSt::reject);

    Editor = new QTextEdit(this);
    Editor->setObjectName(QStringLiteral("Editor"));
    // Wrapping on screen would break the report's columns, so long lines scroll sideways instead.
    Editor->setLineWrapMode(QTextEdit::NoWrap);
    Editor->setAcceptRichText(true);

    EditMenu = menus->addMenu(QStringLiteral("Modifica"));
    QAction* cut = EditMenu->addAction(QStringLiteral("Taglia"), Editor, &QTextEdit::cut);
    QAction* copy = EditMenu->addAction(QStringLiteral("Copia"), Editor, &QTextEdit::copy);
    QAction* paste = EditMenu->addAction(QStringLiteral("Incolla"), Editor, &QTextEdit::paste);
    QAction* erase = EditMenu->addAction(QStringLiteral("Cancella"), this, [this] { Editor->textCursor().removeSelectedText(); });
    EditMenu->addSeparator();
    EditMenu->addAction(QStringLiteral("Seleziona tutto"), Editor, &QTextEdit::selectAll);
    // updateEditMenu recognises the actions by these names; a name changed here must be changed
    // there too.
    cut->setObjectName(QStringLiteral("Taglia"));
    copy->setObjectName(QStringLiteral("Copia"));
    paste->setObjectName(QStringLiteral("Incolla"));
    erase->setObjectName(QStringLiteral("Cancella"));
    // The signal comes before the menu opens, from the menu bar as well as from the right click
    // below, so both show the present state of selection and clipboard.
    connect(EditMenu, &QMenu::aboutToShow, this, &TFormAnteprimaSt::updateEditMenu);
    Editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Editor, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { EditMenu->exec(Editor->viewport()->mapToGlobal(at)); });

    QMenu* fonts = menus->addMenu(QStringLiteral("&Caratteri"));
    fonts->addAction(QStringLiteral("Font..."), this, &TFormAnteprimaSt::chooseFont);
    QMenu* tools = menus->addMenu(QStringLiteral("Utilità"));
    ParametersAction = tools->addAction(QStringLiteral("Parametri"), this, [this] {
        // Set before reject(), which clears it again if the user cancels the question about
        // unsaved changes. showReport returns it once the window has closed.
        parametersWanted_ = true;
        reject();
    });

    layout->addWidget(Editor, 1);
    auto* bottom = new QHBoxLayout;
    FitLabel = new QLabel(this);
    FitLabel->setObjectName(QStringLiteral("FitLabel"));
    bottom->addWidget(FitLabel, 1);
    SaveButton = new QPushButton(QStringLiteral("Salva"), this);
    PreviewButton = new QPushButton(QStringLiteral("Anteprima"), this);
    PrintButton = new QPushButton(QStringLiteral("Stampa"), this);
    ParametersButton = new QPushButton(QStringLiteral("Parametri"), this);
    ExitButton = new QPushButton(QStringLiteral("Esci"), this);
    for (QPushButton* b : {SaveButton, PreviewButton, PrintButton, ParametersButton, ExitButton}) {
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    layout->addLayout(bottom);
    // The window closes only when the text was really written; after a cancelled dialog or a
    // failed write it stays open with the text.
    connect(SaveButton, &QPushButton::clicked, this, [this] {
        if (save()) reject();
    });
    connect(PreviewButton, &QPushButton::clicked, this, &TFormAnteprimaSt::previewPages);
    connect(PrintButton, &QPushButton::clicked, this, &TFormAnteprimaSt::print);
    connect(ParametersButton, &QPushButton::clicked, ParametersAction, &QAction::trigger);
    connect(ExitButton, &QPushButton::clicked, this, &TFormAnteprimaSt::reject);
}

// The label's colour is set after the base class has applied its own, so that it stands.
// loadReportLines calls this too, because the warning can differ from report to report.
void TFormAnteprimaSt::applyColours() {
    QuibDialog::applyColours();
    QPalette p = FitLabel->palette();
    // Blue when the table fits the sheet, red when it is too wide: a message, not a scheme part.
    p.setColor(QPalette::WindowText, TextReportFitWarning ? QColor(255, 0, 0) : QColor(0, 0, 255));
    FitLabel->setPalette(p);
}

// Takes the lines and the fit message the print service has left in its globals. The document's
// default font is set along with the current one: loadFile takes it over for the documents it
// builds. The call belongs before showReport, which marks the loaded text as unmodified.
void TFormAnteprimaSt::loadReportLines() {
    QFont font = ReportPrintFont();
    if (!TextReportEditorFont.isEmpty()) font.fromString(TextReportEditorFont);
    Editor->document()->setDefaultFont(font);
    Editor->setCurrentFont(font);
    Editor->setPlainText(TextReportLines.join(QLatin1Char('\n')));
    Editor->moveCursor(QTextCursor::Start);
    FitLabel->setText(TextReportFitLabel);
    applyColours();
}

// Runs the window until it is closed and returns true only when it was left through "Parametri".
// For a finished report that choice is hidden.
bool TFormAnteprimaSt::showReport(bool finished) {
    // This placeholder name is what makes save() ask for a file name.
    PathName = QString::fromLatin1(TextReportNoName);
    SetCaption(this, QString::fromUtf8(TextReportCaptionPrefix));
    ParametersButton->setVisible(!finished);
    ParametersAction->setVisible(!finished);
    SaveButton->setVisible(false);
    Editor->setReadOnly(false);
    // The text just loaded must not count as a change, or closing at once would ask whether to
    // save it.
    Editor->document()->setModified(false);
    parametersWanted_ = false;
    exec();
    return parametersWanted_;
}

// The name is kept as the user chose it, possibly without an extension. Whoever opens the file has
// to pass it through WithRtfExtension first, as save() does.
void TFormAnteprimaSt::setPathName(const QString& path) {
    PathName = path;
    SetCaption(this, QString::fromUtf8(TextReportCaptionPrefix) + QFileInfo(path).fileName());
}

bool TFormAnteprimaSt::loadFile(const QString& path) {
    // What is read now is what a later save of the text may replace without asking.
    RememberFileStamp(path);
    if (IsPlainTextFile(path)) {
        QStringList lines;
        QString error;
        if (!ReadLineFile(path, lines, &error)) {
            ErrorBox(QStringLiteral("Impossibile leggere il file ") + path + (error.isEmpty() ? QString() : "\n" + error));
            return false;
        }
        Editor->setPlainText(lines.join(QLatin1Char('\n')));
    } else {
        RtfDocument rtf;
        if (!ReadRtfFile(path, rtf)) {
            ErrorBox(QStringLiteral("Impossibile leggere il file ") + path);
            return false;
        }
        QTextDocument loaded;
        // Set before filling, so that text to which the RTF gives no font appears in the report's
        // font.
        loaded.setDefaultFont(Editor->document()->defaultFont());
        FillTextDocument(rtf, loaded, true);
        // QTextEdit does not take over a document handed to it, so the clone gets the editor as
        // its parent. The document shown before, being the editor's child, is deleted by this
        // call: no pointer to it may be kept across loadFile.
        Editor->setDocument(loaded.clone(Editor));
    }
    Editor->moveCursor(QTextCursor::Start);
    Editor->document()->setModified(false);
    return true;
}

// Writes the text without touching the modified flag or PathName. The preview relies on this: it
// writes its own copy, and the user's text must still count as unsaved afterwards.
bool TFormAnteprimaSt::saveFile(const QString& path) {
    QString error;
    bool saved = false;
    if (IsPlainTextFile(path)) {
        QStringList lines;
        // Each paragraph becomes one line of the file. A line break typed inside a paragraph is
        // turned into a space so that it cannot split that line.
        for (QTextBlock b = Editor->document()->begin(); b.isValid(); b = b.next())
            lines << QString(b.text()).replace(QChar::LineSeparator, QLatin1Char(' '));
        saved = WriteLineFile(path, lines, &error);
    } else {
        saved = WriteRtfFile(path, *Editor->document(), &error);
    }
    if (!saved) {
        ErrorBox(QStringLiteral("Impossibile salvare il file ") + path + (error.isEmpty() ? QString() : "\n" + error));
        return false;
    }
    // The program's own write changes the file, so its new state is remembered; otherwise the next
    // save would take it for another program's change.
    RememberFileStamp(path);
    return true;
}

void TFormAnteprimaSt::openFile() {
    FileDialogRequest request;
    request.filter = QString::fromLatin1(TextReportFilter);
    request.startFolder = ProgramFolder;
    const QString chosen = ChooseOpenFile(request);
    if (chosen.isEmpty()) return;
    const QString path = WithRtfExtension(chosen);
    if (!loadFile(path)) return;
    setPathName(chosen);
}

// True only when the text is on disk. A report without a name goes through saveAs, which sets the
// name and calls back here, this time reaching the write.
bool TFormAnteprimaSt::save() {
    if (PathName == QLatin1String(TextReportNoName)) return saveAs();
    // Another program (a second copy of this one) may have saved the text since it was read.
    if (!ConfirmSaveOverChangedFile(WithRtfExtension(PathName), TextReportDocumentNoun)) return false;
    if (!saveFile(WithRtfExtension(PathName))) return false;
    Editor->document()->setModified(false);
    return true;
}

// False when the user cancels the file window or declines the overwrite; in both cases the present
// name is kept.
bool TFormAnteprimaSt::saveAs() {
    FileDialogRequest request;
    request.filter = QString::fromLatin1(TextReportFilter);
    request.startFolder = ProgramFolder;
    request.fileName = PathName;
    const QString chosen = ChooseSaveFile(request);
    if (chosen.isEmpty()) return false;
    // The file window asked about the name as typed; the name with "rtf" added may be
    // another file that exists.
    if (WithRtfExtension(chosen) != chosen && !ConfirmOverwrite(WithRtfExtension(chosen))) return false;
    // The user agreed to replace that file as it is now: no second question about it.
    RememberFileStamp(WithRtfExtension(chosen));
    setPathName(chosen);
    return save();
}

// The preview gets the text through an RTF file in the data folder, overwritten each time, so it
// shows what an RTF save would contain. If the write fails, saveFile has already said so and no
// preview opens.
void TFormAnteprimaSt::previewPages() {
    const QString path = DataFilePath(QStringLiteral("Anteprima.rtf"));
    if (!saveFile(path)) return;
    TFormAnteprimaSt3 preview(path, this);
    preview.exec();
}

// Sets the job name on the shared printer, so it needs a guard around it, as in print(). Any page
// count above 0 means that the drawing was carried out.
bool TFormAnteprimaSt::printTo(QPrinter& printer) {
    printer.setDocName(GridPrintJobName().isEmpty() ? PathName : GridPrintJobName());
    return PrintTextDocumentPages(*Editor->document(), printer, false) > 0;
}

void TFormAnteprimaSt::print() {
    QPrinter& printer = ProgramPrinter();
    // Taken before the dialog, whose choices of pages and copies hold for this print alone.
    PrinterStateGuard keep(printer);
    if (!AskPrintDialog().accepted) return;
    // The watch itself reports a queue that refuses or holds the job, and returns true for it.
    // Only a drawing that could not be done comes back false and is reported here, so the user
    // does not get two messages.
    if (!PrintWithWatch(printer, [this](QPrinter& p) { return printTo(p); })) ReportPrintRefused(printer);
}

void TFormAnteprimaSt::chooseFont() {
    const std::optional<QFont> font = ChooseFont(Editor->currentFont());
    if (!font) return;
    QTextCharFormat format;
    format.setFont(*font);
    // Applies to the selection or, with nothing selected, to what is typed next.
    Editor->mergeCurrentCharFormat(format);
}

void TFormAnteprimaSt::updateEditMenu() {
    const bool selected = Editor->textCursor().hasSelection();
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    for (QAction* a : EditMenu->actions()) {
        const QString name = a->objectName();
        if (name == QLatin1String("Incolla")) a->setEnabled(clip && clip->hasText());
        if (name == QLatin1String("Taglia") || name == QLatin1String("Copia") || name == QLatin1String("Cancella"))
            a->setEnabled(selected);
    }
}

// The one way out: the menu, the buttons, "Parametri" and the window's close button all end here,
// so the question about unsaved changes cannot be passed by. Answering no drops the changes.
void TFormAnteprimaSt::reject() {
    if (Editor->document()->isModified()) {
        const int answer = AskQuestion(QString(), QStringLiteral("Salvare le modifiche %1?").arg(PathName), false, true);
        if (answer == AnswerCancel) {
            // The window stays open, so the wish for the parameters is withdrawn; left set, a
            // later plain exit would be taken for "Parametri".
            parametersWanted_ = false;
            return;
        }
        if (answer == AnswerYes && !save()) {
            parametersWanted_ = false;
            return;
        }
    }
    // The window is reused, so the text is emptied and marked unmodified before closing; the next
    // use starts without a question about the old report.
    Editor->clear();
    Editor->document()->setModified(false);
    FitLabel->clear();
    QuibDialog::reject();
}

void TFormAnteprimaSt::closeEvent(QCloseEvent* event) {
    // Accepting the event would close the window even when the user cancels. It is ignored, and
    // reject() hides the dialog if the user agrees.
    event->ignore();
    reject();
}

// May be called again: the existing window is kept and the new parent is then ignored.
void CreateFormAnteprimaSt(QWidget* parent) {
    if (!FormAnteprimaSt) FormAnteprimaSt = new TFormAnteprimaSt(parent);
    InstallTextReportView(&TheView);
}

// The view is withdrawn before the window goes. This has to run while the parent given at creation
// still lives, because Qt deletes the window with its parent and the pointer here would not know.
void DestroyFormAnteprimaSt() {
    InstallTextReportView(nullptr);
    delete FormAnteprimaSt;
    FormAnteprimaSt = nullptr;
}

// --- TFormAnStParametri --------------------------------------------------------------------

TFormAnStParametri::TFormAnStParametri(const TextReportParameters& parameters, bool showRendererChoice,
                                       QWidget* parent)
    : QuibDialog(QStringLiteral("FormAnStParametri"), parent), start_(parameters) {
    // Fills the controls from the parameters; start_ keeps the full set for parameters() to build
    // on. The signals are connected only after the values are set, so filling the dialog triggers
    // none of the handlers.
    SetCaption(this, QStringLiteral("Parametri di Stampa"));
    landscape_ = parameters.Landscape;
    portraitWidth_ = parameters.PortraitWidth;
    landscapeWidth_ = parameters.LandscapeWidth;
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* form = new QFormLayout;
    auto spin = [this](int min, int max, int value) {
        auto* s = new QSpinBox(this);
        s->setRange(min, max);
        s->setValue(value);
        return s;
    };
    FontSizeEdit = spin(1, 99, parameters.FontSize);
    LineSpacingEdit = spin(0, 999, parameters.LineSpacing);
    SheetWidthEdit = spin(0, 9999, landscape_ ? landscapeWidth_ : portraitWidth_);
    form->addRow(QStringLiteral("Dimensione carattere"), FontSizeEdit);
    form->addRow(QStringLiteral("Interlinea"), LineSpacingEdit);
    form->addRow(QStringLiteral("Larghezza foglio mm"), SheetWidthEdit);
    left->addLayout(form);

    WrapBox = new QCheckBox(QStringLiteral("Dividere i dati lunghi su più righe"), this);
    // The number of extra lines decides whether the box is ticked: 2 gives a ticked box with 2, 0
    // an unticked one.
    WrapBox->setChecked(parameters.WrapLines > 0);
    WrapLinesLabel = new QLabel(QStringLiteral("Righe aggiuntive"), this);
    WrapLinesEdit = spin(0, 99, parameters.WrapLines);
    CutWordsBox = new QCheckBox(QStringLiteral("Troncare le parole"), this);
    CutWordsBox->setChecked(parameters.CutWords);
    left->addWidget(WrapBox);
    auto* wrapRow = new QHBoxLayout;
    wrapRow->addWidget(WrapLinesLabel);
    wrapRow->addWidget(WrapLinesEdit);
    wrapRow->addWidget(CutWordsBox);
    left->addLayout(wrapRow);
    RowRulesBox = new QCheckBox(QStringLiteral("Riga separatrice orizzontale"), this);
    ColumnRulesBox = new QCheckBox(QStringLiteral("Riga separatrice verticale"), this);
    MinimiseBox = new QCheckBox(QStringLiteral("Minimizza Larghezza"), this);
    RowRulesBox->setChecked(parameters.RowRules);
    ColumnRulesBox->setChecked(parameters.ColumnRules);
    MinimiseBox->setChecked(parameters.MinimiseWidth);
    for (QCheckBox* b : {RowRulesBox, ColumnRulesBox, MinimiseBox}) left->addWidget(b);

    auto* printerRow = new QHBoxLayout;
    PrinterButton = new QPushButton(QStringLiteral("Imposta stampante"), this);
    SheetButton = new QPushButton(this);
    printerRow->addWidget(PrinterButton);
    printerRow->addWidget(SheetButton);
    left->addLayout(printerRow);

    auto* renderer = new QGroupBox(QStringLiteral(" Prossima stampa "), this);
    RendererGroup = renderer;
    auto* rendererLayout = new QHBoxLayout(renderer);
    TextRadio = new QRadioButton(QStringLiteral("Testo -> Word"), renderer);
    TabularRadio = new QRadioButton(QStringLiteral("Tabellare"), renderer);
    rendererLayout->addWidget(TextRadio);
    rendererLayout->addWidget(TabularRadio);
    (parameters.NextTabular ? TabularRadio : TextRadio)->setChecked(true);
    // Even when hidden, the radio buttons carry the value passed in, so parameters() can read them
    // in either case.
    renderer->setVisible(showRendererChoice);
    left->addWidget(renderer);
    left->addStretch();

    auto* buttons = new QHBoxLayout;
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Annulla"), this);
    OkButton->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    left->addLayout(buttons);
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    ColumnsCaption = new QPushButton(QStringLiteral("Scegliere i dati da stampare : "), this);
    ColumnsCaption->setFlat(true);
    ColumnList = new QListWidget(this);
    for (qsizetype i = 0; i < parameters.ColumnCaptions.size(); ++i) {
        auto* item = new QListWidgetItem(parameters.ColumnCaptions.at(i), ColumnList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A column without an entry in ColumnTicks starts unticked: with four captions and three
        // ticks, the fourth is off.
        item->setCheckState(i < parameters.ColumnTicks.size() && parameters.ColumnTicks.at(i) ? Qt::Checked
                                                                                             : Qt::Unchecked);
    }
    right->addWidget(ColumnsCaption);
    right->addWidget(ColumnList, 1);
    layout->addLayout(right, 1);

    connect(WrapBox, &QCheckBox::toggled, this, [this](bool on) {
        // Dividing long data with 0 extra lines would have no effect, so ticking the box raises 0
        // to 1; a number already there is kept.
        if (on && WrapLinesEdit->value() == 0) WrapLinesEdit->setValue(1);
        showWrapControls();
    });
    connect(ColumnsCaption, &QPushButton::clicked, this, &TFormAnStParametri::toggleAllColumns);
    connect(PrinterButton, &QPushButton::clicked, this, &TFormAnStParametri::setUpPrinter);
    connect(SheetButton, &QPushButton::clicked, this, &TFormAnStParametri::setUpPrinter);
    // A click on the renderer choice ends the dialog, so the other renderer can take over.
    connect(TextRadio, &QRadioButton::clicked, this, &QDialog::reject);
    connect(TabularRadio, &QRadioButton::clicked, this, &QDialog::reject);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The orientation does not change here; the call gives the sheet button its caption and leaves
    // the width as it is.
    setLandscape(landscape_);
    showWrapControls();
}

void TFormAnStParametri::showWrapControls() {
    const bool on = WrapBox->isChecked();
    WrapLinesLabel->setVisible(on);
    WrapLinesEdit->setVisible(on);
    CutWordsBox->setVisible(on);
}

// The width typed has to be stored under the old orientation before landscape_ changes. With 200
// typed for portrait and 297 kept for landscape, turning the sheet stores 200 and shows 297;
// turning it back shows 200 again.
void TFormAnStParametri::setLandscape(bool landscape) {
    // The field keeps the width of the orientation it showed.
    if (landscape_)
        landscapeWidth_ = SheetWidthEdit->value();
    else
        portraitWidth_ = SheetWidthEdit->value();
    landscape_ = landscape;
    SheetWidthEdit->setValue(landscape_ ? landscapeWidth_ : portraitWidth_);
    SheetButton->setText(landscape_ ? QStringLiteral("Foglio Orizzontale") : QStringLiteral("Foglio Verticale"));
}

// Both the printer button and the sheet button come here. No guard is held, so the page set-up
// stays on the program's printer after the dialog, and its orientation is taken over from there;
// on cancel nothing changes.
void TFormAnStParametri::setUpPrinter() {
    if (!SetUpPrinterPage(this)) return;
    setLandscape(ProgramPrinter().pageLayout().orientation() == QPageLayout::Landscape);
}

void TFormAnStParametri::toggleAllColumns() {
    if (ColumnList->count() == 0) return;
    // The first row decides for all: ticks on, off, on become all off, and the next click turns
    // them all on.
    const Qt::CheckState state =
        ColumnList->item(0)->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    for (int i = 0; i < ColumnList->count(); ++i) ColumnList->item(i)->setCheckState(state);
}

// Starts from the set the dialog was opened with, so whatever it does not show passes through
// unchanged. The width in the field belongs to the orientation shown; the other one comes from the
// stored value. It can be read after the dialog has closed, whichever way it ended.
TextReportParameters TFormAnStParametri::parameters() const {
    TextReportParameters p = start_;
    p.FontSize = FontSizeEdit->value();
    p.LineSpacing = LineSpacingEdit->value();
    p.Landscape = landscape_;
    p.PortraitWidth = landscape_ ? portraitWidth_ : SheetWidthEdit->value();
    p.LandscapeWidth = landscape_ ? SheetWidthEdit->value() : landscapeWidth_;
    p.Wrap = WrapBox->isChecked();
    p.WrapLines = WrapLinesEdit->value();
    p.CutWords = CutWordsBox->isChecked();
    p.RowRules = RowRulesBox->isChecked();
    p.ColumnRules = ColumnRulesBox->isChecked();
    p.MinimiseWidth = MinimiseBox->isChecked();
    p.ColumnTicks.clear();
    for (int i = 0; i < ColumnList->count(); ++i) p.ColumnTicks << (ColumnList->item(i)->checkState() == Qt::Checked);
    p.NextTabular = TabularRadio->isChecked();
    return p;
}

bool RunTextReportParameters(const TextGrid& grid, int firstColumn, int lastColumn, QString& columnFlags,
                             bool showRendererChoice, QWidget* parent) {
    TextReportParameters start = TextReportParametersFor(grid, firstColumn, lastColumn, columnFlags);
    // The program-wide choice of renderer replaces whatever the grid's parameters carry.
    start.NextTabular = NextPrintTabular;
    TFormAnStParametri dialog(start, showRendererChoice, parent);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    // Read even when the dialog was not confirmed, because a click on a renderer closes it as a
    // rejection and that choice must still be kept. After "Annulla" the radio buttons are
    // unchanged, so the same value is written back. The other parameters are applied only on OK.
    const TextReportParameters chosen = dialog.parameters();
    if (showRendererChoice) NextPrintTabular = chosen.NextTabular;
    if (confirmed) ApplyTextReportParameters(chosen, columnFlags);
    return confirmed;
}

// --- TFormAnteprimaSt3 ---------------------------------------------------------------------

TFormAnteprimaSt3::TFormAnteprimaSt3(const QString& file, QWidget* parent)
    : QuibDialog(QStringLiteral("FormAnteprimaSt3"), parent) {
    setModal(true);
    resize(820, 640);
    SetCaption(this, QString::fromUtf8(TextReportCaptionPrefix) + QFileInfo(file).fileName());
    // The preview draws from this document, a child of the window, and not from the editor's. If
    // the file cannot be read it stays empty and the window opens with one blank page after the
    // message.
    Document = new QTextDocument(this);
    Document->setDefaultFont(ReportPrintFont());
    RtfDocument rtf;
    if (ReadRtfFile(file, rtf))
        FillTextDocument(rtf, *Document, true);
    else
        ErrorBox(QStringLiteral("Impossibile leggere il file ") + file);

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Visualizzare: "), this));
    ScaleMode = new QComboBox(this);
    ScaleMode->addItems({QStringLiteral("Altezza"), QStringLiteral("Larghezza"), QStringLiteral("Zoom"),
                         QStringLiteral("Più pagine")});
    ScaleMode->setCurrentIndex(1);
    bar->addWidget(ScaleMode);
    ZoomLabel = new QLabel(QStringLiteral("Zoom %"), this);
    ZoomEdit = new QSpinBox(this);
    ZoomEdit->setRange(1, 500);
    ZoomEdit->setValue(100);
    bar->addWidget(ZoomLabel);
    bar->addWidget(ZoomEdit);
    MarginsBox = new QCheckBox(QStringLiteral("Margini"), this);
    bar->addWidget(MarginsBox);
    PageLabel = new QLabel(this);
    bar->addWidget(PageLabel);
    bar->addStretch();
    PrintButton = new QPushButton(QStringLiteral("&Stampa"), this);
    ExitButton = new QPushButton(QStringLiteral("&Esci"), this);
    PrintButton->setAutoDefault(false);
    ExitButton->setAutoDefault(false);
    bar->addWidget(PrintButton);
    bar->addWidget(ExitButton);
    layout->addLayout(bar);

    // Taken before the preview gets the printer and before the page range is reset below, so the
    // printer returns to its earlier state when the window is destroyed.
    keepPrinter_ = std::make_unique<PrinterStateGuard>(ProgramPrinter());
    // The preview works on the program's printer itself, which gives it the paper, margins and
    // resolution of the real print. QPrintPreviewWidget does not own a printer passed to it.
    Preview = new QPrintPreviewWidget(&ProgramPrinter(), this);
    layout->addWidget(Preview, 1);
    connect(Preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { PrintTextDocumentPages(*Document, *printer, MarginsBox->isChecked()); });
    connect(Preview, &QPrintPreviewWidget::previewChanged, this, &TFormAnteprimaSt3::updatePages);
    connect(ScaleMode, &QComboBox::currentIndexChanged, this, &TFormAnteprimaSt3::applyScale);
    connect(ZoomEdit, &QSpinBox::valueChanged, this, &TFormAnteprimaSt3::applyScale);
    // The dotted frame is drawn into the pages themselves, so turning it on or off means drawing
    // them again.
    connect(MarginsBox, &QCheckBox::toggled, Preview, &QPrintPreviewWidget::updatePreview);
    connect(PrintButton, &QPushButton::clicked, this, &TFormAnteprimaSt3::print);
    connect(ExitButton, &QPushButton::clicked, this, &QDialog::reject);
    // Every page in the preview.
    ProgramPrinter().setPrintRange(QPrinter::AllPages);
    ProgramPrinter().setFromTo(0, 0);
    // "Larghezza" was selected before the signals were connected, so the scale has to be applied
    // once by hand.
    applyScale();
    Preview->updatePreview();
}

TFormAnteprimaSt3::~TFormAnteprimaSt3() = default;

int TFormAnteprimaSt3::pageCount() const { return Preview->pageCount(); }

void TFormAnteprimaSt3::updatePages() { PageLabel->setText(QStringLiteral("Pag. %1").arg(Preview->pageCount())); }

// Modes follow the order of the list: 0 fits the height, 1 the width, 2 uses the percentage (150
// gives a factor of 1.5) and 3 shows all pages. The view mode is set before the fit, which works
// on the pages as they are then arranged.
void TFormAnteprimaSt3::applyScale() {
    const int mode = ScaleMode->currentIndex();
    ZoomLabel->setVisible(mode == 2);
    ZoomEdit->setVisible(mode == 2);
    Preview->setViewMode(mode == 3 ? QPrintPreviewWidget::AllPagesView : QPrintPreviewWidget::SinglePageView);
    switch (mode) {
    case 0: Preview->fitInView(); break;
    case 2:
        Preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
        Preview->setZoomFactor(ZoomEdit->value() / 100.0);
        break;
    case 3: Preview->fitInView(); break;
    default: Preview->fitToWidth(); break;
    }
}

void TFormAnteprimaSt3::print() {
    // Paginates again first, so the page count offered in the dialog matches the printer as it is
    // now set.
    Preview->updatePreview();
    const int pages = Preview->pageCount();
    QPrinter& printer = ProgramPrinter();
    // A second guard inside the one held by the window: when this print ends, the printer goes
    // back to the preview's state with all pages, not to the state before the preview.
    PrinterStateGuard keep(printer);
    const PrintDialogReply reply = AskPrintDialog(pages);
    if (!reply.accepted) return;
    printer.setDocName(GridPrintJobName().isEmpty() ? windowTitle() : GridPrintJobName());
    // The margins are drawn in the preview only, never on paper.
    const QList<int> listed = reply.allPages ? QList<int>() : reply.pages;
    // An empty list, whether for all pages or because the dialog gave none, leaves the choice to
    // the range set on the printer. As in the report window, only a drawing that failed is
    // reported here.
    if (!PrintWithWatch(printer, [this, &listed](QPrinter& p) {
            return PrintTextDocumentPages(*Document, p, false, listed) > 0;
        }))
        ReportPrintRefused(printer);
}

}  // namespace quib
