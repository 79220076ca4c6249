#include "accounting/works_data_file.h"

#include "accounting/accounting_state.h"
#include "accounting/works_data.h"
#include "core/codepage.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/file_stamp.h"
#include "core/line_file.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/safe_save.h"
#include "core/system_error.h"
#include "core/text.h"
#include "estimating/book_rows.h"

#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <limits>

namespace quib {

namespace {

// The path of a works data file that exists but could not be read whole: the job in memory
// is not what it holds, so it is not written over.
QString UnreadablePath;

const QString& Marker() {
    static const QString marker = QString::fromLatin1(WorksDataEndMarker);
    return marker;
}

// The headings of the "Altre date" grid, its row 0 in the file.
const QString& OtherDatesDescriptionHeading() {
    static const QString heading = QStringLiteral("Descrizione");
    return heading;
}
const QString& OtherDatesDateHeading() {
    static const QString heading = QStringLiteral("Data");
    return heading;
}

// --- Writing --------------------------------------------------------------------------------

class WorksWriter {
public:
    void integer(int v) { lines_ << QString::number(v); }
    void real(double v) { lines_ << FormatStoredReal(v); }
    void flag(bool v) { lines_ << QString::fromLatin1(v ? "1" : "0"); }
    // Texts, captions and memo lines alike: cleaned, and never the marker itself.
    void text(const QString& v) {
        QString line = CleanText(v);
        if (line == Marker()) line.remove(0, 1);
        lines_ << line;
    }
    // A memo whose only line cleans to nothing is written as no line: an empty line would read
    // back as an empty memo, which is written as no line, and the file would shift at the next
    // save.
    void memo(const QString& v) {
        const QStringList memoLines = v.split(QLatin1Char('\n'));
        if (memoLines.size() > 1 || !CleanText(memoLines.front()).isEmpty())
            for (const QString& line : memoLines) text(line);
        lines_ << Marker();
    }
    void sectionEnd() {
        for (int i = 0; i < SectionEndBlankLines; ++i) lines_ << QStringLiteral(" ");
        lines_ << Marker();
    }
    QStringList take() { return std::move(lines_); }

private:
    QStringList lines_;
};

void WriteSalBlock(WorksWriter& out, const TRecSAL& sal) {
    for (int v : {sal.SGG, sal.SMM, sal.SAA, sal.EGG, sal.EMM, sal.EAA}) out.integer(v);
    for (double v : {sal.TotSAL2, sal.TOTCPG, sal.RITGAR, sal.TotSicr, sal.PercMan, sal.TotMand}) out.real(v);
    for (int i = 1; i <= SalSumRowCount; ++i) {
        out.real(sal.SommeRit[i]);
        out.flag(sal.SommeOk[i]);
        out.text(sal.DescSommeRit[i]);
    }
    out.text(sal.Polizza);
    for (int v : {sal.PGG, sal.PMM, sal.PAA}) out.integer(v);
    out.integer(sal.NumLibr);
    for (bool v : {sal.StampatoLmis, sal.StampatoRcon, sal.StampatoDsal, sal.StampatoCpag}) out.flag(v);
}

void WriteContract(WorksWriter& out, const RContratti& c) {
    out.text(c.NumRep);
    out.text(c.Data);
    out.text(c.RegNum);
    out.text(c.RegData);
    out.real(c.Importo);
    out.text(c.RegLuogo);
    out.text(c.Serie);
}

// The fields of one page in table order: each caption, then the value of a Text or Memo
// field (a Global field's value is written with the job's settings).
void WritePage(WorksWriter& out, int page) {
    for (int i = 0; i < WorksFieldCount; ++i) {
        const WorksFieldDef& field = WorksFields[std::size_t(i)];
        if (field.Page != page) continue;
        out.text(WorksPage.Captions[std::size_t(i)]);
        switch (field.Kind) {
        case WorksFieldKind::Text: out.text(WorksPage.Values[std::size_t(i)]); break;
        case WorksFieldKind::Memo: out.memo(WorksPage.Values[std::size_t(i)]); break;
        case WorksFieldKind::Global: break;
        }
    }
}

// --- Reading --------------------------------------------------------------------------------

class WorksReader {
public:
    explicit WorksReader(const QStringList& lines) : lines_(lines) {}

    bool atEnd() const { return pos_ >= lines_.size(); }
    bool endedEarly() const { return endedEarly_; }
    int firstBadLine() const { return firstBadLine_; }

    void integer(int& v) {
        int read = 0;
        if (takeInteger(read)) v = read;
    }
    void word(std::uint16_t& v) {
        int read = 0;
        if (!takeInteger(read)) return;
        if (read < 0 || read > std::numeric_limits<std::uint16_t>::max()) return badNumber();
        v = std::uint16_t(read);
    }
    void real(double& v) {
        double read = 0;
        if (takeReal(read)) v = read;
    }
    // A whole number written as a real ("2", "2,0000" or the scientific form).
    void realAsInteger(int& v) {
        double read = 0;
        if (!takeReal(read)) return;
        read = RoundHalfUp(read);
        if (!(read >= std::numeric_limits<int>::min() && read <= std::numeric_limits<int>::max()))
            return badNumber();
        v = int(read);
    }
    void flag(bool& v) {
        int read = 0;
        if (takeInteger(read)) v = read > 0;
    }
    void text(QString& v) {
        QString line;
        if (take(line)) v = line;
    }
    void caption(QString& v) {
        QString line;
        if (!take(line)) return;
        v = TrimBlanks(line);
        if (v.isEmpty()) v = QString::fromLatin1(HiddenFieldCaption);
    }
    // The lines up to the marker (taken) or the end of the file.
    void memo(QString& v) {
        if (closed_) return;
        QStringList memo;
        while (true) {
            if (atEnd()) {
                endedEarly_ = true;
                break;
            }
            const QString& line = lines_.at(pos_++);
            if (line == Marker()) break;
            memo << line;
        }
        v = memo.join(QLatin1Char('\n'));
    }
    void skip(int n) {
        QString line;
        for (int i = 0; i < n; ++i) take(line);
    }
    // Up to and including the section's marker, unless a value already met it.
    void endSection() {
        if (closed_) {
            closed_ = false;
            return;
        }
        while (!atEnd())
            if (lines_.at(pos_++) == Marker()) return;
    }

private:
    // The next value line of the section; false when the section ended early (at its marker)
    // or the file ended: the value then keeps what it holds.
    bool take(QString& line) {
        if (closed_) return false;
        if (atEnd()) {
            endedEarly_ = true;
            return false;
        }
        line = lines_.at(pos_++);
        if (line == Marker()) {
            closed_ = true;
            return false;
        }
        return true;
    }
    // A number line that reads; false when there was none (the section or the file ended) or
    // it did not read (noted).
    bool takeInteger(int& out) {
        QString line;
        if (!take(line)) return false;
        bool bad = false;
        out = NumberLineToInt(line, bad);
        if (bad) badNumber();
        return !bad;
    }
    bool takeReal(double& out) {
        QString line;
        if (!take(line)) return false;
        // Typed numbers drop characters outside ASCII (a currency sign); in a file they are
        // damage.
        bool bad = false;
        for (const QChar c : line)
            if (c.unicode() >= 0x80) bad = true;
        out = ParseNumberWithExponent(line, bad);
        if (bad) badNumber();
        return !bad;
    }
    void badNumber() {
        if (firstBadLine_ == 0) firstBadLine_ = int(pos_);
    }

    const QStringList& lines_;
    qsizetype pos_ = 0;
    bool closed_ = false;
    bool endedEarly_ = false;
    int firstBadLine_ = 0;
};

void ReadSalBlock(WorksReader& in, TRecSAL& sal) {
    for (std::uint16_t* v : {&sal.SGG, &sal.SMM, &sal.SAA, &sal.EGG, &sal.EMM, &sal.EAA}) in.word(*v);
    for (double* v : {&sal.TotSAL2, &sal.TOTCPG, &sal.RITGAR, &sal.TotSicr, &sal.PercMan, &sal.TotMand})
        in.real(*v);
    for (int i = 1; i <= SalSumRowCount; ++i) {
        in.real(sal.SommeRit[i]);
        in.flag(sal.SommeOk[i]);
        in.text(sal.DescSommeRit[i]);
    }
    in.text(sal.Polizza);
    for (std::uint16_t* v : {&sal.PGG, &sal.PMM, &sal.PAA}) in.word(*v);
    in.integer(sal.NumLibr);
    for (bool* v : {&sal.StampatoLmis, &sal.StampatoRcon, &sal.StampatoDsal, &sal.StampatoCpag}) in.flag(*v);
}

void ReadContract(WorksReader& in, RContratti& c) {
    in.text(c.NumRep);
    in.text(c.Data);
    in.text(c.RegNum);
    in.text(c.RegData);
    in.real(c.Importo);
    in.text(c.RegLuogo);
    in.text(c.Serie);
}

void ReadPage(WorksReader& in, int page) {
    for (int i = 0; i < WorksFieldCount; ++i) {
        const WorksFieldDef& field = WorksFields[std::size_t(i)];
        if (field.Page != page) continue;
        in.caption(WorksPage.Captions[std::size_t(i)]);
        switch (field.Kind) {
        case WorksFieldKind::Text: in.text(WorksPage.Values[std::size_t(i)]); break;
        case WorksFieldKind::Memo: in.memo(WorksPage.Values[std::size_t(i)]); break;
        case WorksFieldKind::Global: break;
        }
    }
}

// File values are never formulas, whatever the window that asked for the load allows.
class FormulasOff {
public:
    FormulasOff() : saved_(FormulasInNumbers) { FormulasInNumbers = false; }
    ~FormulasOff() { FormulasInNumbers = saved_; }
    FormulasOff(const FormulasOff&) = delete;
    FormulasOff& operator=(const FormulasOff&) = delete;

private:
    bool saved_;
};

}  // namespace

QString WorksDataPath(const QString& documentPath) {
    if (IsBlank(documentPath)) return QString();
    return ChangeExt(documentPath, QString::fromLatin1(WorksDataExt));
}

QStringList WorksDataLines() {
    WorksWriter out;
    out.text(QString::fromLatin1(WorksDataVersionLine));
    for (int n = 1; n <= SalBlocksBeforeNotes; ++n) WriteSalBlock(out, SalTable[n]);
    out.sectionEnd();
    for (const RContratti& act : SubmissionActs) WriteContract(out, act);
    out.sectionEnd();
    WriteContract(out, MainContract);
    out.real(ContractAdvance);
    out.real(TenderVariationPercent);
    out.real(CertificateVatPercent);
    out.real(CertificateRoundingStep);
    out.flag(CertificateShowVat);
    out.flag(CertificateShowRounding);
    out.text(InailPolicyPlace);
    out.text(InailPolicyNumber);
    out.text(InailPolicyDate);
    out.text(InailPolicyStart);
    out.text(CertifiesText);
    out.real(ClampSignerRole(SignerRole));
    out.sectionEnd();
    for (int page = 1; page <= 4; ++page) {
        WritePage(out, page);
        if (page == 3) out.real(ClampInt(WorksPage.DateSpanUnit, SpanInDays, SpanInMonths));
        if (page == 4) out.text(WorksPage.JobNote);
        out.sectionEnd();
    }
    out.text(OtherDatesDescriptionHeading());
    out.text(OtherDatesDateHeading());
    for (const OtherDate& row : WorksPage.OtherDates) {
        out.text(row.Description);
        out.text(row.Date);
    }
    out.sectionEnd();
    for (const CustomField& field : WorksPage.CustomFields) {
        out.text(field.Name);
        out.text(field.Value);
    }
    out.sectionEnd();
    out.memo(WorksPage.Notes);
    for (int n = SalBlocksBeforeNotes + 1; n <= SalCount; ++n) WriteSalBlock(out, SalTable[n]);
    out.sectionEnd();
    return out.take();
}

WorksDataReadResult ReadWorksDataLines(const QStringList& lines) {
    ResetWorksData();
    FormulasOff formulasOff;
    WorksReader in(lines);
    in.skip(1);  // the version line
    for (int n = 1; n <= SalBlocksBeforeNotes; ++n) ReadSalBlock(in, SalTable[n]);
    in.endSection();
    for (RContratti& act : SubmissionActs) ReadContract(in, act);
    in.endSection();
    ReadContract(in, MainContract);
    in.real(ContractAdvance);
    in.real(TenderVariationPercent);
    in.real(CertificateVatPercent);
    in.real(CertificateRoundingStep);
    in.flag(CertificateShowVat);
    in.flag(CertificateShowRounding);
    in.text(InailPolicyPlace);
    in.text(InailPolicyNumber);
    in.text(InailPolicyDate);
    in.text(InailPolicyStart);
    in.text(CertifiesText);
    in.realAsInteger(SignerRole);
    SignerRole = ClampSignerRole(SignerRole);
    in.endSection();
    for (int page = 1; page <= 4; ++page) {
        ReadPage(in, page);
        if (page == 3) {
            in.realAsInteger(WorksPage.DateSpanUnit);
            WorksPage.DateSpanUnit = ClampInt(WorksPage.DateSpanUnit, SpanInDays, SpanInMonths);
        }
        if (page == 4) in.text(WorksPage.JobNote);
        in.endSection();
    }
    in.skip(2);  // the headings of "Altre date": the grid's own
    for (OtherDate& row : WorksPage.OtherDates) {
        in.text(row.Description);
        in.text(row.Date);
    }
    in.endSection();
    for (CustomField& field : WorksPage.CustomFields) {
        in.text(field.Name);
        in.text(field.Value);
    }
    in.endSection();
    in.memo(WorksPage.Notes);
    // A file of the layout that kept 20 SALs ends here: the others stay new.
    if (!in.atEnd()) {
        for (int n = SalBlocksBeforeNotes + 1; n <= SalCount; ++n) ReadSalBlock(in, SalTable[n]);
        in.endSection();
    }

    WorksDataReadResult result;
    result.FirstBadNumberLine = in.firstBadLine();
    result.EndedEarly = in.endedEarly();
    result.LineCount = int(lines.size());
    return result;
}

bool LoadWorksDataFile(const QString& documentPath) {
    ResetWorksData();
    if (IsBlank(documentPath)) return false;
    const QString path = ResolveExistingPath(WorksDataPath(documentPath));
    if (!QFileInfo::exists(path)) {
        if (UnreadablePath == path) UnreadablePath.clear();
        return false;
    }

    // What is read now is what a later save of the works data may replace without asking.
    RememberFileStamp(path);
    QStringList lines;
    QString reason;
    QFile file(path);
    bool whole = false;
    if (!file.open(QIODevice::ReadOnly)) {
        reason = LastSystemErrorText();
    } else {
        whole = ReadLinesFrom(file, lines, &reason);
        file.close();
    }
    if (!whole) {
        // What could be read is shown, but the file keeps what it holds until it reads again.
        UnreadablePath = path;
        ErrorBox(QStringLiteral("Impossibile leggere il file ") + path + QLatin1Char('\n') + reason);
        if (lines.isEmpty()) return false;
    } else if (UnreadablePath == path) {
        UnreadablePath.clear();
    }

    const WorksDataReadResult result = ReadWorksDataLines(lines);
    if (result.FirstBadNumberLine > 0)
        ReportBadNumber(true, path + QStringLiteral(", riga ") + QString::number(result.FirstBadNumberLine));
    if (result.EndedEarly && whole) {
        ErrorBox(QStringLiteral("Il file ") + path +
                 (result.LineCount == 0 ? QStringLiteral(" è vuoto")
                                        : QStringLiteral(" è incompleto: termina alla riga ") +
                                              QString::number(result.LineCount)) +
                 QStringLiteral(". I dati mancanti hanno i valori predefiniti."));
    }
    return true;
}

bool SaveWorksDataFile(const QString& documentPath) {
    if (IsBlank(documentPath)) return false;
    const QString path = ResolveExistingPath(WorksDataPath(documentPath));
    if (!UnreadablePath.isEmpty() && path == UnreadablePath) {
        ErrorBox(QStringLiteral("Il file ") + path +
                 QStringLiteral(" non è stato letto per intero: salvataggio annullato"));
        return false;
    }
    const QStringList lines = WorksDataLines();
    QString error;
    if (!WriteFileWithBackup(path, JoinLines(lines), ResolveExistingPath(BackupName(path)), &error)) {
        ErrorBox(QStringLiteral("Impossibile salvare il file ") + path + QLatin1Char('\n') + error);
        return false;
    }
    RememberFileStamp(path);
    for (const QString& line : lines) {
        if (!codepage::canEncode(line)) {
            WarningBox(
                QStringLiteral("alcuni caratteri dei dati contabili non si possono salvare nel file ") +
                path + QStringLiteral(" e vi sono stati scritti come \"?\""));
            break;
        }
    }
    return true;
}

bool LoadWorksData() { return LoadWorksDataFile(BookFile); }

bool SaveWorksData() { return SaveWorksDataFile(BookFile); }

bool LoadWorksDataAndRows(bool withHeader) {
    const bool loaded = LoadWorksData();
    LoadBookRows(withHeader);
    return loaded;
}

bool SaveWorksDataAndRows() {
    const bool saved = SaveWorksData();
    const bool rowsToWrite = !IsBlank(BookFile) && !BookRows.empty();
    const bool rowsSaved = SaveBookRows();
    return saved && (rowsSaved || !rowsToWrite);
}

void ResetWorksDataFileState() { UnreadablePath.clear(); }

}  // namespace quib
