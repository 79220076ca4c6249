#pragma once
// Geometry of the question window: where its buttons and icon go and how wide a message box
// grows. Plain arithmetic so the rules are testable without a window.

namespace quib {

struct QuestionButtonLeft {
    int yes = 11;
    int no = 89;
    int all = 167;
    int cancel = 245;
};

// Design geometry of the window (client 328 x 139, label 277 wide at left 16).
constexpr int kQuestionClientWidth = 328;
constexpr int kQuestionClientHeight = 139;
constexpr int kQuestionLabelLeft = 16;
constexpr int kQuestionLabelWidth = 277;
constexpr int kQuestionIconSize = 32;
constexpr int kQuestionButtonWidth = 72;

// The visible buttons spread over the bar: Si at the left end, the last one at the right end.
QuestionButtonLeft QuestionButtonPositions(bool showAll, bool showCancel);

// Left edge of the icon: just after a message shorter than the label, else the top right (291).
int QuestionIconLeft(int naturalWidth, int labelWidth, int labelLeft = kQuestionLabelLeft,
                     int iconWidth = kQuestionIconSize);

// Width of a message box whose one-line message is wider than the label; 0 keeps the design.
int MessageBoxWidth(int naturalWidth, int labelWidth);

// The "&Ok" button centred in the bar (the half taken toward zero).
int CentredButtonLeft(int barWidth, int buttonWidth);

}  // namespace quib
