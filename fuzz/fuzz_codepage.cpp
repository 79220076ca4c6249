// The code page and the line splitting every line file goes through. Besides the
// sanitizers, the promises of core/codepage and core/line_file are checked: every byte
// survives a round trip, case changes keep the length, and lines split, joined and split
// again come back the same.
//
// Input: the bytes of a file.
#include "fuzz_support.h"

#include "core/codepage.h"
#include "core/line_file.h"

#include <cstdio>
#include <cstdlib>

namespace quib::fuzz {

namespace {

void Check(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "fuzz_codepage: broken: %s\n", promise);
    std::abort();
}

}  // namespace

void FuzzOneInput(const QByteArray& input) {
    const QString text = codepage::decode(input);
    Check(text.size() == input.size(), "one character per byte");
    Check(codepage::encode(text) == input, "every byte survives decode and encode");
    Check(codepage::upper(text).size() == text.size(), "upper case keeps the length");
    Check(codepage::lower(text).size() == text.size(), "lower case keeps the length");

    // The input as UTF-16 text: characters the code page lacks become "?".
    const QString wide = QString::fromUtf16(reinterpret_cast<const char16_t*>(input.constData()), input.size() / 2);
    for (const QChar ch : wide) {
        if (codepage::canEncode(ch)) Check(codepage::toUnicode(codepage::fromUnicode(ch)) == ch, "encodable round trip");
        (void)codepage::toUpper(ch);
        (void)codepage::toLower(ch);
    }
    Check(codepage::encode(wide).size() == wide.size(), "one byte per character");

    const QStringList lines = SplitLines(input);
    Check(SplitLines(JoinLines(lines)) == lines, "lines split, joined and split again");
}

QList<QByteArray> WriteSeeds() {
    QList<QByteArray> seeds;
    seeds << JoinLines({QStringLiteral("Perché è così"), QStringLiteral("€ 1.234,56"), QString()});
    seeds << JoinLines({codepage::upper(QStringLiteral("àèìòù ß ÿ œ")), QStringLiteral("a\rb")});
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(char(b));
    seeds << all;
    seeds << QByteArray("riga senza fine\nseconda\r\nterza");
    return seeds;
}

}  // namespace quib::fuzz
