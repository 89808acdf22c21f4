#pragma once

#include <QtGlobal>

// The one object of a kind that the program (or a test) has installed for as
// long as the installing scope lives. Modules reach their state and seams
// through it instead of through the program object, so each layer knows only
// the kinds it uses, and every test installs its own.
template <class T>
class Installed {
 public:
  explicit Installed(T& object) : previous_(current_) { current_ = &object; }
  ~Installed() { current_ = previous_; }
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;

  static T& Get() {
    Q_ASSERT_X(current_, "Installed::get", "nothing of this kind is installed");
    return *current_;
  }
  static bool Exists() { return current_ != nullptr; }

 private:
  T* previous_;
  static inline T* current_ = nullptr;
};
