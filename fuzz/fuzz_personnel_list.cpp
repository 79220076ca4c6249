// A job's personnel list (".TbP"), as the fortnight list reads it beside the book: read from
// row 1 into the grid, written, read again. Whatever the input, what was written must read back
// to the same lines, and adding a person read must change nothing.
//
// Input: a selector byte (bit 0: read from row 5, after people already there), then the
// file's bytes.
#include "fuzz_support.h"

#include "accounting/personnel_list.h"
#include "core/documents.h"
#include "core/line_file.h"

#include <cstdlib>

namespace quib::fuzz {

void PrepareTarget() {}

void FuzzOneInput(const QByteArray& input) {
    const Selected in = Select(input);
    ClearDataFolder();
    BookFile = DataPath(QStringLiteral("Lavori"));
    WriteBytes(PersonnelFile(), in.rest);
    ResetPersonnelGrid();
    if (in.selector & 1) {
        AddPersonnel(QStringLiteral("1"), QStringLiteral("Mario Rossi"));
        LoadPersonnelList(PersonnelFile(), 5);
    } else {
        LoadBookPersonnel();
    }
    const QStringList written = PersonnelListLines(PersonnelGrid);
    if (written.size() % 2 != 0) std::abort();
    if (!SavePersonnelList()) std::abort();
    LoadBookPersonnel();
    if (PersonnelListLines(PersonnelGrid) != written) std::abort();
    const int last = LastPersonnelRow();
    QString code, name;
    if (last > 0 && GetPersonnelRow(last, code, name)) {
        AddPersonnel(QStringLiteral("9"), name);
        if (PersonnelListLines(PersonnelGrid) != written) std::abort();
    }
}

QList<QByteArray> WriteSeeds() {
    const QByteArray list("1\r\nMario Rossi\r\n\r\nLuigi Bianchi\r\n2\r\nNiccol\xf2 B\xe0rtoli\r\n");
    return {WithSelector(0, list), WithSelector(1, list), WithSelector(0, QByteArray("3\r\nanna   VERDI\n4")),
            WithSelector(0, QByteArray())};
}

}  // namespace quib::fuzz
