// The file mode of the key replacement. Besides the sanitizers, its promises are checked: any
// model bytes come out without fault and in bounded time, a model without "[[" comes out
// unchanged, and the output never grows beyond what the keys' values can add.
//
// Input: the bytes of an RTF model.
#include "fuzz_support.h"

#include "accounting/accounting_state.h"
#include "accounting/works_data.h"
#include "documents/merge_keys.h"

#include <cstdio>
#include <cstdlib>

namespace quib::fuzz {

namespace {

void Check(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "fuzz_merge_keys: broken: %s\n", promise);
    std::abort();
}

// A job whose values hold keys of their own, reserved characters and line breaks.
void Job() {
    WorksPage.value(u"02") = QStringLiteral("45/2024 {\\}");
    WorksPage.value(u"01") = QStringLiteral("Comune di Roccaverde\nUfficio tecnico");
    WorksPage.CustomFields[0] = CustomField{QStringLiteral("Ciclo"), QStringLiteral("<[[901]]>")};
    WorksPage.CustomFields[1] = CustomField{QStringLiteral("Doppio"), QStringLiteral("[[902]][[902]]")};
}

}  // namespace

void PrepareTarget() {}

void FuzzOneInput(const QByteArray& input) {
    Job();
    const QByteArray out = ReplaceKeysInRtfBytes(input);
    if (!input.contains("[[")) Check(out == input, "a model without keys comes out unchanged");
    // Each key is at least five bytes; its value, expanded to the bounded depth, stays small.
    Check(out.size() <= input.size() * 4096 + 4096, "bounded output");
}

QList<QByteArray> WriteSeeds() {
    return {"{\\rtf1\\ansi [[102Operatore]]\\par}\r\n",
            "{\\rtf1 [[101]] e [[102Ope\r\nratore]] fine\r\n[[601]]}",
            "]] [[901]] [[902]] [[abc]] [[3",
            "{\\rtf1 [[301Domanda_\\'e0\\u8364?]]}",
            "nessuna chiave {\\b testo}\r\n"};
}

}  // namespace quib::fuzz
