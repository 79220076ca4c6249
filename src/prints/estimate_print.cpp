// The entry of the bill-side documents: composing one from the open bill, drawing its pages
// on a target, writing them to a PDF file, and the composition as text.
#include "prints/estimate_print.h"
#include "prints/estimate_print_internal.h"

#include "core/dialogs.h"
#include "core/documents.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/bill_document.h"
#include "estimating/bill_state.h"
#include "estimating/bill_summary_file.h"
#include "estimating/bill_totals.h"
#include "estimating/row_file.h"
#include "estimating/row_model.h"
#include "printing/pdf_document.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "printing/printer_page.h"
#include "prints/print_categories.h"
#include "prints/sort_lists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <climits>
#include <cstdio>

namespace quib {

namespace estimate_print {

bool InPrintItemRange(std::int32_t item) {
    const PrintLayoutRecord& l = PrintLayout;
    // Both ends belong to the range; when ItemFrom is above ItemTo no item passes.
    return item >= l.ItemFrom && item <= l.ItemTo;
}

bool RowHasArticleCode(std::int32_t code, const QString& alphaCode) {
    // Zero and anything from NoRecord up count as no numeric code. An alphanumeric code that is
    // not blank is enough by itself.
    return (code != 0 && code < NoRecord) || NotBlank(alphaCode);
}

namespace {
constexpr int BufferChars = 250;
}

DescriptionBuffer::DescriptionBuffer(const DescriptionChain& chain, int lineLimit)
    : chain_(chain), limit_(lineLimit) {}

// Tops up text with pieces of the description. The caller cuts printed lines off the front of text
// and calls again, until text stays empty.
void DescriptionBuffer::fill() {
    while (unread()) {
        const DescriptionLine& piece = chain_[next_];
        // Pieces are taken whole: with 200 characters held, a piece of 60 waits for the next call.
        // Empty text takes its piece whatever the length, or a very long one would never be read.
        // This return leaves the trailing blank, which parts the text from the piece still to
        // come.
        if (!text.isEmpty() && text.size() + piece.Text.size() >= BufferChars) return;
        text += piece.Text;
        ++next_;
        if (!piece.ParagraphEnd) continue;
        if (!text.endsWith(QLatin1Char(' '))) text += QLatin1Char(' ');
        // The limit counts paragraph ends, not printed lines. With a limit of 2 and three
        // paragraphs, the text is the first two, a blank and the dots; a description that ends
        // exactly at the limit gets no dots.
        if (++count_ >= limit_) {
            stopped_ = true;
            if (next_ < chain_.size()) text += QStringLiteral("...");
        }
    }
    // The end of the description: no blank left over to make a line of its own.
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
}

ArticleHeadingCodes HeadingCodes(std::int32_t code, const QString& alphaCode, std::int32_t categoryCode,
                                 bool inDescription, bool categoryNumber, bool categoryName) {
    ArticleHeadingCodes codes;
    // The codes go either into the description's own line or into the columns, never both: this
    // branch returns before the column codes are set.
    if (inDescription) {
        codes.codeLine = EstimatePrintEngine::ArticleCodeText(code, alphaCode) + QLatin1Char(')');
        if (categoryNumber || categoryName) {
            codes.codeLine += QStringLiteral("   Cat. ");
            if (categoryNumber) codes.codeLine += CategoryNumberText(categoryCode) + QLatin1Char(' ');
            if (categoryName) codes.codeLine += CategoryNameText(categoryCode);
        }
        return codes;
    }
    const int choice = Settings.PrintArticleCodeInUse;
    // Choice 1 puts the alphanumeric code in the column and the others put the numeric one there;
    // choice 2 adds the alphanumeric code as a second one.
    codes.columnCode = choice == 1 ? TrimBlanks(alphaCode) : CodeToText(code);
    if (choice == 2) codes.secondCode = TrimBlanks(alphaCode);
    return codes;
}

// Passes each line of the description to put, then goes on with empty lines while owed returns
// true. Each put must therefore bring owed nearer to false, or the loop does not end.
void PrintArticleDescription(BillPrintEngine& engine, const DescriptionChain& chain,
                             const std::function<void(const QString&, Tallinea)>& put, const std::function<bool()>& owed) {
    const PrintLayoutRecord& l = PrintLayout;
    DescriptionBuffer reader(chain, l.LimitDescriptionLines ? l.DescriptionMaxLines : INT_MAX);
    engine.Device.ApplyPrintFont(l.DescriptionFont, true);
    reader.fill();
    while (!reader.text.isEmpty()) {
        QString line;
        Tallinea alignment = Asx;
        engine.CutPrintLine(reader.text, true, CutColumn::Description, line, alignment);
        put(line, alignment);
        reader.fill();
    }
    while (owed()) put(QString(), Asx);
    engine.Device.ApplyPrintFont(l.DefaultFont, false);
}

// Returns the end of the text, still to be printed by the caller; the lines cut off before it have
// already gone to printHead.
QString RowMeasurementText(BillPrintEngine& engine, const RowRecord& row, bool withComment, bool withFormulas,
                           const std::function<void(const QString&, Tallinea)>& printHead) {
    QString text = withComment ? GetRowComment(row) : QString();
    if (!withFormulas) return text;
    static const char* const labels[RowFactorCount] = {"Num.", "Lungh.", "Largh.", "H/Peso"};
    for (int i = 0; i < RowFactorCount; ++i) {
        if (!row.FactorIsFormula[std::size_t(i)]) continue;
        QString part = QStringLiteral(" [") + QLatin1String(labels[i]) + QStringLiteral(" = ") +
                       GetRowText(row, RowTextPart(RowNumberPart + i)) + QLatin1Char(']');
        // Formulas that follow one another are joined by an asterisk: 2+1 and 3*2 in the first two
        // factors read [Num. = 2+1] * [Lungh. = 3*2].
        if (text.endsWith(QLatin1Char(']'))) part = QStringLiteral(" *") + part;
        text += part;
        // Cutting after each formula keeps the text at 252 characters or fewer before the next one
        // is added.
        while (text.size() > 252) {
            QString line;
            Tallinea alignment = Adx;
            engine.CutPrintLine(text, false, CutColumn::Description, line, alignment);
            printHead(line, alignment);
        }
    }
    return text;
}

}  // namespace estimate_print

bool ComposeBillDocument(EstimatePrintEngine& engine, int kind, ComposeRun run) {
    if (IsBlank(BillFile) || kind < 0 || kind > 11) return false;
    PrintDocumentKind = kind;
    FreeSortLists();
    if (kind == 8) {
        // The comparison stops on a project it cannot read: its articles would all show as new.
        const QString rows = ChangeExt(BillFile, QString::fromLatin1(BillRowFileExt));
        if (!QFileInfo(rows).isFile()) {
            ErrorBox(QStringLiteral("File non trovato: ") + rows);
            return false;
        }
        LoadBillSummary();
        if (LoadBillRows(true) != RowFileStatus::Loaded) return false;
        FollowBillRowsInSummary();
    } else {
        LoadBill(true);
        // What did not read whole prints only when the user says so: it is not the bill.
        if (run == ComposeRun::First && !ConfirmBillReadPartly()) return false;
    }
    // Drops the column widths an earlier document asked for; RaiseFigureFloors sets them again
    // from the figures of this one.
    engine.Device.ColumnFloorTexts = {};
    // The rows as read: the print sorts and numbers them (the comparison reads the variant
    // over them), and a second composition starts from them again.
    const RowList rows = BillRows;
    const auto compose = [&] {
        // The layout is loaded on every pass, so the second composition does not start from what
        // the first left in it.
        LoadPrintLayout(LayoutTarget::L);
        // Pages laid out on columns that do not fit are not shown, printed or written.
        return engine.BuildDocument() && engine.Device.LayoutFits();
    };
    if (!compose()) return false;
    // A figure wider than its column: composed again with the column as wide as the figure
    // (the description narrower).
    if (!engine.RaiseFigureFloors()) return true;
    // After a comparison BillRows holds the variant's rows, so without this the second pass would
    // take them for the project's. The result of that pass is not measured again: there are at
    // most two.
    BillRows = rows;
    FreeSortLists();
    return compose();
}

// --- Composition as text -----------------------------------------------------------------------

namespace {

QChar AlignmentSign(Tallinea alignment) {
    switch (alignment) {
    case Adx: return QLatin1Char('>');
    case Act: return QLatin1Char('^');
    case Agf: return QLatin1Char('=');
    default: return QLatin1Char('<');
    }
}

template <typename Line>
QString DumpLine(const Line& line, const QStringList& cells) {
    QString text = QStringLiteral("p%1 l%2 t%3 |").arg(line.Npag).arg(line.Nrig).arg(line.Tipo);
    text += cells.join(QLatin1Char('|'));
    text += QLatin1Char('|');
    QStringList marks;
    if (line.LineaPrec) marks << QStringLiteral("v");
    if (line.LineaSucc) marks << QStringLiteral("a");
    if (line.RigaDescrOk) marks << QStringLiteral("d");
    if (line.Colore != 0) marks << QStringLiteral("c=%1").arg(line.Colore, 6, 16, QLatin1Char('0')).toUpper();
    if (!marks.isEmpty()) text += QLatin1Char(' ') + marks.join(QLatin1Char(' '));
    return text;
}

}  // namespace

QStringList DumpComposition(const BillPrintEngine& engine) {
    QStringList out;
    if (engine.Family == BillFamily::CategoryList) {
        for (const RigaStLcat& l : engine.CategoryLines.lines()) {
            const QString description = AlignmentSign(l.Allinea2) + l.Scol1d;
            // The layout decides both the number of cells and the place of the description: second
            // of seven in the wide one, first of four in the narrow one.
            if (engine.WideCategoryLayout)
                out << DumpLine(l, {l.Scol2a, description, l.Scol3a, l.Scol4a, l.Scol5b, l.Scol6b, l.Scol7b});
            else
                out << DumpLine(l, {description, l.Scol2a, l.Scol3a, l.Scol4a});
        }
        return out;
    }
    // The number of columns before the description: a DescriptionSplit of 3 gives 2, so Scol[0]
    // and Scol[1] come first, then the description, then Scol[2] to Scol[8].
    const int split = engine.DescriptionSplit() - 1;
    for (const RigaStCmet& l : engine.BillLines.lines()) {
        QStringList cells;
        for (int i = 0; i < split; ++i) cells << l.Scol[std::size_t(i)];
        cells << AlignmentSign(l.Allinea2) + l.Slav;
        for (int i = split; i < 9; ++i) cells << l.Scol[std::size_t(i)];
        out << DumpLine(l, cells);
    }
    return out;
}

}  // namespace quib
