#pragma once
// What the two XML fuzz targets share: the run of the import window's steps over an input
// file, the check that the filters of the XML reader give the same text whatever pieces a
// file comes in, and seeds made from the test fixtures.
#include "fuzz_support.h"

#include "core/codepage.h"
#include "core/documents.h"
#include "pricelists/price_list.h"
#include "pricelists/xml_import.h"
#include "pricelists/xml_source.h"

#include <QFile>
#include <QUtf8StringView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace quib::fuzz {

// Selector bits.
constexpr std::uint8_t XmlCodeType = 1;      // "senza punti"
constexpr std::uint8_t XmlLanguages = 2;     // "Elenco prezzi in diverse lingue"
constexpr std::uint8_t XmlImport = 4;        // "Importa" after "Controlla"
constexpr std::uint8_t XmlPieces = 8;        // the filters given the input in two pieces
constexpr std::uint8_t XmlFewRows = 16;      // "Max numero di sotto-voci" 1

// The filters must give the same text for any cut of the input (the cut from the selector's
// top bits and the length).
inline void CheckPieces(const QByteArray& input, std::uint8_t selector) {
    const qsizetype cut = input.isEmpty() ? 0 : qsizetype((selector >> 5) * 37 + input.size() / 3) % (input.size() + 1);
    QByteArray carry;
    const QByteArray whole = BlankControlReferences(input, carry, true);
    QByteArray pieces = BlankControlReferences(input.left(cut), carry, false);
    pieces += BlankControlReferences(input.mid(cut), carry, true);
    if (pieces != whole) {
        std::fprintf(stderr, "control references differ when cut at %lld\n", static_cast<long long>(cut));
        std::abort();
    }
    qint64 invalidWhole = 0, invalidPieces = 0;
    QByteArray mendCarry;
    const QByteArray mendedWhole = MendUtf8(input, mendCarry, true, invalidWhole);
    QByteArray mendedPieces = MendUtf8(input.left(cut), mendCarry, false, invalidPieces);
    mendedPieces += MendUtf8(input.mid(cut), mendCarry, true, invalidPieces);
    // Mended text is valid UTF-8.
    if (mendedPieces != mendedWhole || invalidPieces != invalidWhole ||
        !QUtf8StringView(mendedWhole).isValidUtf8()) {
        std::fprintf(stderr, "UTF-8 mended differs when cut at %lld\n", static_cast<long long>(cut));
        std::abort();
    }
    XmlElementSkipper all("prodotto");
    const QByteArray skippedWhole = all.filter(whole, true);
    XmlElementSkipper split("prodotto");
    QByteArray skippedPieces = split.filter(whole.left(cut), false);
    skippedPieces += split.filter(whole.mid(cut), true);
    if (skippedPieces != skippedWhole || all.firstSkippedLine() != split.firstSkippedLine()) {
        std::fprintf(stderr, "elements left out differ when cut at %lld\n", static_cast<long long>(cut));
        std::abort();
    }
}

// The three steps of the window over the input as a file of the data folder.
inline void RunXmlSteps(const QByteArray& file, std::uint8_t selector, int dialect) {
    const QString path = DataPath(QStringLiteral("prezzario.xml"));
    WriteBytes(path, file);
    PriceListFile[1] = DataPath(QStringLiteral("Importato"));
    XmlImportSession session;
    session.slot = 1;
    ResetXmlImport(session);
    session.options.fileName = path;
    session.options.dialectChosen = dialect != DialectSix;
    session.options.dialect = dialect;
    session.options.codeType = (selector & XmlCodeType) ? CodeWithoutPoints : CodeWithOnePoint;
    session.options.maxSubRows = (selector & XmlFewRows) ? 1 : 150;
    if (!RunReadTables(session)) return;
    if (selector & XmlLanguages) session.options.languages = true;
    if (session.options.priceLists[1].isEmpty()) session.options.priceLists[1] = QStringLiteral("302");
    if (!RunXmlCheck(session)) return;
    // What the window shows: the file's lines and the preview's cells.
    const XmlTextFile& text = session.file;
    for (int row : {0, text.viewRowCount() / 2, text.viewRowCount() - 1}) {
        (void)text.viewRowText(row);
        (void)text.viewRowLine(row);
        (void)text.firstViewRowOfLine(text.viewRowLine(row));
    }
    for (int r = 0; r < std::min(session.preview.rowCount(), 8); ++r) (void)session.preview.cells(r);
    if (session.preview.rowCount() > 0) session.preview.setCell(0, PreviewPrice1, QStringLiteral("1,5"));
    if (selector & XmlImport) {
        RunXmlImport(session);
        ReloadPriceList(1);
    }
}

inline QByteArray FixtureBytes(const QString& name) {
    QFile f(QStringLiteral(QUIB_TEST_DATA "/xml/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A fixture as seeds: as it is, on one line, with CR LF, in Windows-1252, cut short.
inline QList<QByteArray> XmlSeeds(const QString& fixture, std::uint8_t selector) {
    const QByteArray utf8 = FixtureBytes(fixture);
    const QString text = QString::fromUtf8(utf8);
    QString oneLine = text;
    oneLine.replace(QLatin1Char('\n'), QString());
    QString crlf = text;
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QString ansi = text;
    ansi.replace(QStringLiteral("encoding=\"UTF-8\""), QStringLiteral("encoding=\"windows-1252\""));
    return {WithSelector(selector, utf8),
            WithSelector(selector | XmlImport, utf8),
            WithSelector(selector | XmlPieces | XmlLanguages, oneLine.toUtf8()),
            WithSelector(selector | XmlCodeType | XmlFewRows, crlf.toUtf8()),
            WithSelector(selector | XmlPieces, codepage::encode(ansi)),
            WithSelector(selector | XmlPieces, utf8.left(utf8.size() / 2))};
}

}  // namespace quib::fuzz
