#include "pricelists/xml_import_regional.h"

#include "core/rounding.h"
#include "core/text.h"

#include <QHash>

namespace quib {

namespace {

bool Is(QStringView name, QLatin1StringView tag) { return name.compare(tag, Qt::CaseInsensitive) == 0; }

// The texts of an article; each element's text replaces the one read before.
struct RegionalTexts {
    QString tipo, capitolo, voce, articolo, unit;
    void clear() {
        tipo.clear();
        capitolo.clear();
        voce.clear();
        articolo.clear();
        unit.clear();
    }
};

// The elements whose values belong to an article.
bool IsArticleField(QStringView name) {
    for (const char* tag : {"prezzo", "tipo", "capitolo", "voce", "descrizionebreve", "um", "mo", "sicurezza"})
        if (Is(name, QLatin1StringView(tag))) return true;
    return false;
}

// The text between the first "(" and the ")" after it, trimmed; null when there is none.
QString BetweenBrackets(const QString& text) {
    const qsizetype open = text.indexOf(QLatin1Char('('));
    if (open < 0) return {};
    const qsizetype close = text.indexOf(QLatin1Char(')'), open + 1);
    if (close < 0) return {};
    return TrimBlanks(text.mid(open + 1, close - open - 1));
}

}  // namespace

int FindOrAddGridValue(TextGrid& grid, const QString& text) {
    for (int row = 1; row < grid.rowCount(); ++row)
        if (grid.cell(row, 3) == text) return row;
    return AppendTableRow(grid, QString(), QString(), text);
}

void ParseLiguriaArticles(XmlImportSession& session) {
    ResetXmlPreview(session);
    XmlArticleValues values;
    RegionalTexts texts;
    // The categories met, by their text (the groups table may already hold some).
    QHash<QString, int> categoryRow;
    TextGrid& groups = session.tables.groups;
    for (int row = TableRows(groups); row >= 1; --row) categoryRow.insert(groups.cell(row, 3), row);

    XmlStream stream(session.file, session.progress);
    QXmlStreamReader& reader = stream.reader();
    int depth = 0;
    int articleDepth = -1;  // the depth of the open <Articolo>; -1 outside one
    int strayDepth = -1;    // the depth of an article's element met outside one, skipped whole
    QString* field = nullptr;  // the text an element being read goes to
    int fieldDepth = 0;
    QString text;
    bool numberField = false;
    bool descriptionField = false;

    for (QXmlStreamReader::TokenType token = stream.next(); token != QXmlStreamReader::Invalid;
         token = stream.next()) {
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (field || strayDepth >= 0) continue;  // markup inside a text: its text counts
            const QStringView name = reader.name();
            if (articleDepth < 0 && Is(name, QLatin1StringView("Articolo"))) {
                articleDepth = depth;
                // Nothing read before this article belongs to it.
                values.clearTexts();
                values.category = 0;
                values.subCategory = 0;
                texts.clear();
                const QXmlStreamAttributes attributes = reader.attributes();
                if (attributes.hasAttribute(QLatin1StringView("codice")))
                    values.alphaCode = TrimUpper(attributes.value(QLatin1StringView("codice")).toString());
                continue;
            }
            if (articleDepth < 0 && IsArticleField(name)) {
                // A value outside any article (a header, a stray element between two) belongs
                // to none: it is listed and left out, with what it holds.
                ReportXmlError(session, stream.line(), QStringLiteral("Elemento fuori da un articolo, ignorato"),
                               QLatin1Char('<') + name.toString().toUpper());
                strayDepth = depth;
                continue;
            }
            if (Is(name, QLatin1StringView("prezzo"))) {
                const QXmlStreamAttributes attributes = reader.attributes();
                if (attributes.hasAttribute(QLatin1StringView("valore")))
                    values.prices[0] = XmlNumberText(attributes.value(QLatin1StringView("valore")).toString());
                continue;
            }
            numberField = false;
            descriptionField = false;
            if (Is(name, QLatin1StringView("tipo"))) {
                field = &texts.tipo;
            } else if (Is(name, QLatin1StringView("capitolo"))) {
                field = &texts.capitolo;
            } else if (Is(name, QLatin1StringView("voce"))) {
                field = &texts.voce;
            } else if (Is(name, QLatin1StringView("articolo"))) {
                field = &texts.articolo;
            } else if (Is(name, QLatin1StringView("descrizionebreve"))) {
                field = &values.shortText;
                descriptionField = true;
            } else if (Is(name, QLatin1StringView("um"))) {
                field = &texts.unit;
            } else if (Is(name, QLatin1StringView("mo"))) {
                field = &values.labour;
                numberField = true;
            } else if (Is(name, QLatin1StringView("sicurezza"))) {
                field = &values.safety;
                numberField = true;
            }
            if (field) {
                fieldDepth = depth;
                text.clear();
            }
        } else if (token == QXmlStreamReader::Characters) {
            if (field) text += reader.text();
        } else if (token == QXmlStreamReader::DTD) {
            ReportXmlExternalEntities(session, stream);
        } else if (token == QXmlStreamReader::EntityReference) {
            // An entity the parser does not expand (one kept in another file): its text is
            // missing from the article, which says so.
            ReportXmlEntity(session, stream, values.alphaCode);
        } else if (token == QXmlStreamReader::EndElement) {
            if (strayDepth >= 0) {
                if (depth == strayDepth) strayDepth = -1;
            } else if (field && depth == fieldDepth) {
                *field = numberField ? XmlNumberText(text) : descriptionField ? CleanXmlText(text) : TrimBlanks(text);
                field = nullptr;
            } else if (!field && depth == articleDepth) {
                const qint64 line = stream.line();
                const QString unitText = CleanXmlText(texts.unit);
                const QString tipo = CleanXmlText(texts.tipo);
                values.fullText =
                    CleanXmlText(texts.capitolo + QLatin1Char(' ') + texts.voce + QLatin1Char(' ') + texts.articolo);
                const QString bracketed = BetweenBrackets(unitText);
                values.unit = bracketed.isNull() ? unitText : bracketed;
                // An article without a type has no category (an empty text is no category name).
                values.category = 0;
                if (!tipo.isEmpty()) {
                    auto it = categoryRow.constFind(tipo);
                    if (it == categoryRow.cend()) {
                        const QString stored = StorableText(session, tipo, line, QStringLiteral("<ARTICOLO"));
                        it = categoryRow.insert(tipo, FindOrAddGridValue(groups, stored));
                    }
                    values.category = it.value();
                }
                AddPreviewRow(session, values, line, QStringLiteral("<ARTICOLO"));
                values.clearTexts();
                values.category = 0;
                values.subCategory = 0;
                texts.clear();
                articleDepth = -1;
            }
            --depth;
        }
    }
    ReportXmlStreamEnd(session, stream);
    session.statusText = XmlLinesStatusText(session.file);
    FinishXmlReading(session);
}

}  // namespace quib
