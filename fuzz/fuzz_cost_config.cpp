// The configurations of the cost book's search ("~01") and balance sheet ("~02"). Whatever
// the input, the reader takes what it can without crashing; what the writer then writes
// reads back and, written again, keeps its bytes.
//
// Input: a selector byte (bit 0: 0 the search, 1 the balance sheet), then the file's bytes.
#include "fuzz_support.h"

#include "core/config_sets.h"
#include "core/line_file.h"
#include "costbook/cost_balance_sheet.h"
#include "costbook/cost_search.h"

#include <cstdlib>

namespace quib::fuzz {

namespace {

template <class Config, class Read, class Lines>
void CheckConfig(const QByteArray& bytes, Read read, Lines lines) {
    // As in the windows, a date that does not read keeps the control's date.
    Config config;
    config.from = config.to = DateParts{1, 1, 2024};
    bool datesOk = true;
    read(SplitLines(bytes), config, datesOk);
    const QStringList written = lines(config);
    const QByteArray first = JoinLines(written);
    Config again;
    again.from = again.to = DateParts{1, 1, 2024};
    bool againOk = true;
    read(SplitLines(first), again, againOk);
    if (JoinLines(lines(again)) != first) std::abort();
}

}  // namespace

void PrepareTarget() {}

void FuzzOneInput(const QByteArray& input) {
    const Selected in = Select(input);
    if (in.selector & 1)
        CheckConfig<CostBalanceConfig>(in.rest, ReadCostBalanceConfigLines, CostBalanceConfigLines);
    else
        CheckConfig<CostSearchConfig>(in.rest, ReadCostSearchConfigLines, CostSearchConfigLines);
    // The file readers too, with their message for a bad date.
    const QString path = DataPath(QStringLiteral("Prova.~01"));
    WriteBytes(path, in.rest);
    CostSearchConfig search;
    ReadCostSearchConfig(path, search);
    CostBalanceConfig balance;
    ReadCostBalanceConfig(path, balance);
}

QList<QByteArray> WriteSeeds() {
    CostSearchConfig search;
    search.byCode = true;
    search.from = {1, 11, 2024};
    search.to = {31, 1, 2025};
    search.codeBox = QStringLiteral("U0*");
    search.annotationBox = QStringLiteral("acconto è");
    search.siteBox = QStringLiteral("Ponte");
    CostBalanceConfig balance;
    balance.grouping = true;
    balance.from = {1, 1, 2024};
    balance.to = {31, 12, 2024};
    balance.filterBox = QStringLiteral("E0");
    balance.extraSites = {QStringLiteral("Scuola"), QStringLiteral("Magazzino")};
    balance.mainSite = QStringLiteral("Ponte");
    const QByteArray first = JoinLines(CostSearchConfigLines(search));
    const QByteArray second = JoinLines(CostBalanceConfigLines(balance));
    return {WithSelector(0, first), WithSelector(1, second), WithSelector(0, first.left(40)),
            WithSelector(1, second.left(60))};
}

}  // namespace quib::fuzz
