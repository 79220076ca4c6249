/*
 * Reads an XML price list in two separate passes, each with its own stream over the same file. The
 * first pass collects units, categories, groups and quotation lists into the session's tables,
 * writing a row when an element closes so that its child descriptions are known. The second pass
 * copies the units and groups into hashes, so it depends on the tables already being filled, and
 * then turns products into preview rows. While it runs, one reader object carries code, level and
 * texts from element to element and from product to product, which makes the order of products in
 * the file significant.
 */
#include "pricelists/xml_import_six.h"

#include "core/codepage.h"
#include "core/dialogs.h"
#include "core/rounding.h"
#include "core/text.h"

#include <QHash>

#include <optional>

namespace quib {

namespace {

// Names compare in any case; as written in the standard they need no folding.
bool IsSixTag(QStringView name, QLatin1StringView tag) {
    // The exact comparison comes first because it is the cheaper one; the case-insensitive one
    // runs only when it fails.
    return name == tag || name.compare(tag, Qt::CaseInsensitive) == 0;
}

// The elements the products step acts on.
enum class SixTag { Other, Product, Description, Quotation, GroupValue, Labour };

// The length of the name picks the one tag it could be, so most names are rejected without
// comparing text. A tag added here needs a case with its exact length: "prdQuotazione" has 13
// characters and is found only under 13.
SixTag ProductTag(QStringView name) {
    switch (name.size()) {
    case 8:
        if (IsSixTag(name, QLatin1StringView("prodotto"))) return SixTag::Product;
        break;
    case 12:
        if (IsSixTag(name, QLatin1StringView("prdGrpValore"))) return SixTag::GroupValue;
        break;
    case 13:
        if (IsSixTag(name, QLatin1StringView("prdQuotazione"))) return SixTag::Quotation;
        break;
    case 14:
        if (IsSixTag(name, QLatin1StringView("prdDescrizione"))) return SixTag::Description;
        break;
    case 19:
        if (IsSixTag(name, QLatin1StringView("incidenzaManodopera"))) return SixTag::Labour;
        break;
    default: break;
    }
    return SixTag::Other;
}

// The attributes of a product's elements, read in one pass.
struct SixAttributes {
    // These flags tell an absent attribute from an empty one, which the views alone do not: an
    // empty unitaDiMisuraId still counts as a unit given.
    bool hasPrdId = false, hasProdottoId = false, hasUnit = false;
    // The views point into the attribute list they were read from and own no text, so that list
    // must outlive this struct.
    QStringView prdId, prodottoId, unit, voce, lingua, breve, estesa, valore, list, group;
};

// Attribute names must match in case, unlike element names. The caller keeps the attributes in a
// named variable for as long as it uses the result.
SixAttributes ReadSixAttributes(const QXmlStreamAttributes& attributes) {
    SixAttributes a;
    for (const QXmlStreamAttribute& attribute : attributes) {
        const QStringView name = attribute.name();
        const QStringView value = attribute.value();
        if (name == QLatin1StringView("prdId")) {
            a.hasPrdId = true;
            a.prdId = value;
        } else if (name == QLatin1StringView("prodottoId")) {
            a.hasProdottoId = true;
            a.prodottoId = value;
        } else if (name == QLatin1StringView("unitaDiMisuraId")) {
            a.hasUnit = true;
            a.unit = value;
        } else if (name == QLatin1StringView("voce")) {
            a.voce = value;
        } else if (name == QLatin1StringView("lingua")) {
            a.lingua = value;
        } else if (name == QLatin1StringView("breve")) {
            a.breve = value;
        } else if (name == QLatin1StringView("estesa")) {
            a.estesa = value;
        } else if (name == QLatin1StringView("valore")) {
            a.valore = value;
        } else if (name == QLatin1StringView("listaQuotazioneId")) {
            a.list = value;
        } else if (name == QLatin1StringView("grpValoreId")) {
            a.group = value;
        }
    }
    return a;
}

// The tables of the tables step.
enum class SixTable { None, Categories, Groups, Units, Quotations };

// Whole names are compared, so a product's "prdGrpValore" is not taken for the table element
// "grpValore".
SixTable TableOf(QStringView name) {
    if (IsSixTag(name, QLatin1StringView("categoriaSOA"))) return SixTable::Categories;
    if (IsSixTag(name, QLatin1StringView("grpValore"))) return SixTable::Groups;
    if (IsSixTag(name, QLatin1StringView("unitaDiMisura"))) return SixTable::Units;
    if (IsSixTag(name, QLatin1StringView("listaQuotazione"))) return SixTable::Quotations;
    return SixTable::None;
}

// An absent attribute gives an empty string, the same as an empty one.
QString Attribute(const QXmlStreamAttributes& attributes, QLatin1StringView name) {
    return attributes.value(name).toString();
}

// The tag as the error list shows it: "<" and the name in upper case.
QString TagText(QStringView name) { return QStringLiteral("<") + codepage::upper(name.toString()); }

// A table element being read, with the descriptions of its children.
struct TableElement {
    SixTable table = SixTable::None;
    QString c1, c2;  // the values of its attributes for columns 1 and 2
    QString tag, text;
    // The depth of the element's own start tag: its descriptions are at depth + 1, and the end tag
    // met at this depth closes it.
    int depth = 0;
    qint64 line = 0;
    // Parallel lists: index i of both belongs to the same child, so they must grow together, with
    // an empty language where none is given.
    QStringList languages, descriptions;
};

// ReadTableDescription: the description in the language to import, else the first one; the
// languages met are noted.
QString TableDescription(XmlImportSession& session, const TableElement& element) {
    // The first description is the fallback, and the first one whose trimmed, upper-case code
    // equals the import language replaces it. The loop goes on after that match because the
    // remaining languages still have to be noted.
    const QString language = ImportLanguage(session.options);
    QString description = element.descriptions.isEmpty() ? QString() : element.descriptions.first();
    bool chosen = false;
    for (qsizetype i = 0; i < element.languages.size(); ++i) {
        const QString& code = element.languages.at(i);
        if (code.isEmpty()) continue;
        // The blanks on both sides keep a code from being found inside a longer one: " en " is not
        // part of " eng ".
        const QString entry = QLatin1Char(' ') + code + QLatin1Char(' ');
        if (!session.options.languagesFound.contains(entry)) session.options.languagesFound += entry;
        if (!chosen && TrimUpper(code) == language) {
            description = element.descriptions.at(i);
            chosen = true;
        }
    }
    return CleanXmlText(description);
}

// The identifier goes to column 1 and the description to column 3; the products step looks units
// and groups up by column 1 and takes the unit text from column 3.
void AddTableRow(XmlImportSession& session, const TableElement& e) {
    const QString description =
        StorableText(session, TableDescription(session, e), e.line, e.tag);
    const QString c1 = StorableText(session, e.c1, e.line, e.tag);
    const QString c2 = StorableText(session, e.c2, e.line, e.tag);
    XmlTables& t = session.tables;
    switch (e.table) {
    case SixTable::Categories: AppendTableRow(t.categories, c1, c2, description); break;
    case SixTable::Groups: AppendTableRow(t.groups, c1, c2, description); break;
    case SixTable::Units: AppendTableRow(t.units, c1, c2, description); break;
    case SixTable::Quotations: AppendTableRow(t.quotations, c1, c2, description); break;
    case SixTable::None: break;
    }
}

}  // namespace

int SixProductLevel(const QString& prdId, int codeType, int current) {
    // With code type 2, "A.01" has 1 point, so the difference is -1 and the level 0; "A.01.003"
    // gives 0 and level 1; four points give 2 and level 3. Five points give 3, out of range, and
    // current is returned.
    const int difference = int(prdId.count(QLatin1Char('.'))) - codeType;
    return difference >= -1 && difference <= 2 ? difference + 1 : current;
}

void ReadXmlTables(XmlImportSession& session) {
    ResetXmlTables(session);
    XmlStream stream(session.file, session.progress);
    // The products are most of a file and hold no table: the parser never sees them here.
    stream.skipElements("prodotto");
    QXmlStreamReader& reader = stream.reader();
    std::optional<TableElement> element;
    // Set only by a product that reaches the parser in spite of the skipping; otherwise the
    // stream's first skipped line is used after the loop.
    bool productSeen = false;
    int depth = 0;
    for (QXmlStreamReader::TokenType token = stream.next(); token != QXmlStreamReader::Invalid;
         token = stream.next()) {
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QStringView name = reader.name();
            // Only direct children count as descriptions. The depth has just been increased for
            // this start tag, hence the + 1.
            if (element && depth == element->depth + 1) {
                // A description of the table element.
                const QXmlStreamAttributes attributes = reader.attributes();
                // A child with neither attribute is no description. One with only "lingua" is kept
                // with an empty text, so its language is still noted.
                if (attributes.hasAttribute(QLatin1StringView("breve")) ||
                    attributes.hasAttribute(QLatin1StringView("lingua"))) {
                    element->languages << Attribute(attributes, QLatin1StringView("lingua"));
                    element->descriptions << Attribute(attributes, QLatin1StringView("breve"));
                }
                continue;
            }
            if (!productSeen && name.size() == 8 && IsSixTag(name, QLatin1StringView("prodotto"))) {
                productSeen = true;
                session.firstProductLine = stream.line();
                continue;
            }
            const SixTable table = TableOf(name);
            if (table == SixTable::None) continue;
            const QXmlStreamAttributes attributes = reader.attributes();
            TableElement e;
            e.table = table;
            e.depth = depth;
            e.line = stream.line();
            e.tag = TagText(name);
            e.text = XmlElementText(reader);
            switch (table) {
            case SixTable::Categories:
                e.c1 = Attribute(attributes, QLatin1StringView("soaId"));
                e.c2 = Attribute(attributes, QLatin1StringView("soaCategoria"));
                break;
            case SixTable::Groups:
                e.c1 = Attribute(attributes, QLatin1StringView("grpValoreId"));
                e.c2 = Attribute(attributes, QLatin1StringView("vlrId"));
                break;
            case SixTable::Units:
                e.c1 = Attribute(attributes, QLatin1StringView("unitaDiMisuraId"));
                // Column 2 joins two attributes: udmId "12" and simbolo "m" give "12  -  m".
                e.c2 = Attribute(attributes, QLatin1StringView("udmId")) + QStringLiteral("  -  ") +
                       CleanXmlText(Attribute(attributes, QLatin1StringView("simbolo")));
                break;
            case SixTable::Quotations:
                e.c1 = Attribute(attributes, QLatin1StringView("listaQuotazioneId"));
                e.c2 = Attribute(attributes, QLatin1StringView("lqtId"));
                break;
            case SixTable::None: break;
            }
            // The row waits for the end tag, since the descriptions come after this start tag. An
            // element written as <.../> also gets an end token, and so a row with an empty
            // description.
            element = std::move(e);
        } else if (token == QXmlStreamReader::DTD) {
            ReportXmlExternalEntities(session, stream);
        } else if (token == QXmlStreamReader::EndElement) {
            // Tested before the depth is decreased, because an end tag belongs to the depth its
            // start tag set.
            if (element && depth == element->depth) {
                AddTableRow(session, *element);
                element.reset();
            }
            --depth;
        }
    }
    ReportXmlStreamEnd(session, stream);
    // The lower bound of 0 covers a negative line from the stream, so the text below shows no
    // negative number.
    if (!productSeen) session.firstProductLine = std::max<qint64>(0, stream.firstSkippedLine());

    session.initialPartText = QStringLiteral("  Parte iniziale fino a linea ") + QString::number(session.firstProductLine);
    // With no first price list chosen, the identifier of the first quotation list is taken, so
    // that the products step has a list to match prices against. Data rows start at 1.
    if (session.options.priceLists[0].isEmpty() && TableRows(session.tables.quotations) > 0)
        session.options.priceLists[0] = session.tables.quotations.cell(1, 1);
    FinishXmlReading(session);
    // Each entry is the code plus two blanks, so one two-letter language takes 4 characters and
    // two take 8: more than 5 means several languages when codes have two letters.
    if (session.options.languagesFound.size() > 5) {
        WarningBox(QStringLiteral("Elenco prezzi in diverse lingue"));
        // With this option on, the products step keeps only descriptions in the import language.
        // The parameters are shown only when the option is changed here, not when it was already
        // on.
        if (!session.options.languages) {
            session.options.languages = true;
            session.showParameters = true;
        }
    }
}

namespace {

// The state of the products step.
class SixProductReader {
public:
    explicit SixProductReader(XmlImportSession& session) : s_(session), language_(ImportLanguage(session.options)) {
        // Runs from the last row to the first because an insert replaces the earlier value: when
        // an identifier is repeated, its first row wins. The group loop below does the same.
        for (int row = TableRows(session.tables.units); row >= 1; --row)
            unitOf_.insert(session.tables.units.cell(row, 1), session.tables.units.cell(row, 3));
        for (int row = TableRows(session.tables.groups); row >= 1; --row)
            groupRow_.insert(session.tables.groups.cell(row, 1), row);
        // Trimmed here because the list identifier of each quotation is trimmed before the two are
        // compared.
        for (int i = 0; i < 3; ++i) lists_[std::size_t(i)] = TrimBlanks(session.options.priceLists[std::size_t(i)]);
    }

    void run();

private:
    void startProduct(const SixAttributes& attributes, qint64 line);
    void element(SixTag tag, const SixAttributes& attributes);
    void endProduct(qint64 line);
    void clearContext();
    bool findParent();

    XmlImportSession& s_;
    const QString language_;
    QHash<QString, QString> unitOf_;  // unit id -> the unit the article gets
    QHash<QString, int> groupRow_;    // grpValoreId -> row of the groups table
    std::array<QString, 3> lists_;
    // The last preview row of each code: the parent of a sub-article is looked up here.
    QHash<QString, int> lastRowOfCode_;

    XmlArticleValues values_;
    // The code outlives its product: an element without prdId goes on with the last one read.
    QString prdId_, prodottoId_, unitId_;
    QString alphaCode_;  // prdId_ trimmed and in upper case
    QString ownShort_, ownFull_;
    QString parentShort_, parentFull_;
    QString currentCategory_;
    QString label_;
    // Also carried over: it is the level used when the number of points in a code gives none.
    int level_ = 0;
    bool voce_ = false;
    // True once a quotation of the current product matches a chosen list, whatever its value.
    bool priced_ = false;
    bool inProduct_ = false;
    qint64 productLine_ = 0;
    int unpriced_ = 0;
};

// Leaves prdId_ and alphaCode_ alone, since the caller has just set them for the current element.
// The unit and product identifier are dropped, so the element's own must be read after this call.
void SixProductReader::clearContext() {
    parentShort_.clear();
    parentFull_.clear();
    currentCategory_.clear();
    unitId_.clear();
    prodottoId_.clear();
    ownShort_.clear();
    ownFull_.clear();
    values_.shortText.clear();
    values_.fullText.clear();
    label_.clear();
}

// FindPreviewParent: the code without its last part (p1) or its last two (p2) among the last
// "Max numero di sotto-voci" preview rows, the nearer row first; codes with fewer than two
// points have none.
bool SixProductReader::findParent() {
    parentShort_.clear();
    parentFull_.clear();
    if (prdId_.count(QLatin1Char('.')) <= 1) return false;
    // For "A.01.003.b" p1 is "A.01.003" and p2 is "A.01".
    const QString p1 = prdId_.left(prdId_.lastIndexOf(QLatin1Char('.')));
    if (p1.isEmpty()) return false;
    const qsizetype cut = p1.lastIndexOf(QLatin1Char('.'));
    // The preview holds the codes trimmed and in upper case.
    const int row1 = lastRowOfCode_.value(TrimUpper(p1), -1);
    // A code not met, or a missing second part, counts as -1, so the larger index is the nearer
    // row and -1 remains only when neither exists.
    const int row2 = cut < 0 ? -1 : lastRowOfCode_.value(TrimUpper(p1.left(cut)), -1);
    const int row = std::max(row1, row2);
    // With 101 rows in the preview and a limit of 20, rows 81 to 100 qualify. A limit of 0 or less
    // leaves no row to qualify.
    if (row < 0 || row < s_.preview.rowCount() - std::max(0, s_.options.maxSubRows)) return false;
    parentShort_ = s_.preview.cell(row, PreviewShort);
    parentFull_ = s_.preview.cell(row, PreviewFull);
    return true;
}

void SixProductReader::startProduct(const SixAttributes& attributes, qint64 line) {
    inProduct_ = true;
    priced_ = false;
    productLine_ = line;
    // A product that carries a unit attribute is not treated as "voce", even with voce="true"; its
    // level then comes from its code.
    voce_ = !attributes.hasUnit && attributes.voce == QLatin1StringView("true");
    element(SixTag::Product, attributes);
}

// Every element of a product, the product's own included, goes through these rules.
void SixProductReader::element(SixTag tag, const SixAttributes& attributes) {
    // The upper-case form is worked out only when the code changes, not for each element that
    // repeats it.
    if (attributes.hasPrdId && attributes.prdId != prdId_) {
        prdId_ = attributes.prdId.toString();
        alphaCode_ = TrimUpper(prdId_);
    }
    if (!prdId_.isEmpty()) level_ = SixProductLevel(prdId_, s_.options.codeType, level_);
    // Leaving a category drops what was inherited from it: with category "A.01", code "A.01.003"
    // keeps the context and "A.02.001" clears it. This must come before the unit and identifier
    // are stored below, or they would be erased at once.
    if (level_ == 0 || (!currentCategory_.isEmpty() && !prdId_.contains(currentCategory_))) clearContext();
    if (attributes.hasProdottoId) prodottoId_ = attributes.prodottoId.toString();
    if (attributes.hasUnit) unitId_ = attributes.unit.toString();
    values_.alphaCode = alphaCode_;
    values_.code = prodottoId_;

    if (tag == SixTag::Description &&
        (!s_.options.languages || attributes.lingua.trimmed().compare(language_, Qt::CaseInsensitive) == 0)) {
        // Without the language option every description passes, so a later one replaces an earlier
        // one.
        ownShort_ = CleanXmlText(attributes.breve.toString());
        ownFull_ = CleanXmlText(attributes.estesa.toString());
        // The short text stands in for a missing full one, and the label below falls back the
        // other way, so one filled text is enough for both.
        if (ownFull_.isEmpty()) ownFull_ = ownShort_;
        label_ = ownShort_.isEmpty() ? ownFull_ : ownShort_;
        // Done whatever the level: parent "Scavo" and own "in roccia" give "Scavo - in roccia".
        // For an article the end of this method puts its own texts back.
        if (findParent()) {
            values_.shortText = parentShort_ + QStringLiteral(" - ") + ownShort_;
            values_.fullText = TrimBlanks(parentFull_ + QStringLiteral(" - ") + ownFull_);
        } else {
            values_.shortText = ownShort_;
            values_.fullText = ownFull_;
        }
    } else if (tag == SixTag::Quotation) {
        const QStringView list = attributes.list.trimmed();
        // An unused list slot is an empty string, so a quotation without a list must be skipped or
        // it would match that slot.
        if (!list.isEmpty()) {
            for (int i = 0; i < 3; ++i) {
                if (list == lists_[std::size_t(i)]) {
                    values_.prices[std::size_t(i)] = XmlNumberText(attributes.valore.toString());
                    priced_ = true;
                    break;
                }
            }
        }
    } else if (tag == SixTag::GroupValue) {
        // A group missing from the table gives 0, which is no category.
        values_.category = groupRow_.value(attributes.group.toString(), 0);
    }

    // Placed after the level from the code so that it prevails, and repeated for each element
    // because that level is worked out anew each time.
    if (voce_) level_ = 2;
    if (level_ == 1) {
        currentCategory_ = prdId_;
        // The label is filled by a description, so the grid line is added at that element and not
        // at the product's start tag. Clearing it afterwards keeps the product's later elements
        // from adding the same line again.
        if (!label_.isEmpty()) {
            const QString name = StorableText(s_, prdId_ + QStringLiteral(" - ") + label_, productLine_,
                                              QStringLiteral("<PRODOTTO"));
            TextGrid& grid = s_.tables.categoryGrid;
            // The row count before the insert is the index of the new row: with 1 row present, the
            // new one is row 1, is numbered "1" and is the sub-category of what follows.
            const int row = grid.rowCount();
            grid.insertRow(row);
            grid.setCell(row, 0, QString::number(row));
            grid.setCell(row, 1, name);
            values_.subCategory = row;
            label_.clear();
        }
    } else if (level_ == 2) {
        values_.shortText = ownShort_;
        values_.fullText = ownFull_;
    }
}

void SixProductReader::endProduct(qint64 line) {
    // Levels 0 and 1 leave no preview row. The unit is looked up only now because any element of
    // the product may have set its identifier; an unknown one gives an empty unit.
    if (level_ == 2 || level_ == 3) {
        values_.unit = unitOf_.value(unitId_);
        if (AddPreviewRow(s_, values_, line, QStringLiteral("<PRODOTTO"))) {
            // Recorded only when a row was added, so the last index is this product's. A repeated
            // code overwrites the older index, and sub-articles then find the latest row.
            lastRowOfCode_.insert(alphaCode_, s_.preview.rowCount() - 1);
            if (!priced_) ++unpriced_;
        }
    }
    values_.clearTexts();
    unitId_.clear();
    prodottoId_.clear();
    ownShort_.clear();
    ownFull_.clear();
    // A label not taken by this product is no category of the next one.
    label_.clear();
    voce_ = false;
    // A next product whose code gives no level is taken as one step deeper: after a category (1)
    // it becomes an article (2). A code with a level of its own overrides this.
    ++level_;
    inProduct_ = false;
}

void SixProductReader::run() {
    XmlStream stream(s_.file, s_.progress);
    QXmlStreamReader& reader = stream.reader();
    bool inLabour = false;
    QString labour;
    // Kept from the last token read, so the summary after the loop has a line to refer to.
    qint64 lastLine = 0;
    for (QXmlStreamReader::TokenType token = stream.next(); token != QXmlStreamReader::Invalid;
         token = stream.next()) {
        switch (token) {
        case QXmlStreamReader::StartElement: {
            const SixTag tag = ProductTag(reader.name());
            if (tag == SixTag::Product) {
                // A product left open by the one before it ends there.
                if (inProduct_) endProduct(stream.line());
                // A named variable, because the views made from it are used throughout
                // startProduct.
                const QXmlStreamAttributes attributes = reader.attributes();
                startProduct(ReadSixAttributes(attributes), stream.line());
            } else if (inProduct_) {
                if (tag == SixTag::Labour) {
                    inLabour = true;
                    labour.clear();
                }
                const QXmlStreamAttributes attributes = reader.attributes();
                // Labour goes through as Other: its attributes still follow the code and level
                // rules, while its value is gathered from the text between its tags.
                element(tag == SixTag::Labour ? SixTag::Other : tag, ReadSixAttributes(attributes));
            }
            break;
        }
        case QXmlStreamReader::Characters:
            // Text may arrive in several tokens, so the pieces are joined and converted to a
            // number only at the end tag.
            if (inLabour) labour += reader.text();
            break;
        case QXmlStreamReader::EntityReference:
            ReportXmlEntity(s_, stream, inProduct_ ? alphaCode_ : QString());
            break;
        case QXmlStreamReader::DTD: ReportXmlExternalEntities(s_, stream); break;
        case QXmlStreamReader::EndElement: {
            const SixTag tag = ProductTag(reader.name());
            if (inLabour && tag == SixTag::Labour) {
                inLabour = false;
                if (inProduct_) values_.labour = XmlNumberText(labour);
            } else if (tag == SixTag::Product && inProduct_) {
                // When a product contains another, the inner start tag has already ended the outer
                // one, whose own end tag then finds no open product and adds no second row.
                endProduct(stream.line());
            }
            break;
        }
        default: break;
        }
        lastLine = stream.line();
    }
    ReportXmlStreamEnd(s_, stream);
    // One entry gives the total instead of one for each article. It counts only products that got
    // a row, and names only the list slots in use.
    if (unpriced_ > 0) {
        QStringList lists;
        for (const QString& list : lists_)
            if (!list.isEmpty()) lists << list;
        ReportXmlError(s_, lastLine,
                       QString::number(unpriced_) +
                           QStringLiteral(" articoli senza prezzo nelle liste di quotazione scelte (") +
                           lists.join(QStringLiteral(", ")) + QStringLiteral(")"));
    }
}

}  // namespace

// The preview is reset before the reader runs because the reader remembers row indices, which hold
// only while rows are appended to that same preview. Units and groups are copied when the reader
// is constructed, so the tables must be filled by then.
void ParseSixProducts(XmlImportSession& session) {
    ResetXmlPreview(session);
    SixProductReader(session).run();
    session.statusText = XmlLinesStatusText(session.file);
    FinishXmlReading(session);
}

}  // namespace quib
