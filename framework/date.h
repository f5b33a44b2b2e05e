#pragma once
// A moment in time, shown in the forms the user chose for the platform.

#include <cstdint>
#include <string>

namespace fw {

class Date {
public:
  // The current date and time.
  Date();
  // The moment that many milliseconds after 1970-01-01 00:00 UTC.
  explicit Date(int64_t msecsSinceEpoch) : msecs_(msecsSinceEpoch) {}

  // The local time and date in the platform's short forms.
  std::string ShortTime() const;
  std::string ShortDate() const;
  int64_t MSecsSinceEpoch() const { return msecs_; }

private:
  int64_t msecs_;
};

} // namespace fw
