// The row files of bills (".c6d") and measurement books (".L6d"): read with and without
// their header, then the totals the editor computes from them, then written and read again.
//
// Input: a selector byte (low bits: how the file is read; bit 2: local rounding on; top bit:
// the answer to questions), then the file's bytes.
#include "fuzz_support.h"

#include "core/settings.h"
#include "estimating/row_file.h"
#include "estimating/row_model.h"

namespace quib::fuzz {

namespace {

QString Document() { return DataPath(QStringLiteral("Computo")); }
QString BillPath() { return Document() + QStringLiteral(".c6d"); }

// Picks one reading path by `how`: 0 loads the rows with their header, 1 loads them without it, 2
// reads just the price list path, and 3 flags the articles the document uses. Nothing is compared
// or returned, so a problem shows only as a crash or a sanitizer report.
void ReadRows(int how) {
    RowList rows;
    RowFileHeader header;
    switch (how) {
    case 0:
    case 1: {
        const bool readHeader = how == 0;
        // Only a missing file ends the run here; with any other status the steps below work on
        // whatever rows were loaded.
        if (LoadRowFile(BillPath(), rows, readHeader, header) == RowFileStatus::Missing) return;
        for (const RowNode& row : rows) {
            (void)GetRowComment(row);
            (void)GetRowNumberText(row);
            (void)GetRowLengthText(row);
            (void)GetRowWidthText(row);
            (void)GetRowHeightText(row);
        }
        ComputeRowQuantities(rows, true);
        double safety = 0, labour = 0;
        (void)SumRowAmounts(rows, header.QuantityCode, header.PriceCode, header.AmountCode, safety, labour);
        // The copy has its own name, so the input's file keeps its bytes.
        const QString copy = DataPath(QStringLiteral("Copia.c6d"));
        if (SaveRowFile(copy, rows, header)) {
            RowList again;
            (void)LoadRowFile(copy, again, true, header);
        }
        break;
    }
    // Cases 2 and 3 take the document's path without its extension, unlike the loader above.
    case 2: (void)ReadRowFilePriceListPath(Document(), QStringLiteral("c6d")); break;
    case 3: FlagArticlesUsedByDocument(Document(), true, 1); break;
    }
}

}  // namespace

void FuzzOneInput(const QByteArray& input) {
    const Selected in = Select(input);
    Settings.UseLocalRounding = (in.selector & 4) != 0;
    SetDialogAnswerYes((in.selector & 128) != 0);
    ClearDataFolder();
    WriteBytes(BillPath(), in.rest);
    // The mask leaves 0 to 3, so each value has a case. Selector 134 (128 + 4 + 2) answers yes,
    // turns local rounding on and reads the price list path.
    ReadRows(in.selector & 3);
}

QList<QByteArray> WriteSeeds() {
    ClearDataFolder();
    RowList rows;
    // Each row is filled before the next is appended, so no reference is used after the list has
    // grown.
    RowNode& first = AppendRowNode(rows);
    first.Code = 12;
    first.AlphaCode = QStringLiteral("A.01.001");
    SetRowComment(first, QStringLiteral("Scavo di sbancamento"));
    SetRowNumberText(first, QStringLiteral("2"));
    SetRowLengthText(first, QStringLiteral("3,50+1,20"));
    first.FactorIsFormula[1] = 1;
    // Factor 1 holds the result of the length text, 3.50 + 1.20 = 4.7, and is the one marked as a
    // formula.
    first.Factors = {2, 4.7, 1, 0};
    first.Price = 12.3;
    first.CategoryCode = 1001002;
    RowNode& second = AppendRowNode(rows);
    second.Code = 0;
    SetRowComment(second, QStringLiteral("Solo commento"));
    RowNode& third = AppendRowNode(rows);
    third.Code = 13;
    third.MeasureDate = RowDate{11, 6, 2024};
    third.LumpSum = 1;
    third.LabourPercent = 30;
    RowFileHeader header;
    header.PriceColumn = 1;
    header.PriceCode = 24;
    header.AmountCode = 12;
    header.QuantityCode = 10;
    header.PriceListPath = QStringLiteral("Lavori/Prezzario");
    header.NoDiscountOnSafety = true;
    SaveRowFile(BillPath(), rows, header);
    // Taken now because the empty list is saved to the same path below.
    const QByteArray file = ReadBytes(BillPath());
    QList<QByteArray> seeds;
    // Values 0 to 3 are the four ways of reading with rounding off, 4 to 7 the same with it on.
    for (std::uint8_t how = 0; how < 8; ++how) seeds << WithSelector(how, file);
    RowList none;
    SaveRowFile(BillPath(), none, header);
    seeds << WithSelector(4, ReadBytes(BillPath()));
    return seeds;
}

}  // namespace quib::fuzz
