// The rich-text reader and writer of the help texts and documents. Besides the sanitizers, its
// promises are checked: it reads any bytes, the same bytes always give the same document, a run
// is never empty, two runs side by side never share their format, and what is written of what
// it read reads back and is written again with the same bytes.
//
// Input: the bytes of an RTF file.
#include "fuzz_support.h"

#include "core/rtf_reader.h"

#include <QFont>
#include <QTextDocument>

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

    auto written = [](const RtfDocument& read) {
        QTextDocument text;
        text.setDefaultFont(QFont(QStringLiteral("Arial"), 8));
        FillTextDocument(read, text, true);
        return WriteRtf(text);
    };
    const QByteArray first = written(doc);
    const RtfDocument reread = ReadRtf(first);
    Check(reread.dropped.isEmpty(), "what was written is understood whole");
    Check(written(reread) == first, "written, read and written again: the same bytes");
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
    // The editor's subset, one seed for each part.
    seeds << QByteArray("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}"
                        "\\cf1 a\\highlight2 b\\cb1 c\\cf0\\highlight0 d\\super e\\sub f\\nosupersub g}");
    seeds << QByteArray("{\\rtf1\\qc\\li567\\ri283\\fi-283\\sb120\\sa60\\sl280\\slmult0 a\\par"
                        "\\pard\\qj\\sl-300\\slmult0 b\\par\\qr c\\par}");
    seeds << QByteArray("{\\rtf1\\pard{\\pntext\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'95}}uno\\par"
                        "{\\listtext\\'b7\\tab}\\ls1 due\\par\\pard tre\\par}");
    seeds << QByteArray("{\\rtf1\\protect p\\protect0 \\v h\\v0 x\\plain y}");
    seeds << QByteArray("{\\rtf1{\\field{\\*\\fldinst{HYPERLINK \"https://example.org\"}}{\\fldrslt{\\ul sito}}}"
                        "{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}}");
    seeds << QByteArray("{\\rtf1 a{\\pict\\pngblip\\picw2\\pich1\\picwgoal600\\pichgoal300 89504e470d0a1a0a}"
                        "{\\pict\\jpegblip\\picscalex50 ffd8ff}{\\pict\\wmetafile8 0100}"
                        "{\\*\\shppict{\\pict\\pngblip\\bin4 \x89PNG}}{\\nonshppict x}b}");
    seeds << QByteArray("{\\rtf1\\uc2\\u322\\'3f\\'3fx\\trowd\\cellx100\\intbl A\\cell B\\cell\\row"
                        "{\\header h}{\\footer f}{\\footnote n}{\\object{\\result r}}"
                        "{\\stylesheet{\\s1 x;}}\\paperw11906 fine}");
    seeds << ReadBytes(QStringLiteral(QUIB_TEST_DATA "/golden_rtf.rtf"))
          << ReadBytes(QStringLiteral(QUIB_TEST_DATA "/external.rtf"));
    return seeds;
}

}  // namespace quib::fuzz
