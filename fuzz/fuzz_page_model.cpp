// The page model file (".pcp"): any bytes load without a fault; the model read, written and
// read again is the model that was written, and from then on its bytes stay the same. A model
// written by the program reads back as it was.
//
// Input: a selector byte (bit 0: the thousands separator is a blank), then the file's bytes.
#include "fuzz_support.h"

#include "core/line_file.h"
#include "core/settings.h"
#include "documents/page_model.h"

#include <cstdlib>

namespace quib::fuzz {

namespace {

QString ModelPath() { return DataPath(QStringLiteral("Modello.pcp")); }

// The model the file holds, read by the program's reader.
PageModel LoadFrom(const QByteArray& bytes) {
    WriteBytes(ModelPath(), bytes);
    LoadPageModel(ModelPath());
    return LoadedPageModel;
}

PageModel SeedModel() {
    PageModel m;
    m.Annotation = QStringLiteral("Copertina è più €");
    m.PageWidth = 210;
    m.PageHeight = 297;
    RecParDoc2& title = *m.field(101);
    title.Lung1 = 150.25;
    title.Alln1 = 102;
    title.Styl1t = 1;
    title.Size1 = 20;
    title.x1 = 1234.5;
    title.y1 = 100;
    m.FixedTexts[0] = QStringLiteral("Il progettista");
    m.FixedFields[0].Lung1 = 40;
    m.Shapes[0] = ModelShape{QStringLiteral("Cornice"), ShapeFilledRoundRect, 255, 0x00C0C0C0, 2, 10, 200, 10, 287};
    m.Pictures[0] = ModelPicture{true, QStringLiteral("facsimile_Logo1.bmp"), 160, 0, 20, 0, true, false};
    return m;
}

}  // namespace

void PrepareTarget() {}

void FuzzOneInput(const QByteArray& input) {
    const Selected in = Select(input);
    Settings.BlankThousandsSep = (in.selector & 1) != 0;
    ClearDataFolder();
    LoadFrom(in.rest);
    // Whatever was read is written whole and reads back as written.
    if (!SavePageModel(ModelPath())) std::abort();
    const QByteArray written = ReadBytes(ModelPath());
    if (SplitLines(written).size() != PageModelLineCount) std::abort();
    const PageModel first = LoadFrom(written);
    if (!SavePageModel(ModelPath())) std::abort();
    const QByteArray again = ReadBytes(ModelPath());
    if (again != written) std::abort();
    if (!(LoadFrom(again) == first)) std::abort();
}

QList<QByteArray> WriteSeeds() {
    PrepareTarget();
    ClearDataFolder();
    LoadedPageModel = SeedModel();
    SavePageModel(ModelPath());
    const QByteArray full = ReadBytes(ModelPath());
    // A model written by the program reads back as it was.
    if (!(LoadFrom(full) == SeedModel())) std::abort();
    QList<QByteArray> seeds;
    seeds << WithSelector(0, full) << WithSelector(1, full) << WithSelector(1, full.left(full.size() / 3));
    QStringList lines = SplitLines(full);
    lines[3] = QStringLiteral("2,5e3");
    lines[14] = QStringLiteral("x");
    seeds << WithSelector(1, JoinLines(lines));
    // Found before: the shipped C_Sal-01 with a text at 100 000 points.
    seeds << WithSelector(0, ReadBytes(QStringLiteral(QUIB_TEST_DATA "/fuzzed/page_model-font-100000pt.pcp")));
    return seeds;
}

}  // namespace quib::fuzz
