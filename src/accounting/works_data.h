#pragma once
// The page values of the contract-data window, kept apart from the window: the captions and
// values of its 61 renamable fields, the job note, the unit of the date spans, the "Altre
// date" grid, the 60 custom fields and the notes. The works data file reads them in and
// writes them out; the window shows and edits them for the whole run; prints, page models
// and merge keys read them.
//
// The fields whose value is a global of the job (the main contract, the variation, the VAT,
// the advance, the INAIL policy, the certification text) hold only their caption here.
#include <QString>
#include <QStringView>

#include <array>

namespace quib {

// The caption that hides a field's value.
inline constexpr char HiddenFieldCaption[] = "[...]";

enum class WorksFieldKind {
    Memo,    // several lines ("Memod01")
    Text,    // one line kept only here and in the file ("Editd02")
    Global,  // one line showing a global of the job ("Editv31")
};

struct WorksFieldDef {
    const char* Number;  // "01", "09b", "42b" ...: the window names its controls after it
    int Page;            // 1 "Generali", 2 "Contratti", 3 "Date", 4 "Vari"
    WorksFieldKind Kind;
    const char* CaptionA;  // default caption for public bodies (InitAccountingForPublicBodies)
    const char* CaptionB;  // default caption otherwise
};

inline constexpr int WorksFieldCount = 61;
// The fields in the order of the window's field table (and of the named configurations).
extern const std::array<WorksFieldDef, WorksFieldCount> WorksFields;
// Index into WorksFields of field "02", "09b" ... ("d02" is accepted too); -1 when none.
int WorksFieldIndex(QStringView number);

inline constexpr int OtherDateRowCount = 15;  // rows 1..15 of "Altre date" (row 0: headings)
inline constexpr int CustomFieldCount = 60;   // "Personalizzabili"

// Units of the date spans (" Calcolo in ... ").
enum DateSpanUnitIndex { SpanInDays = 0, SpanInWeeks = 1, SpanInMonths = 2 };

struct OtherDate {
    QString Description;  // "Descrizione"
    QString Date;         // "Data", as typed (normalised by the window)
    friend bool operator==(const OtherDate&, const OtherDate&) = default;
};

struct CustomField {
    QString Name;
    QString Value;
    friend bool operator==(const CustomField&, const CustomField&) = default;
};

struct WorksPageValues {
    // Caption of each field of WorksFields; HiddenFieldCaption hides its value.
    std::array<QString, WorksFieldCount> Captions;
    // Value of each Text and Memo field (a memo's lines joined by "\n"); empty for the
    // Global fields, whose values are the job's globals.
    std::array<QString, WorksFieldCount> Values;
    QString JobNote;                // d97: the note printed on the documents
    int DateSpanUnit = SpanInDays;  // DateSpanUnitIndex
    std::array<OtherDate, OtherDateRowCount> OtherDates;
    std::array<CustomField, CustomFieldCount> CustomFields;
    QString Notes;  // "Appunti", lines joined by "\n"

    QString& caption(QStringView number);
    QString& value(QStringView number);
    const QString& caption(QStringView number) const;
    const QString& value(QStringView number) const;

    friend bool operator==(const WorksPageValues&, const WorksPageValues&) = default;
};

// The page values of the open job (the contract-data window's store).
extern WorksPageValues WorksPage;

// The default captions: set A when InitAccountingForPublicBodies is on, set B otherwise.
void SetDefaultFieldNames();
// The default caption of field i of WorksFields by that setting.
QString DefaultFieldCaption(int i);
// Every value, grid cell and note cleared, the span unit in days, the default captions.
void ClearWorksPage();
// Whether a caption hides its field.
bool IsHiddenCaption(const QString& caption);

}  // namespace quib
