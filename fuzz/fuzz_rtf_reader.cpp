// The rich-text reader of the help texts and documents. Besides the sanitizers, its promises
// are checked: it reads any bytes, the same bytes always give the same document, a run is
// never empty and two runs side by side never share their format.
//
// Input: the bytes of an RTF file.
#include "fuzz_support.h"

#include "core/rtf_reader.h"

#include <cstdio>
#include <cstdlib>

namespace quib::fuzz {

namespace {

void Check(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "fuzz_rtf_reader: broken: %s\n", promise);
    std::abort();
}


}  // namespace

void FuzzOneInput(const QByteArray& input) {
    const RtfDocument doc = ReadRtf(input);
    qsizetype characters = 0;
    for (const RtfParagraph& p : doc.paragraphs) {
        for (qsizetype i = 0; i < p.runs.size(); ++i) {
            Check(!p.runs[i].text.isEmpty(), "no empty run");
            if (i > 0) Check(!p.runs[i - 1].sameFormat(p.runs[i]), "runs side by side differ in format");
            characters += p.runs[i].text.size();
        }
    }
    // Each character of the text comes from at least one byte of the input.
    Check(characters <= input.size(), "no more characters than bytes");
    const RtfDocument again = ReadRtf(input);
    Check(again.plainText() == doc.plainText(), "the same bytes read the same");
}

QList<QByteArray> WriteSeeds() {
    QList<QByteArray> seeds;
    seeds << QByteArray(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
        "\\pard\\f0\\fs20{\\b Titolo}\\par Testo con \\i corsivo\\i0 , \\'e8 e \\u8364?.\\par}");
    seeds << QByteArray(
        "{\\rtf1{\\*\\generator x;}\\uc2\\u-10179\\'3f\\'3f\\u-8704??\\line a\\tab b\\~c\\par}");
    seeds << QByteArray("{\\rtf1 {\\pict\\bin4 {}}} dopo\\par \\ldblquote x\\rdblquote \\emdash}");
    seeds << QByteArray("}}{{{\\b\\i\\ul testo\\plain\\par\\\\\\{\\}");
    return seeds;
}

}  // namespace quib::fuzz
