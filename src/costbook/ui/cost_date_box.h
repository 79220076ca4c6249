#pragma once
// The date box of every window of the cost book: the date written in full ("01/11/2024", as
// the program writes dates everywhere), a calendar to pick from, and always a real date.
#include "core/dates.h"
#include "core/ui/date_field.h"

namespace quib {

class CostDateBox : public DateField {
public:
    explicit CostDateBox(QWidget* parent = nullptr);
    DateParts parts() const;
    // A date that is no real one leaves the box as it was.
    void setParts(const DateParts& date);
};

}  // namespace quib
