// The HTTP client: the reply reader on its own, then the socket against a
// real server on 127.0.0.1.
#include "local_http_server.h"

#include "framework/controlbuilder.h"
#include "framework/http.h"
#include "framework/httpsocket.h"
#include "framework/window.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// One reply to parse: its raw bytes, plus the status, content and headers that ParseHTTPReply must
// return for them.
struct ParseCase {
  const char *name;
  std::string bytes;
  int status;
  std::string content;
  std::vector<std::pair<std::string, std::string>> headers;
};
void PrintTo(const ParseCase &c, std::ostream *os) { *os << c.name; }

class ParseHTTPReplyTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseHTTPReplyTest, ReadsStatusHeadersAndContent) {
  const ParseCase &c = GetParam();
  const fw::HTTPReply r = fw::ParseHTTPReply(c.bytes);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.content, c.content);
  // Count and order must both match, so a dropped, extra or merged header line shows up.
  ASSERT_EQ(r.headers.Count(), int(c.headers.size()));
  for (int i = 0; i < r.headers.Count(); ++i) {
    EXPECT_EQ(r.headers.Name(i), c.headers[size_t(i)].first);
    EXPECT_EQ(r.headers.Value(i), c.headers[size_t(i)].second);
  }
}

// Ten bytes longer than the content bound, so the cut is visible.
const std::string kOverBound(fw::kMaxHTTPContent + 10, 'b');

// With no status line, the status is 0 and all bytes become content. A Content-Length that is
// shorter than the body cuts the content; one that is longer, or not a number, leaves all received
// bytes. A folded line joins the previous value with one space. A line without a colon, or with an
// empty name, is dropped.
INSTANTIATE_TEST_SUITE_P(
    Replies, ParseHTTPReplyTest,
    ::testing::Values(
        ParseCase{"Plain",
                  "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nX-Y:  v \r\n\r\nbody",
                  200,
                  "body",
                  {{"Content-Type", "text/xml"}, {"X-Y", "v"}}},
        ParseCase{"LineFeedsOnly", "HTTP/1.0 404 Not Found\nA: b\n\nbody\n", 404, "body\n", {{"A", "b"}}},
        ParseCase{"NoStatusLine", "<CurrentVersion>1</CurrentVersion>", 0, "<CurrentVersion>1</CurrentVersion>", {}},
        ParseCase{"Empty", "", 0, "", {}},
        ParseCase{"CutInsideHeaders", "HTTP/1.0 200 OK\r\nA: b", 200, "", {{"A", "b"}}},
        ParseCase{"FoldedHeader", "HTTP/1.0 200 OK\r\nA: one\r\n two\r\n\r\nx", 200, "x", {{"A", "one two"}}},
        ParseCase{"LineWithoutColonSkipped", "HTTP/1.0 200 OK\r\nnonsense\r\n: v\r\n\r\nx", 200, "x", {}},
        ParseCase{"FieldWithoutNameSkipped", "HTTP/1.0 200 OK\r\n\r: v\r\nA: b\r\n\r\nx", 200, "x", {{"A", "b"}}},
        ParseCase{"BadStatus", "HTTP/1.0 2x0 OK\r\n\r\nx", 0, "x", {}},
        ParseCase{"ContentLengthShorter",
                  "HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nabcdef",
                  200,
                  "abc",
                  {{"Content-Length", "3"}}},
        ParseCase{"ContentLengthLonger",
                  "HTTP/1.0 200 OK\r\nContent-Length: 99\r\n\r\nabc",
                  200,
                  "abc",
                  {{"Content-Length", "99"}}},
        ParseCase{"ContentLengthNotANumber",
                  "HTTP/1.0 200 OK\r\nContent-Length: -1\r\n\r\nabc",
                  200,
                  "abc",
                  {{"Content-Length", "-1"}}},
        ParseCase{"BodyOverBound",
                  "HTTP/1.0 200 OK\r\n\r\n" + kOverBound,
                  200,
                  kOverBound.substr(0, fw::kMaxHTTPContent),
                  {}},
        ParseCase{"NoStatusOverBound", kOverBound, 0, kOverBound.substr(0, fw::kMaxHTTPContent), {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ParseHTTPReply, EndlessHeaderBlockIsReadOnlyToItsBound) {
  std::string bytes = "HTTP/1.0 200 OK\r\n";
  while (bytes.size() < 3 * fw::kMaxHTTPHeaderBlock) bytes += "X: 1234567890\r\n";
  const fw::HTTPReply r = fw::ParseHTTPReply(bytes);
  // The status line is still read, but the blank line ending the headers is never reached, so
  // there is no content. At 15 bytes a line, the kept headers fit within the bound.
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.content, "");
  EXPECT_LE(size_t(r.headers.Count()) * 15, fw::kMaxHTTPHeaderBlock);
}

// Setting host replaces the value of Host in place, so the count stays at two, and an unknown name
// reads as empty.
TEST(InternetHeaders, NamesCompareWithoutCaseAndSetReplacesInPlace) {
  fw::InternetHeaders h;
  h.SetHeader("Accept", "*/*");
  h.SetHeader("Host", "a");
  h.SetHeader("host", "b");
  EXPECT_EQ(h.Count(), 2);
  EXPECT_EQ(h.Value("HOST"), "b");
  EXPECT_EQ(h.Value("Missing"), "");
  // An empty path becomes "/", and headers keep their first insertion order: Host stays last with
  // its new value b.
  EXPECT_EQ(fw::ComposeHTTPGet("", h), "GET / HTTP/1.0\r\nAccept: */*\r\nHost: b\r\n\r\n");
}

// A window that owns one socket and writes down the events it gets.
struct SocketHost {
  SocketHost() {
    window = std::make_shared<fw::Window>("SocketTest.Window");
    // The window is constructed before the socket control is created on it. The event lambdas
    // capture this, so the host closes its window in its destructor.
    window->Constructor();
    fw::CreateControl<fw::HTTPSocket>(*window, "hp", nullptr, "",
                                      {{"PageReceived",
                                        [this](fw::HTTPSocket &s) {
                                          // Keeps the URL and the parsed reply of the most recent
                                          // page event.
                                          ++pages;
                                          url = s.EventURL();
                                          reply = s.EventReply();
                                        }},
                                       {"Error", [this](fw::HTTPSocket &s) {
                                          ++errors;
                                          code = s.EventErrorCode();
                                        }}});
  }
  ~SocketHost() { window->Close(); }
  // Finds the socket by the control name given at creation.
  fw::HTTPSocket &hp() { return *window->ControlAs<fw::HTTPSocket>("hp"); }

  std::shared_ptr<fw::Window> window;
  int pages = 0, errors = 0, code = 0;
  std::string url;
  fw::HTTPReply reply;
};

// The server must receive exactly the request GetRequest builds for this path. The reply arrives
// only through the event loop, once, with header names matched without case.
TEST(HTTPSocket, SendsExactlyTheRequestAndDeliversTheReplyLater) {
  LocalHttpServer server;
  server.reply = "HTTP/1.0 200 OK\r\nX-A: 1\r\n\r\nhello";
  SocketHost host;
  const std::string url = "http://" + server.HostPort() + "/Updates/pellowin.xml";
  host.hp().Get(url);
  EXPECT_EQ(host.pages, 0); // never from inside Get
  // Waits up to five seconds for the event loop to deliver the page.
  ASSERT_TRUE(QTest::qWaitFor([&] { return host.pages == 1; }, 5000));
  EXPECT_EQ(server.request, server.GetRequest("/Updates/pellowin.xml"));
  EXPECT_EQ(host.url, url);
  EXPECT_EQ(host.reply.status, 200);
  EXPECT_EQ(host.reply.headers.Value("x-a"), "1");
  EXPECT_EQ(host.reply.content, "hello");
  // A further 50 ms wait gives a duplicate page event or a late error event time to show.
  QTest::qWait(50);
  EXPECT_EQ(host.pages + host.errors, 1);
}

TEST(HTTPSocket, RefusedConnectionGivesTheErrorEvent) {
  SocketHost host;
  // ClosedPort has nothing listening, so the connection is refused.
  host.hp().Get("http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/x");
  ASSERT_TRUE(QTest::qWaitFor([&] { return host.errors == 1; }, 5000));
  EXPECT_EQ(host.code, fw::HTTPSocket::kErrorConnectionRefused);
  EXPECT_EQ(host.pages, 0);
}

TEST(HTTPSocket, AddressItCannotUseGivesTheErrorEventLater) {
  SocketHost host;
  // The ftp scheme is rejected, but the error is still raised only later, from the event loop.
  host.hp().Get("ftp://127.0.0.1/x");
  EXPECT_EQ(host.errors, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return host.errors == 1; }, 5000));
  EXPECT_EQ(host.code, fw::HTTPSocket::kErrorBadAddress);
}

// After the headers the server streams without end. The content is cut at exactly kMaxHTTPContent,
// and the page event still fires.
TEST(HTTPSocket, EndlessReplyIsCutAtTheBound) {
  LocalHttpServer server;
  server.mode = LocalHttpServer::Mode::Endless;
  server.reply = "HTTP/1.0 200 OK\r\n\r\n";
  SocketHost host;
  host.hp().Get("http://" + server.HostPort() + "/big");
  ASSERT_TRUE(QTest::qWaitFor([&] { return host.pages == 1; }, 20000));
  EXPECT_EQ(host.reply.content.size(), fw::kMaxHTTPContent);
  // The client hung up rather than reading on.
  EXPECT_TRUE(QTest::qWaitFor([&] { return server.clientGone; }, 5000));
  // 64 << 20 is 64 MiB. Far fewer bytes sent shows the client stopped reading once it reached the
  // bound.
  EXPECT_LT(server.streamed, qint64(64) << 20);
}

TEST(HTTPSocket, RequestOutWhenTheWindowClosesIsDropped) {
  LocalHttpServer server;
  server.mode = LocalHttpServer::Mode::Silent;
  SocketHost host;
  host.hp().Get("http://" + server.HostPort() + "/slow");
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests == 1; }, 5000));
  // Closing the window while the request is outstanding drops the connection. After the extra
  // wait, neither a page event nor an error event has arrived.
  host.window->Close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return server.clientGone; }, 5000));
  QTest::qWait(50);
  EXPECT_EQ(host.pages + host.errors, 0);
}

} // namespace
