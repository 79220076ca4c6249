#pragma once
// The Six standard of XML price lists, read in two steps: the tables ("Leggi Tabelle"), then
// the products into the preview ("Controlla").
//
// Products have levels, from the points of their code (prdId) and the code type chosen:
// 0 a chapter above the categories (no row), 1 a category (no row; its description becomes a
// line of the category grid, whose number the articles after it take as sub-category),
// 2 an article (a row with its own descriptions), 3 a sub-article (a row whose descriptions
// are its parent's followed by " - " and its own). A "voce" product is an article whatever
// its code.
#include "pricelists/xml_import.h"

namespace quib {

// The tables of the whole file (every price list of it): units, SOA categories, groups and
// quotation lists, with the descriptions in the language to import; the languages found.
void ReadXmlTables(XmlImportSession& session);
// The products of the file into the preview and the category grid.
void ParseSixProducts(XmlImportSession& session);

// The level of a product code: the points in it, less the code type, plus 1, when that is 0
// to 3; otherwise current.
int SixProductLevel(const QString& prdId, int codeType, int current);

}  // namespace quib
