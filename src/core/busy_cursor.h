#pragma once
// The hourglass cursor of long runs. Harmless where there is no screen (tests without a
// window system).
namespace quib {

void SetBusyCursor(bool busy);

// Shows the hourglass while it lives.
class BusyCursor {
public:
    BusyCursor() { SetBusyCursor(true); }
    ~BusyCursor() { SetBusyCursor(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace quib
