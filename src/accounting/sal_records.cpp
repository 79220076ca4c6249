/*
 * Decides which SAL count as recorded and looks for records that no longer agree with the book
 * file or lack a payment certificate. The comparison recomputes the book's figures from its rows
 * while the book's own header is temporarily applied to the shared settings. SalTable is only read
 * here; the results are message texts for the caller.
 */
#include "accounting/sal_records.h"

#include "accounting/accounting_state.h"
#include "core/documents.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/book_amounts.h"
#include "estimating/book_rows.h"
#include "estimating/row_file.h"
#include "estimating/row_model.h"

#include <QFileInfo>

#include <algorithm>

namespace quib {

namespace {

bool IsSalNumberInRange(int n) { return n >= 1 && n <= SalCount; }

QString RecordAmountText(double x) { return FormatNumber(Settings.RoundBookAmounts, false, x); }

}  // namespace

bool IsSalRecorded(int n) {
    if (!IsSalNumberInRange(n)) return false;
    const TRecSAL& sal = SalTable[n];
    // A date alone is not enough: a printed SAL counts even with a zero amount, an unprinted one
    // only with a non-zero amount.
    return IsSalDated(sal) && (sal.StampatoDsal || IsNonZero(sal.TotSAL2));
}

int LastRecordedSal() {
    // Searching from the end allows for gaps: with SAL 1, 2 and 5 recorded the result is 5.
    for (int n = SalCount; n >= 1; --n)
        if (IsSalRecorded(n)) return n;
    return 0;
}

QStringList SalRecordMismatches(int lastSal, int except) {
    QStringList messages;
    const int last = std::min(lastSal, SalCount);
    bool any = false;
    // Avoids reading the book file when there is no record to compare. An empty result can thus
    // mean that nothing was compared, not just that the figures agree.
    for (int n = 1; n <= last && !any; ++n) any = n != except && IsSalRecorded(n);
    if (!any || IsBlank(BookFile)) return messages;
    const QString path = ResolveExistingPath(ChangeExt(BookFile, QString::fromLatin1(BookRowFileExt)));
    if (!QFileInfo(path).isFile()) return messages;
    // The book's figures by its own codes and flags, as its print takes them from its header,
    // whichever book's are in memory; put back afterwards.
    const RowFileHeader kept = CurrentBookHeader();
    RowFileHeader header = kept;
    RowList rows;
    // The settings are still untouched here, so this return has nothing to put back.
    if (!ReadRowFileForCheck(path, rows, header)) return messages;
    // Must precede the computations below, which depend on the book's codes and flags.
    ApplyBookHeader(header);
    ComputeRowQuantities(rows, false);
    const BookGroups groups = ComputeBookGroups(rows);

    const int a = Settings.RoundBookAmounts;
    for (int n = 1; n <= last; ++n) {
        if (n == except || !IsSalRecorded(n)) continue;
        const TRecSAL& sal = SalTable[n];
        const SalRecordFigures book = SalRecordOf(BookFiguresToDate(groups, n));
        const double recordedWorks = RoundByCode(a, sal.TotSAL2);
        const double recordedSafety = RoundByCode(a, sal.TotSicr);
        const QString tail = QStringLiteral(": ristampare in definitivo il SAL");
        // Both sides are rounded by the same code, so finer differences are ignored. Safety is
        // compared only when the works agree, giving at most one message per SAL.
        if (FloatsDiffer(recordedWorks, RoundByCode(a, book.TotSAL2)))
            messages << QStringLiteral("SAL ") + QString::number(n) + QStringLiteral(" registrato ") +
                            RecordAmountText(recordedWorks) + QStringLiteral(", dal libretto ") +
                            RecordAmountText(book.TotSAL2) + tail;
        else if (FloatsDiffer(recordedSafety, RoundByCode(a, book.TotSicr)))
            messages << QStringLiteral("SAL ") + QString::number(n) + QStringLiteral(" sicurezza registrata ") +
                            RecordAmountText(recordedSafety) + QStringLiteral(", dal libretto ") +
                            RecordAmountText(book.TotSicr) + tail;
    }
    // Comes after the messages, whose amounts are formatted by the code then in Settings. A return
    // added between the two ApplyBookHeader calls would have to restore the header too.
    ApplyBookHeader(kept);
    return messages;
}

QString UnrecordedCertificatesWarning(int n) {
    QStringList numbers;
    // Stops before n, so the SAL's own certificate is not named: for n = 4 with 1 and 3 missing,
    // the text lists "1, 3" in the plural.
    for (int k = 1; k < n && k <= SalCount; ++k) {
        const TRecSAL& sal = SalTable[k];
        if (IsSalDated(sal) && !sal.StampatoCpag && IsZero(sal.TOTCPG)) numbers << QString::number(k);
    }
    if (numbers.isEmpty()) return QString();
    const bool one = numbers.size() == 1;
    return (one ? QStringLiteral("Certificato di pagamento N. ") : QStringLiteral("Certificati di pagamento N. ")) +
           numbers.join(QStringLiteral(", ")) +
           (one ? QStringLiteral(" non registrato: gli acconti stampati non lo comprendono")
                : QStringLiteral(" non registrati: gli acconti stampati non li comprendono"));
}

}  // namespace quib
