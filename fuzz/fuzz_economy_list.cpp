// The time-and-materials list file (".L6e"): read by the program's reader, written by its
// writer and read again. Whatever the input, the list written must read back without a bad
// number and, once written again, keep its bytes; its day orders read back as written.
//
// Input: a selector byte (bit 0: the second half of February 2023, else the first half of
// March 2024), then the file's bytes.
#include "fuzz_support.h"

#include "accounting/economy_list.h"
#include "core/documents.h"
#include "core/line_file.h"

#include <cstdlib>

namespace quib::fuzz {

namespace {

QString ListBook() { return DataPath(QStringLiteral("Lavori")); }

void ChooseHalfMonth(std::uint8_t selector) {
    const bool february = (selector & 1) != 0;
    EconomyListMonth = february ? 2 : 3;
    EconomyListYear = february ? 2023 : 2024;
    EconomyListFirstHalf = !february;
}

}  // namespace

void PrepareTarget() {}

void FuzzOneInput(const QByteArray& input) {
    const Selected in = Select(input);
    SetDialogAnswerYes(false);
    ClearDataFolder();
    ResetEconomyListState();
    BookFile = ListBook();
    ChooseHalfMonth(in.selector);
    WriteBytes(GetEconomyListPath(), in.rest);
    bool refused = false;
    LoadEconomyList(true, &refused);
    // A damaged list is refused and never saved over.
    if (refused) return;
    if (!SaveEconomyList()) std::abort();
    QByteArray current = ReadBytes(GetEconomyListPath());
    for (int round = 0; round < 2; ++round) {
        EconomyList again;
        const EconomyListReading reading = ReadEconomyListLines(SplitLines(current), again, true);
        if (!reading.versionMatched || reading.badNumber) std::abort();
        if (round == 1 && again.EconomyDayOrders != EconomyListInHand.EconomyDayOrders) std::abort();
        const QByteArray rewritten = JoinLines(EconomyListLines(again));
        if (round == 1 && rewritten != current) std::abort();
        EconomyListInHand = again;
        current = rewritten;
    }
}

QList<QByteArray> WriteSeeds() {
    PrepareTarget();
    ClearDataFolder();
    ResetEconomyListState();
    BookFile = ListBook();
    ChooseHalfMonth(0);
    EconomyListInHand.EconomyDayOrders[0] = {QStringLiteral("VersioneBuonoLav60"), QStringLiteral("1"),
                                             QStringLiteral("##FineListaBuoLav##"), QStringLiteral("  Scavo è più ")};
    EconomyListInHand.EconomyDayOrders[2] = {QStringLiteral("x")};
    EconomyListInHand.Notes = {QStringLiteral("nota"), QStringLiteral("##FineListaListQu##")};
    TimeMaterialsTotal = QStringLiteral("1.234,50");
    SaveEconomyList();
    const QByteArray full = ReadBytes(GetEconomyListPath());
    QList<QByteArray> seeds;
    seeds << WithSelector(0, full) << WithSelector(1, full) << WithSelector(0, full.left(full.size() / 2));
    QStringList lines = SplitLines(full);
    lines.removeFirst();
    seeds << WithSelector(0, JoinLines(lines));
    // Inputs found before: a labour code that cleans to the closing line.
    for (const char* found : {"fuzz_economy_list-code-cleans-to-marker.bin", "fuzz_economy_list-crash-ad916f51.bin"})
        seeds << ReadBytes(QStringLiteral(QUIB_TEST_DATA "/fuzzed/") + QLatin1String(found));
    return seeds;
}

}  // namespace quib::fuzz
