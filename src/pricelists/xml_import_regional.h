#pragma once
// The regional layout of XML price lists ("Liguria"), read in one step ("Controlla"): each
// <Articolo codice="..."> holds its texts (<tipo>, <capitolo>, <voce>, <articolo>,
// <descrizionebreve>, <um>, <mo>, <sicurezza>) and its price (<prezzo valore="..."/>). The
// full description is chapter, item and article text; the "tipo" becomes the category, a
// row of the groups table.
#include "pricelists/xml_import.h"

namespace quib {

void ParseLiguriaArticles(XmlImportSession& session);

// The row of the groups table whose description (column 3) is the text; a new row when none.
int FindOrAddGridValue(TextGrid& grid, const QString& text);

}  // namespace quib
