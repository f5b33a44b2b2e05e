#pragma once
// The About box: the product name, the credits, the running version, and
// links to mail the author and to visit the maker's web site.

#include "framework/controls.h"
#include "framework/window.h"

#include <memory>
#include <string>

class AboutBox : public fw::Window {
public:
  AboutBox();

  // The live About box, or a new one, built and opened.
  static std::shared_ptr<AboutBox> Instance();

  fw::PushButton *PushButton1() const;
  fw::PushButton *PushButton2() const;
  fw::Label *StaticText2() const;
  fw::Label *StaticText1() const;
  fw::Label *StaticText3() const;
  fw::Label *StaticText4() const;

  void PushButton1_Action(fw::PushButton &sender);
  void PushButton2_Action(fw::PushButton &sender);
  void StaticText4_Open(fw::Label &sender);

  // "mailto:" and the author's address.
  static std::string AuthorMailLink();
  // "http://" and the maker's web host.
  static std::string WebSiteAddress();

  static constexpr const char *kClassName = "AboutBox.AboutBox";

protected:
  void Layout() override;
  void CreateControls() override;
  void _CreateControls0();
};
