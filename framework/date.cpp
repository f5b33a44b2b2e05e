/*
 * Converts the stored millisecond count to local time or date text in the system locale's short
 * forms, through Qt.
 */
#include "date.h"

#include <QDateTime>
#include <QLocale>

namespace fw {

// The clock is read once here, so later ShortTime and ShortDate calls describe that same moment.
Date::Date() : msecs_(QDateTime::currentMSecsSinceEpoch()) {}

std::string Date::ShortTime() const {
  return QLocale::system().toString(QDateTime::fromMSecsSinceEpoch(msecs_).time(), QLocale::ShortFormat).toStdString();
}

std::string Date::ShortDate() const {
  return QLocale::system().toString(QDateTime::fromMSecsSinceEpoch(msecs_).date(), QLocale::ShortFormat).toStdString();
}

} // namespace fw
