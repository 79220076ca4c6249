#pragma once
// The colour scheme every window applies when it is shown.
#include <QColor>

namespace quib {

struct ColourScheme {
    QColor WindowBackground{236, 240, 248};
    QColor GradientLight{226, 234, 250};
    QColor GradientDark{92, 131, 208};
    QColor PanelBackground{214, 224, 242};
    QColor MenuButtonsLight{120, 160, 224};
    QColor MenuButtonsDark{9, 59, 144};
    QColor MenuBackgroundLight{240, 244, 252};
    QColor MenuBackgroundDark{196, 212, 240};
    QColor HighlightRows1{236, 242, 255};
    QColor Table1{222, 222, 231};  // fixed (heading) cells of the grids
    QColor SelectedRows{241, 233, 224};
    QColor ProgressBar{0, 0, 55};
    QColor TitleProductText{0, 0, 128};
    QColor TitleVersionText{0, 0, 255};
    QColor TitleEndText{255, 255, 255};
    QColor TitleNoticeText{92, 131, 208};
    QColor TitlePicture{60, 110, 220};
    // The text report's fit label: the table fits the sheet, or it is too wide.
    QColor ReportFitOk{0, 0, 255};
    QColor ReportFitWarning{255, 0, 0};
};

extern ColourScheme Colours;

// Loads scheme n ("Colori" + two digits + ".dat") into Colours; the built-in scheme when
// the file is missing.
void ApplyColourScheme(int number);

}  // namespace quib
