#pragma once
// The text report's windows: the editor of the report (TFormAnteprimaSt, one for the whole
// run), its parameter dialog (TFormAnStParametri, "Parametri di Stampa") and the paged
// preview of a saved text (TFormAnteprimaSt3).
#include "core/text_grid.h"
#include "core/ui/quib_dialog.h"
#include "printing/text_report.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <memory>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTextDocument;
class QTextEdit;

namespace quib {

class PrinterStateGuard;

inline constexpr char TextReportNoName[] = "SenzaNome";
inline constexpr char TextReportCaptionPrefix[] = "Anteprima di stampa - ";
inline constexpr char TextReportFilter[] = "Rich text files (*.rtf)|*.rtf|Files di testo (*.txt)|*.txt|Tutti i files|*.*";

// Prints a text document on a printer page by page, with margins of at least half an inch
// (or the printer's own when larger); pages outside the printer's from-to range are skipped.
// With drawMargins a thin frame shows the margins. The number of pages.
// listed: the pages the user listed in the print dialog (empty: the printer's range).
int PrintTextDocumentPages(const QTextDocument& document, QPrinter& printer, bool drawMargins,
                           const QList<int>& listed = {});
// The area text pages are written in: the printable area, at least half an inch from each edge
// of the sheet, in the printer painter's coordinates.
QRectF TextPrintArea(QPrinter& printer);

class TFormAnteprimaSt : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormAnteprimaSt(QWidget* parent = nullptr);

    // The report lines (TextReportLines) into the editor, in the print font.
    void loadReportLines();
    // Shown modally; finished: "Parametri" and "Salva" hidden. True when closed through
    // "Parametri".
    bool showReport(bool finished);

    QString PathName = QString::fromLatin1(TextReportNoName);
    QTextEdit* Editor = nullptr;
    QLabel* FitLabel = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* PreviewButton = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* ParametersButton = nullptr;
    QPushButton* ExitButton = nullptr;
    QAction* ParametersAction = nullptr;
    QMenu* EditMenu = nullptr;

    // The commands of the menus.
    void openFile();
    // False when nothing was saved (cancelled or failed).
    bool save();
    bool saveAs();
    void previewPages();
    void print();
    // The editor's text on a printer (the print command after the print dialog); false when
    // the printer could not be opened and nothing was printed.
    bool printTo(QPrinter& printer);
    void chooseFont();
    // Loads a file into the editor (rich text, or plain text for any other extension).
    bool loadFile(const QString& path);
    // Saves the editor to a file: plain text for ".txt", else rich text.
    bool saveFile(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void applyColours() override;

private:
    void setPathName(const QString& path);
    void updateEditMenu();
    bool parametersWanted_ = false;
};

extern TFormAnteprimaSt* FormAnteprimaSt;
// Creates the window and installs it as the text report's view.
void CreateFormAnteprimaSt(QWidget* parent);
void DestroyFormAnteprimaSt();

class TFormAnStParametri : public QuibDialog {
    Q_OBJECT
public:
    TFormAnStParametri(const TextReportParameters& parameters, bool showRendererChoice, QWidget* parent = nullptr);

    // The parameters as the controls show them.
    TextReportParameters parameters() const;

    QSpinBox* FontSizeEdit = nullptr;      // "Dimensione carattere"
    QSpinBox* LineSpacingEdit = nullptr;   // "Interlinea"
    QSpinBox* SheetWidthEdit = nullptr;    // "Larghezza foglio mm"
    QCheckBox* WrapBox = nullptr;          // "Dividere i dati lunghi su più righe"
    QSpinBox* WrapLinesEdit = nullptr;     // "Righe aggiuntive"
    QLabel* WrapLinesLabel = nullptr;
    QCheckBox* CutWordsBox = nullptr;      // "Troncare le parole"
    QCheckBox* RowRulesBox = nullptr;      // "Riga separatrice orizzontale"
    QCheckBox* ColumnRulesBox = nullptr;   // "Riga separatrice verticale"
    QCheckBox* MinimiseBox = nullptr;      // "Minimizza Larghezza"
    QPushButton* ColumnsCaption = nullptr; // "Scegliere i dati da stampare : "
    QListWidget* ColumnList = nullptr;
    QPushButton* PrinterButton = nullptr;  // "Imposta stampante"
    QPushButton* SheetButton = nullptr;    // "Foglio Orizzontale" / "Foglio Verticale"
    QWidget* RendererGroup = nullptr;      // " Prossima stampa "
    QRadioButton* TextRadio = nullptr;     // "Testo -> Word"
    QRadioButton* TabularRadio = nullptr;  // "Tabellare"
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // The sheet orientation changed (after the printer set-up): the width field follows.
    void setLandscape(bool landscape);

private:
    void toggleAllColumns();
    void setUpPrinter();
    void showWrapControls();
    TextReportParameters start_;
    bool landscape_ = false;
    int portraitWidth_ = 210;
    int landscapeWidth_ = 297;
};

// The parameter dialog run modally: true when confirmed with "OK" (settings and columnFlags
// taken). NextPrintTabular takes " Prossima stampa " whatever way it closed.
bool RunTextReportParameters(const TextGrid& grid, int firstColumn, int lastColumn, QString& columnFlags,
                             bool showRendererChoice, QWidget* parent);

class TFormAnteprimaSt3 : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormAnteprimaSt3(const QString& file, QWidget* parent = nullptr);
    ~TFormAnteprimaSt3() override;

    int pageCount() const;
    // "&Stampa": the print dialog on the pages, then the chosen pages on the printer.
    void print();

    QComboBox* ScaleMode = nullptr;  // "Visualizzare: ": "Altezza", "Larghezza", "Zoom", "Più pagine"
    QSpinBox* ZoomEdit = nullptr;    // 1 to 500
    QLabel* ZoomLabel = nullptr;
    QCheckBox* MarginsBox = nullptr;  // "Margini"
    QLabel* PageLabel = nullptr;      // "Pag. %d"
    QPushButton* PrintButton = nullptr;
    QPushButton* ExitButton = nullptr;
    QPrintPreviewWidget* Preview = nullptr;
    QTextDocument* Document = nullptr;

private:
    void applyScale();
    void updatePages();
    // The preview shows every page on the program's printer, which is given back as it was.
    std::unique_ptr<PrinterStateGuard> keepPrinter_;
};

}  // namespace quib
