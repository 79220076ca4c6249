/*
 * Adds up the registrations of the chosen sites by movement code, lays the result out as a text
 * grid and prints it, and turns a run's settings into lines and back. ComputeCostBalanceSheet
 * builds one node per code of the main site's list, adds the amounts to the nodes, then rounds,
 * totals and writes the rows; printing reads the finished grid. The run loads and frees the shared
 * CostCodes, and printing goes through the shared ReportGrid. The configuration's writer and
 * reader agree through the order of their lines, so a change in one needs the same change in the
 * other.
 */
#include "costbook/cost_balance_sheet.h"

#include "core/config_sets.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "costbook/cost_files.h"
#include "costbook/cost_range.h"
#include "costbook/cost_state.h"
#include "printing/grid_print_service.h"

#include <QHash>

#include <map>

namespace quib {

namespace {

// One setting drives both the rounding of the sums and the text of the cells, so the figures shown
// are the figures added.
int BalanceAmountCode() { return Settings.RoundBillAmounts; }

// A row in the making. Without grouping the vector's order is the order of the rows: the listed
// codes as the list gives them, then those missing from it.
struct Node {
    QString code;
    QString description;
    double amount = 0;
};

}  // namespace

CostBalanceSheet::CostBalanceSheet() { ClearCostBalanceSheet(*this); }

QStringList CostBalanceHeaders() {
    return {QStringLiteral("Cod"),     QStringLiteral("Descrizione"), QStringLiteral("%"),
            QStringLiteral("Entrate"), QStringLiteral("Uscite"),      QStringLiteral("Somma")};
}

// A fresh grid replaces the old one, so no cell of an earlier run survives. At least two rows are
// kept: the fixed headings and one below.
void ClearCostBalanceSheet(CostBalanceSheet& sheet, int rows) {
    sheet.grid = TextGrid(std::max(rows, 2), BalanceColumnCount);
    sheet.grid.fixedRows = 1;
    const QStringList headers = CostBalanceHeaders();
    for (int c = 0; c < BalanceColumnCount; ++c) sheet.grid.setCell(0, c, headers.at(c));
    sheet.income = sheet.expense = 0;
    sheet.missingCodes.clear();
    sheet.damaged.clear();
    sheet.totalsRow = 0;
}

QStringList CostBalanceSites(const CostBalanceParams& p) {
    QStringList sites;
    // The box is trimmed and reduced by SiteOfPath before the comparison. The first box to name a
    // site wins: main A with extras A and B gives A, B.
    const auto add = [&](bool ticked, const QString& box) {
        const QString site = SiteOfPath(box.trimmed());
        if (!ticked || site.isEmpty()) return;
        for (const QString& s : sites)
            if (SameFile(s, site)) return;
        sites << site;
    };
    add(p.mainTicked, p.mainSite);
    add(p.extraTicked[0], p.extraSites[0]);
    add(p.extraTicked[1], p.extraSites[1]);
    return sites;
}

bool SameCostGroup(const QString& opening, const QString& code, const std::array<bool, 5>& ignored) {
    // Padding makes both codes at least five characters long, so at(i) stays in range; characters
    // past the fifth are not compared. With only the last position ignored, "AB101" and "AB107"
    // fall together, while "AB111" differs at the fourth and stays out.
    const QString a = opening.leftJustified(5, QLatin1Char(' '));
    const QString b = code.leftJustified(5, QLatin1Char(' '));
    for (int i = 0; i < 5; ++i)
        if (!ignored[std::size_t(i)] && a.at(i) != b.at(i)) return false;
    return true;
}

void ComputeCostBalanceSheet(CostBalanceSheet& sheet, const CostBalanceParams& p) {
    const QString mainSite = SiteOfPath(p.mainSite.trimmed());
    LoadCostCodes(GetCostCodesFileName(mainSite, SiteUsesDefaultCostCodes(mainSite)), true);
    std::vector<Node> nodes;
    QHash<QString, int> byCode;
    for (const CODM& c : CostCodes) {
        // A code listed twice keeps the index of its first entry. The second entry receives no
        // amounts, and a zero node is skipped when the rows are written.
        if (!byCode.contains(c.Rec.COD)) byCode.insert(c.Rec.COD, int(nodes.size()));
        nodes.push_back({c.Rec.COD, StripBracketPart(c.Rec.DESCR).trimmed(), 0});
    }
    const int listed = int(nodes.size());
    // The nodes hold the codes and descriptions the rest of the run needs, so the shared list can
    // go before the sheets are read.
    FreeCostCodes();

    // Leaves room for a subtotal after each listed code: 30 codes give 60 rows, 10 codes the
    // minimum of 40. nextRow adds more when these run out.
    ClearCostBalanceSheet(sheet, std::max(2 * listed, kCostBalanceMinRows));
    const QString pattern = p.filterOn ? CostCodePattern(p.filterBox) : QString();
    std::map<QString, double> missing;  // by code: the rows come in code order
    for (const QString& site : CostBalanceSites(p)) {
        VisitCostRange(
            site, p.from, p.to,
            [&](const CostRangeMonth&, const RecPNCO& r) {
                // A comment adds to no total, as in the month's balance.
                if (IsCommentCode(r.CMOV)) return;
                const double amount = RegistrationAmount(r.Qta, r.Prz);
                // Leaving before the lookup keeps a code with nothing but zero amounts out of the
                // missing ones.
                if (IsZero(amount)) return;
                // An empty pattern lets all codes through. Otherwise, with different clear, a code
                // that does not match is dropped (false == false); with it set, a matching one is
                // dropped (true == true).
                if (!pattern.isEmpty() && MatchesCostCodePattern(r.CMOV, pattern) == p.different) return;
                const auto it = byCode.constFind(r.CMOV);
                if (it != byCode.constEnd())
                    nodes[std::size_t(*it)].amount += amount;
                else
                    missing[r.CMOV] += amount;
            },
            &sheet.damaged);
    }
    // A month read in part would total as whole: the sheet stays empty, its sheets named.
    if (!sheet.damaged.isEmpty()) {
        // Clearing also empties the damaged list, so it is copied first and put back.
        const QStringList damaged = sheet.damaged;
        ClearCostBalanceSheet(sheet, std::max(2 * listed, kCostBalanceMinRows));
        sheet.damaged = damaged;
        return;
    }
    for (const auto& [code, amount] : missing) {
        sheet.missingCodes << code;
        // A missing code has no description to show, but takes part in the rounding, totals and
        // grouping like a listed one.
        nodes.push_back({code, QString(), amount});
    }
    // Rounding comes before totalling, so the totals agree with the rows. At two decimals, two
    // codes of 10.004 show 10.00 each and total 20.00; rounding only their sum would give 20.01.
    for (Node& n : nodes) n.amount = RoundByCode(BalanceAmountCode(), n.amount);

    double income = 0, expense = 0;
    for (const Node& n : nodes) (IsIncomeCode(n.code) ? income : expense) += n.amount;
    // Adding rounded doubles can leave a tiny binary remainder; rounding again removes it before
    // the totals are shown and divided by.
    sheet.income = income = RoundByCode(BalanceAmountCode(), income);
    sheet.expense = expense = RoundByCode(BalanceAmountCode(), expense);

    TextGrid& g = sheet.grid;
    int row = 0;
    const auto nextRow = [&] {
        ++row;
        if (row >= g.rowCount()) g.setRowCount(row + 1);
        return row;
    };
    const auto amountText = [&](double x) { return FormatNumber(BalanceAmountCode(), true, x); };
    // The share is taken of the code's own side: an expense of 50 in a total expense of 200 shows
    // 25. A side's total can be zero although its codes are not, as with 100 and -100, hence the
    // guard on the division.
    const auto writeCode = [&](const Node& n) {
        const int r = nextRow();
        const bool isIncome = IsIncomeCode(n.code);
        const double total = isIncome ? income : expense;
        g.setCell(r, BalanceCode, n.code);
        g.setCell(r, BalanceDescription, n.description);
        g.setCell(r, isIncome ? BalanceIncome : BalanceExpense, amountText(n.amount));
        // Written as the amounts beside it are, so that a whole share does not lose its decimals
        // in a column of shares that show theirs.
        g.setCell(r, BalancePercent,
                  FormatNumber(BalanceAmountCode(), false, IsZero(total) ? 0.0 : n.amount * 100 / total));
    };
    // Marks the codes already written under an earlier group, so that none appears twice. Codes
    // that come to zero get no row.
    std::vector<bool> done(nodes.size(), false);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (done[i] || IsZero(nodes[i].amount)) continue;
        done[i] = true;
        writeCode(nodes[i]);
        if (!p.grouping) continue;
        double groupIncome = 0, groupExpense = 0;
        const auto add = [&](const Node& n) {
            (IsIncomeCode(n.code) ? groupIncome : groupExpense) += n.amount;
        };
        add(nodes[i]);
        // The search only looks ahead, since earlier nodes are already written or zero. Codes join
        // by comparison with the opening code, so a group may gather codes that stand apart in the
        // list.
        for (std::size_t j = i + 1; j < nodes.size(); ++j) {
            if (done[j] || IsZero(nodes[j].amount) ||
                !SameCostGroup(nodes[i].code, nodes[j].code, p.positions))
                continue;
            done[j] = true;
            writeCode(nodes[j]);
            add(nodes[j]);
        }
        // A group of one code gets its subtotal row too. Income and expense are summed apart
        // because the ignored positions may bring both into one group.
        const int r = nextRow();
        groupIncome = RoundByCode(BalanceAmountCode(), groupIncome);
        groupExpense = RoundByCode(BalanceAmountCode(), groupExpense);
        g.setCell(r, BalanceDescription, QStringLiteral("Sommano"));
        g.setCell(r, BalanceIncome, amountText(groupIncome));
        g.setCell(r, BalanceExpense, amountText(groupExpense));
        g.setCell(r, BalanceSum, amountText(groupIncome - groupExpense));
    }
    // Written even when no code had an amount, so a finished run has totalsRow at 1 or more, while
    // a refused one leaves it at 0.
    const int r = nextRow();
    g.setCell(r, BalanceDescription, QStringLiteral("Totali"));
    g.setCell(r, BalanceIncome, amountText(income));
    g.setCell(r, BalanceExpense, amountText(expense));
    g.setCell(r, BalanceSum, amountText(income - expense));
    sheet.totalsRow = r;
}

QString CostBalanceRefusal(const CostBalanceSheet& sheet) {
    return DamagedSheetsMessage(sheet.damaged,
                                QStringLiteral("Il bilancio non è stato calcolato: correggere le schede danneggiate"));
}

QString MissingCodesMessage(const QStringList& codes) {
    if (codes.isEmpty()) return QString();
    if (codes.size() == 1)
        return QStringLiteral("Codice \"") + codes.first() + QStringLiteral("\" non trovato");
    QStringList quoted;
    for (const QString& c : codes) quoted << QLatin1Char('"') + c + QLatin1Char('"');
    return QStringLiteral("Codici non trovati: ") + quoted.join(QStringLiteral(", "));
}

QString CostBalanceHeader(const CostBalanceParams& p) {
    QString header;
    for (const QString& site : CostBalanceSites(p))
        header += QStringLiteral("| - Cantiere: \"") + DisplayFileName(site) + QLatin1Char('"');
    return header;
}

int LastCostBalanceRow(const TextGrid& grid) {
    // Searching from the bottom passes over the spare rows below the totals. It stops at row 1, as
    // the headings would otherwise count as a filled row.
    for (int row = grid.rowCount() - 1; row >= 1; --row)
        if (!TrimBlanks(grid.cellText(row, BalanceDescription)).isEmpty()) return row;
    return 0;
}

// --- Configuration ---------------------------------------------------------------------------

QStringList CostBalanceConfigLines(const CostBalanceConfig& c) {
    // The flags do not follow the order of the struct: the second extra site's tick stands between
    // the first code position and the other four. ReadCostBalanceConfigLines takes them in this
    // same order.
    ConfigSetWriter w;
    w.addFlag(c.sumRow);
    w.addFlag(c.positions[0]);
    w.addFlag(c.extraTicked[1]);
    for (int i = 1; i < 5; ++i) w.addFlag(c.positions[std::size_t(i)]);
    w.addFlag(c.different);
    w.addFlag(c.filterOn);
    w.addFlag(c.grouping);
    w.addFlag(c.extraTicked[0]);
    w.addInt(int(WholeDayNumber(c.from)));
    w.addInt(int(WholeDayNumber(c.to)));
    for (const QString* text : {&c.sumBox, &c.filterBox, &c.extraSites[0], &c.extraSites[1], &c.mainSite})
        w.addText(TrimBlanks(CleanText(*text)));  // trimmed again: a control dropped may uncover a blank
    w.endFixedPart(ConfigReservedLines(QStringLiteral("~02")));
    return w.lines();
}

bool WriteCostBalanceConfig(const QString& path, const CostBalanceConfig& config, QString* error) {
    // The lines are the writer's own, closing line included: written as they are.
    return WriteLineFile(path, CostBalanceConfigLines(config), error);
}

void ReadCostBalanceConfigLines(const QStringList& lines, CostBalanceConfig& c, bool& datesOk) {
    ConfigSetReader r(lines);
    c.sumRow = r.readFlag();
    c.positions[0] = r.readFlag();
    c.extraTicked[1] = r.readFlag();
    for (int i = 1; i < 5; ++i) c.positions[std::size_t(i)] = r.readFlag();
    c.different = r.readFlag();
    c.filterOn = r.readFlag();
    c.grouping = r.readFlag();
    c.extraTicked[0] = r.readFlag();
    datesOk = true;
    for (DateParts* date : {&c.from, &c.to}) {
        // The fault state is compared with the one before this read, so a bad flag further up is
        // not blamed on the date. A date that fails keeps the value it had, and the reading goes
        // on with the next line.
        const bool before = r.faulty();
        const int number = r.readInt();
        const DateParts d = DateOfWholeDayNumber(number);
        if (r.faulty() != before || d.month < 1 || d.year < 1) {
            datesOk = false;
            continue;
        }
        *date = d;
    }
    for (QString* text : {&c.sumBox, &c.filterBox, &c.extraSites[0], &c.extraSites[1], &c.mainSite})
        *text = r.readText();
}

bool ReadCostBalanceConfig(const QString& path, CostBalanceConfig& config) {
    QStringList lines;
    // An unreadable file leaves config untouched. A bad date, by contrast, is reported and the
    // call still returns true with the other settings taken.
    if (!ReadLineFile(path, lines)) return false;
    bool datesOk = true;
    ReadCostBalanceConfigLines(lines, config, datesOk);
    ReportBadNumber(!datesOk, path);
    return true;
}

}  // namespace quib

namespace quib {

void PrintCostBalanceSheet(const CostBalanceSheet& sheet, const CostBalanceParams& params,
                           const QString& caption) {
    CopyGridToReportGrid(sheet.grid);
    const int last = LastCostBalanceRow(ReportGrid);
    // The job is named by the balance sheet and its site, not by the title's day stamp.
    const GridPrintJobScope job(PrintJobTitle(caption, params.mainSite));
    // Rows 0 to last are printed, headings included. The row above the totals is last - 1; max
    // keeps it from going negative when the grid is empty and last is 0.
    PrintGrid(ReportGrid, 14, 0, BalanceColumnCount - 1, 0, last, std::max(last - 1, 0),
              ReportLeftAlignedColumns(14), ReportColumnFlags(14), TodayStamp() + caption,
              CostBalanceHeader(params), QString());
}

}  // namespace quib
