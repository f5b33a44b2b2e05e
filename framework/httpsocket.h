#pragma once
// An HTTP client that belongs to a window like a control, without a place
// on the screen. Get returns at once; the reply or the failure arrives
// later as an event on the event loop: PageReceived when a server answered
// (whatever its status), Error when no connection could be made. A request
// still out when its window closes is dropped, and no event of it follows.

#include "controls.h"
#include "http.h"

#include <memory>
#include <string>

namespace fw {

class HTTPSocket : public Control {
public:
  // Codes of the Error event.
  static constexpr int kErrorConnectionRefused = 1;
  static constexpr int kErrorHostNotFound = 2;
  static constexpr int kErrorTimedOut = 3;
  static constexpr int kErrorNetwork = 4;
  static constexpr int kErrorBadAddress = 5;
  static constexpr int kErrorOther = 6;

  HTTPSocket();
  ~HTTPSocket() override;

  // Sets the headers every request of this socket carries: Accept and
  // Accept-Language.
  void Constructor() override;

  // Sent with every request, in this order; Get adds Host.
  void SetRequestHeader(const std::string &name, const std::string &value);

  // Starts an HTTP/1.0 GET of an "http://host[:port]/path" address, dropping
  // any request still out, and returns at once.
  void Get(const std::string &url);
  // Drops the request under way, if any; no event of it follows.
  void Disconnect();

  // What the event being raised carries: the address asked for, and the
  // reply (PageReceived) or the error code (Error).
  const std::string &EventURL() const { return eventURL_; }
  const HTTPReply &EventReply() const { return eventReply_; }
  int EventErrorCode() const { return eventError_; }

  void OwnerClosed() override { Disconnect(); }

protected:
  bool SetOwnProperty(const Property &p) override;

private:
  struct Pending;
  // Takes what has arrived; true once the reply has reached the bound.
  bool Received();
  void Finish(bool failed, int code);
  void Deliver(const char *event, std::string url, HTTPReply reply, int code);

  InternetHeaders requestHeaders_;
  std::unique_ptr<Pending> pending_;
  unsigned generation_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::string eventURL_;
  HTTPReply eventReply_;
  int eventError_ = 0;
};

} // namespace fw
