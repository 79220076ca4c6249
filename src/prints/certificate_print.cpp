// The payment certificate's print: the composer's file read back, laid out into its lines with
// the previous certificates' box at the place kept for it, and its pages drawn.
#include "prints/certificate_print.h"

#include "accounting/accounting_state.h"
#include "accounting/payment_certificate.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/text_grid.h"
#include "estimating/book_rows.h"
#include "printing/export_table.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "prints/accounting_print_engine.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace quib {

// One cursor runs through the lines, so the order of the calls below is the file format itself: a
// section moved or added here must move in the composer too. Lines that run out early leave the
// remaining fields empty instead of failing.
CertificateFile ReadCertificateLines(const QStringList& lines) {
    CertificateFile file;
    const QString marker = QString::fromLatin1(CertificateSectionEnd);
    int at = 0;
    const auto section = [&](QStringList& out) {
        while (at < lines.size() && lines[at] != marker) out << lines[at++];
        if (at < lines.size()) ++at;  // the marker
    };
    // Takes the next line as it stands, without looking for a marker: the certificate line, the
    // date and the signer have no marker of their own after them.
    const auto single = [&]() { return at < lines.size() ? lines[at++] : QString(); };
    section(file.Heading);
    file.CertificateLine = single();
    section(file.Recitals);
    QStringList amounts;
    section(amounts);
    // Three lines make a row: description, partial, total. A short last group is padded with empty
    // strings, so 7 lines give 3 rows, the last with a description alone.
    for (int i = 0; i < amounts.size(); i += 3)
        file.Amounts.push_back({amounts[i], i + 1 < amounts.size() ? amounts[i + 1] : QString(),
                                i + 2 < amounts.size() ? amounts[i + 2] : QString()});
    section(file.Certifies);
    file.Date = single();
    file.Signer = single();
    // Must be tested before section() moves the cursor past the marker. A section holding one
    // blank line is not empty by this test; composeCertificate checks separately whether anything
    // was written.
    file.InsuranceEmpty = at >= lines.size() || lines[at] == marker;
    section(file.Insurance);
    return file;
}

// The caller's file is assigned after a successful read, so on failure it keeps what it held.
bool LoadCertificateFile(CertificateFile& file) {
    const QString path = ResolveExistingPath(CertificateTempFile());
    QStringList lines;
    QString error;
    if (!QFileInfo(path).isFile() || !ReadLineFile(path, lines, &error)) {
        ErrorBox(QStringLiteral("Impossibile leggere il certificato ") + path + QStringLiteral(": stampa annullata"));
        return false;
    }
    file = ReadCertificateLines(lines);
    return true;
}

QString CertificateSignerLine(const QString& signer) {
    const QString s = signer.trimmed();
    if (s == QLatin1String("0")) return QStringLiteral("L'INGEGNERE CAPO");
    if (s == QLatin1String("1")) return QStringLiteral("IL DIRETTORE DEI LAVORI");
    return QStringLiteral("IL RESPONSABILE DEL PROCEDIMENTO");
}

// Rows follow the order of the vector, not the position on the page. As composeCertificate fills
// it, the left box's rows come after the whole text, although they are printed beside it.
void FillExportFromCertificateLines(const std::vector<RigaStCpag>& lines) {
    ExportTable.resize(int(lines.size()), 3);
    int row = 0;
    for (const RigaStCpag& line : lines) {
        ExportTable.setCell(row, 0, NotBlank(line.Slav) ? line.Slav : QString());
        ExportTable.setCell(row, 1, NotBlank(line.s5) ? line.s5 : QString());
        ExportTable.setCell(row, 2, NotBlank(line.s6) ? line.s6 : QString());
        ++row;
    }
}

// --- Composition -------------------------------------------------------------------------------

namespace {

// A line's share of the slot's width used when cutting, as for the table documents' lines.
constexpr double CertificateCutShare = 0.91;

// The lines of the layout and where the next one goes: slot k of a page at RowY[2] + (k - 1)h;
// a page starts at line 1 and its first line takes line 2; a line that would pass the bottom
// band goes to the next page.
class CertificateComposer {
public:
    // The composer appends to the caller's vector and asks the engine for geometry and text
    // widths; both must outlive it.
    CertificateComposer(AccountingPrintEngine& engine, std::vector<RigaStCpag>& lines)
        : engine_(engine), lines_(lines) {}

    int page = 1;
    int line = 1;
    // Kept apart from page because page goes back to boxPage when the box is laid out, while this
    // value never goes down.
    int highestPage = 1;
    // The top of the previous certificates' box, and whether it was set.
    int boxPage = 0;
    // The last line taken before the box, so the first box row lands on boxLine + 1. A boxPage of
    // 0 means the place is not set yet.
    int boxLine = 0;

    void advance() {
        ++line;
        const PageGeometry& g = engine_.Device.geometry();
        if (line > 2 && (long long)engine_.SlotBottom(line) + g.LineHeight > g.RowY[4]) {
            ++page;
            line = 2;
        }
        highestPage = std::max(highestPage, page);
    }

    // The next slot and a line in it.
    RigaStCpag& add(int kind, const QString& text, Tallinea alignment, int xFont = 0) {
        advance();
        RigaStCpag out;
        out.Slav = text;
        out.Allinea2 = alignment;
        out.Npag = page;
        out.Nrig = line;
        out.Colore = PrintLayout.DefaultFont.Colr;
        out.XFont = xFont;
        out.TipoDesc = std::uint8_t(kind);
        lines_.push_back(out);
        // The reference stays good through the extra advance(), which moves the counters alone,
        // but the next add() may reallocate the vector: callers must finish with it before adding
        // again. With a LineSpacingFactor of 1.2 the spacing covers 20 percent, so an xFont of 24
        // takes the extra position and one of 12 does not.
        RigaStCpag& placed = lines_.back();
        // A large enough enlargement takes one more line position.
        if (xFont > 5 && xFont > int(std::lround((PrintLayout.LineSpacingFactor - 1) * 100))) advance();
        return placed;
    }

    void blank() { add(CertificateFullWidth, QString(), Asx); }

    // The kind a right-part line takes at the next slot: below the box's height it is laid
    // out full width.
    int kindAtNextSlot(int kind) {
        // Before the box has a place there is nothing to stay clear of, and other kinds keep their
        // width wherever they fall.
        if (kind != CertificateRightPart || boxPage == 0) return kind;
        // Foresees the slot advance() will choose without moving the counters. The two page tests
        // must stay alike, or text would be cut for one width and placed at another.
        int next = line + 1;
        const PageGeometry& g = engine_.Device.geometry();
        if (next > 2 && (long long)engine_.SlotBottom(next) + g.LineHeight > g.RowY[4]) next = 2;
        return next > boxLine + PreviousCertificateBoxLines ? int(CertificateFullWidth) : kind;
    }

    // These spans must match the cells drawCertificatePage draws in, since the text is cut to
    // them. An amount row counts the description's column alone: its values have their own cells.
    int widthOf(int kind) const {
        const auto& x = engine_.Device.geometry().ColumnX;
        switch (kind) {
        case CertificateRightPart: return x[10] - x[4];
        case CertificateAmountRow: return x[5] - x[4];
        case CertificateBoxRow: return x[3] - x[0];
        default: return x[10] - x[0];
        }
    }

    // Cuts the first line off text: whole words that fit the width (a word longer than the
    // width is cut where it stops fitting).
    QString cut(QString& text, int width, int xFont) {
        // Text is measured at the size it will be drawn in; the normal size is put back before
        // returning.
        setEnlargement(xFont);
        const double room = width * CertificateCutShare;
        QString line;
        // The position up to which text has been used. If "aa bb" fits and "aa bb cc" does not,
        // the line is "aa bb", at is 6 and "cc" remains: the blank at the break belongs to
        // neither.
        int at = 0;
        while (at < text.size()) {
            int end = text.indexOf(QLatin1Char(' '), at);
            if (end < 0) end = int(text.size());
            const QString candidate = text.left(end);
            if (!line.isEmpty() && engine_.Device.TextWidthOnTarget(candidate) > room) break;
            if (line.isEmpty() && engine_.Device.TextWidthOnTarget(candidate) > room) {
                // One long word: as many characters as fit, at least one.
                int n = 1;
                while (n < candidate.size() && engine_.Device.TextWidthOnTarget(candidate.left(n + 1)) <= room) ++n;
                // At least one character leaves the text even when none fits, which is what lets
                // the callers' loops end.
                line = candidate.left(n);
                at = n;
                break;
            }
            line = candidate;
            at = end;
            if (at < text.size()) ++at;  // the blank
        }
        if (line.isEmpty() && !text.isEmpty()) {
            line = text;
            at = int(text.size());
        }
        text = text.mid(at);
        setEnlargement(0);
        return line;
    }

    // A paragraph wrapped into lines of the kind (right-part lines past the box full width).
    void paragraph(QString text, int kind, Tallinea alignment, bool justify, int xFont = 0) {
        // An empty paragraph still takes a line, so empty lines in the file keep their space on
        // the page.
        text = text.trimmed();
        if (text.isEmpty()) {
            add(kindAtNextSlot(kind), QString(), Asx, xFont);
            return;
        }
        while (!text.isEmpty()) {
            // Asked again for every line, before cutting: a paragraph that starts beside the box
            // widens once it passes below it.
            const int k = kindAtNextSlot(kind);
            const int width = widthOf(k);
            QString line = cut(text, width, xFont);
            Tallinea a = alignment;
            // Text left after the cut means this is not the paragraph's last line; the last one is
            // never stretched.
            if (justify && PrintLayout.Justified && !text.isEmpty()) {
                setEnlargement(xFont);
                line = engine_.Device.JustifyText(line, int(width * CertificateCutShare), a);
                setEnlargement(0);
            }
            add(k, line, a, xFont);
        }
    }

    // Enlargements of 5 percent or less count as none, the same threshold as in add() and
    // drawCertificatePage. With a body size of 10, 24 gives 12 and 33 gives 13; passing 0 restores
    // the body size.
    void setEnlargement(int xFont) {
        const int size = PrintLayout.DefaultFont.Size;
        engine_.Device.SetFontSize(xFont > 5 ? int(std::lround(size * (1 + xFont / 100.0))) : size);
    }

private:
    AccountingPrintEngine& engine_;
    std::vector<RigaStCpag>& lines_;
};

QString CertificateAmountText(double amount) {
    return FormatNumber(Settings.RoundBookAmounts, true, RoundByCode(Settings.RoundBookAmounts, amount));
}

}  // namespace

bool AccountingPrintEngine::BuildCertificatePages() {
    CertificateFile file;
    if (!LoadCertificateFile(file)) return false;
    // The certificate of the SAL in hand: its record goes to that SAL.
    if (CurrentSalNumber < 1 || CurrentSalNumber > SalCount) CurrentSalNumber = FindLastSal();
    // Decides which certificates the box treats as previous: those numbered below it.
    SalNumber = CurrentSalNumber;
    BeginComposition();
    composeCertificate(file);
    return true;
}

// Works in two passes over the same page area: first the whole text from top to bottom, then back
// to the recorded place for the left box. The lines are therefore not stored in page order, and
// drawing relies on each line's own Npag and Nrig.
void AccountingPrintEngine::composeCertificate(const CertificateFile& file) {
    CertificateLines.clear();
    CertificateComposer c(*this, CertificateLines);
    const PrintLayoutRecord& l = PrintLayout;

    // 1. The heading: the first three lines larger and centred.
    for (int i = 0; i < file.Heading.size(); ++i)
        c.paragraph(file.Heading[i], CertificateFullWidth, i < 3 ? Act : Asx, false, i < 3 ? 24 : 12);
    // 2. The certificate line; the box of the previous certificates starts under it.
    c.blank();
    c.paragraph(file.CertificateLine, CertificateFullWidth, Act, false, 33);
    c.blank();
    // Recorded after the blank line and before the first recital, so that the box title and the
    // first recital share a slot, side by side.
    c.boxPage = c.page;
    c.boxLine = c.line;
    // 3. "VISTO ...".
    for (const QString& text : file.Recitals) c.paragraph(text, CertificateRightPart, Asx, true);
    // Without recitals the last line would be the blank above the box, and the rule would be drawn
    // there.
    if (!CertificateLines.empty() && !file.Recitals.isEmpty()) CertificateLines.back().LineaGiuDx = true;
    // 4. The amounts: the values on the description's last line.
    for (const CertificateFile::AmountRow& row : file.Amounts) {
        QString text = row.Description.trimmed();
        // Runs at least once, so a row with no description still gets a line to carry its values.
        do {
            const QString line = c.cut(text, c.widthOf(CertificateAmountRow), 0);
            RigaStCpag& placed = c.add(CertificateAmountRow, line, Asx);
            placed.Linee3Dx = true;
            if (text.isEmpty()) {
                placed.s5 = row.Partial;
                placed.s6 = row.Total;
            }
        } while (!text.isEmpty());
    }
    // Each row has added at least one line, so the last line belongs to the last amount row.
    if (!file.Amounts.empty()) CertificateLines.back().LineaGiuDx = true;
    c.blank();
    // 5. "C E R T I F I C A", the date and the signer.
    for (int i = 0; i < file.Certifies.size(); ++i)
        c.paragraph(file.Certifies[i], CertificateRightPart, i == 0 ? Act : Asx, i > 0);
    c.blank();
    c.paragraph(QStringLiteral("data ") + file.Date, CertificateRightPart, Asx, false);
    c.paragraph(CertificateSignerLine(file.Signer), CertificateRightPart, Adx, false);
    // 6. The insurance declaration.
    if (l.OptionFlags[1] && !file.InsuranceEmpty) {
        c.blank();
        c.blank();
        bool written = false;
        for (const QString& text : file.Insurance) {
            c.paragraph(text, CertificateRightPart, Asx, true);
            written = written || NotBlank(text);
        }
        if (written) c.blank();
    }
    const int lastPage = c.highestPage;

    // 7. The previous certificates' box, back at the place kept for it.
    if (l.OptionFlags[0]) {
        const int n = SalNumber;
        // Box rows go through the same advance() as the text, so a box that reaches the bottom
        // band continues on the next page.
        c.page = c.boxPage;
        c.line = c.boxLine;
        // The returned reference is good until the next boxRow() call: set its rules and colour
        // before adding another row.
        const auto boxRow = [&](const QString& a, const QString& b, const QString& v, std::uint8_t cells) -> RigaStCpag& {
            RigaStCpag& row = c.add(CertificateBoxRow, a, cells == CertificateBoxOneCell ? Act : Asx);
            row.s5 = b;
            row.s6 = v;
            row.TipoLineeSx = cells;
            row.Linee3Sx = true;
            row.Linee4Sx = cells == CertificateBoxThreeCells;
            return row;
        };
        RigaStCpag& title = boxRow(QStringLiteral("Certificati Precedenti"), QString(), QString(), CertificateBoxOneCell);
        title.LineaSuSx = title.LineaGiuSx = true;
        title.Colore = l.LabelColour;
        RigaStCpag& head = boxRow(QStringLiteral("N."), QStringLiteral("data"), QStringLiteral("Importo"),
                                  CertificateBoxThreeCells);
        head.Colore = l.LabelColour;
        head.LineaGiuSx = true;
        // Every certificate before n counts in the total, though the box lists the last twenty.
        double total = 0;
        // Each amount is rounded before it is added, so the total agrees with the printed figures.
        // SalTable is read from index 1.
        for (int k = 1; k < n; ++k) total += RoundByCode(Settings.RoundBookAmounts, SalTable[k].TOTCPG);
        int rows = 0;
        // For n = 25 this lists certificates 5 to 24; for n = 4 it lists 1 to 3 and the loop below
        // adds 17 empty rows. A certificate with no amount keeps its place as an empty row.
        for (int k = std::max(1, n - PreviousCertificateRows); k <= n - 1; ++k, ++rows) {
            const TRecSAL& sal = SalTable[k];
            if (IsNonZero(sal.TOTCPG))
                boxRow(QString::number(k), DateToText(sal.EGG, sal.EMM, sal.EAA), CertificateAmountText(sal.TOTCPG),
                       CertificateBoxThreeCells);
            else
                boxRow(QString(), QString(), QString(), CertificateBoxThreeCells);
        }
        // The padding gives the box its fixed height, which kindAtNextSlot counts on when it
        // widens the text below.
        for (; rows < PreviousCertificateRows; ++rows) boxRow(QString(), QString(), QString(), CertificateBoxThreeCells);
        CertificateLines.back().LineaGiuSx = true;
        // The value goes in s5, not s6: that is the field the drawing reads for a label and value
        // row.
        boxRow(QStringLiteral("Totale"), CertificateAmountText(total), QString(), CertificateBoxLabelValue);
        RigaStCpag& advance =
            boxRow(QStringLiteral("Anticipaz."), CertificateAmountText(ContractAdvance), QString(), CertificateBoxLabelValue);
        advance.LineaGiuSx = true;
    }
    // Either the text or the box may reach the further page.
    Npag = std::max(lastPage, c.highestPage);
    FinishComposition();
}

// --- Drawing -----------------------------------------------------------------------------------

void AccountingPrintEngine::DrawPage(int n) {
    if (!IsCertificate()) {
        BillPrintEngine::DrawPage(n);
        return;
    }
    // From here Npag is the page being drawn, no longer the page count left by the composition.
    Mode = EngineMode::Draw;
    Npag = n;
    Device.ClearPageBitmap();
    drawCertificatePage(n);
}

void AccountingPrintEngine::drawCertificatePage(int n) {
    const PrintLayoutRecord& l = PrintLayout;
    const PageGeometry& g = Device.geometry();
    const auto& x = g.ColumnX;
    const int size = l.DefaultFont.Size;
    const int thickness = l.RuleThickness;
    Device.SetPenColour(l.RuleColour);
    // Goes through the lines of the whole certificate for each page and picks its own, so their
    // order in the vector does not matter.
    for (const RigaStCpag& line : CertificateLines) {
        if (line.Npag != n) continue;
        const int top = SlotTop(line.Nrig);
        int bottom = SlotBottom(line.Nrig);
        const bool large = line.XFont > 5;
        if (large) {
            // The cell grows with the font: a slot 40 high at 24 percent becomes 50, reaching into
            // the space below.
            bottom = top + int(std::lround(double(bottom - top) * (1 + line.XFont / 100.0)));
            Device.SetFontSize(int(std::lround(size * (1 + line.XFont / 100.0))));
        }
        Device.SetTextColour(l.ColourPrint ? line.Colore : 0);
        switch (line.TipoDesc) {
        case CertificateRightPart: Device.DrawTextInCell(x[4], top, x[10], bottom, line.Slav, line.Allinea2); break;
        case CertificateAmountRow:
            Device.DrawTextInCell(x[4], top, x[5], bottom, line.Slav, Asx);
            Device.DrawTextInCell(x[5], top, x[6], bottom, line.s5, Adx);
            Device.DrawTextInCell(x[6], top, x[7], bottom, line.s6, Adx);
            break;
        case CertificateBoxRow:
            if (line.TipoLineeSx == CertificateBoxThreeCells) {
                Device.DrawTextInCell(x[0], top, x[1], bottom, line.Slav, Act);
                Device.DrawTextInCell(x[1], top, x[2], bottom, line.s5, Act);
                Device.DrawTextInCell(x[2], top, x[3], bottom, line.s6, Adx);
            } else if (line.TipoLineeSx == CertificateBoxLabelValue) {
                Device.DrawTextInCell(x[0], top, x[2], bottom, line.Slav, Asx);
                Device.DrawTextInCell(x[2], top, x[3], bottom, line.s5, Adx);
            } else {
                Device.DrawTextInCell(x[0], top, x[3], bottom, line.Slav, line.Allinea2);
            }
            break;
        default: Device.DrawTextInCell(x[0], top, x[10], bottom, line.Slav, line.Allinea2); break;
        }
        // Lines that are not enlarged set no size themselves, so the body size must be back before
        // the next one.
        if (large) Device.SetFontSize(size);
        // The horizontal rules are drawn inside the cell: from 100 to 140 with thickness 4 they
        // lie at 102 and 136. For an enlarged line the bottom is the grown one.
        const int up = top + thickness / 2;
        const int down = bottom - thickness;
        if (line.LineaSuSx) Device.DrawLine(x[0], up, x[3], up);
        if (line.LineaGiuSx) Device.DrawLine(x[0], down, x[3], down);
        if (line.LineaSuDx) Device.DrawLine(x[4], up, x[10], up);
        if (line.LineaGiuDx) Device.DrawLine(x[4], down, x[10], down);
        if (line.Linee3Sx) {
            Device.DrawLine(x[0], top, x[0], bottom);
            Device.DrawLine(x[3], top, x[3], bottom);
        }
        if (line.Linee4Sx) {
            Device.DrawLine(x[1], top, x[1], bottom);
            Device.DrawLine(x[2], top, x[2], bottom);
        }
        if (line.Linee3Dx) {
            Device.DrawLine(x[5], top, x[5], bottom);
            Device.DrawLine(x[6], top, x[6], bottom);
            Device.DrawLine(x[7], top, x[7], bottom);
        }
    }
}

}  // namespace quib
