/*
 * Holds the page model in memory, turns it into the lines of its ".pcp" file and back, and
 * computes the text of each field code. The file has no labels, so PageModelLines and
 * ReadPageModelLines must go through the same items in the same order, with WriteField and
 * ReadField as the matching pair for one placed item. LoadPageModel clears LoadedPageModel before
 * reading, and SavePageModel writes whatever it holds. FieldValue draws on the works data, the SAL
 * table and the settings, but also on LoadedPageModel, so a code can give another text once a
 * different model is loaded.
 */
#include "documents/page_model.h"

#include "accounting/accounting_state.h"
#include "accounting/economy_list.h"
#include "accounting/works_data.h"
#include "accounting/works_data_form.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/file_stamp.h"
#include "core/line_file.h"
#include "core/memo_reflow.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/book_rows.h"
#include "printing/output_device.h"

#include <QFileInfo>

#include <cmath>

namespace quib {

// Shared state: besides the layout, its MultiLineWidth, HeaderTexts, OwnHeaderTexts and FixedTexts
// take part in the field values below.
PageModel LoadedPageModel;
QString ModelDocumentTitle;

RecParDoc2* PageModel::field(int code) {
    // The lookup lives in the const overload alone; the cast only takes off the const added here
    // for the call.
    return const_cast<RecParDoc2*>(static_cast<const PageModel&>(*this).field(code));
}

const RecParDoc2* PageModel::field(int code) const {
    if (code >= 101 && code <= 560) {
        // Code 237 gives group 2 and index 37, hence DataFields[1][36]. Codes between the groups
        // have no item: 261 to 299 exceed the group size and 300 has index 0, so they give null.
        const int group = code / 100;
        const int index = code % 100;
        if (index < 1 || index > ModelGroupSize) return nullptr;
        return &DataFields[std::size_t(group - 1)][std::size_t(index - 1)];
    }
    if (code >= 601 && code <= 600 + ModelHeaderCount) return &HeaderFields[std::size_t(code - 601)];
    if (code >= 1001 && code <= 1000 + ModelFixedCount) return &FixedFields[std::size_t(code - 1001)];
    return nullptr;
}

int PageModel::effectiveHeight() const {
    // A width of 210 gives 297 and a width of 100 gives 141 (141.43 rounded). PageHeight itself
    // stays as it was, so a save writes the stored number and not the computed one.
    return PageHeight < 2 ? int(std::lround(PageWidth * 297.0 / 210.0)) : PageHeight;
}

namespace {

// Reals of the file: up to four decimals, trailing zeros cut, the thousands separator set.
constexpr int ModelRealCode = 17;

// An infinity or NaN is written as 0, because ModelReader would count it as a bad number when the
// file is read back.
QString Real(double x) { return FormatNumber(ModelRealCode, false, std::isfinite(x) ? x : 0); }
QString Int(int n) { return QString::number(n); }
QString Flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

// Takes the lines strictly in order: each call uses up exactly one, even when its content is bad,
// so one faulty number can't shift the values after it. The order of the calls is therefore the
// layout of the file. A bad number sets a flag that stays set, and reading goes on with 0.
class ModelReader {
public:
    explicit ModelReader(const QStringList& lines) : in_(lines) {}
    bool bad = false;
    QString text() { return TrimBlanks(in_.next()); }
    int integer() {
        const QString line = in_.next();
        if (TrimBlanks(line).isEmpty()) return 0;  // past the end, or left empty
        bool faulty = false;
        // An empty line has already returned 0 above without setting bad; only text that doesn't
        // parse counts as a fault.
        const int n = NumberLineToInt(TrimBlanks(line), faulty);
        if (faulty) {
            bad = true;
            return 0;
        }
        return n;
    }
    double real() {
        const QString line = TrimBlanks(in_.next());
        if (line.isEmpty()) return 0;
        bool error = false;
        const double x = ParseNumberWithExponent(line, error);
        if (error || !std::isfinite(x)) {
            bad = true;
            return 0;
        }
        return x;
    }
    // Any number above 0 counts as set, though the writer puts only 1 or 0.
    bool flag() { return integer() > 0; }
    // A font size: one past any page reads as 0, and its line is noted.
    int size() {
        const int n = integer();
        if (n <= MaxModelFontSize) return n;
        // Only the first oversized line is kept, since the message names a single one; 0 means
        // none was met.
        if (bigSizeLine == 0) bigSizeLine = int(in_.position());
        return 0;
    }
    int bigSizeLine = 0;
    // Not trimmed, unlike text(): the header line must match to the character.
    QString first() { return in_.next(); }

private:
    LineReader in_;
};

// Puts out 17 lines, the number PageModelLineCount allows for a placed item. A line added, dropped
// or moved here needs the same change in ReadField and in that constant, and existing files would
// no longer fit.
void WriteField(QStringList& out, const RecParDoc2& f) {
    out << Real(f.Lung1) << Real(f.Lung2) << CleanText(f.Cart1) << CleanText(f.Cart2)
        << Int(f.Alln1 * 100 + f.Styl1t) << Int(f.Alln2 * 100 + f.Styl2t) << Int(f.Size1) << Int(f.Size2)
        << Int(f.Colr1) << Int(f.Colr2) << Real(f.x1) << Real(f.x2) << Real(f.y1) << Real(f.y2)
        << Flag(f.DisParamOk) << CleanText(f.Prefisso) << CleanText(f.Suffisso);
}

void ReadField(ModelReader& in, RecParDoc2& f) {
    f.Lung1 = in.real();
    f.Lung2 = in.real();
    f.Cart1 = in.text();
    f.Cart2 = in.text();
    const int packed1 = in.integer();
    const int packed2 = in.integer();
    // Undoes the packing of WriteField: 10201 / 100 gives alignment 102 and 10201 % 100 gives
    // style 1.
    f.Alln1 = packed1 / 100;
    f.Styl1t = packed1 % 100;
    f.Alln2 = packed2 / 100;
    f.Styl2t = packed2 % 100;
    f.Size1 = in.size();
    f.Size2 = in.size();
    f.Colr1 = in.integer();
    f.Colr2 = in.integer();
    f.x1 = in.real();
    f.x2 = in.real();
    f.y1 = in.real();
    f.y2 = in.real();
    f.DisParamOk = in.flag();
    f.Prefisso = in.text();
    f.Suffisso = in.text();
}

}  // namespace

QStringList PageModelLines(const PageModel& m) {
    QStringList out;
    out.reserve(PageModelLineCount);
    out << QString::fromLatin1(PageModelHeader) << CleanText(m.Annotation) << Int(m.PageHeight) << Int(m.PageWidth)
        << Int(m.TopSpace) << Int(m.LeftSpace) << Flag(m.ReservedFlag) << Int(m.Reserved1) << Int(m.Reserved2)
        << Flag(m.StretchPictures) << Flag(m.OwnHeaderTexts) << Int(m.PrinterFontDelta);
    // Each header item is followed by its own text, making 18 lines; the fixed items further down
    // do the same.
    for (int k = 0; k < ModelHeaderCount; ++k) {
        WriteField(out, m.HeaderFields[std::size_t(k)]);
        out << CleanText(m.HeaderTexts[std::size_t(k)]);
    }
    // The item index is the outer loop, so the groups are interleaved: the file holds codes 101,
    // 201, 301, 401, 501, then 102, 202 and so on. The reader nests its loops the same way.
    for (int i = 0; i < ModelGroupSize; ++i)
        for (int g = 0; g < ModelDataGroups; ++g) WriteField(out, m.DataFields[std::size_t(g)][std::size_t(i)]);
    for (int k = 0; k < ModelFixedCount; ++k) {
        WriteField(out, m.FixedFields[std::size_t(k)]);
        out << CleanText(m.FixedTexts[std::size_t(k)]);
    }
    for (const ModelShape& s : m.Shapes)
        out << CleanText(s.Name) << Int(s.Kind) << Int(s.LineColour) << Int(s.LineWidth) << Real(s.x1) << Real(s.x2)
            << Real(s.y1) << Real(s.y2) << Int(s.FillColour);
    for (const ModelPicture& p : m.Pictures)
        out << Flag(p.Insert) << CleanText(p.FileName) << Int(p.x1) << Int(p.x2) << Int(p.y1) << Int(p.y2)
            << Flag(p.CentreH) << Flag(p.CentreV);
    out << Int(m.MultiLineWidth);
    return out;
}

// The model is reset first, so both early returns leave it at its defaults. They also leave
// badNumber and bigSizeLine untouched, so a caller has to set these beforehand, as LoadPageModel
// does. Lines beyond the last expected one are ignored.
bool ReadPageModelLines(const QStringList& lines, PageModel& m, bool& badNumber, int* bigSizeLine) {
    m = PageModel();
    ModelReader in(lines);
    if (in.first() != QLatin1String(PageModelHeader)) return false;
    // Every file this program writes is whole: one that ends early was cut short, and drawn it
    // would show some fields and silently lose the others.
    if (lines.size() < PageModelLineCount) return false;
    m.Annotation = in.text();
    m.PageHeight = in.integer();
    m.PageWidth = in.integer();
    m.TopSpace = in.integer();
    m.LeftSpace = in.integer();
    m.ReservedFlag = in.flag();
    m.Reserved1 = in.integer();
    m.Reserved2 = in.integer();
    m.StretchPictures = in.flag();
    m.OwnHeaderTexts = in.flag();
    m.PrinterFontDelta = in.integer();
    for (int k = 0; k < ModelHeaderCount; ++k) {
        ReadField(in, m.HeaderFields[std::size_t(k)]);
        m.HeaderTexts[std::size_t(k)] = in.text();
    }
    for (int i = 0; i < ModelGroupSize; ++i)
        for (int g = 0; g < ModelDataGroups; ++g) ReadField(in, m.DataFields[std::size_t(g)][std::size_t(i)]);
    for (int k = 0; k < ModelFixedCount; ++k) {
        ReadField(in, m.FixedFields[std::size_t(k)]);
        m.FixedTexts[std::size_t(k)] = in.text();
    }
    for (ModelShape& s : m.Shapes) {
        s.Name = in.text();
        s.Kind = in.integer();
        s.LineColour = in.integer();
        s.LineWidth = in.integer();
        s.x1 = in.real();
        s.x2 = in.real();
        s.y1 = in.real();
        s.y2 = in.real();
        s.FillColour = in.integer();
        // An unnamed line gets its direction as its name.
        if (s.Name.isEmpty() && s.LineWidth > 0 && s.x1 > 0 && s.y1 > 0) {
            // The ends are compared exactly, so a slanted line stays unnamed. Kind isn't looked
            // at, and a name given here goes into the file at the next save.
            if (s.x1 == s.x2)
                s.Name = QStringLiteral("Verticale");
            else if (s.y1 == s.y2)
                s.Name = QStringLiteral("Orizzontale");
        }
    }
    for (ModelPicture& p : m.Pictures) {
        p.Insert = in.flag();
        p.FileName = in.text();
        p.x1 = in.integer();
        p.x2 = in.integer();
        p.y1 = in.integer();
        p.y2 = in.integer();
        p.CentreH = in.flag();
        p.CentreV = in.flag();
    }
    m.MultiLineWidth = in.integer();
    badNumber = in.bad;
    if (bigSizeLine) *bigSizeLine = in.bigSizeLine;
    return true;
}

QString BigFontSizeMessage(const QString& path, int line) {
    // The path goes in last: each arg() call replaces the lowest marker left in the whole text, so
    // a path holding "%1" would otherwise take a later value.
    return QStringLiteral("Dimensione del carattere oltre %1 punti alla riga %2 del file %3: non è utilizzata")
        .arg(MaxModelFontSize)
        .arg(line)
        .arg(path);
}

// Tells apart the two ways LoadPageModel returns false: set for a file that was read but refused,
// clear for one that couldn't be opened.
bool PageModelDamaged = false;

// Bad numbers and oversized fonts are reported but don't fail the load; the result is still true,
// with 0 in their place. Only an unreadable or refused file gives false, and then LoadedPageModel
// is at its defaults.
bool LoadPageModel(const QString& path) {
    LoadedPageModel = PageModel();
    PageModelDamaged = false;
    // What is read now is what a later save of the model may replace without asking.
    RememberFileStamp(path);
    QStringList lines;
    if (!ReadLineFile(path, lines)) return false;
    bool bad = false;
    int bigSizeLine = 0;
    if (!ReadPageModelLines(lines, LoadedPageModel, bad, &bigSizeLine)) {
        // Makes the cleared state hold here too, without relying on what the reader left behind.
        LoadedPageModel = PageModel();
        PageModelDamaged = true;
        ErrorBox(QString::fromLatin1(PageModelHeaderError) + QStringLiteral(": ") + path);
        return false;
    }
    ReportBadNumber(bad, path);
    if (bigSizeLine > 0) ErrorBox(BigFontSizeMessage(path, bigSizeLine));
    return true;
}

bool SavePageModel(const QString& path) {
    QString error;
    if (WriteLineFile(path, PageModelLines(LoadedPageModel), &error)) {
        // The stamp is renewed only after a successful write, so it describes the file as this
        // program last left it; a failed write keeps the earlier stamp.
        RememberFileStamp(path);
        return true;
    }
    ErrorBox(QStringLiteral("Impossibile scrivere il file ") + path + (error.isEmpty() ? QString() : QStringLiteral(": ") + error));
    return false;
}

QString PageModelPath(const QString& name) {
    return ResolveExistingPath(DataFilePath(BareFileName(ToSlashes(TrimBlanks(name))) + QStringLiteral(".") +
                                            QLatin1String(PageModelExt)));
}

// --- Field codes ------------------------------------------------------------------------------

namespace {

QString Amount(double x) { return FormatNumber(Settings.RoundBookAmounts, true, x); }
QString Percent(double x) { return FormatNumber(Settings.RoundPercentages, true, x); }

// A field of the contract-data window: its caption, or what its control shows.
QString WorksField(const char* number, bool wantCaption) {
    const int i = WorksFieldIndex(QString::fromLatin1(number));
    if (i < 0) return QString();
    if (wantCaption) return WorksPage.Captions[std::size_t(i)];
    if (WorksFields[std::size_t(i)].Kind == WorksFieldKind::Global) return GlobalFieldText(i);
    return WorksPage.Values[std::size_t(i)];
}

// Line n (1..15) of a memo, re-wrapped to the model's width when a line is longer than it.
QString MemoLine(const char* number, int n) {
    QStringList lines = WorksPage.value(QString::fromLatin1(number)).split(QLatin1Char('\n'));
    const int width = LoadedPageModel.MultiLineWidth;
    if (width > 0) {
        qsizetype longest = 0;
        for (const QString& line : lines) longest = std::max(longest, line.size());
        if (longest > width) lines = ReflowLines(lines, width);
    }
    return n >= 1 && n <= lines.size() ? lines.at(n - 1) : QString();
}

// The position in each table fixes the code: 102 is the first entry, 110 is "09b" and 114 is "16".
// The tables aren't in numeric order, and moving an entry would change what existing models and
// merge keys print. Their lengths must match the code ranges tested in FieldValue, which does no
// other bounds check.
const char* const GeneralFields[] = {"02", "03", "04", "05", "06", "07", "08", "09", "09b",
                                     "10", "11", "12", "16", "17", "13", "14", "15"};
const char* const ContractFields[] = {"31", "32", "33", "36", "35", "34", "37"};  // 202-208
const char* const AmountFields[] = {"40", "41", "45", "42", "43"};               // 216-220
const char* const NetFields[] = {"44", "46", "43b"};                            // 224-226
const char* const DateFields[] = {"61", "63", "62", "65", "67", "68"};          // 301-306
const char* const SignFields[] = {"80", "81", "82", "83", "84", "85", "86", "87", "88"};  // 417-425
const char* const PolicyFields[] = {"92", "89", "90", "91"};                             // 408-411

QString SalDate(int d, int m, int y) { return DateToText(d, m, y); }

// Gives the caption or the value of one code. The ranges are tested one after the other and the
// first match returns; a code that fits none ends as a blank text.
QString FieldValue(int code, bool cap, int salNumber) {
    // Picks between two texts already made: the value is computed at the call even when only the
    // caption is wanted.
    const auto fixed = [cap](const char* caption, const QString& value) {
        return cap ? QString::fromUtf8(caption) : value;
    };
    if (code == 101) return fixed("Titolo Elaborato", ModelDocumentTitle);
    if (code >= 102 && code <= 118) return WorksField(GeneralFields[code - 102], cap);
    if (code == 119) return cap ? WorksField("01", true) : MemoLine("01", 1);
    if (code >= 120 && code <= 133) return cap ? QStringLiteral("\"") : MemoLine("01", code - 118);
    if (code == 134) return cap ? WorksField("18", true) : MemoLine("18", 1);
    if (code >= 135 && code <= 148) return cap ? QStringLiteral("\"") : MemoLine("18", code - 133);
    if (code == 149) return fixed("Totale numero di pagine", IntToTextBlank(PrintPageCount));
    if (code == 201) return fixed("Contratto", ContractSentence(QStringLiteral("Contratto"), MainContract));
    if (code >= 202 && code <= 208) return WorksField(ContractFields[code - 202], cap);
    if (code >= 209 && code <= 212) {
        const QString caption = QStringLiteral("Atto di sottomissione");
        // The acts are taken from index 1: code 209 reads SubmissionActs[1] and 212 reads
        // SubmissionActs[4].
        return cap ? caption : ContractSentence(caption, SubmissionActs[code - 208]);
    }
    if (code == 213) return fixed("Totale Lavoro in Economia", TimeMaterialsTotal);
    if (code == 214) return fixed("Lavoro in Economia Dal", TimeMaterialsFrom);
    if (code == 215) return fixed("Lavoro in Economia Al", TimeMaterialsTo);
    if (code >= 216 && code <= 220) return WorksField(AmountFields[code - 216], cap);
    // The advance, the variation and the VAT as the contract-data window shows them.
    if (code == 221) return WorksField("42b", cap);
    if (code == 222) return WorksField("38", cap);
    if (code == 223) return WorksField("39", cap);
    if (code >= 224 && code <= 226) return WorksField(NetFields[code - 224], cap);
    if (code >= 301 && code <= 306) return WorksField(DateFields[code - 301], cap);
    if (code == 307) return fixed("Data Odierna", NormalizeDateText(TodayText()));
    if (code == 308) return WorksField("64", cap);
    if (code == 309) return WorksField("66", cap);
    if (code >= 310 && code <= 324) {
        const int n = code - 309;
        if (cap) return QStringLiteral("Altra data ") + QString::number(n);
        // Code 312 gives n = 3, shown as "Altra data 3", and reads OtherDates[2]. The " il " and
        // the date are left out when the date is blank.
        const OtherDate& row = WorksPage.OtherDates[std::size_t(n - 1)];
        QString text = row.Description;
        if (NotBlank(row.Date)) text += QStringLiteral(" il ") + row.Date;
        return text;
    }
    // Reached by every code not handled above, even for a caption or a custom field, so salNumber
    // must be a valid index of SalTable whatever is asked.
    const TRecSAL& sal = SalTable[salNumber];
    switch (code) {
    case 401: return fixed("SAL Numero", IntToTextBlank(salNumber));
    case 402: return fixed("SAL Data", SalDate(sal.SGG, sal.SMM, sal.SAA));
    case 403: return fixed("SAL Importo", Amount(sal.TotSAL2));
    case 404: return fixed("Data Certificato", SalDate(sal.EGG, sal.EMM, sal.EAA));
    case 405: return fixed("Importo Certificato", Amount(sal.TOTCPG));
    case 406: return fixed("N. Libretto", IntToTextBlank(sal.NumLibr));
    case 407: return fixed("SAL Sicurezza", Amount(sal.TotSicr));
    case 412: return WorksField("93", cap);
    case 413: return WorksField("94", cap);
    case 414: return WorksField("95", cap);
    case 415: return fixed("SAL % Manodopera", Percent(sal.PercMan));
    case 416: return fixed("SAL Tot. Manodopera", Amount(sal.TotMand));
    case 426: return fixed("La Firma", GetSignerTitle(true));
    case 427: return fixed("Firma", GetSignerTitle(false));
    default: break;
    }
    // The switch has no case for 408 to 411 and 417 to 425; they pass through its default to these
    // two tables.
    if (code >= 408 && code <= 411) return WorksField(PolicyFields[code - 408], cap);
    if (code >= 417 && code <= 425) return WorksField(SignFields[code - 417], cap);
    if (code >= 501 && code <= 560) {
        const CustomField& f = WorksPage.CustomFields[std::size_t(code - 501)];
        return cap ? f.Name : f.Value;
    }
    if (code >= 601 && code <= 608) {
        const std::size_t k = std::size_t(code - 601);
        if (cap) return LoadedPageModel.HeaderTexts[k];
        // The caption is the model's own header text in both cases; only the value switches to the
        // user's header lines when OwnHeaderTexts is off.
        return LoadedPageModel.OwnHeaderTexts ? LoadedPageModel.HeaderTexts[k] : Settings.UserHeaderLines[k];
    }
    // A fixed text has no separate caption, so both requests give the same string.
    if (code >= 1001 && code <= 1240) return LoadedPageModel.FixedTexts[std::size_t(code - 1001)];
    return QString();
}

}  // namespace

int ModelSalNumber() {
    // The last dated SAL is looked up again at each call and not stored, so it follows changes in
    // the table as long as no SAL is chosen.
    return CurrentSalNumber >= 1 && CurrentSalNumber <= SalCount ? CurrentSalNumber : FindLastSal();
}

QString GetModelFieldValue(int code, bool wantCaption) {
    // The SAL chosen for the document in hand, else the last one dated. Reading a value
    // chooses nothing: a caption read with no job loaded must not pin SAL 1 for later merges.
    return FieldValue(code, wantCaption, ModelSalNumber());
}

}  // namespace quib
