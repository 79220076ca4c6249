#include "core/settings.h"

#include "core/dialogs.h"
#include "core/line_file.h"
#include "core/line_table.h"
#include "core/paths.h"
#include "core/price_list_values.h"
#include "core/text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

namespace quib {

SystemSettings Settings;

namespace {

const QString kFileName = QString::fromLatin1(SystemSettingsFileName);

// Bounds of the values the program computes with (sizes, margins, day counts): beyond them a
// value read from the file is a bad one and keeps its default.
constexpr int kMaxFontSize = 999;
constexpr int kMaxBackupDays = 9999;
constexpr int kMaxCellMargin = 100;
constexpr int kMaxDescriptionChars = 9999;
constexpr double kMaxPdfScale = 100;

// The lines of "quibpsys.dat" in their order; defaults are those of a new SystemSettings.
LineTable SettingsTable(SystemSettings& s) {
    static const SystemSettings d;
    LineTable t(ZeroStyle::Digit);
    t.addFixed(QStringLiteral("12"), 3);                     // 1-3
    t.addInt(s.RoundBillQuantities, d.RoundBillQuantities);  // 4
    t.addInt(s.RoundBillAmounts, d.RoundBillAmounts);
    t.addInt(s.RoundBookQuantities, d.RoundBookQuantities);
    t.addInt(s.RoundBookAmounts, d.RoundBookAmounts);
    t.addInt(s.RoundRebarNumbers, d.RoundRebarNumbers);  // 8
    t.addInt(s.RoundRebarLengths, d.RoundRebarLengths);
    t.addInt(s.RoundRebarWeights, d.RoundRebarWeights);
    t.addInt(s.RoundPercentages, d.RoundPercentages);
    t.addInt(s.ArticleCodePriority, d.ArticleCodePriority);  // 12
    t.addInt(s.PrintArticleCode, d.PrintArticleCode);
    t.addFixed(QString(), 3);                       // 14-16
    t.addBool(s.FourDigitYears, d.FourDigitYears);  // 17
    t.addBool(s.PrintFirstHeaderLine, d.PrintFirstHeaderLine);
    t.addBool(s.UseLocalRounding, d.UseLocalRounding);
    t.addInt(s.PreviewResolution, d.PreviewResolution).within(500, 2500);  // 20: the bitmap width
    t.addBool(s.BlankThousandsSep, d.BlankThousandsSep);
    t.addBool(s.ShowFilePath, d.ShowFilePath);
    t.addInt(s.RoundBillPrices, d.RoundBillPrices);
    t.addBool(s.BillNoDiscountOnSafety, d.BillNoDiscountOnSafety);  // 24
    t.addInt(s.RoundBookPrices, d.RoundBookPrices);
    t.addBool(s.BookNoDiscountOnSafety, d.BookNoDiscountOnSafety);
    t.addBool(s.AlwaysShowFoundItem, d.AlwaysShowFoundItem);
    t.addReal(s.Reserved28, d.Reserved28).resetByDefaults = false;  // 28
    t.addInt(s.RoundLireTotal, d.RoundLireTotal);
    t.addBool(s.OpenSameJobInBoth, d.OpenSameJobInBoth);  // 30
    t.addBool(s.NewDocInEditor, d.NewDocInEditor);
    t.addInt(s.PrinterFontDelta, d.PrinterFontDelta).within(-5, 5);
    t.addInvertedBool(s.InitAccountingForPublicBodies, d.InitAccountingForPublicBodies);
    t.addInt(s.DecimalsInWords, d.DecimalsInWords);  // 34
    t.addInt(s.GridFontSize, d.GridFontSize).within(0, kMaxFontSize);
    t.addText(s.GridFontName, d.GridFontName);
    t.addInt(s.GridFontColour, d.GridFontColour);
    t.addInvertedBool(s.AutoFindPriceList, d.AutoFindPriceList);  // 38
    t.addInt(s.RoundSchedule, d.RoundSchedule);
    t.addInt(s.WorkingFolderMode, d.WorkingFolderMode);  // 40
    t.addText(s.WorkingFolder, d.WorkingFolder);
    t.addInvertedBool(s.BackupEnabled, d.BackupEnabled);  // 42
    t.addBool(s.BackupConfirm, d.BackupConfirm);
    t.addInvertedBool(s.BackupByDate, d.BackupByDate);
    t.addInvertedBool(s.BackupFolder3Monthly, d.BackupFolder3Monthly);                        // 45
    for (int k = 0; k < 3; ++k) t.addInvertedBool(s.BackupFolderOn[k], d.BackupFolderOn[k]);  // 46-48
    t.addBool(s.BackupAtStart, d.BackupAtStart);                                              // 49
    t.addInvertedBool(s.BackupAtExit, d.BackupAtExit);
    t.addBool(s.BackupAtTime, d.BackupAtTime);
    t.addInt(s.BackupHour, d.BackupHour).within(0, 23);  // 52
    t.addInt(s.BackupMinute, d.BackupMinute).within(0, 59);
    for (int k = 0; k < 3; ++k)
        t.addInt(s.BackupDays[k], d.BackupDays[k]).within(0, kMaxBackupDays);  // 54-56
    // Defaults leave the folders empty; the loader fills the blank ones afterwards.
    for (int k = 0; k < 3; ++k) t.addText(s.BackupFolders[k], QString());  // 57-59
    t.addInvertedBool(s.AutoShrinkFonts, d.AutoShrinkFonts);               // 60
    t.addInt(s.GridCellLeftMargin, d.GridCellLeftMargin).within(-kMaxCellMargin, kMaxCellMargin);
    t.addInt(s.RoundHours, d.RoundHours);
    t.addBool(s.AllowCovers, d.AllowCovers);
    // 64: below 1 becomes 30 after reading, silently.
    t.addInt(s.MaxDescriptionChars, d.MaxDescriptionChars)
        .within(std::numeric_limits<int>::min(), kMaxDescriptionChars);
    t.addBool(s.BillNoDiscountOnLabour, d.BillNoDiscountOnLabour);
    t.addBool(s.BookNoDiscountOnLabour, d.BookNoDiscountOnLabour);
    t.addInvertedBool(s.AllJobsInWorkingFolder, d.AllJobsInWorkingFolder);
    // 68: below 0.01 becomes 1.332 after reading, silently.
    t.addReal(s.PdfScaleFactor, d.PdfScaleFactor).within(-std::numeric_limits<double>::max(), kMaxPdfScale);
    // The firm data follow: readers of the 68-line layout never look past line 68.
    for (int i = 0; i < 8; ++i) t.addText(s.UserHeaderLines[i], QString());  // 69-76
    return t;
}

// Lines of the layout before the firm data, which older files still have.
constexpr int kOlderLayoutLines = 68;

// The damaged file last reported (path, size and time), so that the several readings of one
// start (and of the windows that read the file again) say it once.
QString g_reportedDamage;

// The lines of a whole file: every line ended by its line break, as many as one of the two
// layouts writes (or more, from a later one). A file cut short (a full disk, a crash while
// writing) lacks lines or the last break.
bool WholeSettingsFile(const QByteArray& bytes, qsizetype lineCount, int tableLines) {
    if (bytes.isEmpty() || !bytes.endsWith('\n')) return false;
    return lineCount == kOlderLayoutLines || lineCount >= tableLines;
}

void ReportCutSettingsFile(const QString& path, qsizetype wholeLines) {
    const QFileInfo info(path);
    const QString key = path + QLatin1Char('|') + QString::number(info.size()) + QLatin1Char('|') +
                        QString::number(info.lastModified().toMSecsSinceEpoch());
    if (key == g_reportedDamage) return;
    g_reportedDamage = key;
    ErrorBox(QStringLiteral("Il file ") + QDir::toNativeSeparators(path) +
             (wholeLines == 0 ? QStringLiteral(" è vuoto")
                              : QStringLiteral(" è incompleto: termina alla riga ") + QString::number(wholeLines)) +
             QStringLiteral(". I dati mancanti hanno i valori predefiniti."));
}

const std::array<QString, 3>& DefaultBackupFolders() {
    static const std::array<QString, 3> folders = {QStringLiteral(".Salva1"), QStringLiteral(".Salva2"),
                                                   QStringLiteral(".Salva3")};
    return folders;
}

}  // namespace

void SetSystemSettingsDefaults() {
    SettingsTable(Settings).applyDefaults();
    Settings.GridCellLeftShift = 3;
    Settings.PrintArticleCodeInUse = Settings.PrintArticleCode;
}

void LoadSystemSettings() {
    SetSystemSettingsDefaults();
    const QString path = DataFilePath(kFileName);
    // A missing file is the first start of a new installation: the defaults, silently.
    if (QFileInfo::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            const bool readWhole = file.error() == QFileDevice::NoError;
            file.close();
            QStringList lines = SplitLines(bytes);
            SystemSettings& s = Settings;
            LineTable table = SettingsTable(s);
            const bool whole = readWhole && WholeSettingsFile(bytes, lines.size(), table.lineCount());
            if (!whole) {
                // A last line without its break may be cut inside its value.
                if (!bytes.endsWith('\n') && !lines.isEmpty()) lines.removeLast();
                ReportCutSettingsFile(path, lines.size());
            } else {
                g_reportedDamage.clear();
            }
            // The lines a cut file lost keep their defaults: read as empty, they would be
            // zeros (backups every 0 days, no confirmation).
            const bool bad = table.read(lines, !whole);
            s.PrintArticleCodeInUse = s.PrintArticleCode;
            s.GridCellLeftShift = 3 - s.GridCellLeftMargin;
            if (s.MaxDescriptionChars < 1) s.MaxDescriptionChars = 30;
            if (!(s.PdfScaleFactor >= 0.01)) s.PdfScaleFactor = 1.332;
            ReportBadNumber(bad, kFileName);
        } else {
            ErrorBox(QStringLiteral("Impossibile leggere il file ") + kFileName);
        }
    }
    for (int k = 0; k < 3; ++k)
        if (IsBlank(Settings.BackupFolders[k])) Settings.BackupFolders[k] = DefaultBackupFolders()[k];
}

QStringList SystemSettingsLines() { return SettingsTable(Settings).write(); }

bool SaveSystemSettings() {
    const QString path = DataFilePath(kFileName);
    if (WriteLineFile(path, SystemSettingsLines())) return true;
    ErrorBox(QStringLiteral("Impossibile salvare il file ") + kFileName);
    return false;
}

bool IsValidRoundingCode(int code) { return (code >= 0 && code <= 4) || (code >= 10 && code <= 28); }

void SanitiseRoundingCodes() {
    SystemSettings& s = Settings;
    auto fix = [](int& code, int def) {
        if (!IsValidRoundingCode(code)) code = def;
    };
    fix(s.RoundBillAmounts, 12);
    fix(s.RoundSchedule, 12);
    fix(s.RoundBillPrices, 24);
    fix(s.RoundBillQuantities, 10);
    fix(PriceColumnRounding[0], 24);
    fix(PriceColumnRounding[1], 24);
    fix(PriceColumnRounding[2], 1);
    fix(s.RoundBookAmounts, 12);
    fix(s.RoundBookPrices, 24);
    fix(s.RoundBookQuantities, 10);
    fix(s.RoundRebarNumbers, 10);
    fix(s.RoundRebarLengths, 10);
    fix(s.RoundRebarWeights, 13);
    fix(s.RoundHours, 10);
    fix(s.RoundPercentages, 10);
    fix(s.RoundLireTotal, 1);
}

}  // namespace quib
