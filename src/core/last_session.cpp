/*
 * Carries the program's settings from one run to the next. One table ties the global variables to
 * the lines of the session file, and defaults, reading and writing all go through it, so they
 * cannot disagree on the order. Column widths pass through a single shared array, so loading those
 * of one editor replaces those of another. The history of data folders keeps the present one at
 * its head and gives the others as earlier folders. Two file helpers count lines and copy a file
 * with its permissions and time.
 */
#include "core/last_session.h"

#include "core/access_control.h"
#include "core/codepage.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/line_file.h"
#include "core/line_table.h"
#include "core/price_list_values.h"
#include "core/rounding.h"
#include "core/safe_save.h"
#include "core/system_error.h"
#include "core/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>

namespace quib {

// The starting values of these settings are the same as the defaults in LastSessionTable; a
// default that changes must change in both places.
int ActiveTabTag = 2;
int ActiveOutlookPage = 1;
bool ShowHorizontalMenu = false;
bool ShowVerticalMenu = true;
bool ShowAboutAtStart = true;
QString LastSeenVersion;
double TotalUseTime = 0;
int ColourSchemeNumber = 0;
RecentList RecentPriceLists(kRecentCount);
RecentList RecentBills(kRecentCount);
RecentList RecentBooks(kRecentCount);
int WindowPlacementMode = 0;

bool AutoShortDescription = true;
bool CarryLastArticleData = false;
bool AutoNumberArticleCodes = true;
bool JustifyDescriptions = true;
bool AdvancedSearchOnly = false;
bool ReturnToSelection = true;
bool ListFullDescription = false;
bool PickSingleArticle = true;
bool ListLowerCaseDescriptions = true;
bool ListAllData = false;
bool GroupSingleClick = false;
QString LastImportSettingsName;
int ArticlePrintMargin = 10;
int ArticlePrintDescription = 0;
QString ArticlePrintFields;
QString ArticleListColumnKinds;
QString MultiListColumnKinds;

bool ShowFullDescription = true;
int BillLastFittedColumn = 0;
int BookLastFittedColumn = 0;
int RebarLastFittedColumn = 0;
bool BillAutoColumnWidths = true;
bool BookAutoColumnWidths = true;
bool RebarAutoColumnWidths = true;
QString BillTableColumnKinds;
QString BookTableColumnKinds;
QString ProgressSummaryColumnKinds;
int ChartLabelLength = 15;

double WorkOrderOrdinaryFrom = 7;
double WorkOrderOrdinaryTo = 22;
double WorkOrderLunchFrom = 12;
double WorkOrderLunchTo = 13;
double HoursPerDay = 8;
bool WorkOrderAutoHours = true;
int WorkOrderPanelHeight = 169;
std::array<std::array<QString, 3>, 6> WorkOrderDataTexts;
std::array<QString, 8> CustomFieldLabels;
std::array<QString, 8> CustomFieldTexts;
bool TimeListNetOfOvertime = true;
bool TimeListShowStaffNames = false;
bool MonthWindowOnList = false;

namespace {
// Slots count from 1: 5 to 9 take "Preventivazione-01B", 1 to 4 and 10 take "Preventivazione-03B",
// and from 11 on the nine accounting names follow, so slot 11 is "C_Libretto_Misure-01" and slot
// 19 the last. A higher slot would read past the array.
QString DefaultCoverModelName(int slot) {
    static const char* const accounting[] = {"C_Libretto_Misure-01",      "C_Sal-01",
                                             "C_Sal_finale-01",           "C_Certificato_Pagamento-01",
                                             "C_Registro_Contabilita-01", "C_Sommario_Registro-01",
                                             "C_Riepilogo_Categorie-01",  "C_Libretto_Ferri-01",
                                             "C_Lavori_in_Economia-01"};
    if (slot >= 11) return QString::fromLatin1(accounting[slot - 11]);
    if (slot >= 5 && slot <= 9) return QStringLiteral("Preventivazione-01B");
    return QStringLiteral("Preventivazione-03B");
}

std::array<QString, kCoverSlots> DefaultCoverModels() {
    std::array<QString, kCoverSlots> names;
    for (int k = 1; k <= kCoverSlots; ++k) names[k - 1] = DefaultCoverModelName(k);
    return names;
}

// Gives both the starting value of TimeListPrint and its defaults in the table, so the two agree.
SheetPrintOptions DefaultTimeListPrint() {
    SheetPrintOptions o;
    o.LineSpacing = 1.2;
    o.ScreenFontSize = 10;
    o.Orientation = 1;
    return o;
}
}  // namespace

SheetPrintOptions WorkOrderPrint;
SheetPrintOptions TimeListPrint = DefaultTimeListPrint();

bool CostCodesByDescription = true;
bool CostCopyCodeDescription = true;
bool CostSheetLocked = false;
bool UseDefaultCostCodes = true;
int CostChartLabels = 1;
double CostAnalysisDivisor = 1;
bool CostAnalysisDivide = false;
bool CostHighlightRows = true;
std::array<QString, 6> CostReportColumnKinds;

TextReportOptions TextReport;
int TextReportFontSize = 9;
QString ReportRendererChoices;
QString LastExportSettingsName;
bool AccountingPrintAllItems = true;
bool BillPrintCover = true;
bool AccountingPrintCover = true;
bool ExportFixedWidth = false;
bool ExportFieldNames = false;
bool ExportSameFileName = false;
qint64 ExportFieldDelimiter = 2;
qint64 ExportTextQualifier = 0;
QString ExportColumnKinds;
QString ExportFolder;
QString ExportFileName;

bool CalculatorScientific = true;
int CalculatorDecimals = 1;
std::array<qint32, 3> BackupLastDay = {};  // 0: never backed up
std::array<QString, kCoverSlots> CoverModelNames = DefaultCoverModels();
bool FileDialogMode = false;
int ConfigListFontSize = 0;
bool Reserved156 = false;

std::array<qint32, kColumnWidthCount> ColumnWidths = {};

namespace {

const QString kFileName = QString::fromLatin1(LastSessionFileName);

// Bounds of the values the program computes with: beyond them a value read from a file is a
// bad one and keeps its default (a margin of two billion millimetres overflows the sums
// that lay out a page). Codes, colours and choices among a few items are not bounded here:
// their users treat an unknown value as one of their cases.
constexpr int kMaxChars = 9999;        // character counts and text margins
constexpr int kMaxMillimetres = 9999;  // sheet widths, margins, spacings
constexpr int kMaxPixels = 99999;      // panel heights, column widths
constexpr int kMaxFontSize = 999;
constexpr int kMaxCopies = 999;
constexpr int kMaxLines = 999;
constexpr int kMaxColumn = 999;
constexpr double kMaxLineSpacing = 100;
constexpr double kMaxAmount = 1e15;
constexpr double kMaxUseDays = 1e7;
// A packed date is day + 35 * month + 500 * year. Day and month together reach at most 31 + 420 =
// 451, less than the 500 of a year, so a later date is always a greater number; this one is
// 4999951.
constexpr int kLastPackedDate = 31 + 35 * 12 + 500 * 9999;  // 31/12/9999

void SizeRecentList(RecentList& list) {
    while (list.size() < kRecentCount) list << QString();
    while (list.size() > kRecentCount) list.removeLast();
}

// The 213 lines of "UltimaSL.DAT" in their order.
LineTable LastSessionTable() {
    // The rows below take elements of these lists by index, so each list must have exactly its
    // kRecentCount elements before the table is built.
    for (RecentList* list : {&RecentBills, &RecentBooks, &RecentPriceLists}) SizeRecentList(*list);
    const QString docPath = MakeFilePath(DefaultDocFolder(), QStringLiteral("Esempio 1"));
    const SheetPrintOptions wo;  // work-order print defaults
    const SheetPrintOptions tl = DefaultTimeListPrint();
    const TextReportOptions tr;

    LineTable t(ZeroStyle::Empty);
    // Marks a row whose variable is defined in another module. ResetLastSessionState passes over
    // these rows, while loading, saving and SetLastSessionDefaults include them.
    auto foreign = [](LineRow& row) { row.ownedHere = false; };
    // The order of the calls is the file format: a row put in or taken out midway would make each
    // later setting read its neighbour's line. The numbers at the right are the lines of the file,
    // counted from 1.
    foreign(t.addText(BillFile, docPath));  // 1
    foreign(t.addText(BookFile, docPath));
    foreign(t.addText(PriceListFile[1], docPath));
    t.addBool(AutoShortDescription, true);  // 4
    t.addBool(CarryLastArticleData, false);
    t.addBool(AutoNumberArticleCodes, true);
    foreign(t.addInt(ShortDescHeadChars, 100).within(0, kMaxChars));  // 7
    foreign(t.addText(RebarFile, docPath));
    t.addBool(AdvancedSearchOnly, false);  // 9
    t.addBool(ReturnToSelection, true);
    foreign(t.addInt(ShortDescTailChars, 50).within(0, kMaxChars));  // 11
    t.addBool(ListFullDescription, false);
    t.addBool(ShowFullDescription, true);
    t.addInt(ActiveTabTag, 2);                // 14
    for (int i = 0; i < kRecentCount; ++i) {  // 15-44
        t.addText(RecentBills[i], QString());
        t.addText(RecentBooks[i], QString());
        t.addText(RecentPriceLists[i], QString());
    }
    t.addBool(PickSingleArticle, true);  // 45
    t.addReal(WorkOrderOrdinaryFrom, 7).within(0, 24);
    t.addReal(WorkOrderOrdinaryTo, 22).within(0, 24);
    for (auto& row : WorkOrderDataTexts)  // 48-65
        for (QString& cell : row) t.addText(cell, QString());
    t.addReal(HoursPerDay, 8).within(0, 24);  // 66
    t.addBool(WorkOrderAutoHours, true);
    t.addInt(WorkOrderPanelHeight, 169).within(0, kMaxPixels);
    for (int i = 0; i < 8; ++i) {  // 69-84
        t.addText(CustomFieldLabels[i], QString());
        t.addText(CustomFieldTexts[i], QString());
    }
    // Ten lines for the work orders, 85 to 94, then the same ten for the time list, 95 to 104.
    // Orientation and printer font size are not among them: they have their own lines, 105-106 and
    // 109-110, so a new field cannot simply join this loop.
    for (auto [o, d] : {std::pair{&WorkOrderPrint, &wo}, std::pair{&TimeListPrint, &tl}}) {  // 85-104
        t.addInt(o->LeftMargin, d->LeftMargin).within(0, kMaxMillimetres);
        t.addInt(o->RightMargin, d->RightMargin).within(0, kMaxMillimetres);
        t.addInt(o->TopMargin, d->TopMargin).within(0, kMaxMillimetres);
        t.addInt(o->BottomMargin, d->BottomMargin).within(0, kMaxMillimetres);
        t.addInt(o->Copies, d->Copies).within(1, kMaxCopies);
        t.addInt(o->LineColour, d->LineColour);
        t.addInt(o->TextColour, d->TextColour);
        t.addReal(o->LineSpacing, d->LineSpacing).within(0, kMaxLineSpacing);
        t.addInt(o->BlockSpacing, d->BlockSpacing).within(0, kMaxMillimetres);
        t.addInt(o->ScreenFontSize, d->ScreenFontSize).within(0, kMaxFontSize);
    }
    t.addInt(WorkOrderPrint.Orientation, wo.Orientation);  // 105
    t.addInt(TimeListPrint.Orientation, tl.Orientation);
    t.addReal(WorkOrderLunchFrom, 12).within(0, 24);  // 107
    t.addReal(WorkOrderLunchTo, 13).within(0, 24);
    t.addInt(WorkOrderPrint.PrinterFontSize, wo.PrinterFontSize).within(0, kMaxFontSize);  // 109
    t.addInt(TimeListPrint.PrinterFontSize, tl.PrinterFontSize).within(0, kMaxFontSize);
    t.addBool(CostCodesByDescription, true);  // 111
    t.addBool(CostCopyCodeDescription, true);
    t.addBool(CostSheetLocked, false);
    t.addInt(TextReportFontSize, 9).within(0, kMaxFontSize);  // 114
    t.addBool(UseDefaultCostCodes, true);
    foreign(t.addText(CostSiteFile, QString()));  // 116
    t.addInt(ChartLabelLength, 15).within(0, kMaxChars);
    t.addInt(CostChartLabels, 1);
    t.addReal(CostAnalysisDivisor, 1).within(-kMaxAmount, kMaxAmount);  // 119
    t.addBool(CostAnalysisDivide, false);
    t.addInt(TextReport.PortraitWidth, tr.PortraitWidth).within(0, kMaxMillimetres);  // 121
    foreign(t.addText(ScheduleFile, docPath));
    t.addInt(TextReport.LineSpacing, tr.LineSpacing).within(0, kMaxMillimetres);  // 123
    t.addBool(ListLowerCaseDescriptions, true);
    t.addBool(JustifyDescriptions, true);
    t.addFixed(QString());  // 126
    t.addBool(ShowHorizontalMenu, false);
    t.addBool(ShowVerticalMenu, true);
    t.addBool(TextReport.HorizontalRule, tr.HorizontalRule);  // 129
    t.addBool(TextReport.TruncateWords, tr.TruncateWords);
    t.addBool(TextReport.VerticalRule, tr.VerticalRule);
    t.addBool(TextReport.MinimiseWidth, tr.MinimiseWidth);
    t.addInt(TextReport.LandscapeWidth, tr.LandscapeWidth).within(0, kMaxMillimetres);  // 133
    t.addInt(TextReport.ExtraLines, tr.ExtraLines).within(0, kMaxLines);
    t.addText(ReportRendererChoices, QString());                                 // 135
    for (QString& kinds : CostReportColumnKinds) t.addText(kinds, QString());  // 136-141
    t.addBool(MonthWindowOnList, false);                                       // 142
    t.addText(LastSeenVersion, QString());
    t.addText(LastImportSettingsName, QString());
    t.addText(LastExportSettingsName, QString());
    t.addInt(ActiveOutlookPage, 1);  // 146
    t.addBool(CalculatorScientific, true);
    t.addBool(ShowAboutAtStart, true);
    t.addText(BillTableColumnKinds, QString());  // 149
    t.addText(BookTableColumnKinds, QString());
    foreign(t.addText(PriceListFile[0], docPath));  // 151
    t.addInt(ArticlePrintMargin, 10).within(0, kMaxChars);
    t.addInt(ArticlePrintDescription, 0);
    t.addText(ArticlePrintFields, QString());
    t.addBool(GroupSingleClick, false);  // 155
    t.addBool(Reserved156, false);
    t.addReal(TotalUseTime, 0).within(0, kMaxUseDays);
    t.addInt(ColourSchemeNumber, 0);  // 158
    t.addInt(CalculatorDecimals, 1);
    t.addBool(TimeListNetOfOvertime, true);  // 160
    t.addInvertedBool(AccountingPrintAllItems, true);
    t.addInvertedBool(CostHighlightRows, true);
    t.addInvertedBool(ExportFixedWidth, false);  // 163
    t.addInvertedBool(ExportFieldNames, false);
    t.addInvertedBool(ExportSameFileName, false);
    t.addBool(ListAllData, false);  // 166
    t.addInt64(ExportFieldDelimiter, 2);
    t.addInt64(ExportTextQualifier, 0);
    // 0 (an empty line) is a folder never backed up: no date is shown and it is due.
    for (qint32& day : BackupLastDay) t.addInt(day, 0).within(0, kLastPackedDate);  // 169-171
    t.addText(ExportColumnKinds, QString());                                            // 172
    t.addText(ExportFolder, QString());
    t.addText(ExportFileName, QString());
    t.addText(ArticleListColumnKinds, QString());  // 175
    t.addText(MultiListColumnKinds, QString());
    foreign(t.addText(CurrentUser, QString()));  // 177
    foreign(t.addBool(AccessControlOnCopy, false));
    t.addInt(BillLastFittedColumn, 0).within(0, kMaxColumn);  // 179
    t.addInt(BookLastFittedColumn, 0).within(0, kMaxColumn);
    t.addInt(RebarLastFittedColumn, 0).within(0, kMaxColumn);
    t.addInvertedBool(BillAutoColumnWidths, true);  // 182
    t.addInvertedBool(BookAutoColumnWidths, true);
    t.addInvertedBool(RebarAutoColumnWidths, true);
    t.addBool(TimeListShowStaffNames, false);  // 185
    for (int k = 1; k <= kCoverSlots; ++k)     // 186-204
        t.addText(CoverModelNames[k - 1], DefaultCoverModelName(k));
    t.addBool(FileDialogMode, false);  // 205
    t.addInt(ConfigListFontSize, 0);
    t.addBool(BillPrintCover, true);  // 207
    t.addBool(AccountingPrintCover, true);
    t.addText(ProgressSummaryColumnKinds, QString());  // 209
    foreign(t.addInt(GroupDescHeadChars, 100).within(0, kMaxChars));
    foreign(t.addInt(GroupDescTailChars, 50).within(0, kMaxChars));
    t.addFixed(QString());             // 212
    t.addInt(WindowPlacementMode, 0);  // 213
    return t;
}

}  // namespace

// The open documents, the current user and the description lengths stay as they are, because their
// rows are marked as belonging elsewhere.
void ResetLastSessionState() { LastSessionTable().applyDefaults(/*ownedOnly=*/true); }

void SetLastSessionDefaults() { LastSessionTable().applyDefaults(); }

void LoadLastSession() {
    // The defaults come first, so a missing or unreadable file still leaves each setting with a
    // usable value.
    SetLastSessionDefaults();
    const QString path = DataFilePath(kFileName);
    // A missing file is a first run: every document starts on "Esempio 1", silently.
    if (QFileInfo::exists(path)) {
        QStringList lines;
        // The table is built anew for the reading. Bad values do not stop it: they are gathered
        // into one result and reported once, under the file's name.
        if (ReadLineFile(path, lines))
            ReportBadNumber(LastSessionTable().read(lines), kFileName);
        else
            ErrorBox(QStringLiteral("Impossibile leggere il file ") + kFileName);
    }
    AdvancedSearchOnly = false;
    // A list without its own parameters falls back to the lengths of this run's start.
    RememberSessionDescLengths();
}

QStringList LastSessionLines() { return LastSessionTable().write(); }

bool SaveLastSession() {
    if (WriteLineFile(DataFilePath(kFileName), LastSessionLines())) return true;
    ErrorBox(QStringLiteral("Impossibile salvare il file ") + kFileName);
    return false;
}

// 0 restores slots 1 to 10, 2 restores 11 to the last, and any other value restores them all. The
// remaining names are left as they are.
void SetDefaultCoverModelNames(int which) {
    const int first = which == 2 ? 11 : 1;
    const int last = which == 0 ? 10 : kCoverSlots;
    for (int k = first; k <= last; ++k) CoverModelNames[k - 1] = DefaultCoverModelName(k);
}

// --- Column widths ------------------------------------------------------------------------

void ClearColumnWidths() { ColumnWidths.fill(0); }

QString ColumnWidthsFileName(int editorNumber) {
    return QStringLiteral("LarCol") + IntToTextBlank(editorNumber) + QStringLiteral(".DAT");
}

// The array is cleared before the file is looked for, so after a false result no width of the
// editor loaded before remains. A file that cannot be read raises no message here; the caller
// learns of it from the result alone.
bool LoadColumnWidths(int editorNumber) {
    ClearColumnWidths();
    const QString name = ColumnWidthsFileName(editorNumber);
    QStringList lines;
    if (!ReadLineFile(DataFilePath(name), lines)) return false;
    bool bad = false;
    for (int i = 0; i < kColumnWidthCount; ++i) {
        // The editors scale the widths by the screen's resolution: a width beyond any screen
        // is a bad one and stays 0.
        const qint32 w = TextToInt(i < lines.size() ? lines.at(i) : QString(), bad);
        // The range is checked apart from the conversion: a readable 120000 exceeds kMaxPixels, so
        // its column stays 0 and the file is reported, but the other widths are kept and the
        // result is still true.
        if (w >= 0 && w <= kMaxPixels)
            ColumnWidths[i] = w;
        else
            bad = true;
    }
    ReportBadNumber(bad, name);
    return true;
}

bool SaveColumnWidths(int editorNumber) {
    const QString name = ColumnWidthsFileName(editorNumber);
    QStringList lines;
    // One width a line in array order, the order in which LoadColumnWidths takes them back by line
    // index.
    for (qint32 w : ColumnWidths) lines << QString::number(w);
    if (WriteLineFile(DataFilePath(name), lines)) return true;
    ErrorBox(QStringLiteral("Impossibile salvare il file ") + name);
    return false;
}

// --- Data folders used ----------------------------------------------------------------------

namespace {

// The form in which folders are compared, not the one stored: "C:/Dati//Lavori/" and
// "C:/Dati/Lavori" give the same key.
QString FolderKey(const QString& folder) { return QDir::cleanPath(ToSlashes(folder.trimmed())); }

// The present data folder as the file spells it: a name the code page cannot write is read
// back with its stand-ins, and unless compared so it would never be found at the head (the
// file written at every start, the present folder taken for an earlier one).
QString PresentFolderKey() { return FolderKey(codepage::decode(codepage::encode(ProgramFolder))); }

// The folders of the history file as written, without blanks and repeats; the first ones
// only, as many as the file keeps (a file grown by hand or by damage is not searched whole).
QStringList DataFolderHistory() {
    QStringList lines;
    QStringList folders;
    if (!ReadLineFile(DataFilePath(QString::fromLatin1(DataFolderHistoryFileName)), lines)) return folders;
    QStringList keys;
    for (const QString& line : lines) {
        // The limit counts the folders kept, not the lines read, so blanks and repeats do not use
        // up places.
        if (folders.size() >= kDataFolderHistoryCount) break;
        // Of several spellings of one folder the first is kept, which is the most recent, as new
        // folders are put at the head.
        if (IsBlank(line) || keys.contains(FolderKey(line))) continue;
        keys << FolderKey(line);
        folders << line.trimmed();
    }
    return folders;
}

}  // namespace

void LoadDataFolderHistory() {
    EarlierDataFolders.clear();
    const QString present = PresentFolderKey();
    for (const QString& folder : DataFolderHistory()) {
        // The present folder is left out wherever it stands in the history, not only at the head.
        if (FolderKey(folder) == present) continue;
        QString withSlash = ToSlashes(folder);
        // Each earlier folder is handed on with forward slashes and one at its end, however the
        // file spells it.
        if (!withSlash.endsWith(QLatin1Char('/'))) withSlash += QLatin1Char('/');
        EarlierDataFolders << withSlash;
    }
}

bool RecordDataFolder() {
    // With no folder set there is nothing to record, which is not a failure.
    if (IsBlank(ProgramFolder)) return true;
    QStringList folders = DataFolderHistory();
    const QString present = PresentFolderKey();
    // An ordinary start from the same folder ends here, without writing the file.
    if (!folders.isEmpty() && FolderKey(folders.first()) == present) return true;
    // Taken out before it is put at the head, so a folder used again moves up instead of appearing
    // twice: with B, C, A in the file and A present, the result is A, B, C. Only then is the list
    // cut to its limit, so it is the oldest folder that drops out.
    folders.removeIf([&](const QString& folder) { return FolderKey(folder) == present; });
    folders.prepend(ProgramFolder);
    while (folders.size() > kDataFolderHistoryCount) folders.removeLast();
    return WriteLineFile(DataFilePath(QString::fromLatin1(DataFolderHistoryFileName)), folders);
}

// --- Files --------------------------------------------------------------------------------

qint64 CountFileLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    qint64 lines = 0;
    // Starting from a line end makes an empty file count 0 lines. "a\nb" has one line end and
    // finishes on "b", so it counts 2, the same as "a\nb\n".
    char last = '\n';
    char buffer[65536];
    for (;;) {
        const qint64 n = f.read(buffer, sizeof buffer);
        if (n <= 0) break;
        for (qint64 i = 0; i < n; ++i)
            if (buffer[i] == '\n') ++lines;
        // Kept from block to block, so that after the loop it is the last byte of all that was
        // read.
        last = buffer[n - 1];
    }
    // A last line without its line end still counts.
    if (last != '\n') ++lines;
    return lines;
}

// The copy goes through a PendingFile and is concluded only by commit, once the source has been
// read to its end; a read error returns before that. The caller may pass a null error when it does
// not want the reason.
bool CopyFileOverwrite(const QString& source, const QString& target, QString* error) {
    auto fail = [error](const QString& reason) {
        if (error) *error = reason;
        return false;
    };
    QFile in(source);
    // Cleared so that the reason given is the one of this call, not what an earlier failure left
    // behind; the same is done before each read.
    errno = 0;
    if (!in.open(QIODevice::ReadOnly)) return fail(LastSystemErrorText());
    PendingFile out(target);
    // The copy is as private as its source: the users' file is for its owner's eyes alone.
    out.setPermissions(in.permissions());
    if (!out.open(error)) return false;
    char buffer[65536];
    for (;;) {
        errno = 0;
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) return fail(LastSystemErrorText());
        if (n == 0) break;
        // Leaves the loop instead of returning, so that commit is still called and fills in the
        // error.
        if (!out.write(buffer, n)) break;  // commit gives the reason
    }
    // Set before commit, so that the finished copy bears the source's time and not that of the
    // copying.
    out.setModificationTime(QFileInfo(in).lastModified());
    return out.commit(QString(), error);
}

}  // namespace quib
