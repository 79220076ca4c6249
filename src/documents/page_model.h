#pragma once
// Page models: the layout of one graphic page (a cover page or a pre-printed form) in
// millimetres, its text file ".pcp" and the field codes whose captions and values it prints.
// One model is held in memory at a time (LoadedPageModel); loading a model replaces it.
#include <QString>
#include <QStringList>

#include <array>

namespace quib {

// One placed item: a data field, a fixed text or a header line, printable at two places.
struct RecParDoc2 {
    QString Cart1, Cart2;   // font names (blank: keep the current font)
    int Alln1 = 0, Alln2 = 0;  // mod 100: 0 default, 1 left, 2 centred, 3 right; +100: caption first
    int Styl1t = 0, Styl2t = 0;  // 0 plain, 1 bold, 2 italic, 3 bold italic, 4 underline
    int Size1 = 0, Size2 = 0;    // points
    int Colr1 = 0, Colr2 = 0;    // 0x00BBGGRR; negative counts as 0
    double Lung1 = 0, Lung2 = 0;  // box lengths (mm); below 1 the placement is not printed
    double x1 = 0, x2 = 0;        // left edge of the box (mm)
    double y1 = 0, y2 = 0;        // centre line of the box (mm)
    bool DisParamOk = false;      // disabled: never printed
    QString Prefisso, Suffisso;   // around a value that is not blank
    friend bool operator==(const RecParDoc2&, const RecParDoc2&) = default;
};

enum ModelShapeKind {
    ShapeRectangle = 1,
    ShapeLine = 2,
    ShapeRoundRect = 3,
    ShapeEllipse = 4,
    ShapeFilledRect = 5,
    ShapeFilledRoundRect = 6,
};

struct ModelShape {
    QString Name;  // a free note
    int Kind = 0;  // ModelShapeKind; anything else an empty slot
    int LineColour = 0;
    int FillColour = 0;
    int LineWidth = 1;  // 0 or less leaves the shape out
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    friend bool operator==(const ModelShape&, const ModelShape&) = default;
};

struct ModelPicture {
    bool Insert = false;
    QString FileName;  // a bare name lies in the data folder
    int x1 = 0, x2 = 0, y1 = 0, y2 = 0;  // mm; x2 or y2 below 1: from the picture's proportions
    bool CentreH = true;
    bool CentreV = true;
    friend bool operator==(const ModelPicture&, const ModelPicture&) = default;
};

inline constexpr int ModelHeaderCount = 8;
inline constexpr int ModelDataGroups = 5;
inline constexpr int ModelGroupSize = 60;
inline constexpr int ModelFixedCount = 240;
inline constexpr int ModelShapeCount = 180;
inline constexpr int ModelPictureCount = 4;
// Lines of a complete model file.
inline constexpr int PageModelLineCount = 12 + 8 * 18 + 60 * 5 * 17 + 240 * 18 + 180 * 9 + 4 * 8 + 1;

struct PageModel {
    QString Annotation;
    int PageHeight = 0;  // mm; below 2: the A4 proportion of the width
    int PageWidth = 0;
    int TopSpace = 0;    // added to every y and x when drawing (mm)
    int LeftSpace = 0;
    // Carried unchanged: existing files keep their layout.
    bool ReservedFlag = false;
    int Reserved1 = 1;
    int Reserved2 = 279;
    bool StretchPictures = false;
    bool OwnHeaderTexts = false;  // header lines print HeaderTexts instead of UserHeaderLines
    int PrinterFontDelta = 0;     // points added to every size on the printer and in PDF
    std::array<RecParDoc2, ModelHeaderCount> HeaderFields;  // codes 601-608
    std::array<QString, ModelHeaderCount> HeaderTexts;
    // DataFields[g][i - 1] is the field of code (g + 1) x 100 + i.
    std::array<std::array<RecParDoc2, ModelGroupSize>, ModelDataGroups> DataFields;
    std::array<RecParDoc2, ModelFixedCount> FixedFields;  // codes 1001-1240
    std::array<QString, ModelFixedCount> FixedTexts;
    std::array<ModelShape, ModelShapeCount> Shapes;
    std::array<ModelPicture, ModelPictureCount> Pictures;
    int MultiLineWidth = 50;  // characters per line of the two memos; 0: no limit

    // The item of a field code (101-560, 601-608, 1001-1240); null for any other code.
    RecParDoc2* field(int code);
    const RecParDoc2* field(int code) const;
    // PageHeight, or the A4 proportion of the width when PageHeight is below 2.
    int effectiveHeight() const;
    friend bool operator==(const PageModel&, const PageModel&) = default;
};

// The model in memory.
extern PageModel LoadedPageModel;
// The title code 101 prints (set by the renderer for each drawing).
extern QString ModelDocumentTitle;

// The largest font size a model takes (points): larger than any page, so a larger size is a
// damaged or mistyped value; it is refused where it is typed and read, never drawn.
inline constexpr int MaxModelFontSize = 2000;

inline constexpr char PageModelHeader[] = "File parametri copertine per quib";
inline constexpr char PageModelHeaderError[] = "File parametri errato";
inline constexpr char PageModelExt[] = "pcp";

// The model as the lines of its file, and back. A wrong first line, or fewer lines than a
// whole file has (a file cut short), gives false and leaves the model at its defaults; numbers
// that do not parse read as 0 and set badNumber. A font size above MaxModelFontSize reads as 0
// (the current font's size) and, when asked, gives the line number of the first one in
// bigSizeLine (0 when none).
QStringList PageModelLines(const PageModel& model);
bool ReadPageModelLines(const QStringList& lines, PageModel& model, bool& badNumber, int* bigSizeLine = nullptr);
// "Dimensione del carattere oltre 2000 punti alla riga n del file path: non è utilizzata".
QString BigFontSizeMessage(const QString& path, int line);

// Clears LoadedPageModel, then reads the file. A file that can't be opened leaves it cleared
// without a message; a wrong first line or a file cut short: "File parametri errato: " and the
// path, and PageModelDamaged set; a bad number is reported by the path after reading, a font
// size past MaxModelFontSize by BigFontSizeMessage. True when the model was read.
bool LoadPageModel(const QString& path);
// Whether the last LoadPageModel met a damaged file (and said so).
extern bool PageModelDamaged;
// Writes LoadedPageModel to the file whole (the previous file stays when the write fails);
// false, after naming the file, when it can't be written.
bool SavePageModel(const QString& path);

// The SAL the models and the merge keys show: CurrentSalNumber when it is 1..50 (a SAL chosen
// for the document in hand), else the last dated SAL of the job in memory. Never changes it.
int ModelSalNumber();
// The caption (wantCaption) or the value of a field code, computed from the job's data at each
// call, the SAL ones of ModelSalNumber. Unknown codes give a blank text.
QString GetModelFieldValue(int code, bool wantCaption);

// The file of a model named by a bare name or a path: ProgramFolder + bare name + ".pcp",
// found whatever the case of its name on disk.
QString PageModelPath(const QString& name);

}  // namespace quib
