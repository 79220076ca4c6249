// The rebar schedule file (".LdF"): read by the program's reader, written by its writer and
// read again. Whatever the input, what was written must read back without a bad number, and
// once written again keep its bytes.
//
// Input: a selector byte (bit 0: the thousands separator is a blank), then the file's bytes.
#include "fuzz_support.h"

#include "accounting/rebar_file.h"
#include "accounting/rebar_state.h"
#include "core/documents.h"
#include "core/line_file.h"
#include "core/settings.h"

#include <cstdlib>

namespace quib::fuzz {

namespace {

QString RebarBase() { return DataPath(QStringLiteral("Ferri")); }

}  // namespace

void PrepareTarget() {}

void FuzzOneInput(const QByteArray& input) {
    const Selected in = Select(input);
    Settings.BlankThousandsSep = (in.selector & 1) != 0;
    SetDialogAnswerYes(false);
    ClearDataFolder();
    RebarFile = RebarBase();
    WriteBytes(RebarScheduleFile(), in.rest);
    LoadRebarSchedule();
    if (!SaveRebarSchedule()) {
        // A file that did not read whole is not saved over: its bytes stay as they were.
        if (ReadBytes(RebarScheduleFile()) != in.rest) std::abort();
        return;
    }
    const QByteArray written = ReadBytes(RebarScheduleFile());
    if (written.isEmpty()) return;  // nothing worth keeping: the file was deleted
    // The file reads back whole. A heading row that the blank rows around it kept apart from
    // its twin goes at the next save; from then on the bytes are stable.
    QByteArray current = written;
    for (int round = 0; round < 2; ++round) {
        RebarRowList again;
        int badLine = 0;
        ReadRebarLines(SplitLines(current), again, badLine);
        if (badLine != 0) std::abort();
        const QByteArray rewritten = JoinLines(RebarFileLines(again));
        if (round == 1 && rewritten != current) std::abort();
        current = rewritten;
    }
}

QList<QByteArray> WriteSeeds() {
    PrepareTarget();
    ClearDataFolder();
    RebarFile = RebarBase();
    QList<QByteArray> seeds;
    RLfer row;
    row.Struttura6 = QStringLiteral("Pilastro P1 è più");
    row.Diametro = 12;
    row.Figura = 3;
    row.Lungh = 2.5;
    row.Psimili = 2;
    row.Puguali = 4;
    row.Quant = 20;
    RebarRows = {row};
    row.Struttura6 = QStringLiteral("Trave");
    row.Quant = 0;
    RebarRows.push_back(row);
    SaveRebarSchedule();
    const QByteArray full = ReadBytes(RebarScheduleFile());
    seeds << WithSelector(0, full) << WithSelector(1, full);
    seeds << WithSelector(0, full.left(full.size() / 2));
    QStringList lines = SplitLines(full);
    lines.erase(lines.begin(), lines.begin() + 31);
    lines.prepend(QStringLiteral("0"));
    seeds << WithSelector(0, JoinLines(lines));
    return seeds;
}

}  // namespace quib::fuzz
