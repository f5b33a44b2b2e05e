#pragma once
// The update check: fetches the maker's version file over HTTP, compares
// the version it names with the running one, and reports that this version
// is current, offers the new one, or reports that the check failed: the
// server could not be reached, or its reply was no version file.

#include "framework/controls.h"
#include "framework/httpsocket.h"
#include "framework/progressbar.h"
#include "framework/window.h"

#include <cstdint>
#include <memory>
#include <string>

// The server the check asks, as "host" or "host:port": the maker's web host
// unless another was set (the tests point it at a local server). An empty
// text goes back to the maker's.
void SetUpdateHost(const std::string &hostAndPort);
std::string UpdateHost();

class updateWindow : public fw::Window {
public:
  updateWindow();

  // The live update window, or a new one; a new one has sent its request
  // by the time this returns.
  static std::shared_ptr<updateWindow> Instance();

  fw::Label *StaticText1() const;
  fw::ProgressBar *ProgressBar1() const;
  fw::HTTPSocket *hp() const;
  fw::PushButton *PushButton1() const;

  void hp_PageReceived(fw::HTTPSocket &sender, const std::string &url, int httpStatus,
                       const fw::InternetHeaders &headers, const std::string &content);
  void hp_Error(fw::HTTPSocket &sender, int code);
  void PushButton1_Action(fw::PushButton &sender);

  // Offers the new version; the answer closes the window, opens the
  // download, or opens the maker's web site and leaves the window open.
  void askUpgrade(const std::string &newVersion, const std::string &description, const std::string &downloadAddress,
                  bool free);
  // The reading of the version file, which needs no window: see
  // help/versionfile.h (ElementValue and IsCurrentVersion).
  static std::string returnValue(const std::string &source, const std::string &tag);
  static bool IsCurrentVersion(const std::string &version, int32_t major, int32_t minor, int32_t bug);

  static std::string VersionFileURL();
  static std::string WebSiteAddress();

  // When set, a current version closes the window without a message.
  bool automaticCheck = false;

  static constexpr const char *kClassName = "updateWindow.updateWindow";

protected:
  void Layout() override;
  void CreateControls() override;
  void _CreateControls0();
  void Event_Open() override;
};
