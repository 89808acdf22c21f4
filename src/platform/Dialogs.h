#pragma once

#include <QString>

// Modal message boxes and the application title they fall back to.
class Dialogs {
 public:
  // TrustCancel: "Trust" answers kYes, "Cancel" kNo.
  // PreferencesOk: "Preferences..." answers kYes, "OK" kNo.
  // ForgetCancel: "Forget" answers kYes, "Cancel" kNo.
  // In the last three the kNo button is the default, so Enter or Escape
  // never takes the step the box offers.
  enum class Buttons { Ok, YesNo, TrustCancel, PreferencesOk, ForgetCancel };
  static constexpr int kOk = 1;
  static constexpr int kYes = 6;
  static constexpr int kNo = 7;

  virtual ~Dialogs() = default;

  // Answers kOk, kYes or kNo. An empty title shows the application title.
  int MsgBox(const QString& text, Buttons buttons = Buttons::Ok, const QString& title = {});

  const QString& ApplicationTitle() const { return applicationTitle_; }
  void SetApplicationTitle(const QString& title) { applicationTitle_ = title; }

 protected:
  // Shows the box and returns when the user has answered.
  virtual int show(const QString& text, Buttons buttons, const QString& title) = 0;

 private:
  QString applicationTitle_ = QStringLiteral("Vintrel1.0");
};
