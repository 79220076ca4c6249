/*
 * Keeps a date field on real dates from year 100 onwards; parts() and setParts() carry the day,
 * month and year across.
 */
#include "costbook/ui/cost_date_box.h"

#include <QDate>

namespace quib {

CostDateBox::CostDateBox(QWidget* parent) : DateField(parent) {
    setMinimumDate(QDate(100, 1, 1));
}

DateParts CostDateBox::parts() const {
    const QDate d = date();
    return DateParts{d.day(), d.month(), d.year()};
}

void CostDateBox::setParts(const DateParts& date) {
    const QDate d(date.year, date.month, date.day);
    if (d.isValid()) setDate(d);
}

}  // namespace quib
