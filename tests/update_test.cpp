// The update check, end to end: the self-test window's button, the update
// window, and a real HTTP server on 127.0.0.1 serving the version file.
#include "local_http_server.h"
#include "loop_watchdog.h"
#include "modal_dialog.h"
#include "program_fixture.h"
#include "upgrade_question.h"

#include "help/selftest.h"
#include "help/updatewindow.h"

#include "framework/dialogs.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

// ---- The check against a server ------------------------------------------

std::string Ok(const std::string &body) { return "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n\r\n" + body; }

// Builds the exact question the check asks: `version` is the text served between the
// CurrentVersion tags and `running` is the running version, so Offer("1.2.0", "1.1.0", true) says
// "Version 1.2.0 is now available. (You are using version 1.1.0.) This is a free upgrade…".
std::string Offer(const std::string &version, const std::string &running, bool free) {
  return "Version " + version + " is now available. (You are using version " + running + ".) " +
         (free
              ? "This is a free upgrade. Would you like to automatically download this update (using your web browser)?"
              : "This is a paid upgrade. Would you like to automatically download the trial version (using your web "
                "browser)?");
}

// The only message a check shows when the served version equals the running one; an upgrade shows
// a dialog instead.
const char *const kCurrentMessage = "You are using the current version. No update is available.";

// Expected text of a failed check. The code is the server's HTTP status when a reply arrived but
// held no usable version file, or an fw::HTTPSocket error constant when no HTTP reply came; for
// example, a 404 reply gives "(Code: 404)".
std::string CommunicationError(int code) {
  return "There was a communication error with the website. Please try again later. (Code: " + std::to_string(code) +
         ")";
}

class UpdateCheck : public ProgramTest {
protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // Must run before any check starts, or the request would not reach `server`.
    SetUpdateHost(server.HostPort());
    // The snapshot has to be taken inside the hook: by the time RunCheck returns, the update
    // window is gone.
    desktop.onMessage = [this](const std::string &) { Snapshot(); };
    desktop.answerDialog = [this](const fw::MessageDialogSpec &request) {
      Snapshot();
      // Stored before `answer` runs, so an answer can pass the same spec on to the real dialog.
      offered = request;
      return answer ? answer() : fw::MessageDialogSpec::kCancel;
    };
  }

  static std::shared_ptr<updateWindow> LiveUpdateWindow() {
    // Null when no update window is open, so callers can test it before use.
    return std::dynamic_pointer_cast<updateWindow>(fw::RuntimeGetImplicitWindow(updateWindow::kClassName));
  }

  // What the update window shows at the moment a message or dialog comes up.
  void Snapshot() {
    auto w = LiveUpdateWindow();
    // A failed ASSERT here returns only from Snapshot, but it still fails the test.
    ASSERT_TRUE(w);
    status = w->StaticText1()->Text();
    barVisible = w->ProgressBar1()->Visible();
  }

  // Presses "Check for Updates" (or does what else starts the check) and
  // returns once the update window is gone; a check that never ends is
  // closed after a while and fails the test.
  void RunCheck(const std::function<void()> &start = [] { selfTest::Instance()->PushButton1()->Push(); }) {
    // If the check never ends, this closes the update window after 15000 ms, so the test fails
    // with this message instead of hanging.
    LoopWatchdog watchdog(
        "the update check did not end",
        [] {
          if (auto w = LiveUpdateWindow()) w->Close();
        },
        15000);
    // Both windows must be gone afterwards: starting a check also closes the self-test window.
    start();
    EXPECT_EQ(LiveCount(updateWindow::kClassName), 0);
    EXPECT_EQ(LiveCount(selfTest::kClassName), 0);
  }

  LocalHttpServer server;
  std::function<int()> answer;
  // The last dialog spec shown, or empty when no dialog came up.
  std::optional<fw::MessageDialogSpec> offered;
  std::string status;
  // Starts true so an expectation of false holds only if a snapshot actually ran.
  bool barVisible = true;
};

enum class Outcome { Current, Upgrade, Failed };

// `offer` and `explanation` matter only for Upgrade, and `code` only for Failed.
struct VersionCase {
  const char *name;
  std::string reply;
  int bug; // the running version is 1.1.bug
  Outcome outcome;
  std::string offer = {};
  std::string explanation = {};
  int code = 0; // of a failed check
};
// Found by GoogleTest only beside the type, not inside it: a failing case
// then shows its name rather than its bytes.
void PrintTo(const VersionCase &c, std::ostream *os) { *os << c.name; }

class VersionFile : public UpdateCheck, public ::testing::WithParamInterface<VersionCase> {};

// Each case serves one reply and checks that exactly one request was made. It also checks that a
// beep comes only with a failure, and that no address is opened, because the default answer
// cancels the dialog.
TEST_P(VersionFile, LeadsToItsOutcome) {
  const VersionCase &c = GetParam();
  SetVersion(1, 1, c.bug);
  server.reply = c.reply;
  RunCheck();
  EXPECT_EQ(server.requests, 1);
  EXPECT_EQ(desktop.beeps, c.outcome == Outcome::Failed ? 1 : 0);
  EXPECT_TRUE(desktop.urls.empty());
  switch (c.outcome) {
  case Outcome::Current:
    EXPECT_EQ(desktop.messages, std::vector<std::string>{kCurrentMessage});
    EXPECT_EQ(status, "This version is current.");
    EXPECT_FALSE(barVisible);
    EXPECT_EQ(desktop.dialogs, 0);
    break;
  case Outcome::Upgrade:
    EXPECT_TRUE(desktop.messages.empty());
    // ASSERT, so `offered` is dereferenced below only when a dialog really came.
    ASSERT_EQ(desktop.dialogs, 1);
    EXPECT_EQ(offered->Title, "New version available!");
    EXPECT_EQ(offered->Message, c.offer);
    EXPECT_EQ(offered->Explanation, c.explanation);
    EXPECT_EQ(offered->Icon, 3);
    EXPECT_TRUE(offered->ActionButton.Visible);
    EXPECT_TRUE(offered->CancelButton.Visible);
    EXPECT_TRUE(offered->AlternateActionButton.Visible);
    EXPECT_EQ(offered->AlternateActionButton.Caption, "Go to Website");
    // While the question is up, the window still reads "Checking for update…" but the bar is
    // already hidden.
    EXPECT_EQ(status, "Checking for update...");
    EXPECT_FALSE(barVisible);
    break;
  case Outcome::Failed:
    EXPECT_EQ(desktop.messages, std::vector<std::string>{CommunicationError(c.code)});
    EXPECT_EQ(desktop.dialogs, 0);
    break;
  }
}

// Equal to the running version whenever `bug` is 0.
const std::string kV110 = "<CurrentVersion>1.1.0</CurrentVersion>";

// An HTML error page whose heading repeats the status line; each header in `headers` must end with
// "\r\n".
std::string Html(const std::string &statusLine, const std::string &headers = "") {
  return "HTTP/1.1 " + statusLine + "\r\n" + headers + "Content-Type: text/html\r\n\r\n<html><body><h1>" + statusLine +
         "</h1></body></html>\n";
}

// A reply that is no version file: the road of a failed connection, with
// the server's status as the code.
VersionCase Failed(const char *name, std::string reply, int code) {
  // With `bug` 0 the running version is 1.1.0; failed cases carry no offer or explanation.
  VersionCase c{name, std::move(reply), 0, Outcome::Failed};
  c.code = code;
  return c;
}

// Each case's name becomes its test name. Only the first three numbers are compared, and any
// difference is offered. For example, "1.1" matches 1.1.0 but not 1.1.2, and "1.0.7" is offered
// although it is older. Any 2xx status is read, while an error status fails even with a valid
// body. A 200 reply without a nonblank version fails with code 200.
INSTANTIATE_TEST_SUITE_P(
    Replies, VersionFile,
    ::testing::Values(
        VersionCase{"SameVersion", Ok(kV110), 0, Outcome::Current},
        VersionCase{"TwoFieldsAgainstZeroBug", Ok("<CurrentVersion>1.1</CurrentVersion>"), 0, Outcome::Current},
        VersionCase{"TwoFieldsAgainstBug2", Ok("<CurrentVersion>1.1</CurrentVersion>"), 2, Outcome::Upgrade,
                    Offer("1.1", "1.1.2", false)},
        VersionCase{"FourthFieldIgnored", Ok("<CurrentVersion>1.1.0.9</CurrentVersion>"), 0, Outcome::Current},
        VersionCase{"OlderVersionStillOffered", Ok("<CurrentVersion>1.0.7</CurrentVersion>"), 0, Outcome::Upgrade,
                    Offer("1.0.7", "1.1.0", false)},
        VersionCase{"FreeYes",
                    Ok("<CurrentVersion>1.2.0</CurrentVersion><Description>Faster.</Description><Free>Yes</Free>"), 0,
                    Outcome::Upgrade, Offer("1.2.0", "1.1.0", true), "Faster."},
        VersionCase{"FreeIgnoresCase", Ok("<CurrentVersion>1.2.0</CurrentVersion><Free>yES</Free>"), 0,
                    Outcome::Upgrade, Offer("1.2.0", "1.1.0", true)},
        VersionCase{"FreeNo", Ok("<CurrentVersion>1.2.0</CurrentVersion><Free>No</Free>"), 0, Outcome::Upgrade,
                    Offer("1.2.0", "1.1.0", false)},
        VersionCase{"FreeMissing", Ok("<CurrentVersion>1.2.0</CurrentVersion>"), 0, Outcome::Upgrade,
                    Offer("1.2.0", "1.1.0", false)},
        VersionCase{"AnyOrderInsideOtherText",
                    Ok("<?xml?><r>x<Free>Yes</Free> y <Description>New cards.</Description>\n"
                       "z<CurrentVersion>2.0.0</CurrentVersion></r>"),
                    0, Outcome::Upgrade, Offer("2.0.0", "1.1.0", true), "New cards."},
        VersionCase{"ClosingTagBeforeOpening", Ok("</CurrentVersion>" + kV110), 0, Outcome::Current},
        VersionCase{"DescriptionKeepsItsLineEndsAndMarkup",
                    Ok("<CurrentVersion>1.3.0</CurrentVersion><Description>\n  <b>One</b>\r\n  &amp; two\n"
                       "</Description>"),
                    0, Outcome::Upgrade, Offer("1.3.0", "1.1.0", false), "\n  <b>One</b>\r\n  &amp; two\n"},
        VersionCase{"AnySuccessStatus", "HTTP/1.1 203 Non-Authoritative Information\r\n\r\n" + kV110, 0,
                    Outcome::Current},
        Failed("MovedPermanently",
               Html("301 Moved Permanently", "Location: https://www.orvane.com/Updates/pellowin.xml\r\n"), 301),
        Failed("NotFound", Html("404 Not Found"), 404), Failed("ServerError", Html("500 Internal Server Error"), 500),
        Failed("ErrorStatusThoughTheBodyNamesAVersion", "HTTP/1.0 503 Service Unavailable\r\n\r\n" + kV110, 503),
        Failed("HtmlPage", Ok("<html><body>Welcome</body></html>"), 200), Failed("EmptyBody", Ok(""), 200),
        Failed("BlankVersion", Ok("<CurrentVersion> \r\n</CurrentVersion><Free>Yes</Free>"), 200),
        Failed("MissingClosingTag", Ok("<CurrentVersion>1.1.0<Description>d</Description>"), 200),
        Failed("NoStatusLine", kV110, fw::HTTPSocket::kErrorOther),
        Failed("NoReplyAtAll", "", fw::HTTPSocket::kErrorOther)),
    [](const auto &info) { return std::string(info.param.name); });

// The whole request is compared, so an extra or changed header also fails.
TEST_F(UpdateCheck, SendsExactlyTheRequestForTheVersionFile) {
  server.reply = Ok(kV110);
  RunCheck();
  EXPECT_EQ(server.request, server.GetRequest("/Updates/pellowin.xml"));
}

TEST_F(UpdateCheck, WhileWaitingItShowsTheBusyBarAndCancelDropsTheRequest) {
  // The server sends nothing, so the window is still waiting when `onRequest` runs.
  server.mode = LocalHttpServer::Mode::Silent;
  bool busy = false, selfTestGone = false;
  server.onRequest = [&] {
    auto w = LiveUpdateWindow();
    ASSERT_TRUE(w);
    // A visible bar with a maximum of 0 is what counts as the busy bar.
    busy = w->ProgressBar1()->Maximum() == 0 && w->ProgressBar1()->Visible();
    status = w->StaticText1()->Text();
    selfTestGone = LiveCount(selfTest::kClassName) == 0;
    // The window's one button, pressed while the request is still open, cancels the check.
    w->PushButton1()->Push();
  };
  RunCheck();
  EXPECT_TRUE(busy);
  EXPECT_TRUE(selfTestGone);
  EXPECT_EQ(status, "Checking for update...");
  // The server seeing its client leave shows that the cancel dropped the connection.
  EXPECT_TRUE(QTest::qWaitFor([&] { return server.clientGone; }, 5000));
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_EQ(desktop.dialogs, 0);
  EXPECT_EQ(desktop.beeps, 0);
}

// Return presses the self-test window's default button; the update
// window's one button is its default and its cancel button, so Escape and
// Return both cancel the check.
TEST_F(UpdateCheck, ReturnStartsTheCheckAndEscapeOrReturnCancelsIt) {
  // The fixture is built once for both keys, so the server's mode, count and hook are reset on
  // each pass.
  for (Qt::Key cancelKey : {Qt::Key_Escape, Qt::Key_Return}) {
    SCOPED_TRACE(cancelKey == Qt::Key_Escape ? "Escape" : "Return");
    server.mode = LocalHttpServer::Mode::Silent;
    server.requests = 0;
    bool pressed = false;
    server.onRequest = [&] {
      auto w = LiveUpdateWindow();
      ASSERT_TRUE(w);
      PressKey(*w, cancelKey);
      pressed = true;
    };
    // Return on the self-test window starts the check instead of a button press.
    RunCheck([] { PressKey(*selfTest::Instance(), Qt::Key_Return); });
    EXPECT_EQ(server.requests, 1) << "Return pressed Check for Updates";
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.clientGone; }, 5000));
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_EQ(desktop.dialogs, 0);
  }
}

TEST_F(UpdateCheck, NoConnectionBeepsAndReportsTheCode) {
  // Nothing listens on this port, so the connection is refused and that socket error becomes the
  // message's code.
  SetUpdateHost("127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()));
  RunCheck();
  EXPECT_EQ(desktop.beeps, 1);
  EXPECT_EQ(desktop.messages, std::vector<std::string>{CommunicationError(fw::HTTPSocket::kErrorConnectionRefused)});
  EXPECT_EQ(desktop.dialogs, 0);
}

TEST_F(UpdateCheck, GoToWebsiteOpensTheSiteAndLeavesTheWindowOpen) {
  server.reply = Ok("<CurrentVersion>1.2.0</CurrentVersion>");
  bool openAfterwards = false;
  // The timer is queued before the answer is returned, so it fires in the event loop after the
  // window has handled "Go to Website".
  answer = [&] {
    // Looked at once the dialog is over, then closed with "Cancel".
    QTimer::singleShot(20, [&] {
      auto w = LiveUpdateWindow();
      // If that answer had closed the window, `openAfterwards` stays false and the test fails.
      if (!w) return;
      openAfterwards = true;
      status = w->StaticText1()->Text();
      barVisible = w->ProgressBar1()->Visible();
      // The Cancel press is what finally ends RunCheck here.
      w->PushButton1()->Push();
    });
    return fw::MessageDialogSpec::kAlternate;
  };
  RunCheck();
  EXPECT_TRUE(openAfterwards);
  EXPECT_EQ(status, "Checking for update...");
  EXPECT_FALSE(barVisible);
  // The address opened is the root of the update host.
  EXPECT_EQ(desktop.urls, std::vector<std::string>{"http://" + server.HostPort()});
  EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(UpdateCheck, TheActionButtonHandsOverTheEmptyDownloadAddressAndCloses) {
  server.reply = Ok("<CurrentVersion>1.2.0</CurrentVersion><Free>Yes</Free>");
  // The window closes by itself after this answer; no timer is needed to end the check.
  answer = [] { return fw::MessageDialogSpec::kAction; };
  RunCheck();
  EXPECT_EQ(desktop.dialogs, 1);
  EXPECT_EQ(desktop.urls, std::vector<std::string>{""});
}

TEST_F(UpdateCheck, AReplyFarOverTheBoundIsReadOnlyUpToIt) {
  // The version file comes first, then bytes without end.
  server.mode = LocalHttpServer::Mode::Endless;
  server.reply = Ok(kV110);
  RunCheck();
  EXPECT_EQ(desktop.messages, std::vector<std::string>{kCurrentMessage});
  // Shows that the reply really went past the bound before the check ended.
  EXPECT_GT(server.streamed, qint64(fw::kMaxHTTPReplyBytes));
}

// A long description, served by the server and shown by the real dialog:
// the dialog stays on the screen with its buttons, and the description
// scrolls inside it, whole.
TEST_F(UpdateCheck, ALongDescriptionScrollsInsideTheDialogOnTheScreen) {
  const std::string head = "<CurrentVersion>1.2.0</CurrentVersion><Description>";
  const std::string tail = "</Description>";
  // 30 KB, and the most a version file can carry.
  for (const size_t bytes : {size_t(30 * 1000), fw::kMaxHTTPContent - head.size() - tail.size()}) {
    SCOPED_TRACE(bytes);
    const std::string description = LongText(bytes, true);
    server.reply = Ok(head + description + tail);
    bool inspected = false;
    answer = [&] {
      // Runs on the real dialog once it is shown; reject() closes it, so the real
      // ShowMessageDialog returns the cancel result and the check ends.
      OnModalDialog([&](QDialog &dialog) {
        inspected = true;
        ExpectOnScreenWithButtonsInView(dialog);
        QPlainTextEdit *shown = DialogText(dialog, "explanation");
        ASSERT_TRUE(shown);
        EXPECT_TRUE(shown->toPlainText() == QString::fromStdString(description)) << "not the whole description";
        EXPECT_GT(shown->verticalScrollBar()->maximum(), 0);
        dialog.reject();
      });
      return fw::RealDesktop().ShowMessageDialog(*offered);
    };
    RunCheck();
    EXPECT_TRUE(inspected);
    // Equal to `bytes`, so nothing of the description was cut on its way into the dialog spec.
    EXPECT_EQ(offered->Explanation.size(), bytes);
  }
}

// A second press after a finished check makes its own window and request, so the count and the
// messages come out at two each.
TEST_F(UpdateCheck, EachPressMakesANewWindowAndANewRequest) {
  server.reply = Ok(kV110);
  RunCheck();
  RunCheck();
  EXPECT_EQ(server.requests, 2);
  EXPECT_EQ(desktop.messages.size(), 2u);
}

} // namespace
