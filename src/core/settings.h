#pragma once
// The system settings ("quibpsys.dat"): program-wide values every subsystem reads.
#include <QString>
#include <QStringList>

#include <array>

namespace quib {

struct SystemSettings {
    int RoundBillQuantities = 10;
    int RoundBillAmounts = 12;
    int RoundBookQuantities = 10;
    int RoundBookAmounts = 12;
    int RoundRebarNumbers = 10;
    int RoundRebarLengths = 10;
    int RoundRebarWeights = 13;
    int RoundPercentages = 10;
    int ArticleCodePriority = 2;
    int PrintArticleCode = 1;
    bool FourDigitYears = true;
    bool PrintFirstHeaderLine = true;
    bool UseLocalRounding = true;
    int PreviewResolution = 900;
    bool BlankThousandsSep = true;
    bool ShowFilePath = false;
    int RoundBillPrices = 24;
    bool BillNoDiscountOnSafety = true;
    int RoundBookPrices = 24;
    bool BookNoDiscountOnSafety = true;
    bool AlwaysShowFoundItem = false;
    double Reserved28 = 0;  // read and written back, no other use
    int RoundLireTotal = 1;
    bool OpenSameJobInBoth = true;
    bool NewDocInEditor = true;
    int PrinterFontDelta = 0;
    bool InitAccountingForPublicBodies = false;
    int DecimalsInWords = 0;
    int GridFontSize = 0;
    QString GridFontName = QStringLiteral("MS Sans Serif");
    int GridFontColour = 0;
    bool AutoFindPriceList = true;
    int RoundSchedule = 12;
    int WorkingFolderMode = 3;
    QString WorkingFolder = QStringLiteral(".Lavori");
    bool BackupEnabled = true;
    bool BackupConfirm = true;
    bool BackupByDate = true;
    bool BackupFolder3Monthly = true;
    std::array<bool, 3> BackupFolderOn = {true, true, true};
    bool BackupAtStart = false;
    bool BackupAtExit = true;
    bool BackupAtTime = false;
    int BackupHour = 13;
    int BackupMinute = 30;
    std::array<int, 3> BackupDays = {7, 19, 2};
    std::array<QString, 3> BackupFolders = {QStringLiteral(".Salva1"), QStringLiteral(".Salva2"),
                                            QStringLiteral(".Salva3")};
    bool AutoShrinkFonts = true;
    int GridCellLeftMargin = 0;
    int RoundHours = 10;
    bool AllowCovers = true;
    int MaxDescriptionChars = 30;
    bool BillNoDiscountOnLabour = true;
    bool BookNoDiscountOnLabour = true;
    bool AllJobsInWorkingFolder = true;
    double PdfScaleFactor = 1.332;

    // Without a line of their own.
    int GridCellLeftShift = 3;      // always 3 - GridCellLeftMargin
    int PrintArticleCodeInUse = 1;  // what the print engines read; follows PrintArticleCode
    // The user's firm data, line 1 the firm name: kept in eight lines after the others.
    std::array<QString, 8> UserHeaderLines;
};

// The one instance every subsystem reads.
extern SystemSettings Settings;

inline constexpr char SystemSettingsFileName[] = "quibpsys.dat";

// Every value of the file to its default (the reserved real excepted, which keeps its value);
// the backup folders become empty, LoadSystemSettings fills them.
void SetSystemSettingsDefaults();
// Defaults, then the file "quibpsys.dat" of the data folder. A missing file leaves the
// defaults silently; numbers that don't parse, or that lie beyond what the program can
// compute with (sizes, margins, times, day counts), are reported once, after the whole file;
// those out of range keep their defaults.
void LoadSystemSettings();
// Writes "quibpsys.dat" through a temporary file; on failure reports the file by name,
// leaves the previous file whole and returns false.
bool SaveSystemSettings();
// The lines SaveSystemSettings writes for the current values.
QStringList SystemSettingsLines();
// A rounding code the settings may hold: 0 to 4 or 10 to 28.
bool IsValidRoundingCode(int code);
// Puts back the defaults of rounding codes outside the valid ranges (price columns included).
void SanitiseRoundingCodes();

}  // namespace quib
