// The print layout files (107 lines a kind) and the print notes files: read by the program's
// readers from the data folder, written back, and read and written once more. What the first
// save writes is what the program keeps: the second save must write the same bytes, and the
// notes must read back as they were saved.
//
// Input: a selector byte, then the file's bytes. The low three bits choose the kind, bit 3 the
// file of the pair (D or L), bit 4 the notes file instead of the layout file.
#include "fuzz_support.h"

#include "core/line_file.h"
#include "core/text.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"

#include <cstdio>
#include <cstdlib>

namespace quib::fuzz {

namespace {

constexpr int Kinds[] = {0, 4, 6, 30, 32, 45, 46, -1};

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "fuzz_print_layout: %s\n", what);
    std::abort();
}

void FuzzLayout(LayoutTarget target) {
    (void)LoadPrintLayout(target);
    (void)GetPrintTitle();
    if (!SavePrintLayout(target)) Broken("the layout could not be saved");
    const QByteArray first = ReadBytes(PrintLayoutFilePath(target));
    if (SplitLines(first).size() != PrintLayoutLineCount) Broken("the layout file has not 107 lines");
    if (!LoadPrintLayout(target)) Broken("the saved layout could not be read");
    const PrintLayoutRecord read = PrintLayout;
    if (!SavePrintLayout(target)) Broken("the layout could not be saved again");
    if (ReadBytes(PrintLayoutFilePath(target)) != first) Broken("a saved layout reads back to other values");
    UnpackColumnWidths();
    for (std::int32_t p : PrintLayout.ColumnPercents)
        if (p <= -101 || p >= 101) Broken("a column width beyond 100 after unpacking");
    PrintLayout = read;
}

void FuzzNotes(LayoutTarget target) {
    const QStringList notes = LoadDialogNotes(target);
    if (!SaveDialogNotes(target, notes)) Broken("the notes could not be saved");
    QStringList cleaned;
    bool blank = true;
    for (const QString& line : notes) {
        cleaned << CleanText(line);
        if (!cleaned.last().isEmpty()) blank = false;
    }
    const QStringList again = LoadDialogNotes(target);
    if (again != (blank ? QStringList() : cleaned)) Broken("saved notes read back otherwise");
}

QByteArray Layout(int kind, void (*change)()) {
    ClearDataFolder();
    ResetState();
    PrintDocumentKind = kind;
    SetDefaultPrintLayout();
    if (change) change();
    (void)SavePrintLayout(LayoutTarget::D);
    return ReadBytes(PrintLayoutFilePath(LayoutTarget::D));
}

}  // namespace

void FuzzOneInput(const QByteArray& input) {
    const Selected in = Select(input);
    const LayoutTarget target = (in.selector & 8) ? LayoutTarget::L : LayoutTarget::D;
    ClearDataFolder();
    ResetState();
    PrintDocumentKind = Kinds[in.selector & 7];
    const bool notes = (in.selector & 16) != 0;
    WriteBytes(notes ? PrintNotesFilePath(target) : PrintLayoutFilePath(target), in.rest);
    if (notes)
        FuzzNotes(target);
    else
        FuzzLayout(target);
}

QList<QByteArray> WriteSeeds() {
    QList<QByteArray> seeds;
    seeds << WithSelector(0, Layout(0, nullptr));
    seeds << WithSelector(
        3, Layout(30, [] {
            PrintLayout.PrintPlace = QStringLiteral("Forlì");
            PrintLayout.PrintDate = QStringLiteral("12/03/2024");
            PrintLayout.LineSpacingFactor = 1.35;
            PrintLayout.ColumnPercents[4] = 250;
            PrintLayout.DescriptionFont = RecFontPrSt{QStringLiteral("Courier New"), 4, 9, 0x0000FF};
        }));
    seeds << WithSelector(5, Layout(45, [] { PrintLayout.TitleFont.Cart.clear(); }));
    ClearDataFolder();
    ResetState();
    PrintDocumentKind = 6;
    (void)SaveDialogNotes(LayoutTarget::L, {QStringLiteral("Prezzi al netto di IVA € 22%"), QString(),
                                            QStringLiteral("Oneri della sicurezza inclusi")});
    seeds << WithSelector(2 | 8 | 16, ReadBytes(PrintNotesFilePath(LayoutTarget::L)));
    return seeds;
}

}  // namespace quib::fuzz
