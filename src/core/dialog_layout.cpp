/*
 * Places the question window's buttons and icon and sizes its message box, each function working
 * from its arguments and the header's default positions alone.
 */
#include "core/dialog_layout.h"

#include <cmath>

namespace quib {

QuestionButtonLeft QuestionButtonPositions(bool showAll, bool showCancel) {
    QuestionButtonLeft p;
    if (!showAll && !showCancel) {
        // With two buttons, No takes the last slot, 245.
        p.no = p.cancel;
    } else if (!showAll && showCancel) {
        // 167 - 38 = 129 puts No about midway between 11 and 245.
        p.no = p.all - 38;
    } else if (showAll && !showCancel) {
        p.no = p.all - 38;
        p.all = p.cancel;
    }
    return p;
}

int QuestionIconLeft(int naturalWidth, int labelWidth, int labelLeft, int iconWidth) {
    if (naturalWidth < labelWidth)
        return labelLeft + naturalWidth + static_cast<int>(std::nearbyint(0.4 * iconWidth));
    return 291;
}

int MessageBoxWidth(int naturalWidth, int labelWidth) {
    if (labelWidth <= 0 || naturalWidth <= labelWidth) return 0;
    // Scales 390 by the overflow: 554 over 277 gives 780.
    return static_cast<int>(std::nearbyint(double(naturalWidth) / labelWidth * 390.0));
}

int CentredButtonLeft(int barWidth, int buttonWidth) { return (barWidth - buttonWidth) / 2; }

}  // namespace quib
