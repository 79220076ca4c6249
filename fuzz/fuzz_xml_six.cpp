// The Six XML price lists: an input file through "Leggi Tabelle", "Controlla" and, as the
// selector says, "Importa" into a list read back afterwards.
//
// Input: a selector byte (bits in xml_fuzz_common.h), then the file's bytes.
#include "xml_fuzz_common.h"

namespace quib::fuzz {

void FuzzOneInput(const QByteArray& input) {
    const Selected in = Select(input);
    ClearDataFolder();
    if (in.selector & XmlPieces) CheckPieces(in.rest, in.selector);
    RunXmlSteps(in.rest, in.selector, DialectSix);
}

QList<QByteArray> WriteSeeds() {
    QList<QByteArray> seeds = XmlSeeds(QStringLiteral("six_listino.xml"), 0);
    seeds << WithSelector(XmlImport, QByteArray("<d><prodotto prdId=\"A.1.0\"><prdDescrizione breve=\"x&#x3;\"/>"
                                                "<prdQuotazione valore=\"1.5\" listaQuotazioneId=\"302\"/>"
                                                "</prodotto></d>"));
    return seeds;
}

}  // namespace quib::fuzz
