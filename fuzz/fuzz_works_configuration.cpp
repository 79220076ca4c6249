// The named configurations of the job data window ("~09"): read into the window by the
// program's reader, written back by its writer and read again. Whatever the input, what is
// written must read back to the same window, so a second writing gives the same lines.
//
// Input: a selector byte (bit 0: the thousands separator is a blank; top bit: the answer to
// questions), then the file's bytes.
#include "fuzz_support.h"

#include "accounting/works_data_form.h"
#include "core/config_sets.h"
#include "core/line_file.h"
#include "core/settings.h"

#include <cstdlib>

namespace quib::fuzz {

namespace {

QString ConfigPath() { return DataPath(QStringLiteral("Prova.~09")); }

}  // namespace

void PrepareTarget() {
    SetConfigurationDialog([](const ConfigDialogRequest&) { return ConfigPath(); });
}

void FuzzOneInput(const QByteArray& input) {
    const Selected in = Select(input);
    Settings.BlankThousandsSep = (in.selector & 1) != 0;
    SetDialogAnswerYes((in.selector & 128) != 0);
    ClearDataFolder();
    WriteBytes(ConfigPath(), in.rest);
    WorksFormState form;
    ShowWorksDataInForm(form);
    if (!LoadWorksDataConfiguration(form)) return;
    UpdateFieldVisibility(form);

    if (!SaveWorksDataConfiguration(form)) return;
    QStringList written;
    if (!ReadLineFile(ConfigPath(), written)) std::abort();
    WorksFormState again;
    ShowWorksDataInForm(again);
    ConfigSetReader reader(written);
    ReadWorksConfiguration(again, reader);
    if (reader.faulty() || WorksConfigurationLines(again) != written) std::abort();
}

QList<QByteArray> WriteSeeds() {
    ClearDataFolder();
    ResetWorksData();
    WorksFormState form;
    ShowWorksDataInForm(form);
    form.Values[std::size_t(WorksFieldIndex(u"11"))] = QStringLiteral("Edilstrade s.r.l.");
    form.Values[std::size_t(WorksFieldIndex(u"01"))] = QStringLiteral("Comune di Forlì\n\nUfficio tecnico");
    form.Captions[std::size_t(WorksFieldIndex(u"05"))] = QStringLiteral("[...]");
    form.JobNote = QStringLiteral("Lotto 2");
    form.Increase = false;
    form.DateSpanUnit = SpanInWeeks;
    form.Signer = SignerChiefEngineer;
    form.Notes = QStringLiteral("nota\nScNfilVx9Ukj");
    SetConfigurationDialog([](const ConfigDialogRequest&) { return ConfigPath(); });
    SaveWorksDataConfiguration(form);
    const QByteArray full = ReadBytes(ConfigPath());
    QList<QByteArray> seeds;
    for (std::uint8_t how : {0, 1, 128}) seeds << WithSelector(how, full);
    // Cut inside the values, and before the memos.
    seeds << WithSelector(0, full.left(300));
    const qsizetype end = full.indexOf("ScNfilVx9Ukj");
    if (end > 0) seeds << WithSelector(0, full.left(end + 14));
    return seeds;
}

}  // namespace quib::fuzz
