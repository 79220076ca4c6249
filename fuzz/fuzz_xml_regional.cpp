// The regional XML price lists ("Liguria"): an input file through the window's steps with the
// regional layout chosen, imported as the selector says.
//
// Input: a selector byte (bits in xml_fuzz_common.h), then the file's bytes.
#include "xml_fuzz_common.h"

namespace quib::fuzz {

void FuzzOneInput(const QByteArray& input) {
    const Selected in = Select(input);
    ClearDataFolder();
    if (in.selector & XmlPieces) CheckPieces(in.rest, in.selector);
    RunXmlSteps(in.rest, in.selector, DialectLiguria);
}

QList<QByteArray> WriteSeeds() {
    QList<QByteArray> seeds = XmlSeeds(QStringLiteral("liguria_listino.xml"), 0);
    seeds << WithSelector(XmlImport, QByteArray("<p><Articolo codice=\"a\"><um>m (mq</um><tipo></tipo>"
                                                "<articolo>x<b>y</b></articolo></Articolo></p>"));
    return seeds;
}

}  // namespace quib::fuzz
