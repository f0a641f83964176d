// LocalDate: today's date on the device clock, replaceable by tests.
#pragma once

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

}  // namespace engine
