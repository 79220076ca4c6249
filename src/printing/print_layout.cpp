/*
 * Holds the layout of the print in hand in one global record, fills it with the defaults of the
 * current kind, and stores it as a text file with one value a line. The lines carry no names, so
 * PrintLayoutLines() and ReadPrintLayoutLines() must go through the same fields in the same order.
 * Loading sets the defaults first and then reads over them, which lets a short file or a bad
 * number fall back to a default. PrintDocumentKind has to be set before any of this, because it
 * picks the defaults, the title slot and the file. The dialog notes have a file of their own,
 * which is deleted when the notes are empty.
 */
#include "printing/print_layout.h"

#include "core/dialogs.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/text.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace quib {

PrintLayoutRecord PrintLayout;
double CertificateAmount = 0;
CertificateDateWords CertificateDate;

void InitPrintFont(RecFontPrSt& font) { font = RecFontPrSt{QStringLiteral("Arial"), 0, 10, 0}; }

void SetPrintFont(RecFontPrSt& font, const QString& name, int style, int size, int colour) {
    font = RecFontPrSt{name, style, size, colour};
}

// Gives 0 to 5 for negative kinds too: -1 % 6 is -1 in C++, and adding 6 before the second
// remainder makes it 5. Kinds six apart share a slot, such as 0, 6, 30 and 36.
int PrintTitleSlot(int kind) { return ((kind % 6) + 6) % 6; }

QString GetPrintTitle() { return PrintLayout.CustomTitles[std::size_t(PrintTitleSlot(PrintDocumentKind))]; }

void SetPrintTitle(const QString& text) {
    PrintLayout.CustomTitles[std::size_t(PrintTitleSlot(PrintDocumentKind))] = text;
}

namespace {

// Fills from the first column on. The list must not be longer than ColumnPercents, as the index is
// not checked; the lists below have nine values each.
void SetColumnPercents(std::initializer_list<int> percents) {
    std::size_t i = 0;
    for (int p : percents) PrintLayout.ColumnPercents[i++] = p;
}

void OptionsOff(std::initializer_list<int> indexes) {
    for (int i : indexes) PrintLayout.OptionFlags[std::size_t(i)] = false;
}

// Both ends are included: (8, 8) turns off one column, (5, 8) four.
void ColumnsOff(int from, int to) {
    for (int i = from; i <= to; ++i) PrintLayout.ColumnPrintFlags[std::size_t(i)] = false;
}

// A null page leaves the page signatures alone and sets only the first two of the end signatures.
// The remaining entries keep their values in either case.
void SetSignatures(std::array<QString, 3>* page, std::array<QString, 6>& end, const char* first,
                   const char* second) {
    if (page) {
        (*page)[0] = QString::fromUtf8(first);
        (*page)[1] = QString::fromUtf8(second);
    }
    end[0] = QString::fromUtf8(first);
    end[1] = QString::fromUtf8(second);
}

// Sets only what differs from a fresh PrintLayoutRecord. Run on a record already in use, it would
// leave options and columns switched off by the previous kind, so SetDefaultPrintLayout() resets
// the record first.
void ApplyKindDefaults(int kind) {
    PrintLayoutRecord& l = PrintLayout;
    switch (kind) {
    case 4:
    case 5:
        SetColumnPercents({3, 6, 11, 1, 1, 1, 1, 1, 1});
        OptionsOff({5, 6});
        l.SortOrder = 2;
        return;
    case 6:
    case 7:
        SetColumnPercents({13, 26, 13, 1, 1, 1, 1, 1, 1});
        l.EndSignatures[0] = QStringLiteral("l'Impresa");
        return;
    case 8: SetColumnPercents({3, 9, 9, 9, 9, 12, 12, 12, 12}); return;
    case 9:
    case 10:
    case 11:
    case 36:
    case 37:
    case 38: SetColumnPercents({5, 5, 1, 1, 1, 1, 1, 9, 13}); return;
    case 30:
        SetColumnPercents({3, 5, 10, 6, 7, 7, 7, 9, 3});
        OptionsOff({0, 5, 6});
        ColumnsOff(8, 8);
        SetSignatures(&l.PageSignatures, l.EndSignatures, "il Direttore dei Lavori", "l'Appaltatore");
        return;
    case 31:
        SetColumnPercents({4, 7, 1, 9, 11, 13, 1, 1, 1});
        OptionsOff({5, 6});
        ColumnsOff(5, 8);
        SetSignatures(nullptr, l.EndSignatures, "il Direttore dei Lavori", "l'Impresa");
        return;
    case 32:
        SetColumnPercents({5, 11, 12, 3, 13, 13, 1, 1, 1});
        l.PageNumberPosition = 0;
        return;
    case 33:
        SetColumnPercents({3, 5, 10, 3, 4, 8, 10, 13, 13});
        OptionsOff({5, 6});
        SetSignatures(&l.PageSignatures, l.EndSignatures, "il Direttore dei Lavori", "l'Impresa");
        // Has to follow SetSignatures(), which put "l'Impresa" in both places: the pages keep that
        // name and only the end signature changes.
        l.EndSignatures[1] = QStringLiteral("l'Amministrazione");
        return;
    case 34:
        SetColumnPercents({4, 7, 1, 5, 8, 11, 13, 1, 1});
        // "Riporto" (6) stays on: the summary ends on its "Totale".
        OptionsOff({5});
        ColumnsOff(6, 8);
        l.EndSignatures[0] = QStringLiteral("il Tecnico");
        return;
    case 45: SetColumnPercents({4, 3, 6, 7, 6, 9, 9, 3, 1}); return;
    default:  // 0 to 3, 35, 46 and every other kind
        // The article code's column holds a code of 12 characters in the body font on an A4
        // portrait page; the widths follow the font's size, so the share holds at any size.
        SetColumnPercents({3, 14, 6, 7, 7, 7, 8, 9, 12});
        OptionsOff({0, 1, 7, 8, 11});
        l.EndSignatures[0] = QStringLiteral("il Tecnico");
        return;
    }
}

// --- Writing ---------------------------------------------------------------------------------

QString Int(std::int32_t v) { return QString::number(v); }
// The reader is wider than this: it takes any number above zero as true.
QString LayoutFlag(bool v) { return QString::fromLatin1(v ? "1" : "0"); }

// Writes four lines for each font; LayoutReader::font() counts on that number when it skips one.
void WriteFont(QStringList& out, const RecFontPrSt& font) {
    out << CleanText(font.Cart) << Int(font.Styl) << Int(font.Size) << Int(font.Colr);
}

// --- Reading ---------------------------------------------------------------------------------

// One value a line: a line that is missing or does not read leaves the value as it was.
class LayoutReader {
public:
    // Keeps a reference, so the list must outlive the reader.
    explicit LayoutReader(const QStringList& lines) : lines_(lines) {}

    bool has() const { return pos_ < lines_.size(); }
    void skip() { ++pos_; }

    // The whole line must be a decimal number: "12a" leaves the value as it was. The line is used
    // up all the same, so the values after it stay in step.
    void integer(std::int32_t& out) {
        const QString* line = take();
        if (!line) return;
        bool ok = false;
        const int v = TrimBlanks(*line).toInt(&ok, 10);
        if (ok) out = v;
    }
    // 2 reads as true and -1 as false, while a word such as "true" does not read and changes
    // nothing.
    void flag(bool& out) {
        const QString* line = take();
        if (!line) return;
        bool ok = false;
        const int v = TrimBlanks(*line).toInt(&ok, 10);
        if (ok) out = v > 0;
    }
    void real(double& out) {
        const QString* line = take();
        if (!line) return;
        double v = 0;
        if (TryParsePlainReal(*line, v) && std::isfinite(v)) out = v;
    }
    // An empty line counts as a value and clears the text; only a missing line keeps the default.
    void text(QString& out) {
        if (const QString* line = take()) out = *line;
    }
    void font(RecFontPrSt& out) {
        if (!has()) {  // the file ends before the font: its default stays
            pos_ += 4;
            return;
        }
        QString name;
        text(name);
        // A blank name means no font was stored: the standard one is set, and the style, size and
        // colour lines are passed over. That is three lines and not four, because text() has
        // already taken the name.
        if (IsBlank(name)) {
            InitPrintFont(out);
            pos_ += 3;
            return;
        }
        out.Cart = name;
        integer(out.Styl);
        integer(out.Size);
        integer(out.Colr);
    }

private:
    // Moves on by one line even past the end, where it returns null. The pointer leads into the
    // caller's list.
    const QString* take() {
        if (pos_ >= lines_.size()) {
            ++pos_;
            return nullptr;
        }
        return &lines_.at(pos_++);
    }
    const QStringList& lines_;
    qsizetype pos_ = 0;
};

}  // namespace

// The order matters: the reset clears the titles, so the kind's own title can only be put in its
// slot afterwards. The other slots are left as a new record has them.
void SetDefaultPrintLayout() {
    PrintLayout = PrintLayoutRecord();
    SetPrintTitle(GetPrintKindTitle());
    ApplyKindDefaults(PrintDocumentKind);
}

// Shares from 0 to 100 stay as they are, and a larger number keeps only its remainder: 215 becomes
// 13 (215 - 2 * 101).
void UnpackColumnWidths() {
    for (std::int32_t& p : PrintLayout.ColumnPercents) p %= 101;
}

// The order of these lines is the file format. A new field belongs at the end, here and in
// ReadPrintLayoutLines(): files saved without it then keep its default, while a line put in the
// middle would shift every value after it.
QStringList PrintLayoutLines() {
    const PrintLayoutRecord& l = PrintLayout;
    QStringList out;
    out.reserve(PrintLayoutLineCount);
    out << Int(l.LeftMarginPercent) << Int(l.RightMarginPercent) << Int(l.TopMarginPercent)
        << Int(l.BottomMarginPercent);
    for (std::int32_t p : l.ColumnPercents) out << Int(p);
    for (bool f : l.ColumnPrintFlags) out << LayoutFlag(f);
    for (bool f : l.OptionFlags) out << LayoutFlag(f);
    out << LayoutFlag(l.ShortDescription) << LayoutFlag(l.LimitDescriptionLines) << Int(l.DescriptionMaxLines)
        << Int(l.FirstPageNumber) << Int(l.PageNumberPosition) << Int(l.RuleThickness) << Int(l.LabelColour)
        << Int(l.RuleColour) << Int(l.NegativeColour) << LayoutFlag(l.ColourPrint)
        << FormatScientific(l.LineSpacingFactor) << Int(l.ItemFrom) << Int(l.ItemTo) << LayoutFlag(l.ItemRangeOn)
        << LayoutFlag(l.PrintWorkNotes) << QStringLiteral("0") << Int(l.SortOrder) << LayoutFlag(l.NewProgressiveNumber)
        << LayoutFlag(l.SortAscending) << LayoutFlag(l.SummaryOnNewPage) << LayoutFlag(l.NotesOnNewPage) << Int(l.NotesPosition)
        << CleanText(l.PrintDate) << CleanText(l.PrintPlace);
    for (const QString& s : l.PageSignatures) out << CleanText(s);
    for (const QString& s : l.EndSignatures) out << CleanText(s);
    for (const QString& s : l.CustomTitles) out << CleanText(s);
    out << LayoutFlag(l.FitColumnsToFont) << LayoutFlag(l.PrintPageSignatures) << LayoutFlag(l.PrintEndSignatures)
        << LayoutFlag(l.PrintTitle) << Int(l.DiameterFrom) << Int(l.DiameterTo) << LayoutFlag(l.PrintPlaceDate)
        << LayoutFlag(l.Justified) << Int(l.HighlightColour) << LayoutFlag(l.TotalInLire) << LayoutFlag(l.LumpSumOnNewPage)
        << Int(l.BlankLinesAfterLumpSum) << Int(l.CategoryLevel) << LayoutFlag(l.HighlightLumpSum);
    WriteFont(out, l.DefaultFont);
    WriteFont(out, l.DescriptionFont);
    WriteFont(out, l.TitleFont);
    return out;
}

// Changes only the fields whose lines read, so the record must hold sensible values beforehand.
// LoadPrintLayout() sees to that by setting the defaults.
void ReadPrintLayoutLines(const QStringList& lines) {
    PrintLayoutRecord& l = PrintLayout;
    LayoutReader in(lines);
    in.integer(l.LeftMarginPercent);
    in.integer(l.RightMarginPercent);
    in.integer(l.TopMarginPercent);
    in.integer(l.BottomMarginPercent);
    for (std::int32_t& p : l.ColumnPercents) in.integer(p);
    for (bool& f : l.ColumnPrintFlags) in.flag(f);
    for (bool& f : l.OptionFlags) in.flag(f);
    in.flag(l.ShortDescription);
    in.flag(l.LimitDescriptionLines);
    in.integer(l.DescriptionMaxLines);
    in.integer(l.FirstPageNumber);
    in.integer(l.PageNumberPosition);
    in.integer(l.RuleThickness);
    in.integer(l.LabelColour);
    in.integer(l.RuleColour);
    in.integer(l.NegativeColour);
    in.flag(l.ColourPrint);
    in.real(l.LineSpacingFactor);
    in.integer(l.ItemFrom);
    in.integer(l.ItemTo);
    in.flag(l.ItemRangeOn);
    in.flag(l.PrintWorkNotes);
    // Passes over the constant "0" that PrintLayoutLines() writes between PrintWorkNotes and
    // SortOrder. Without this step SortOrder would take that 0 and every later field would be one
    // line off.
    in.skip();
    in.integer(l.SortOrder);
    in.flag(l.NewProgressiveNumber);
    in.flag(l.SortAscending);
    in.flag(l.SummaryOnNewPage);
    in.flag(l.NotesOnNewPage);
    in.integer(l.NotesPosition);
    in.text(l.PrintDate);
    in.text(l.PrintPlace);
    for (QString& s : l.PageSignatures) in.text(s);
    for (QString& s : l.EndSignatures) in.text(s);
    for (QString& s : l.CustomTitles) in.text(s);
    in.flag(l.FitColumnsToFont);
    in.flag(l.PrintPageSignatures);
    in.flag(l.PrintEndSignatures);
    in.flag(l.PrintTitle);
    in.integer(l.DiameterFrom);
    in.integer(l.DiameterTo);
    in.flag(l.PrintPlaceDate);
    in.flag(l.Justified);
    in.integer(l.HighlightColour);
    in.flag(l.TotalInLire);
    in.flag(l.LumpSumOnNewPage);
    in.integer(l.BlankLinesAfterLumpSum);
    in.integer(l.CategoryLevel);
    in.flag(l.HighlightLumpSum);
    in.font(l.DefaultFont);
    in.font(l.DescriptionFont);
    in.font(l.TitleFont);
}

// False means that no file was read, not that the layout is unusable: PrintLayout then holds the
// defaults of the kind. No message is shown.
bool LoadPrintLayout(LayoutTarget target) {
    SetDefaultPrintLayout();
    const QString path = ResolveExistingPath(PrintLayoutFilePath(target));
    if (!QFileInfo(path).isFile()) return false;
    QStringList lines;
    if (!ReadLineFile(path, lines)) return false;
    ReadPrintLayoutLines(lines);
    return true;
}

// Tells the user about a failure itself, so a caller has no need to show a second message.
bool SavePrintLayout(LayoutTarget target) {
    const QString path = ResolveExistingPath(PrintLayoutFilePath(target));
    QString error;
    if (WriteLineFile(path, PrintLayoutLines(), &error)) return true;
    ErrorBox(QStringLiteral("Impossibile salvare il file ") + path + QStringLiteral("\n") + error);
    return false;
}

// A missing file, an unreadable one and an empty one all give an empty list.
QStringList LoadDialogNotes(LayoutTarget target) {
    const QString path = ResolveExistingPath(PrintNotesFilePath(target));
    QStringList lines;
    if (!QFileInfo(path).isFile() || !ReadLineFile(path, lines)) return {};
    return lines;
}

bool SaveDialogNotes(LayoutTarget target, const QStringList& lines) {
    const QString path = ResolveExistingPath(PrintNotesFilePath(target));
    QStringList cleaned;
    cleaned.reserve(lines.size());
    for (const QString& line : lines) cleaned << CleanText(line);
    // Also true for an empty list, so saving no notes removes the file as well. One line with text
    // is enough to keep them all, blank ones included.
    if (std::all_of(cleaned.begin(), cleaned.end(), [](const QString& l) { return l.isEmpty(); })) {
        // With no file there is nothing to delete, and that counts as success.
        if (!QFileInfo::exists(path) || DeleteFileIfExists(path)) return true;
        ErrorBox(QStringLiteral("Impossibile cancellare il file ") + path);
        return false;
    }
    QString error;
    if (WriteLineFile(path, cleaned, &error)) return true;
    ErrorBox(QStringLiteral("Impossibile salvare il file ") + path + QStringLiteral("\n") + error);
    return false;
}

// The kind goes back to 0 first, because SetDefaultPrintLayout() takes the title and the column
// shares from it.
void ResetPrintLayoutState() {
    PrintDocumentKind = 0;
    SetDefaultPrintLayout();
    CertificateAmount = 0;
    CertificateDate = CertificateDateWords();
}

}  // namespace quib
