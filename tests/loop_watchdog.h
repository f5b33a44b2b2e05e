#pragma once
// Fails the test and ends what it waits for should the code under test
// never end it itself, so a test that would hang fails instead. By default
// it ends the event loop with status 99.

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

class LoopWatchdog {
public:
  static constexpr int kStatus = 99;

  explicit LoopWatchdog(
      std::string what = "the event loop did not end",
      std::function<void()> stop = [] { QCoreApplication::exit(kStatus); }, int milliseconds = 20000) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [what = std::move(what), stop = std::move(stop)] {
      ADD_FAILURE() << what;
      stop();
    });
    timer_.start(milliseconds);
  }
  void Stop() { timer_.stop(); }

private:
  QTimer timer_;
};
