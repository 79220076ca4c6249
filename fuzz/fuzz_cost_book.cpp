// The site cost book's readers: a monthly sheet, a year's balances, a site header, a codes
// file and a table of standard registrations. Whatever the input, the reader stops at a fault without crashing; what the writer
// then writes of what was read reads back without a fault, and once written again keeps its
// bytes.
//
// Input: a selector byte (bits 0-1: 0 sheet, 1 balances, 2 header, 3 codes; bit 2: the
// thousands separator is a blank; bit 3: a registrations table instead), then the file's bytes.
#include "fuzz_support.h"

#include "core/documents.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/settings.h"
#include "costbook/cost_codes.h"
#include "costbook/cost_files.h"
#include "costbook/cost_state.h"

#include <cstdlib>

namespace quib::fuzz {

namespace {

QString Site() { return DataPath(QStringLiteral("Ponte")); }

std::vector<RecCODM> Records(const std::vector<CODM>& codes) {
    std::vector<RecCODM> out;
    for (const CODM& c : codes) out.push_back(c.Rec);
    return out;
}

// Written, read and written again: the second writing must be the first.
template <class Read, class Write>
void CheckStable(const QByteArray& first, Read read, Write write) {
    FileFault fault;
    const auto again = read(SplitLines(first), fault);
    if (fault) std::abort();
    if (JoinLines(write(again)) != first) std::abort();
}

void FuzzSheet(const QByteArray& bytes) {
    const QString file = GetMonthSheetFileName(Site(), 3, 2024);
    WriteBytes(file, bytes);
    FileFault fault;
    LoadMonthSheet(file, true, &fault);
    const QByteArray written = JoinLines(MonthSheetFileLines(Movements));
    FileFault again;
    const auto reread = ReadMonthSheetLines(SplitLines(written), again);
    if (again) std::abort();
    CheckStable(JoinLines(MonthSheetFileLines(reread)), ReadMonthSheetLines, MonthSheetFileLines);
    double income = 0, expense = 0;
    MovementTotals(Movements, income, expense);
}

void FuzzBalances(const QByteArray& bytes) {
    WriteBytes(GetBalancesFileName(Site(), 2024), bytes);
    WriteBytes(GetMonthSheetFileName(Site(), 2, 2024), bytes);  // a damaged file makes the year come from it
    LoadSiteFiles(Site(), 2024, false);
    const QByteArray written = JoinLines(BalancesFileLines(MonthIncome, MonthExpense));
    std::array<double, 12> income{}, expense{};
    FileFault fault;
    if (!ReadBalancesLines(SplitLines(written), income, expense, fault)) std::abort();
    if (JoinLines(BalancesFileLines(income, expense)) != written) std::abort();
}

void FuzzHeader(const QByteArray& bytes) {
    WriteBytes(GetSiteHeaderFileName(Site()), bytes);
    LoadSiteFiles(Site(), 2024, true);  // with the codes the header names
    const bool useDefault = UseDefaultCostCodes;
    if (ReadSiteHeaderLines(SiteHeaderFileLines(useDefault)) != useDefault) std::abort();
}

void FuzzCodes(const QByteArray& bytes) {
    const QString file = GetCostCodesFileName(Site(), false);
    WriteBytes(file, bytes);
    LoadCostCodes(file, true);
    const QByteArray written = JoinLines(CostCodeFileLines(Records(CostCodes)));
    FileFault fault;
    const auto reread = ReadCostCodeLines(SplitLines(written), fault);
    if (fault) std::abort();
    const QByteArray second = JoinLines(CostCodeFileLines(Records(reread)));
    CheckStable(second, ReadCostCodeLines, [](const std::vector<CODM>& c) { return CostCodeFileLines(Records(c)); });
}

// A table that reads is written, read and written again with the same bytes; one that is
// not a table is never written over.
void FuzzTable(const QByteArray& bytes) {
    const QString file = GetStandardRegistrationsFileName(Site());
    WriteBytes(file, bytes);
    StandardRegistrations table;
    table.file = file;
    const bool isTable = table.load(file);
    if (!isTable) {
        if (table.save() || ReadBytes(file) != bytes) std::abort();
        return;
    }
    table.filter(QStringLiteral("a"));
    table.enterEditMode();
    if (!table.save()) return;
    const QByteArray first = ReadBytes(file);
    StandardRegistrations again;
    again.file = file;
    if (!again.load(file)) std::abort();
    if (!again.save() || ReadBytes(file) != first) std::abort();
}

}  // namespace

void PrepareTarget() {}

void FuzzOneInput(const QByteArray& input) {
    const Selected in = Select(input);
    Settings.BlankThousandsSep = (in.selector & 4) != 0;
    SetDialogAnswerYes(false);
    ClearDataFolder();
    ResetCostState();
    CostSiteFile = Site();
    if (in.selector & 8) {
        FuzzTable(in.rest);
        return;
    }
    switch (in.selector & 3) {
    case 0: FuzzSheet(in.rest); break;
    case 1: FuzzBalances(in.rest); break;
    case 2: FuzzHeader(in.rest); break;
    default: FuzzCodes(in.rest); break;
    }
}

QList<QByteArray> WriteSeeds() {
    PrepareTarget();
    QList<QByteArray> seeds;
    RecPNCO a;
    a.gg00 = 12;
    a.CMOV = QStringLiteral("U0001");
    a.DESCR = QStringLiteral("Manodopera è più");
    a.UM = QStringLiteral("m³");
    a.Qta = 12.5;
    a.Prz = 98.4375;
    RecPNCO b = a;
    b.CMOV = QStringLiteral("E0001");
    b.Qta = -1;
    const QByteArray sheet = JoinLines(MonthSheetFileLines({a, b}));
    seeds << WithSelector(0, sheet) << WithSelector(4, sheet) << WithSelector(0, sheet.left(sheet.size() / 2));
    std::array<double, 12> income{}, expense{};
    income[10] = 10000;
    expense[10] = 2250.47;
    const QByteArray balances = JoinLines(BalancesFileLines(income, expense));
    seeds << WithSelector(1, balances) << WithSelector(1, balances.left(balances.size() * 3 / 4));
    seeds << WithSelector(2, JoinLines(SiteHeaderFileLines(false))) << WithSelector(2, JoinLines(SiteHeaderFileLines(true)));
    RecCODM c;
    c.COD = QStringLiteral("U0003");
    c.DESCR = QStringLiteral("Nolo gru [ditta Rossi]");
    c.UM = QStringLiteral("ore");
    c.Prz = 85;
    const QByteArray codes = JoinLines(CostCodeFileLines({c, c}));
    seeds << WithSelector(3, codes) << WithSelector(3, codes.left(codes.size() - 30));
    StandardRegistration r;
    r.fields = {QStringLiteral("Nolo gru"), QStringLiteral("03"), QStringLiteral("U0003"), QStringLiteral("ore"),
                QStringLiteral("6"), QStringLiteral("85,00"), QStringLiteral("510,00"), QString()};
    r.comment = QStringLiteral("Autogru | ditta Rossi");
    const QByteArray table = JoinLines(RegistrationFileLines({r, r}));
    seeds << WithSelector(8, table) << WithSelector(8, table.left(table.size() - 9))
          << WithSelector(8, QByteArray("Commento\r\n"));
    return seeds;
}

}  // namespace quib::fuzz
