#pragma once
// Draws the page model in memory as one page on one of three devices: the shared preview
// bitmap (PreviewBitmap), the printer page in hand (CurrentPrinterSurface) or the current page
// of the PDF in hand (CurrentPrintPdf). Everything is measured in millimetres on the page and
// turned into device units by one scale per axis.
#include "printing/page_surface.h"

#include <QString>

#include <functional>

namespace quib {

enum class ModelDevice { Preview, Printer, Pdf };

// The state of the last drawing: its device, the units per millimetre and the units added to
// every position (3 on the preview), so that a clicked pixel maps back to model millimetres.
struct ModelRenderState {
    ModelDevice device = ModelDevice::Preview;
    double xScale = 1;
    double yScale = 1;
    int origin = 0;
};
extern ModelRenderState ModelRender;

// "Stampare rettangolo intorno ai dati": every text and picture box outlined, empty texts
// printed "..." (set by the editor; kept while the program runs).
extern bool ModelFrameFlag;
// Lines 2 pixels thicker on the preview (the small previews of the model list).
extern bool ModelThickLines;
// Set when a stand-alone PDF drawing failed (the file is then not kept).
extern bool ModelPdfFailed;

inline constexpr char DefaultModelTitle[] = "Titolo Elaborato";
inline constexpr char NoModelNameError[] = "File parametri copertine non definito";
inline constexpr char DrawFailedError[] = "Durante la stampa";

// Loads the model named (a bare name or a path; its bare name is looked up in the data folder,
// for PDF its "_PDF" variant first) and draws it. Embedded: a print run holds the printer page
// or the PDF page, and the model is drawn on it alone. Errors are shown only with showErrors;
// a failed embedded drawing is not reported here: the caller stops its run with its message.
// True when the model was drawn.
bool RenderPageModel(const QString& name, const QString& title, bool toPreview, bool toPdf, bool showErrors,
                     bool embedded);
// Loads the model a drawing uses: for PDF the "_PDF" variant of its bare name when that has a
// page size, else the model itself. True when the model loaded has a page size.
bool LoadRenderModel(const QString& name, bool forPdf);
// "Parametri foglio non definiti (name)".
QString ModelSizeError(const QString& name);
// After LoadRenderModel failed: ModelSizeError, unless the file was damaged and its reader has
// already named it (one message for one fault).
void ReportModelNotReady(const QString& name);
// Whether a cover model can be drawn (loaded, for PDF its variant): a blank name or a model
// without a page is said once here, and the print then goes without its cover.
bool CoverModelReady(const QString& model, bool forPdf);
// Draws the loaded model on the device of the last RenderPageModel; true on success.
bool DrawPageModel(bool embedded);
// PreviewBitmap replaced by a white bitmap sized for the loaded model.
void CreateModelPreviewBitmap();
// The caption previews of a model give the preview window: blank, a model being one page.
QString GetModelPreviewCaption();
// Whether the loaded model's page is wider than high.
bool ModelIsLandscape();

// The model in memory and the renderer's state to their start-of-run defaults.
void ResetPageModelState();

// Tests: a surface drawn on instead of the device's own (null: the device's own), and a check
// run before each drawing whose false makes the drawing fail.
void SetPageModelSurface(PageSurface* surface);
extern std::function<bool()> PageModelDrawCheck;

}  // namespace quib
