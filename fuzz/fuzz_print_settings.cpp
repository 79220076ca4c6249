// The named configurations of the print-settings dialogs (the bill's "~04" and "~05", the
// recaps' "~06", the measurement book's and register's "~07"): read into a
// dialog showing the layout of a kind, written back and read again. Whatever the input, what
// is written must read back without a bad number and write the same lines again; storing
// the controls in the layout must give a layout file that reads back to the same layout.
//
// Input: a selector byte (bits 0-3: the kind, an index into kKinds), then the file's bytes.
#include "fuzz_support.h"

#include "core/line_file.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "prints/print_settings.h"

#include <cstdlib>

namespace quib::fuzz {

namespace {

// Every kind whose dialog has named configurations: 0 to 11, then the accounting documents.
constexpr int kKinds[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 30, 31, 33, 34};

QString ConfigPath() { return DataPath(QStringLiteral("Prova.~04")); }

PrintSettingsForm ShownForm(int kind) {
    PrintDocumentKind = kind;
    SetDefaultPrintLayout();
    PrintSettingsForm form;
    form.Dialog = PrintSettingsDialogOf(kind);
    AdaptDialogToKind(form);
    ShowLayoutInDialog(form);
    return form;
}

}  // namespace

void PrepareTarget() {}

void FuzzOneInput(const QByteArray& input) {
    const Selected in = Select(input);
    const int kind = kKinds[in.selector & 15];
    ClearDataFolder();
    WriteBytes(ConfigPath(), in.rest);
    PrintSettingsForm form = ShownForm(kind);
    if (!LoadNamedPrintSettings(form, ConfigPath())) return;
    const QStringList written = NamedPrintSettingsLines(form);

    PrintSettingsForm again = ShownForm(kind);
    ReadNamedPrintSettings(again, written, QStringLiteral("Prova.~04"));
    if (NamedPrintSettingsLines(again) != written) std::abort();

    StoreDialogInLayout(form);
    const PrintLayoutRecord stored = PrintLayout;
    if (!SavePrintLayout(LayoutTarget::L) || !LoadPrintLayout(LayoutTarget::L)) std::abort();
    const QStringList reread = PrintLayoutLines();
    PrintLayout = stored;
    if (reread != PrintLayoutLines()) std::abort();
}

QList<QByteArray> WriteSeeds() {
    ClearDataFolder();
    QList<QByteArray> seeds;
    for (int index : {0, 6, 8, 10, 12, 15}) {
        const int kind = kKinds[index];
        PrintSettingsForm form = ShownForm(kind);
        form.Notes = {QStringLiteral("Nota di stampa è qui"), QString(), QStringLiteral("ScNfilVx9Ukj")};
        form.Title = QStringLiteral("Perizia di variante");
        form.Date = QStringLiteral("01/02/2024");
        if (!SaveNamedPrintSettings(form, ConfigPath())) std::abort();
        const QByteArray full = ReadBytes(ConfigPath());
        seeds << WithSelector(static_cast<std::uint8_t>(index), full);
        seeds << WithSelector(static_cast<std::uint8_t>(index), full.left(200));
    }
    return seeds;
}

}  // namespace quib::fuzz
