/*
 * Replaces merge keys, written as "[[", a three-digit code, a caption and "]]", with job values in
 * a text line, an open QTextDocument or raw RTF bytes. FindMergeKey locates a key, CaptionAndValue
 * resolves its code and ReplaceKeysAtDepth expands keys found inside values. Question keys need a
 * step beforehand: their texts are collected into DocumentQuestions and the registered window is
 * asked, after which the values come from DocumentAnswers. Values are read from global job data,
 * so ReplaceKeysInRtfFile wraps the replacement in WithMergeKeyJobData, which loads the right job
 * and then puts the former data back.
 */
#include "documents/merge_keys.h"

#include "accounting/accounting_state.h"
#include "accounting/works_data.h"
#include "accounting/works_data_file.h"
#include "accounting/works_data_form.h"
#include "core/codepage.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/shell_open.h"
#include "core/text.h"
#include "documents/cover_models.h"
#include "documents/document_editor.h"
#include "documents/page_model.h"
#include "estimating/book_rows.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace quib {

// Both arrays are indexed by the key code less 300: code 301 uses entry 1, and no question uses
// entry 0.
std::array<QString, DocumentQuestionCount + 1> DocumentQuestions;
std::array<QString, DocumentQuestionCount + 1> DocumentAnswers;
bool DocumentQuestionAsked = false;

void ClearDocumentQuestions() { DocumentQuestions.fill(QString()); }
void ClearDocumentAnswers() { DocumentAnswers.fill(QString()); }

namespace {

const QString KeyOpen = QStringLiteral("[[");
const QString KeyClose = QStringLiteral("]]");

bool IsQuestion(int code) { return code > 300 && code <= 300 + DocumentQuestionCount; }

// A memo's lines as one value.
QString MemoValue(const char* number) {
    QString text = WorksPage.value(QString::fromLatin1(number));
    // Existing pairs are folded to "\n" first; otherwise the second replacement would turn "\r\n"
    // into "\r\r\n".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// The page models read the same job values under other codes: the key code's model code, or 0.
int ModelCode(int code) {
    if (code >= 102 && code <= 118) return code;
    if (code >= 201 && code <= 212) return code;
    // Each range has its own offset into a separate run of model codes: 401 to 411 become 216 to
    // 226, next to 213 to 215 for 831 to 833. A new range must not overlap these.
    if (code >= 401 && code <= 411) return code - 185;  // d40 ... d43b
    if (code >= 501 && code <= 509) return code - 200;  // the dates and today
    if (code >= 601 && code <= 627) return code - 200;  // SAL, policy, signers
    if (code >= 701 && code <= 715) return code - 391;  // "Altre date"
    if (code >= 831 && code <= 833) return code - 618;  // time and materials
    if (code >= 901 && code <= 960) return code - 400;  // custom fields
    return 0;
}

void CaptionAndValue(int code, QString& caption, QString& value) {
    // These stand for a code that no branch below claims: a "***" caption and an empty value.
    caption = QStringLiteral("***");
    value.clear();
    if (code == 101 || code == 119) {
        caption = GetModelFieldValue(code == 101 ? 119 : 134, true);
        value = MemoValue(code == 101 ? "01" : "18");
        return;
    }
    if (IsQuestion(code)) {
        const int n = code - 300;
        const QString& q = DocumentQuestions[std::size_t(n)];
        // A question without a text is shown by its number, so code 304 reads "Domanda 4".
        caption = q.isEmpty() ? QStringLiteral("Domanda ") + IntToTextBlank(n) : q;
        value = DocumentAnswers[std::size_t(n)];
        return;
    }
    if (code >= 801 && code <= 808) {
        caption = code == 801 ? QStringLiteral("Studio Nome") : QStringLiteral("Studio riga ") + IntToTextBlank(code - 800);
        value = Settings.UserHeaderLines[std::size_t(code - 801)];
        return;
    }
    const int model = ModelCode(code);
    if (model == 0) return;
    value = GetModelFieldValue(model, false);
    // The window shows these by their sign buttons; a key gives the stored figure itself.
    if (code == 406) value = FormatNumber(Settings.RoundBookAmounts, true, ContractAdvance);
    if (code == 407) value = FormatNumber(Settings.RoundPercentages, true, TenderVariationPercent);
    if (code == 408) value = FormatNumber(Settings.RoundPercentages, true, CertificateVatPercent);
    switch (code) {
    // In full: a key keeps letters and digits only, and "Ec." would end it as "Ec".
    case 831: caption = QStringLiteral("Totale Lavoro in Economia"); break;
    case 832: caption = QStringLiteral("Lavoro in Economia Dal"); break;
    case 833: caption = QStringLiteral("Lavoro in Economia Al"); break;
    default: caption = GetModelFieldValue(model, true); break;
    }
}

// Reads the three characters after "[[" and gives 0 unless all are ASCII digits. "[[12]]" gives 0
// because "12]" is not a number, and a line that ends too soon fails the size test.
int KeyCode(const QString& line, qsizetype start) {
    const QString digits = line.mid(start + 2, 3);
    if (digits.size() != 3) return 0;
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
    return digits.toInt();
}

// Declared ahead because this function and ExpandAtDepth call each other.
QString ReplaceKeysAtDepth(const QString& text, QString* next, int depth,
                           const std::function<QString(const QString&)>& render);

// A value may itself contain keys, so it is expanded one level deeper. The depth limit ends the
// recursion for a value that leads back to its own key; at the limit its keys stay as text. The
// inner call gets no render function, so rendering is left to the outermost level and happens
// once.
QString ExpandAtDepth(int code, int depth) {
    const QString value = GetMergeKeyValue(code, false, false);
    if (depth >= MergeKeyMaxDepth || !value.contains(KeyOpen)) return value;
    return ReplaceKeysAtDepth(value, nullptr, depth + 1, {});
}

QString ReplaceKeysAtDepth(const QString& text, QString* next, int depth,
                           const std::function<QString(const QString&)>& render) {
    QString line = text;
    qsizetype from = 0;
    // Each pass removes one key and resumes after the inserted value, so inserted text is not
    // scanned again at this level and the loop comes to an end.
    while (const auto key = FindMergeKey(line, from)) {
        // A key left open takes the rest of this line and also the head of the next one, which is
        // cut from the caller's copy. Callers detect this by the shorter text.
        if (key->open && next) next->remove(0, OpenKeyTail(*next));
        const QString plain = ExpandAtDepth(key->code, depth);
        const QString value = render ? render(plain) : plain;
        line.replace(key->start, key->end - key->start, value);
        from = key->start + value.size();
    }
    return line;
}

DocumentQuestionsWindowFn QuestionsWindow;

// \'hh and \uN of RTF source decoded; the character standing in after \uN is skipped.
QString DecodeRtfEscapes(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // An escape such as \'e0 is four characters long: i moves on by three here and the loop
        // adds the fourth. If the two characters are not hexadecimal, the backslash is copied as
        // ordinary text.
        if (c == QLatin1Char('\\') && i + 3 < text.size() && text.at(i + 1) == QLatin1Char('\'')) {
            bool ok = false;
            const int byte = text.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out += codepage::toUnicode(static_cast<unsigned char>(byte));
                i += 3;
                continue;
            }
        }
        if (c == QLatin1Char('\\') && i + 2 < text.size() && text.at(i + 1) == QLatin1Char('u')) {
            qsizetype j = i + 2;
            if (j < text.size() && text.at(j) == QLatin1Char('-')) ++j;
            const qsizetype digits = j;
            while (j < text.size() && text.at(j).isDigit() && j - digits < 6) ++j;
            if (j > digits) {
                bool ok = false;
                int n = text.mid(i + 2, j - i - 2).toInt(&ok);
                if (ok && n >= -32768 && n <= 65535) {
                    // RTF writes the number as a signed 16-bit value, so -3913 stands for 61623.
                    if (n < 0) n += 65536;
                    out += QChar(char16_t(n));
                    if (j < text.size() && text.at(j) == QLatin1Char(' ')) ++j;
                    if (j < text.size() && text.at(j) != QLatin1Char('\\')) ++j;  // the stand-in
                    i = j - 1;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

}  // namespace

QString GetMergeKeyValue(int code, bool wantCaption, bool ask) {
    QString caption, value;
    CaptionAndValue(code, caption, value);
    // The text typed here becomes the wording of the question, not its answer. A confirmed empty
    // input is stored as "[...]", so the entry is not taken for an unused one; a cancelled input
    // leaves the stored wording alone.
    if (wantCaption && ask && IsQuestion(code)) {
        const int n = code - 300;
        const QString answer = AskText(QStringLiteral("Richieste aggiuntive"), QStringLiteral("Domanda ") + IntToTextBlank(n),
                                       DocumentQuestions[std::size_t(n)], false, 0);
        if (InputConfirmed) {
            DocumentQuestions[std::size_t(n)] = answer.isEmpty() ? QStringLiteral("[...]") : answer;
            caption = DocumentQuestions[std::size_t(n)];
        }
        DocumentQuestionAsked = true;
    }
    if (wantCaption) return caption;
    // Unknown codes end here as well, since CaptionAndValue leaves their value empty.
    return NotBlank(value) ? value : QString::fromLatin1(MergeKeyBlankValue);
}

QString FormatMergeKey(int code) {
    // Only question codes open the prompt, so the flag is set first; for any other code it would
    // otherwise still hold the result of an earlier prompt.
    InputConfirmed = true;
    // The characters are filtered before blanks become "_", since the filter keeps no "_". A
    // question 301 worded "Durata lavori" gives "[[301Durata_lavori]]", and ReadQuestionsFromLines
    // turns the "_" back into a blank.
    QString caption = KeepKeyChars(GetMergeKeyValue(code, true, true)).trimmed();
    caption.replace(QLatin1Char(' '), QLatin1Char('_'));
    return KeyOpen + QString::number(code) + caption + KeyClose;
}

// Finds the first key at or after from. In "ab [[102Opera]] c" the start is 3 and the end is 15,
// just past the "]]". With no "]]" on the line the key counts as open and runs to the end of the
// line.
std::optional<MergeKeySpan> FindMergeKey(const QString& line, qsizetype from) {
    const qsizetype start = line.indexOf(KeyOpen, from);
    if (start < 0) return std::nullopt;
    MergeKeySpan key;
    key.start = start;
    key.code = KeyCode(line, start);
    const qsizetype close = line.indexOf(KeyClose, start + 2);
    key.open = close < 0;
    key.end = key.open ? line.size() : close + 2;
    return key;
}

// Tells how much of the next line belongs to a key left open before it: "ra]] fine" gives 4. A
// "[[" ahead of the "]]" means that the close belongs to a key of that line, and nothing is taken.
qsizetype OpenKeyTail(const QString& nextLine) {
    const qsizetype close = nextLine.indexOf(KeyClose);
    if (close < 0) return 0;
    const qsizetype open = nextLine.indexOf(KeyOpen);
    return open >= 0 && open < close ? 0 : close + 2;
}

QString ExpandedMergeValue(int code) { return ExpandAtDepth(code, 0); }

QString ReplaceKeysInText(const QString& line, QString* next, const std::function<QString(const QString&)>& render) {
    return ReplaceKeysAtDepth(line, next, 0, render);
}

bool ReadQuestionsFromLines(const QStringList& lines, bool rtfSource) {
    // Cleared first, so that questions of a document read earlier do not remain under codes this
    // one does not use.
    ClearDocumentQuestions();
    bool found = false;
    const QString marker = QStringLiteral("[[3");
    for (const QString& line : lines) {
        qsizetype from = 0;
        for (;;) {
            const qsizetype start = line.indexOf(marker, from);
            if (start < 0) break;
            // Any key starting with 3 counts as found, even one without wording, so the questions
            // window is still asked for a bare "[[301]]".
            found = true;
            const qsizetype close = line.indexOf(KeyClose, start + 2);
            const qsizetype end = close < 0 ? line.size() : close;
            const int code = KeyCode(line, start);
            if (IsQuestion(code) && end > start + 5) {
                // The wording lies between the code and the close: in "[[301Durata]]" it starts at
                // 5 and takes 6 characters. Escapes are decoded before "_" is replaced, so an
                // escaped "_" becomes a blank too.
                QString text = line.mid(start + 5, end - start - 5);
                if (rtfSource) text = DecodeRtfEscapes(text);
                // A key cannot hold a blank: its "_" stand for the blanks the question was
                // typed with (a key keeps no "_" of its own), and the user reads them so.
                text.replace(QLatin1Char('_'), QLatin1Char(' '));
                DocumentQuestions[std::size_t(code - 300)] = text;
            }
            from = close < 0 ? line.size() : close + 2;
        }
    }
    return found;
}

bool ReadFileQuestions(const QString& path) {
    ClearDocumentQuestions();
    QFile file(path);
    // An unreadable file gives the same false as one without questions; the list is already empty
    // by then.
    if (!file.open(QIODevice::ReadOnly)) return false;
    // 8-bit text: the keys and their escapes are plain ASCII.
    const QString text = QString::fromLatin1(file.readAll());
    return ReadQuestionsFromLines(text.split(QLatin1Char('\n')), true);
}

bool ReadDocumentQuestions(const QTextDocument& document) {
    QStringList lines;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) lines << b.text();
    return ReadQuestionsFromLines(lines, false);
}

bool ReplaceKeysInEditor(QTextDocument& document) {
    // The questions come before the first edit, so a refusal leaves the document untouched.
    if (ReadDocumentQuestions(document) && !AskDocumentQuestions()) return false;
    // "\r\n" is listed first so that the pair splits as one break and not as two.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\n|\\r"));
    QTextCursor edit(&document);
    // The edit block joins all replacements into a single undo step.
    edit.beginEditBlock();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        qsizetype from = 0;
        for (;;) {
            // The text is fetched anew on each pass, because the previous replacement has changed
            // it.
            const auto key = FindMergeKey(block.text(), from);
            if (!key) break;
            const int base = block.position();
            if (key->open && block.next().isValid()) {
                const QTextBlock next = block.next();
                // The tail is cut before the key itself: it lies further on in the document, so
                // base and the key's positions remain valid.
                const qsizetype tail = OpenKeyTail(next.text());
                if (tail > 0) {
                    QTextCursor cut(&document);
                    cut.setPosition(next.position());
                    cut.setPosition(next.position() + int(tail), QTextCursor::KeepAnchor);
                    cut.removeSelectedText();
                }
            }
            QTextCursor c(&document);
            // charFormat describes the character before the cursor, so one position past the start
            // gives the format of the key's first "[". It must be read before the key is removed.
            c.setPosition(base + int(key->start) + 1);
            const QTextCharFormat format = c.charFormat();
            c.setPosition(base + int(key->start));
            c.setPosition(base + int(key->end), QTextCursor::KeepAnchor);
            c.removeSelectedText();
            const QStringList parts = ExpandedMergeValue(key->code).split(lineBreak);
            for (qsizetype i = 0; i < parts.size(); ++i) {
                // Each further line of the value becomes a paragraph of its own, written in the
                // key's character format.
                if (i > 0) c.insertBlock();
                c.insertText(parts.at(i), format);
            }
            // A value of several lines leaves the cursor in a later block. The scan goes on from
            // there, right after the inserted text, and does not read that text again.
            block = c.block();
            from = c.positionInBlock();
        }
    }
    edit.endEditBlock();
    return true;
}

QString EscapeRtfText(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u == '\r') {
            // A "\r\n" pair gives one line break, and so does a lone "\r" or "\n".
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
            out += QStringLiteral("\\line ");
        } else if (u == '\n') {
            out += QStringLiteral("\\line ");
        } else if (u == '\t') {
            out += QStringLiteral("\\tab ");
        } else if (u == '\\' || u == '{' || u == '}') {
            // These three characters are RTF syntax and need a backslash to appear as text.
            out += QLatin1Char('\\');
            out += c;
        } else if (u < 0x20) {
            // other control characters have no text of their own
        } else if (u < 0x80) {
            out += c;
        } else if (codepage::canEncode(c)) {
            // The escape takes exactly two hexadecimal digits, so a value below 16 is padded with
            // a zero.
            out += QStringLiteral("\\'") +
                   QString::number(codepage::fromUnicode(c), 16).rightJustified(2, QLatin1Char('0'));
        } else {
            out += QStringLiteral("\\u") + QString::number(qint16(u)) + QLatin1Char('?');
        }
    }
    return out;
}

QByteArray ReplaceKeysInRtfBytes(const QByteArray& model) {
    if (!model.contains("[[")) return model;
    // Line by line, each with its own end ("\r\n", "\n" or none). Lines without keys go out as
    // they came; the others are read as Latin-1, which keeps every byte, and written back the
    // same way (the values are escaped to ASCII).
    struct LineAt {
        qsizetype start = 0, textEnd = 0, next = 0;
    };
    const auto lineAt = [&model](qsizetype pos) {
        LineAt l;
        l.start = pos;
        const qsizetype nl = model.indexOf('\n', pos);
        l.next = nl < 0 ? model.size() : nl + 1;
        l.textEnd = nl < 0 ? model.size() : nl;
        // The "\r" is left out of the text but stays between textEnd and next. For "ab\r\n" at 0,
        // textEnd is 2 and next is 4, and those two bytes are written back as they were.
        if (nl >= 0 && l.textEnd > pos && model.at(l.textEnd - 1) == '\r') --l.textEnd;
        return l;
    };
    const auto textOf = [&model](const LineAt& l) {
        return QString::fromLatin1(model.constData() + l.start, l.textEnd - l.start);
    };
    const auto escape = [](const QString& v) { return EscapeRtfText(v); };
    QByteArray out;
    out.reserve(model.size() + model.size() / 8);
    QString carried;  // the head of this line was taken by a key left open on the line before
    bool hasCarried = false;
    qsizetype pos = 0;
    while (pos < model.size()) {
        const LineAt line = lineAt(pos);
        const QByteArrayView bytes(model.constData() + line.start, line.textEnd - line.start);
        // A carried line may not be copied from the model even when it has no key, because its
        // head has already been used up.
        if (!hasCarried && !bytes.contains(QByteArrayView("[["))) {
            out.append(model.constData() + line.start, line.next - line.start);
            pos = line.next;
            continue;
        }
        const QString text = hasCarried ? carried : textOf(line);
        hasCarried = false;
        // An open key can reach into the following line only if there is one; on the last line it
        // simply runs to the end.
        if (line.next < model.size()) {
            const LineAt following = lineAt(line.next);
            QString next = textOf(following);
            const qsizetype before = next.size();
            out += ReplaceKeysInText(text, &next, escape).toLatin1();
            // A change of length is the sign that a key took the head of the next line. What is
            // left is kept and used in place of the model's bytes on the next pass.
            if (next.size() != before) {
                carried = next;
                hasCarried = true;
            }
        } else {
            out += ReplaceKeysInText(text, nullptr, escape).toLatin1();
        }
        // The line end is written even when a key ran across it, so the number of lines from the
        // model is kept.
        out.append(model.constData() + line.textEnd, line.next - line.textEnd);
        pos = line.next;
    }
    return out;
}

namespace {

bool SamePath(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    // A canonical path resolves links but is empty for a file that does not exist, as a new output
    // usually does not. The absolute paths are then compared, ignoring case.
    if (!ca.isEmpty() && !cb.isEmpty()) return ca == cb;
    return fa.absoluteFilePath().compare(fb.absoluteFilePath(), Qt::CaseInsensitive) == 0;
}

// The model itself chosen as the output: refused with a message.
bool OutputIsModel(const QString& modelPath, const QString& outputPath) {
    if (!SamePath(modelPath, outputPath)) return false;
    ErrorBox(QStringLiteral("Il file su cui salvare non può essere il modello: ") + outputPath);
    return true;
}

}  // namespace

bool ReplaceKeysInRtfPath(const QString& modelPath, const QString& outputPath) {
    // Tested here as well as in ReplaceKeysInRtfFile, so a direct caller cannot overwrite its
    // model either.
    if (OutputIsModel(modelPath, outputPath)) return false;
    QFile in(modelPath);
    if (!in.open(QIODevice::ReadOnly)) {
        ErrorBox(QStringLiteral("Impossibile leggere il modello ") + modelPath);
        return false;
    }
    const QByteArray model = in.readAll();
    in.close();
    const QByteArray bytes = ReplaceKeysInRtfBytes(model);
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves an existing output as it was.
    QSaveFile out(outputPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        ErrorBox(QStringLiteral("Impossibile scrivere il file ") + outputPath);
        return false;
    }
    return true;
}

void SetDocumentQuestionsWindow(DocumentQuestionsWindowFn window) { QuestionsWindow = std::move(window); }

// With no window registered the answer is true, and the replacement goes on with the answers as
// they stand.
bool AskDocumentQuestions() { return QuestionsWindow ? QuestionsWindow() : true; }

QString MergeKeyJobFile() {
    // This is the same test as in EditorDocumentFolder; both must change together, or the dialogs
    // would start beside a different job than the one whose values are used.
    const bool book = EditorDocumentKind != 0 || TextCoverKind >= 30;
    return book ? BookFile : BillFile;
}

void WithMergeKeyJobData(const std::function<void()>& work) {
    // The snapshot must be taken before the load, which puts the job file's data in its place. The
    // SAL number is kept separately and set last, so it ends at its old value whatever the calls
    // before it do.
    const WorksDataSnapshot before = TakeWorksData();
    const int sal = CurrentSalNumber;
    LoadWorksDataFile(MergeKeyJobFile());
    work();
    RestoreWorksData(before);
    CurrentSalNumber = sal;
}

void ReplaceKeysInRtfFile(int kind) {
    // Set before anything else, since both EditorDocumentFolder and MergeKeyJobFile choose between
    // book and bill by it.
    EditorDocumentKind = kind;
    const QString filter = QStringLiteral("Rich Text Files (*.RTF)|*.RTF");
    FileDialogRequest open;
    open.title = QStringLiteral("Modello su cui sostituire le chiavi");
    open.filter = filter;
    open.startFolder = EditorDocumentFolder();
    QString model = ChooseOpenFile(open);
    if (model.trimmed().isEmpty()) return;
    model = DefaultExt(model, QStringLiteral("rtf"));
    FileDialogRequest save;
    save.title = QStringLiteral("Nome file su cui salvare le variazioni");
    save.filter = filter;
    save.startFolder = EditorDocumentFolder();
    // The program asks before a file is replaced, once it knows the file is not the model.
    save.confirmsOverwrite = true;
    QString output = ChooseSaveFile(save);
    if (output.trimmed().isEmpty()) return;
    // The extension is added before the comparison: "lettera" typed as the output for the model
    // "lettera.rtf" is then recognised as the same file.
    output = DefaultExt(output, QStringLiteral("rtf"));
    // Refused before the questions are asked, not after the user has answered them.
    if (OutputIsModel(model, output)) return;
    if (!ConfirmOverwrite(output)) return;
    // The window is asked only when the model has question keys; refusing it ends the run before
    // any file is written.
    if (ReadFileQuestions(model) && !AskDocumentQuestions()) return;
    bool written = false;
    WithMergeKeyJobData([&] { written = ReplaceKeysInRtfPath(model, output); });
    if (written && AskYesNo(QStringLiteral("Creato ") + output + QStringLiteral(", vuoi aprirlo"))) OpenWithShell(output);
}

QString TextCoverName(int kind) {
    static const char* const estimating[] = {"Computo Estimativo", "Computo Quantit", "Sommario Computo",
                                             "Stima Lavori", "Riepilogo Categorie Computo", "Elenco Prezzi",
                                             "Elenco Descrittivo", "Lista Categorie", "Stima Categorie",
                                             "Quadro Comparativo"};
    static const char* const accounting[] = {"Libretto delle Misure", "Registro di Contabilità",
                                             "Sommario del Registro", "SAL Intermedio", "SAL Finale",
                                             "Certificato di Pagamento", "Riepilogo Categorie Libretto",
                                             "Libretto dei Ferri", "Lavoro in Economia"};
    // Kinds outside 0 to 9 and 30 to 38 keep this name and give "Copertina Standard.mco".
    QString name = QStringLiteral("Standard");
    if (kind >= 0 && kind <= 9) name = QString::fromUtf8(estimating[kind]);
    if (kind >= 30 && kind <= 38) name = QString::fromUtf8(accounting[kind - 30]);
    return QStringLiteral("Copertina ") + name + QStringLiteral(".mco");
}

QString GetTextCoverModelPath(int kind) { return MakeFilePath(CurrentDocFolder(kind < 30), TextCoverName(kind)); }

QString FindTextCoverModel(int kind) {
    // The model in the current documents folder wins over the one in ".Lavori"; an empty result
    // means that neither exists.
    const QString own = ResolveExistingPath(GetTextCoverModelPath(kind));
    if (QFileInfo::exists(own)) return own;
    const QString shipped = ResolveExistingPath(MakeFilePath(ExpandDotFolder(QStringLiteral(".Lavori")), TextCoverName(kind)));
    return QFileInfo::exists(shipped) ? shipped : QString();
}

int TextCoverKindOfPrintKind(int printKind, bool finalSal) {
    // Cover slots 1-19 in the order of the text cover kinds 0-9 and 30-38.
    static const int kinds[CoverSlotCount + 1] = {-1, 0, 1, 2, 3, 5, 6, 7, 8, 9, 4, 30, 33, 34, 35, 31, 32, 36, 37, 38};
    // Slots and text cover kinds are ordered differently, hence the table. Print kind 31 with
    // finalSal set gives slot 13 and so kind 34, "SAL Finale". Entry 0 only fills the place, as
    // slots start at 1.
    const int slot = CoverSlotOfPrintKind(printKind, finalSal);
    if (slot >= 1 && slot <= CoverSlotCount) return kinds[slot];
    // A print kind without a slot takes the first cover of its group: kind 35 gives 30, kind 12
    // gives 0.
    return printKind >= 30 ? 30 : 0;
}

}  // namespace quib
