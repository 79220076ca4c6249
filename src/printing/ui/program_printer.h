#pragma once
// The program's one printer (QPrinter lives in Qt's print support, which needs the widgets,
// hence this folder) and the page surface that prints on it.
//
// When no printer is installed the printer is a stand-in profile: A4 portrait at 600 dpi
// writing PDF, so the preview geometry and the PDF files are those of a common printer.
#include "core/dialogs.h"
#include "printing/page_surface.h"
#include "printing/printer_page.h"

#include <QPrinter>
#include <QString>

#include <functional>

class QWidget;

namespace quib {

inline constexpr char PrintRefusedError[] = "Stampa non accettata dalla stampante ";
// "La stampante <name>" before it.
inline constexpr char PrintHeldMessage[] = " è in pausa: la stampa uscirà quando sarà riattivata";

// Created on first use: the system's default printer, or the stand-in.
QPrinter& ProgramPrinter();
// Whether the program's printer is the stand-in profile.
bool ProgramPrinterIsStandIn();
// Makes the program's printer the source of CurrentPrinterPage().
void InstallProgramPrinter();
// Installs the prints of the foundation's windows: the value tables through the grid print
// (core/table_print.h), the text files on the program's printer (core/ui/print_run.h).
void InstallCorePrints();
// The page of a printer: its drawable size in dots, resolution and paper.
PrinterPage PrinterPageOf(const QPrinter& printer);
// Sets a printer up as the stand-in profile: A4 portrait, 600 dpi, the whole sheet, PDF
// output to fileName (empty: no file until one is given).
void SetUpStandInPrinter(QPrinter& printer, const QString& fileName = QString());

// "Scelta stampante": the system's printer dialog on the program's printer, through the
// dialog seam; true when a printer was chosen. What is chosen stays for the later prints.
bool ChoosePrinter(QWidget* parent = nullptr);
// "Imposta stampante": the page set-up dialog (paper, orientation); true when confirmed.
bool SetUpPrinterPage(QWidget* parent = nullptr);
// The print dialog of one print on the program's printer (its choices last for that print
// only: hold a PrinterStateGuard around the dialog and the print).
PrintDialogReply AskPrintDialog(int lastPage = 0, int fromPage = 0, int toPage = 0, bool allPages = true);

// The name a print job carries to the print system: the document's title ("Computo Metrico
// Estimativo", "Libretto dei Ferri" ...) and its file's name.
QString PrintJobName(const QString& documentFile = QString());
// "Stampa non accettata dalla stampante <name>: <reason>" (without a reason, the name alone):
// a job the printer could not begin or its print system refused.
void ReportPrintRefused(const QPrinter& printer, const QString& reason = QString());
// "La stampante <name> è in pausa: la stampa uscirà quando sarà riattivata".
void ReportPrintHeld(const QPrinter& printer);

// One job on a printer, as the print system sees it. A queue of the print system is asked,
// before the job is drawn, whether it takes jobs, and after the job is handed over, what it
// answered and whether it holds the job in a paused queue. A printer writing a PDF file is
// not asked.
class PrintJobWatch {
public:
    explicit PrintJobWatch(const QPrinter& printer);
    // The queue takes no jobs (or cannot be asked): nothing should be drawn.
    bool refused() const { return refused_; }
    // After the printer's painter has ended (ended: it ended well): whether the job was taken.
    bool taken(bool ended);
    // The queue took the job but holds it until it is enabled again.
    bool held() const { return held_; }
    // Says a refusal (an error) or a held job (an information), once; nothing for a job that
    // went through.
    void report();

private:
    const QPrinter& printer_;
    bool queue_ = false;
    bool refused_ = false;
    bool held_ = false;
    bool reported_ = false;
    QString reason_;
};

// A print on a printer with its job watched: nothing is drawn when the queue takes no jobs,
// and a refusal or a held job is said once. draw returns false when the printer could not
// print, which the caller says; true otherwise.
bool PrintWithWatch(QPrinter& printer, const std::function<bool(QPrinter& printer)>& draw);

// What one print sets on a printer (paper, orientation, margins, page range, copies, document
// name) is put back when the print ends, so the next print starts from the printer as the
// user chose it.
class PrinterStateGuard {
public:
    explicit PrinterStateGuard(QPrinter& printer);
    ~PrinterStateGuard();
    PrinterStateGuard(const PrinterStateGuard&) = delete;
    PrinterStateGuard& operator=(const PrinterStateGuard&) = delete;

private:
    QPrinter& printer_;
    QPageLayout layout_;
    QPrinter::PrintRange range_;
    int fromPage_, toPage_;
    int copies_;
    bool collate_;
    bool fullPage_;
    QString docName_;
};

// Prints pages on a printer: begun on construction (unless its queue takes no jobs), each
// beginPage() after the first starts a new sheet, finish() ends the job. report() then says
// what the user must know: a job not begun or refused, or held by a paused queue.
class PrinterSurface : public PainterSurface {
public:
    explicit PrinterSurface(QPrinter& printer);
    ~PrinterSurface() override;
    bool isOpen() const { return open_; }
    QSize pageSize() const override;
    double unitsPerPoint() const override;
    void beginPage() override;
    int pageCount() const override { return pages_; }
    // Ends the job; true when the print system took it.
    bool finish();
    bool held() const { return watch_.held(); }
    void report() { watch_.report(); }

private:
    QPrinter& printer_;
    PrintJobWatch watch_;
    bool open_ = false;
    bool started_ = false;
    int pages_ = 0;
};

}  // namespace quib
