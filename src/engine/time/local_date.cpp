/*
 * Reads the system clock as local time; a date held in a function-local static, while set, takes
 * its place in Today().
 */
#include "engine/time/local_date.h"

#include <ctime>
#include <optional>

namespace engine {
namespace {

std::optional<Date>& Override() {
  static std::optional<Date> date;
  return date;
}

}  // namespace

Date LocalDate::Today() {
  if (Override()) return *Override();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts months from 0 and years from 1900: tm_mon 0 and tm_year 125 give month 1 of 2025.
  return Date{.day = local.tm_mday, .month = local.tm_mon + 1, .year = local.tm_year + 1900};
}

void LocalDate::SetOverride(Date d) { Override() = d; }

void LocalDate::ClearOverride() { Override().reset(); }

std::string LocalTimeText(const char* strftimeFormat) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[64];
  // strftime returns 0 when the text and its terminator do not fit in buf, whose contents are then
  // unspecified, so "" is returned instead.
  return std::strftime(buf, sizeof buf, strftimeFormat, &local) ? buf : "";
}

}  // namespace engine
