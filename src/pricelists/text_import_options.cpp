/*
 * Turns the import options into what the window offers and into the lines of a settings file, and
 * back. The file is positional: nothing in it names a value, so the order tables below are the
 * file format, and the writer and the reader walk the same tables through the same accessors.
 * Sections end in reserved blank lines and a marker, and the reader jumps to that marker after
 * taking the values it knows. The window side keeps no state: which controls are usable and the
 * highest field position are worked out afresh from the options at every call.
 */
#include "pricelists/text_import_options.h"

#include "core/dialogs.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/text.h"

#include <algorithm>

namespace quib {

// --- Delimiters ----------------------------------------------------------------------------

QStringList DelimiterCaptions() {
    // The place in this list is the index DelimiterString takes, so the two lists must change
    // together.
    return {QStringLiteral("niente"),         QStringLiteral(", virgola"),
            QStringLiteral("  tabulazione"),  QStringLiteral("; punto e virgola"),
            QStringLiteral(": due punti"),    QStringLiteral("spazio"),
            QStringLiteral("$ dollaro"),      QStringLiteral("# cancelletto"),
            QStringLiteral("@ chiocciola"),   QStringLiteral("|  barra"),
            QStringLiteral("* asterisco"),    QStringLiteral("invio")};
}

// The first and the last choice both give an empty string, so code that must tell "niente" from
// "invio" has to look at the index, not at the string.
QString DelimiterString(int index) {
    static const std::array<const char*, DelimiterCount> strings = {"", ",", "\t", ";", ":", " ",
                                                                    "$", "#", "@", "|", "*", ""};
    // An index outside the table gives the empty string, the same answer as "niente".
    if (index < 0 || index >= DelimiterCount) return {};
    return QString::fromLatin1(strings[std::size_t(index)]);
}

QStringList QualifierCaptions() {
    return {QStringLiteral("nessuno"), QStringLiteral("\""), QStringLiteral("'")};
}

// --- Positions and visibility ---------------------------------------------------------------

int MaxFieldPosition(const TextImportOptions& o) {
    // Stays 0 when no reading is ticked, which callers can take as "no position in use".
    int m = 0;
    // A position counts only while its tick is on: with the numeric code at 1, the unit at 7 and
    // an unticked price at 9, the result is 7.
    auto use = [&m](bool on, int position) {
        if (on) m = std::max(m, position);
    };
    // MaxPosition is one candidate among the others, so a value below a ticked field's position
    // does not cut that field off.
    use(o.ReadAllPositions, o.MaxPosition);
    use(o.ReadNumericCode, o.NumericCodePosition);
    use(o.ReadAlphaCode, o.AlphaCodePosition);
    // The second code position needs both ticks, since joining has no effect while the code itself
    // is not read.
    use(o.ReadAlphaCode && o.JoinAlphaCode, o.AlphaCodePosition2);
    use(o.ReadShortText, o.ShortTextPosition);
    use(o.ReadFullText, o.FullTextPosition);
    for (int p : o.FullTextJoinPositions) use(o.ReadFullText && o.JoinFullText, p);
    for (std::size_t i = 0; i < 3; ++i) use(o.ReadPrice[i], o.PricePosition[i]);
    use(o.ReadWorkBody, o.WorkBodyPosition);
    use(o.ReadCategory, o.CategoryPosition);
    use(o.ReadSubCategory, o.SubCategoryPosition);
    use(o.ReadLabour, o.LabourPosition);
    use(o.ReadSafety, o.SafetyPosition);
    use(o.ReadUnit, o.UnitPosition);
    // Positions come from the window's boxes or a checked file; the bound keeps a run finite.
    return std::clamp(m, 0, PositionRange.maximum);
}

ImportControls UpdateImportControls(const TextImportOptions& o, const QString& settingsName,
                                    const QString& testFileName) {
    // The options are only read here; the caller gets a fresh set of flags to apply to its
    // controls.
    ImportControls c;
    const bool lines = o.lineMode();
    // 1. and 9.
    c.TrailingLines = lines;
    // Line mode and delimited mode exclude each other: trailing lines and all positions belong to
    // the first, records per article to the second.
    c.ReadAllPositions = lines;
    c.ArticleRecords = !lines;
    // A dependent box needs its parent control usable as well as ticked, so a tick left over from
    // the other mode does not open it.
    c.TrailingLinesCount = c.TrailingLines && o.SkipTrailingLines;
    c.MaxPosition = c.ReadAllPositions && o.ReadAllPositions;
    c.ArticleRecordsCount = c.ArticleRecords && o.RecordsPerArticle;
    c.FirstLinesCount = o.SkipFirstLines;
    c.MaxPositionValue = o.MaxPosition;
    // A box that is open but holds no valid position is given the highest one in use. MaxPosition
    // is below 1 here and adds nothing to that maximum, so with the unit at 7 as the highest
    // ticked field the box shows 7.
    if (c.MaxPosition && o.MaxPosition < 1) c.MaxPositionValue = MaxFieldPosition(o);
    // 2.
    c.SaveSettings = NotBlank(settingsName);
    c.ShowTestFile = NotBlank(testFileName);
    // 3. and 4.
    c.NumericCodePosition = o.ReadNumericCode;
    c.NumericCodeStart = o.InitNumericCode;
    c.AlphaCodePosition = o.ReadAlphaCode;
    c.AlphaCodePosition2 = o.ReadAlphaCode && o.JoinAlphaCode;
    c.AlphaCodeStart = o.InitAlphaCode;
    // 5.
    c.FullTextPosition = o.ReadFullText;
    // Taking a text by number of lines or up to an end string makes sense only in line mode;
    // joining several positions, further down, only in delimited mode. The two groups are
    // therefore never usable together.
    c.FullTextModes = o.ReadFullText && lines;
    c.FullTextLines = c.FullTextModes && o.FullTextByLines;
    c.FullTextEnd = c.FullTextModes && o.FullTextToString;
    c.JoinFullText = o.ReadFullText && !lines;
    c.FullTextJoinPositions = c.JoinFullText && o.JoinFullText;
    // 6.
    c.MainByLength = o.CarryMainItem && !o.MainBySuffix;
    // Ticking one of the two main-item rules closes the other; while neither is ticked, both stay
    // open for choosing.
    c.MainBySuffix = o.CarryMainItem && !o.MainByLength;
    // Follows the two results just computed, so it must come after them.
    c.MainCodeContained = c.MainByLength || c.MainBySuffix;
    // 7.
    c.ShortTextPosition = o.ReadShortText;
    c.ShortTextModes = o.ReadShortText && lines;
    c.ShortTextLines = c.ShortTextModes && o.ShortTextByLines;
    c.ShortTextEnd = c.ShortTextModes && o.ShortTextToString;
    // 8.
    for (std::size_t i = 0; i < 3; ++i) c.PricePosition[i] = o.ReadPrice[i];
    c.WorkBodyPosition = o.ReadWorkBody;
    // The fixed starting value and the position are alternatives: exactly one of the two is
    // usable. The same pairing holds for the other levels, labour and safety.
    c.InitialWorkBody = !o.ReadWorkBody;
    c.CategoryPosition = o.ReadCategory;
    c.InitialCategory = !o.ReadCategory;
    c.SubCategoryPosition = o.ReadSubCategory;
    c.InitialSubCategory = !o.ReadSubCategory;
    c.LabourPosition = o.ReadLabour;
    c.InitialLabour = !o.ReadLabour;
    c.LabourKind = o.ReadLabour;
    c.SafetyPosition = o.ReadSafety;
    c.InitialSafety = !o.ReadSafety;
    c.SafetyKind = o.ReadSafety;
    c.UnitPosition = o.ReadUnit;
    c.UnitTable = o.ReadUnit && o.UseUnitTable;
    // Depends on the updating tick alone, unlike the unit table above, which also needs the unit
    // to be read.
    c.OnlyOverMaxUnit = o.UpdateUnitTable;
    return c;
}

// --- The settings file ----------------------------------------------------------------------

namespace {

using O = TextImportOptions;

// The text lines: Edit1, Edit2, Edit4, Edit7, Edit8, Edit_a2, Edit9, Edit10, Edit11.
constexpr std::size_t TextLines = 9;

// Gives a reference so that one function serves both saving and loading; the case number is the
// line's place in the text section.
QString& TextAt(O& o, std::size_t i) {
    switch (i) {
    case 0: return o.ShortTextEnd;
    case 1: return o.FullTextEnd;
    case 2: return o.CodeText;
    case 3: return o.InitialLabour;
    case 4: return o.InitialSafety;
    case 5: return o.AlphaCodeSeparator;
    default: return o.MainSuffixes[std::min<std::size_t>(i - 6, 2)];
    }
}

// The order is that of the file. The two percent choices are not in it, because loading derives
// them from the amount choices.
const std::array<bool O::*, 12> ChoiceOrder = {
    &O::ShortTextToString, &O::ShortTextByLines, &O::FullTextToString, &O::FullTextByLines,
    &O::ReadNumericCode,   &O::InitNumericCode,  &O::ReadAlphaCode,    &O::InitAlphaCode,
    &O::ReadShortText,     &O::ShortFromFull,    &O::LabourAsAmount,   &O::SafetyAsAmount};

// The integer lines: SpinEdit1 to SpinEdit27, then SpinEdit_u1 to _u3, SpinEdit29, SpinEdit_a2.
struct IntegerLine {
    // A row uses exactly one of the three ways to name its target: a member, a join index or a
    // price index. The unused ones keep null or -1.
    int O::*member = nullptr;
    int joinIndex = -1;  // SpinEdit_u1 .. _u3
    int priceIndex = -1;  // SpinEdit13 .. 15
    IntegerRange range;
};

// The array size must match the number of rows: a missing row would still compile and leave a null
// member for IntegerAt to follow. A row put in the middle shifts every later value of files
// already saved.
const std::array<IntegerLine, 32>& IntegerOrder() {
    static const std::array<IntegerLine, 32> order = {{
        {&O::NumericCodeStart, -1, -1, CodeStartRange},      // 1
        {&O::NumericCodeStep, -1, -1, CodeStartRange},       // 2
        {&O::InitialWorkBody, -1, -1, InitialLevelRange},    // 3
        {&O::InitialCategory, -1, -1, InitialLevelRange},    // 4
        {&O::ShortTextLines, -1, -1, LineCountRange},        // 5
        {&O::FullTextLines, -1, -1, LineCountRange},         // 6
        {&O::NumericCodePosition, -1, -1, PositionRange},    // 7
        {&O::InitialSubCategory, -1, -1, InitialLevelRange}, // 8
        {&O::ShortTextPosition, -1, -1, PositionRange},      // 9
        {&O::FullTextPosition, -1, -1, PositionRange},       // 10
        {&O::UnitPosition, -1, -1, PositionRange},           // 11
        {&O::WorkBodyPosition, -1, -1, PositionRange},       // 12
        {nullptr, -1, 0, PositionRange},                     // 13
        {nullptr, -1, 1, PositionRange},                     // 14
        {nullptr, -1, 2, PositionRange},                     // 15
        {&O::TrailingLines, -1, -1, LineCountRange},         // 16
        {&O::LabourPosition, -1, -1, PositionRange},         // 17
        {&O::CategoryPosition, -1, -1, PositionRange},       // 18
        {&O::SubCategoryPosition, -1, -1, PositionRange},    // 19
        {&O::SafetyPosition, -1, -1, PositionRange},         // 20
        {&O::AlphaCodePosition, -1, -1, PositionRange},      // 21
        {&O::AlphaCodeStart, -1, -1, CodeStartRange},        // 22
        {&O::AlphaCodeStep, -1, -1, CodeStartRange},         // 23
        {&O::MaxPosition, -1, -1, PositionRange},            // 24
        {&O::MinLength, -1, -1, LineCountRange},             // 25
        {&O::ArticleRecords, -1, -1, LineCountRange},        // 26
        {&O::FirstLinesSkipped, -1, -1, CodeStartRange},     // 27
        {nullptr, 0, -1, PositionRange},                     // u1
        {nullptr, 1, -1, PositionRange},                     // u2
        {nullptr, 2, -1, PositionRange},                     // u3
        {&O::MainCodeLength, -1, -1, {0, 24}},               // 29
        {&O::AlphaCodePosition2, -1, -1, PositionRange},     // a2
    }};
    return order;
}

// The indexes are tested first because the member is null in those rows and must not be followed.
int& IntegerAt(O& o, const IntegerLine& line) {
    if (line.joinIndex >= 0) return o.FullTextJoinPositions[std::size_t(line.joinIndex)];
    if (line.priceIndex >= 0) return o.PricePosition[std::size_t(line.priceIndex)];
    return o.*line.member;
}

// The tick lines: CheckBox1 to CheckBox27, then the named ones.
struct TickLine {
    bool O::*member = nullptr;
    int priceIndex = -1;  // CheckBox7 .. 9
};

const std::array<TickLine, 37>& TickOrder() {
    // The numbers at the right are control names, not places: CheckBox28 comes after the named
    // ones, and CheckBox31 is the 37th line of the section.
    static const std::array<TickLine, 37> order = {{
        {&O::ReadFullText},      // 1
        {&O::RemoveCodeBlanks},  // 2
        {&O::CheckSpacing},      // 3
        {&O::CheckCapital},      // 4
        {&O::ReadUnit},          // 5
        {&O::ReadWorkBody},      // 6
        {nullptr, 0},            // 7
        {nullptr, 1},            // 8
        {nullptr, 2},            // 9
        {&O::CheckMinLength},    // 10
        {&O::CheckDecimals},     // 11
        {&O::SubItemLetters},    // 12
        {&O::JustifyShortText},  // 13
        {&O::JustifyFullText},   // 14
        {&O::CheckCodeText},     // 15
        {&O::CheckZeroPrice},    // 16
        {&O::SaveAutomatically}, // 17
        {&O::SkipBlankLines},    // 18
        {&O::SkipTrailingLines}, // 19
        {&O::ReadAllPositions},  // 20
        {&O::ReadLabour},        // 21
        {&O::ReadCategory},      // 22
        {&O::ReadSubCategory},   // 23
        {&O::ReadSafety},        // 24
        {&O::RecordsPerArticle}, // 25
        {&O::ReportRecord},      // 26
        {&O::SkipFirstLines},    // 27
        {&O::UseUnitTable},      // _UsaTabConv
        {&O::UpdateUnitTable},   // _AggTabConv
        {&O::CsvFile},           // _csv
        {&O::OnlyOverMaxUnit},   // _MaggMax
        {&O::JoinFullText},      // _u
        {&O::CarryMainItem},     // 28
        {&O::MainByLength},      // 29
        {&O::MainCodeContained}, // 30
        {&O::JoinAlphaCode},     // _a2
        {&O::MainBySuffix},      // 31
    }};
    return order;
}

// As in IntegerAt, the price rows have no member and must be caught first.
bool& TickAt(O& o, const TickLine& line) {
    if (line.priceIndex >= 0) return o.ReadPrice[std::size_t(line.priceIndex)];
    return o.*line.member;
}

// The reserved lines leave room at a section's end: a value added there is read from a blank line
// of an older file, and the following sections keep their places.
void EndSection(QStringList& lines) {
    for (int i = 0; i < ImportSettingsReservedLines; ++i) lines << QString();
    lines << QString::fromLatin1(ImportSettingsSectionEnd);
}

// Also passes over the marker, so the next read starts the following section. The values before it
// must all have been taken from inside the section: had a reader already consumed the marker, this
// would run on to the next one.
void SkipSection(LineReader& in) {
    while (!in.atEnd())
        if (in.next() == QLatin1String(ImportSettingsSectionEnd)) return;
}

}  // namespace

QString ImportSettingsPath(const QString& name) {
    // A blank name stands for the default settings; the extension is set either way.
    const QString base = IsBlank(name) ? QString::fromLatin1(ImportSettingsDefaultName) : name;
    return MakeFilePathKeep(ProgramFolder, ChangeExt(base, QString::fromLatin1(ImportSettingsExtension)));
}

QStringList ImportSettingsLines(const TextImportOptions& options, const QString& target, const QString& sourceName) {
    // A copy is needed because the accessors give non-const references.
    O o = options;
    QStringList lines;
    lines << CleanText(target) << CleanText(sourceName);
    EndSection(lines);
    // An empty text still takes its line, since the reader finds each value by counting.
    for (std::size_t i = 0; i < TextLines; ++i) lines << CleanText(TextAt(o, i));
    EndSection(lines);
    for (bool O::*choice : ChoiceOrder) lines << BoolToShortStr(o.*choice);
    EndSection(lines);
    for (const IntegerLine& line : IntegerOrder()) lines << QString::number(IntegerAt(o, line));
    EndSection(lines);
    for (const TickLine& line : TickOrder()) lines << BoolToShortStr(TickAt(o, line));
    EndSection(lines);
    // The leading "0" is a placeholder that the reader passes over; qualifier and delimiter follow
    // it in this order.
    lines << QStringLiteral("0") << QString::number(o.Qualifier) << QString::number(o.Delimiter);
    EndSection(lines);
    return lines;
}

// Works on the caller's options in place and must take lines in exactly the order
// ImportSettingsLines writes them. badNumber is only ever raised here, so the caller sets it to
// false beforehand.
void ApplyImportSettingsLines(const QStringList& lines, const QString& target, TextImportOptions& o,
                              QString& sourceName, bool& badNumber) {
    LineReader in(lines);
    // A faulty line still counts as taken and reading goes on, so one bad number does not shift
    // the values after it.
    auto number = [&in, &badNumber] {
        bool faulty = false;
        const int value = NumberLineToInt(in.next(), faulty);
        if (faulty) badNumber = true;
        return value;
    };
    const QString first = in.next();
    const QString second = in.next();
    // The saved source name belongs to the target it was saved for; with another target the
    // caller's name stays as it was.
    if (first == TrimBlanks(target)) sourceName = second;
    SkipSection(in);
    for (std::size_t i = 0; i < TextLines; ++i) TextAt(o, i) = in.next();
    SkipSection(in);
    // Any number above zero means chosen; zero and negative numbers do not.
    for (bool O::*choice : ChoiceOrder) o.*choice = number() > 0;
    // The percent choices are the opposite of the amount ones, so they can be set only after the
    // loop above.
    o.LabourAsPercent = !o.LabourAsAmount;
    o.SafetyAsPercent = !o.SafetyAsAmount;
    SkipSection(in);
    // A number outside its row's range is pulled to the nearest bound without raising badNumber: a
    // main code length of 40 becomes 24, and -3 becomes 0.
    for (const IntegerLine& line : IntegerOrder())
        IntegerAt(o, line) = std::clamp(number(), line.range.minimum, line.range.maximum);
    SkipSection(in);
    for (const TickLine& line : TickOrder()) TickAt(o, line) = number() > 0;
    SkipSection(in);
    (void)in.next();
    // Both lines are taken before either is checked, so a refused qualifier does not affect which
    // line the delimiter comes from.
    const int qualifier = number();
    const int delimiter = number();
    // An index no choice has leaves the choice as it was, as a bad number.
    if (qualifier >= -1 && qualifier <= QualifierApostrophe)
        o.Qualifier = qualifier;
    else
        badNumber = true;
    // DelimiterCount itself is already one past the last index and is refused.
    if (delimiter >= 0 && delimiter < DelimiterCount)
        o.Delimiter = delimiter;
    else
        badNumber = true;
}

// False means the file could not be read, and the options are then untouched. Bad numbers are
// reported to the user but still give true, with the other values applied.
bool ReadImportSettings(const QString& path, const QString& target, TextImportOptions& options,
                        QString& sourceName) {
    QStringList lines;
    if (!ReadLineFile(path, lines)) return false;
    bool badNumber = false;
    ApplyImportSettingsLines(lines, target, options, sourceName, badNumber);
    ReportBadNumber(badNumber, QString());
    return true;
}

// On failure the user is told here, with the reason on a second line when there is one, so the
// caller need not show a message of its own.
bool WriteImportSettings(const QString& path, const TextImportOptions& options, const QString& target,
                         const QString& sourceName) {
    QString reason;
    if (WriteLineFile(path, ImportSettingsLines(options, target, sourceName), &reason)) return true;
    ErrorBox(QStringLiteral("Impossibile salvare il file ") + path +
             (reason.isEmpty() ? QString() : QStringLiteral("\n") + reason));
    return false;
}

}  // namespace quib
