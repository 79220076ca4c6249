#pragma once
// Merge keys: "[[" + a three-digit code + a caption for the reader + "]]" written in a text,
// standing for a value of the job (heading data, contract, amounts, dates, SAL, signer, the
// user's firm, the time-and-materials list, custom fields) or for the answer to one of twenty
// questions the model asks. The replacement of keys in a line of text, and the whole
// file-to-file replacement of an RTF model, live here; the editor replaces them in its own
// document through the same key search.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class QTextDocument;

namespace quib {

inline constexpr int DocumentQuestionCount = 20;
// [1..20]; question n belongs to code 300 + n. Answers exist only in memory.
extern std::array<QString, DocumentQuestionCount + 1> DocumentQuestions;
extern std::array<QString, DocumentQuestionCount + 1> DocumentAnswers;
// Set when a question text was asked while inserting a key.
extern bool DocumentQuestionAsked;
void ClearDocumentQuestions();
void ClearDocumentAnswers();

// Values carry further keys to this depth; deeper keys stay as they are, so a value that holds
// its own key still ends.
inline constexpr int MergeKeyMaxDepth = 8;
// A value with no character above blank.
inline constexpr char MergeKeyBlankValue[] = "......";

// The caption (wantCaption) or the value of a code. A blank value comes back as "......". With
// both flags set, a question code asks its text first. The SAL keys give ModelSalNumber's SAL;
// reading a key never changes the SAL in use. A multi-line value has its lines joined by CR LF.
QString GetMergeKeyValue(int code, bool wantCaption, bool ask);
// The key of a code; a question code asks its text (InputConfirmed says whether to insert).
QString FormatMergeKey(int code);

// One key found in a line: [start, end) holds it; open when it has no "]]" and runs to the end.
struct MergeKeySpan {
    qsizetype start = 0;
    qsizetype end = 0;
    int code = 0;  // 0 when the three characters after "[[" are not digits
    bool open = false;
};
std::optional<MergeKeySpan> FindMergeKey(const QString& line, qsizetype from);
// The number of characters an open key takes from the head of the next line: up to and
// including its first "]]" when no "[[" comes before it; 0 otherwise.
qsizetype OpenKeyTail(const QString& nextLine);

// The value of a code with the keys it brings in replaced in turn (to MergeKeyMaxDepth).
QString ExpandedMergeValue(int code);
// Every key of a line replaced by render(ExpandedMergeValue(code)); an open key takes the head
// of *next (when given) up to its "]]".
QString ReplaceKeysInText(const QString& line, QString* next,
                          const std::function<QString(const QString&)>& render = {});

// The questions of the keys of a text's lines (cleared first); true when a key "[[3" was found.
// From a file, RTF escapes (\'hh, \uN) in the question texts are decoded.
bool ReadQuestionsFromLines(const QStringList& lines, bool rtfSource);
bool ReadFileQuestions(const QString& path);

// The questions of the keys of a document's paragraphs.
bool ReadDocumentQuestions(const QTextDocument& document);
// "Sostituisci Chiavi": the questions asked when there are any ("Annulla" changes nothing),
// then every key of the document replaced as one undo step; a value takes the format of its
// "[[" and its line breaks become paragraphs. False when nothing was replaced for the questions.
bool ReplaceKeysInEditor(QTextDocument& document);

// A plain text as RTF source: "\", "{", "}" escaped, characters above 127 as \'hh (or \uN? when
// the code page lacks them), line breaks as \line.
QString EscapeRtfText(const QString& text);
// The model's bytes with every key replaced by its escaped value; nothing else changes.
QByteArray ReplaceKeysInRtfBytes(const QByteArray& model);
// The model file into the output file, written whole. False after naming the file that could not
// be read or written, or when the output is the model itself.
bool ReplaceKeysInRtfPath(const QString& modelPath, const QString& outputPath);

// The question dialog: true when closed with "OK". Installed by the program; without it the
// questions are taken as answered.
using DocumentQuestionsWindowFn = std::function<bool()>;
void SetDocumentQuestionsWindow(DocumentQuestionsWindowFn window);
bool AskDocumentQuestions();

// The job document whose works data the values are taken from: the book for kinds 1 and 2 and
// the covers from 30 on, the bill for the estimating covers.
QString MergeKeyJobFile();
// Runs work with the works data of MergeKeyJobFile loaded; the data in memory before are put
// back afterwards, so another job's window keeps its own.
void WithMergeKeyJobData(const std::function<void()>& work);

// Main menu "Sostituisci chiavi su file .rtf" (kind 0) and the editors: model and output chosen,
// questions asked, the file written, then offered to be opened.
void ReplaceKeysInRtfFile(int kind);

// "Copertina " + name + ".mco" of a cover kind, in the folder of the book (kinds 30 and above) or
// of the bill.
QString TextCoverName(int kind);
QString GetTextCoverModelPath(int kind);
// The cover model of a kind to open: the job's own, else the shipped one in the working folder;
// empty when neither exists.
QString FindTextCoverModel(int kind);
// The text cover kind of a print document kind: the one of its cover slot (kinds without a
// slot: the book's or the bill's first).
int TextCoverKindOfPrintKind(int printKind, bool finalSal);

}  // namespace quib
