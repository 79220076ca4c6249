/*
 * Builds the file names of a cost book site, turns its text files into records and back, and works
 * out the amounts and yearly totals. Reading goes from lines to records through functions that
 * touch no shared state; the Load functions then put the result into the shared Movements,
 * CostCodes, MonthIncome and MonthExpense. Writing runs the other way, from records to lines to a
 * file. LoadSiteFiles has to read the header before the codes, because the header decides which
 * codes file is used. MonthBalancesFaults links loading to saving: while it holds faults,
 * SaveSiteFiles leaves the balances file alone.
 */
#include "costbook/cost_files.h"

#include "core/codepage.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/file_dialogs.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/safe_save.h"
#include "core/settings.h"
#include "core/text.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>

namespace quib {

// --- Names ---------------------------------------------------------------------------------

QString MonthLetter(int month) {
    if (month >= 1 && month <= 9) return QString::number(month);
    // Month 11 gives 'A' + 1, so "B": each month from 1 to 12 takes a single character of the
    // extension.
    if (month >= 10 && month <= 12) return QString(QChar(u'A' + (month - 10)));
    return QStringLiteral("0");
}

namespace {

// Two digits are kept, so years a century apart, such as 1999 and 2099, name the same files. In
// C++ the remainder of a negative year is negative: -1 gives -1, and adding 100 makes it 99.
QString YearSuffix(int year) {
    int y = year % 100;
    if (y < 0) y += 100;
    return IntTo2Digits(y);
}

}  // namespace

// For the site "Ponte", month 10 of 2024 gives "Ponte.A24". A month outside 1 to 12 still gives a
// name, with "0" in place of the month.
QString GetMonthSheetFileName(const QString& site, int month, int year) {
    return site + QLatin1Char('.') + MonthLetter(month) + YearSuffix(year);
}

QString GetBalancesFileName(const QString& site, int year) { return site + QStringLiteral(".S") + YearSuffix(year); }

QString GetSiteHeaderFileName(const QString& site) { return site + QStringLiteral(".csc"); }

QString GetCostCodesFileName(const QString& site, bool useDefault) {
    if (useDefault) return DataFilePath(QStringLiteral("CodCosti.dat"));
    return site + QStringLiteral(".cdc");
}

QString GetStandardRegistrationsFileName(const QString& site) { return site + QStringLiteral(".tab"); }

// Trims first, so that blanks after the name cannot hide the extension. One ".csc" is taken off:
// "a.csc.csc" gives "a.csc".
QString SiteOfPath(const QString& path) {
    const QString p = TrimBlanks(path);
    if (p.endsWith(QStringLiteral(".csc"), Qt::CaseInsensitive)) return p.left(p.size() - 4);
    return p;
}

// The code list is not reloaded here, even with load, so CostCodes stays as it was until
// LoadCostCodes runs. Without load the balances in memory also remain those read before.
void SetCostSite(const QString& path, bool load) {
    CostSiteFile = SiteOfPath(path);
    if (load) LoadSiteFiles(CostSiteFile, CostYear, false);
}

QString SheetClipboardFileName() { return DataFilePath(QStringLiteral("SchedaPn.tmp")); }

// --- Codes ---------------------------------------------------------------------------------

bool IsIncomeCode(const QString& code) { return TrimBlanks(code).startsWith(QLatin1Char('E')); }

// The letter is compared in upper case, so a code has to pass through NormaliseCostCode or
// SheetFileCode first: "x1" is not a comment here.
bool IsCommentCode(const QString& code) { return TrimBlanks(code).startsWith(QLatin1Char('X')); }

// The sign is replaced before padding, so "+12" becomes "E12" and then "E0012". Padding looks at
// the length alone, whatever the first character is; codes of 1, 4 or more characters keep their
// length.
QString NormaliseCostCode(const QString& text, bool pad) {
    QString code = UpperText(TrimBlanks(text));
    if (code.startsWith(QLatin1Char('+')))
        code[0] = QLatin1Char('E');
    else if (code.startsWith(QLatin1Char('-')))
        code[0] = QLatin1Char('U');
    if (pad) {
        if (code.size() == 3)
            code.insert(1, QStringLiteral("00"));
        else if (code.size() == 2)
            code.insert(1, QStringLiteral("000"));
    }
    return code;
}

// The cut to 5 characters comes before the trimming, so leading blanks use up part of the five:
// two blanks and "E0001" give "E00".
QString SheetFileCode(const QString& text) { return UpperText(TrimBlanks(DropControlChars(text.left(5)))); }

QString StripBracketPart(const QString& text) {
    QString t = TrimBlanks(text);
    const qsizetype open = t.indexOf(QLatin1Char('['));
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    // Both ends go with the part: in "Sabbia [mc]" the brackets are at 7 and 10, so 4 characters
    // are removed. Since the first of each bracket is looked at, "a] [b]" stays whole.
    if (open >= 0 && close >= 0 && open < close) t.remove(open, close - open + 1);
    return t;
}

QColor CostRowColour(const QString& code) {
    // The empty test guards the at(0) calls below. The code is not trimmed here, unlike in
    // IsIncomeCode, so one with a leading blank is shown in black.
    if (!CostHighlightRows || code.isEmpty()) return QColor(0, 0, 0);
    if (code.at(0) == QLatin1Char('E')) return QColor(0, 128, 0);
    if (code.at(0) == QLatin1Char('U')) return QColor(255, 0, 0);
    return QColor(0, 0, 0);
}

// Walks the list and gives the first exact match, or null. The pointer leads into CostCodes
// itself, so it must not be kept across a sort, a load or FreeCostCodes.
const CODM* FindCostCode(const QString& code) {
    for (const CODM& c : CostCodes)
        if (c.Rec.COD == code) return &c;
    return nullptr;
}

// An unknown code and a code with no description both give an empty text; use FindCostCode to tell
// them apart.
QString CostCodeDescription(const QString& code) {
    const CODM* c = FindCostCode(code);
    return c ? c->Rec.DESCR : QString();
}

// When several codes share a description, the first in the list wins, so the answer can depend on
// how SortCostCodes last ordered it.
QString CostCodeByDescription(const QString& text) {
    for (const CODM& c : CostCodes)
        if (c.Rec.DESCR == text) return c.Rec.COD;
    return QString();
}

void SortCostCodes(bool byCode) {
    // Keys compared byte by byte in the code page, as the files hold them.
    auto key = [byCode](const CODM& c) {
        if (byCode) return codepage::encode(c.Rec.COD);
        // The code's first letter leads the key, so "E" codes come before "U" codes and the
        // description orders the codes within one letter.
        return codepage::encode(codepage::upper(c.Rec.COD.left(1) + c.Rec.DESCR));
    };
    std::stable_sort(CostCodes.begin(), CostCodes.end(), [&](const CODM& a, const CODM& b) {
        const QByteArray ka = key(a), kb = key(b);
        // Where char is signed, a byte above 127, such as an accented letter, would count as
        // negative and sort ahead of plain letters; the casts to uchar put it after them.
        return std::lexicographical_compare(ka.begin(), ka.end(), kb.begin(), kb.end(),
                                            [](char x, char y) { return uchar(x) < uchar(y); });
    });
}

void FreeCostCodes() { CostCodes.clear(); }

// --- Reading and writing --------------------------------------------------------------------

QString FileFaultMessage(const QString& path, const FileFault& fault) {
    return QStringLiteral("File danneggiato [") + ToSlashes(path) + QStringLiteral("], riga ") +
           QString::number(fault.line);
}

namespace {

// Lines up to the last one holding more than blanks.
qsizetype UsedLineCount(const QStringList& lines) {
    // Blank lines at the end of a file would otherwise look like the start of a record cut short:
    // 12 lines followed by 3 blank ones count as 12.
    qsizetype n = lines.size();
    while (n > 0 && IsBlank(lines.at(n - 1))) --n;
    return n;
}

bool ReadReal(const QString& line, double& value) { return TryParsePlainReal(line, value); }

}  // namespace

// A registration takes six lines: day, code, annotation, unit, quantity and price. Reading stops
// at the first fault, because past it the grouping by six can no longer be relied on; the
// registrations before it are returned.
std::vector<RecPNCO> ReadMonthSheetLines(const QStringList& lines, FileFault& fault) {
    fault = FileFault();
    std::vector<RecPNCO> out;
    const qsizetype n = UsedLineCount(lines);
    for (qsizetype i = 0; i < n; i += 6) {
        if (i + 6 > n) {
            fault.line = int(i + 1);  // a registration cut short
            break;
        }
        RecPNCO r;
        bool bad = false;
        r.gg00 = NumberLineToInt(lines.at(i), bad);
        // The separate blank test makes an empty day line a fault whatever NumberLineToInt makes
        // of it.
        if (bad || IsBlank(lines.at(i))) {
            fault.line = int(i + 1);
            break;
        }
        r.CMOV = SheetFileCode(lines.at(i + 1));
        // As the writer leaves them, so that a sheet shows what its save will write.
        r.DESCR = CleanText(lines.at(i + 2));
        r.UM = CleanText(lines.at(i + 3).left(15));
        // The quantity is at index i + 4, which is line i + 5 counted from 1.
        if (!ReadReal(lines.at(i + 4), r.Qta)) {
            fault.line = int(i + 5);
            break;
        }
        if (!ReadReal(lines.at(i + 5), r.Prz)) {
            fault.line = int(i + 6);
            break;
        }
        out.push_back(r);
    }
    return out;
}

QStringList MonthSheetFileLines(const std::vector<RecPNCO>& movements) {
    QStringList lines;
    for (const RecPNCO& r : movements) {
        const QString code = CleanText(r.CMOV);
        const QString note = CleanText(r.DESCR);
        // Rows without code and annotation are dropped even when they hold a quantity or a price.
        // MovementTotals leaves out the same rows, so the totals agree with what is written.
        if (code.isEmpty() && note.isEmpty()) continue;
        lines << QString::number(r.gg00) << code << note << CleanText(r.UM.left(15)) << FormatScientific(r.Qta)
              << FormatScientific(r.Prz);
    }
    return lines;
}

// Works like ReadMonthSheetLines but with five lines a code: code, description, unit, quantity and
// price. Repeated codes are kept as they come.
std::vector<CODM> ReadCostCodeLines(const QStringList& lines, FileFault& fault) {
    fault = FileFault();
    std::vector<CODM> out;
    const qsizetype n = UsedLineCount(lines);
    for (qsizetype i = 0; i < n; i += 5) {
        if (i + 5 > n) {
            fault.line = int(i + 1);
            break;
        }
        CODM c;
        c.Rec.COD = SheetFileCode(lines.at(i));
        c.Rec.DESCR = CleanText(lines.at(i + 1));
        c.Rec.UM = CleanText(lines.at(i + 2).left(15));
        if (!ReadReal(lines.at(i + 3), c.Rec.Qta)) {
            fault.line = int(i + 4);
            break;
        }
        if (!ReadReal(lines.at(i + 4), c.Rec.Prz)) {
            fault.line = int(i + 5);
            break;
        }
        out.push_back(c);
    }
    return out;
}

// Writes every code it is given, blank ones too, in the order ReadCostCodeLines expects.
QStringList CostCodeFileLines(const std::vector<RecCODM>& codes) {
    QStringList lines;
    for (const RecCODM& c : codes)
        lines << CleanText(c.COD) << CleanText(c.DESCR) << CleanText(c.UM.left(15)) << FormatScientific(c.Qta)
              << FormatScientific(c.Prz);
    return lines;
}

bool ReadBalancesLines(const QStringList& lines, std::array<double, 12>& income, std::array<double, 12>& expense,
                       FileFault& fault) {
    fault = FileFault();
    // The numbers are gathered here first, so that a fault half-way leaves income and expense
    // untouched.
    std::array<double, 24> values{};
    for (int i = 0; i < 24; ++i) {
        if (i >= lines.size() || !ReadReal(lines.at(i), values[std::size_t(i)])) {
            fault.line = i + 1;
            return false;
        }
    }
    for (int m = 0; m < 12; ++m) {
        income[std::size_t(m)] = values[std::size_t(m)];
        expense[std::size_t(m)] = values[std::size_t(m + 12)];
    }
    return true;
}

QStringList BalancesFileLines(const std::array<double, 12>& income, const std::array<double, 12>& expense) {
    QStringList lines;
    for (double v : income) lines << FormatScientific(v);
    for (double v : expense) lines << FormatScientific(v);
    return lines;
}

bool ReadSiteHeaderLines(const QStringList& lines) { return lines.size() >= 2 && lines.at(1) == QStringLiteral("1"); }

QStringList SiteHeaderFileLines(bool useDefaultCodes) {
    return {QStringLiteral("Costi Cantieri"), useDefaultCodes ? QStringLiteral("1") : QStringLiteral("0")};
}

namespace {

// The lines of a file that exists; false (nothing reported) when there is none. A read that
// fails half-way is reported by the line reader and keeps the lines before it.
bool ReadExisting(const QString& path, QStringList& lines) {
    const QString real = ResolveExistingPath(path);
    if (!QFileInfo(real).isFile()) return false;
    QString error;
    if (!ReadLineFile(real, lines, &error)) return false;
    if (!error.isEmpty()) ErrorBox(error);
    return true;
}

}  // namespace

// Leaves UseDefaultCostCodes as it is, so it can be asked about a site other than the one in use.
bool SiteUsesDefaultCostCodes(const QString& site) {
    QStringList lines;
    if (!ReadLineFile(ResolveExistingPath(GetSiteHeaderFileName(site)), lines)) return UseDefaultCostCodes;
    return ReadSiteHeaderLines(lines);
}

// Movements is emptied before the file is looked for, so a missing sheet leaves it empty.
// Registrations before a fault do go into Movements; without a fault pointer the caller cannot
// tell a damaged sheet from a shorter one. The result counts what was read now, not all that
// Movements holds.
int LoadMonthSheet(const QString& file, bool emptyFirst, FileFault* fault) {
    if (emptyFirst) FreeMovements();
    if (fault) *fault = FileFault();
    QStringList lines;
    if (!ReadExisting(file, lines)) return 0;
    FileFault f;
    const std::vector<RecPNCO> read = ReadMonthSheetLines(lines, f);
    Movements.insert(Movements.end(), read.begin(), read.end());
    if (fault) *fault = f;
    return int(read.size());
}

bool WriteMonthSheet(const QString& file, const std::vector<RecPNCO>& movements, QString* error) {
    const QString real = ResolveExistingPath(file);
    const QStringList lines = MonthSheetFileLines(movements);
    // The test is on the lines and not on movements, so a sheet made up of blank rows also counts
    // as empty. If there is no file either, there is nothing to do and the result is true.
    if (lines.isEmpty()) {
        // An empty sheet is no file; the last one stays as the backup.
        if (QFileInfo::exists(real) && !RenameToOld(real)) {
            if (error) *error = QStringLiteral("Impossibile cancellare il file ") + ToSlashes(real);
            return false;
        }
        return true;
    }
    return WriteFileWithBackup(real, JoinLines(lines), BackupName(real), error);
}

void SortMovementsByDay() {
    std::stable_sort(Movements.begin(), Movements.end(),
                     [](const RecPNCO& a, const RecPNCO& b) { return a.gg00 < b.gg00; });
}

void FreeMovements() { Movements.clear(); }

// The codes before a fault are added even though the fault is reported. Without emptyFirst, old
// and new codes are sorted together and duplicates stay; the sort is stable, so between equal
// codes sorted by code the one already in the list comes first and is the one FindCostCode gives.
int LoadCostCodes(const QString& file, bool emptyFirst) {
    if (emptyFirst) FreeCostCodes();
    QStringList lines;
    int read = 0;
    if (ReadExisting(file, lines)) {
        FileFault fault;
        const std::vector<CODM> codes = ReadCostCodeLines(lines, fault);
        if (fault) ErrorBox(FileFaultMessage(file, fault));
        CostCodes.insert(CostCodes.end(), codes.begin(), codes.end());
        read = int(codes.size());
    }
    // Runs even when no file was read, so the list follows the current setting of
    // CostCodesByDescription in any case.
    SortCostCodes(!CostCodesByDescription);
    return read;
}

void LoadSiteFiles(const QString& site, int year, bool withCodes) {
    // Everything is reset before reading, so a site without files shows zeros and default codes
    // and not what the previous site left.
    MonthIncome.fill(0);
    MonthExpense.fill(0);
    MonthBalancesFaults.clear();
    UseDefaultCostCodes = true;
    QStringList lines;
    if (ReadExisting(GetSiteHeaderFileName(site), lines)) UseDefaultCostCodes = ReadSiteHeaderLines(lines);
    lines.clear();
    const QString balances = GetBalancesFileName(site, year);
    if (ReadExisting(balances, lines)) {
        FileFault fault;
        if (!ReadBalancesLines(lines, MonthIncome, MonthExpense, fault)) {
            QStringList faults{FileFaultMessage(balances, fault)};
            // The list already holds the fault of the balances file; ComputeYearFromSheets counts
            // the faults it adds itself, so this one does not make it fail. On success the figures
            // are in memory, and the file on disk changes at the next SaveSiteFiles.
            if (ComputeYearFromSheets(site, year, faults)) {
                ErrorBox(faults.first() + QStringLiteral("\nI saldi dell'anno sono ricalcolati dalle schede mensili"));
            } else {
                // Neither the balances nor the sheets give the year whole: no figure is shown
                // as its balance, and none is written back until the sheets are mended.
                MonthBalancesFaults = faults;
                ErrorBox(YearNotRecomputedMessage(faults));
            }
        }
    }
    // Must come after the header is read, since UseDefaultCostCodes chooses between the common
    // codes file and the site's own.
    if (withCodes) LoadCostCodes(GetCostCodesFileName(site, UseDefaultCostCodes), true);
}

// The header and the balances are written independently: a header that fails is reported, the
// balances are still tried, and the result is false if either was not written.
bool SaveSiteFiles(const QString& site, int year) {
    bool ok = true;
    QString error;
    const QString header = ResolveExistingPath(GetSiteHeaderFileName(site));
    if (!WriteFileAtomically(header, JoinLines(SiteHeaderFileLines(UseDefaultCostCodes)), &error)) {
        ErrorBox(QStringLiteral("Nel salvataggio del cantiere [") + ToSlashes(header) + QStringLiteral("]\n") + error);
        ok = false;
    }
    const QString balances = ResolveExistingPath(GetBalancesFileName(site, year));
    error.clear();
    // With faults pending the totals are not the year's real ones, and writing them would replace
    // the file with wrong figures.
    if (!MonthBalancesFaults.isEmpty()) {
        ErrorBox(QStringLiteral("Nel salvataggio saldi [") + ToSlashes(balances) + QStringLiteral("]\n") +
                 YearNotRecomputedMessage(MonthBalancesFaults));
        ok = false;
    } else if (!WriteFileWithBackup(balances, JoinLines(BalancesFileLines(MonthIncome, MonthExpense)), BackupName(balances),
                             &error)) {
        ErrorBox(QStringLiteral("Nel salvataggio saldi [") + ToSlashes(balances) + QStringLiteral("]\n") + error);
        ok = false;
    }
    return ok;
}

double SumIncomeMonths(int n) {
    double s = 0;
    // The min keeps the index inside the twelve months when n is larger; with n = 3 the months
    // added are January to March.
    for (int m = 0; m < std::min(n, 12); ++m) s += MonthIncome[std::size_t(m)];
    return s;
}

double SumExpenseMonths(int n) {
    double s = 0;
    for (int m = 0; m < std::min(n, 12); ++m) s += MonthExpense[std::size_t(m)];
    return s;
}

// --- Amounts ------------------------------------------------------------------------------

double RegistrationAmount(double quantity, double price) {
    // MovementTotals and TakeTypedAmount both go through here, so a row and the totals round in
    // the same way.
    return RoundByCode(Settings.RoundBillAmounts, quantity * price);
}

bool RegistrationAmountInBounds(double quantity, double price) {
    return FigureHeldToTheCent(quantity) && FigureHeldToTheCent(price) &&
           FigureHeldToTheCent(RegistrationAmount(quantity, price));
}

// Works in steps: read the typed amount, stop if it matches what the row shows, check its size and
// column, fill in the blank factor, then multiply back and compare. The quantity and price in the
// result are set just for Taken; the caller has to store them in the row.
TypedAmount TakeTypedAmount(const QString& typedText, const QString& given, bool incomeColumn, const QString& code,
                            const QString& quantityText, const QString& priceText, int row) {
    const int quantityCode = Settings.RoundBillQuantities, priceCode = Settings.RoundBillPrices,
              amountCode = Settings.RoundBillAmounts;
    TypedAmount out;
    const auto refuse = [&](const QString& message) {
        out.outcome = TypedAmount::Refused;
        out.message = message;
        return out;
    };
    const QString typed = TrimBlanks(typedText);
    const QString at = QStringLiteral(" alla riga ") + QString::number(row);
    double amount = 0;
    if (!typed.isEmpty() && !ParseNumber(typed, amountCode, amount))
        return refuse(QStringLiteral("Numero \"") + typed + QStringLiteral("\" errato"));
    // The comparison is between formatted texts, so the same figure typed in another way leaves
    // the outcome at Unchanged.
    const QString wanted = FormatNumber(amountCode, true, amount);
    if (wanted == TrimBlanks(given)) return out;
    if (!FigureHeldToTheCent(amount))
        return refuse(QStringLiteral("Importo oltre ") + FormatNumber(12, false, LargestFigure) + at);
    if (!wanted.isEmpty()) {
        // Must precede the column test: an "X" code is not an income code, so it would pass as an
        // expense. A blank code is accepted in the expense column for the same reason.
        if (IsCommentCode(code)) return refuse(QStringLiteral("Nessun importo con un codice di commento (X)") + at);
        if (IsIncomeCode(code) != incomeColumn)
            return refuse(incomeColumn ? QStringLiteral("Entrate solo con un codice di entrata (E)") + at
                                       : QStringLiteral("Uscite solo con un codice di uscita") + at);
    }
    // The blank one of quantity and price is worked out from the amount; with both filled (or
    // an amount emptied) there is nothing the amount alone may change.
    bool error = false;
    double quantity = TextToFloat(quantityText, quantityCode, error);
    double price = TextToFloat(priceText, priceCode, error);
    if (!error && !wanted.isEmpty()) {
        // Zero counts as blank. The order of the branches also guards the divisions: each divides
        // by a factor just found not to be zero.
        if (IsZero(quantity) && IsZero(price)) {
            quantity = 1;
            price = RoundByCode(priceCode, amount);
        } else if (IsZero(price)) {
            // The rounding can lose the amount: with a price code of two decimals, quantity 3 and
            // amount 100 give 33.33, which multiplies back to 99.99 and is refused, while amount
            // 99 gives 33 and is taken.
            price = RoundByCode(priceCode, amount / quantity);
        } else if (IsZero(quantity)) {
            quantity = RoundByCode(quantityCode, amount / price);
        }
        // The zero tests are repeated because rounding may have brought the computed factor down
        // to zero. When both factors were filled, no branch above ran, so quantity 2 and price 5
        // with 12 typed compare 10 with 12 and are refused.
        if (!IsZero(quantity) && !IsZero(price) && RegistrationAmountInBounds(quantity, price) &&
            FormatNumber(amountCode, true, RegistrationAmount(quantity, price)) == wanted) {
            out.outcome = TypedAmount::Taken;
            out.quantity = quantity;
            out.price = price;
            return out;
        }
    }
    // Reached by an emptied amount, a quantity or price that cannot be read, and a product that
    // does not give the amount back.
    return refuse(QStringLiteral("Importo diverso da quantità per prezzo") + at +
                  QStringLiteral(": modificare la quantità o il prezzo"));
}

// The results are set to zero first, so they hold this list alone and do not add up over several
// calls. A row with an annotation but no code counts as expense.
void MovementTotals(const std::vector<RecPNCO>& movements, double& income, double& expense) {
    income = 0;
    expense = 0;
    for (const RecPNCO& r : movements) {
        if (IsBlank(r.CMOV) && IsBlank(r.DESCR)) continue;  // never written
        if (IsCommentCode(r.CMOV)) continue;
        const double amount = RegistrationAmount(r.Qta, r.Prz);
        if (IsIncomeCode(r.CMOV))
            income += amount;
        else
            expense += amount;
    }
}

bool ComputeYearFromSheets(const QString& site, int year, QStringList& faults) {
    // LoadMonthSheet reads into the shared Movements, so the sheet open at the moment is set aside
    // here and put back after the loop.
    const std::vector<RecPNCO> kept = Movements;
    std::array<double, 12> income{}, expense{};
    const qsizetype faultsBefore = faults.size();
    // The loop goes on after a damaged sheet, so that one call names all the damaged months. The
    // totals go into local arrays and reach MonthIncome and MonthExpense when the year is whole.
    for (int m = 1; m <= 12; ++m) {
        FileFault fault;
        const QString sheet = GetMonthSheetFileName(site, m, year);
        LoadMonthSheet(sheet, true, &fault);
        if (fault) faults << FileFaultMessage(ResolveExistingPath(sheet), fault);
        MovementTotals(Movements, income[std::size_t(m - 1)], expense[std::size_t(m - 1)]);
    }
    // Has to come before the return below, or a damaged sheet would leave December's registrations
    // in place of the open ones.
    Movements = kept;
    if (faults.size() > faultsBefore) return false;
    MonthIncome = income;
    MonthExpense = expense;
    MonthBalancesFaults.clear();
    return true;
}

QString YearNotRecomputedMessage(const QStringList& faults) {
    return faults.join(QLatin1Char('\n')) +
           QStringLiteral("\nI saldi dell'anno non sono stati ricalcolati: correggere le schede danneggiate");
}

// --- Choice of a site ----------------------------------------------------------------------

bool ChooseCostSite(QString& site) {
    FileDialogRequest request;
    request.title = QStringLiteral("Costi Cantiere");
    request.filter = QStringLiteral("Costi Cantiere|*.csc");
    request.startFolder = FolderOfFile(CostSiteFile);
    // A name without a file can be chosen, which is how a new site begins: LoadSiteFiles then
    // finds no header or balances and keeps zeros and the default codes.
    request.allowNewFile = true;
    PrepareOpenDialog(request);
    const QString chosen = ChooseOpenFile(request);
    if (chosen.isEmpty()) return false;
    // The extension is taken off because the file name functions add their own. CostSiteFile is
    // read above but not changed; making the choice current is up to the caller, through
    // SetCostSite.
    site = SiteOfPath(chosen);
    return true;
}

}  // namespace quib
