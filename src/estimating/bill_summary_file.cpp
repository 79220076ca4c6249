/*
 * Turns the bill's summary into a fixed sequence of text lines and back. Saving collects the lines
 * from the shared bill variables and hands them to a write that keeps a backup; loading resets
 * those variables and fills them through SummaryReader in the same sequence. The lines carry no
 * names, so position alone gives a value its meaning: the writing and the reading loops must
 * change together.
 */
#include "estimating/bill_summary_file.h"

#include "core/dialogs.h"
#include "core/documents.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/safe_save.h"
#include "core/text.h"
#include "estimating/bill_state.h"
#include "estimating/row_file.h"  // BillRowFileExt

#include <QFileInfo>

namespace quib {

namespace {

const QString VersionLine = QStringLiteral("98");

// One text per line: a line break inside a description would shift every line after it.
QString TextLine(const QString& text) {
    // Line breaks are below code 32, and so are tabs: one such character sends the whole text to
    // ControlsToBlanks, while other texts go out untouched.
    for (QChar ch : text)
        if (ch.unicode() < 32) return ControlsToBlanks(text);
    return text;
}

// Reads the lines one after another; the first fault (no line left, a real that does not
// read) stops every later read, so the values read before it stay.
class SummaryReader {
public:
    // Only a reference is kept, so the list must outlive the reader.
    explicit SummaryReader(const QStringList& lines) : lines_(lines) {}
    bool failed() const { return failed_; }

    bool text(QString& out) {
        if (!take()) return false;
        out = lines_.at(pos_ - 1);
        return true;
    }
    bool real(double& out) {
        if (!take()) return false;
        double v = 0;
        // Parsed into a local first, so a line that does not read leaves the caller's variable at
        // its reset value.
        if (!TryParsePlainReal(lines_.at(pos_ - 1), v)) return fail();
        out = v;
        return true;
    }
    bool flag(bool& out) {
        if (!take()) return false;
        bool ok = false;
        // "2" gives true, "0" and "-1" give false; an empty or non-numeric line is a fault, not
        // false.
        const int v = TrimBlanks(lines_.at(pos_ - 1)).toInt(&ok);
        if (!ok) return fail();
        out = v > 0;
        return true;
    }
    bool skip() { return take(); }

private:
    bool take() {
        // The failure is sticky, which lets LoadBillSummary call the reads in a row without
        // testing each one.
        if (failed_) return false;
        if (pos_ >= lines_.size()) return fail();
        // The position is now one past the line taken, hence pos_ - 1 in the callers.
        ++pos_;
        return true;
    }
    bool fail() {
        failed_ = true;
        return false;
    }
    const QStringList& lines_;
    qsizetype pos_ = 0;
    bool failed_ = false;
};

}  // namespace

QString BillSummaryPath() {
    if (IsBlank(BillFile)) return QString();
    return ChangeExt(BillFile, QString::fromLatin1(BillSummaryExt));
}

QStringList BillSummaryLines() {
    QStringList lines;
    lines.reserve(BillSummaryLineCount);
    // Six lines here, then 20 x 3, 15 x 3 and 6 x 3, then two more: 6 + 60 + 45 + 18 + 2 = 131,
    // the number BillSummaryLineCount states.
    lines << VersionLine << FormatScientific(BillVariationPercent)
          << FormatScientific(VariantVariationPercent) << FormatScientific(BillWorksTotal)
          << FormatScientific(BillNetTotal) << QString::fromLatin1(BillAutoRecalc ? "1" : "0");
    for (int i = 0; i < ComparisonSumCount; ++i)
        lines << TextLine(ComparisonTexts[i]) << FormatScientific(ComparisonProjectAmounts[i])
              << FormatScientific(ComparisonVariantAmounts[i]);
    for (const RRiepSomme& sum : BillSums)
        lines << TextLine(sum.Desc) << FormatScientific(sum.Perc) << FormatScientific(sum.Imp);
    for (const RRiepSomme& fee : BillFees)
        lines << TextLine(fee.Desc) << FormatScientific(fee.Perc) << FormatScientific(fee.Imp);
    lines << FormatScientific(BillSafetyTotal) << FormatScientific(BillLabourTotal);
    return lines;
}

bool LoadBillSummary() {
    if (IsBlank(BillFile)) return false;
    // Done before the file is looked for, so a bill without one does not keep the last bill's
    // figures.
    ResetBillSummary();
    const QString path = ResolveExistingPath(BillSummaryPath());
    if (!QFileInfo(path).isFile()) return false;
    QStringList lines;
    if (!ReadLineFile(path, lines)) return false;

    SummaryReader in(lines);
    in.skip();
    in.real(BillVariationPercent);
    in.real(VariantVariationPercent);
    in.real(BillWorksTotal);
    in.real(BillNetTotal);
    in.flag(BillAutoRecalc);
    for (int i = 0; i < ComparisonSumCount; ++i) {
        in.text(ComparisonTexts[i]);
        in.real(ComparisonProjectAmounts[i]);
        in.real(ComparisonVariantAmounts[i]);
    }
    for (RRiepSomme& sum : BillSums) {
        in.text(sum.Desc);
        in.real(sum.Perc);
        in.real(sum.Imp);
    }
    for (RRiepSomme& fee : BillFees) {
        in.text(fee.Desc);
        in.real(fee.Perc);
        in.real(fee.Imp);
    }
    in.real(BillSafetyTotal);
    in.real(BillLabourTotal);
    // One test covers all the reads above. Lines beyond the last one read are not looked at, so a
    // longer file loads without a message.
    if (in.failed()) {
        ErrorBox(QStringLiteral("Impossibile leggere il file ") + path);
        return false;
    }
    return true;
}

bool SaveBillSummary() {
    if (IsBlank(BillFile)) return false;
    const QString path = ResolveExistingPath(BillSummaryPath());
    // The summary of rows that did not read whole would state a bill that is not on the disk:
    // nothing of such a bill is written, whoever asks.
    if (BillSaveBlocked) {
        ErrorBox(QStringLiteral("Il file ") +
                 ResolveExistingPath(ChangeExt(BillFile, QString::fromLatin1(BillRowFileExt))) +
                 QStringLiteral(" non è stato letto per intero: il riepilogo del computo non viene salvato"));
        return false;
    }
    QString error;
    if (WriteFileWithBackup(path, JoinLines(BillSummaryLines()), ResolveExistingPath(BackupName(path)),
                            &error))
        return true;
    ErrorBox(QStringLiteral("Impossibile salvare il file ") + path);
    return false;
}

}  // namespace quib
