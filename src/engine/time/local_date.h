// LocalDate: today's date on the device clock, replaceable by tests.
#pragma once

#include <string>

namespace engine {

struct Date {
  int day = 1;    // 1..31
  int month = 1;  // 1..12
  int year = 2000;
  bool operator==(const Date&) const = default;
};

class LocalDate {
 public:
  static Date Today();
  // Pins Today() to a fixed date until ClearOverride().
  static void SetOverride(Date d);
  static void ClearOverride();
};

// The device clock's local time now, formatted by strftime (log lines, file stamps); not
// affected by the override.
std::string LocalTimeText(const char* strftimeFormat);

}  // namespace engine
