/*
 * Gathers lines in a buffer and sends it out as a paragraph at an end mark, at a blank line or
 * when the width is reached. ReflowLines feeds the lines in order, and result() must come last
 * because it empties the buffer.
 */
#include "core/memo_reflow.h"

#include "core/text.h"

namespace quib {

namespace {

class Reflow {
public:
    explicit Reflow(int width) : width_(width) {}

    void add(const QString& line) {
        // The sum leaves out the joining blank: at width 10, 5 + 5 characters are joined into 11,
        // and flush() then cuts them.
        if (acc_.size() + line.size() > width_ || IsBlank(line)) flush();
        acc_ += QLatin1Char(' ') + line;
        softFlush();
    }
    void flush() {
        acc_ = TrimBlanks(acc_);
        while (!acc_.isEmpty()) {
            if (acc_.size() <= width_) {
                out_ << acc_;
                acc_.clear();
            } else {
                // TakeLine has to shorten acc_, or this loop would not end.
                out_ << TrimBlanks(TakeLine(acc_, width_));
                acc_ = TrimBlanks(acc_);
            }
        }
    }
    QStringList result() {
        flush();
        return out_;
    }

private:
    void softFlush() {
        acc_ = TrimBlanks(acc_);
        if (acc_.isEmpty()) return;
        const QChar last = acc_.back();
        if (QStringLiteral("!.:;?").contains(last) || acc_.size() >= width_) flush();
    }

    qsizetype width_;
    QString acc_;
    QStringList out_;
};

}  // namespace

QStringList ReflowLines(const QStringList& lines, int width) {
    if (width <= 3) return lines;
    Reflow reflow(width);
    for (const QString& line : lines) reflow.add(line);
    return reflow.result();
}

QStringList UnwrapLines(const QStringList& lines) { return ReflowLines(lines, 999999999); }

}  // namespace quib
