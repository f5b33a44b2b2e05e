#pragma once
// Creates one control of a window the way every window does it: make it,
// register it under its name, set what the window sets in code, apply its
// property list, then bind the events the window handles. Each step after
// registration reaches the control afresh by name, and the list is applied
// before any handler is bound, so values from the list reach no handler.

#include "controls.h"
#include "window.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fw {

template <class C> struct EventBinding {
  std::string event;
  std::function<void(C &)> handler;
};

// What every window sets in code on a text control before its list: text
// sizes count in the unit the control's box is laid out in.
template <class C> void TextUnitZero(C &c) { c.SetTextUnit(0); }

template <class C>
void CreateControl(Window &window, const std::string &name, const std::function<void(C &)> &setInCode,
                   std::string_view propertyList, const std::vector<EventBinding<C>> &bindings = {}) {
  auto control = std::make_unique<C>();
  control->Constructor();
  window._AddControl(name, std::move(control));
  if (setInCode) setInCode(*NotNil(window.ControlAs<C>(name)));
  RuntimeMassPropertySetter(*NotNil(window.ControlAs<C>(name)), propertyList);
  for (const auto &binding : bindings) {
    auto handler = binding.handler;
    NotNil(window.ControlAs<C>(name))->AddEventHandler(binding.event, [handler](Control &c) {
      handler(static_cast<C &>(c));
    });
  }
}

} // namespace fw
