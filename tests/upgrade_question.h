#pragma once
// The question the update check asks, with texts of any length for it.

#include "framework/dialogs.h"

#include <cstddef>
#include <string>

// The three-button dialog as the update check fills it in.
inline fw::MessageDialogSpec UpgradeQuestion(const std::string &message, const std::string &explanation) {
  fw::MessageDialogSpec request;
  request.Title = "New version available!";
  request.Message = message;
  request.Explanation = explanation;
  request.CancelButton.Visible = true;
  request.AlternateActionButton = {"Go to Website", true};
  request.Icon = fw::MessageDialogSpec::kIconQuestion;
  return request;
}

// A text of words, `bytes` long; in lines of twelve words, or with
// `lineEnds` false all one paragraph.
inline std::string LongText(size_t bytes, bool lineEnds) {
  std::string text;
  text.reserve(bytes + 80);
  for (size_t i = 0; text.size() < bytes; ++i) {
    text += "word" + std::to_string(i);
    text += lineEnds && i % 12 == 11 ? '\n' : ' ';
  }
  text.resize(bytes);
  return text;
}
