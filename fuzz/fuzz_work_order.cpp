// A day's work order text, as the fortnight list holds it: read by the program's reader,
// written by its writer and read again. Whatever the input, what was written must read back
// to the same text.
//
// Input: a selector byte (bit 0: the thousands separator is a blank; bit 1: the date is a
// Saturday; bit 2: ordinary hours net of overtime off), then the text's bytes.
#include "fuzz_support.h"

#include "accounting/work_order.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/settings.h"

#include <cstdlib>

namespace quib::fuzz {

void PrepareTarget() {}

void FuzzOneInput(const QByteArray& input) {
    const Selected in = Select(input);
    Settings.BlankThousandsSep = (in.selector & 1) != 0;
    WorkOrderDate = (in.selector & 2) != 0 ? DateParts{3, 8, 2024} : DateParts{5, 8, 2024};
    TimeListNetOfOvertime = (in.selector & 4) == 0;
    SetDialogAnswerYes(false);
    WorkOrder order;
    LoadWorkOrder(order, SplitLines(in.rest), false);
    const QStringList written = WorkOrderText(order);
    WorkOrder again;
    LoadWorkOrder(again, written, false);
    if (WorkOrderText(again) != written) std::abort();
}

QList<QByteArray> WriteSeeds() {
    QList<QByteArray> seeds;
    WorkOrder o;
    o.Materials.setCell(1, MaterialAlphaCodeColumn, QStringLiteral("A.01"));
    o.Materials.setCell(1, MaterialDescriptionColumn, QStringLiteral("Scavo è più"));
    o.Materials.setCell(1, MaterialQuantityColumn, QStringLiteral("3"));
    o.Materials.setCell(1, MaterialPriceColumn, QStringLiteral("12,50"));
    o.People.setCell(1, PersonCategoryColumn, QStringLiteral("1"));
    o.People.setCell(1, PersonNameColumn, QStringLiteral("Mario Rossi"));
    o.People.setCell(1, PersonStartColumn, QStringLiteral("6"));
    o.People.setCell(1, PersonEndColumn, QStringLiteral("18"));
    o.People.setCell(2, PersonCategoryColumn, QStringLiteral("7"));
    o.People.setCell(2, PersonNameColumn, QStringLiteral("Luigi Bianchi"));
    o.People.setCell(2, PersonHoursColumn, QStringLiteral("9"));
    for (int t = 0; t < 3; ++t) {
        o.Labour[std::size_t(t)].setCell(1, LabourAlphaCodeColumn, QStringLiteral("OP.%1").arg(t));
        o.Labour[std::size_t(t)].setCell(1, LabourPriceColumn, QStringLiteral("20,0125"));
    }
    o.WorksDone = QStringList{QStringLiteral("Scavo"), QStringLiteral("##FineListaBuoLav##")};
    o.Notes = QStringList{QStringLiteral("Nota")};
    o.FieldCaptions = {QStringLiteral("Parte d'opera"), QStringLiteral("[...]")};
    const QByteArray full = JoinLines(WorkOrderText(o));
    seeds << WithSelector(0, full) << WithSelector(7, full) << WithSelector(0, full.left(full.size() / 2));
    QStringList lines = SplitLines(full);
    lines[5] = QStringLiteral("12");
    seeds << WithSelector(2, JoinLines(lines));
    return seeds;
}

}  // namespace quib::fuzz
