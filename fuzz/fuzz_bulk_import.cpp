// The import of one field of the bulk edit over a source text: each line read (UTF-8 or the
// code page), split at its first "|", its value read for the field and written into the
// article its code names in a small list of the data folder; the error report written.
//
// Input: a selector byte, then the source text. The selector modulo 9 chooses the field, bit
// 4 the list of the articles not updated.
#include "fuzz_support.h"

#include "core/documents.h"
#include "core/scratch_notes.h"
#include "pricelists/article_selection.h"
#include "pricelists/bulk_edit.h"
#include "pricelists/price_list.h"
#include "pricelists/record_files.h"
#include "pricelists/text_import.h"

#include <cstdlib>

namespace quib::fuzz {

namespace {

constexpr PriceListSlot Slot = 1;

void WriteSmallList() {
    const char* const codes[] = {"A1", "B2", "CÀ3"};
    PriceListFile[Slot] = DataPath(QStringLiteral("Prezzario"));
    if (!OpenPriceListFiles(Slot)) std::abort();
    int n = 0;
    for (const char* code : codes) {
        ResetArticleData(false);
        ArticleData.Code = ++n;
        ArticleData.AlphaCode = QString::fromUtf8(code);
        ArticleData.Unit = QStringLiteral("m");
        int node = NoArticle;
        if (!SaveArticle(node, Slot)) std::abort();
    }
    ClosePriceListFiles();
}

}  // namespace

void FuzzOneInput(const QByteArray& input) {
    const Selected in = Select(input);
    ClearDataFolder();
    ResetState();
    WriteSmallList();
    LoadPriceList(DataPath(QStringLiteral("Prezzario")), Slot);
    SetAllSelected(true, Slot);
    const auto field = static_cast<BulkImportField>(in.selector % 9);

    // The reader alone: every line gives a code, a value or an error, never both a value and
    // a blank line.
    SourceLineReader lines;
    lines.openBytes(in.rest, DetectSourceEncoding(in.rest));
    int count = 0;
    while (!lines.atEnd()) {
        const BulkImportLine line = ParseBulkImportLine(lines.next(), field);
        if (line.blank && (!line.error.isEmpty() || !line.code.isEmpty())) std::abort();
        ++count;
    }

    const QString source = DataPath(QStringLiteral("valori.txt"));
    WriteBytes(source, in.rest);
    const BulkImportResult result = RunBulkImport(Slot, field, source, (in.selector & 16) != 0);
    if (result.ran && result.linesRead != count) std::abort();
    if (result.updated > result.selectedAtStart || result.updated > 3) std::abort();
}

QList<QByteArray> WriteSeeds() {
    const QByteArray good = "A1|12,5\r\n\r\nB2|7\r\n";
    const QByteArray bad = "A1|abc\r\nZZ|1\r\nA1|2\r\nsenza separatore\r\nB2|1000\r\n";
    const QByteArray codePage = "C\xC0" "3|4\r\n";
    const QByteArray utf8 = "C\xC3\x80" "3|metri\n";
    return {WithSelector(1, good),  WithSelector(5 | 16, bad), WithSelector(0, codePage),
            WithSelector(8, bad),   WithSelector(0 | 16, utf8), WithSelector(7, good)};
}

}  // namespace quib::fuzz
