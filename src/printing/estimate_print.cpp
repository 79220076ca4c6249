// The entry of the bill-side documents: composing one from the open bill, drawing its pages
// on a target, writing them to a PDF file, and the composition as text.
#include "printing/estimate_print.h"
#include "printing/estimate_print_internal.h"

#include "core/dialogs.h"
#include "core/documents.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/bill_document.h"
#include "estimating/bill_state.h"
#include "estimating/bill_summary_file.h"
#include "estimating/bill_totals.h"
#include "estimating/row_file.h"
#include "printing/pdf_document.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "printing/printer_page.h"
#include "printing/sort_lists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace quib {

namespace estimate_print {

bool InPrintItemRange(std::int32_t item) {
    const PrintLayoutRecord& l = PrintLayout;
    return item >= l.ItemFrom && item <= l.ItemTo;
}

bool RowHasArticleCode(std::int32_t code, const QString& alphaCode) {
    // Code 0 with alphaCode "A12" names an article, NoRecord with a blank one does not; a negative
    // code passes the numeric test.
    return (code != 0 && code < NoRecord) || NotBlank(alphaCode);
}

namespace {
// A threshold for taking the next piece, not a hard maximum: a first piece, an added blank or the
// "..." can carry the text beyond it.
constexpr int BufferChars = 250;
}

// The chain is held by reference, so it must outlive the buffer and stay unchanged between calls
// of fill().
DescriptionBuffer::DescriptionBuffer(const DescriptionChain& chain, int lineLimit)
    : chain_(chain), limit_(lineLimit) {}

void DescriptionBuffer::fill() {
    while (unread()) {
        const DescriptionLine& piece = chain_[next_];
        // With 200 characters waiting, a piece of 49 is taken and one of 50 stays for the next
        // call. An empty text takes a piece of whatever length; otherwise one of 300 characters
        // would never be read and done() would never become true.
        if (!text.isEmpty() && text.size() + piece.Text.size() >= BufferChars) return;
        text += piece.Text;
        ++next_;
        if (!piece.ParagraphEnd) continue;
        if (!text.endsWith(QLatin1Char(' '))) text += QLatin1Char(' ');
        // Paragraph ends are counted, not pieces. With a limit of 2 and the paragraphs A, B and C
        // the text becomes "A B ...", and C is never read.
        if (++count_ >= limit_) {
            stopped_ = true;
            if (next_ < chain_.size()) text += QStringLiteral("...");
        }
    }
    // The end of the description: no blank left over to make a line of its own.
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
}

}  // namespace estimate_print

bool ComposeBillDocument(EstimatePrintEngine& engine, int kind) {
    // Checked before anything global changes. Later failures return with PrintDocumentKind already
    // set and the sort lists already freed.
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
        // This branch loads summary and rows separately to see the row status, so the
        // recalculation is asked for here, once the rows are in.
        if (BillAutoRecalc) ComputeBillSummary();
    } else {
        LoadBill(true);
    }
    LoadPrintLayout(LayoutTarget::L);
    return engine.BuildDocument();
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
    // A line reads like "p1 l3 t2 |a|b| v d": page, line and type, the cells between bars, then
    // only the marks that apply.
    QString text = QStringLiteral("p%1 l%2 t%3 |").arg(line.Npag).arg(line.Nrig).arg(line.Tipo);
    text += cells.join(QLatin1Char('|'));
    text += QLatin1Char('|');
    QStringList marks;
    if (line.LineaPrec) marks << QStringLiteral("v");
    if (line.LineaSucc) marks << QStringLiteral("a");
    if (line.RigaDescrOk) marks << QStringLiteral("d");
    // toUpper() works on the whole mark, prefix included, so colour 255 is written as "C=0000FF".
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
            if (engine.WideCategoryLayout)
                out << DumpLine(l, {l.Scol2a, description, l.Scol3a, l.Scol4a, l.Scol5b, l.Scol6b, l.Scol7b});
            else
                out << DumpLine(l, {description, l.Scol2a, l.Scol3a, l.Scol4a});
        }
        return out;
    }
    // The number of Scol cells that stand before the description; the rest of the nine follow it,
    // giving ten cells for each line.
    const int split = engine.Family == BillFamily::Comparison ? 1 : 2;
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
