// The delimited-text import run over a source text: the records and fields read as the
// options say, articles checked and, in import mode, stored into a price list of the data
// folder; the error report written; the Test page's preview built over the same text.
//
// Input: a selector byte, then the source text. The low four bits choose the delimiter, bit
// 4 a csv file with the double-quote qualifier, bit 5 the options that join and generate
// (several records per article, sub-item letters, main items, the unit table kept up to
// date), bit 6 import mode, the top bit the answer to questions.
#include "fuzz_support.h"

#include "core/documents.h"
#include "core/scratch_notes.h"
#include "core/text_grid.h"
#include "pricelists/price_list.h"
#include "pricelists/text_import.h"
#include "pricelists/text_import_options.h"
#include "pricelists/unit_conversion.h"

namespace quib::fuzz {

namespace {

constexpr PriceListSlot Slot = 1;

TextImportOptions OptionsFor(std::uint8_t selector) {
    TextImportOptions o;
    o.Delimiter = (selector & 15) % DelimiterCount;
    if (selector & 16) {
        o.CsvFile = true;
        o.Qualifier = QualifierDoubleQuote;
    }
    if (selector & 32) {
        o.RecordsPerArticle = true;
        o.ArticleRecords = 2;
        o.SubItemLetters = true;
        o.CarryMainItem = true;
        o.MainBySuffix = false;
        o.MainCodeLength = 2;
        o.UseUnitTable = true;
        o.UpdateUnitTable = true;
        o.SkipBlankLines = true;
        o.ReadShortText = true;
        o.ShortTextPosition = 6;
        o.ReadSafety = true;
        o.SafetyPosition = 7;
        o.SafetyAsAmount = true;
        o.ReadCategory = true;
        o.CategoryPosition = 8;
        o.SkipTrailingLines = true;
    } else {
        o.ReadNumericCode = true;
        o.InitNumericCode = false;
        o.NumericCodePosition = 6;
        o.CheckCapital = o.CheckMinLength = o.CheckDecimals = o.CheckZeroPrice = o.CheckCodeText = true;
        o.ReportRecord = true;
        o.FullTextByLines = true;
        o.FullTextToString = false;
        o.FullTextLines = 3;
    }
    o.ImportArticles = (selector & 64) != 0;
    return o;
}

}  // namespace

void FuzzOneInput(const QByteArray& input) {
    const Selected in = Select(input);
    SetDialogAnswerYes((in.selector & 128) != 0);
    ClearDataFolder();
    LoadPriceList(DataPath(QStringLiteral("Prezzario")), Slot);
    TextImportOptions options = OptionsFor(in.selector);
    TextGrid units;
    ResetUnitConversionTable(units);
    units.setCell(1, 0, QStringLiteral("ml"));
    units.setCell(1, 1, QStringLiteral("# m"));

    const SourceEncoding encoding = DetectSourceEncoding(in.rest);
    SourceLineReader source;
    source.openBytes(in.rest, encoding);
    // A CR, an LF or a CR LF ends a line.
    qint64 lines = 0;
    for (qsizetype i = 0; i < in.rest.size(); ++i)
        if (in.rest[i] == '\r' || (in.rest[i] == '\n' && (i == 0 || in.rest[i - 1] != '\r'))) ++lines;
    if (!in.rest.isEmpty() && !in.rest.endsWith('\n') && !in.rest.endsWith('\r')) ++lines;
    const TextImportResult result =
        RunTextImportFrom(source, lines, QStringLiteral("sorgente.txt"), options, units, Slot, ScratchNotesPath());
    if (result.linesRead + result.linesSkipped > lines) std::abort();
    if (options.ImportArticles && !result.failed) {
        // Every article counted was stored, after those the list had (none).
        LoadPriceList(DataPath(QStringLiteral("Prezzario")), Slot);
        if (ArticleList[Slot].size() != std::size_t(result.articles)) std::abort();
    }

    SourceLineReader preview;
    preview.openBytes(in.rest, encoding);
    const TextGrid grid = BuildPreviewGrid(options, preview);
    if (grid.columnCount() != MaxFieldPosition(options)) std::abort();
}

QList<QByteArray> WriteSeeds() {
    const QByteArray tabs = "A.1\tScavo di sbancamento\tmc\t12,50\t10\t1\r\n"
                            "B2\tmuro\tmq\t0\t5\t2\r\n"
                            "C.3\tTubazione in acciaio\tml\t7\tnd\t1234567890\r\n";
    const QByteArray csv = "\"01\";\"Muro \"\"alto\"\"\";\"m\";\"12,5\";\"\";\"breve\";\"3\";\"1000\"\r\n"
                           "\"01.a\";\"Vite 3/4\"\"\";\"ml\";\"1.234\"\r\n"
                           "\"02\";\"Su due\r\nrighe\";\"%\";\"12\"\r\n"
                           "\"03\";\"aperta\r\n";
    const QByteArray lines = "A.1\r\nScavo\r\nm\r\n12\r\ncontinua\r\n\\?\r\nA.2\r\nMuro\r\nmq\r\n7\r\n";
    const QByteArray utf8 = "\xEF\xBB\xBF" "A\tPerch\xC3\xA9 \xE2\x86\x92 s\xC3\xAC\tm\t1\r\n";
    return {WithSelector(2, tabs),        WithSelector(2 | 64, tabs),  WithSelector(3 | 16, csv),
            WithSelector(3 | 16 | 32 | 64, csv), WithSelector(11, lines), WithSelector(11 | 32 | 64, lines),
            WithSelector(0, tabs),        WithSelector(2 | 64, utf8)};
}

}  // namespace quib::fuzz
